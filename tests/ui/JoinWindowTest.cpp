// The join window, driven through its real buttons: the set it shows, the save chooser,
// every outcome of a join and of a check with its message and icon, the replace question,
// the progress window and a cancel.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "RunGate.h"
#include "ScriptedChooser.h"
#include "SetFiles.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "dialogs/JoinTemplate.h"
#include "dialogs/JoinWindow.h"
#include "frame/qt/FileChooser.h"
#include "frame/qt/ProgressWindow.h"
#include "receive/ReceivedSet.h"

namespace tessaron::test {
namespace {

using ui::JoinWindow;

// Accepts a join script or a checksum file. A set that cannot be read is recorded as a failure
// with the reader's own message, and an empty set lets the caller go on: gtest's ASSERT macros
// cannot be used in a function that returns a value.
ReceivedSet ReadSet(const std::string& path) {
    SetRead read = ReadReceivedSet(path, SetFile::ScriptOrChecksums);
    EXPECT_TRUE(read.set.has_value()) << read.result.message.text;
    return read.set.value_or(ReceivedSet{});
}

// Answers the save chooser with one path, or Cancel.
// Chooses `path` as the output each time, or cancels without one.
std::unique_ptr<ScriptedChooser> OneSaveChooser(const std::optional<std::string>& path) {
    auto chooser = std::make_unique<ScriptedChooser>();
    // Without a path the script is left as it is, which the window sees as a cancelled chooser.
    if (path) chooser->save.otherwise = ScriptedChooser::Chosen(*path);
    return chooser;
}

using Box = BoxSeen;
using Boxes = std::vector<Box>;

const QMessageBox::Icon kInformation = QMessageBox::Information;
const QMessageBox::Icon kQuestion = QMessageBox::Question;
const QMessageBox::Icon kWarning = QMessageBox::Warning;
const QMessageBox::Icon kError = QMessageBox::Critical;

// The join window over the running main dialog, as the program shows it.
struct ShownJoinWindow {
    explicit ShownJoinWindow(const std::string& setPath) : window(ReadSet(setPath), &run.dialog) {
        // Create comes first so that there is a window to show and activate. The focus checks need
        // it active, as Qt reports no focus widget while none of the program's windows is.
        window.Create();
        WindowOf(window).show();
        QApplication::setActiveWindow(&WindowOf(window));
        (void)QTest::qWaitForWindowActive(&WindowOf(window));
    }
    std::string Text(int id) {
        return WindowOf(window).GetDlgItem<QLineEdit>(id)->text().toStdString();
    }

    // Clicks a button and answers every message box that it shows, in turn, with the
    // answers given (OK for the rest); returns the boxes.
    Boxes Click(int id, std::vector<QMessageBox::StandardButton> answers = {}) {
        Boxes shown;
        // The watch has to be in place before the click below, because click() runs the whole join
        // or check and returns only after its boxes are closed. It holds references to the locals
        // here and ends together with them.
        ModalWatch<QMessageBox> watch([&](QMessageBox* box) {
            shown.push_back(SeenBox(*box));
            // For an existing output, {Yes} answers the replace question and leaves the list
            // empty, so the outcome box that follows gets OK.
            const QMessageBox::StandardButton answer =
                answers.empty() ? QMessageBox::Ok : answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            if (QAbstractButton* button = box->button(answer)) {
                button->click();
            } else {
                // The box lacks the button asked for. Closing it anyway keeps its event loop from
                // waiting forever and lets the test reach its checks.
                WindowOf(*box).done(0);
            }
        });
        WindowOf(window).GetDlgItem<QAbstractButton>(id)->click();
        return shown;
    }

    // `run` must stay before `window`: members are built in this order, and the window takes
    // run.dialog as its owner. They are destroyed in reverse, so the window goes before its owner.
    RunningMainDialog run;
    JoinWindow window;
};

TEST(JoinWindow, ShowsTheSetAndTheOutputBesideItsParts) {
    // The checksum field holds the word нет when there is no checksum file, while a byte total
    // that cannot be given leaves its field empty.
    const struct {
        const char* name;
        bool checksums;
        bool partMissing;
        const char* checksumField;
        const char* bytesField;
        bool outputFolder;
    } rows[] = {
        {"with a checksum file", true, false, "film.sha256", "10", false},
        {"without a checksum file", false, false, "нет", "10", false},
        {"with a part missing: no total", true, true, "film.sha256", "", false},
        {"with a folder of the source's name, which takes the output", true, false, "film.sha256",
         "10", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        // Ten bytes cut at four make three parts, film.aa, film.ab and film.ac, of 4, 4 and 2
        // bytes. The count of 3 and the total of 10 expected below come from this.
        WriteSet(dir.path(), PatternBytes(10), 4, row.checksums, "film.avi", "film");
        // The count stays 3 with film.ab gone, since the set's own files name the parts; it is the
        // sum of their sizes that can no longer be given.
        if (row.partMissing) std::filesystem::remove(dir / "film.ab");
        if (row.outputFolder) std::filesystem::create_directory(dir / "film.avi");
        ShownJoinWindow shown(dir / "film.bat");
        EXPECT_EQ(WindowOf(shown.window).windowTitle().toStdString(), "Собрать из частей");
        EXPECT_EQ(shown.Text(ui::IDC_JOIN_SOURCE), "film.avi");
        EXPECT_EQ(shown.Text(ui::IDC_JOIN_PART_COUNT), "3");
        EXPECT_EQ(shown.Text(ui::IDC_JOIN_PART_BYTES), row.bytesField);
        EXPECT_EQ(shown.Text(ui::IDC_JOIN_CHECKSUMS), row.checksumField);
        // A real folder at the output's name takes the file inside it, so the field shows
        // film.avi/film.avi. OutputPath still gives the name without that step.
        EXPECT_EQ(shown.Text(ui::IDC_JOIN_OUTPUT),
                  row.outputFolder ? dir / "film.avi/film.avi" : dir / "film.avi");
        EXPECT_EQ(shown.window.OutputPath(), dir / "film.avi");
        // The first tab stop, "Путь", has the focus; the labels are the buttons' own.
        EXPECT_EQ(QApplication::focusWidget(),
                  WindowOf(shown.window).GetDlgItem(ui::IDC_JOIN_BROWSE));
        // In Qt an & in a button's text makes the letter after it the keyboard shortcut, so these
        // texts pin the shortcuts as well as the words.
        EXPECT_EQ(
            WindowOf(shown.window).GetDlgItem<QAbstractButton>(ui::IDC_JOIN)->text().toStdString(),
            "&Собрать");
        EXPECT_EQ(WindowOf(shown.window)
                      .GetDlgItem<QAbstractButton>(ui::IDC_JOIN_VERIFY)
                      ->text()
                      .toStdString(),
                  "Про&верить");
    }
}

TEST(JoinWindow, AChecksumFileGivenAloneShowsItsSetToo) {
    TempDir dir;
    WriteSet(dir.path(), PatternBytes(10), 4, true, "film.avi", "film");
    ShownJoinWindow shown(dir / "film.sha256");
    EXPECT_EQ(shown.Text(ui::IDC_JOIN_SOURCE), "film.avi");
    EXPECT_EQ(shown.Text(ui::IDC_JOIN_PART_COUNT), "3");
    EXPECT_EQ(shown.Text(ui::IDC_JOIN_CHECKSUMS), "film.sha256");
    // The outer parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(shown.Click(ui::IDC_JOIN),
              (Boxes{{"Joined 3 parts into " + (dir / "film.avi") +
                          ".\nEvery part and the joined file match the checksum file.",
                      kInformation}}));
    EXPECT_EQ(ReadFileBytes(dir / "film.avi"), PatternBytes(10));
}

TEST(JoinWindow, EveryOutcomeOfAJoinEndsInOneBox) {
    // These states are prepared on disk before the window opens, except OutputIsAPart, which is
    // reached through the save chooser once the window is shown.
    enum class Damage { None, NoChecksums, PartChanged, PartMissing, OutputIsAPart, OutputIsAPipe };
    const std::string bytes = PatternBytes(10, 7);
    const struct {
        const char* name;
        Damage damage;
        QMessageBox::Icon icon;
        // A function rather than a string, because the texts contain the temporary folder's path,
        // which is not known until the row runs. Lambdas without captures convert to this pointer
        // type.
        std::string (*text)(const TempDir&);
        bool rebuilt;
    } rows[] = {
        {"done and checked", Damage::None, kInformation,
         [](const TempDir& d) {
             return "Joined 3 parts into " + (d / "film.avi") +
                    ".\nEvery part and the joined file match the checksum file.";
         },
         true},
        {"done without a checksum file", Damage::NoChecksums, kInformation,
         [](const TempDir& d) {
             return "Joined 3 parts into " + (d / "film.avi") +
                    ".\nThere is no checksum file beside the parts: they were not checked.";
         },
         true},
        {"a damaged part", Damage::PartChanged, kWarning,
         [](const TempDir& d) {
             return "part does not match its checksum: " + (d / "film.ab") + "; nothing written";
         },
         false},
        {"a missing part", Damage::PartMissing, kWarning,
         [](const TempDir& d) { return "part missing: " + (d / "film.ac"); }, false},
        {"an output that would replace a part", Damage::OutputIsAPart, kError,
         [](const TempDir& d) {
             return "the output would replace a file that the join reads: " + (d / "film.ab");
         },
         false},
        // Said without the command line's option that would not replace it either.
        {"an output name that holds a named pipe", Damage::OutputIsAPipe, kWarning,
         [](const TempDir& d) {
             return (d / "film.avi") +
                    " is a device, a pipe or a folder, not a file: it is never replaced.\n"
                    "Please choose another name.";
         },
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        WriteSet(dir.path(), bytes, 4, row.damage != Damage::NoChecksums, "film.avi", "film");
        // Four bytes again, so the part keeps its size and its checksum has to reveal the change.
        if (row.damage == Damage::PartChanged) WriteFileBytes(dir / "film.ab", "XXXX");
        if (row.damage == Damage::PartMissing) std::filesystem::remove(dir / "film.ac");
        if (row.damage == Damage::OutputIsAPipe) {
            ASSERT_EQ(mkfifo((dir / "film.avi").c_str(), 0644), 0);
        }
        // Taken after the damage is done and before the window opens, so that a later difference
        // points to the window's own work.
        const std::vector<std::string> before = FolderNames(dir.path());
        ShownJoinWindow shown(dir / "film.bat");
        if (row.damage == Damage::OutputIsAPart) {
            // film.ab exists, yet no replace question is expected: an output that the join reads
            // is refused with a single error box.
            shown.window.SetFileChooser(OneSaveChooser(dir / "film.ab"));
            EXPECT_EQ(shown.Click(ui::IDC_JOIN_BROWSE), Boxes{});
        }
        // Comparing the whole list checks the number of boxes too, so an extra question or a
        // second message fails the row.
        EXPECT_EQ(shown.Click(ui::IDC_JOIN), (Boxes{{row.text(dir), row.icon}}));
        if (row.rebuilt) {
            EXPECT_EQ(ReadFileBytes(dir / "film.avi"), bytes);
        } else {
            EXPECT_EQ(FolderNames(dir.path()), before);  // nothing written, no temporary file left
        }
        EXPECT_TRUE(WindowOf(shown.window).isVisible());
    }
}

TEST(JoinWindow, TheSaveChooserPicksTheOutputAndAFileFailureSaysItsCause) {
    TempDir dir;
    TempDir elsewhere;
    WriteSet(dir.path(), PatternBytes(10), 4, true, "film.avi", "film");
    ShownJoinWindow shown(dir / "film.bat");

    auto chooser = OneSaveChooser(elsewhere / "copy of film.avi");
    // The window takes ownership of the chooser, so a plain pointer is kept to look at its calls.
    // It must not be used after the next SetFileChooser, which replaces the chooser.
    ScriptedChooser* seen = chooser.get();
    shown.window.SetFileChooser(std::move(chooser));
    EXPECT_EQ(shown.Click(ui::IDC_JOIN_BROWSE), Boxes{});
    EXPECT_EQ(seen->save.calls, 1);
    EXPECT_EQ(seen->lastOwner, &shown.window);
    EXPECT_EQ(shown.Text(ui::IDC_JOIN_OUTPUT), elsewhere / "copy of film.avi");
    EXPECT_EQ(shown.Click(ui::IDC_JOIN).size(), 1u);
    EXPECT_EQ(ReadFileBytes(elsewhere / "copy of film.avi"), PatternBytes(10));
    EXPECT_FALSE(PathExists(dir / "film.avi"));

    // A cancelled chooser changes nothing.
    shown.window.SetFileChooser(OneSaveChooser(std::nullopt));
    EXPECT_EQ(shown.Click(ui::IDC_JOIN_BROWSE), Boxes{});
    EXPECT_EQ(shown.window.OutputPath(), elsewhere / "copy of film.avi");

    // A folder that cannot take the output: an error with the system's cause.
    std::filesystem::remove_all(elsewhere.path());
    // The output chosen earlier is still in force, so its missing folder makes the join fail; the
    // text after the colon is the system's wording for that error.
    EXPECT_EQ(shown.Click(ui::IDC_JOIN),
              (Boxes{{"cannot write the joined file in the folder " + elsewhere.path() +
                          ": No such file or directory",
                      kError}}));
    std::filesystem::create_directory(elsewhere.path());  // for the folder's removal
}

// Whatever window the desktop leaves active when the output's chooser closes (chosen or
// cancelled), the join window is the active window again, so that a screen reader says
// where the user is.
TEST(JoinWindow, AfterTheChooserClosesTheWindowIsActiveAgain) {
    TempDir dir;
    TempDir elsewhere;
    WriteSet(dir.path(), PatternBytes(10), 4, true, "film.avi", "film");
    ShownJoinWindow shown(dir / "film.bat");
    QWidget other;
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen ? "chosen" : "cancelled");
        auto chooser =
            OneSaveChooser(chosen ? std::optional<std::string>(elsewhere / "copy") : std::nullopt);
        chooser->whileOpen = [&] {
            other.show();
            other.activateWindow();
            // If the other window had not really become active, the check after the click would
            // pass without anything being restored.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
        };
        shown.window.SetFileChooser(std::move(chooser));
        QWidget* button = WindowOf(shown.window).GetDlgItem(ui::IDC_JOIN_BROWSE);
        // click() called from code does not move the focus, so the button gets it here; the check
        // below then tells whether the focus came back to the same place.
        button->setFocus();
        EXPECT_EQ(shown.Click(ui::IDC_JOIN_BROWSE), Boxes{});
        EXPECT_TRUE(
            WaitFor([&] { return QApplication::activeWindow() == &WindowOf(shown.window); }));
        EXPECT_EQ(QApplication::focusWidget(), button);
        // Hidden again so that the second pass begins as the first did.
        other.hide();
    }
}

TEST(JoinWindow, AnExistingOutputIsReplacedOnlyWhenTheUserSaysYes) {
    TempDir dir;
    WriteSet(dir.path(), PatternBytes(10), 4, true, "film.avi", "film");
    WriteFileBytes(dir / "film.avi", "an older file");
    ShownJoinWindow shown(dir / "film.bat");
    const Box question{(dir / "film.avi") + " already exists.\nDo you want to replace it?",
                       kQuestion};

    // No ends the join with the question alone: there is no outcome box, and the old bytes stay.
    EXPECT_EQ(shown.Click(ui::IDC_JOIN, {QMessageBox::No}), Boxes{question});
    EXPECT_EQ(ReadFileBytes(dir / "film.avi"), "an older file");

    const Boxes replaced = shown.Click(ui::IDC_JOIN, {QMessageBox::Yes});
    ASSERT_EQ(replaced.size(), 2u);
    EXPECT_EQ(replaced[0], question);
    EXPECT_EQ(replaced[1].icon, kInformation);
    EXPECT_EQ(ReadFileBytes(dir / "film.avi"), PatternBytes(10));
}

// A set may carry a symbolic link named like the file it rebuilds that leads to a folder
// elsewhere: the window's output is that name, an existing file that goes only after the
// question, and nothing is written into the folder that the link leads to.
TEST(JoinWindow, ALinkToAFolderAtTheOutputsNameIsAnExistingFileNotAFolder) {
    TempDir dir;
    TempDir elsewhere;
    WriteSet(dir.path(), PatternBytes(10), 4, true, "film.avi", "film");
    std::filesystem::create_directory_symlink(elsewhere.path(), dir / "film.avi");
    ShownJoinWindow shown(dir / "film.bat");
    // Unlike a real folder of that name, which would turn this into film.avi/film.avi, the link
    // itself is the output.
    EXPECT_EQ(shown.Text(ui::IDC_JOIN_OUTPUT), dir / "film.avi");
    const Box question{(dir / "film.avi") + " already exists.\nDo you want to replace it?",
                       kQuestion};
    EXPECT_EQ(shown.Click(ui::IDC_JOIN, {QMessageBox::No}), Boxes{question});
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "film.avi"));
    EXPECT_EQ(FolderNames(elsewhere.path()), std::vector<std::string>{});

    const Boxes replaced = shown.Click(ui::IDC_JOIN, {QMessageBox::Yes});
    ASSERT_EQ(replaced.size(), 2u);
    EXPECT_EQ(replaced[1].text, "Joined 3 parts into " + (dir / "film.avi") +
                                    ".\nEvery part and the joined file match the checksum file.");
    // The join replaces the link and does not write through it: film.avi is now a file of its own,
    // and the folder it led to is still empty.
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "film.avi"));
    EXPECT_EQ(ReadFileBytes(dir / "film.avi"), PatternBytes(10));
    EXPECT_EQ(FolderNames(elsewhere.path()), std::vector<std::string>{});
}

TEST(JoinWindow, EveryOutcomeOfACheckEndsInOneBox) {
    // The counts in the texts follow from the set: three parts give 3, and a film.avi already in
    // the folder is checked as a fourth.
    const struct {
        const char* name;
        bool checksums;
        bool damaged;
        bool joined;
        Box (*box)(const TempDir&);
    } rows[] = {
        {"every part matches", true, false, false,
         [](const TempDir&) {
             return Box{"3 files checked: every one matches film.sha256.", kInformation};
         }},
        {"the joined file too", true, false, true,
         [](const TempDir&) {
             return Box{"4 files checked: every one matches film.sha256.", kInformation};
         }},
        {"a damaged part is named", true, true, false,
         [](const TempDir&) {
             return Box{"Not every file matches the checksum file:\nfilm.ab: FAILED", kWarning};
         }},
        {"no checksum file", false, false, false,
         [](const TempDir& d) {
             return Box{"no checksum file beside the join script: " + (d / "film.sha256"), kError};
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        WriteSet(dir.path(), PatternBytes(10), 4, row.checksums, "film.avi", "film");
        if (row.damaged) WriteFileBytes(dir / "film.ab", "XXXX");
        if (row.joined) WriteFileBytes(dir / "film.avi", PatternBytes(10));
        const std::vector<std::string> before = FolderNames(dir.path());
        ShownJoinWindow shown(dir / "film.bat");
        WorkingFolderGuard here(dir.path());
        EXPECT_EQ(shown.Click(ui::IDC_JOIN_VERIFY), Boxes{row.box(dir)});
        EXPECT_EQ(FolderNames(dir.path()), before);
    }
}

// A check looks for the rebuilt file where the window puts it, the output that it shows,
// and beside the parts; the folder that the program happens to run in is none of the set's:
// a file of the source's name there is not the rebuilt one.
TEST(JoinWindow, ACheckLooksForTheRebuiltFileWhereTheWindowShowsItNotInTheProgramsFolder) {
    TempDir dir;
    TempDir programFolder;
    TempDir elsewhere;
    WriteSet(dir.path(), PatternBytes(10), 4, true, "film.avi", "film");
    // If the check took this file for the rebuilt one, the box would report a failure among four
    // files instead of three that match.
    WriteFileBytes(programFolder / "film.avi", "another file of the same name");
    WorkingFolderGuard here(programFolder.path());
    ShownJoinWindow shown(dir / "film.bat");
    const Box allParts{"3 files checked: every one matches film.sha256.", kInformation};
    EXPECT_EQ(shown.Click(ui::IDC_JOIN_VERIFY), Boxes{allParts});

    // Joined where the user chose: the check finds it there.
    const std::string output = elsewhere / "copy of film.avi";
    shown.window.SetFileChooser(OneSaveChooser(output));
    EXPECT_EQ(shown.Click(ui::IDC_JOIN_BROWSE), Boxes{});
    EXPECT_EQ(shown.Click(ui::IDC_JOIN).size(), 1u);
    EXPECT_EQ(shown.Click(ui::IDC_JOIN_VERIFY),
              (Boxes{{"4 files checked: every one matches film.sha256.", kInformation}}));
    // Ten bytes, as long as the real file, so the checksum has to find the change. The failure
    // names this file by its whole path, while a damaged part is named by its file name alone.
    WriteFileBytes(output, "XXXXXXXXXX");
    EXPECT_EQ(
        shown.Click(ui::IDC_JOIN_VERIFY),
        (Boxes{{"Not every file matches the checksum file:\n" + output + ": FAILED", kWarning}}));
    EXPECT_EQ(ReadFileBytes(programFolder / "film.avi"), "another file of the same name");
}

using GateProgress = GatedObserver<ReceiveProgress, ReceiveProgressReport>;

TEST(JoinWindow, ALongJoinShowsTheProgressWindowWhoseCancelLeavesNothingAndSaysNothing) {
    const struct {
        const char* name;
        int button;
        bool cancel;
        const char* line;
        // Rows that leave the last value out get this default, so their set is film.bat with
        // film.aa, film.ab and film.ac.
        const char* dest = "film";
    } rows[] = {
        {"a join cancelled", ui::IDC_JOIN, true, "Part 1 of 3: film.aa"},
        // The check counts files, the rebuilt one among them, as tessaron-cli verify does.
        {"a check cancelled", ui::IDC_JOIN_VERIFY, true, "File 1 of 4: film.aa"},
        {"a join that goes on", ui::IDC_JOIN, false, "Part 1 of 3: film.aa"},
        // A name from the set is shown escaped, as the window and its boxes show it: a
        // direction mark would show the line in another order.
        {"a part named with a direction mark", ui::IDC_JOIN, true, "Part 1 of 3: film\\u202Egpj.aa",
         "film\u202Egpj"},
        {"a check of parts named with a direction mark", ui::IDC_JOIN_VERIFY, true,
         "File 1 of 4: film\\u202Egpj.aa", "film\u202Egpj"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        WriteSet(dir.path(), PatternBytes(10), 4, true, "film.avi", row.dest);
        const std::vector<std::string> before = FolderNames(dir.path());
        ShownJoinWindow shown(dir / (std::string(row.dest) + ".bat"));
        // The gate holds the run until Open is called; without it a join of ten bytes could be
        // over before the progress window is looked at.
        GateProgress gate(2);
        // The pointer has to be reset after the click, as is done below: the gate is declared
        // after `shown` and so is destroyed before it.
        shown.window.SetRunWatch(&gate);
        std::string line;
        std::string rateLine;
        bool ownedByTheWindow = false;
        ModalWatch<ui::ProgressWindow> watch(
            [&](ui::ProgressWindow* window) {
                // Once the run is held with the expected line showing, the texts no longer change
                // while they are read. They are copied because the progress window has closed by
                // the time the click returns.
                EXPECT_TRUE(WaitForHeldRun(gate, *window, row.line));
                line = window->Line()->text().toStdString();
                rateLine = window->RateLine()->text().toStdString();
                ownedByTheWindow = WindowOf(*window).parentWidget() == &WindowOf(shown.window);
                // Cancel has to be pressed before the gate opens, so that the run meets it while
                // still unfinished. The gate is opened in both cases, as a held run would never
                // end.
                if (row.cancel) QTest::mouseClick(window->CancelButton(), Qt::LeftButton);
                gate.Open();
            },
            WatchFor::FirstWidget);
        const Boxes boxes = shown.Click(row.button);
        shown.window.SetRunWatch(nullptr);
        // Makes sure that the checks inside the watch really ran, and for one progress window; had
        // none opened, the copied texts would be empty.
        EXPECT_EQ(watch.Count(), 1);
        EXPECT_TRUE(ownedByTheWindow);
        EXPECT_EQ(line, row.line);
        // The figures vary from run to run, so just the shape is checked: a rate ending in /s, two
        // spaces, then a text ending in left.
        EXPECT_TRUE(std::regex_match(rateLine, std::regex(R"(.+/s  .+ left)"))) << rateLine;
        if (row.cancel) {
            EXPECT_EQ(boxes, Boxes{});
            EXPECT_EQ(FolderNames(dir.path()), before);
        } else {
            EXPECT_EQ(boxes.size(), 1u);
            EXPECT_EQ(ReadFileBytes(dir / "film.avi"), PatternBytes(10));
        }
    }
}

}  // namespace
}  // namespace tessaron::test
