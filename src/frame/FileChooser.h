#pragma once

#include <memory>
#include <optional>
#include <string>

namespace tessaron::frame {

class Dialog;

// A file chosen in a file dialog: the full path and its name component, both as the
// bytes that the file system uses.
struct ChosenFile {
    std::string path;
    std::string name;
};

// The file choosers of the dialogs, replaceable so that tests can choose files without a
// desktop. Each is modal and owned by the window of `owner`; nullopt means cancelled (or
// the chooser failed), and the caller then changes nothing.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // An existing file in an existing folder.
    virtual std::optional<ChosenFile> ChooseOpen(Dialog& owner) = 0;
    // A new or existing name in an existing folder; an existing file is accepted without a
    // question and the name is taken exactly as given (no extension is added).
    virtual std::optional<ChosenFile> ChooseSave(Dialog& owner) = 0;
    // An existing join script or checksum file; by default, as ChooseOpen.
    virtual std::optional<ChosenFile> ChooseSet(Dialog& owner) { return ChooseOpen(owner); }
};

// Made by the side that the build links: the system's choosers, with one filter, "All
// Files", that shows every name, those without a dot included; the chooser of a set shows
// the join scripts and checksum files first, and every file with its second filter.
std::unique_ptr<FileChooser> MakeSystemFileChooser();

// The filter of the open and save choosers, and the set chooser's second one.
inline constexpr const char* kAllFilesFilter = "All Files (*)";
inline constexpr const char* kSetFilesFilter = "Join scripts and checksum files (*.bat *.sha256)";

// Made by the side: a file named to the program from outside its choosers (its argument, a
// drop) as a chooser gives it: its full path and its name, with the bytes of the name as
// given (also where they are not UTF-8); nullopt when nothing of that name exists.
std::optional<ChosenFile> FileNamedFromOutside(const std::string& path);

}  // namespace tessaron::frame
