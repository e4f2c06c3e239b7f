/*
 * Implements the functions that the dialog framework calls for its windows, message boxes, wait
 * cursors, remembered settings, file choosers and background runs, with plain memory in place of a
 * display. A test sets the hook, answers and cancel limit in the one FakeSide, runs a dialog, and
 * then reads back what was recorded there and in the dialog's FakeWindow. Clicks go through the
 * window to the dialog's own command handler. A background run has two threads: the worker queues
 * tasks and blocks, while the dialog's thread runs them until the worker has finished.
 */
#include "FakeSide.h"

#include <condition_variable>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "TestSupport.h"
#include "frame/FileChooser.h"
#include "frame/Remembered.h"
#include "frame/WaitCursor.h"

namespace tessaron::test {

FakeSide& FakeSide::Get() {
    static FakeSide side;
    return side;
}

// Assigns over the single object, so references from Get stay valid and each field returns to its
// default. Call it while no WaitCursor is alive, because a later destructor would take the count
// from 0 to -1.
void FakeSide::Reset() {
    *this = FakeSide();
}

FakeWindow::FakeWindow(frame::Dialog& dialog, frame::Dialog* ownerDialog)
    : owner(ownerDialog), m_dialog(dialog) {}

// The cast is unchecked: it relies on the dialog's window having come from MakeWindow below, which
// makes a FakeWindow.
FakeWindow& FakeWindow::Of(const frame::Dialog& dialog) {
    return static_cast<FakeWindow&>(dialog.GetWindow());
}

// Appends one record per template row, so a second call would list every control twice. Each
// record keeps a pointer to its row, so the template must outlive the window.
void FakeWindow::CreateControls() {
    const frame::DialogTemplate& dialogTemplate = m_dialog.Template();
    std::size_t groupStart = 0;
    for (std::size_t i = 0; i < dialogTemplate.controls.size(); ++i) {
        const frame::ControlTemplate& row = dialogTemplate.controls[i];
        // A control belongs to the group of the nearest row at or before it that has kGroup. With
        // that style on row 3 only, rows 0 to 2 get groupStart 0 and rows 3 onwards get 3.
        if (i == 0 || (row.styles & frame::style::kGroup)) groupStart = i;
        FakeControl control;
        control.row = &row;
        // A null text becomes an empty string, and an icon's text is dropped.
        control.text = row.text && row.kind != frame::ControlKind::Icon ? row.text : "";
        control.readOnly = (row.styles & frame::style::kReadOnly) != 0;
        control.groupStart = groupStart;
        controls.push_back(control);
    }
}

void FakeWindow::FocusFirstTabStop() {
    for (const FakeControl& control : controls) {
        if (control.row->styles & frame::style::kTabStop) {
            focus = control.row->id;
            return;
        }
    }
}

// The hook runs synchronously and stands for the whole modal loop. If it returns without ending
// the dialog, the result is IDCANCEL, whatever endResult holds.
int FakeWindow::RunModal() {
    FakeSide& side = FakeSide::Get();
    side.modalsRun.push_back(m_dialog.TemplateId());
    if (side.onModal) side.onModal(m_dialog);
    return m_dialog.IsEnded() ? endResult : frame::IDCANCEL;
}

void FakeWindow::EndModal(int result) {
    endResult = result;
}

FakeControl* FakeWindow::Find(int id) {
    // Controls with kIdStatic can't be reached by id, so reads give defaults and writes do nothing
    // for them.
    if (id == frame::kIdStatic) return nullptr;
    for (FakeControl& control : controls) {
        if (control.row->id == id) return &control;
    }
    return nullptr;
}

const FakeControl* FakeWindow::Control(int id) const {
    return const_cast<FakeWindow*>(this)->Find(id);
}

std::string FakeWindow::ItemText(int id) const {
    const FakeControl* control = Control(id);
    return control ? control->text : std::string();
}

void FakeWindow::SetItemText(int id, const std::string& text) {
    if (FakeControl* control = Find(id)) control->text = text;
}

// The id of any control in the group finds the whole group, which Click relies on when it passes
// the clicked button. Only automatic radio buttons are returned, in template order, so a position
// counts those alone and skips other controls between them.
std::vector<FakeControl*> FakeWindow::RadioGroup(int firstId) {
    std::vector<FakeControl*> group;
    const FakeControl* first = Find(firstId);
    if (!first) return group;
    for (FakeControl& control : controls) {
        if (control.groupStart == first->groupStart &&
            control.row->kind == frame::ControlKind::RadioButton &&
            (control.row->styles & frame::style::kAutoRadio)) {
            group.push_back(&control);
        }
    }
    return group;
}

// Gives the zero-based position within the group, not an id; -1 means that none is checked or that
// the id is unknown.
int FakeWindow::CheckedRadio(int firstId) const {
    const std::vector<FakeControl*> group = const_cast<FakeWindow*>(this)->RadioGroup(firstId);
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (group[i]->checked) return static_cast<int>(i);
    }
    return -1;
}

// Sets every button in the group, so a position outside it, such as -1, clears them all.
void FakeWindow::CheckRadio(int firstId, int position) {
    const std::vector<FakeControl*> group = RadioGroup(firstId);
    for (std::size_t i = 0; i < group.size(); ++i)
        group[i]->checked = static_cast<int>(i) == position;
}

bool FakeWindow::IsItemEnabled(int id) const {
    const FakeControl* control = Control(id);
    return control && control->enabled;
}

void FakeWindow::EnableItem(int id, bool enabled) {
    if (FakeControl* control = Find(id)) control->enabled = enabled;
}

bool FakeWindow::IsItemReadOnly(int id) const {
    const FakeControl* control = Control(id);
    return control && control->readOnly;
}

void FakeWindow::SetItemReadOnly(int id, bool readOnly) {
    if (FakeControl* control = Find(id)) control->readOnly = readOnly;
}

void FakeWindow::FocusItem(int id, bool selectAll) {
    if (!Find(id)) return;
    focus = id;
    selected = selectAll;
}

void FakeWindow::AppendMenuEntry(unsigned id, const std::string& text, bool checkable) {
    menu.push_back({id, text, checkable, false});
}

// Marks every entry with this id, while IsMenuEntryChecked reads the first; an unknown id changes
// nothing and reads as unchecked.
void FakeWindow::CheckMenuEntry(unsigned id, bool checked) {
    for (FakeMenuEntry& entry : menu) {
        if (entry.id == id) entry.checked = checked;
    }
}

bool FakeWindow::IsMenuEntryChecked(unsigned id) const {
    for (const FakeMenuEntry& entry : menu) {
        if (entry.id == id) return entry.checked;
    }
    return false;
}

void FakeWindow::Click(int id) {
    FakeControl* control = Find(id);
    if (!control || !control->enabled) return;
    if (control->row->kind == frame::ControlKind::RadioButton &&
        (control->row->styles & frame::style::kAutoRadio)) {
        for (FakeControl* other : RadioGroup(id)) other->checked = other == control;
    }
    focus = id;
    // Comes last so that the dialog's handler already sees the new radio state and focus.
    m_dialog.OnCommand(id, frame::CommandSource::Control);
}

// Sends no command to the dialog; a handler that should react has to be triggered separately.
void FakeWindow::Type(int id, const std::string& text) {
    FakeControl* control = Find(id);
    if (!control || control->readOnly || !control->enabled) return;
    focus = id;
    control->text = text;
}

namespace {

// The dialog's thread's side of a background run: the work's reports, and what it hands
// over to be done here.
class FakeRunSide : public frame::RunSide {
public:
    explicit FakeRunSide(std::thread::id dialogThread) : m_dialogThread(dialogThread) {}

    bool Report(const frame::RunProgress& where) override {
        const std::lock_guard lock(m_mutex);
        FakeSide& side = FakeSide::Get();
        side.reports.push_back(where);
        if (std::this_thread::get_id() != m_dialogThread) side.reportsFromAnotherThread = true;
        // The current report is already counted here. With a limit of 2, the first two reports
        // return true and the third returns false; with 0, the first one does.
        return side.cancelAfterReports < 0 ||
               side.reports.size() <= static_cast<std::size_t>(side.cancelAfterReports);
    }

    // Must be called from the worker: it blocks until Serve, on the dialog's thread, has run the
    // task. That wait is also what keeps the locals captured by reference, and the flag queued in
    // m_done, alive while Serve uses them.
    void OnUiThread(const std::function<void()>& work, bool /*windowAway*/) override {
        std::exception_ptr failure;
        bool done = false;
        std::unique_lock lock(m_mutex);
        m_tasks.push_back([&] {
            try {
                work();
            } catch (...) {
                // The exception is kept here and rethrown on the worker, so it reaches the code
                // that handed the task over and does not unwind Serve.
                failure = std::current_exception();
            }
        });
        m_done.push_back(&done);
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return done; });
        lock.unlock();
        if (failure) std::rethrow_exception(failure);
    }

    void Finish() {
        const std::lock_guard lock(m_mutex);
        m_finished = true;
        m_changed.notify_all();
    }

    // Runs what the work hands over until it has ended.
    void Serve() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [&] { return m_finished || !m_tasks.empty(); });
            // Being woken with an empty queue means the work has finished; tasks still queued are
            // run before returning.
            if (m_tasks.empty()) return;
            const std::function<void()> task = std::move(m_tasks.front());
            bool* done = m_done.front();
            m_tasks.pop_front();
            m_done.pop_front();
            // The lock is released while the task runs, since a task that calls Report would
            // otherwise block on the same mutex.
            lock.unlock();
            task();
            lock.lock();
            *done = true;
            m_changed.notify_all();
        }
    }

private:
    std::thread::id m_dialogThread;
    // Guards the queues and m_finished, and also the shared report list while a run is going on.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_tasks;
    // Runs parallel to m_tasks: both are pushed and popped together, so the fronts belong to the
    // same call.
    std::deque<bool*> m_done;
    bool m_finished = false;
};

// The system's choosers are never asked in the tests: each is cancelled.
class CancellingChooser : public frame::FileChooser {
public:
    std::optional<frame::ChosenFile> ChooseOpen(frame::Dialog&) override { return std::nullopt; }
    std::optional<frame::ChosenFile> ChooseSave(frame::Dialog&) override { return std::nullopt; }
};

}  // namespace

}  // namespace tessaron::test

namespace tessaron::frame {

using test::FakeSide;

std::unique_ptr<Window> MakeWindow(Dialog& dialog, Dialog* owner) {
    return std::make_unique<test::FakeWindow>(dialog, owner);
}

// An Ok box returns before the queue is touched, so it uses up no answer meant for a later Yes/No
// box.
MessageAnswer ShowMessageBox(Dialog* owner, const Message& message, BoxIcon icon,
                             BoxButtons buttons, const BoxOptions& /*options*/) {
    FakeSide& side = FakeSide::Get();
    side.boxes.push_back({message.id, message.text, icon, buttons, owner ? owner->TemplateId() : 0,
                          side.waitCursors});
    if (buttons == BoxButtons::Ok) return MessageAnswer::Ok;
    if (side.answers.empty()) return MessageAnswer::No;
    const MessageAnswer answer = side.answers.front();
    side.answers.pop_front();
    return answer;
}

WaitCursor::WaitCursor() {
    ++FakeSide::Get().waitCursors;
}

WaitCursor::~WaitCursor() {
    --FakeSide::Get().waitCursors;
}

bool RememberedChecksums() {
    return FakeSide::Get().checksumsRemembered;
}

void RememberChecksums(bool on) {
    FakeSide::Get().checksumsRemembered = on;
}

HelpContext CurrentHelpContext() {
    return FakeSide::Get().help;
}

std::unique_ptr<FileChooser> MakeSystemFileChooser() {
    return std::make_unique<test::CancellingChooser>();
}

// Takes a UTF-8 path and returns the full path, with forward slashes, and the last name. In a
// working folder /tmp, "a/../b.txt" gives "/tmp/b.txt" and "b.txt". A path that doesn't exist
// gives nullopt, and the error code keeps a failed check from throwing.
std::optional<ChosenFile> FileNamedFromOutside(const std::string& path) {
    std::error_code error;
    const std::filesystem::path file = test::Utf8Path(path);
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    const std::filesystem::path full = std::filesystem::absolute(file, error).lexically_normal();
    const std::u8string fullText = full.generic_u8string();
    const std::u8string nameText = full.filename().u8string();
    return ChosenFile{std::string(fullText.begin(), fullText.end()),
                      std::string(nameText.begin(), nameText.end())};
}

// Returns only after the worker has ended, so work may refer to the caller's locals.
void BackgroundRun::Execute(const std::function<void(RunSide& side)>& work) {
    test::FakeRunSide side(std::this_thread::get_id());
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work(side);
        } catch (...) {
            failure = std::current_exception();
        }
        // Reached after a throw as well; without it Serve would wait forever.
        side.Finish();
    });
    side.Serve();
    worker.join();
    // Read only after join, so the worker's write to failure is complete, and the exception
    // surfaces on the dialog's thread.
    if (failure) std::rethrow_exception(failure);
}

}  // namespace tessaron::frame
