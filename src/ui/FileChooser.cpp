/*
 * Runs the toolkit's open and save dialogs and turns the path picked into the bytes the file
 * system uses; an empty path, which a cancelled dialog returns, becomes nullopt.
 */
#include "ui/FileChooser.h"

#include <QFileDialog>
#include <QFileInfo>

namespace tessaron::ui {

namespace {

std::optional<ChosenFile> Chosen(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    return ChosenFile{QFile::encodeName(path).toStdString(),
                      QFile::encodeName(QFileInfo(path).fileName()).toStdString()};
}

const QString kAllFiles = QStringLiteral("All Files (*)");

}  // namespace

std::optional<ChosenFile> DesktopFileChooser::ChooseOpen(QWidget* owner) {
    return Chosen(QFileDialog::getOpenFileName(owner, QString(), QString(), kAllFiles));
}

std::optional<ChosenFile> DesktopFileChooser::ChooseSave(QWidget* owner) {
    // DontConfirmOverwrite accepts an existing name without a question, so asking before the file
    // is replaced is left to the caller.
    return Chosen(QFileDialog::getSaveFileName(owner, QString(), QString(), kAllFiles, nullptr,
                                               QFileDialog::DontConfirmOverwrite));
}

}  // namespace tessaron::ui
