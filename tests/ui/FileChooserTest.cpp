// The real file choosers, offscreen: the toolkit's own file dialog, answered by typing a
// path into its file-name field and pressing Enter, as a user or a desktop robot would.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "FileDialogAnswerer.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "frame/qt/Accessibility.h"
#include "frame/qt/FileChooser.h"

namespace tessaron::test {
namespace {

enum class Kind { Open, Save };

struct ChooserCase {
    const char* name;
    Kind kind;
    std::string typed;    // relative to the test folder; empty: cancel at once
    const char* refusal;  // a piece of the text of the box that refuses it, or nullptr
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

    bool inspected = false;
    bool refused = false;
    const std::string typed = dir / c.typed;
    FileDialogAnswerer answerer([&](QFileDialog* dialog) {
        inspected = true;
        EXPECT_EQ(WindowOf(*dialog).parentWidget(), &owner);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("All Files (*)")});
        EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
        // A path typed as soon as the dialog shows lands in its file-name field.
        EXPECT_EQ(WindowOf(*dialog).focusWidget(), dialog->findChild<QLineEdit*>("fileNameEdit"));
        if (c.kind == Kind::Open) {
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
            EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        } else {
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        }
        if (c.typed.empty()) {
            WindowOf(*dialog).reject();
        } else {
            TypePathAndEnter(dialog, QString::fromStdString(typed), &refused);
        }
    });
    // Answers the refusal, and catches a question that should not come (overwrite). A
    // screen reader names the refusal's icon by its kind.
    std::vector<BoxSeen> boxes;
    QString iconName;
    BoxAnswerer boxAnswerer(boxes, QMessageBox::Ok, [&](QMessageBox* box) {
        if (QWidget* icon = ui::BoxIconLabel(*box)) iconName = icon->accessibleName();
    });

    ui::DesktopFileChooser chooser;
    const std::optional<ui::ChosenFile> chosen =
        c.kind == Kind::Open ? chooser.ChooseOpen(&owner) : chooser.ChooseSave(&owner);

    EXPECT_TRUE(inspected);
    EXPECT_EQ(refused, c.refusal != nullptr);
    if (c.refusal) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(c.refusal), std::string::npos) << boxes[0].text;
        EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
        EXPECT_EQ(iconName.toStdString(), "Warning");
    } else {
        EXPECT_TRUE(boxes.empty());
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
        ChooserCase{"OpenAFileWithoutADot", Kind::Open, "data", nullptr, "data"},
        ChooserCase{"OpenANameWithASpace", Kind::Open, "with space.txt", nullptr, "with space.txt"},
        ChooserCase{"OpenAMissingFileIsRefused", Kind::Open, "missing", "File not found",
                    std::nullopt},
        ChooserCase{"OpenCancelled", Kind::Open, "", nullptr, std::nullopt},
        ChooserCase{"SaveANewNameWithoutAnExtension", Kind::Save, "new-base", nullptr, "new-base"},
        ChooserCase{"SaveAnExistingFileWithoutAQuestion", Kind::Save, "data", nullptr, "data"},
        ChooserCase{"SaveInAMissingFolderIsRefused", Kind::Save, "nowhere/base",
                    "nowhere\nFolder not found", std::nullopt},
        ChooserCase{"SaveCancelled", Kind::Save, "", nullptr, std::nullopt}),
    [](const testing::TestParamInfo<ChooserCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tessaron::test
