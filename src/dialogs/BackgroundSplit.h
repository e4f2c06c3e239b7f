#pragma once

#include <functional>

#include "plan/FormExchange.h"
#include "plan/MessageSink.h"
#include "split/SplitMedia.h"
#include "split/SplitProgress.h"
#include "split/SplitRun.h"

namespace tessaron::frame {
class Dialog;
}

namespace tessaron::dialogs {

// Runs one split in the background (see frame::BackgroundRun: the main window takes no input and,
// after half a second, the progress window shows over it, whose cancel the run hears at its
// next report). Everything the run does with the form, the messages and the wait cursor is
// carried over to the dialog's thread and waited for, so the run sees them as if it
// ran there; the progress window is hidden before any message shows.
class BackgroundSplit {
public:
    using Run = std::function<SplitOutcome(FormExchange& form, MessageSink& messages,
                                           WaitCursorHost& cursor, SplitProgress& progress,
                                           NextFolderChooser& nextFolder)>;

    // `owner` is the main window; `nextFolder` asks for the folder of the next disk, on
    // the user-interface thread, with the progress window out of the way; `watch`, when
    // given, also hears every report, on the thread that copies (tests slow the run down
    // with it).
    BackgroundSplit(frame::Dialog& owner, FormExchange& form, MessageSink& messages,
                    WaitCursorHost& cursor, NextFolderChooser& nextFolder,
                    SplitProgress* watch = nullptr);

    // Runs `run` and returns its outcome once it has ended and the progress window is
    // gone. A failure that escapes the run is thrown again here, on the calling thread.
    SplitOutcome Execute(const Run& run);

private:
    frame::Dialog& m_owner;
    FormExchange& m_form;
    MessageSink& m_messages;
    WaitCursorHost& m_cursor;
    NextFolderChooser& m_nextFolder;
    SplitProgress* m_watch;
};

}  // namespace tessaron::dialogs
