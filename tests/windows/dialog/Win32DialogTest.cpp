// The main dialog through the Win32 side of the framework, in this process: the real
// windows of the system's dialog manager, driven as an assistive tool or a test robot
// drives them, by window messages (a click is BM_CLICK, typing is WM_CHAR into the focused
// edit, a menu command is WM_SYSCOMMAND, a drop is WM_DROPFILES), and the message boxes and
// the About box answered by a hook that sees each window as the system activates it.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ScriptedChooser.h"
#include "TestSupport.h"
#include "Win32Robot.h"
#include "dialogs/AboutTemplate.h"
#include "dialogs/JoinTemplate.h"
#include "dialogs/SplitterDialog.h"
#include "dialogs/SplitterTemplate.h"
#include "frame/Remembered.h"
#include "frame/win32/DialogWindow.h"
#include "frame/win32/SystemApi.h"

#include <shlobj.h>

#include "frame/win32/Text.h"
#include "messages/Catalogue.h"
#include "split/SplitProgress.h"

namespace tessaron::test {
namespace {

using namespace dialogs;
using frame::win32::DialogWindow;
using frame::win32::Utf8;
using frame::win32::Wide;

// The main dialog as the program starts it, shown, its choosers scripted.
class Harness {
public:
    Harness() {
        ResetProcessMemories();
        frame::RememberChecksums(false);
        auto scripted = std::make_unique<ScriptedChooser>();
        chooser = scripted.get();
        dialog.emplace();
        dialog->SetFileChooser(std::move(scripted));
        app.SetMainWnd(&*dialog);
        dialog->Create();
        ShowWindow(Window(), SW_SHOW);
        Settle();
    }
    ~Harness() {
        app.SetMainWnd(nullptr);
        dialog.reset();
        Settle();
    }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    HWND Window() const { return DialogWindow::Of(*dialog).Handle(); }
    HWND Item(int id) const { return GetDlgItem(Window(), id); }
    std::string Text(int id) const { return WindowText(Item(id)); }
    LONG_PTR Style(int id) const { return GetWindowLongPtrW(Item(id), GWL_STYLE); }

    void Click(int id) { SendMessageW(Item(id), BM_CLICK, 0, 0); }
    // Types `text` into edit `id` over its whole text, one character message at a time.
    void Type(int id, const std::string& text) {
        SetFocus(Item(id));
        SendMessageW(Item(id), EM_SETSEL, 0, -1);
        for (wchar_t c : Wide(text)) SendMessageW(Item(id), WM_CHAR, c, 0);
    }
    void SysCommand(unsigned id) { SendMessageW(Window(), WM_SYSCOMMAND, id, 0); }

    std::string ChooseSource(std::size_t size) {
        const std::string path = dir / "src";
        WriteFileBytes(path, PatternBytes(size));
        chooser->open.queue.push_back(ScriptedChooser::Chosen(path));
        Click(IDC_BROWSE_SOURCE);
        return path;
    }
    void PlanInBytes(std::size_t size, const std::string& partBytes) {
        ChooseSource(size);
        chooser->save.queue.push_back(ScriptedChooser::Chosen(dir / "part"));
        Click(IDC_BROWSE_DEST);
        Click(IDC_UNIT_BYTES);
        Type(IDC_PART_SIZE, partBytes);
    }
    int PartsWritten() {
        int parts = 0;
        while (parts < 677 && PathExists(dir / ("part" + Suffix(parts)))) ++parts;
        return parts;
    }
    std::array<bool, 4> ReadOnlyState() const {
        const auto readOnly = [this](int id) { return (Style(id) & ES_READONLY) != 0; };
        return {readOnly(IDC_PART_SIZE), readOnly(IDC_PART_COUNT), readOnly(IDC_MINUTES),
                readOnly(IDC_KBPS)};
    }
    int Focused() const {
        HWND focus = GetFocus();
        return focus && IsChild(Window(), focus) ? GetDlgCtrlID(focus) : 0;
    }

    TempDir dir;
    TestApp app;
    std::map<int, std::string> fieldsSeen;  // what a case saw of another window
    Robot robot;
    ScriptedChooser* chooser = nullptr;
    std::optional<SplitterDialog> dialog;
};

constexpr std::array<bool, 4> kBySize{false, true, true, true};
constexpr std::array<bool, 4> kByCount{true, false, true, true};
constexpr std::array<bool, 4> kByTime{true, true, false, false};

TEST(Win32Dialog, OpensAsTheTemplateSays) {
    Harness h;
    HWND window = h.Window();
    EXPECT_EQ(WindowText(window), "Tessaron");
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    for (const LONG_PTR bit : {LONG_PTR{WS_POPUP}, LONG_PTR{WS_CAPTION}, LONG_PTR{WS_SYSMENU},
                               LONG_PTR{DS_MODALFRAME}, LONG_PTR{DS_SETFONT}}) {
        EXPECT_EQ(style & bit, bit) << std::hex << bit;
    }
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
    EXPECT_NE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(Utf8(font.lfFaceName), "MS Sans Serif");

    // Each control of the template, by its class and styles.
    // The dialog manager draws a framed edit's border as a sunken client edge.
    struct Expected {
        int id;
        const wchar_t* cls;
        LONG_PTR styles;
        LONG_PTR absent;
        bool framed;
    };
    const Expected rows[] = {
        {IDC_SOURCE_PATH, L"Edit", ES_AUTOHSCROLL | ES_READONLY, WS_TABSTOP, true},
        {IDC_BROWSE_SOURCE, L"Button", WS_TABSTOP, WS_GROUP, false},
        {IDC_FILE_SIZE, L"Edit", ES_AUTOHSCROLL | ES_READONLY, WS_TABSTOP, true},
        {IDC_MODE_BY_SIZE, L"Button", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, false},
        // The buttons keep the tab stop on the checked one of their group themselves.
        {IDC_MODE_BY_COUNT, L"Button", BS_AUTORADIOBUTTON, WS_GROUP | WS_TABSTOP, false},
        {IDC_PART_SIZE, L"Edit", WS_TABSTOP | ES_AUTOHSCROLL, ES_READONLY, true},
        {IDC_UNIT_BYTES, L"Button", BS_AUTORADIOBUTTON | WS_GROUP, WS_TABSTOP, false},
        {IDC_SPLIT, L"Button", WS_TABSTOP, 0, false},
        {frame::IDCANCEL, L"Button", WS_TABSTOP, 0, false},
    };
    for (const Expected& row : rows) {
        SCOPED_TRACE(row.id);
        ASSERT_NE(h.Item(row.id), nullptr);
        EXPECT_EQ(ClassName(h.Item(row.id)), row.cls);
        EXPECT_EQ(h.Style(row.id) & row.styles, row.styles);
        EXPECT_EQ(h.Style(row.id) & row.absent, 0);
        const bool framed = (h.Style(row.id) & WS_BORDER) != 0 ||
                            (GetWindowLongPtrW(h.Item(row.id), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
        EXPECT_EQ(framed, row.framed);
    }
    const std::map<int, std::string> fields{
        {IDC_SOURCE_PATH, ""},   {IDC_DEST_PATH, ""}, {IDC_FILE_SIZE, "0"}, {IDC_PART_COUNT, "2"},
        {IDC_PART_SIZE, "1.44"}, {IDC_MINUTES, "0"},  {IDC_KBPS, "28.8"},
    };
    for (const auto& [id, text] : fields) EXPECT_EQ(h.Text(id), text) << "control " << id;
    EXPECT_EQ(IsDlgButtonChecked(window, IDC_MODE_BY_SIZE), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(window, IDC_UNIT_MB), BST_CHECKED);
    EXPECT_EQ(h.ReadOnlyState(), kBySize);
    EXPECT_EQ(h.Focused(), IDC_BROWSE_SOURCE);

    // The window menu ends with the program's entries, the About box last, after a
    // separator.
    HMENU menu = GetSystemMenu(window, FALSE);
    const int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 2);
    EXPECT_EQ(GetMenuItemID(menu, count - 1), IDM_ABOUTBOX);
    wchar_t entry[64] = {};
    GetMenuStringW(menu, IDM_ABOUTBOX, entry, 64, MF_BYCOMMAND);
    EXPECT_EQ(Utf8(entry), "&About Tessaron...");
    EXPECT_NE(GetMenuState(menu, static_cast<UINT>(count - 2), MF_BYPOSITION) & MF_SEPARATOR, 0u);
    EXPECT_NE(GetMenuState(menu, IDM_JOIN, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuState(menu, IDM_CHECKSUMS, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

// Slows a split down: a report after every byte, each a little late, so that the run
// lasts long enough for its progress window to show.
class SlowSplit : public SplitProgress {
public:
    std::uint64_t BytesBetweenReports() const override { return 1; }
    ProgressAnswer OnProgress(const SplitProgressReport& /*report*/) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        return ProgressAnswer::Continue;
    }
};

// What the user does, through messages, and what the dialog shows afterwards.
struct Case {
    const char* name;
    std::function<void(Harness&)> act;
    std::vector<SeenBox> boxes = {};
    std::map<int, std::string> fields = {};
    std::optional<std::array<bool, 4>> readOnly = std::nullopt;
    int focus = 0;  // 0: any
    std::function<void(Harness&)> check = {};
};

const Case kCases[] = {
    {"a chosen source is measured and planned",
     [](Harness& h) { h.ChooseSource(3'000'000); },
     {},
     {{IDC_FILE_SIZE, "3000000"}, {IDC_PART_COUNT, "3"}},
     kBySize},
    {"the mode buttons arrange the sizing edits",
     [](Harness& h) { h.Click(IDC_MODE_BY_COUNT); },
     {},
     {},
     kByCount,
     0,
     [](Harness& h) {
         EXPECT_EQ(IsDlgButtonChecked(h.Window(), IDC_MODE_BY_SIZE), BST_UNCHECKED);
         h.Click(IDC_MODE_BY_TIME);
         EXPECT_EQ(h.ReadOnlyState(), kByTime);
     }},
    {"a unit button re-expresses the part size",
     [](Harness& h) { h.Click(IDC_UNIT_KB); },
     {},
     {{IDC_PART_SIZE, "1406.25"}}},
    {"a read-only edit takes no typing",
     [](Harness& h) { h.Type(IDC_PART_COUNT, "9"); },
     {},
     {{IDC_PART_COUNT, "2"}}},
    {"a typed part size that is no number is refused, focused and selected",
     [](Harness& h) {
         h.ChooseSource(1000);
         h.Type(IDC_PART_SIZE, "2,5");
         EXPECT_FALSE(h.dialog->ReadForm());
     },
     {Warning(MessageId::EnterNumber)},
     {{IDC_PART_SIZE, "2,5"}},
     kBySize,
     IDC_PART_SIZE,
     [](Harness& h) {
         DWORD start = 1;
         DWORD end = 0;
         SendMessageW(h.Item(IDC_PART_SIZE), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                      reinterpret_cast<LPARAM>(&end));
         EXPECT_EQ(start, 0u);
         EXPECT_EQ(end, 3u);
     }},
    {"a rate out of range is refused",
     [](Harness& h) {
         h.ChooseSource(1000);
         h.Click(IDC_MODE_BY_TIME);
         h.Type(IDC_KBPS, "0.5");
         EXPECT_FALSE(h.dialog->ReadForm());
     },
     {{Icon::Exclamation, "Please enter a number between 1 and 1000000.", false}},
     {},
     kByTime,
     IDC_KBPS},
    {"Calculate without a source asks for one",
     [](Harness& h) { h.Click(IDC_CALCULATE); },
     {Warning(MessageId::ChooseInput)}},
    {"677 parts are refused with the stop icon",
     [](Harness& h) {
         h.PlanInBytes(677, "1");
         h.Click(IDC_CALCULATE);
     },
     {{Icon::Stop, MessageOf(MessageId::TooManyParts).text, false}}},
    {"over 50 parts answered No writes nothing",
     [](Harness& h) {
         h.PlanInBytes(51, "1");
         h.robot.answers.push_back(IDNO);
         h.Click(IDC_SPLIT);
     },
     {Warning(MessageId::Over50Parts)},
     {{IDC_PART_COUNT, "51"}},
     std::nullopt,
     0,
     [](Harness& h) { EXPECT_EQ(h.PartsWritten(), 0); }},
    {"over 50 parts answered Yes writes them all",
     [](Harness& h) {
         h.PlanInBytes(51, "1");
         h.robot.answers.push_back(IDYES);
         h.Click(IDC_SPLIT);
     },
     {Warning(MessageId::Over50Parts)},
     {},
     std::nullopt,
     0,
     [](Harness& h) {
         EXPECT_EQ(h.PartsWritten(), 51);
         EXPECT_TRUE(PathExists(h.dir / "part.bat"));
     }},
    {"a split that ends says so at the focus and gives the dialog back",
     [](Harness& h) {
         h.PlanInBytes(10, "4");
         h.Click(IDC_SPLIT);
     },
     {},
     {{IDC_PART_COUNT, "3"}},
     std::nullopt,
     0,
     [](Harness& h) {
         EXPECT_EQ(h.PartsWritten(), 3);
         EXPECT_EQ(Utf8(DialogWindow::Of(*h.dialog).Announced()),
                   SplitDoneMessage(3, h.dir / "part").text);
         EXPECT_TRUE(IsWindowEnabled(h.Window()));
     }},
    {"the About entry opens the About box, which OK closes",
     [](Harness& h) {
         h.robot.onDialog = [&h](DialogWindow& about) {
             h.fieldsSeen[IDC_VERSION] = WindowText(about.Item(IDC_VERSION));
             const LONG_PTR style = GetWindowLongPtrW(about.Item(IDC_VERSION), GWL_STYLE);
             h.fieldsSeen[0] = (style & (ES_READONLY | ES_RIGHT)) == (ES_READONLY | ES_RIGHT)
                                   ? "read-only, right"
                                   : "other";
             h.fieldsSeen[1] = IsWindowEnabled(h.Window()) ? "owner enabled" : "owner disabled";
             PostMessageW(about.Item(frame::IDOK), BM_CLICK, 0, 0);
         };
         h.SysCommand(IDM_ABOUTBOX);
         // The low four bits are the system's: 31 is the About command too.
         h.SysCommand(IDM_ABOUTBOX + 15);
     },
     {},
     {{IDC_PART_SIZE, "1.44"}},
     std::nullopt,
     0,
     [](Harness& h) {
         EXPECT_EQ(h.robot.dialogsSeen, (std::vector<int>{IDD_ABOUTBOX, IDD_ABOUTBOX}));
         EXPECT_EQ(h.fieldsSeen[IDC_VERSION], "Version 1.1");
         EXPECT_EQ(h.fieldsSeen[0], "read-only, right");
         EXPECT_EQ(h.fieldsSeen[1], "owner disabled");
         EXPECT_TRUE(IsWindowEnabled(h.Window()));
     }},
    {"the checksums entry is checked and remembered",
     [](Harness& h) { h.SysCommand(IDM_CHECKSUMS); },
     {},
     {},
     std::nullopt,
     0,
     [](Harness& h) {
         HMENU menu = GetSystemMenu(h.Window(), FALSE);
         EXPECT_NE(GetMenuState(menu, IDM_CHECKSUMS, MF_BYCOMMAND) & MF_CHECKED, 0u);
         EXPECT_TRUE(frame::RememberedChecksums());
         h.SysCommand(IDM_CHECKSUMS);
         EXPECT_EQ(GetMenuState(menu, IDM_CHECKSUMS, MF_BYCOMMAND) & MF_CHECKED, 0u);
         EXPECT_FALSE(frame::RememberedChecksums());
     }},
    {"the progress window shows the part and its Cancel ends the split",
     [](Harness& h) {
         static SlowSplit slow;
         h.dialog->SetSplitWatch(&slow);
         h.PlanInBytes(40, "4");
         h.robot.onProgress = [&h](HWND progress) {
             h.fieldsSeen[0] = WindowText(progress);
             for (HWND child = GetWindow(progress, GW_CHILD); child;
                  child = GetWindow(child, GW_HWNDNEXT)) {
                 if (ClassName(child) == L"Static" && h.fieldsSeen[1].empty())
                     h.fieldsSeen[1] = WindowText(child);
             }
             h.fieldsSeen[2] = IsWindowEnabled(h.Window()) ? "owner enabled" : "owner held";
             PostMessageW(GetDlgItem(progress, frame::IDCANCEL), BM_CLICK, 0, 0);
         };
         h.Click(IDC_SPLIT);
     },
     {},
     {},
     std::nullopt,
     0,
     [](Harness& h) {
         EXPECT_EQ(h.fieldsSeen[0], "Tessaron");
         EXPECT_EQ(h.fieldsSeen[1].rfind("Part ", 0), 0u) << h.fieldsSeen[1];
         EXPECT_EQ(h.fieldsSeen[2], "owner held");
         EXPECT_EQ(h.PartsWritten(), 0);
         EXPECT_FALSE(PathExists(h.dir / "part.bat"));
         EXPECT_EQ(Utf8(DialogWindow::Of(*h.dialog).Announced()),
                   MessageOf(MessageId::SplitCancelled).text);
         EXPECT_TRUE(IsWindowEnabled(h.Window()));
     }},
    {"the join entry opens the join window for the set chosen",
     [](Harness& h) {
         h.PlanInBytes(10, "4");
         h.Click(IDC_SPLIT);
         h.chooser->setScripted = true;
         h.chooser->set.queue.push_back(ScriptedChooser::Chosen(h.dir / "part.bat"));
         h.robot.onDialog = [&h](DialogWindow& join) {
             h.fieldsSeen[0] = WindowText(join.Handle());
             PostMessageW(join.Handle(), WM_COMMAND, frame::IDCANCEL, 0);
         };
         h.SysCommand(IDM_JOIN);
     },
     {},
     {},
     std::nullopt,
     0,
     [](Harness& h) {
         EXPECT_EQ(h.robot.dialogsSeen, std::vector<int>{IDD_JOIN_DIALOG});
         EXPECT_FALSE(h.fieldsSeen[0].empty());
         EXPECT_TRUE(IsWindowEnabled(h.Window()));
     }},
    {"a file dropped on the dialog is taken as the source",
     [](Harness& h) {
         WriteFileBytes(h.dir / "film.avi", PatternBytes(3'000));
         const std::wstring name = Wide(h.dir / "film.avi");
         const std::size_t bytes = sizeof(DROPFILES) + (name.size() + 2) * sizeof(wchar_t);
         HGLOBAL drop = GlobalAlloc(GHND, bytes);
         auto* files = static_cast<DROPFILES*>(GlobalLock(drop));
         files->pFiles = sizeof(DROPFILES);
         files->fWide = TRUE;
         std::copy(name.begin(), name.end(),
                   reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(files) + sizeof(DROPFILES)));
         GlobalUnlock(drop);
         SendMessageW(h.Window(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
     },
     {},
     {{IDC_FILE_SIZE, "3000"}},
     std::nullopt,
     0,
     [](Harness& h) { EXPECT_EQ(h.dialog->Settings().m_strSourceName, "film.avi"); }},
};

TEST(Win32Dialog, CasesDrivenByWindowMessages) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Harness h;
        c.act(h);
        Settle();
        EXPECT_EQ(h.robot.boxes, c.boxes);
        for (const auto& [id, text] : c.fields) EXPECT_EQ(h.Text(id), text) << "control " << id;
        if (c.readOnly) {
            EXPECT_EQ(h.ReadOnlyState(), *c.readOnly);
        }
        if (c.focus != 0) {
            EXPECT_EQ(h.Focused(), c.focus);
        }
        if (c.check) c.check(h);
    }
}

TEST(Win32Dialog, EscAndTheCloseBoxEndTheModalRunAndEnterDoesNothing) {
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Esc");
        Harness h;
        // Enter first: the dialog stays; then the way out, all through the modal run's queue.
        PostMessageW(h.Item(IDC_PART_SIZE), WM_KEYDOWN, VK_RETURN, 0);
        if (closeBox) {
            PostMessageW(h.Window(), WM_SYSCOMMAND, frame::SC_CLOSE, 0);
        } else {
            PostMessageW(h.Item(IDC_PART_SIZE), WM_KEYDOWN, VK_ESCAPE, 0);
        }
        EXPECT_EQ(h.dialog->DoModal(), frame::IDCANCEL);
        EXPECT_TRUE(h.robot.boxes.empty());
    }
}

TEST(Win32Dialog, OutOfMemoryShowsAboveEveryWindow) {
    Harness h;
    frame::BoxOptions options;
    options.systemModal = true;
    h.dialog->ShowBox(MessageOf(MessageId::OutOfMemory), frame::BoxIcon::Exclamation,
                      frame::BoxButtons::Ok, options);
    ASSERT_EQ(h.robot.boxes.size(), 1u);
    EXPECT_EQ(h.robot.boxes[0].text, "Out of memory.");
    EXPECT_TRUE(h.robot.boxes[0].topmost);
}

TEST(Win32Dialog, AMinimisedWindowCentresItsIcon) {
    struct Row {
        int client, icon, offset;
    };
    for (const Row& row : {Row{32, 32, 0}, Row{36, 32, 2}, Row{30, 32, 0}, Row{20, 32, -5}}) {
        EXPECT_EQ(frame::win32::IconOffset(row.client, row.icon), row.offset) << row.client;
    }
}

}  // namespace
}  // namespace tessaron::test
