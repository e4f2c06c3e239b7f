// The dialog's split onto disks too small for the set: the refusal of the room becomes the
// question whether to go on on another disk, and the folder chooser asks for each next one.
// The disks are tmpfs mounts that tests/ui/on_small_disks.sh makes in a mount namespace of
// the test program's own, in the folder that TESSARON_TEST_DISKS names; without it the
// tests skip themselves.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "FileDialogAnswerer.h"
#include "ModalWatch.h"
#include "ScriptedChooser.h"
#include "SetFiles.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "dialogs/SplitterTemplate.h"
#include "frame/Remembered.h"
#include "frame/qt/FileChooser.h"
#include "messages/Catalogue.h"

namespace tessaron::test {
namespace {

// The source and the destination from a script; the folder of the next disk through the
// system's own chooser, which the test types into.
class PathsAndTheSystemsFolders : public ScriptedChooser {
public:
    std::optional<std::string> ChooseFolder(frame::Dialog& owner,
                                            const std::string& title) override {
        return frame::qt::DesktopFileChooser().ChooseFolder(owner, title);
    }
};

// Every box and every folder chooser of a split: the boxes are answered Yes (or OK), the
// choosers with the next folder of the queue typed into them (cancelled when it is empty).
struct Answers {
    std::vector<BoxSeen> boxes;
    std::vector<std::string> chooserTitles;
    std::deque<std::string> folders;
    ModalWatch<QMessageBox> boxWatch{[this](QMessageBox* box) {
        boxes.push_back(SeenBox(*box));
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        (yes ? yes : box->button(QMessageBox::Ok))->click();
    }};
    ModalWatch<QFileDialog> chooserWatch{[this](QFileDialog* chooser) {
        chooserTitles.push_back(chooser->windowTitle().toStdString());
        if (folders.empty()) {
            chooser->reject();
            return;
        }
        const std::string folder = folders.front();
        folders.pop_front();
        TypePathAndEnter(chooser, QString::fromStdString(folder));
    }};
};

class SplitOverDisks : public testing::Test {
protected:
    SplitOverDisks() { ui::RememberChecksums(false); }
    ~SplitOverDisks() override { ui::RememberChecksums(false); }

    // Splits film.avi into `dest` with checksums, through the dialog; the answers to its boxes
    // and choosers must be watching already.
    void Split(const std::string& dest) {
        RunningMainDialog run;
        run.dialog.SendSysCommand(ui::IDM_CHECKSUMS, 0);
        auto chooser = std::make_unique<PathsAndTheSystemsFolders>();
        chooser->open.otherwise = ScriptedChooser::Chosen(dir / "film.avi");
        chooser->save.otherwise = ScriptedChooser::Chosen(dest);
        run.dialog.SetFileChooser(std::move(chooser));
        for (int id : {ui::IDC_BROWSE_SOURCE, ui::IDC_BROWSE_DEST, ui::IDC_SPLIT})
            WindowOf(run.dialog).GetDlgItem<QAbstractButton>(id)->click();
    }

    TempDir dir;
    const std::string bytes = PatternBytes(4 * 1'440'000 + 1'000'000, 11);
};

TEST_F(SplitOverDisks, TheQuestionAndTheFolderChooserWriteTheSetDiskByDisk) {
    const std::optional<std::string> disks = SmallDisks();
    if (!disks) GTEST_SKIP() << "runs with tessaron's small disks (on_small_disks.sh)";
    WriteFileBytes(dir / "film.avi", bytes);
    std::filesystem::create_directory(dir / "one");
    WriteSet(dir / "one", bytes, 1'440'000, true, "film.avi",
             "film");  // what a split into one folder writes
    Answers answers;
    answers.folders = {*disks + "/small", *disks + "/b", *disks + "/c"};
    Split(*disks + "/a/film");

    const std::string a = *disks + "/a";
    const std::string question =
        MessageWith(MessageId::NoRoomContinue,
                    {a, std::to_string(2 * 4096 + 4 * 1'441'792 + 1'003'520),
                     std::to_string(4300 * 1024), "3", "5"})
            .text;
    const std::string done =
        "Wrote 5 parts over 3 folders, each with the join script film.bat and the checksums "
        "film.sha256\n" +
        a + ": film.aa to film.ac\n" + *disks + "/b: film.ad\n" + *disks + "/c: film.ae";
    EXPECT_EQ(
        answers.boxes,
        (std::vector<BoxSeen>{
            {question, QMessageBox::Warning},
            {NoRoomMessage(*disks + "/small", 2 * 4096 + 1'441'792 + 1'003'520, 1000 * 1024).text,
             QMessageBox::Warning},
            {done, QMessageBox::Information}}));
    const std::string title = std::string(MessageText(MessageId::ChooseNextDisk));
    EXPECT_EQ(answers.chooserTitles, (std::vector<std::string>{title, title, title}));
    // Every disk holds its parts, the script and the checksum file of a split into one folder.
    EXPECT_EQ(SmallDisksAgainstOneFolder(*disks, "/", dir / "one"), std::vector<std::string>{});
}

TEST_F(SplitOverDisks, ACancelOfTheChooserKeepsTheFinishedDiskAndSaysSo) {
    const std::optional<std::string> disks = SmallDisks();
    if (!disks) GTEST_SKIP() << "runs with tessaron's small disks (on_small_disks.sh)";
    WriteFileBytes(dir / "film.avi", bytes);
    const std::string a = *disks + "/a";
    for (const std::string& name : FolderNames(a)) std::remove((a + "/" + name).c_str());
    Answers answers;  // no folder: the chooser is cancelled
    Split(a + "/film");
    ASSERT_EQ(answers.boxes.size(), 2u);
    EXPECT_EQ(answers.boxes[1], (BoxSeen{MessageWith(MessageId::CliCancelledMedia, {a}).text,
                                         QMessageBox::Information}));
    EXPECT_EQ(FolderNames(a), (std::vector<std::string>{"film.aa", "film.ab", "film.ac", "film.bat",
                                                        "film.sha256"}));
}

}  // namespace
}  // namespace tessaron::test
