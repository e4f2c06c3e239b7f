#pragma once

#include <QEvent>
#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "ModalWatch.h"
#include "RunGate.h"
#include "app/HelpRequest.h"
#include "app/SplitterApp.h"
#include "dialogs/SplitterDialog.h"
#include "frame/qt/DialogWindow.h"
#include "frame/qt/ProgressWindow.h"

// The widget tests reach the dialogs' behaviour, the framework and its Qt side under one
// name.
namespace tessaron::ui {
using namespace tessaron::dialogs;
using namespace tessaron::frame;
using namespace tessaron::frame::qt;
}  // namespace tessaron::ui

namespace tessaron::test {

// The Qt window of a dialog: its widgets and its place on screen. A widget is its own
// window.
inline frame::qt::DialogWindow& WindowOf(const frame::Dialog& dialog) {
    return frame::qt::DialogWindow::Of(dialog);
}
template <class W>
requires std::is_base_of_v<QWidget, W> W& WindowOf(W& widget) {
    return widget;
}

// What a message box showed. Boxes compare (`==`) by what the user reads: the text and its
// kind; a test that cares reads the title, the buttons, the message's number and whether the
// box drops the help (F1) on its own.
struct BoxSeen {
    std::string text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::string title = {};
    QMessageBox::StandardButtons buttons = {};
    unsigned number = 0;
    bool dropsHelp = false;
    friend bool operator==(const BoxSeen& a, const BoxSeen& b) {
        return a.text == b.text && a.icon == b.icon;
    }
};

void PrintTo(const BoxSeen& box, std::ostream* os);

// The record of `box` as it shows now.
BoxSeen SeenBox(const QMessageBox& box);

// Waits, inside whatever modal loop runs, for the next message box, records it into
// `seen`, runs `whileShowing` (if any) while it shows, then presses `answer`. The wait
// is bounded; a box that never appears leaves `seen` empty. Call before the code that
// shows the box.
class BoxAnswerer {
public:
    BoxAnswerer(std::vector<BoxSeen>& seen, QMessageBox::StandardButton answer = QMessageBox::Ok,
                std::function<void(QMessageBox*)> whileShowing = {});

private:
    ModalWatch<QMessageBox> m_watch;
};

// A help viewer that records each request and answers with `started`.
class RecordingHelpViewer : public app::HelpViewer {
public:
    struct Request {
        std::string file;
        unsigned topic;
    };
    explicit RecordingHelpViewer(std::vector<Request>& log, bool started = true)
        : m_log(log), m_started(started) {}
    bool ShowTopic(const std::string& helpFile, unsigned topic) override {
        m_log.push_back({helpFile, topic});
        return m_started;
    }

private:
    std::vector<Request>& m_log;
    bool m_started;
};

inline constexpr const char* kProgramPath = "/opt/tessaron-1.1/bin/tessaron";

// The application object and the main dialog as the program starts them, shown and
// active, without the modal run (the test drives it instead).
struct RunningMainDialog {
    RunningMainDialog();
    ~RunningMainDialog();

    std::vector<RecordingHelpViewer::Request> helpRequests;
    app::SplitterApp app;
    dialogs::SplitterDialog dialog;
};

// Runs `seen` each time `widget` takes the focus, before the focus has any other effect
// that a test can see.
class FocusSpy : public QObject {
public:
    FocusSpy(QWidget& widget, std::function<void()> seen) : m_seen(std::move(seen)) {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) m_seen();
        return false;
    }

private:
    std::function<void()> m_seen;
};

// Processes events until `done` holds or about five seconds pass; returns `done()`.
bool WaitFor(const std::function<bool()>& done);

// Waits (bounded, as WaitFor) until the run is held at `gate` and `window` shows where: the
// line `line`, the bar at `bar` (of 1000) where given, the line at the button, and a rate.
// The window shows half a second after the run starts, where the run is then: on a busy
// machine that can be before the report it is held at, and its lines and bar change a few
// times a second, the rate once. Returns whether it came to that.
bool WaitForHeldRun(RunGate& gate, const frame::qt::ProgressWindow& window, const std::string& line,
                    std::optional<int> bar = std::nullopt);

}  // namespace tessaron::test
