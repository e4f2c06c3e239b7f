// The main dialog through the Win32 side of the framework, in this process: the dialog
// cases of every side (DialogCases.h) through the Win32 driver, and what only this side
// shows: the template's window and control styles and its font, the window menu's shape,
// the About command's low four bits, the progress window, Esc, the close box and Enter,
// the system-modal box, the minimised icon's place.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DialogCases.h"
#include "TestSupport.h"
#include "Win32Driver.h"
#include "Win32Robot.h"
#include "dialogs/AboutTemplate.h"
#include "dialogs/SplitterDialog.h"
#include "dialogs/SplitterTemplate.h"
#include "frame/win32/DialogWindow.h"
#include "frame/win32/SystemApi.h"
#include "frame/win32/Text.h"
#include "messages/Catalogue.h"
#include "split/SplitProgress.h"

namespace tessaron::test {
namespace {

using namespace dialogs;
using frame::win32::DialogWindow;
using frame::win32::Utf8;

TEST(Win32Dialog, TheDialogCases) {
    cases::RunEveryCase([] { return std::make_unique<Win32Driver>(); });
}

TEST(Win32Dialog, OpensAsTheTemplateSays) {
    Win32Driver h;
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

// The About command is any of 16 to 31 (the system keeps the low four bits); the box's
// version is a read-only edit set right, and the dialog under it takes no input meanwhile.
TEST(Win32Dialog, TheAboutCommandKeepsItsLowFourBitsFree) {
    Win32Driver h;
    h.robot.onDialog = [&h](DialogWindow& about) {
        h.fieldsSeen[IDC_VERSION] = WindowText(about.Item(IDC_VERSION));
        const LONG_PTR style = GetWindowLongPtrW(about.Item(IDC_VERSION), GWL_STYLE);
        h.fieldsSeen[0] = (style & (ES_READONLY | ES_RIGHT)) == (ES_READONLY | ES_RIGHT)
                              ? "read-only, right"
                              : "other";
        h.fieldsSeen[1] = IsWindowEnabled(h.Window()) ? "owner enabled" : "owner disabled";
        PostMessageW(about.Item(frame::IDOK), BM_CLICK, 0, 0);
    };
    h.SysCommand(IDM_ABOUTBOX + 15);
    h.Settle();
    EXPECT_EQ(h.robot.dialogsSeen, std::vector<int>{IDD_ABOUTBOX});
    EXPECT_EQ(h.fieldsSeen[IDC_VERSION], "Version 1.1");
    EXPECT_EQ(h.fieldsSeen[0], "read-only, right");
    EXPECT_EQ(h.fieldsSeen[1], "owner disabled");
    EXPECT_EQ(h.HasKeyboard(), true);
}

// A split long enough for its progress window: the window shows the part over the dialog,
// which takes no input meanwhile, and its cancel ends the split.
TEST(Win32Dialog, TheProgressWindowShowsThePartAndItsCancelEndsTheSplit) {
    Win32Driver h;
    SlowSplit slow;
    h.Dialog().SetSplitWatch(&slow);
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
    h.Settle();
    EXPECT_EQ(h.fieldsSeen[0], "Tessaron");
    EXPECT_EQ(h.fieldsSeen[1].rfind("Part ", 0), 0u) << h.fieldsSeen[1];
    EXPECT_EQ(h.fieldsSeen[2], "owner held");
    EXPECT_EQ(h.PartsWritten(), 0);
    EXPECT_FALSE(PathExists(h.dir / "part.bat"));
    EXPECT_EQ(h.Announced(), std::vector<std::string>{MessageOf(MessageId::SplitCancelled).text});
    EXPECT_EQ(h.HasKeyboard(), true);
}

TEST(Win32Dialog, EscAndTheCloseBoxEndTheModalRunAndEnterDoesNothing) {
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Esc");
        Win32Driver h;
        // Enter first: the dialog stays; then the way out, all through the modal run's queue.
        PostMessageW(h.Item(IDC_PART_SIZE), WM_KEYDOWN, VK_RETURN, 0);
        if (closeBox) {
            PostMessageW(h.Window(), WM_SYSCOMMAND, frame::SC_CLOSE, 0);
        } else {
            PostMessageW(h.Item(IDC_PART_SIZE), WM_KEYDOWN, VK_ESCAPE, 0);
        }
        EXPECT_EQ(h.Dialog().DoModal(), frame::IDCANCEL);
        EXPECT_TRUE(h.robot.boxes.empty());
    }
}

TEST(Win32Dialog, OutOfMemoryShowsAboveEveryWindow) {
    Win32Driver h;
    frame::BoxOptions options;
    options.systemModal = true;
    h.Dialog().ShowBox(MessageOf(MessageId::OutOfMemory), frame::BoxIcon::Exclamation,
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
