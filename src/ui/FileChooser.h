#pragma once

#include <optional>
#include <string>

class QWidget;

namespace tessaron::ui {

// A file chosen in a file dialog: the full path and its name component.
struct ChosenFile {
    std::string path;
    std::string name;
};

// The two file dialogs of the main dialog, replaceable so that tests can choose files
// without a desktop. Both are modal and owned by `owner`; nullopt means cancelled.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // An existing file in an existing folder.
    virtual std::optional<ChosenFile> ChooseOpen(QWidget* owner) = 0;
    // A name in an existing folder; an existing file is accepted without a question.
    virtual std::optional<ChosenFile> ChooseSave(QWidget* owner) = 0;
};

// The desktop's file dialogs, with one filter "All Files".
class DesktopFileChooser : public FileChooser {
public:
    std::optional<ChosenFile> ChooseOpen(QWidget* owner) override;
    std::optional<ChosenFile> ChooseSave(QWidget* owner) override;
};

}  // namespace tessaron::ui
