// The commands of the main dialog, driven through the real dialog: clicks on its buttons,
// text typed into its edits, and its real message boxes answered as they show.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <array>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "FileDialogAnswerer.h"
#include "RunGate.h"
#include "ScriptedChooser.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "dialogs/SplitterDialog.h"
#include "dialogs/SplitterTemplate.h"
#include "frame/qt/FileChooser.h"
#include "frame/qt/ProgressWindow.h"
#include "plan/Plan.h"
#include "platform/File.h"
#include "split/SplitRun.h"
#include "split/TransferRate.h"

namespace tessaron::test {
namespace {

using ui::ChosenFile;
using ui::SplitterDialog;

// Answers the file choosers from queues; an empty queue answers Cancel.
ChosenFile Chosen(const std::string& path) {
    // The queueing and the Cancel answer live in ScriptedChooser; this shorthand wraps a path as
    // the answer that a chooser gives when the user picks it.
    return ScriptedChooser::Chosen(path);
}

// A file of `size` bytes that takes no room on disk.
// The read-only state of the sizing edits in their order: part size, count, minutes, kbps.
using Arrangement = std::array<bool, 4>;
// True stands for read-only, so the false entries are the fields that the user types in that mode.
// By time leaves two of them open, since a part is sized there from both the minutes and the rate.
constexpr Arrangement kBySizeArrangement{false, true, true, true};
constexpr Arrangement kByCountArrangement{true, false, true, true};
constexpr Arrangement kByTimeArrangement{true, true, false, false};

using Message = BoxSeen;

const QMessageBox::Icon kWarning = QMessageBox::Warning;
const QMessageBox::Icon kError = QMessageBox::Critical;

// The main dialog as the program shows it, with its choosers scripted.
struct ScriptedMainDialog {
    // The raw pointer is taken before the move, because `scripted` is empty afterwards. The dialog
    // receives the ownership, and `chooser` is a plain view through which the tests queue answers
    // and read call counts.
    ScriptedMainDialog() {
        auto scripted = std::make_unique<ScriptedChooser>();
        chooser = scripted.get();
        run.dialog.SetFileChooser(std::move(scripted));
    }
    RunningMainDialog run;
    ScriptedChooser* chooser = nullptr;
};

// The main dialog as the user sees it, driven by clicks and typing, with the process-wide
// memories at their starting values.
class CommandsTest : public testing::Test {
protected:
    CommandsTest() { Restart(); }

    // A fresh program: a new main dialog, the memories as at start.
    void Restart() {
        // The order matters. The old dialog is destroyed before the memories are reset, so nothing
        // it does while closing can touch the fresh values, and the new dialog is built after the
        // reset, so that it starts from them. References and pointers taken from the old dialog
        // are dead after this call.
        m_main.reset();
        ResetProcessMemories();
        m_main = std::make_unique<ScriptedMainDialog>();
    }

    SplitterDialog& Dialog() { return m_main->run.dialog; }
    ScriptedChooser& Chooser() { return *m_main->chooser; }
    // A reference to the live settings: a test that compares before and after has to copy the
    // struct, or it would compare the settings with themselves.
    const SplitSettings& S() { return Dialog().Settings(); }

    QLineEdit* Edit(int id) { return WindowOf(Dialog()).GetDlgItem<QLineEdit>(id); }
    std::string Text(int id) { return Edit(id)->text().toStdString(); }

    // Replaces the text of an edit by typing, as the user would; a read-only edit takes
    // nothing.
    void Type(int id, const std::string& text) {
        QLineEdit* edit = Edit(id);
        // Selecting everything and pressing Delete empties the edit before the new text goes in,
        // so an empty `text` leaves it empty. Nothing is recalculated by this alone in these
        // tests: the typed value waits in the edit until a command reads the form.
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromStdString(text));
    }

    // Clicks a button; the one message box that the command may show is answered with
    // `answer` and returned, with whether the wait cursor was on while it showed.
    std::vector<Message> Click(int id, QMessageBox::StandardButton answer = QMessageBox::Ok) {
        // A command that shows a message blocks inside click() until its box is answered, so the
        // answerer has to be in place before the click. With no box, `seen` stays empty and
        // compares equal to kNone, and the wait cursor flag stays false.
        std::vector<BoxSeen> seen;
        m_waitCursorAtBox = false;
        {
            // The inner block limits the answerer to this one click, so it is gone before the next
            // command can put up a box.
            BoxAnswerer answerer(seen, answer, [this](QMessageBox*) {
                // Qt returns a null pointer when no override cursor is set, which counts here as
                // no wait cursor.
                const QCursor* cursor = QApplication::overrideCursor();
                m_waitCursorAtBox = cursor && cursor->shape() == Qt::WaitCursor;
            });
            WindowOf(Dialog()).GetDlgItem<QAbstractButton>(id)->click();
        }
        // The title is checked here for all boxes, which is why the expected messages in the tests
        // give just a text and an icon.
        for (const BoxSeen& box : seen) EXPECT_EQ(box.title, "Tessaron");
        return seen;
    }
    bool WaitCursorAtBox() const { return m_waitCursorAtBox; }

    Arrangement ReadOnlyState() {
        // The order has to match the one of Arrangement, since the comparison goes by position:
        // part size, count, minutes, rate.
        return {Edit(ui::IDC_PART_SIZE)->isReadOnly(), Edit(ui::IDC_PART_COUNT)->isReadOnly(),
                Edit(ui::IDC_MINUTES)->isReadOnly(), Edit(ui::IDC_KBPS)->isReadOnly()};
    }

    std::vector<Message> ChooseSource(const std::string& path) {
        // One queued answer serves one click on the browse button. The boxes are returned rather
        // than checked here, because a source that cannot be opened is reported at once, while
        // ChooseDest below expects silence.
        Chooser().open.queue.push_back(Chosen(path));
        return Click(ui::IDC_BROWSE_SOURCE);
    }
    void ChooseDest(const std::string& path) {
        Chooser().save.queue.push_back(Chosen(path));
        EXPECT_TRUE(Click(ui::IDC_BROWSE_DEST).empty());
    }

    // Chooses `source` and the destination base `dest`, and sizes parts of `partBytes` bytes.
    void PlanInBytes(const std::string& source, const std::string& dest,
                     const std::string& partBytes) {
        // The typing comes last on purpose. Choosing a file writes the settings back over the
        // form, and the unit button re-expresses the part size, so a size typed earlier would be
        // lost. Afterwards the size is in the edit but not yet in the settings; the next command
        // reads it.
        EXPECT_TRUE(ChooseSource(source).empty());
        ChooseDest(dest);
        EXPECT_TRUE(Click(ui::IDC_UNIT_BYTES).empty());
        Type(ui::IDC_PART_SIZE, partBytes);
    }

    // Declared before m_main and so destroyed after it: the folder outlives the dialog that works
    // on files in it.
    TempDir dir;

private:
    std::unique_ptr<ScriptedMainDialog> m_main;
    bool m_waitCursorAtBox = false;
};

using Messages = std::vector<Message>;
// What Click returns when a command shows no message.
const Messages kNone;

// One session through the desktop's real file dialogs. Each step builds on the values that the one
// before it left, so the steps cannot be reordered or dropped without new expected numbers.
TEST_F(CommandsTest, ATypicalSequenceOfClicksAndTypingThroughTheRealChoosers) {
    Dialog().SetFileChooser(std::make_unique<ui::DesktopFileChooser>());
    const std::string source = dir / "data.bin";
    MakeSparseSource(source, 10'000'000);

    {
        // The answerer has to exist before the click, which blocks while the file dialog is open.
        // Answered() then proves that the dialog really came up, as a click that did nothing would
        // also show no message.
        FileDialogAnswerer answerer(
            [&](QFileDialog* d) { TypePathAndEnter(d, QString::fromStdString(source)); });
        EXPECT_EQ(Click(ui::IDC_BROWSE_SOURCE), kNone);
        EXPECT_TRUE(answerer.Answered());
    }
    EXPECT_EQ(S().m_strSourcePath, source);
    EXPECT_EQ(S().m_strSourceName, "data.bin");
    EXPECT_EQ(S().m_qwSourceLength, 10'000'000u);
    // The starting size of 1.44 MB is 1440000 bytes, and 10000000 / 1440000 = 6.94 rounds up to 7
    // parts. The time is the one of a single part: 1440000 / 28800 = 50 seconds, or 0.8333
    // minutes, at the starting rate of 28.8.
    EXPECT_EQ(S().m_nPartBytes, 1'440'000);
    EXPECT_EQ(S().m_nPartCount, 7);
    EXPECT_EQ(S().m_dMinutes, 0.8333333333333334);
    EXPECT_EQ(Text(ui::IDC_SOURCE_PATH), source);
    EXPECT_EQ(Text(ui::IDC_FILE_SIZE), "10000000");
    EXPECT_EQ(Text(ui::IDC_PART_COUNT), "7");
    // The form shows 15 significant digits, while the settings keep the full double, so the two
    // are compared separately.
    EXPECT_EQ(Text(ui::IDC_MINUTES), "0.833333333333333");

    // The part size was the field being edited: the same plan, and the count may be typed.
    EXPECT_EQ(Click(ui::IDC_MODE_BY_COUNT), kNone);
    EXPECT_EQ(S().m_nPartBytes, 1'440'000);
    EXPECT_EQ(S().m_nPartCount, 7);
    EXPECT_EQ(s_nLastMode, ByCount);
    EXPECT_EQ(ReadOnlyState(), kByCountArrangement);

    // The count is still the field being edited when the next mode is clicked, so that click first
    // plans from it: 10000000 / 4 = 2500000 bytes a part. At 28800 bytes a second this takes 86.8
    // seconds, or 1.4468 minutes. Only then do the edits change over to the time mode.
    Type(ui::IDC_PART_COUNT, "4");
    EXPECT_EQ(Click(ui::IDC_MODE_BY_TIME), kNone);
    EXPECT_EQ(S().m_nPartBytes, 2'500'000);
    EXPECT_EQ(S().m_nPartCount, 4);
    EXPECT_EQ(S().m_dMinutes, 1.4467592592592593);
    EXPECT_EQ(S().m_dPartSize, 2.5);
    EXPECT_EQ(Text(ui::IDC_PART_SIZE), "2.5");
    EXPECT_EQ(s_nLastMode, ByTime);
    EXPECT_EQ(ReadOnlyState(), kByTimeArrangement);

    // A click on the selected mode recalculates once more, from the typed time.
    Type(ui::IDC_MINUTES, "2");
    EXPECT_EQ(Click(ui::IDC_MODE_BY_TIME), kNone);
    // Two minutes are 120 seconds, and 120 * 28800 = 3456000 bytes a part. The source then needs
    // 10000000 / 3456000 = 2.89, so 3 parts.
    EXPECT_EQ(S().m_nPartBytes, 3'456'000);
    EXPECT_EQ(S().m_nPartCount, 3);
    EXPECT_EQ(S().m_dPartSize, 3.456);
    EXPECT_EQ(Text(ui::IDC_PART_COUNT), "3");
    EXPECT_EQ(Text(ui::IDC_PART_SIZE), "3.456");
    EXPECT_EQ(ReadOnlyState(), kByTimeArrangement);

    // A destination name without an extension stays as typed; nothing is recalculated.
    const std::string dest = dir / "parts";
    {
        FileDialogAnswerer answerer(
            [&](QFileDialog* d) { TypePathAndEnter(d, QString::fromStdString(dest)); });
        EXPECT_EQ(Click(ui::IDC_BROWSE_DEST), kNone);
        EXPECT_TRUE(answerer.Answered());
    }
    EXPECT_EQ(S().m_strDestPath, dest);
    EXPECT_EQ(S().m_strDestName, "parts");
    EXPECT_EQ(Text(ui::IDC_DEST_PATH), dest);
    // Choosing a destination just records a base name for the parts and the script; no file is
    // created under it.
    EXPECT_FALSE(PathExists(dest));
    EXPECT_EQ(S().m_nPartCount, 3);
}

// Each row starts from a fresh program, because the mode is remembered for the whole process and
// would otherwise leak from one row into the next.
TEST_F(CommandsTest, EveryModeClickArrangesTheSizingEditsAlsoWithoutASource) {
    struct Row {
        const char* name;
        std::vector<int> clicks;
        SplitMode lastMode;
        Arrangement arrangement;
    };
    const Row rows[] = {
        {"by count", {ui::IDC_MODE_BY_COUNT}, ByCount, kByCountArrangement},
        {"by time", {ui::IDC_MODE_BY_TIME}, ByTime, kByTimeArrangement},
        {"back to size", {ui::IDC_MODE_BY_TIME, ui::IDC_MODE_BY_SIZE}, BySize, kBySizeArrangement},
        {"size again", {ui::IDC_MODE_BY_SIZE}, BySize, kBySizeArrangement},
        {"count twice",
         {ui::IDC_MODE_BY_COUNT, ui::IDC_MODE_BY_COUNT},
         ByCount,
         kByCountArrangement},
        {"time, then count",
         {ui::IDC_MODE_BY_TIME, ui::IDC_MODE_BY_COUNT},
         ByCount,
         kByCountArrangement},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        // Clicking the mode that is already selected has to work too, hence the rows that start
        // with by size or click the same mode twice.
        for (int id : row.clicks) EXPECT_EQ(Click(id), kNone);
        EXPECT_EQ(ReadOnlyState(), row.arrangement);
        EXPECT_EQ(s_nLastMode, row.lastMode);
        // Without a source nothing is derived.
        EXPECT_EQ(S().m_nPartBytes, 0);
        // These are the values a new dialog starts with. They must survive the mode clicks, since
        // there is no length to divide.
        EXPECT_EQ(Text(ui::IDC_PART_COUNT), "2");
        EXPECT_EQ(Text(ui::IDC_MINUTES), "0");
        EXPECT_EQ(Text(ui::IDC_PART_SIZE), "1.44");
    }
}

// A mode click reads the form before it switches. Input that cannot be read earns a message, yet
// the switch itself must still be finished, or the selected button and the writable edits would
// disagree.
TEST_F(CommandsTest, AModeClickAfterAnInvalidFieldStillArrangesTheEdits) {
    MakeSparseSource(dir / "data.bin", 1'000'000);
    EXPECT_EQ(ChooseSource(dir / "data.bin"), kNone);
    // The rate edit is writable in the time mode alone. Without this click the typing below would
    // be ignored and no invalid text would ever reach the command.
    EXPECT_EQ(Click(ui::IDC_MODE_BY_TIME), kNone);
    Type(ui::IDC_KBPS, "abc");

    EXPECT_EQ(Click(ui::IDC_MODE_BY_COUNT), (Messages{{"Please enter a number.", kWarning}}));
    EXPECT_EQ(ReadOnlyState(), kByCountArrangement);
    EXPECT_EQ(Text(ui::IDC_KBPS), "28.8");  // the stored rate is shown again
    EXPECT_EQ(s_nLastMode, ByCount);
}

// The steps run on one dialog, each starting from the unit that the one before it left. A kilobyte
// is 1024 bytes here and a megabyte 1000000, so the same 1440000 bytes read as 1406.25 and as
// 1.44.
TEST_F(CommandsTest, AUnitChangeWithoutASourceReexpressesOnlyThePartSize) {
    const struct {
        int click;
        SizeUnit unit;
        const char* partSize;
    } steps[] = {
        {ui::IDC_UNIT_KB, Kilobytes, "1406.25"},
        {ui::IDC_UNIT_MB, Megabytes, "1.44"},
        {ui::IDC_UNIT_BYTES, Bytes, "1440000"},
        {ui::IDC_UNIT_BYTES, Bytes, "1440000"},  // the selected unit, through whole bytes
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.partSize);
        EXPECT_EQ(Click(step.click), kNone);
        EXPECT_EQ(Text(ui::IDC_PART_SIZE), step.partSize);
        EXPECT_EQ(S().m_nUnit, step.unit);
        EXPECT_EQ(s_nLastUnit, step.unit);
        EXPECT_EQ(Text(ui::IDC_PART_COUNT), "2");
        EXPECT_EQ(Text(ui::IDC_MINUTES), "0");
        // Unlike a mode click without a source, a unit click does store the size in bytes, since
        // it converts through them. The count and the time depend on a source and stay as they
        // were.
        EXPECT_EQ(S().m_nPartBytes, 1'440'000);
    }
    EXPECT_EQ(s_nLastMode, BySize);
    EXPECT_EQ(ReadOnlyState(), kBySizeArrangement);
}

// The browse commands write the settings to the form without reading it first, so text that no
// command has read yet is dropped.
TEST_F(CommandsTest, TypedValuesGiveWayToTheSettingsWhenAFileIsChosen) {
    const std::string source = dir / "data.bin";
    MakeSparseSource(source, 3'000'000);

    Type(ui::IDC_PART_SIZE, "2.5");
    EXPECT_EQ(ChooseSource(source), kNone);
    EXPECT_EQ(Text(ui::IDC_PART_SIZE), "1.44");
    // 3000000 / 1440000 = 2.08 gives 3 parts, whereas 2.5 MB would have given 2, so the count
    // tells which of the sizes was used.
    EXPECT_EQ(S().m_nPartCount, 3);  // from 1.44, not 2.5

    Type(ui::IDC_PART_SIZE, "9.9");
    ChooseDest(dir / "part");
    EXPECT_EQ(Text(ui::IDC_PART_SIZE), "1.44");
    EXPECT_EQ(S().m_dPartSize, 1.44);
    // The chooser is opened on behalf of the main dialog.
    EXPECT_EQ(Chooser().lastOwner, &Dialog());
}

// One dialog takes all the sources in turn, so each choice also has to replace the length and the
// count of the one before.
TEST_F(CommandsTest, TheChosenSourceIsMeasuredAndPlanned) {
    const struct {
        const char* name;
        std::uintmax_t size;
        std::int32_t parts;
        const char* shownSize;
    } rows[] = {
        {"empty", 0, 0, "0"},
        {"one byte below 4 GiB", 4'294'967'295u, 2983, "4294967295"},
        {"4 GiB", 4'294'967'296u, 2983, "4294967296"},
        {"the most that 676 parts hold", 1'451'698'945'372u, 1'008'125, "1451698945372"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string source = dir / row.name;
        MakeSparseSource(source, row.size);
        EXPECT_EQ(ChooseSource(source), kNone);
        EXPECT_EQ(S().m_qwSourceLength, row.size);
        EXPECT_EQ(S().m_nPartCount, row.parts);
        EXPECT_EQ(Text(ui::IDC_FILE_SIZE), row.shownSize);
        // The source is opened to be measured and closed again, so a chosen file is not held
        // between commands.
        EXPECT_FALSE(Dialog().Files().m_fileSource.IsOpen());
    }
}

// A source beyond 32 bits, as it goes onto a FAT32 stick: every digit of its length shown,
// parts of 2000 MB planned and written, each holding its stretch of the source.
TEST_F(CommandsTest, AFiveGiBSourceIsShownPlannedAndSplitIntoPartsOf2000MB) {
    const std::string source = dir / "film.iso";
    const std::vector<Marker> markers = FiveGiBMarkers();
    MakeSparseSource(source, kFiveGiB, markers);
    EXPECT_EQ(ChooseSource(source), kNone);
    EXPECT_EQ(S().m_qwSourceLength, kFiveGiB);
    EXPECT_EQ(Text(ui::IDC_FILE_SIZE), "5368709120");
    ChooseDest(dir / "film");
    // The unit is still megabytes from the start, so this is 2000000000 bytes a part. 5368709120 /
    // 2000000000 = 2.68 gives 3 parts, and one part at 28800 bytes a second takes 69444.4 seconds,
    // or 1157.407 minutes.
    Type(ui::IDC_PART_SIZE, "2000");
    EXPECT_EQ(Click(ui::IDC_CALCULATE), kNone);
    EXPECT_EQ(Text(ui::IDC_PART_COUNT), "3");
    EXPECT_EQ(Text(ui::IDC_MINUTES), "1157.40740740741");

    EXPECT_EQ(Click(ui::IDC_SPLIT), kNone);
    const std::vector<std::string> parts = {dir / "film.aa", dir / "film.ab", dir / "film.ac"};
    EXPECT_EQ(std::filesystem::file_size(parts[0]), 2000000000u);
    EXPECT_EQ(std::filesystem::file_size(parts[1]), 2000000000u);
    // The last part holds the remainder, 1368709120 bytes.
    EXPECT_EQ(std::filesystem::file_size(parts[2]), kFiveGiB - 4000000000u);
    // An empty string means that each marker was found in the part, and at the place, where its
    // position in the source puts it.
    EXPECT_EQ(MissingMarkers(parts, 2000000000, markers), "");
    EXPECT_TRUE(PathExists(dir / "film.bat"));
}

// An empty queue makes the scripted choosers answer Cancel, so the two clicks further down are
// cancelled without further setup.
TEST_F(CommandsTest, CancelledChoosersChangeNothing) {
    const std::string source = dir / "data.bin";
    MakeSparseSource(source, 10'000'000);
    EXPECT_EQ(ChooseSource(source), kNone);
    ChooseDest(dir / "part");
    // A copy, since S() refers to the settings that the clicks below could change.
    const SplitSettings before = S();
    Type(ui::IDC_PART_SIZE, "3");  // not read by any command yet

    EXPECT_EQ(Click(ui::IDC_BROWSE_SOURCE), kNone);
    EXPECT_EQ(Click(ui::IDC_BROWSE_DEST), kNone);
    // Two calls each: the choice made during the setup and the cancelled one. This shows that the
    // chooser did open rather than the click doing nothing.
    EXPECT_EQ(Chooser().open.calls, 2);
    EXPECT_EQ(Chooser().save.calls, 2);
    EXPECT_EQ(S().m_strSourcePath, before.m_strSourcePath);
    EXPECT_EQ(S().m_strSourceName, before.m_strSourceName);
    EXPECT_EQ(S().m_strDestPath, before.m_strDestPath);
    EXPECT_EQ(S().m_strDestName, before.m_strDestName);
    EXPECT_EQ(S().m_qwSourceLength, before.m_qwSourceLength);
    EXPECT_EQ(S().m_nPartBytes, before.m_nPartBytes);
    EXPECT_EQ(S().m_dPartSize, before.m_dPartSize);
    EXPECT_EQ(Text(ui::IDC_PART_SIZE), "3");  // the form was neither read nor written
}

// A failed choice of the source shows its message and leaves the previous source whole:
// path, name and length, in the settings and on the form, so that a split afterwards cuts
// and names the previous source.
TEST_F(CommandsTest, ASourceThatCannotBeUsedLeavesThePreviousSourceWhole) {
    const std::string previous = dir / "kept.bin";
    WriteFileBytes(previous, PatternBytes(10));
    const std::string held = dir / "held.bin";
    WriteFileBytes(held, PatternBytes(20));
    std::filesystem::create_directory(dir / "folder");

    // Each row makes the open itself fail, for a different reason. The texts are spelled out with
    // the system's wording, so they hold for the POSIX error strings.
    const struct {
        const char* name;
        std::string path;
        std::string message;
    } rows[] = {
        // Each with the system's reason, as the command line gives it.
        {"deleted after it was chosen", dir / "gone.bin",
         "Error opening input file: " + (dir / "gone.bin") + ": No such file or directory"},
        {"a folder", dir / "folder",
         "Error opening input file: " + (dir / "folder") + ": Is a directory"},
        {"held open for writing", held,
         "Error opening input file: " + held + ": Resource temporarily unavailable"},
    };

    PlanInBytes(previous, dir / "part", "4");
    // PlanInBytes leaves the 4 typed but unread. A click on the selected mode reads it and plans
    // 10 / 4 = 2.5, so 3 parts. The rows below compare against this plan, hence the ASSERT after
    // it.
    EXPECT_EQ(Click(ui::IDC_MODE_BY_SIZE), kNone);
    ASSERT_EQ(S().m_nPartCount, 3);

    File writer;
    // The writer keeps the file open through all the rows. If it were closed before the last one,
    // that file could be opened and would replace the previous source.
    writer.Open(held, OpenMode::CreateExclusive);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ChooseSource(row.path), (Messages{{row.message, kError}}));
        EXPECT_EQ(S().m_strSourcePath, previous);
        EXPECT_EQ(S().m_strSourceName, "kept.bin");
        EXPECT_EQ(S().m_qwSourceLength, 10u);
        EXPECT_EQ(Text(ui::IDC_SOURCE_PATH), previous);
        EXPECT_EQ(Text(ui::IDC_FILE_SIZE), "10");
        EXPECT_EQ(Text(ui::IDC_PART_COUNT), "3");
        // A failed choice must not leave a handle behind either.
        EXPECT_FALSE(Dialog().Files().m_fileSource.IsOpen());
    }
    writer.Close();

    // After the failed choices the split shows whether the settings still describe one single
    // file: the bytes have to come from kept.bin and the script has to name it.
    EXPECT_EQ(Click(ui::IDC_SPLIT), kNone);
    EXPECT_EQ(ReadFileBytes(dir / "part.aa") + ReadFileBytes(dir / "part.ab") +
                  ReadFileBytes(dir / "part.ac"),
              PatternBytes(10));
    const std::string script = ReadFileBytes(dir / "part.bat");
    EXPECT_NE(script.find("COPY \"part.aa\" \"kept.bin\"\r\n"), std::string::npos) << script;
}

// Each row gives the state before the click, the answer to a possible box, and what the form shows
// afterwards. The rows without a source keep the starting count of 2.
TEST_F(CommandsTest, CalculateRunsTheChecksOfASplitAndWritesNothing) {
    // Both rows without a source ask for the input, also when the destination is missing too, so
    // the source is checked first. 59 parts of 1440000 bytes hold 84960000, and the one byte more
    // in the last rows makes it 60 parts, above the 50 that pass without a question.
    const struct {
        const char* name;
        std::optional<std::uintmax_t> sourceSize;  // none: no source chosen
        bool dest;
        QMessageBox::StandardButton answer;
        Messages messages;
        std::int32_t parts;  // on the form afterwards
    } rows[] = {
        {"no paths",
         std::nullopt,
         false,
         QMessageBox::Ok,
         {{CatalogueText(MessageId::ChooseInput), kWarning}},
         2},
        {"no source",
         std::nullopt,
         true,
         QMessageBox::Ok,
         {{CatalogueText(MessageId::ChooseInput), kWarning}},
         2},
        {"no destination",
         10'000'000,
         false,
         QMessageBox::Ok,
         {{CatalogueText(MessageId::ChooseOutput), kWarning}},
         7},
        {"both paths", 10'000'000, true, QMessageBox::Ok, {}, 7},
        {"one part",
         1'000'000,
         true,
         QMessageBox::Ok,
         {{CatalogueText(MessageId::MoreThanOnePart), kError}},
         1},
        {"60 parts, yes",
         84'960'001,
         true,
         QMessageBox::Yes,
         {{CatalogueText(MessageId::Over50Parts), kWarning}},
         60},
        {"60 parts, no",
         84'960'001,
         true,
         QMessageBox::No,
         {{CatalogueText(MessageId::Over50Parts), kWarning}},
         60},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        // A fresh folder for each row, so that the checks for missing files below cannot be upset
        // by an earlier row.
        TempDir folder;
        if (row.sourceSize) {
            MakeSparseSource(folder / "src", *row.sourceSize);
            EXPECT_EQ(ChooseSource(folder / "src"), kNone);
        }
        if (row.dest) ChooseDest(folder / "part");

        EXPECT_EQ(Click(ui::IDC_CALCULATE, row.answer), row.messages);
        // Calculate shows its messages without the wait cursor, in contrast to a split.
        EXPECT_FALSE(WaitCursorAtBox());
        // The count is shown even when the plan is refused or the question is answered with No, so
        // the user can see what to change.
        EXPECT_EQ(Text(ui::IDC_PART_COUNT), std::to_string(row.parts));
        EXPECT_FALSE(PathExists(folder / "part.aa"));
        EXPECT_FALSE(PathExists(folder / "part.bat"));
    }
}

std::string PartName(int index) {
    // Two letters count in base 26: 0 gives part.aa, 25 part.az, 26 part.ba and 675 part.zz. That
    // is the last valid name, which is where the limit of 26 * 26 = 676 parts comes from.
    return std::string("part.") + static_cast<char>('a' + index / 26) +
           static_cast<char>('a' + index % 26);
}

std::string ExpectedScript(const std::string& source, int parts) {
    // Builds the join script byte for byte, with the CRLF line ends of a batch file. For data.bin
    // and 3 parts, the first COPY turns part.aa into data.bin, and the second is COPY /B
    // "data.bin"+"part.ab"+"part.ac", which appends the others to it.
    std::string script = "@ECHO OFF\r\nECHO Tessaron by Brevimoor\r\nECHO Joining files...\r\n";
    script += "COPY \"part.aa\" \"" + source + "\"\r\nCOPY /B \"" + source + "\"";
    // Starts at 1 because part 0 is already the beginning of the joined file.
    for (int i = 1; i < parts; ++i) script += "+\"" + PartName(i) + "\"";
    return script + "\r\nECHO Done!\r\n";
}

// Split is clicked straight after the typing, without Calculate, so the command has to read the
// form and plan for itself: 10 bytes in parts of 4 give 4, 4 and 2.
TEST_F(CommandsTest, SplitWritesThePartsAndTheScript) {
    const std::string source = dir / "data.bin";
    WriteFileBytes(source, PatternBytes(10));
    PlanInBytes(source, dir / "part", "4");

    EXPECT_EQ(Click(ui::IDC_SPLIT), kNone);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    const std::string bytes = PatternBytes(10);
    EXPECT_EQ(ReadFileBytes(dir / "part.aa"), bytes.substr(0, 4));
    EXPECT_EQ(ReadFileBytes(dir / "part.ab"), bytes.substr(4, 4));
    EXPECT_EQ(ReadFileBytes(dir / "part.ac"), bytes.substr(8));
    EXPECT_FALSE(PathExists(dir / "part.ad"));
    EXPECT_EQ(ReadFileBytes(dir / "part.bat"), ExpectedScript("data.bin", 3));
    EXPECT_EQ(S().m_nPartCount, 3);
    EXPECT_EQ(Text(ui::IDC_PART_COUNT), "3");
}

// Every message of a split shows under the wait cursor, which ends with the run.
TEST_F(CommandsTest, SplitRefusesBadPlansAndAsksAboveFiftyPartsUnderTheWaitCursor) {
    // The sizes sit on both sides of the limits. 50 parts pass silently and 51 ask; 677 is one
    // more than two letters can name; 2147483648 is one more than the largest signed 32-bit value.
    // That last row would also make a single part, so its message shows that the size is checked
    // before the count.
    const struct {
        const char* name;
        std::optional<std::size_t> sourceSize;  // none: no source chosen
        bool dest;
        const char* partBytes;
        QMessageBox::StandardButton answer;
        Messages messages;
        int partsWritten;
    } rows[] = {
        {"no source",
         std::nullopt,
         true,
         "4",
         QMessageBox::Ok,
         {{CatalogueText(MessageId::ChooseInput), kWarning}},
         0},
        {"no destination",
         10,
         false,
         "4",
         QMessageBox::Ok,
         {{CatalogueText(MessageId::ChooseOutput), kWarning}},
         0},
        {"one part",
         10,
         true,
         "10",
         QMessageBox::Ok,
         {{CatalogueText(MessageId::MoreThanOnePart), kError}},
         0},
        {"677 parts",
         677,
         true,
         "1",
         QMessageBox::Ok,
         {{CatalogueText(MessageId::TooManyParts), kError}},
         0},
        {"51 parts, no",
         51,
         true,
         "1",
         QMessageBox::No,
         {{CatalogueText(MessageId::Over50Parts), kWarning}},
         0},
        {"51 parts, yes",
         51,
         true,
         "1",
         QMessageBox::Yes,
         {{CatalogueText(MessageId::Over50Parts), kWarning}},
         51},
        {"50 parts", 50, true, "1", QMessageBox::Ok, {}, 50},
        {"a part beyond the largest part",
         10,
         true,
         "2147483648",
         QMessageBox::Ok,
         {{CatalogueText(MessageId::PartTooLarge), kError}},
         0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        TempDir folder;
        // A row without a source gets an empty pattern, which is not compared with anything
        // because no parts are expected.
        const std::string bytes = PatternBytes(row.sourceSize.value_or(0), 7);
        if (row.sourceSize) {
            WriteFileBytes(folder / "src", bytes);
            EXPECT_EQ(ChooseSource(folder / "src"), kNone);
        }
        if (row.dest) ChooseDest(folder / "part");
        // The unit comes before the size, for the reason given by PlanInBytes: the unit click
        // rewrites the edit.
        EXPECT_EQ(Click(ui::IDC_UNIT_BYTES), kNone);
        Type(ui::IDC_PART_SIZE, row.partBytes);

        EXPECT_EQ(Click(ui::IDC_SPLIT, row.answer), row.messages);
        // Without a box the flag stays false, so it says something only in the rows that expect a
        // message.
        if (!row.messages.empty()) {
            EXPECT_TRUE(WaitCursorAtBox());
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);

        std::string joined;
        int written = 0;
        // Counts the parts without a gap from part.aa on. The bound is one above the 676 allowed,
        // so a split that wrote too many would still be noticed and the loop always ends.
        while (written < 677 && PathExists(folder / PartName(written))) {
            joined += ReadFileBytes(folder / PartName(written));
            ++written;
        }
        EXPECT_EQ(written, row.partsWritten);
        // The script comes with the parts or not at all: a refused plan must leave neither.
        EXPECT_EQ(PathExists(folder / "part.bat"), row.partsWritten > 0);
        if (row.partsWritten > 0) {
            EXPECT_EQ(joined, bytes);
            EXPECT_EQ(ReadFileBytes(folder / "part.bat"), ExpectedScript("src", row.partsWritten));
        }
    }
}

// A name that the join could not use where it runs is refused in an error box under the
// wait cursor, before anything is written.
TEST_F(CommandsTest, SplitRefusesANameTheJoinCannotUseInAnErrorBox) {
    // Windows reserves the name AUX whatever extension follows it, so the COPY lines of the script
    // could not create this file, although the system running the test accepts it.
    const std::string source = dir / "aux.txt";
    WriteFileBytes(source, PatternBytes(10));
    PlanInBytes(source, dir / "part", "5");

    EXPECT_EQ(Click(ui::IDC_SPLIT),
              (Messages{{"Input file name \"aux.txt\" cannot be written into the join script!\n"
                         "It is a device name on Windows.",
                         kError}}));
    EXPECT_TRUE(WaitCursorAtBox());
    EXPECT_FALSE(PathExists(dir / "part.aa"));
    EXPECT_FALSE(PathExists(dir / "part.bat"));
}

// A failure that the split has no message for leaves the command for the application's
// report, which shows once the wait cursor has ended; the dialog stays open.
TEST_F(CommandsTest, AJoinScriptThatCannotBeWrittenIsReportedAfterTheWaitCursorEnds) {
    const std::string source = dir / "data.bin";
    WriteFileBytes(source, PatternBytes(10));
    // A folder in the place of the script makes its writing fail, while the parts, which have
    // other names, can still be written.
    std::filesystem::create_directory(dir / "part.bat");
    PlanInBytes(source, dir / "part", "5");

    EXPECT_EQ(
        Click(ui::IDC_SPLIT),
        (Messages{{"Access to " + (dir / "part.bat") + " was denied: Is a directory", kError}}));
    EXPECT_FALSE(WaitCursorAtBox());
    // The script is written after the parts, so both of them are complete when it fails, and they
    // are kept.
    EXPECT_EQ(ReadFileBytes(dir / "part.aa") + ReadFileBytes(dir / "part.ab"), PatternBytes(10));
    EXPECT_FALSE(Dialog().Files().m_fileSource.IsOpen());
    EXPECT_FALSE(Dialog().IsEnded());
    EXPECT_TRUE(WindowOf(Dialog()).isVisible());
}

// ---------------------------------------------------------------------------------------
// The progress window of a long split

// Holds the split at its `gateAt`-th report, with a report at every step of the copy.
class GateProgress : public GatedObserver<SplitProgress, SplitProgressReport> {
public:
    using GatedObserver::GatedObserver;
    // Zero spacing keeps the report numbers predictable. The tests name a report by its number,
    // and with a larger spacing, reports inside a part of 4 bytes could be left out and shift the
    // ones after them.
    std::uint64_t BytesBetweenReports() const override { return 0; }
};

// What the progress window showed when the test found it.
struct WindowSeen {
    std::string title;
    std::string line;
    // No row expects -1, so the checks fail if the window was never found and read. The values are
    // copied out because the window is gone by the time they are compared.
    int bar = -1;
    int barMaximum = -1;
    std::string cancelText;
    bool modal = false;
    bool ownedByTheDialog = false;
    std::string barName;
    std::string lineName;
    std::string cancelDescription;  // what a screen reader hears at the focused button
    std::string rateLine;
    std::string rateLineName;
};

// The list of top-level widgets also holds hidden ones, so both the type and the visibility count.
bool ProgressWindowShows() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<ui::ProgressWindow*>(w) && w->isVisible()) return true;
    return false;
}

// The second line of the progress window: a rate and a time left, as the terminal's status
// line words them.
const std::regex kRateLine(R"([0-9]+(\.[0-9])? (B|KiB|MiB|GiB)/s  [0-9:]+( s)? left)");

TEST_F(CommandsTest, TheProgressWindowsSecondLineShowsTheRateOnceItIsKnown) {
    // The window is driven directly here, without a split. 1024 * 1024 bytes a second read as 1.0
    // MiB/s and 65 seconds as 1:05, while a time below a minute is given in seconds. The row
    // without a rate comes last, to show that an earlier text is cleared.
    ui::ProgressWindow window(&WindowOf(Dialog()));
    EXPECT_TRUE(window.RateLine()->text().isEmpty());
    const struct {
        std::optional<TransferRate> rate;
        const char* line;
    } rows[] = {
        {TransferRate{1024 * 1024, 65}, "1.0 MiB/s  1:05 left"},
        {TransferRate{512, 0}, "512 B/s  0 s left"},
        {std::nullopt, ""},
    };
    for (const auto& row : rows) {
        window.ShowRate(row.rate);
        EXPECT_EQ(window.RateLine()->text().toStdString(), row.line);
        // The accessible name follows the text, so that a screen reader does not read a stale
        // rate.
        EXPECT_EQ(window.RateLine()->accessibleName().toStdString(), row.line);
    }
}

// A split of 10 bytes into parts of 4 (part.aa, part.ab, part.ac), held at one report
// while the window shows, and ended by the Cancel button, by Esc, by a part that cannot
// be created, or by letting it go on. Its reports: 1 before part.aa, 2 inside it, 3
// before part.ab, 4 inside it, 5 before part.ac, 6 inside it, 7 at the end.
TEST_F(CommandsTest, ALongSplitShowsTheProgressWindowWhichCancelsAndClosesBeforeAnyMessage) {
    // The ways in which a held run can end; the switches below act on them while the run is held
    // and check the outcome afterwards.
    enum class End { CancelButton, Escape, PartFails, GoOn };
    // The bar counts thousandths of the 10 source bytes. Report 2 comes after the 4 bytes of
    // part.aa, so 400; report 3 copies nothing more; report 4 stands at 8 bytes, so 800; report 6
    // at all 10, so 1000. Cancelling there shows that a full bar is still not a finished run.
    const struct {
        const char* name;
        std::size_t gateAt;
        End end;
        const char* line;
        int bar;  // of 1000
    } rows[] = {
        {"Cancel inside the first part", 2, End::CancelButton, "Part 1 of 3: part.aa", 400},
        {"Esc between parts", 3, End::Escape, "Part 2 of 3: part.ab", 400},
        {"Cancel inside the last part", 6, End::CancelButton, "Part 3 of 3: part.ac", 1000},
        {"a part that fails", 3, End::PartFails, "Part 2 of 3: part.ab", 400},
        {"a run that goes on", 4, End::GoOn, "Part 2 of 3: part.ab", 800},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        TempDir folder;
        const std::string bytes = PatternBytes(10, 3);
        WriteFileBytes(folder / "data.bin", bytes);
        // The plan stops at part.ac, so this file is not part of it. It has to survive even the
        // cancelled runs, which remove the parts they wrote.
        WriteFileBytes(folder / "part.ad", "from an earlier split");
        PlanInBytes(folder / "data.bin", folder / "part", "4");
        // Reads the typed size into the settings before the snapshots are taken. Otherwise the
        // split's own reading of the form would look like a change made by the cancelled run.
        EXPECT_EQ(Click(ui::IDC_CALCULATE), kNone);
        // A copy, to be compared with the live settings after the run.
        const SplitSettings before = S();
        std::vector<std::string> formBefore;
        for (int id : {ui::IDC_SOURCE_PATH, ui::IDC_DEST_PATH, ui::IDC_FILE_SIZE, ui::IDC_PART_SIZE,
                       ui::IDC_PART_COUNT, ui::IDC_MINUTES, ui::IDC_KBPS})
            formBefore.push_back(Text(id));

        GateProgress gate(row.gateAt);
        // The dialog keeps a pointer to `gate`, which lives for this row alone, so the pointer has
        // to be taken back after the click.
        Dialog().SetSplitWatch(&gate);
        WindowSeen seen;
        bool windowGoneAtMessage = false;
        // The click on Split returns when the run is over, so the window has to be read and
        // operated from a callback that runs meanwhile. The watch is therefore set up before the
        // click.
        ModalWatch<ui::ProgressWindow> watch(
            [&](ui::ProgressWindow* window) {
                // When the window shows is paced by ProgressPacing (its test shows it waits
                // half a second); here it shows at all and is read once the run is held.
                EXPECT_TRUE(WaitForHeldRun(gate, *window, row.line, row.bar));
                seen.title = WindowOf(*window).windowTitle().toStdString();
                seen.line = window->Line()->text().toStdString();
                seen.bar = window->Bar()->value();
                seen.barMaximum = window->Bar()->maximum();
                seen.cancelText = window->CancelButton()->text().toStdString();
                seen.modal = WindowOf(*window).isModal();
                seen.ownedByTheDialog = WindowOf(*window).parentWidget() == &WindowOf(Dialog());
                seen.barName = window->Bar()->accessibleName().toStdString();
                seen.lineName = window->Line()->accessibleName().toStdString();
                seen.cancelDescription =
                    window->CancelButton()->accessibleDescription().toStdString();
                seen.rateLine = window->RateLine()->text().toStdString();
                seen.rateLineName = window->RateLine()->accessibleName().toStdString();
                switch (row.end) {
                    case End::CancelButton:
                        QTest::mouseClick(window->CancelButton(), Qt::LeftButton);
                        break;
                    case End::Escape:
                        QTest::keyClick(window, Qt::Key_Escape);
                        break;
                    case End::PartFails:
                        // The run is held at report 3, before part.ab is created, so a folder
                        // placed there now makes that creation fail. At a later report the file
                        // would already exist.
                        std::filesystem::create_directory(folder / "part.ab");
                        break;
                    case End::GoOn:
                        break;
                }
                // Cancel and Esc are requests: the run is still held, and the window stays until
                // the run has noticed the request and ended.
                EXPECT_TRUE(WindowOf(*window).isVisible());
                // This has to come last on all paths, since the run waits at the gate and the
                // click on Split does not return before it goes on.
                gate.Open();
            },
            WatchFor::FirstWidget);
        std::vector<BoxSeen> boxes;
        // This answerer records whether the progress window had gone when the box came up. Click()
        // is not used for the split because it installs an answerer of its own.
        BoxAnswerer answerer(boxes, QMessageBox::Ok,
                             [&](QMessageBox*) { windowGoneAtMessage = !ProgressWindowShows(); });
        WindowOf(Dialog()).GetDlgItem<QAbstractButton>(ui::IDC_SPLIT)->click();
        Dialog().SetSplitWatch(nullptr);

        // One window for the whole run, not one for each part.
        EXPECT_EQ(watch.Count(), 1);
        EXPECT_EQ(seen.title, "Tessaron");
        EXPECT_EQ(seen.line, row.line);
        EXPECT_EQ(seen.lineName, row.line);
        EXPECT_EQ(seen.cancelDescription, row.line);
        // Shown with bytes done: the rate is known by then.
        EXPECT_TRUE(std::regex_match(seen.rateLine, kRateLine)) << seen.rateLine;
        // The name read out is the same text as the one shown.
        EXPECT_EQ(seen.rateLineName, seen.rateLine);
        EXPECT_EQ(seen.bar, row.bar);
        EXPECT_EQ(seen.barMaximum, 1000);
        EXPECT_EQ(seen.cancelText, "Отмена");
        EXPECT_FALSE(seen.barName.empty());
        EXPECT_TRUE(seen.modal);
        EXPECT_TRUE(seen.ownedByTheDialog);
        EXPECT_FALSE(ProgressWindowShows());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(ReadFileBytes(folder / "part.ad"), "from an earlier split");

        // The names left in the folder show whether a run cleaned up. A cancelled split leaves the
        // source and the older file alone: no finished part, no half-written one and no script.
        std::set<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            left.insert(entry.path().filename().string());
        switch (row.end) {
            case End::CancelButton:
            case End::Escape: {
                EXPECT_TRUE(boxes.empty());
                EXPECT_EQ(left, (std::set<std::string>{"data.bin", "part.ad"}));
                std::vector<std::string> formAfter;
                for (int id :
                     {ui::IDC_SOURCE_PATH, ui::IDC_DEST_PATH, ui::IDC_FILE_SIZE, ui::IDC_PART_SIZE,
                      ui::IDC_PART_COUNT, ui::IDC_MINUTES, ui::IDC_KBPS})
                    formAfter.push_back(Text(id));
                EXPECT_EQ(formAfter, formBefore);
                EXPECT_EQ(S().m_nPartCount, before.m_nPartCount);
                EXPECT_EQ(S().m_nPartBytes, before.m_nPartBytes);
                EXPECT_EQ(S().m_qwSourceLength, before.m_qwSourceLength);
                break;
            }
            case End::PartFails:
                // An ASSERT, because the next check reads the first box and must not run on an
                // empty list.
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes[0].text,
                          "Error creating file: " + (folder / "part.ab") + ": Is a directory");
                // The window has to close before the error shows; otherwise two modal windows
                // would stand over the dialog at once.
                EXPECT_TRUE(windowGoneAtMessage);
                EXPECT_FALSE(PathExists(folder / "part.bat"));
                break;
            case End::GoOn:
                EXPECT_TRUE(boxes.empty());
                EXPECT_EQ(ReadFileBytes(folder / "part.aa") + ReadFileBytes(folder / "part.ab") +
                              ReadFileBytes(folder / "part.ac"),
                          bytes);
                EXPECT_EQ(ReadFileBytes(folder / "part.bat"), ExpectedScript("data.bin", 3));
                break;
        }
        EXPECT_FALSE(Dialog().IsEnded());

        // The dialog takes the keyboard back, and a screen reader hears at its focus how a
        // run ended that showed no message.
        std::string announced;
        // The failed run already had its message box, so nothing is announced and the description
        // is expected to stay empty.
        switch (row.end) {
            case End::CancelButton:
            case End::Escape:
                announced = MessageOf(MessageId::SplitCancelled).text;
                break;
            case End::PartFails:
                break;
            case End::GoOn:
                announced = SplitDoneMessage(3, folder / "part").text;
                break;
        }
        // Activation arrives from the window system some time after the window has closed, hence
        // the wait instead of a direct comparison.
        EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &WindowOf(Dialog()); }));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(WaitFor([&] {
            return focus->accessibleDescription().toStdString() == announced;
        })) << focus->accessibleDescription().toStdString();
        // The control's own description comes back when the focus leaves it.
        WindowOf(Dialog()).GetDlgItem(ui::IDC_BROWSE_SOURCE)->setFocus();
        // The announcement is borrowed space: if it stayed, the control would repeat the end of an
        // old run each time it was focused.
        EXPECT_EQ(focus->accessibleDescription().toStdString(), "");
    }
}

// Whatever window the desktop leaves active when a chooser closes (chosen, typed or
// cancelled), the dialog is the active window again, so that a screen reader says where the
// user is.
TEST_F(CommandsTest, AfterAChooserClosesTheDialogIsActiveAgain) {
    const std::string source = dir / "data.bin";
    WriteFileBytes(source, PatternBytes(10));
    QWidget elsewhere;
    // Runs while the scripted chooser is open and moves the activation to another window, so the
    // dialog has to take it back by itself once the chooser closes.
    Chooser().whileOpen = [&] {
        elsewhere.show();
        elsewhere.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    };
    const struct {
        int button;
        bool chosen;
    } kCases[] = {{ui::IDC_BROWSE_SOURCE, true},
                  {ui::IDC_BROWSE_SOURCE, false},
                  {ui::IDC_BROWSE_DEST, true},
                  {ui::IDC_BROWSE_DEST, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.button) + (c.chosen ? " chosen" : " cancelled"));
        // For a cancelled case nothing is queued, and the empty queue answers Cancel.
        if (c.chosen) {
            (c.button == ui::IDC_BROWSE_SOURCE ? Chooser().open.queue : Chooser().save.queue)
                .push_back(Chosen(c.button == ui::IDC_BROWSE_SOURCE ? source : dir / "part"));
        }
        QWidget* button = WindowOf(Dialog()).GetDlgItem(c.button);
        // A programmatic click does not move the focus, so it is set here as a real click would
        // leave it. The button must have it again after the chooser has closed.
        button->setFocus();
        EXPECT_EQ(Click(c.button), kNone);
        EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &WindowOf(Dialog()); }));
        EXPECT_EQ(QApplication::focusWidget(), button);
    }
    // The cancelled choices after the first one did not clear the source.
    EXPECT_EQ(S().m_strSourcePath, source);
}

// While a split runs, the main dialog takes no input: a click on its buttons, Esc, and
// the actions that a screen reader invokes on a button, and a dropped file reach nothing
// until the run has ended.
TEST_F(CommandsTest, TheMainDialogTakesNoInputWhileASplitRuns) {
    const std::string source = dir / "data.bin";
    WriteFileBytes(source, PatternBytes(10));
    PlanInBytes(source, dir / "part", "4");
    const std::string other = dir / "other.bin";
    WriteFileBytes(other, PatternBytes(20));

    // Held at the very first report, before any part is created, so the input below arrives early
    // in the run.
    GateProgress gate(1);
    Dialog().SetSplitWatch(&gate);
    // The setup has already opened the chooser, so the count afterwards is compared with this
    // value and not with zero.
    const int opensBefore = Chooser().open.calls;
    // Click() blocks for the whole split, so the input is sent from a timer that fires in the
    // event loop running during the split. It is started before the click for that reason.
    QTimer::singleShot(50, &WindowOf(Dialog()), [&] {
        QTest::mouseClick(WindowOf(Dialog()).GetDlgItem<QAbstractButton>(ui::IDC_BROWSE_SOURCE),
                          Qt::LeftButton);
        QTest::keyClick(&WindowOf(Dialog()), Qt::Key_Escape);
        // An accessible action reaches the button without a mouse or key event, so it is a
        // separate way in that has to be closed as well.
        const auto press = [&](int id, const QString& action) {
            QAccessibleInterface* iface =
                QAccessible::queryAccessibleInterface(WindowOf(Dialog()).GetDlgItem(id));
            // A failing ASSERT in this lambda leaves just the lambda; the timer's function goes on
            // and still opens the gate.
            ASSERT_NE(iface, nullptr);
            ASSERT_NE(iface->actionInterface(), nullptr);
            iface->actionInterface()->doAction(action);
        };
        press(ui::IDC_BROWSE_SOURCE, QAccessibleActionInterface::pressAction());
        press(ui::IDC_SPLIT, QAccessibleActionInterface::pressAction());
        press(ui::IDCANCEL, QAccessibleActionInterface::pressAction());
        press(ui::IDC_MODE_BY_COUNT, QAccessibleActionInterface::toggleAction());
        press(ui::IDC_UNIT_KB, QAccessibleActionInterface::pressAction());
        // A file dropped on the dialog is refused.
        QMimeData dropped;
        dropped.setUrls({QUrl::fromLocalFile(QString::fromStdString(other))});
        // Enter and drop are sent straight to the window, and both have to be refused: the second
        // shows that a drop would not be taken even if the first had been.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&WindowOf(Dialog()), &enter);
        EXPECT_FALSE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&WindowOf(Dialog()), &drop);
        EXPECT_FALSE(drop.isAccepted());
        // An action's click would come within this wait.
        QTest::qWait(300);
        // Lets the split finish once all the input has had its chance; without it the Click below
        // would not return.
        gate.Open();
    });
    EXPECT_EQ(Click(ui::IDC_SPLIT), kNone);
    Dialog().SetSplitWatch(nullptr);
    EXPECT_EQ(Chooser().open.calls, opensBefore);
    EXPECT_FALSE(Dialog().IsEnded());
    // The mode and unit are the ones from before the split, so the toggles sent for by count and
    // for kilobytes changed nothing.
    EXPECT_TRUE(WindowOf(Dialog()).GetDlgItem<QAbstractButton>(ui::IDC_MODE_BY_SIZE)->isChecked());
    EXPECT_TRUE(WindowOf(Dialog()).GetDlgItem<QAbstractButton>(ui::IDC_UNIT_BYTES)->isChecked());
    EXPECT_EQ(Text(ui::IDC_PART_SIZE), "4");
    // The run itself was not disturbed: the last part holds the final 2 of the 10 bytes.
    EXPECT_EQ(ReadFileBytes(dir / "part.ac"), PatternBytes(10).substr(8));
    // Works off what may still be queued, so that a click or drop merely postponed until the end
    // of the run would show in the source path.
    QApplication::processEvents();
    EXPECT_EQ(S().m_strSourcePath, source);
}

}  // namespace
}  // namespace tessaron::test
