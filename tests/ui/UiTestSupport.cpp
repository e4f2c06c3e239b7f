#include "UiTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "ui/MessageBox.h"

namespace tessaron::test {

struct BoxAnswerer::State {
    std::vector<BoxSeen>* seen = nullptr;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    std::function<void(QMessageBox*)> whileShowing;
    QTimer timer;
    QElapsedTimer clock;
};

BoxAnswerer::BoxAnswerer(std::vector<BoxSeen>& seen, QMessageBox::StandardButton answer,
                         std::function<void(QMessageBox*)> whileShowing)
    : m_state(std::make_shared<State>()) {
    m_state->seen = &seen;
    m_state->answer = answer;
    m_state->whileShowing = std::move(whileShowing);
    m_state->clock.start();
    m_state->timer.setInterval(5);
    State* state = m_state.get();
    QObject::connect(&m_state->timer, &QTimer::timeout, [state] {
        if (state->clock.elapsed() > 10000) {
            state->timer.stop();
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        state->timer.stop();
        BoxSeen entry;
        entry.title = box->windowTitle();
        entry.text = box->text();
        entry.icon = box->icon();
        entry.buttons = box->standardButtons();
        entry.number = box->property(ui::kMessageNumberProperty).toUInt();
        entry.dropsHelp = box->property(ui::kDropsHelpProperty).toBool();
        state->seen->push_back(entry);
        if (state->whileShowing) state->whileShowing(box);
        if (QAbstractButton* button = box->button(state->answer)) {
            button->click();
        } else {
            box->done(0);
        }
    });
    m_state->timer.start();
}

BoxAnswerer::~BoxAnswerer() {
    m_state->timer.stop();
}

RunningMainDialog::RunningMainDialog() {
    app.StartUp(kProgramPath);
    app.SetHelpViewer(std::make_unique<RecordingHelpViewer>(helpRequests));
    app.m_pMainWnd = &dialog;
    dialog.Create();
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    (void)QTest::qWaitForWindowActive(&dialog);
}

RunningMainDialog::~RunningMainDialog() {
    app.m_pMainWnd = nullptr;
}

bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000) QTest::qWait(5);
    return done();
}

}  // namespace tessaron::test
