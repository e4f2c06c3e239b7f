// The join window through the Win32 side of the framework, in this process under Wine: a
// set that the main dialog's split wrote, joined and checked through the window's buttons
// by window messages, its boxes and the system's Save As dialog answered by a hook that
// sees each window as the system activates it, the progress window's Cancel pressed while
// a run is held, and the window's keys and close box.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "RunGate.h"
#include "ScriptedChooser.h"
#include "TestSupport.h"
#include "Win32Robot.h"
#include "dialogs/JoinTemplate.h"
#include "dialogs/JoinWindow.h"
#include "dialogs/SplitterDialog.h"
#include "dialogs/SplitterTemplate.h"
#include "frame/Remembered.h"
#include "frame/win32/DialogWindow.h"
#include "frame/win32/SystemApi.h"
#include "frame/win32/Text.h"
#include "messages/Catalogue.h"
#include "receive/ReceiveProgress.h"
#include "receive/ReceivedSet.h"
#include "receive/ShownName.h"

namespace tessaron::test {
namespace {

using namespace dialogs;
using frame::BoxIcon;
using frame::win32::DialogWindow;

// A box as it showed, its icon told apart by the system's own icons.
struct Box {
    BoxIcon icon;
    std::string text;
    friend bool operator==(const Box&, const Box&) = default;
};
using Boxes = std::vector<Box>;

void PrintTo(const Box& box, std::ostream* os) {
    *os << "{icon " << static_cast<int>(box.icon) << ", \"" << box.text << "\"}";
}

BoxIcon IconShown(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
        if (!icon) continue;
        if (icon == LoadIconW(nullptr, IDI_ASTERISK)) return BoxIcon::Information;
        if (icon == LoadIconW(nullptr, IDI_QUESTION)) return BoxIcon::Question;
        if (icon == LoadIconW(nullptr, IDI_HAND)) return BoxIcon::Stop;
    }
    return BoxIcon::Exclamation;
}

Box Shown(BoxIcon icon, MessageId id, std::initializer_list<std::string_view> values) {
    return {icon, MessageWith(id, values).text};
}

const std::string kBytes = PatternBytes(10, 7);

// The main dialog as the program runs it, whose split writes the sets and which owns the
// join window; the boxes of both are answered, and seen with their icons.
class JoinHarness {
public:
    JoinHarness() {
        EXPECT_TRUE(DesktopReady());
        ResetProcessMemories();
        frame::RememberChecksums(true);
        auto scripted = std::make_unique<ScriptedChooser>();
        m_chooser = scripted.get();
        main.emplace();
        main->SetFileChooser(std::move(scripted));
        app.SetMainWnd(&*main);
        main->Create();
        ShowWindow(MainWindow(), SW_SHOW);
        robot.onBox = [this](HWND box) {
            boxes.push_back({IconShown(box), WindowText(GetDlgItem(box, 0xFFFF))});
        };
        Settle();
    }
    ~JoinHarness() {
        join.reset();
        app.SetMainWnd(nullptr);
        main.reset();
        frame::RememberChecksums(false);
        Settle();
    }
    JoinHarness(const JoinHarness&) = delete;
    JoinHarness& operator=(const JoinHarness&) = delete;

    // Splits `kBytes`, the source film.avi in a folder of its own, into parts of 4 bytes
    // (film.aa to film.ac) with the script and the checksum file in the folder `name` of
    // dir, through the main dialog's buttons and edits as a user does; returns the folder.
    std::string Split(const std::string& name = "set") {
        const std::string folder = dir / name;
        std::filesystem::create_directories(Utf8Path(folder + "/source"));
        WriteFileBytes(folder + "/source/film.avi", kBytes);
        m_chooser->open.queue.push_back(ScriptedChooser::Chosen(folder + "/source/film.avi"));
        m_chooser->save.queue.push_back(ScriptedChooser::Chosen(folder + "/film"));
        HWND window = MainWindow();
        for (int id : {IDC_BROWSE_SOURCE, IDC_BROWSE_DEST, IDC_UNIT_BYTES})
            SendMessageW(GetDlgItem(window, id), BM_CLICK, 0, 0);
        HWND size = GetDlgItem(window, IDC_PART_SIZE);
        SetFocus(size);
        SendMessageW(size, EM_SETSEL, 0, -1);
        SendMessageW(size, WM_CHAR, L'4', 0);
        SendMessageW(GetDlgItem(window, IDC_SPLIT), BM_CLICK, 0, 0);
        Settle();
        EXPECT_EQ(boxes, Boxes{});
        boxes.clear();
        return folder;
    }

    // The join window of the set that `file` names, over the main dialog, shown; a set
    // that cannot be read ends the test.
    void Open(const std::string& file) {
        join.reset();
        SetRead read = ReadReceivedSet(file, SetFile::ScriptOrChecksums);
        if (!read.set) throw std::runtime_error(read.result.message.text);
        join.emplace(std::move(*read.set), &*main);
        join->Create();
        ShowWindow(Window(), SW_SHOW);
        Settle();
    }

    HWND MainWindow() const { return DialogWindow::Of(*main).Handle(); }
    HWND Window() const { return DialogWindow::Of(*join).Handle(); }
    HWND Item(int id) const { return GetDlgItem(Window(), id); }
    std::string Text(int id) const { return WindowText(Item(id)); }

    // Clicks a button of the join window and returns the boxes that it showed, answered
    // in turn with `answers` (IDYES or IDNO for a question; OK for the rest).
    Boxes Click(int id, std::deque<int> answers = {}) {
        boxes.clear();
        robot.answers = std::move(answers);
        SendMessageW(Item(id), BM_CLICK, 0, 0);
        Settle();
        return std::exchange(boxes, {});
    }

    // No test waits for ever on a window that the robot missed.
    const Deadline deadline{std::chrono::seconds(150)};
    TempDir dir;
    TestApp app;
    Robot robot;
    Boxes boxes;
    std::optional<SplitterDialog> main;
    std::optional<JoinWindow> join;

private:
    ScriptedChooser* m_chooser = nullptr;
};

TEST(Win32Join, ShowsTheSetThatTheSplitWroteAndJoinsItByteForByte) {
    JoinHarness h;
    const std::string set = h.Split();
    ASSERT_EQ(FolderNames(set), (std::vector<std::string>{"film.aa", "film.ab", "film.ac",
                                                          "film.bat", "film.sha256", "source"}));
    h.Open(set + "/film.bat");
    EXPECT_EQ(WindowText(h.Window()), "Собрать из частей");
    EXPECT_EQ(GetWindow(h.Window(), GW_OWNER), h.MainWindow());
    const std::string output = set + "/film.avi";
    const std::pair<int, std::string> fields[] = {
        {IDC_JOIN_SOURCE, "film.avi"},   {IDC_JOIN_PART_COUNT, "3"},
        {IDC_JOIN_PART_BYTES, "10"},     {IDC_JOIN_CHECKSUMS, "film.sha256"},
        {IDC_JOIN_OUTPUT, output},       {IDC_JOIN_BROWSE, "&Путь"},
        {IDC_JOIN_VERIFY, "Про&верить"}, {IDC_JOIN, "&Собрать"},
    };
    for (const auto& [id, text] : fields) EXPECT_EQ(h.Text(id), text) << "control " << id;
    EXPECT_EQ(GetFocus(), h.Item(IDC_JOIN_BROWSE));

    EXPECT_EQ(h.Click(IDC_JOIN), Boxes{Shown(BoxIcon::Information, MessageId::JoinDoneChecked,
                                             {"3", ShownName(output)})});
    EXPECT_EQ(ReadFileBytes(output), kBytes);
    EXPECT_TRUE(IsWindowEnabled(h.Window()));
    EXPECT_TRUE(IsWindowVisible(h.Window()));

    // Joined, the check counts the rebuilt file too.
    EXPECT_EQ(h.Click(IDC_JOIN_VERIFY),
              Boxes{Shown(BoxIcon::Information, MessageId::VerifyAllMatch, {"4", "film.sha256"})});
    // The output exists now: it goes only after the user's Yes.
    WriteFileBytes(output, "an older file");
    const Box question =
        Shown(BoxIcon::Question, MessageId::JoinReplaceOutput, {ShownName(output)});
    EXPECT_EQ(h.Click(IDC_JOIN, {IDNO}), Boxes{question});
    EXPECT_EQ(ReadFileBytes(output), "an older file");
    const Boxes replaced = h.Click(IDC_JOIN, {IDYES});
    ASSERT_EQ(replaced.size(), 2u);
    EXPECT_EQ(replaced[0], question);
    EXPECT_EQ(replaced[1].icon, BoxIcon::Information);
    EXPECT_EQ(ReadFileBytes(output), kBytes);
}

TEST(Win32Join, EachButtonSaysWhatIsWrongWithADamagedSet) {
    enum class Damage { None, PartChanged, PartMissing, Both };
    const auto verdicts = [](std::initializer_list<std::string> lines) {
        std::string text;
        for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
        return Box{BoxIcon::Exclamation, MessageWith(MessageId::VerifyFilesDiffer, {text}).text};
    };
    const struct {
        const char* name;
        Damage damage;
        int button;
        std::function<Box(const std::string& set)> box;
    } rows[] = {
        {"a check of a good set", Damage::None, IDC_JOIN_VERIFY,
         [](const std::string&) {
             return Shown(BoxIcon::Information, MessageId::VerifyAllMatch, {"3", "film.sha256"});
         }},
        {"a check of a damaged part", Damage::PartChanged, IDC_JOIN_VERIFY,
         [&](const std::string&) {
             return verdicts({MessageWith(MessageId::VerifyFailed, {"film.ab"}).text});
         }},
        {"a check of a damaged part and a missing part", Damage::Both, IDC_JOIN_VERIFY,
         [&](const std::string&) {
             return verdicts({MessageWith(MessageId::VerifyFailed, {"film.ab"}).text,
                              MessageWith(MessageId::VerifyMissing, {"film.ac"}).text,
                              MessageWith(MessageId::VerifyPartsFound, {"2", "3"}).text});
         }},
        {"a join of a damaged part", Damage::PartChanged, IDC_JOIN,
         [](const std::string& set) {
             return Shown(BoxIcon::Exclamation, MessageId::JoinPartDamaged,
                          {ShownName(set + "/film.ab")});
         }},
        {"a join of a missing part", Damage::PartMissing, IDC_JOIN,
         [](const std::string& set) {
             return Shown(BoxIcon::Exclamation, MessageId::JoinPartMissing,
                          {ShownName(set + "/film.ac")});
         }},
    };
    JoinHarness h;
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string set = h.Split("set" + std::to_string(++n));
        if (row.damage == Damage::PartChanged || row.damage == Damage::Both)
            WriteFileBytes(set + "/film.ab", "XXXX");
        if (row.damage == Damage::PartMissing || row.damage == Damage::Both)
            std::filesystem::remove(Utf8Path(set + "/film.ac"));
        const std::vector<std::string> before = FolderNames(set);
        h.Open(set + "/film.bat");
        EXPECT_EQ(h.Click(row.button), Boxes{row.box(set)});
        EXPECT_EQ(FolderNames(set), before);  // nothing written, nothing left behind
        EXPECT_TRUE(IsWindowVisible(h.Window()));
    }
}

// The output chosen in the system's own Save As dialog, typed into it as a user types.
TEST(Win32Join, TheSaveAsDialogChoosesTheOutputAndItsCancelChangesNothing) {
    JoinHarness h;
    TempDir elsewhere;
    const std::string set = h.Split();
    h.Open(set + "/film.bat");
    const std::string chosen = Backslashed(elsewhere / "copy of film.avi");
    std::deque<std::string> typed{chosen, ""};
    std::vector<HWND> owners;
    h.robot.onChooser = [&](HWND chooser) {
        owners.push_back(GetWindow(chooser, GW_OWNER));
        AnswerChooser(chooser, typed.empty() ? "" : typed.front());
        if (!typed.empty()) typed.pop_front();
    };
    EXPECT_EQ(h.Click(IDC_JOIN_BROWSE), Boxes{});
    EXPECT_EQ(h.join->OutputPath(), chosen);
    EXPECT_EQ(h.Text(IDC_JOIN_OUTPUT), chosen);
    EXPECT_EQ(h.Click(IDC_JOIN), Boxes{Shown(BoxIcon::Information, MessageId::JoinDoneChecked,
                                             {"3", ShownName(chosen)})});
    EXPECT_EQ(ReadFileBytes(elsewhere / "copy of film.avi"), kBytes);
    EXPECT_FALSE(PathExists(set + "/film.avi"));

    EXPECT_EQ(h.Click(IDC_JOIN_BROWSE), Boxes{});
    EXPECT_EQ(h.join->OutputPath(), chosen);
    EXPECT_EQ(h.robot.choosersSeen.size(), 2u);
    EXPECT_EQ(owners, (std::vector<HWND>{h.Window(), h.Window()}));
    // The window has the keyboard back, at the button that opened the chooser.
    EXPECT_EQ(GetFocus(), h.Item(IDC_JOIN_BROWSE));
    EXPECT_FALSE(h.deadline.expired);
}

using GateProgress = GatedObserver<ReceiveProgress, ReceiveProgressReport>;

TEST(Win32Join, ARunShowsTheProgressWindowWhoseCancelLeavesNothingAndSaysNothing) {
    const struct {
        const char* name;
        int button;
        bool cancel;
        const char* line;
    } rows[] = {
        {"a join cancelled", IDC_JOIN, true, "Part 1 of 3: film.aa"},
        // The check counts files, the rebuilt one among them.
        {"a check cancelled", IDC_JOIN_VERIFY, true, "File 1 of 4: film.aa"},
        {"a join that goes on", IDC_JOIN, false, "Part 1 of 3: film.aa"},
    };
    JoinHarness h;
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string set = h.Split("set" + std::to_string(++n));
        const std::vector<std::string> before = FolderNames(set);
        h.Open(set + "/film.bat");
        GateProgress gate(2);
        h.join->SetRunWatch(&gate);
        int seen = 0;
        std::string line;
        std::string rate;
        bool owned = false;
        bool held = false;
        h.robot.onProgress = [&](HWND progress) {
            ++seen;
            std::vector<std::string> statics;
            for (HWND child = GetWindow(progress, GW_CHILD); child;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                if (ClassName(child) == L"Static") statics.push_back(WindowText(child));
            }
            if (statics.size() >= 2) {
                line = statics[0];
                rate = statics[1];
            }
            owned = GetWindow(progress, GW_OWNER) == h.Window();
            held = !IsWindowEnabled(h.Window());
            if (row.cancel) SendMessageW(GetDlgItem(progress, frame::IDCANCEL), BM_CLICK, 0, 0);
            gate.Open();
        };
        const Boxes boxes = h.Click(row.button);
        h.join->SetRunWatch(nullptr);
        EXPECT_EQ(seen, 1);
        EXPECT_TRUE(owned);
        EXPECT_TRUE(held);
        EXPECT_EQ(line, row.line);
        EXPECT_TRUE(std::regex_match(rate, std::regex(R"(.+/s  .+ left)"))) << rate;
        if (row.cancel) {
            EXPECT_EQ(boxes, Boxes{});
            EXPECT_EQ(FolderNames(set), before);
        } else {
            EXPECT_EQ(boxes.size(), 1u);
            EXPECT_EQ(ReadFileBytes(set + "/film.avi"), kBytes);
        }
        EXPECT_TRUE(IsWindowEnabled(h.Window()));
    }
}

// The keys of the window, through its modal run's queue as the program runs it from the
// window menu: Esc, the close box and the Alt key of "В&ыход" end it; the Alt key of
// "&Собрать" joins (Enter presses the focused button, as in every dialog of the system).
TEST(Win32Join, TheWindowsKeysAndItsCloseBox) {
    const struct {
        const char* name;
        UINT message;
        WPARAM key;
        bool joins;
    } rows[] = {
        {"Esc", WM_KEYDOWN, VK_ESCAPE, false},
        {"the close box", WM_SYSCOMMAND, frame::SC_CLOSE, false},
        {"Alt+ы", WM_SYSCHAR, L'ы', false},
        // Wine's dialog manager matches a mnemonic beyond ASCII in its case only: the
        // capital letter, as Shift+Alt gives it (the system folds the case of any letter).
        {"Alt+С", WM_SYSCHAR, L'С', true},
    };
    JoinHarness h;
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Deadline deadline(std::chrono::seconds(30));
        const std::string set = h.Split("set" + std::to_string(++n));
        h.Open(set + "/film.bat");
        h.boxes.clear();
        HWND target = row.message == WM_SYSCOMMAND ? h.Window() : h.Item(IDC_JOIN_BROWSE);
        PostMessageW(target, row.message, row.key, row.message == WM_SYSCHAR ? 1 << 29 : 0);
        if (row.joins) {
            // The run goes on until the join's box, then the window is left with Esc.
            h.robot.onBox = [&h](HWND box) {
                h.boxes.push_back({IconShown(box), WindowText(GetDlgItem(box, 0xFFFF))});
                SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
                    KillTimer(nullptr, id);
                    PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
                });
            };
        }
        EXPECT_EQ(h.join->DoModal(), frame::IDCANCEL);
        EXPECT_FALSE(deadline.expired);
        if (row.joins) {
            EXPECT_EQ(h.boxes, Boxes{Shown(BoxIcon::Information, MessageId::JoinDoneChecked,
                                           {"3", ShownName(set + "/film.avi")})});
            EXPECT_EQ(ReadFileBytes(set + "/film.avi"), kBytes);
        } else {
            EXPECT_EQ(h.boxes, Boxes{});
            EXPECT_FALSE(PathExists(set + "/film.avi"));
        }
        EXPECT_TRUE(IsWindowEnabled(h.MainWindow()));
    }
}

}  // namespace
}  // namespace tessaron::test
