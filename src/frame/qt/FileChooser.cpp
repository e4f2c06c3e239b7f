#include "frame/qt/FileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "frame/qt/Accessibility.h"
#include "frame/qt/DialogWindow.h"
#include "messages/Catalogue.h"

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
    const QString& path = files.first();
    return ChosenFile{QFile::encodeName(path).toStdString(),
                      QFile::encodeName(QFileInfo(path).fileName()).toStdString()};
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

}  // namespace tessaron::frame::qt

namespace tessaron::frame {

std::unique_ptr<FileChooser> MakeSystemFileChooser() {
    return std::make_unique<qt::DesktopFileChooser>();
}

std::optional<ChosenFile> FileNamedFromOutside(const std::string& path) {
    const QFileInfo file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!file.exists()) return std::nullopt;
    return ChosenFile{QFile::encodeName(QDir::cleanPath(file.absoluteFilePath())).toStdString(),
                      QFile::encodeName(file.fileName()).toStdString()};
}

}  // namespace tessaron::frame
