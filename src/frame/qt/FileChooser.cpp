#include "frame/qt/FileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <string_view>
#include <vector>

#include "frame/qt/Accessibility.h"
#include "frame/qt/DialogWindow.h"
#include "messages/Catalogue.h"
#include "platform/FileException.h"
#include "platform/Path.h"

namespace tessaron::frame::qt {

namespace {

// The toolkit's dialog accepts any name in its save mode, also one whose folder does not
// exist; the save chooser must accept only names in an existing folder, as the open chooser
// does for its files.
class SaveFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) {
            const QFileInfo chosen(files.first());
            // A folder is not refused here: the base opens it and the user goes on choosing.
            if (!chosen.isDir() && !QFileInfo(chosen.absolutePath()).isDir()) {
                const Message refusal =
                    FolderNotFoundMessage(QFile::encodeName(chosen.absolutePath()).toStdString());
                QMessageBox::warning(this, windowTitle(),
                                     QFile::decodeName(QByteArray::fromStdString(refusal.text)));
                return;
            }
        }
        QFileDialog::accept();
    }
};

void Prepare(QFileDialog& dialog) {
    InstallAccessibility();  // names the icons of the chooser's message boxes
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilter(QString::fromLatin1(kAllFilesFilter));
}

std::optional<ChosenFile> Run(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty()) return std::nullopt;
    const std::string path = QFile::encodeName(files.first()).toStdString();
    return ChosenFile{path, FileNameOf(path)};
}

// `path` without empty and "." components, each ".." taken with the component before it,
// and without a final '/'; pure text on the path's bytes, as the toolkit cleans a path.
std::string CleanPath(const std::string& path) {
    const bool absolute = path.starts_with('/');
    std::vector<std::string_view> kept;
    const std::string_view text(path);
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find('/', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view part = text.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == ".." && !kept.empty() && kept.back() != "..") {
            kept.pop_back();
        } else if (part != ".." || !absolute) {
            kept.push_back(part);  // ".." above the root is the root
        }
    }
    std::string clean = absolute ? "/" : "";
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) clean += '/';
        clean += kept[i];
    }
    return clean.empty() ? "." : clean;
}

}  // namespace

std::optional<ChosenFile> DesktopFileChooser::ChooseOpen(QWidget* owner) {
    QFileDialog dialog(owner);
    Prepare(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Run(dialog);
}

std::optional<ChosenFile> DesktopFileChooser::ChooseSet(QWidget* owner) {
    QFileDialog dialog(owner);
    Prepare(dialog);
    dialog.setNameFilters(
        {QString::fromLatin1(kSetFilesFilter), QString::fromLatin1(kAllFilesFilter)});
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Run(dialog);
}

std::optional<ChosenFile> DesktopFileChooser::ChooseSave(QWidget* owner) {
    SaveFileDialog dialog(owner);
    Prepare(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDefaultSuffix(QString());
    return Run(dialog);
}

std::optional<ChosenFile> DesktopFileChooser::ChooseOpen(Dialog& owner) {
    return ChooseOpen(WidgetOf(&owner));
}

std::optional<ChosenFile> DesktopFileChooser::ChooseSave(Dialog& owner) {
    return ChooseSave(WidgetOf(&owner));
}

std::optional<ChosenFile> DesktopFileChooser::ChooseSet(Dialog& owner) {
    return ChooseSet(WidgetOf(&owner));
}

std::optional<std::string> DesktopFileChooser::ChooseFolder(Dialog& owner,
                                                            const std::string& title) {
    return ChooseFolder(WidgetOf(&owner), title);
}

std::optional<std::string> DesktopFileChooser::ChooseFolder(QWidget* owner,
                                                            const std::string& title) {
    QFileDialog dialog(owner, QString::fromStdString(title));
    InstallAccessibility();
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    const std::optional<ChosenFile> chosen = Run(dialog);
    if (!chosen) return std::nullopt;
    return chosen->path;
}

}  // namespace tessaron::frame::qt

namespace tessaron::frame {

std::unique_ptr<FileChooser> MakeSystemFileChooser() {
    return std::make_unique<qt::DesktopFileChooser>();
}

std::optional<ChosenFile> FileNamedFromOutside(const std::string& path) {
    // The bytes of the path are kept as they are: a name that is not UTF-8 (from an older
    // system) does not survive the toolkit's strings.
    const std::string full = qt::CleanPath(
        path.starts_with('/') ? path
                              : QFile::encodeName(QDir::currentPath()).toStdString() + "/" + path);
    try {
        if (LookAt(full).kind == PathKind::Missing) return std::nullopt;
    } catch (const FileException&) {
        // A name that cannot be looked at (a folder on its way without access) is there to
        // be opened, which says why it cannot be read.
    }
    return ChosenFile{full, FileNameOf(full)};
}

}  // namespace tessaron::frame
