/*
 * Puts a Dialog on screen as a native dialog box: builds it from the dialog's template, reads and
 * sets its controls by id, and turns window messages into calls on the Dialog. CreateControls
 * makes the window hidden and ties it to its object through DWLP_USER; RunModal then disables the
 * owner, shows the window and pumps messages until the Dialog has ended. Without a native window,
 * setters do nothing and queries give an empty or negative answer. The pump also takes F1 before
 * the focused control can see it.
 */
#include "frame/win32/DialogWindow.h"

#include "frame/win32/SystemApi.h"

#include <algorithm>
#include <memory>

#include "frame/AppFrame.h"
#include "frame/CommandIds.h"
#include "frame/win32/InMemoryTemplate.h"
#include "frame/win32/Text.h"
#include "frame/win32/WaitCursorState.h"

namespace tessaron::frame::win32 {

namespace {

// What the About box paints: the title in its own type, on the dialog's background.
class DeviceCanvas : public Canvas {
public:
    DeviceCanvas(HDC dc, const RECT& client) : m_dc(dc), m_client(client) {}

    void DrawTitle(const std::string& text, int top, int cellHeight) override {
        // Bold italic in the Swiss family; the font lives for this paint only. Without it
        // the title is drawn in the paint context's font.
        HFONT font = CreateFontW(cellHeight, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, ANSI_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 FF_SWISS | DEFAULT_PITCH, L"Arial");
        const int oldMode = SetBkMode(m_dc, TRANSPARENT);
        HGDIOBJ oldFont = font ? SelectObject(m_dc, font) : nullptr;
        const COLORREF oldColour = SetTextColor(m_dc, RGB(0, 0, 0));
        const UINT oldAlign = SetTextAlign(m_dc, TA_CENTER | TA_TOP);
        const std::wstring wide = Wide(text);
        // With TA_CENTER the x given is the middle of the text: a client area 300 wide puts it at
        // 150.
        TextOutW(m_dc, (m_client.right - m_client.left) / 2, top, wide.c_str(),
                 static_cast<int>(wide.size()));
        SetTextAlign(m_dc, oldAlign);
        SetTextColor(m_dc, oldColour);
        if (font) {
            // A font cannot be deleted properly while it is selected into a context, so the old
            // one goes back first.
            SelectObject(m_dc, oldFont);
            DeleteObject(font);
        }
        SetBkMode(m_dc, oldMode);
    }

private:
    HDC m_dc;
    RECT m_client;
};

HWND HandleOf(const Dialog* dialog) {
    return dialog ? DialogWindow::Of(*dialog).Handle() : nullptr;
}

}  // namespace

DialogWindow::DialogWindow(Dialog& dialog, Dialog* owner) : m_dialog(dialog), m_owner(owner) {}

// The order matters: annotations are cleared while their controls still exist, the service is
// released before COM is closed, and the window goes last.
DialogWindow::~DialogWindow() {
    if (m_annotations) {
        const MSAAPROPID props[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
        for (HWND item : m_annotated)
            m_annotations->ClearHwndProps(item, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                          props, 2);
        m_annotations->Release();
    }
    if (m_com) CoUninitialize();
    if (m_hwnd) {
        // Destroying the window sends it more messages; with the pointer cleared, Procedure finds
        // no object and leaves them to the default handling.
        SetWindowLongPtrW(m_hwnd, DWLP_USER, 0);
        DestroyWindow(m_hwnd);
    }
}

// The cast relies on MakeWindow, which gives a dialog a window of this type.
DialogWindow& DialogWindow::Of(const Dialog& dialog) {
    return static_cast<DialogWindow&>(dialog.GetWindow());
}

// Only for dialog boxes created by this class: another window's value at DWLP_USER would not be
// such a pointer. Null before WM_INITDIALOG has stored it.
DialogWindow* DialogWindow::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    return reinterpret_cast<DialogWindow*>(GetWindowLongPtrW(hwnd, DWLP_USER));
}

HWND DialogWindow::Item(int id) const {
    // kIdStatic is never looked up, so the callers treat it like an id that has no control.
    if (!m_hwnd || id == kIdStatic) return nullptr;
    return GetDlgItem(m_hwnd, id);
}

void DialogWindow::CreateControls() {
    // The owner: the dialog given, else the running main window (a box opened while it
    // runs belongs to it), else none.
    HWND owner = HandleOf(m_owner);
    if (!owner) {
        const Dialog* main = MessageOwner();
        // The main dialog must not become its own owner while its controls are being created.
        if (main && main != &m_dialog) owner = HandleOf(main);
    }
    // Shown when its modal run starts, once the initialisation has filled it and placed it.
    const std::vector<WORD> words = BuildDialogTemplate(m_dialog.Template(), false);
    // WM_INITDIALOG arrives inside this call, so Procedure has already set m_hwnd and the back
    // pointer when it returns. The template words are needed only until then.
    m_hwnd = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                        reinterpret_cast<LPCDLGTEMPLATEW>(words.data()), owner,
                                        &DialogWindow::Procedure, reinterpret_cast<LPARAM>(this));
    if (!m_hwnd) return;
    // A screen reader's announcements: a label of no size, which the template does not
    // know, whose changes are a live region's.
    m_announcer = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 0, 0, 0,
                                  m_hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
    Annotate();
}

// Gives controls the names and descriptions that a screen reader reads, through the system's
// annotation service. Without the service the dialog works the same, with only the controls' own
// texts.
void DialogWindow::Annotate() {
    const auto rows = m_dialog.Template().accessibility;
    if (rows.empty()) return;
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Only a successful initialisation, which includes COM being already initialised in this mode,
    // is balanced by CoUninitialize in the destructor. After a failure the service is still tried.
    m_com = SUCCEEDED(com);
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&m_annotations))))
        m_annotations = nullptr;
    if (!m_annotations) return;
    for (const ControlAccess& row : rows) {
        HWND item = Item(row.id);
        if (!item) continue;
        // An explicit name wins over the label; a row with neither can still carry a description.
        const char* name = row.name ? row.name : row.label;
        bool annotated = false;
        if (name) {
            const std::wstring text = Wide(name);
            annotated |= SUCCEEDED(
                m_annotations->SetHwndPropStr(item, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                              PROPID_ACC_NAME, text.c_str()));
        }
        if (row.description) {
            const std::wstring text = Wide(row.description);
            annotated |= SUCCEEDED(
                m_annotations->SetHwndPropStr(item, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                              PROPID_ACC_DESCRIPTION, text.c_str()));
        }
        // Only controls that took at least one property are remembered for the destructor to
        // clear.
        if (annotated) m_annotated.push_back(item);
    }
}

void DialogWindow::FocusFirstTabStop() {
    for (const ControlTemplate& control : m_dialog.Template().controls) {
        if (control.styles & style::kTabStop) {
            if (HWND item = Item(control.id)) {
                // The message, unlike a bare SetFocus, also keeps the dialog manager's default
                // button in step with the focus.
                SendMessageW(m_hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item), TRUE);
                return;
            }
        }
    }
}

void DialogWindow::Place() {
    if (!m_hwnd) return;
    RECT frame{};
    GetWindowRect(m_hwnd, &frame);
    // Centred on the work area of the monitor that holds the owner (else the primary one).
    HWND owner = GetWindow(m_hwnd, GW_OWNER);
    HMONITOR monitor = MonitorFromWindow(owner ? owner : m_hwnd, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // The whole primary screen stands in when the monitor's work area cannot be had.
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (GetMonitorInfoW(monitor, &info)) area = info.rcWork;
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // A dialog 500 wide in a work area from 0 to 1920 starts at (1920 - 500) / 2 = 710. One larger
    // than the area starts at its edge, so that the title bar stays within reach.
    const int x = area.left + std::max(0L, (area.right - area.left - width) / 2);
    const int y = area.top + std::max(0L, (area.bottom - area.top - height) / 2);
    SetWindowPos(m_hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Gives -1 when there is no window, the dialog's result when it ended, and IDCANCEL when the pump
// stopped for another reason, such as a quit message.
int DialogWindow::RunModal() {
    if (!m_hwnd) return -1;
    HWND owner = GetWindow(m_hwnd, GW_OWNER);
    // An owner that was already disabled, for instance by an outer modal run, is left as it was
    // found.
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    ShowWindow(m_hwnd, SW_SHOW);
    SetForegroundWindow(m_hwnd);
    PumpUntil(m_hwnd, [this] { return m_dialog.IsEnded(); });
    // The owner first, so that the system gives it the activation back.
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    // Hidden rather than destroyed, so the controls can still be read until this object goes.
    ShowWindow(m_hwnd, SW_HIDE);
    return m_dialog.IsEnded() ? m_dialog.EndResult() : IDCANCEL;
}

// The result is not used here, since RunModal reads it from the dialog.
void DialogWindow::EndModal(int /*result*/) {
    // The run looks at the dialog's end after every message: this one wakes it.
    if (m_hwnd) PostMessageW(m_hwnd, WM_NULL, 0, 0);
}

bool DialogWindow::HasItem(int id) const {
    return Item(id) != nullptr;
}

std::string DialogWindow::ItemText(int id) const {
    HWND item = Item(id);
    if (!item) return std::string();
    const int length = GetWindowTextLengthW(item);
    if (length <= 0) return std::string();
    // One more place for the terminating null: "abc" has length 3, needs a buffer of 4 and copies
    // 3. The length may be an overestimate, so the text is cut to what was copied.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(item, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return Utf8(text);
}

void DialogWindow::SetItemText(int id, const std::string& text) {
    if (HWND item = Item(id)) {
        SetWindowTextW(item, Wide(text).c_str());
        // An edit shows a new text from its start.
        if (ClassOf(item) == L"Edit") SendMessageW(item, EM_SETSEL, 0, 0);
    }
}

std::wstring DialogWindow::ClassOf(HWND item) {
    wchar_t name[32] = {};
    GetClassNameW(item, name, 32);
    return name;
}

// Finds the auto radio buttons around firstId, which may be any control of the group, not just its
// first. With group starts at template entries 1 and 4 and firstId at entry 2, the walk goes back
// to 1 and collects from entries 1 to 3. Positions in the result count only the radio buttons
// whose windows exist.
std::vector<HWND> DialogWindow::RadioGroup(int firstId) const {
    std::vector<HWND> group;
    if (firstId == kIdStatic) return group;
    const auto controls = m_dialog.Template().controls;
    std::size_t first = 0;
    while (first < controls.size() && controls[first].id != firstId) ++first;
    if (first == controls.size()) return group;
    // The group runs from its start to the next group start.
    std::size_t begin = first;
    while (begin > 0 && !(controls[begin].styles & style::kGroup)) --begin;
    for (std::size_t i = begin; i < controls.size(); ++i) {
        if (i > begin && (controls[i].styles & style::kGroup)) break;
        if (controls[i].kind == ControlKind::RadioButton &&
            (controls[i].styles & style::kAutoRadio)) {
            if (HWND item = Item(controls[i].id)) group.push_back(item);
        }
    }
    return group;
}

// The position counts from 0 within the group; -1 means that none is checked or that there is no
// such group.
int DialogWindow::CheckedRadio(int firstId) const {
    const std::vector<HWND> group = RadioGroup(firstId);
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (SendMessageW(group[i], BM_GETCHECK, 0, 0) == BST_CHECKED) return static_cast<int>(i);
    }
    return -1;
}

// A position outside the group, such as -1, clears all its buttons. Setting a check this way sends
// no click, so the dialog gets no OnCommand for it.
void DialogWindow::CheckRadio(int firstId, int position) {
    const std::vector<HWND> group = RadioGroup(firstId);
    for (std::size_t i = 0; i < group.size(); ++i) {
        SendMessageW(group[i], BM_SETCHECK,
                     static_cast<int>(i) == position ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

bool DialogWindow::IsItemEnabled(int id) const {
    HWND item = Item(id);
    return item && IsWindowEnabled(item);
}

void DialogWindow::EnableItem(int id, bool enabled) {
    if (HWND item = Item(id)) EnableWindow(item, enabled ? TRUE : FALSE);
}

bool DialogWindow::IsItemReadOnly(int id) const {
    HWND item = Item(id);
    // Meaningful for edits only: other control classes use the same style bit for something else.
    return item && (GetWindowLongPtrW(item, GWL_STYLE) & ES_READONLY) != 0;
}

void DialogWindow::SetItemReadOnly(int id, bool readOnly) {
    if (HWND item = Item(id)) SendMessageW(item, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

void DialogWindow::FocusItem(int id, bool selectAll) {
    HWND item = Item(id);
    if (!item) return;
    SendMessageW(m_hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item), TRUE);
    SetFocus(item);
    // The range from 0 to -1 stands for the whole text.
    if (selectAll) SendMessageW(item, EM_SETSEL, 0, -1);
}

// The announcer is not a control of the template, so it counts as no focus, like a focus outside
// the dialog.
int DialogWindow::FocusedItem() const {
    HWND focus = GetFocus();
    if (!focus || !m_hwnd || !IsChild(m_hwnd, focus) || focus == m_announcer) return 0;
    return GetDlgCtrlID(focus);
}

void DialogWindow::SetItemTransparent(int id) {
    // Takes effect when the control next asks for its colours, in WM_CTLCOLORSTATIC.
    m_transparent.push_back(id);
}

void DialogWindow::SetIcon(int resourceId) {
    if (!m_hwnd) return;
    // The icon at the system's standard size, for the title bar and the taskbar alike.
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId));
    // LoadIconW gives a shared icon, which must not be destroyed, so m_shownIcon owns nothing.
    if (!icon) return;
    SendMessageW(m_hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(m_hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    m_shownIcon = icon;
}

// False while a modal dialog or a background run has this window disabled as its owner.
bool DialogWindow::TakesInput() const {
    return m_hwnd && IsWindowEnabled(m_hwnd);
}

void DialogWindow::TakeKeyboardBack(bool sayFocus) {
    if (!m_hwnd) return;
    if (IsWindowVisible(m_hwnd)) SetActiveWindow(m_hwnd);
    HWND focus = GetFocus();
    if (sayFocus && focus && IsChild(m_hwnd, focus))
        NotifyWinEvent(EVENT_OBJECT_FOCUS, focus, OBJID_CLIENT, CHILDID_SELF);
}

void DialogWindow::AnnounceAtFocus(const std::string& text) {
    m_announced = Wide(text);
    if (!m_announcer) return;
    // The text must be in place before the event, because a screen reader fetches it from the
    // label on hearing the event.
    SetWindowTextW(m_announcer, m_announced.c_str());
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, m_announcer, OBJID_CLIENT, CHILDID_SELF);
}

void DialogWindow::AcceptDroppedFiles() {
    if (m_hwnd) DragAcceptFiles(m_hwnd, TRUE);
}

void DialogWindow::AppendMenuSeparator() {
    // FALSE asks for this window's own copy of the system menu, so the changes do not reach other
    // windows.
    if (HMENU menu = m_hwnd ? GetSystemMenu(m_hwnd, FALSE) : nullptr)
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
}

// The id must lie below 0xF000, or Handle would take the entry for one of the system's commands.
// Checkability needs no preparation here, as CheckMenuEntry marks an entry directly.
void DialogWindow::AppendMenuEntry(unsigned id, const std::string& text, bool /*checkable*/) {
    if (HMENU menu = m_hwnd ? GetSystemMenu(m_hwnd, FALSE) : nullptr)
        AppendMenuW(menu, MF_STRING, id, Wide(text).c_str());
}

void DialogWindow::CheckMenuEntry(unsigned id, bool checked) {
    if (HMENU menu = m_hwnd ? GetSystemMenu(m_hwnd, FALSE) : nullptr)
        CheckMenuItem(menu, id,
                      static_cast<UINT>(MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED)));
}

bool DialogWindow::IsMenuEntryChecked(unsigned id) const {
    HMENU menu = m_hwnd ? GetSystemMenu(m_hwnd, FALSE) : nullptr;
    if (!menu) return false;
    const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
    // For an unknown entry GetMenuState gives -1, whose bits are all set, so it must be ruled out
    // before the check bit is tested.
    return state != static_cast<UINT>(-1) && (state & MF_CHECKED) != 0;
}

// Messages that come before WM_INITDIALOG, such as WM_SETFONT, find no object yet and get the
// default handling.
INT_PTR CALLBACK DialogWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* window = reinterpret_cast<DialogWindow*>(lParam);
        window->m_hwnd = hwnd;
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        return FALSE;  // the framework places the focus after the dialog's initialisation
    }
    DialogWindow* window = FromHandle(hwnd);
    return window ? window->Handle(message, wParam, lParam) : FALSE;
}

// TRUE means handled and FALSE leaves the message to the dialog manager. Most messages pass a
// result of their own through DWLP_MSGRESULT; WM_CTLCOLORSTATIC is among the few that return it
// directly.
INT_PTR DialogWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const UINT code = HIWORD(wParam);
            // A control's click, or a command of no control (Enter, Esc, an accelerator).
            if (lParam != 0 && code != BN_CLICKED) return FALSE;
            // Enter and Esc can arrive as IDOK and IDCANCEL without a control handle, and still
            // count as their buttons' commands.
            const CommandSource source = lParam != 0 || id == IDOK || id == IDCANCEL
                                             ? CommandSource::Control
                                             : CommandSource::NoControl;
            m_dialog.OnCommand(id, source);
            return TRUE;
        }
        case WM_SYSCOMMAND: {
            // The system uses the low four bits itself, so they are masked for the comparison:
            // 0xF063 counts as SC_CLOSE (0xF060) and goes to the dialog, while SC_MOVE (0xF010)
            // does not. The dialog receives the id unmasked.
            const unsigned id = static_cast<unsigned>(wParam);
            // The system's own commands (move, size, minimise, the keyboard menu) are the
            // dialog manager's; closing and the program's entries are the dialog's.
            if ((id & 0xFFF0u) >= 0xF000u && (id & 0xFFF0u) != SC_CLOSE) return FALSE;
            m_dialog.SendSysCommand(id, static_cast<std::intptr_t>(lParam));
            return TRUE;
        }
        case WM_PAINT:
            PaintNow();
            return TRUE;
        case WM_QUERYDRAGICON:
            SetWindowLongPtrW(m_hwnd, DWLP_MSGRESULT, reinterpret_cast<LONG_PTR>(m_shownIcon));
            return reinterpret_cast<INT_PTR>(m_shownIcon);
        case WM_DROPFILES:
            TakeDrop(reinterpret_cast<HDROP>(wParam));
            return TRUE;
        case WM_HELP:
            // F1 in a control of the dialog, or in a message box that it owns.
            if (GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 &&
                GetKeyState(VK_MENU) >= 0) {
                // PumpUntil takes a plain F1 before it is dispatched, so this serves loops that do
                // not, such as a message box's own.
                if (AppFrame* app = AppFrame::Current(); app && app->MainWnd())
                    app->MainWnd()->OnCommand(ID_HELP, CommandSource::NoControl);
            }
            return TRUE;
        case WM_SETCURSOR:
            // A wait cursor over the whole window while one is on.
            if (WaitCursorsOn() == 0) return FALSE;
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            // A dialog procedure gives this result through DWLP_MSGRESULT; TRUE keeps a control
            // from setting its own cursor afterwards.
            SetWindowLongPtrW(m_hwnd, DWLP_MSGRESULT, TRUE);
            return TRUE;
        case WM_CTLCOLORSTATIC: {
            const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
            if (std::find(m_transparent.begin(), m_transparent.end(), id) == m_transparent.end())
                return FALSE;
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            // The brush fills the control's background; it belongs to the system and is not
            // deleted.
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_3DFACE));
        }
        default:
            return FALSE;
    }
}

void DialogWindow::PaintNow() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hwnd, &paint);
    // Without a context no painting has begun, so there is no EndPaint to match.
    if (!dc) return;
    RECT client{};
    GetClientRect(m_hwnd, &client);
    if (IsIconic(m_hwnd) && m_shownIcon) {
        // Where the system draws a minimised window as its icon: the icon centred, the
        // halves rounded toward zero.
        SendMessageW(m_hwnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        const int cx = GetSystemMetrics(SM_CXICON);
        const int cy = GetSystemMetrics(SM_CYICON);
        DrawIcon(dc, IconOffset(client.right - client.left, cx),
                 IconOffset(client.bottom - client.top, cy), m_shownIcon);
    } else {
        DeviceCanvas canvas(dc, client);
        m_dialog.Paint(canvas);
    }
    EndPaint(m_hwnd, &paint);
}

// With an icon of 32, a client size of 37 gives 3, 36 gives 2, and 30 gives -1 / 2 = 0, where
// rounding down would give -1.
int IconOffset(int client, int icon) {
    return (client - icon + 1) / 2;  // C++ division truncates toward zero
}

void DialogWindow::TakeDrop(HDROP drop) {
    std::string path;
    // Only the first dropped file is taken. Without a buffer the call gives the length of its
    // name, not counting the terminating null, hence the extra place below.
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
    if (length > 0 && length != 0xFFFFFFFFu) {
        std::wstring name(length + 1, L'\0');
        const UINT copied = DragQueryFileW(drop, 0, name.data(), length + 1);
        name.resize(copied);
        path = Utf8(name);
    }
    // The drop has ended once the shell's record of it is gone.
    DragFinish(drop);
    // The path is a copy by now, so the dialog can work on it after the drop has been released.
    if (!path.empty()) m_dialog.OnDropFile(path);
}

// True means that the key is used up and must not be dispatched. With Shift, Ctrl or Alt held it
// is not the help key and goes its usual way.
bool TakeHelpKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_F1) return false;
    if (GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
        return false;
    // A held-down key asks once.
    const bool repeat = (msg.lParam & (1 << 30)) != 0;
    if (!repeat) {
        if (AppFrame* app = AppFrame::Current(); app && app->MainWnd())
            app->MainWnd()->OnCommand(ID_HELP, CommandSource::NoControl);
    }
    return true;
}

// True once done() holds, false when a quit message or an error ends the loop first. done() is
// tested only between messages, so a change made without one goes unnoticed until the next
// arrives; EndModal posts WM_NULL for that reason.
bool PumpUntil(HWND dialog, const std::function<bool()>& done) {
    MSG msg{};
    while (!done()) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The quit message has been taken from the queue, so it is posted again for the loops
            // outside this one.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        if (got < 0) return false;
        // Before IsDialogMessageW, which could otherwise dispatch the key to the focused control.
        if (TakeHelpKey(msg)) continue;
        if (dialog && IsDialogMessageW(dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

}  // namespace tessaron::frame::win32

namespace tessaron::frame {

// Makes only the object; the native window comes with CreateControls.
std::unique_ptr<Window> MakeWindow(Dialog& dialog, Dialog* owner) {
    return std::make_unique<win32::DialogWindow>(dialog, owner);
}

}  // namespace tessaron::frame
