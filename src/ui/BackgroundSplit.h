#pragma once

#include <functional>

#include "plan/FormExchange.h"
#include "plan/MessageSink.h"
#include "split/SplitProgress.h"
#include "split/SplitRun.h"

class QWidget;

namespace tessaron::ui {

// Runs one split on a thread of its own so that the program keeps answering while parts
// are copied: a copy call can take seconds on a slow medium, longer than a desktop waits
// for a window to answer. The user-interface thread meanwhile processes its events, drops
// the main window's input, and after half a second of the run shows the progress window
// over it (see ProgressWindow), whose cancel the run hears at its next report. Everything
// the run does with the form, the messages and the wait cursor is carried over to the
// user-interface thread and waited for, so the run sees them as if it ran there; the
// progress window is hidden before any message shows.
class BackgroundSplit {
public:
    using Run = std::function<SplitOutcome(FormExchange& form, MessageSink& messages,
                                           WaitCursorHost& cursor, SplitProgress& progress)>;

    // `owner` is the main window; `watch`, when given, also hears every report, on the
    // thread that copies (tests slow the run down with it).
    BackgroundSplit(QWidget& owner, FormExchange& form, MessageSink& messages,
                    WaitCursorHost& cursor, SplitProgress* watch = nullptr);

    // Runs `run` and returns its outcome once it has ended and the progress window is
    // gone. A failure that escapes the run is thrown again here, on the calling thread.
    SplitOutcome Execute(const Run& run);

private:
    QWidget& m_owner;
    FormExchange& m_form;
    MessageSink& m_messages;
    WaitCursorHost& m_cursor;
    SplitProgress* m_watch;
};

}  // namespace tessaron::ui
