#pragma once

#include <optional>

#include "frame/FileChooser.h"

class QWidget;

namespace tessaron::frame::qt {

// The toolkit's own file dialog rather than the desktop's native one, so that it looks and
// behaves the same on every desktop and takes a full path typed into its file-name field.
class DesktopFileChooser : public FileChooser {
public:
    std::optional<ChosenFile> ChooseOpen(Dialog& owner) override;
    std::optional<ChosenFile> ChooseSave(Dialog& owner) override;
    std::optional<ChosenFile> ChooseSet(Dialog& owner) override;
    std::optional<std::string> ChooseFolder(Dialog& owner, const std::string& title) override;

    // The same over any widget.
    std::optional<ChosenFile> ChooseOpen(QWidget* owner);
    std::optional<ChosenFile> ChooseSave(QWidget* owner);
    std::optional<ChosenFile> ChooseSet(QWidget* owner);
    std::optional<std::string> ChooseFolder(QWidget* owner, const std::string& title);
};

}  // namespace tessaron::frame::qt
