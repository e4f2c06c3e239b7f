// The peer of the start-up benchmark: a bare Qt Widgets dialog of the main dialog's size
// with one button, and nothing else, started the way the program starts.
#include <QApplication>
#include <QDialog>
#include <QPushButton>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Bare dialog"));
    dialog.setFixedSize(536, 404);
    QPushButton button(QStringLiteral("OK"), &dialog);
    button.move(10, 10);
    return dialog.exec();
}
