// The window menu's "Контрольные суммы": off at first, remembered between runs of the
// program, and while it is on the dialog's split writes the checksum file beside the
// parts and the script, as `tessaron-cli split --checksums` does.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QSettings>
#include <string>
#include <vector>

#include "ScriptedChooser.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "checksum/ChecksumFile.h"
#include "checksum/Sha256.h"
#include "dialogs/SplitterTemplate.h"
#include "frame/Remembered.h"
#include "frame/qt/FileChooser.h"
#include "frame/qt/WindowMenu.h"

namespace tessaron::test {
namespace {

QAction* ChecksumsEntry(const ui::SplitterDialog& dialog) {
    for (QAction* action : ui::WindowMenu::Of(WindowOf(dialog))->Menu()->actions())
        if (action->data().toUInt() == ui::IDM_CHECKSUMS) return action;
    return nullptr;
}

// Forgets what an earlier test remembered, before and after the test.
class ChecksumsMenu : public testing::Test {
protected:
    ChecksumsMenu() { ui::RememberChecksums(false); }
    ~ChecksumsMenu() override { ui::RememberChecksums(false); }
};

TEST_F(ChecksumsMenu, IsOffAtFirstAndRememberedBetweenRuns) {
    {
        RunningMainDialog run;
        QAction* entry = ChecksumsEntry(run.dialog);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->text().toStdString(), "&Контрольные суммы");
        EXPECT_TRUE(entry->isCheckable());
        EXPECT_FALSE(entry->isChecked());
        entry->trigger();
        EXPECT_TRUE(entry->isChecked());
    }
    for (const bool expected : {true, false}) {
        RunningMainDialog run;  // the program started again
        QAction* entry = ChecksumsEntry(run.dialog);
        EXPECT_EQ(entry->isChecked(), expected);
        run.dialog.SendSysCommand(ui::IDM_CHECKSUMS, 0);  // as the entry does
        EXPECT_EQ(entry->isChecked(), !expected);
    }
}

// Chooses the source and the destination in turn.
// Chooses `open` as the source and `save` as the destination, each time.
std::unique_ptr<ScriptedChooser> TwoPathChooser(const std::string& open, const std::string& save) {
    auto chooser = std::make_unique<ScriptedChooser>();
    chooser->open.otherwise = ScriptedChooser::Chosen(open);
    chooser->save.otherwise = ScriptedChooser::Chosen(save);
    return chooser;
}

TEST_F(ChecksumsMenu, MakesTheSplitWriteTheChecksumFileBesideTheParts) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        TempDir dir;
        const std::string bytes = PatternBytes(2'500'000);
        WriteFileBytes(dir / "film.avi", bytes);
        RunningMainDialog run;
        if (on) run.dialog.SendSysCommand(ui::IDM_CHECKSUMS, 0);
        run.dialog.SetFileChooser(TwoPathChooser(dir / "film.avi", dir / "film"));
        std::vector<BoxSeen> boxes;
        BoxAnswerer answerer(boxes);
        for (int id : {ui::IDC_BROWSE_SOURCE, ui::IDC_BROWSE_DEST, ui::IDC_SPLIT})
            WindowOf(run.dialog).GetDlgItem<QAbstractButton>(id)->click();
        EXPECT_TRUE(boxes.empty());
        ASSERT_TRUE(PathExists(dir / "film.bat"));
        if (!on) {
            EXPECT_FALSE(PathExists(dir / "film.sha256"));
            continue;
        }
        // One line per part (1.44 MB each), then the whole file under its own name.
        const std::string expected =
            ChecksumLine({Sha256Of(bytes.substr(0, 1'440'000)), "film.aa"}) +
            ChecksumLine({Sha256Of(bytes.substr(1'440'000)), "film.ab"}) +
            ChecksumLine({Sha256Of(bytes), "film.avi"});
        EXPECT_EQ(ReadFileBytes(dir / "film.sha256"), expected);
    }
}

}  // namespace
}  // namespace tessaron::test
