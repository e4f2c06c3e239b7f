#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tessaron::frame {

class Dialog;

// Where a long run stands, as its progress window shows it: the part (or file) being
// worked on, by number and name, and the bytes done of all.
struct RunProgress {
    std::int64_t part = 0;
    std::int64_t partCount = 0;
    std::string partName;  // without its folder
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0;
    // The steps are files, the rebuilt one among them (a check that looks for it too), not
    // parts alone.
    bool countsFiles = false;
};

// What the working thread of a BackgroundRun reaches the window through.
class RunSide {
public:
    virtual ~RunSide() = default;
    // Keeps `where` for the progress window; false once the user asked to cancel.
    virtual bool Report(const RunProgress& where) = 0;
    // Runs `work` on the dialog's thread and waits for it; a failure it throws is thrown
    // again here. With `windowAway`, the progress window is hidden first and stays hidden
    // while `work` runs (a message box it shows stands alone over the owner).
    virtual void OnUiThread(const std::function<void()>& work, bool windowAway = false) = 0;
};

// Runs one long piece of work (a split, a join, a check) on a thread of its own so that
// the program keeps answering while files are copied: a copy call can take seconds on a
// slow medium, longer than a desktop waits for a window to answer. The dialog's thread
// meanwhile processes its events, drops the owner's input, and after half a second of the
// run shows the progress window over it (ProgressView) with what the work last reported;
// its cancel is answered at the next report. The window is gone before any message shows
// and when Execute returns. Made by the side that the build links.
class BackgroundRun {
public:
    explicit BackgroundRun(Dialog& owner) : m_owner(owner) {}

    // Runs `work` and returns once it has ended and the progress window is gone. A failure
    // that escapes the work is thrown again here, on the calling thread.
    void Execute(const std::function<void(RunSide& side)>& work);

private:
    Dialog& m_owner;
};

// Made by the side: asks every run under way to cancel, as its progress window's "Отмена"
// does (the program is ending). On the dialog's thread.
void CancelEveryRun();

}  // namespace tessaron::frame
