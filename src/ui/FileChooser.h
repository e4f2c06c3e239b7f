#pragma once

#include <optional>
#include <string>

class QWidget;

namespace tessaron::ui {

// A file chosen in a file dialog: the full path and its name component, both as the
// bytes that the file system uses.
struct ChosenFile {
    std::string path;
    std::string name;
};

// The two file dialogs of the main dialog, replaceable so that tests can choose files
// without a desktop. Both are modal and owned by `owner`; nullopt means cancelled (or the
// dialog failed), and the caller then changes nothing.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // An existing file in an existing folder.
    virtual std::optional<ChosenFile> ChooseOpen(QWidget* owner) = 0;
    // A new or existing name in an existing folder; an existing file is accepted without a
    // question and the name is taken exactly as given (no extension is added).
    virtual std::optional<ChosenFile> ChooseSave(QWidget* owner) = 0;
    // An existing join script or checksum file; by default, as ChooseOpen.
    virtual std::optional<ChosenFile> ChooseSet(QWidget* owner) { return ChooseOpen(owner); }
};

// The toolkit's own file dialog rather than the desktop's native one, so that it looks and
// behaves the same on every desktop and takes a full path typed into its file-name field.
// One filter, "All Files", that shows every name, those without a dot included.
// The chooser of a set shows the join scripts and checksum files first, and every file
// with its second filter.
class DesktopFileChooser : public FileChooser {
public:
    std::optional<ChosenFile> ChooseOpen(QWidget* owner) override;
    std::optional<ChosenFile> ChooseSave(QWidget* owner) override;
    std::optional<ChosenFile> ChooseSet(QWidget* owner) override;
};

// The filter of the open and save dialogs, and the set chooser's second one.
inline constexpr const char* kAllFilesFilter = "All Files (*)";
inline constexpr const char* kSetFilesFilter = "Join scripts and checksum files (*.bat *.sha256)";

// A file named to the program from outside its choosers (its argument, a drop) as a
// chooser gives it: its full path and its name, with the bytes of the name as given (also
// where they are not UTF-8); nullopt when nothing of that name exists.
std::optional<ChosenFile> FileNamedFromOutside(const std::string& path);

}  // namespace tessaron::ui
