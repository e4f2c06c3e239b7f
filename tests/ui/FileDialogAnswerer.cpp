#include "FileDialogAnswerer.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace tessaron::test {

struct FileDialogAnswerer::State {
    std::function<void(QFileDialog*)> answer;
    QTimer timer;
    QElapsedTimer clock;
    bool answered = false;
};

FileDialogAnswerer::FileDialogAnswerer(std::function<void(QFileDialog*)> answer)
    : m_state(std::make_shared<State>()) {
    m_state->answer = std::move(answer);
    m_state->clock.start();
    m_state->timer.setInterval(5);
    State* state = m_state.get();
    QObject::connect(&m_state->timer, &QTimer::timeout, [state] {
        if (state->clock.elapsed() > 10000) {
            state->timer.stop();
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        state->timer.stop();
        state->answered = true;
        state->answer(dialog);
    });
    m_state->timer.start();
}

FileDialogAnswerer::~FileDialogAnswerer() {
    m_state->timer.stop();
}

bool FileDialogAnswerer::Answered() const {
    return m_state->answered;
}

void TypePathAndEnter(QFileDialog* dialog, const QString& path, bool* refused) {
    QPointer<QFileDialog> guard(dialog);
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit) {
        ADD_FAILURE() << "the file dialog has no file-name field";
        dialog->reject();
        return;
    }
    // The dialog must be the active window with the focus in the field, as on a desktop:
    // without the focus, the dialog replaces the field's text with the name of the file
    // that the typed path selects in its list, dropping the folder.
    QApplication::setActiveWindow(dialog);
    (void)QTest::qWaitForWindowActive(dialog);
    edit->setFocus(Qt::OtherFocusReason);
    edit->clear();
    QTest::keyClicks(edit, path);
    QTest::keyClick(edit, Qt::Key_Return);
    if (guard && guard->isVisible()) {
        if (refused) *refused = true;
        guard->reject();
    }
}

}  // namespace tessaron::test
