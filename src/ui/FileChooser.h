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
};

// The toolkit's own file dialog rather than the desktop's native one, so that it looks and
// behaves the same on every desktop and takes a full path typed into its file-name field.
// One filter, "All Files", that shows every name, those without a dot included.
class DesktopFileChooser : public FileChooser {
public:
    std::optional<ChosenFile> ChooseOpen(QWidget* owner) override;
    std::optional<ChosenFile> ChooseSave(QWidget* owner) override;
};

// The filter entry of both dialogs.
inline constexpr const char* kAllFilesFilter = "All Files (*)";

}  // namespace tessaron::ui
