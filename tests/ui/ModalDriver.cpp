/*
 * A repeating timer looks for the active modal window, records how it looked in m_seen and takes
 * the front of m_answers; a zero-delay single shot then runs that answer on the window.
 * m_answered, m_answerDone and m_stuckPolls carry the state of the current window from one poll to
 * the next. The static factories only build answers, and nothing in them runs until a poll has met
 * a window. An answer that does not find the widget it needs adds a test failure and cancels the
 * window, so the code that opened it gets control back.
 */
#include "ModalDriver.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

namespace tessaron::test {

namespace {

constexpr int kPollMilliseconds = 5;
// Polls for which an answered window may stay up before it counts as stuck (an answer that
// did not end it, such as a typed folder that the file dialog merely opened).
constexpr int kStuckPolls = 1000;

void CloseAsCancelled(QWidget* window) {
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->reject();
    } else {
        window->close();
    }
}

}  // namespace

ModalDriver::ModalDriver() {
    m_timer.setInterval(kPollMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
    m_timer.start();
}

ModalDriver::~ModalDriver() = default;

ModalDriver& ModalDriver::Then(Answer answer) {
    m_answers.push_back(std::move(answer));
    return *this;
}

void ModalDriver::Reset() {
    // m_answered stays as it is, so a window already answered and still up does not use up an
    // answer queued after the reset.
    m_answers.clear();
    m_seen.clear();
}

void ModalDriver::Poll() {
    QWidget* window = QApplication::activeModalWidget();
    if (!window || !window->isVisible()) return;
    // A window that has been answered hides at once; until then it is not answered twice.
    if (window == m_answered.data()) {
        // Polls count only once the answer has returned, so time spent inside it is free. At 5 ms
        // a poll, the 1001st gives up after about five seconds.
        if (m_answerDone && ++m_stuckPolls > kStuckPolls) {
            ADD_FAILURE() << "the answer left " << window->metaObject()->className() << " up";
            m_answered = nullptr;
            CloseAsCancelled(window);
        }
        return;
    }
    m_answered = window;
    m_answerDone = false;
    m_stuckPolls = 0;

    SeenModal seen;
    seen.type = window->metaObject()->className();
    seen.title = window->windowTitle().toStdString();
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        seen.text = box->text().toStdString();
        seen.icon = box->icon();
    }
    const QCursor* cursor = QApplication::overrideCursor();
    seen.waitCursor = cursor && cursor->shape() == Qt::WaitCursor;

    Answer answer;
    if (m_answers.empty()) {
        seen.expected = false;
        answer = CloseAsCancelled;
    } else {
        answer = std::move(m_answers.front());
        // Taken off the queue before it runs, so a nested window opened by this answer meets the
        // next one.
        m_answers.pop_front();
    }
    m_seen.push_back(seen);
    QPointer<QWidget> target(window);
    // With `this` as context the answer is dropped if the driver goes first, and the QPointer
    // skips a window destroyed before its turn.
    QTimer::singleShot(0, this, [this, target, answer = std::move(answer)] {
        if (target) answer(target.data());
        if (target == m_answered) m_answerDone = true;
    });
}

ModalDriver::Answer ModalDriver::Press(QMessageBox::StandardButton button) {
    return [button](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        QAbstractButton* pressed = box ? box->button(button) : nullptr;
        if (!pressed) {
            ADD_FAILURE() << "no message box with that button";
            CloseAsCancelled(window);
            return;
        }
        pressed->click();
    };
}

ModalDriver::Answer ModalDriver::TypePathAndEnter(std::string path) {
    return [path = std::move(path)](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        // The field is found by the object name it has in Qt's own file dialog; a native dialog
        // has no such child.
        auto* edit =
            dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!edit) {
            ADD_FAILURE() << "no file dialog with a file-name field";
            CloseAsCancelled(window);
            return;
        }
        edit->setFocus(Qt::OtherFocusReason);
        edit->clear();
        QTest::keyClicks(edit, QString::fromStdString(path));
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

ModalDriver::Answer ModalDriver::Cancel() {
    return CloseAsCancelled;
}

ModalDriver::Answer ModalDriver::Inspect(std::function<void(QWidget*)> inspect, Answer answer) {
    return [inspect = std::move(inspect), answer = std::move(answer)](QWidget* window) {
        inspect(window);
        answer(window);
    };
}

}  // namespace tessaron::test
