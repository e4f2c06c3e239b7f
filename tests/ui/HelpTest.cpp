// F1: the help request that reaches the viewer, the topics of windows and numbered
// messages, and the message when the viewer cannot be started.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <string_view>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "dialogs/SplitterTemplate.h"
#include "frame/qt/DialogWindow.h"

namespace tessaron::test {
namespace {

// A window's help topic is 0x20000 plus its number and a numbered message's topic is 0x30000 plus
// its number, so the two kinds stay apart. Here 131072 + 102 = 131174.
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
    // This check has to come before the plain F1, or a request made by a modified key could pass
    // for the expected one.
    EXPECT_TRUE(run.helpRequests.empty());
    QTest::keyClick(focus, Qt::Key_F1);
    ASSERT_EQ(run.helpRequests.size(), 1u);
    EXPECT_EQ(run.helpRequests[0].file, "/opt/tessaron-1.1/bin/tessaron.HLP");
    EXPECT_EQ(run.helpRequests[0].topic, kMainTopic);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the wait cursor has ended
}

// F1 is pressed while the message box is up, so the topic depends on the message and not on the
// dialog beneath it. For 61841 it is 196608 + 61841 = 258449.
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
        auto* kbps = WindowOf(run.dialog).GetDlgItem<QLineEdit>(ui::IDC_KBPS);
        kbps->setText(c.typed);
        std::vector<BoxSeen> boxes;
        // The answerer must exist before the box opens, because the call that shows a modal box
        // returns only once the box is answered. It presses F1 over the box first and then gives
        // OK.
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
    // The first value, 100, is where the expected topic comes from: 0x20000 + 100 = 131172.
    static constexpr ui::DialogTemplate kBox{
        100,  "Box", 202, 100, "MS Sans Serif", 8, ui::window::kCaption | ui::window::kSysMenu,
        kRows};
    RunningMainDialog run;
    ui::Dialog box(kBox, &run.dialog);
    box.Create();
    WindowOf(box).show();
    QApplication::setActiveWindow(&WindowOf(box));
    // Activation may come some time after it is asked for, so the key is sent once the box really
    // is the active window.
    ASSERT_TRUE(WaitFor([&] { return WindowOf(box).isActiveWindow(); }));
    QTest::keyClick(WindowOf(box).GetDlgItem(ui::IDOK), Qt::Key_F1);
    ASSERT_EQ(run.helpRequests.size(), 1u);
    EXPECT_EQ(run.helpRequests[0].topic, 131172u);
}

// The replacement viewer records a request and reports failure. F1 pressed over the resulting
// warning must not reach the viewer, or a second request and another box would follow.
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
    EXPECT_TRUE(WindowOf(run.dialog).isVisible());
}

// A handler for files that writes its arguments, one per line, to `record` and does
// nothing else.
std::string RecordingHandler(const TempDir& dir, const std::string& record) {
    const std::string handler = dir / "handler";
    // The script prints the argument count first and then the arguments, as printf repeats its
    // format for each one. It fills a .tmp file and renames it, so a test that waits for `record`
    // to exist never reads a half-written file.
    WriteFileBytes(handler, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + record +
                                ".tmp\"\nmv \"" + record + ".tmp\" \"" + record + "\"\n");
    std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
    return handler;
}

// The `id` attribute that opens a section of a guide page.
std::string SectionStart(const std::string& section) {
    // The closing quote is part of the match, so message-6184 does not find message-61843.
    return "<section id=\"" + section + "\">";
}

// The section `id` of a page: from its start to the start of the next section, or to
// the end of the page; empty when the page has no such section.
std::string SectionOf(const std::string& page, const std::string& id) {
    const std::size_t start = page.find(SectionStart(id));
    if (start == std::string::npos) return {};
    // Searching from start + 1 skips the section's own tag, which would otherwise be found again
    // and give an empty result.
    const std::size_t end = page.find("<section ", start + 1);
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// `text` as HTML shows it.
std::string HtmlEscaped(std::string_view text) {
    // A single pass over the source characters keeps the ampersand of an entity just written from
    // being escaped again. Quotes stay as they are.
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The guide that the built program finds from its own folder.
std::string BuiltGuide() {
    // A program at x/bin/tessaron gives x/bin/tessaron.HLP and from that
    // x/bin/../share/help/C/tessaron.
    return app::GuideFolderFor(app::HelpFilePathFor(TESSARON_BUILT_PROGRAM));
}

TEST(GuidePlace, is_the_section_of_the_window_or_message_and_else_the_contents) {
    // Window 999, message number 0 and topic 0 have no place of their own and fall back to the
    // contents page with an empty section. The section's name carries the message number in
    // decimal: 61856 + 13 gives message-61869.
    const std::pair<unsigned, app::GuidePlace> cases[] = {
        {kMainTopic, {"dialog.html", "main-dialog"}},
        {131172, {"dialog.html", "about-box"}},
        {0x20000 + 130, {"receiving.html", "linux"}},  // the join window
        {0x30000 + 61843, {"messages.html", "message-61843"}},
        {0x30000 + 61856 + 13, {"messages.html", "message-61869"}},
        {0x20000 + 999, {"index.html", ""}},
        {0x30000, {"index.html", ""}},
        {0, {"index.html", ""}},
    };
    for (const auto& [topic, place] : cases) EXPECT_EQ(app::GuidePlaceFor(topic), place) << topic;
}

TEST(GuideFolder, lies_in_the_data_folder_beside_the_program_folder) {
    // The help file's folder is followed by ../share/help/C and the file name without .HLP. The ..
    // stays unresolved in the result, and a bare file name gives a path that starts with it.
    const std::pair<std::string, std::string> cases[] = {
        {"/usr/bin/tessaron.HLP", "/usr/bin/../share/help/C/tessaron"},
        {"/opt/t-1.1/bin/tessaron.HLP", "/opt/t-1.1/bin/../share/help/C/tessaron"},
        {"/x/.hidden.HLP", "/x/../share/help/C/.hidden"},
        {"relative.HLP", "../share/help/C/relative"},
    };
    for (const auto& [help, folder] : cases) EXPECT_EQ(app::GuideFolderFor(help), folder);
}

TEST(Guide, has_a_section_for_every_numbered_message_that_quotes_its_text) {
    const std::string folder = BuiltGuide();
    int numbered = 0;
    for (std::size_t i = 0; i < MessageCount(); ++i) {
        const auto id = static_cast<MessageId>(i);
        const unsigned number = MessageHelpNumber(id);
        if (number == 0) continue;
        ++numbered;
        const app::GuidePlace place = app::GuidePlaceFor(0x30000 + number);
        const std::string section =
            SectionOf(ReadFileBytes(folder + "/" + place.page), place.section);
        ASSERT_FALSE(section.empty()) << "no section " << place.section << " in " << place.page;
        // Every fixed piece of the text, between its values, as the section shows it.
        const std::string_view text = MessageText(id);
        std::size_t from = 0;
        while (from < text.size()) {
            std::size_t value = text.find('%', from);
            // After the last value the piece runs to the end of the text. "Rate %1 of %2" gives
            // "Rate " and " of "; `from` then reaches 13, the length, and the loop ends.
            if (value == std::string_view::npos) value = text.size();
            const std::string piece = HtmlEscaped(text.substr(from, value - from));
            // A text that begins with a value, or has two side by side, yields an empty piece,
            // which find would match anywhere and so prove nothing.
            if (!piece.empty()) {
                EXPECT_NE(section.find(piece), std::string::npos) << piece;
            }
            from = value + 2;  // past %1 to %9
        }
    }
    // Keeps the loop from passing on nothing: if no message had a number, none of the checks above
    // would run.
    EXPECT_GE(numbered, 19);  // the form's four rejections and the file failures
    for (const unsigned topic : {kMainTopic, 131172u}) {
        const app::GuidePlace place = app::GuidePlaceFor(topic);
        EXPECT_FALSE(SectionOf(ReadFileBytes(folder + "/" + place.page), place.section).empty())
            << place.section;
    }
}

TEST(HelpKey, f1_opens_the_guide_at_the_main_dialog_with_the_desktop_handler) {
    TempDir dir;
    const std::string record = dir / "argv.txt";
    RunningMainDialog run;
    run.app.StartUp(TESSARON_BUILT_PROGRAM);
    run.app.SetHelpViewer(std::make_unique<app::DesktopHelpViewer>(RecordingHandler(dir, record)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    ASSERT_TRUE(WaitFor([&] { return PathExists(record); }));
    // The link carries the resolved path, without bin/.., so the expected path is resolved too;
    // canonical throws if the page does not exist.
    const std::string page = std::filesystem::canonical(BuiltGuide() + "/dialog.html").string();
    EXPECT_EQ(ReadFileBytes(record), "1\nfile://" + page + "#main-dialog\n");
    EXPECT_NE(ReadFileBytes(page).find(SectionStart("main-dialog")), std::string::npos);
}

TEST(DesktopHelpViewer, starts_the_handler_with_one_link_and_no_shell) {
    TempDir dir;
    // The program's folder and the guide beside it, under names that a shell would take
    // apart.
    const std::string odd = dir / "odd name; touch pwned $(id)";
    std::filesystem::create_directories(odd + "/bin");
    const std::string guide = app::GuideFolderFor(odd + "/bin/tessaron.HLP");
    std::filesystem::create_directories(guide);
    // Empty pages are enough, as the viewer needs the page to exist and not a section in it.
    // dialog.html is left out for the failing call further down.
    for (const char* page : {"index.html", "messages.html"}) WriteFileBytes(guide + "/" + page, "");
    const std::string record = dir / "argv.txt";
    app::DesktopHelpViewer desktop(RecordingHandler(dir, record));

    const std::string messages = std::filesystem::canonical(guide + "/messages.html").string();
    ASSERT_TRUE(desktop.ShowTopic(odd + "/bin/tessaron.HLP", 0x30000 + 61858));
    ASSERT_TRUE(WaitFor([&] { return PathExists(record); }));
    // The record is the count line, the link and a newline: substr(2) drops the first and trimmed
    // the last. Reading it as a QUrl lets toLocalFile undo the percent encoding of the odd
    // characters before the paths are compared.
    const QUrl link(QString::fromStdString(ReadFileBytes(record).substr(2)).trimmed());
    EXPECT_EQ(ReadFileBytes(record).substr(0, 2), "1\n");
    EXPECT_EQ(link.toLocalFile().toStdString(), messages);
    EXPECT_EQ(link.fragment().toStdString(), "message-61858");
    // A shell would have run the touch inside the folder's name, leaving its file in the working
    // folder; both likely places are checked.
    EXPECT_FALSE(PathExists(dir / "pwned"));
    EXPECT_FALSE(PathExists("pwned"));

    // No handler program, or no page for the topic: the viewer cannot be started.
    EXPECT_FALSE(app::DesktopHelpViewer(dir / "no-such-handler")
                     .ShowTopic(odd + "/bin/tessaron.HLP", 0x30000 + 61858));
    EXPECT_FALSE(desktop.ShowTopic(odd + "/bin/tessaron.HLP", kMainTopic));  // no dialog.html
    // Topic 0 leads to index.html, but the guide folder that belongs to elsewhere.HLP was not
    // created, so there is no page to open.
    EXPECT_FALSE(desktop.ShowTopic(dir / "elsewhere.HLP", 0));
}

}  // namespace
}  // namespace tessaron::test
