/*
 * Drives the real main dialog from test cases by window messages, and reads its state back from
 * the windows themselves. Input methods send messages straight to the controls, while the robot's
 * callbacks handle the windows that open during such a call: BoxShown records a box, DialogShown
 * hands a dialog to the case, and ProgressShown presses cancel. A split's reports arrive in
 * RunWatch, which shares the cancel state with ProgressShown across threads. Announcements come
 * through an event hook and need the message queue to run, which is why construction and
 * destruction both settle.
 */
#include "Win32Driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "dialogs/SplitterTemplate.h"
#include "frame/Help.h"
#include "frame/Remembered.h"
#include "frame/win32/Text.h"

#include <shellapi.h>
#include <shlobj.h>

namespace tessaron::test {

namespace {

using frame::win32::DialogWindow;
using frame::win32::Utf8;
using frame::win32::Wide;

// The hook's callback is static and gets no context pointer, so it finds its driver here. A second
// driver would take over the announcements, so only one may live at a time.
Win32Driver* g_listening = nullptr;  // the driver whose hook hears the announcements

// A Modal over a dialog of ours that the robot was handed while it shows: its buttons are
// pressed by posted clicks, which its modal run takes once the robot returns.
class Win32Modal : public cases::Modal {
public:
    explicit Win32Modal(DialogWindow& window) : m_window(window) {}
    int Template() const override { return m_window.Behaviour().TemplateId(); }
    std::string Text(int id) const override { return WindowText(m_window.Item(id)); }
    void Click(int id) override {
        PostMessageW(m_window.Item(id), BM_CLICK, 0, 0);
        // DialogShown reads this after the case's callback returns; once it is set, the dialog
        // gets no cancel of its own.
        pressed = true;
    }

    bool pressed = false;

private:
    DialogWindow& m_window;
};

// The kind of a box by the system's icon that it shows.
std::optional<frame::BoxIcon> BoxIconOf(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassName(child) != L"Static") continue;
        const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
        if (!icon) continue;
        if (icon == LoadIconW(nullptr, IDI_EXCLAMATION)) return frame::BoxIcon::Exclamation;
        if (icon == LoadIconW(nullptr, IDI_HAND)) return frame::BoxIcon::Stop;
        if (icon == LoadIconW(nullptr, IDI_ASTERISK)) return frame::BoxIcon::Information;
        if (icon == LoadIconW(nullptr, IDI_QUESTION)) return frame::BoxIcon::Question;
    }
    return std::nullopt;
}

// Whether `window` shows the wait cursor where the pointer is over its client area: the
// cursor is set to the arrow first, then the window is asked to set its own.
bool ShowsWaitCursor(HWND window) {
    HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    // Without this reset, a wait cursor left from earlier would pass for the window's own answer.
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    const bool shown = GetCursor() == wait;
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    return shown;
}

}  // namespace

Win32Driver::Win32Driver() {
    EXPECT_TRUE(DesktopReady());
    frame::RememberChecksums(false);
    auto scripted = std::make_unique<ScriptedChooser>();
    // The dialog takes ownership of the chooser below; this plain pointer stays so that cases can
    // script it, and is good only while the dialog keeps that chooser.
    m_chooser = scripted.get();
    m_dialog.emplace();
    m_dialog->SetFileChooser(std::move(scripted));
    // The dialog gets only the address. m_watch is declared before m_dialog, so it outlives the
    // dialog.
    m_dialog->SetSplitWatch(&m_watch);
    m_app.SetMainWnd(&*m_dialog);
    robot.onBox = [this](HWND box) { BoxShown(box); };
    robot.onDialog = [this](DialogWindow& dialog) { DialogShown(dialog); };
    robot.onProgress = [this](HWND progress) { ProgressShown(progress); };
    // What a screen reader hears: the live region's changes of this thread's windows.
    g_listening = this;
    // Out-of-context events are delivered through this thread's message queue, so Heard runs when
    // messages are pumped, not at the moment of the change. The hook is set before Create so that
    // announcements made during creation count too.
    m_listener = SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED,
                                 nullptr, &Win32Driver::Heard, GetCurrentProcessId(),
                                 GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
    m_dialog->Create();
    ShowWindow(Window(), SW_SHOW);
    test::Settle();
}

Win32Driver::~Win32Driver() {
    // The application lets go of the dialog before it is destroyed. The hook and g_listening go
    // last, after the queue has settled, while m_announced still exists.
    m_app.SetMainWnd(nullptr);
    m_dialog.reset();
    test::Settle();
    if (m_listener) UnhookWinEvent(m_listener);
    g_listening = nullptr;
}

void CALLBACK Win32Driver::Heard(HWINEVENTHOOK /*hook*/, DWORD /*event*/, HWND hwnd,
                                 LONG /*object*/, LONG /*child*/, DWORD /*thread*/,
                                 DWORD /*time*/) {
    if (g_listening && hwnd) g_listening->m_announced.push_back(WindowText(hwnd));
}

HWND Win32Driver::Window() const {
    return DialogWindow::Of(*m_dialog).Handle();
}

HWND Win32Driver::Item(int id) const {
    return GetDlgItem(Window(), id);
}

LONG_PTR Win32Driver::Style(int id) const {
    return GetWindowLongPtrW(Item(id), GWL_STYLE);
}

void Win32Driver::Click(int id) {
    SendMessageW(Item(id), BM_CLICK, 0, 0);
}

void Win32Driver::Type(int id, const std::string& text) {
    SetFocus(Item(id));
    // Selecting everything makes the first character replace the old text. An empty `text` sends
    // no character, so the old text stays, selected.
    SendMessageW(Item(id), EM_SETSEL, 0, -1);
    for (wchar_t c : Wide(text)) SendMessageW(Item(id), WM_CHAR, c, 0);
}

void Win32Driver::SysCommand(unsigned id) {
    SendMessageW(Window(), WM_SYSCOMMAND, id, 0);
}

void Win32Driver::OpenFromOutside(const std::string& path) {
    const std::wstring name = Wide(path);
    // The shell's record: the header, then the names, each ended, and an empty one last.
    const std::size_t bytes = sizeof(DROPFILES) + (name.size() + 2) * sizeof(wchar_t);
    // GHND zero-fills the block, and both terminators rely on that: only the name's own characters
    // are copied in.
    HGLOBAL drop = GlobalAlloc(GHND, bytes);
    ASSERT_NE(drop, nullptr);
    auto* files = static_cast<DROPFILES*>(GlobalLock(drop));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    std::copy(name.begin(), name.end(),
              reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(files) + sizeof(DROPFILES)));
    GlobalUnlock(drop);
    // The dialog ends the drop (DragFinish), which frees the record.
    SendMessageW(Window(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
}

void Win32Driver::QueueAnswer(MessageAnswer answer) {
    robot.answers.push_back(answer == MessageAnswer::Yes ? IDYES : IDNO);
}

void Win32Driver::CancelRunAfterReports(int reports) {
    m_watch.cancelAfter = reports;
}

void Win32Driver::Settle() {
    test::Settle();
}

// Runs on the thread that reports. With cancelAfter at 3, reports 1 and 2 return at once and the
// third waits for cancelPressed; later ones pass straight through once it is set. The answer is
// Continue in either case, since the cancel must come through the progress window's button.
ProgressAnswer Win32Driver::RunWatch::OnProgress(const SplitProgressReport& /*report*/) {
    const int count = ++reports;
    if (GetCurrentThreadId() != dialogThread) fromAnotherThread = true;
    if (cancelAfter >= 0 && count >= cancelAfter) {
        // The robot presses the cancel once the progress window shows; bounded, so that a
        // window that never shows fails the case instead of holding the run.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!cancelPressed && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ProgressAnswer::Continue;
}

void Win32Driver::BoxShown(HWND box) {
    cases::ShownBox shown;
    const std::optional<frame::BoxIcon> icon = BoxIconOf(box);
    if (!icon) ADD_FAILURE() << "a box without one of the system's icons";
    shown.icon = icon.value_or(frame::BoxIcon::Information);
    shown.text = WindowText(GetDlgItem(box, 0xFFFF));
    HWND owner = GetWindow(box, GW_OWNER);
    if (const DialogWindow* dialog = DialogWindow::FromHandle(owner)) {
        shown.ownerTemplate = dialog->Behaviour().TemplateId();
    } else {
        shown.ownerTemplate = 0;
    }
    // The main dialog is asked, even when another window owns the box.
    shown.underWaitCursor = ShowsWaitCursor(Window());
    shown.help = frame::CurrentHelpContext();
    m_boxes.push_back(shown);
}

void Win32Driver::DialogShown(DialogWindow& dialog) {
    // The modal lives only for this call, so a case must not keep a reference to it.
    Win32Modal modal(dialog);
    if (whileModal) whileModal(modal);
    // As Esc does, when the case pressed nothing.
    if (!modal.pressed) PostMessageW(dialog.Handle(), WM_COMMAND, frame::IDCANCEL, 0);
}

void Win32Driver::ProgressShown(HWND progress) {
    // A negative count means that no cancel was asked for, and the run is left to finish.
    if (m_watch.cancelAfter < 0) return;
    SendMessageW(GetDlgItem(progress, frame::IDCANCEL), BM_CLICK, 0, 0);
    // Set only after the sent click has been handled. Set earlier, it could release the waiting
    // report before the cancel was registered.
    m_watch.cancelPressed = true;
}

std::string Win32Driver::Text(int id) const {
    return WindowText(Item(id));
}

int Win32Driver::Focused() const {
    HWND focus = GetFocus();
    // Zero stands for no focus in this dialog, including focus held by another window.
    return focus && IsChild(Window(), focus) ? GetDlgCtrlID(focus) : 0;
}

bool Win32Driver::WholeTextSelected(int id) const {
    // Starting from 1 and 0 makes a missing control answer false, as the message then fills in
    // nothing. An empty edit answers true, with 0 equal to its length.
    DWORD start = 1;
    DWORD end = 0;
    SendMessageW(Item(id), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return start == 0 && end == static_cast<DWORD>(GetWindowTextLengthW(Item(id)));
}

bool Win32Driver::IsReadOnly(int id) const {
    return (Style(id) & ES_READONLY) != 0;
}

bool Win32Driver::IsChecked(int id) const {
    return IsDlgButtonChecked(Window(), id) == BST_CHECKED;
}

std::vector<cases::MenuEntry> Win32Driver::MenuEntries() const {
    std::vector<cases::MenuEntry> entries;
    HMENU menu = GetSystemMenu(Window(), FALSE);
    const int count = GetMenuItemCount(menu);
    // Entries are addressed by position, since separators and submenus have no usable id. A failed
    // count of -1 leaves the list empty.
    for (int i = 0; i < count; ++i) {
        const UINT id = GetMenuItemID(menu, i);
        // Separators, submenus and the system's own commands are not the program's.
        if (id == 0 || id == static_cast<UINT>(-1) || id >= 0xF000u) continue;
        wchar_t text[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        entries.push_back({id, Utf8(text), (state & MF_CHECKED) != 0});
    }
    return entries;
}

bool Win32Driver::ShowsIcon(int resourceId) const {
    HICON wanted = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId));
    const auto shown = reinterpret_cast<HICON>(SendMessageW(Window(), WM_GETICON, ICON_BIG, 0));
    // Loading the same resource again gives the same shared handle, so equality is enough. The
    // null check keeps a missing resource from matching a window without an icon.
    return wanted && shown == wanted;
}

bool Win32Driver::TakesDrops() const {
    return (GetWindowLongPtrW(Window(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
}

bool Win32Driver::WaitCursorShown() const {
    return ShowsWaitCursor(Window());
}

bool Win32Driver::ChecksumsRemembered() const {
    return frame::RememberedChecksums();
}

std::optional<bool> Win32Driver::HasKeyboard() const {
    return IsWindowEnabled(Window()) && GetActiveWindow() == Window() && Focused() != 0;
}

std::optional<bool> Win32Driver::ReportedFromAnotherThread() const {
    // False also when nothing was reported. The flag is not cleared between splits, so one report
    // from another thread decides for the driver's whole life.
    return m_watch.reports > 0 && m_watch.fromAnotherThread;
}

std::optional<frame::HelpContext> Win32Driver::HelpNow() const {
    return frame::CurrentHelpContext();
}

}  // namespace tessaron::test
