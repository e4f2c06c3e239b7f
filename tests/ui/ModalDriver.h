#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace tessaron::test {

// A modal window as it showed when its turn came.
struct SeenModal {
    std::string type;   // the class name: "QMessageBox", "QFileDialog", ...
    std::string title;  // window title
    std::string text;   // a message box's text, else empty
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool waitCursor = false;  // the wait cursor was on while it showed
    bool expected = true;     // false: it came with no answer left and was closed
};

// Answers the modal windows that one step of a test opens, one answer per window in the
// order they appear, by polling QApplication::activeModalWidget() from the nested event
// loops of the windows themselves. Every answer runs from the event loop rather than from
// the poll, so an answer may itself open a nested window that the next answer meets. A
// window that appears when no answer is left is recorded as unexpected and closed, so a
// test never hangs on a window it did not foresee; a step that opens fewer windows than
// foreseen leaves answers pending, which the test checks.
class ModalDriver : public QObject {
public:
    using Answer = std::function<void(QWidget*)>;

    ModalDriver();
    ~ModalDriver() override;

    ModalDriver& Then(Answer answer);

    const std::vector<SeenModal>& Seen() const { return m_seen; }
    std::size_t Pending() const { return m_answers.size(); }
    // Forgets what was seen and any answer still pending.
    void Reset();

    // Presses `button` of a message box.
    static Answer Press(QMessageBox::StandardButton button);
    // Types `path` into a file dialog's file-name field and presses Enter there.
    static Answer TypePathAndEnter(std::string path);
    // Closes the window as cancelled.
    static Answer Cancel();
    // Runs `inspect` on the window, then `answer`.
    static Answer Inspect(std::function<void(QWidget*)> inspect, Answer answer);

private:
    void Poll();

    QTimer m_timer;
    std::deque<Answer> m_answers;
    std::vector<SeenModal> m_seen;
    QPointer<QWidget> m_answered;  // the window whose answer is under way or done
    bool m_answerDone = false;
    int m_stuckPolls = 0;
};

}  // namespace tessaron::test
