/*
 * Lets a split run on a copying thread while the objects it talks to stay on the window's thread.
 * Execute wraps each of them in an adapter around the run's RunSide and hands the adapters to the
 * run. Form, message, cursor and folder calls go through OnUiThread and bring their answers back
 * in locals; progress goes through Report, whose result carries the user's cancel back.
 */
#include "dialogs/BackgroundSplit.h"

#include <string>

#include "frame/BackgroundRun.h"
#include "platform/Path.h"

namespace tessaron::dialogs {

using frame::BackgroundRun;
using frame::RunSide;

namespace {

// The observer on the copying thread: hands each report to the window's side, lets the
// watch see it, and answers Cancel once the user asked for it.
class SharedProgress : public SplitProgress {
public:
    SharedProgress(RunSide& side, SplitProgress* watch) : m_side(side), m_watch(watch) {}

    // Every step of the copy, so that a cancel takes effect within one.
    std::uint64_t BytesBetweenReports() const override { return 0; }

    // The window's side gets the report before the watch is asked, so a watch that cancels doesn't
    // keep the last step from being shown. Either one can stop the run: Continue needs both to
    // agree, and a null watch has no say.
    ProgressAnswer OnProgress(const SplitProgressReport& report) override {
        const bool goOn = m_side.Report({report.part, report.partCount, FileNameOf(report.partPath),
                                         report.bytesDone, report.bytesTotal});
        if (m_watch && m_watch->OnProgress(report) == ProgressAnswer::Cancel)
            return ProgressAnswer::Cancel;
        return goOn ? ProgressAnswer::Continue : ProgressAnswer::Cancel;
    }

private:
    RunSide& m_side;
    SplitProgress* m_watch;
};

// The form, the messages and the wait cursor of the main window, used from the copying
// thread; a message shows with the progress window out of the way.
class UiThreadForm : public FormExchange {
public:
    UiThreadForm(RunSide& side, FormExchange& form) : m_side(side), m_form(form) {}
    bool ReadForm() override {
        bool read = false;
        // The lambda writes to a local of the waiting thread by reference, which is sound only
        // because OnUiThread returns after the lambda has run. The other adapters rely on the same
        // wait.
        m_side.OnUiThread([&] { read = m_form.ReadForm(); });
        return read;
    }
    void WriteForm() override {
        m_side.OnUiThread([&] { m_form.WriteForm(); });
    }

private:
    RunSide& m_side;
    FormExchange& m_form;
};

class UiThreadMessages : public MessageSink {
public:
    UiThreadMessages(RunSide& side, MessageSink& messages) : m_side(side), m_messages(messages) {}
    MessageAnswer ShowMessage(const Message& message, MessageKind kind) override {
        MessageAnswer answer = MessageAnswer::Ok;
        // The true asks for the progress window to be hidden first, as for the folder chooser
        // below; form and cursor calls show no box and leave it out.
        m_side.OnUiThread([&] { answer = m_messages.ShowMessage(message, kind); }, true);
        return answer;
    }

private:
    RunSide& m_side;
    MessageSink& m_messages;
};

class UiThreadCursor : public WaitCursorHost {
public:
    UiThreadCursor(RunSide& side, WaitCursorHost& cursor) : m_side(side), m_cursor(cursor) {}
    void BeginWaitCursor() override {
        m_side.OnUiThread([&] { m_cursor.BeginWaitCursor(); });
    }
    void EndWaitCursor() override {
        m_side.OnUiThread([&] { m_cursor.EndWaitCursor(); });
    }

private:
    RunSide& m_side;
    WaitCursorHost& m_cursor;
};

class UiThreadNextFolder : public NextFolderChooser {
public:
    UiThreadNextFolder(RunSide& side, NextFolderChooser& chooser)
        : m_side(side), m_chooser(chooser) {}
    std::optional<std::string> ChooseNextFolder(std::int32_t firstPart) override {
        std::optional<std::string> folder;
        m_side.OnUiThread([&] { folder = m_chooser.ChooseNextFolder(firstPart); }, true);
        return folder;
    }

private:
    RunSide& m_side;
    NextFolderChooser& m_chooser;
};

}  // namespace

// Only references are kept, so everything passed must outlive Execute. One object may fill several
// roles, as the main dialog does.
BackgroundSplit::BackgroundSplit(frame::Dialog& owner, FormExchange& form, MessageSink& messages,
                                 WaitCursorHost& cursor, NextFolderChooser& nextFolder,
                                 SplitProgress* watch)
    : m_owner(owner),
      m_form(form),
      m_messages(messages),
      m_cursor(cursor),
      m_nextFolder(nextFolder),
      m_watch(watch) {}

SplitOutcome BackgroundSplit::Execute(const Run& run) {
    SplitOutcome outcome = SplitOutcome::Done;
    // The initial Done is never returned for a run that failed: an escaping failure leaves this
    // call as an exception. The adapters die with the lambda, so a pointer the run stored to one,
    // such as a chooser, must not be used afterwards.
    BackgroundRun(m_owner).Execute([&](RunSide& side) {
        SharedProgress progress(side, m_watch);
        UiThreadForm form(side, m_form);
        UiThreadMessages messages(side, m_messages);
        UiThreadCursor cursor(side, m_cursor);
        UiThreadNextFolder nextFolder(side, m_nextFolder);
        outcome = run(form, messages, cursor, progress, nextFolder);
    });
    return outcome;
}

}  // namespace tessaron::dialogs
