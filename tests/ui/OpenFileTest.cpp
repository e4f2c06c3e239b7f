// A file that reaches the program from outside its choosers: the program's argument and a
// file dropped on the main dialog, each taken as the source exactly as the source chooser
// takes it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScriptedChooser.h"
#include "SetFiles.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "dialogs/JoinTemplate.h"
#include "dialogs/JoinWindow.h"
#include "dialogs/SplitterDialog.h"
#include "dialogs/SplitterTemplate.h"
#include "frame/qt/FileChooser.h"

namespace tessaron::test {
namespace {

using ui::SplitterDialog;

// Chooses one path in the open chooser.
// Chooses `path` as the source, each time; cancels the destination.
std::unique_ptr<ScriptedChooser> OnePathChooser(const std::string& path) {
    auto chooser = std::make_unique<ScriptedChooser>();
    chooser->open.otherwise = ScriptedChooser::Chosen(path);
    return chooser;
}

// What the dialog shows and holds after a source was offered to it.
struct Outcome {
    std::vector<BoxSeen> boxes;
    std::string sourcePath;
    std::string sourceName;
    std::uint64_t fileSize = 0;
    std::int32_t partCount = 0;
    std::vector<std::string> form;
    // Compares every field, message boxes and form texts included, so one EXPECT_EQ between two
    // outcomes covers all that the user sees and all that the settings hold.
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << "{boxes:";
    for (const auto& box : o.boxes) {
        *os << " ";
        PrintTo(box, os);
    }
    *os << " source " << o.sourcePath << " (" << o.sourceName << "), " << o.fileSize << " bytes, "
        << o.partCount << " parts, form:";
    for (const auto& text : o.form) *os << " [" << text << "]";
    *os << "}";
}

const QMessageBox::Icon kWarning = QMessageBox::Warning;
const QMessageBox::Icon kError = QMessageBox::Critical;

Outcome OutcomeOf(const SplitterDialog& dialog, const std::vector<BoxSeen>& boxes) {
    Outcome o;
    o.boxes = boxes;
    o.sourcePath = dialog.Settings().m_strSourcePath;
    o.sourceName = dialog.Settings().m_strSourceName;
    o.fileSize = dialog.Settings().m_qwSourceLength;
    o.partCount = dialog.Settings().m_nPartCount;
    for (int id : {ui::IDC_SOURCE_PATH, ui::IDC_DEST_PATH, ui::IDC_FILE_SIZE, ui::IDC_PART_SIZE,
                   ui::IDC_PART_COUNT, ui::IDC_MINUTES})
        o.form.push_back(WindowOf(dialog).GetDlgItem<QLineEdit>(id)->text().toStdString());
    return o;
}

// The source chosen through the source chooser of a fresh main dialog.
Outcome ChosenInTheChooser(const std::string& path) {
    RunningMainDialog run;
    run.dialog.SetFileChooser(OnePathChooser(path));
    std::vector<BoxSeen> boxes;
    {
        BoxAnswerer answerer(boxes);
        WindowOf(run.dialog).GetDlgItem<QPushButton>(ui::IDC_BROWSE_SOURCE)->click();
    }
    return OutcomeOf(run.dialog, boxes);
}

// The program started as `tessaron ARGUMENT`: the main dialog as it shows once the
// argument has been taken (it then waits for the one message box it expects, or for a
// source), and is closed.
Outcome StartedWith(const std::string& argument, bool expectBox) {
    // InitInstance runs the main dialog's modal loop, so all that must happen while the dialog is
    // up is set up before that call. The watch's callback reads the outcome from inside the loop
    // and then ends the dialog, which lets InitInstance return.
    app::SplitterApp app;
    app.StartUp(kProgramPath, argument);
    std::vector<BoxSeen> boxes;
    BoxAnswerer answerer(boxes);
    std::optional<Outcome> seen;
    ModalWatch<SplitterDialog> watch(
        [&](SplitterDialog* dialog) {
            // Waits for the one sign the caller foresees, a recorded box or a source path. With
            // the wrong expectBox the wait runs out after five seconds and fails, but the dialog
            // is still read and closed.
            EXPECT_TRUE(WaitFor([&] {
                return expectBox ? !boxes.empty() : !dialog->Settings().m_strSourcePath.empty();
            }));
            seen = OutcomeOf(*dialog, boxes);
            // Comes after the outcome is taken; without it the dialog's loop would go on and
            // InitInstance would not return.
            dialog->EndDialog(ui::IDCANCEL);
        },
        WatchFor::FirstWidget);
    app.InitInstance();
    EXPECT_TRUE(seen.has_value());
    // If the watch never met the dialog, the failure above is reported and the caller compares
    // with a blank outcome rather than reading an empty optional.
    return seen.value_or(Outcome{});
}

TEST(OpenFile, TheArgumentIsTakenAsTheSourceExactlyAsTheSourceChooserTakesIt) {
    TempDir dir;
    WriteFileBytes(dir / "film.avi", PatternBytes(3'000'000));
    WriteFileBytes(dir / "empty", "");
    std::filesystem::create_directory(dir / "folder");
    // 4,294,967,296 is 2^32, one more than an unsigned 32-bit length can hold; a length cut to 32
    // bits would come out as 0.
    MakeSparseSource(dir / "huge.bin", 4'294'967'296u);
    const struct {
        const char* name;
        std::string path;
        // Whether a message box is expected. An empty file is taken without one, which is why
        // StartedWith waits for the source path and not for a size above 0.
        bool box;
    } rows[] = {
        {"a file that can be split", dir / "film.avi", false},
        {"an empty file", dir / "empty", false},
        {"a folder", dir / "folder", true},
        {"a file of 4 GiB", dir / "huge.bin", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome chosen = ChosenInTheChooser(row.path);
        // Checks the row's flag against the chooser first, since StartedWith then relies on it to
        // know what to wait for.
        EXPECT_EQ(!chosen.boxes.empty(), row.box);
        EXPECT_EQ(StartedWith(row.path, row.box), chosen);
    }
}

TEST(OpenFile, ARelativeArgumentNamesTheFileInTheWorkingFolderByItsFullPath) {
    TempDir dir;
    WriteFileBytes(dir / "my film.avi", PatternBytes(2'000'000));
    // canonical() resolves symbolic links, so the expected path matches what the system reports
    // for the working folder even if the temporary folder lies behind a link. It throws for a
    // missing file, so the file is written first.
    const std::string full = std::filesystem::canonical(dir / "my film.avi").string();
    WorkingFolderGuard here(std::filesystem::path(full).parent_path().string());
    // The leading "./" must not survive: the path expected below is the folder followed directly
    // by "my film.avi".
    const Outcome started = StartedWith("./my film.avi", false);
    EXPECT_EQ(started, ChosenInTheChooser(full));
    EXPECT_EQ(started.sourcePath, full);
    EXPECT_EQ(started.sourceName, "my film.avi");
}

TEST(OpenFile, AnArgumentThatDoesNotExistGetsTheChoosersMessageAndTheDialogAsWithout) {
    TempDir dir;
    const Outcome started = StartedWith(dir / "gone.avi", true);
    EXPECT_EQ(started.boxes,
              (std::vector<BoxSeen>{
                  {(dir / "gone.avi") +
                       "\nFile not found.\nPlease verify the correct file name was given.",
                   kWarning}}));
    Outcome withoutTheBox = started;
    withoutTheBox.boxes.clear();
    RunningMainDialog fresh;
    EXPECT_EQ(withoutTheBox, OutcomeOf(fresh.dialog, {}));
}

// A drag over the dialog or one of its controls, carrying `data`; returns whether the
// drop was taken, and the action it was taken with.
struct DropSeen {
    bool enterAccepted = false;
    bool dropAccepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// Sends the two events straight to the widget, with no real drag, and returns once both are
// handled. The events keep only a pointer to `data`, so it has to live through the call; work that
// the dialog puts off until later has not necessarily happened yet.
DropSeen Drop(QWidget& target, const QMimeData& data,
              Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction) {
    const QPoint at = target.rect().center();
    DropSeen seen;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    seen.enterAccepted = enter.isAccepted();
    // Sent even if the enter event was refused, so a test also sees what becomes of a drop that no
    // accepted enter came before.
    QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    seen.dropAccepted = drop.isAccepted();
    // The action the receiver settled on, which tells a file manager what to do with its file
    // afterwards.
    seen.action = drop.dropAction();
    return seen;
}

// What a file manager's drag carries: the links, and the same as plain text, which an edit
// would take.
std::unique_ptr<QMimeData> Links(const std::vector<QString>& urls) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> list;
    QString text;
    for (const QString& url : urls) {
        list.push_back(QUrl(url));
        // Each link ends in a line break, so two links give two lines of text.
        text += url + QLatin1Char('\n');
    }
    data->setUrls(list);
    // Text and links are separate formats of the same data, so setting one does not replace the
    // other and the receiver has to choose between them.
    data->setText(text);
    return data;
}

QString LinkTo(const std::string& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path)).toString();
}

TEST(OpenFile, OneLocalFileDroppedOnTheDialogOrAnyControlIsTakenAsTheSource) {
    TempDir dir;
    WriteFileBytes(dir / "film.avi", PatternBytes(3'000'000));
    WriteFileBytes(dir / "other.avi", PatternBytes(10));
    const Outcome chosen = ChosenInTheChooser(dir / "film.avi");
    const struct {
        const char* name;
        int control;  // 0: the dialog itself
        Qt::DropActions offered;
        Qt::DropAction action;
    } rows[] = {
        {"on the dialog's free area, offered as a copy or a move", 0,
         Qt::CopyAction | Qt::MoveAction, Qt::CopyAction},
        {"on an editable edit, which keeps its text", ui::IDC_PART_SIZE,
         Qt::CopyAction | Qt::MoveAction, Qt::CopyAction},
        {"on the source path", ui::IDC_SOURCE_PATH, Qt::CopyAction, Qt::CopyAction},
        {"on a button, offered only as a link", ui::IDC_SPLIT, Qt::LinkAction, Qt::LinkAction},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RunningMainDialog run;
        QWidget* target =
            row.control ? WindowOf(run.dialog).GetDlgItem(row.control) : &WindowOf(run.dialog);
        const auto data = Links({LinkTo(dir / "film.avi")});
        const DropSeen seen = Drop(*target, *data, row.offered);
        EXPECT_TRUE(seen.enterAccepted);
        EXPECT_TRUE(seen.dropAccepted);
        EXPECT_EQ(seen.action, row.action);
        EXPECT_TRUE(WaitFor([&] { return !run.dialog.Settings().m_strSourcePath.empty(); }));
        EXPECT_EQ(OutcomeOf(run.dialog, {}), chosen);
    }
}

TEST(OpenFile, ADropOfSeveralFilesOrOfWhatIsNotALocalFileIsIgnored) {
    TempDir dir;
    WriteFileBytes(dir / "a.bin", PatternBytes(10));
    WriteFileBytes(dir / "b.bin", PatternBytes(10));
    const struct {
        const char* name;
        std::vector<QString> links;
        Qt::DropActions offered;
    } rows[] = {
        {"two files", {LinkTo(dir / "a.bin"), LinkTo(dir / "b.bin")}, Qt::CopyAction},
        {"a web page", {QStringLiteral("https://example.org/a.bin")}, Qt::CopyAction},
        {"a file offered only to be moved", {LinkTo(dir / "a.bin")}, Qt::MoveAction},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (int control : {0, ui::IDC_PART_SIZE}) {
            RunningMainDialog run;
            QWidget* target =
                control ? WindowOf(run.dialog).GetDlgItem(control) : &WindowOf(run.dialog);
            const std::string textBefore =
                WindowOf(run.dialog).GetDlgItem<QLineEdit>(ui::IDC_PART_SIZE)->text().toStdString();
            const auto data = Links(row.links);
            const DropSeen seen = Drop(*target, *data, row.offered);
            EXPECT_FALSE(seen.enterAccepted);
            EXPECT_FALSE(seen.dropAccepted);
            QApplication::processEvents();
            EXPECT_TRUE(run.dialog.Settings().m_strSourcePath.empty());
            // The link did not land in the edit as text either.
            EXPECT_EQ(
                WindowOf(run.dialog).GetDlgItem<QLineEdit>(ui::IDC_PART_SIZE)->text().toStdString(),
                textBefore);
        }
    }
}

TEST(OpenFile, ADroppedFileThatIsGoneGetsTheChoosersMessage) {
    TempDir dir;
    RunningMainDialog run;
    std::vector<BoxSeen> boxes;
    BoxAnswerer answerer(boxes);
    const auto data = Links({LinkTo(dir / "gone.bin")});
    EXPECT_TRUE(Drop(WindowOf(run.dialog), *data).dropAccepted);
    ASSERT_TRUE(WaitFor([&] { return !boxes.empty(); }));
    EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(
        boxes[0].text,
        (dir / "gone.bin") + "\nFile not found.\nPlease verify the correct file name was given.");
    EXPECT_TRUE(run.dialog.Settings().m_strSourcePath.empty());
}

TEST(OpenFile, TextDroppedOnAnEditStillLandsInIt) {
    RunningMainDialog run;
    auto* edit = WindowOf(run.dialog).GetDlgItem<QLineEdit>(ui::IDC_PART_SIZE);
    edit->clear();
    QMimeData text;
    text.setText(QStringLiteral("2.5"));
    const DropSeen seen = Drop(*edit, text);
    EXPECT_TRUE(seen.dropAccepted);
    EXPECT_EQ(edit->text().toStdString(), "2.5");
}

// What a join window showed for the set it was opened with.
struct JoinSeen {
    std::string sourceName;
    std::size_t parts = 0;
    bool checksums = false;
    QWidget* owner = nullptr;
    bool mainDialogShown = false;
    std::string output;  // as the window shows it
};

// Watches for the join window, records it and closes it.
class JoinWindowWatch {
public:
    JoinWindowWatch()
        : m_watch([this](ui::JoinWindow* window) {
              JoinSeen s;
              s.sourceName = window->Set().sourceName;
              s.parts = window->Set().partNames.size();
              s.checksums = window->Set().hasDigests();
              s.owner = WindowOf(*window).parentWidget();
              s.output = WindowOf(*window)
                             .GetDlgItem<QLineEdit>(ui::IDC_JOIN_OUTPUT)
                             ->text()
                             .toStdString();
              for (QWidget* w : QApplication::topLevelWidgets())
                  if (ModalAs<SplitterDialog>(w) && w->isVisible()) s.mainDialogShown = true;
              seen.push_back(s);
              window->EndDialog(ui::IDCANCEL);
          }) {}
    std::vector<JoinSeen> seen;

private:
    ModalWatch<ui::JoinWindow> m_watch;
};

TEST(OpenFile, AJoinScriptOrChecksumFileAsTheArgumentOpensTheJoinWindowInsteadOfTheMainDialog) {
    TempDir dir;
    WriteSet(dir.path(), PatternBytes(10), 4, true, "film.avi", "film");
    TempDir alone;
    WriteSet(alone.path(), PatternBytes(10), 4, false, "film.avi", "film");
    const struct {
        const char* name;
        std::string path;
        bool checksums;
    } rows[] = {
        {"a script with its checksum file", dir / "film.bat", true},
        {"a checksum file", dir / "film.sha256", true},
        {"a script alone", alone / "film.bat", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        app::SplitterApp app;
        app.StartUp(kProgramPath, row.path);
        JoinWindowWatch watch;
        EXPECT_FALSE(app.InitInstance());
        ASSERT_EQ(watch.seen.size(), 1u);
        EXPECT_EQ(watch.seen[0].sourceName, "film.avi");
        EXPECT_EQ(watch.seen[0].parts, 3u);
        EXPECT_EQ(watch.seen[0].checksums, row.checksums);
        EXPECT_EQ(watch.seen[0].owner, nullptr);
        EXPECT_FALSE(watch.seen[0].mainDialogShown);
    }
}

TEST(OpenFile, ASetDroppedOnTheMainDialogOpensTheJoinWindowOverIt) {
    TempDir dir;
    WriteSet(dir.path(), PatternBytes(10), 4, true, "film.avi", "film");
    for (const char* name : {"film.bat", "film.sha256"}) {
        SCOPED_TRACE(name);
        RunningMainDialog run;
        JoinWindowWatch watch;
        const auto data = Links({LinkTo(dir / name)});
        EXPECT_TRUE(Drop(WindowOf(run.dialog), *data).dropAccepted);
        ASSERT_TRUE(WaitFor([&] { return !watch.seen.empty(); }));
        EXPECT_EQ(watch.seen[0].owner, &WindowOf(run.dialog));
        EXPECT_EQ(watch.seen[0].sourceName, "film.avi");
        EXPECT_TRUE(run.dialog.Settings().m_strSourcePath.empty());  // not taken as a source
    }
}

// A set in a folder whose name is not UTF-8 (made on an older system): the program's
// argument and a dropped link open it by the name's own bytes, and the window shows the
// name escaped, as the command line does; so does the message of such a name that is gone.
TEST(OpenFile, ANameThatIsNotUtf8OpensItsSetAndIsShownEscaped) {
    TempDir dir;
    const std::string folder = dir / "old\xE9";
    std::filesystem::create_directory(folder);
    WriteSet(folder, PatternBytes(10), 4, true, "film.avi", "film");
    const std::string shownOutput = dir / "old\\xE9/film.avi";
    {
        SCOPED_TRACE("the program's argument");
        app::SplitterApp app;
        app.StartUp(kProgramPath, folder + "/film.bat");
        JoinWindowWatch watch;
        // The main dialog in its place, and the box over it, end at once.
        std::vector<BoxSeen> boxes;
        BoxAnswerer answerer(boxes);
        ModalWatch<SplitterDialog> instead(
            [](SplitterDialog* dialog) { dialog->EndDialog(ui::IDCANCEL); });
        app.InitInstance();
        ASSERT_EQ(watch.seen.size(), 1u);
        EXPECT_EQ(watch.seen[0].output, shownOutput);
    }
    {
        SCOPED_TRACE("a dropped link");
        RunningMainDialog run;
        JoinWindowWatch watch;
        const QByteArray link =
            "file://" + QByteArray::fromStdString(folder + "/film.bat").toPercentEncoding("/");
        const auto data = Links({QString::fromLatin1(link)});
        EXPECT_TRUE(Drop(WindowOf(run.dialog), *data).dropAccepted);
        ASSERT_TRUE(WaitFor([&] { return !watch.seen.empty(); }));
        EXPECT_EQ(watch.seen[0].output, shownOutput);
    }
    EXPECT_EQ(StartedWith(dir / "gone\xE9.bat", true).boxes,
              (std::vector<BoxSeen>{{(dir / "gone\\xE9.bat") +
                                         "\nFile not found.\nPlease verify the correct file name "
                                         "was given.",
                                     kWarning}}));
}

// A file given from outside that cannot be read is refused with the failure's cause and the
// system's reason, as a part that cannot be read is, not as a source that could not be
// opened.
TEST(OpenFile, AFileThatCannotBeReadSaysWhy) {
    TempDir dir;
    ASSERT_EQ(symlink((dir / "loop.bat").c_str(), (dir / "loop.bat").c_str()), 0);
    EXPECT_EQ(StartedWith(dir / "loop.bat", true).boxes,
              (std::vector<BoxSeen>{{(dir / "loop.bat") +
                                         " contains an invalid path: Too many levels of symbolic "
                                         "links",
                                     kError}}));
    if (geteuid() == 0) return;  // the superuser reads every file
    WriteSet(dir.path(), PatternBytes(10), 4, true, "film.avi", "film");
    ASSERT_EQ(chmod((dir / "film.bat").c_str(), 0), 0);
    EXPECT_EQ(StartedWith(dir / "film.bat", true).boxes,
              (std::vector<BoxSeen>{
                  {"Access to " + (dir / "film.bat") + " was denied: Permission denied", kError}}));
}

// A script in the split's form whose checksum file lists another split: the reader's
// refusal shows, over the main dialog, and nothing is taken as a source.
TEST(OpenFile, ASetThatCannotBeUsedShowsTheReadersReason) {
    TempDir dir;
    WriteSet(dir.path(), PatternBytes(10), 4, true, "film.avi", "film");
    WriteFileBytes(dir / "film.sha256",
                   ReadFileBytes(dir / "film.sha256") + ReadFileBytes(dir / "film.sha256"));
    const BoxSeen reason{(dir / "film.sha256") + " does not list the parts of " +
                             (dir / "film.bat") + " and then the joined file",
                         kError};
    EXPECT_EQ(StartedWith(dir / "film.bat", true).boxes, std::vector<BoxSeen>{reason});
    RunningMainDialog run;
    std::vector<BoxSeen> boxes;
    BoxAnswerer answerer(boxes);
    const auto data = Links({LinkTo(dir / "film.bat")});
    EXPECT_TRUE(Drop(WindowOf(run.dialog), *data).dropAccepted);
    ASSERT_TRUE(WaitFor([&] { return !boxes.empty(); }));
    EXPECT_EQ(boxes[0], reason);
    EXPECT_TRUE(run.dialog.Settings().m_strSourcePath.empty());
}

// Answers the chooser of a set from a queue; an empty queue answers Cancel.
TEST(OpenFile, TheWindowMenusJoinEntryChoosesASetAndOpensTheJoinWindow) {
    TempDir dir;
    WriteSet(dir.path(), PatternBytes(10), 4, true, "film.avi", "film");
    WriteFileBytes(dir / "notes.txt", "not a set\n");
    const struct {
        const char* name;
        std::optional<std::string> chosen;  // none: the chooser is cancelled
        bool opens;
        std::vector<BoxSeen> boxes;
    } rows[] = {
        {"a script", dir / "film.bat", true, {}},
        {"a checksum file", dir / "film.sha256", true, {}},
        {"the chooser cancelled", std::nullopt, false, {}},
        {"a file that is no set",
         dir / "notes.txt",
         false,
         {{(dir / "notes.txt") +
               " is not a checksum file: line 1 is not a checksum line: it does not start with the "
               "64 hex digits of a checksum",
           kError}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RunningMainDialog run;
        auto chooser = std::make_unique<ScriptedChooser>();
        ScriptedChooser* scripted = chooser.get();
        scripted->setScripted = true;
        if (row.chosen) scripted->set.queue.push_back(ScriptedChooser::Chosen(*row.chosen));
        run.dialog.SetFileChooser(std::move(chooser));
        JoinWindowWatch watch;
        std::vector<BoxSeen> boxes;
        BoxAnswerer answerer(boxes);
        run.dialog.SendSysCommand(ui::IDM_JOIN, 0);
        EXPECT_EQ(scripted->set.calls, 1);
        EXPECT_EQ(scripted->lastOwner, &run.dialog);
        EXPECT_EQ(watch.seen.size(), row.opens ? 1u : 0u);
        EXPECT_EQ(OutcomeOf(run.dialog, boxes).boxes, row.boxes);
        EXPECT_TRUE(run.dialog.Settings().m_strSourcePath.empty());
    }
}

// Whatever window the desktop leaves active when the chooser of a set is cancelled, the
// main dialog is the active window again, with the focus where it was, so that a screen
// reader says where the user is.
TEST(OpenFile, AfterTheSetChooserIsCancelledTheDialogIsActiveAgain) {
    RunningMainDialog run;
    auto chooser = std::make_unique<ScriptedChooser>();
    chooser->setScripted = true;
    QWidget other;
    chooser->whileOpen = [&] {
        other.show();
        other.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
    };
    run.dialog.SetFileChooser(std::move(chooser));
    QWidget* focus = WindowOf(run.dialog).GetDlgItem(ui::IDC_BROWSE_DEST);
    focus->setFocus();
    run.dialog.SendSysCommand(ui::IDM_JOIN, 0);
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &WindowOf(run.dialog); }));
    EXPECT_EQ(QApplication::focusWidget(), focus);
}

}  // namespace
}  // namespace tessaron::test
