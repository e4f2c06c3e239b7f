// F1: the help request that reaches the viewer, the topics of windows and numbered
// messages, and the message when the viewer cannot be started.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "ui/SplitterTemplate.h"
#include "ui/TemplateDialog.h"

namespace tessaron::test {
namespace {

constexpr unsigned kMainTopic = 131174;  // 0x20000 + 102

TEST(HelpFile, is_the_program_path_with_the_extension_replaced) {
    const std::pair<std::string, std::string> cases[] = {
        {"/usr/bin/tessaron", "/usr/bin/tessaron.HLP"},
        {"/opt/t-1.1/bin/tessaron", "/opt/t-1.1/bin/tessaron.HLP"},
        {"/x/Tessaron.exe", "/x/Tessaron.HLP"},
        {"/x/a.b.c", "/x/a.b.HLP"},
        {"/x/.hidden", "/x/.hidden.HLP"},
    };
    for (const auto& [program, help] : cases) EXPECT_EQ(app::HelpFilePathFor(program), help);
}

TEST(HelpKey, f1_asks_for_the_main_dialog_topic_and_modified_f1_for_nothing) {
    RunningMainDialog run;
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_F1, Qt::ShiftModifier);
    QTest::keyClick(focus, Qt::Key_F1, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_F1, Qt::AltModifier);
    EXPECT_TRUE(run.helpRequests.empty());
    QTest::keyClick(focus, Qt::Key_F1);
    ASSERT_EQ(run.helpRequests.size(), 1u);
    EXPECT_EQ(run.helpRequests[0].file, "/opt/tessaron-1.1/bin/tessaron.HLP");
    EXPECT_EQ(run.helpRequests[0].topic, kMainTopic);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the wait cursor has ended
}

TEST(HelpKey, f1_over_a_message_asks_for_the_message_topic_when_it_is_numbered) {
    struct Case {
        const char* typed;  // into the rate
        unsigned topic;
    };
    const Case cases[] = {
        {"abc", 0x30000 + 61841},  // "Please enter a number."
        {"0", 0x30000 + 61843},    // the rate's range
    };
    for (const Case& c : cases) {
        RunningMainDialog run;
        auto* kbps = run.dialog.GetDlgItem<QLineEdit>(ui::IDC_KBPS);
        kbps->setText(c.typed);
        std::vector<BoxSeen> boxes;
        BoxAnswerer answerer(boxes, QMessageBox::Ok,
                             [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_F1); });
        EXPECT_FALSE(run.dialog.ReadForm());
        ASSERT_EQ(run.helpRequests.size(), 1u) << c.typed;
        EXPECT_EQ(run.helpRequests[0].topic, c.topic);
    }

    // The program's own messages are not numbered: the dialog that owns them answers.
    RunningMainDialog run;
    std::vector<BoxSeen> boxes;
    BoxAnswerer answerer(boxes, QMessageBox::Ok,
                         [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_F1); });
    run.dialog.ShowMessage(MessageOf(MessageId::ChooseInput), MessageKind::Warning);
    ASSERT_EQ(run.helpRequests.size(), 1u);
    EXPECT_EQ(run.helpRequests[0].topic, kMainTopic);
}

TEST(HelpKey, a_dialog_over_the_main_dialog_answers_with_its_own_topic) {
    static constexpr ui::ControlTemplate kRows[] = {
        {ui::IDOK, ui::ControlKind::PushButton, "OK", 27, 79, 150, 14, ui::style::kTabStop},
    };
    static constexpr ui::DialogTemplate kBox{
        100,  "Box", 202, 100, "MS Sans Serif", 8, ui::window::kCaption | ui::window::kSysMenu,
        kRows};
    RunningMainDialog run;
    ui::TemplateDialog box(kBox, &run.dialog);
    box.Create();
    box.show();
    QApplication::setActiveWindow(&box);
    ASSERT_TRUE(WaitFor([&] { return box.isActiveWindow(); }));
    QTest::keyClick(box.GetDlgItem(ui::IDOK), Qt::Key_F1);
    ASSERT_EQ(run.helpRequests.size(), 1u);
    EXPECT_EQ(run.helpRequests[0].topic, 131172u);
}

TEST(HelpKey, a_viewer_that_cannot_start_is_reported_and_f1_rests_meanwhile) {
    RunningMainDialog run;
    std::vector<RecordingHelpViewer::Request> requests;
    run.app.SetHelpViewer(std::make_unique<RecordingHelpViewer>(requests, false));
    std::vector<BoxSeen> boxes;
    BoxAnswerer answerer(boxes, QMessageBox::Ok,
                         [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_F1); });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(requests.size(), 1u);  // the F1 over the message asked for nothing
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Failed to launch help.");
    EXPECT_EQ(boxes[0].title, "Tessaron");
    EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes[0].buttons, QMessageBox::Ok);
    EXPECT_TRUE(run.dialog.isVisible());
}

TEST(DesktopHelpViewer, starts_the_viewer_with_the_file_as_one_argument_and_no_shell) {
    TempDir dir;
    const std::string help = dir / "odd name; touch pwned $(id).HLP";
    WriteFileBytes(help, "help");
    const std::string record = dir / "argv.txt";
    const std::string viewer = dir / "viewer";
    WriteFileBytes(viewer, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" + record +
                               ".tmp\"\nmv \"" + record + ".tmp\" \"" + record + "\"\n");
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);

    app::DesktopHelpViewer desktop(viewer);
    ASSERT_TRUE(desktop.ShowTopic(help, kMainTopic));
    ASSERT_TRUE(WaitFor([&] { return PathExists(record); }));
    EXPECT_EQ(ReadFileBytes(record), "1|" + help);
    EXPECT_FALSE(PathExists(dir / "pwned"));

    // No viewer program, or no help file: the viewer cannot be started.
    EXPECT_FALSE(app::DesktopHelpViewer(dir / "no-such-viewer").ShowTopic(help, kMainTopic));
    EXPECT_FALSE(desktop.ShowTopic(dir / "missing.HLP", kMainTopic));
}

}  // namespace
}  // namespace tessaron::test
