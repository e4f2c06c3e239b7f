// The folder chooser of the Win32 side, the system's file dialog in its folder mode, which a
// split that goes on on another disk opens: answered in this process under Wine by a hook
// that sees the chooser as the system activates it, on the dialog's own thread, and types
// a folder into it as a user does. On small disks (tmpfs mounts that
// tests/ui/on_small_disks.sh makes and TESSARON_TEST_DISKS names), the main dialog's split
// over several of them, each next folder chosen in that chooser.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ScriptedChooser.h"
#include "SetFiles.h"
#include "TestSupport.h"
#include "Win32Robot.h"
#include "dialogs/SplitterDialog.h"
#include "dialogs/SplitterTemplate.h"
#include "frame/FileChooser.h"
#include "frame/Remembered.h"
#include "frame/win32/DialogWindow.h"
#include "frame/win32/SystemApi.h"
#include "messages/Catalogue.h"

namespace tessaron::test {
namespace {

using namespace dialogs;
using frame::win32::DialogWindow;

// The source and the destination from a script; the folder of the next disk through the
// system's own chooser.
class PathsAndTheSystemsFolders : public ScriptedChooser {
public:
    std::optional<std::string> ChooseFolder(frame::Dialog& owner,
                                            const std::string& title) override {
        return m_system->ChooseFolder(owner, title);
    }

private:
    std::unique_ptr<frame::FileChooser> m_system = frame::MakeSystemFileChooser();
};

// The main dialog as the program starts it, shown, with the choosers above; the folder
// choosers are answered with the folders queued, in turn (cancelled once there are none),
// and every box with Yes or OK.
class Harness {
public:
    explicit Harness(bool checksums = false) {
        EXPECT_TRUE(DesktopReady());
        ResetProcessMemories();
        frame::RememberChecksums(checksums);
        auto choosers = std::make_unique<PathsAndTheSystemsFolders>();
        chooser = choosers.get();
        dialog.emplace();
        dialog->SetFileChooser(std::move(choosers));
        app.SetMainWnd(&*dialog);
        dialog->Create();
        ShowWindow(Window(), SW_SHOW);
        robot.onChooser = [this](HWND window) {
            ownerHeld.push_back(GetWindow(window, GW_OWNER) == Window() &&
                                !IsWindowEnabled(Window()));
            const std::string folder = folders.empty() ? std::string() : folders.front();
            if (!folders.empty()) folders.pop_front();
            AnswerChooser(window, folder);
        };
        Settle();
    }
    ~Harness() {
        app.SetMainWnd(nullptr);
        dialog.reset();
        frame::RememberChecksums(false);
        Settle();
    }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    HWND Window() const { return DialogWindow::Of(*dialog).Handle(); }
    void Click(int id) { SendMessageW(GetDlgItem(Window(), id), BM_CLICK, 0, 0); }

    // No test waits for ever on a window that the robot missed.
    const Deadline deadline{std::chrono::seconds(150)};
    TestApp app;
    Robot robot;
    std::deque<std::string> folders;
    // Whether each chooser was the dialog's, which took no input while it was open.
    std::vector<bool> ownerHeld;
    PathsAndTheSystemsFolders* chooser = nullptr;
    std::optional<SplitterDialog> dialog;
};

const std::string kTitle = MessageOf(MessageId::ChooseNextDisk).text;

TEST(Win32FolderChooser, IsCaptionedAsAskedAndGivesTheFolderTypedOrNothingOnCancel) {
    TempDir folder;
    const struct {
        const char* name;
        std::string typed;
        std::optional<std::string> chosen;
    } rows[] = {
        {"a folder typed", Backslashed(folder.path()), Backslashed(folder.path())},
        {"cancelled", "", std::nullopt},
    };
    Harness h;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        h.robot.choosersSeen.clear();
        h.ownerHeld.clear();
        h.folders = {row.typed};
        EXPECT_EQ(h.chooser->ChooseFolder(*h.dialog, kTitle), row.chosen);
        EXPECT_FALSE(h.deadline.expired);
        EXPECT_EQ(h.robot.choosersSeen, std::vector<std::string>{kTitle});
        EXPECT_EQ(h.ownerHeld, std::vector<bool>{true});
        EXPECT_TRUE(IsWindowEnabled(h.Window()));
        EXPECT_EQ(h.robot.boxes, std::vector<SeenBox>{});
    }
}

// The folder of the small disks in the form of a Windows path.
std::optional<std::string> Disks() {
    const std::optional<std::string> disks = SmallDisks();
    if (!disks) return std::nullopt;
    return Backslashed("Z:" + *disks);
}

TEST(Win32FolderChooser, TheSplitGoesOnOnTheDiskChosenInIt) {
    const std::optional<std::string> disks = Disks();
    if (!disks) GTEST_SKIP() << "runs with tessaron's small disks (on_small_disks.sh)";
    TempDir dir;
    const std::string bytes = PatternBytes(4 * 1'440'000 + 1'000'000, 11);
    WriteFileBytes(dir / "film.avi", bytes);
    std::filesystem::create_directory(Utf8Path(dir / "one"));
    WriteSet(dir / "one", bytes, 1'440'000, true, "film.avi", "film");
    const std::string a = *disks + "\\a";
    for (const std::string& name : FolderNames(a))
        std::filesystem::remove(Utf8Path(a + "/" + name));

    Harness h(true);
    h.folders = {*disks + "\\small", *disks + "\\b", *disks + "\\c"};
    h.robot.answers = {IDYES};
    h.chooser->open.otherwise = ScriptedChooser::Chosen(dir / "film.avi");
    h.chooser->save.otherwise = frame::ChosenFile{a + "\\film", "film"};
    for (int id : {IDC_BROWSE_SOURCE, IDC_BROWSE_DEST, IDC_SPLIT}) h.Click(id);
    Settle();
    EXPECT_FALSE(h.deadline.expired);

    const std::string question =
        MessageWith(MessageId::NoRoomContinue,
                    {a, std::to_string(2 * 4096 + 4 * 1'441'792 + 1'003'520),
                     std::to_string(4300 * 1024), "3", "5"})
            .text;
    const std::string done =
        MessageWith(MessageId::CliSplitMediaChecksumsDone, {"5", "3", "film"}).text + "\n" +
        MessageWith(MessageId::MediaFolderParts, {a, "film.aa", "film.ac"}).text + "\n" +
        MessageWith(MessageId::MediaFolderPart, {*disks + "\\b", "film.ad"}).text + "\n" +
        MessageWith(MessageId::MediaFolderPart, {*disks + "\\c", "film.ae"}).text;
    std::vector<std::string> texts;
    for (const SeenBox& box : h.robot.boxes) texts.push_back(box.text);
    EXPECT_EQ(
        texts,
        (std::vector<std::string>{
            question,
            NoRoomMessage(*disks + "\\small", 2 * 4096 + 1'441'792 + 1'003'520, 1000 * 1024).text,
            done}));
    EXPECT_EQ(h.robot.choosersSeen, (std::vector<std::string>{kTitle, kTitle, kTitle}));
    EXPECT_EQ(h.ownerHeld, (std::vector<bool>{true, true, true}));
    // Every disk holds its parts, the script and the checksum file of a split into one folder.
    EXPECT_EQ(SmallDisksAgainstOneFolder(*disks, "\\", dir / "one"), std::vector<std::string>{});
}

}  // namespace
}  // namespace tessaron::test
