// The real file choosers, offscreen: the toolkit's own file dialog, answered by typing a
// path into its file-name field and pressing Enter, as a user or a desktop robot would.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "ModalDriver.h"
#include "TestSupport.h"
#include "ui/FileChooser.h"

namespace tessaron::test {
namespace {

enum class Kind { Open, Save };

struct ChooserCase {
    const char* name;
    Kind kind;
    std::string typed;  // relative to the test folder; empty: cancel at once
    // Answers to the windows that follow the typed path (its refusal, then Cancel).
    std::vector<std::string> refusals;      // the start of each refusal's text
    std::optional<std::string> chosenName;  // none: the chooser answers Cancel
};

void PrintTo(const ChooserCase& c, std::ostream* os) {
    *os << c.name;
}

class FileChooserTest : public testing::TestWithParam<ChooserCase> {};

TEST_P(FileChooserTest, AcceptsWhatTheKindAllowsAndNothingOnCancel) {
    const ChooserCase& c = GetParam();
    TempDir dir;
    WriteFileBytes(dir / "data", "no dot");
    WriteFileBytes(dir / "with space.txt", "x");
    QWidget owner;
    owner.show();

    ModalDriver modals;
    const auto inspect = [&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parentWidget(), &owner);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("All Files (*)")});
        EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
        // A path typed as soon as the dialog shows lands in its file-name field.
        EXPECT_EQ(dialog->focusWidget(), dialog->findChild<QLineEdit*>("fileNameEdit"));
        if (c.kind == Kind::Open) {
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
            EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        } else {
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        }
    };
    const std::string typed = dir / c.typed;
    modals.Then(ModalDriver::Inspect(
        inspect, c.typed.empty() ? ModalDriver::Cancel() : ModalDriver::TypePathAndEnter(typed)));
    for (std::size_t i = 0; i < c.refusals.size(); ++i) {
        modals.Then(ModalDriver::Press(QMessageBox::Ok));
    }
    if (!c.refusals.empty()) modals.Then(ModalDriver::Cancel());

    ui::DesktopFileChooser chooser;
    const std::optional<ui::ChosenFile> chosen =
        c.kind == Kind::Open ? chooser.ChooseOpen(&owner) : chooser.ChooseSave(&owner);

    EXPECT_EQ(modals.Pending(), 0u);
    const std::vector<SeenModal>& seen = modals.Seen();
    ASSERT_EQ(seen.size(), 1 + c.refusals.size() + (c.refusals.empty() ? 0 : 1));
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i].expected) << i;
    for (std::size_t i = 0; i < c.refusals.size(); ++i) {
        EXPECT_EQ(seen[1 + i].type, "QMessageBox");
        EXPECT_NE(seen[1 + i].text.find(c.refusals[i]), std::string::npos) << seen[1 + i].text;
    }
    ASSERT_EQ(chosen.has_value(), c.chosenName.has_value());
    if (chosen) {
        EXPECT_EQ(chosen->path, dir / *c.chosenName);
        EXPECT_EQ(chosen->name, *c.chosenName);
    }
    if (c.kind == Kind::Save) {
        EXPECT_FALSE(PathExists(dir / "new-base"));  // nothing is created
    }
}

INSTANTIATE_TEST_SUITE_P(
    DesktopFileChooser, FileChooserTest,
    testing::Values(
        ChooserCase{"OpenAFileWithoutADot", Kind::Open, "data", {}, "data"},
        ChooserCase{"OpenANameWithASpace", Kind::Open, "with space.txt", {}, "with space.txt"},
        ChooserCase{
            "OpenAMissingFileIsRefused", Kind::Open, "missing", {"File not found"}, std::nullopt},
        ChooserCase{"OpenCancelled", Kind::Open, "", {}, std::nullopt},
        ChooserCase{"SaveANewNameWithoutAnExtension", Kind::Save, "new-base", {}, "new-base"},
        ChooserCase{"SaveAnExistingFileWithoutAQuestion", Kind::Save, "data", {}, "data"},
        ChooserCase{"SaveInAMissingFolderIsRefused",
                    Kind::Save,
                    "nowhere/base",
                    {"nowhere\nFolder not found"},
                    std::nullopt},
        ChooserCase{"SaveCancelled", Kind::Save, "", {}, std::nullopt}),
    [](const testing::TestParamInfo<ChooserCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessaron::test
