/*
 * Gives the widget tests a shown main dialog, answers to message boxes and bounded waits. A box is
 * copied into a BoxSeen before it is answered, because the answer closes it. RunningMainDialog
 * ties the application object to the dialog and waits for the window to become active.
 * WaitForHeldRun is WaitFor with a longer condition.
 */
#include "UiTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "frame/qt/MessageBox.h"

namespace tessaron::test {

void PrintTo(const BoxSeen& box, std::ostream* os) {
    *os << "{\"" << box.text << "\", icon " << box.icon << "}";
}

BoxSeen SeenBox(const QMessageBox& box) {
    BoxSeen seen;
    seen.text = box.text().toStdString();
    seen.icon = box.icon();
    seen.title = box.windowTitle().toStdString();
    seen.buttons = box.standardButtons();
    seen.number = box.property(ui::kMessageNumberProperty).toUInt();
    seen.dropsHelp = box.property(ui::kDropsHelpProperty).toBool();
    return seen;
}

BoxAnswerer::BoxAnswerer(std::vector<BoxSeen>& seen, QMessageBox::StandardButton answer,
                         std::function<void(QMessageBox*)> whileShowing)
    : m_watch(
          [&seen, answer, whileShowing = std::move(whileShowing)](QMessageBox* box) {
              seen.push_back(SeenBox(*box));
              if (whileShowing) whileShowing(box);
              if (QAbstractButton* button = box->button(answer)) {
                  button->click();
              } else {
                  // A box without the wanted button is still closed, so that the modal loop under
                  // it ends.
                  box->done(0);
              }
          },
          WatchFor::FirstWidget) {}

RunningMainDialog::RunningMainDialog() {
    app.StartUp(kProgramPath);
    // The viewer writes into helpRequests by reference; that member is declared before app and so
    // outlives it.
    app.SetHelpViewer(std::make_unique<RecordingHelpViewer>(helpRequests));
    app.SetMainWnd(&dialog);
    dialog.Create();
    WindowOf(dialog).show();
    QApplication::setActiveWindow(&WindowOf(dialog));
    (void)QTest::qWaitForWindowActive(&WindowOf(dialog));
}

RunningMainDialog::~RunningMainDialog() {
    // The dialog, declared after app, is destroyed first; app must not keep a pointer to it.
    app.SetMainWnd(nullptr);
}

bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000) QTest::qWait(5);
    // Asked once more, so that a condition met during the last wait still counts.
    return done();
}

bool WaitForHeldRun(RunGate& gate, const frame::qt::ProgressWindow& window, const std::string& line,
                    std::optional<int> bar) {
    return WaitFor([&] {
        return gate.Reached() && window.Line()->text().toStdString() == line &&
               (!bar || window.Bar()->value() == *bar) &&
               window.CancelButton()->accessibleDescription() == window.Line()->text() &&
               !window.RateLine()->text().isEmpty();
    });
}

}  // namespace tessaron::test
