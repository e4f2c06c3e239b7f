// The form exchange over the real widgets: typed texts read by the read rules, the
// messages and the focus of a rejected field, writes that leave an unchanged field alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <limits>
#include <variant>

#include "UiTestSupport.h"
#include "dialogs/SplitterTemplate.h"

namespace tessaron::test {
namespace {

// The tests compare these texts with the whole text of the box, so any change of wording in the
// dialog must be repeated here.
constexpr const char* kNumber = "Please enter a number.";
constexpr const char* kInteger = "Please enter an integer.";
constexpr const char* kPositive = "Please enter a positive integer.";
constexpr const char* kRange = "Please enter a number between 1 and 1000000.";

// Types `text` into the edit as a user would, whatever its read-only state.
QLineEdit* Type(ui::SplitterDialog& d, int id, const std::string& text) {
    auto* edit = WindowOf(d).GetDlgItem<QLineEdit>(id);
    // A read-only QLineEdit ignores Delete and typed characters, so without this a field locked by
    // the current mode would keep its old text.
    edit->setReadOnly(false);
    edit->setFocus();
    // Delete removes the whole selection, so an empty `text`, which sends no keys afterwards,
    // leaves an empty field, as the "" row needs.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromStdString(text));
    return edit;
}

// Brings the double, int and 64-bit settings to one type, so that a single table can hold the
// expected values. An id without a case of its own falls through to the source length, so a row
// for another control needs a new case here.
double Stored(const SplitSettings& s, int id) {
    switch (id) {
        case ui::IDC_PART_SIZE:
            return s.m_dPartSize;
        case ui::IDC_KBPS:
            return s.m_dKbps;
        case ui::IDC_PART_COUNT:
            return s.m_nPartCount;
        case ui::IDC_MINUTES:
            return s.m_dMinutes;
        default:
            // Exact for the lengths below 2^53 that the rows give.
            return static_cast<double>(s.m_qwSourceLength);
    }
}

// One typed text and its outcome. In most refused rows `stored` is the value the new dialog
// started with (1.44, 2, 28.8 or 0), which shows that the refused text changed nothing.
struct ReadCase {
    int id;
    std::string typed;
    // The value stored after the read, and the message shown (none when accepted).
    double stored;
    // nullptr also means that ReadForm must return true and show no box.
    const char* message;
};

// Infinity compares equal to itself, so the overflow row can go through the same EXPECT_EQ as the
// others.
const double kInf = std::numeric_limits<double>::infinity();

// The rows sit at the edges of the rules. Overflow is accepted (1e400 becomes infinity) but
// underflow is refused (1e-400), while 0e-400 is a true zero and passes. A count that is too large
// is clamped to 2147483647, and a length of 4294967296 needs more than 32 bits. 1000000.0000001 is
// still distinct from 1000000 as a double, so it tests the upper limit closely.
const ReadCase kReadCases[] = {
    {ui::IDC_PART_SIZE, "  2.5  ", 2.5, nullptr},
    {ui::IDC_PART_SIZE, "1e3", 1000, nullptr},
    {ui::IDC_PART_SIZE, "1d3", 1000, nullptr},
    {ui::IDC_PART_SIZE, ".5", 0.5, nullptr},
    {ui::IDC_PART_SIZE, "5.", 5, nullptr},
    {ui::IDC_PART_SIZE, "0e-400", 0, nullptr},
    {ui::IDC_PART_SIZE, "1e400", kInf, nullptr},
    // 32 characters: the first 31 form the number, the letter beyond is not examined.
    {ui::IDC_PART_SIZE, "1234567890123456789012345678901x", 1234567890123456789012345678901.0,
     nullptr},
    {ui::IDC_PART_SIZE, "2,5", 1.44, kNumber},
    {ui::IDC_PART_SIZE, "1e", 1.44, kNumber},
    {ui::IDC_PART_SIZE, "1.5x", 1.44, kNumber},
    {ui::IDC_PART_SIZE, "inf", 1.44, kNumber},
    {ui::IDC_PART_SIZE, "1e-400", 1.44, kNumber},
    {ui::IDC_PART_SIZE, "", 1.44, kNumber},
    {ui::IDC_PART_COUNT, "+5", 5, nullptr},
    {ui::IDC_PART_COUNT, "-5", -5, nullptr},
    {ui::IDC_PART_COUNT, "99999999999", 2147483647, nullptr},
    {ui::IDC_PART_COUNT, "-0", 2, kInteger},
    {ui::IDC_PART_COUNT, "5.0", 2, kInteger},
    {ui::IDC_KBPS, "1e6", 1000000, nullptr},
    {ui::IDC_KBPS, "0.5", 0.5, kRange},  // stored before its range is tested
    {ui::IDC_KBPS, "1000000.0000001", 1000000.0000001, kRange},
    {ui::IDC_KBPS, "abc", 28.8, kNumber},
    {ui::IDC_MINUTES, "12.5", 12.5, nullptr},
    {ui::IDC_MINUTES, "x", 0, kNumber},
    {ui::IDC_FILE_SIZE, "4294967296", 4294967296.0, nullptr},
    {ui::IDC_FILE_SIZE, "1451698945372", 1451698945372.0, nullptr},
    {ui::IDC_FILE_SIZE, "-1", 0, kPositive},
};

TEST(FormExchangeWidgets, typed_texts_are_read_by_the_read_rules) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(std::to_string(c.id) + " \"" + c.typed + "\"");
        // A new dialog for each row: the refused rows expect the starting values, which an earlier
        // accepted row would have replaced.
        RunningMainDialog run;
        ui::SplitterDialog& d = run.dialog;
        QLineEdit* edit = Type(d, c.id, c.typed);
        // Stops here if the field did not take the text exactly, since the read would then be
        // judged on other input.
        ASSERT_EQ(edit->text().toStdString(), c.typed);
        std::vector<BoxSeen> boxes;
        // Must exist before ReadForm, which does not return until its message box is answered.
        BoxAnswerer answerer(boxes);
        const bool ok = d.ReadForm();

        // Checked for refused rows too, because a number out of range is stored although the read
        // fails.
        EXPECT_EQ(Stored(d.Settings(), c.id), c.stored);
        if (c.message == nullptr) {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        EXPECT_FALSE(ok);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_EQ(boxes[0].title, "Tessaron");
        EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
        EXPECT_EQ(boxes[0].buttons, QMessageBox::Ok);
        // Then the focus is on the failing edit with its whole text selected.
        EXPECT_EQ(WindowOf(d).focusWidget(), edit);
        // The window remembers its focus widget even while inactive; the application's focus
        // widget returns only once the window is active again after the box closes, hence the
        // wait.
        EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == edit; }));
        EXPECT_EQ(edit->selectedText(), edit->text());
        // QLineEdit reports -1 when nothing is selected, which is the case for the empty text.
        EXPECT_EQ(edit->selectionStart(), edit->text().isEmpty() ? -1 : 0);
    }
}

// Both the rate 0 and the part size "abc" would be refused, yet one box is expected. The path and
// mode are stored, then 0 is stored as the rate and fails the range 1 to 1000000, and the read
// ends there, leaving the time and the part size 1.44 as they were.
TEST(FormExchangeWidgets, a_read_stops_at_the_rate_before_the_later_fields) {
    RunningMainDialog run;
    ui::SplitterDialog& d = run.dialog;
    // Paths come from the file dialogs; the key helpers type only Latin-1.
    WindowOf(d)
        .GetDlgItem<QLineEdit>(ui::IDC_SOURCE_PATH)
        ->setText(QString::fromUtf8("/data/в пути/файл.bin"));
    QTest::mouseClick(WindowOf(d).GetDlgItem<QRadioButton>(ui::IDC_MODE_BY_TIME), Qt::LeftButton);
    Type(d, ui::IDC_KBPS, "0");
    Type(d, ui::IDC_MINUTES, "7");
    Type(d, ui::IDC_PART_SIZE, "abc");
    // The mode click has recalculated the time; the typed 7 must not replace it.
    const double minutesBefore = d.Settings().m_dMinutes;
    std::vector<BoxSeen> boxes;
    BoxAnswerer answerer(boxes);
    EXPECT_FALSE(d.ReadForm());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kRange);
    const SplitSettings& s = d.Settings();
    EXPECT_EQ(s.m_strSourcePath, "/data/в пути/файл.bin");
    EXPECT_EQ(s.m_nMode, ByTime);
    EXPECT_EQ(s.m_dKbps, 0);
    // Guards the next check: had the recalculated time been 7 already, an unchanged value would
    // prove nothing.
    EXPECT_NE(minutesBefore, 7);
    EXPECT_EQ(s.m_dMinutes, minutesBefore);
    EXPECT_EQ(s.m_dPartSize, 1.44);
    auto* kbps = WindowOf(d).GetDlgItem<QLineEdit>(ui::IDC_KBPS);
    EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == kbps; }));
    EXPECT_EQ(kbps->selectedText(), "0");
}

TEST(FormExchangeWidgets, the_same_rejection_shows_its_message_on_every_read) {
    RunningMainDialog run;
    Type(run.dialog, ui::IDC_PART_SIZE, "abc");
    for (int read = 0; read < 2; ++read) {
        // A new list for each pass, so that the size of 1 counts the boxes of that read alone. The
        // text "abc" stays in the field between the passes.
        std::vector<BoxSeen> boxes;
        BoxAnswerer answerer(boxes);
        EXPECT_FALSE(run.dialog.ReadForm());
        ASSERT_EQ(boxes.size(), 1u) << "read " << read;
        EXPECT_EQ(boxes[0].text, kNumber);
    }
}

TEST(FormExchangeWidgets, a_write_leaves_the_caret_and_selection_of_unchanged_fields) {
    RunningMainDialog run;
    ui::SplitterDialog& d = run.dialog;
    auto* partSize = WindowOf(d).GetDlgItem<QLineEdit>(ui::IDC_PART_SIZE);
    auto* kbps = WindowOf(d).GetDlgItem<QLineEdit>(ui::IDC_KBPS);
    // In "1.44", two characters from position 1.
    partSize->setSelection(1, 2);  // ".4"
    kbps->setCursorPosition(1);
    // Calling setText, even with the same text, would drop the selection and move the caret to the
    // end, so the write has to compare before it replaces.
    d.WriteForm();
    d.WriteForm();
    EXPECT_EQ(partSize->selectedText(), ".4");
    EXPECT_EQ(partSize->selectionStart(), 1);
    EXPECT_EQ(kbps->cursorPosition(), 1);

    // Differs from 1.44, so this field is replaced, and its text is rounded to 1.000001.
    d.Settings().m_dPartSize = 1.0000009999999999;
    // ReadForm would refuse a rate of 0; a write does not test the range.
    d.Settings().m_dKbps = 0;  // shown without any message
    std::vector<BoxSeen> boxes;
    BoxAnswerer answerer(boxes);
    d.WriteForm();
    EXPECT_EQ(partSize->text(), "1.000001");
    EXPECT_EQ(kbps->text(), "0");
    EXPECT_TRUE(boxes.empty());

    // A replaced text shows its start, as a long value in a narrow field must.
    d.Settings().m_dMinutes = 0.8333333333333334;
    d.WriteForm();
    // setText leaves the caret at the end, so the write must move it back to the start.
    EXPECT_EQ(WindowOf(d).GetDlgItem<QLineEdit>(ui::IDC_MINUTES)->cursorPosition(), 0);
    EXPECT_EQ(partSize->cursorPosition(), 0);
}

TEST(FormExchangeWidgets, radio_groups_are_written_and_read_by_position) {
    RunningMainDialog run;
    ui::SplitterDialog& d = run.dialog;
    d.Settings().m_nMode = ByTime;
    d.Settings().m_nUnit = Bytes;
    d.WriteForm();
    EXPECT_TRUE(WindowOf(d).GetDlgItem<QRadioButton>(ui::IDC_MODE_BY_TIME)->isChecked());
    EXPECT_TRUE(WindowOf(d).GetDlgItem<QRadioButton>(ui::IDC_UNIT_BYTES)->isChecked());
    EXPECT_FALSE(WindowOf(d).GetDlgItem<QRadioButton>(ui::IDC_UNIT_MB)->isChecked());

    // No button stands at position 7, so the write must clear the whole group, although an
    // exclusive group normally keeps one button checked.
    d.Settings().m_nMode = static_cast<SplitMode>(7);
    d.WriteForm();
    for (int id : {ui::IDC_MODE_BY_SIZE, ui::IDC_MODE_BY_COUNT, ui::IDC_MODE_BY_TIME}) {
        EXPECT_FALSE(WindowOf(d).GetDlgItem<QRadioButton>(id)->isChecked()) << id;
    }
    // A group with nothing checked is no error: the read succeeds and stores -1, and the unit
    // group is read independently.
    EXPECT_TRUE(d.ReadForm());
    EXPECT_EQ(d.Settings().m_nMode, -1);
    EXPECT_EQ(d.Settings().m_nUnit, Bytes);

    // A click checks a button of a cleared group again.
    QTest::mouseClick(WindowOf(d).GetDlgItem<QRadioButton>(ui::IDC_MODE_BY_COUNT), Qt::LeftButton);
    EXPECT_TRUE(d.ReadForm());
    EXPECT_EQ(d.Settings().m_nMode, ByCount);
}

TEST(FormExchangeWidgets, no_click_reaches_a_handler_while_an_exchange_runs) {
    RunningMainDialog run;
    ui::SplitterDialog& d = run.dialog;
    Type(d, ui::IDC_PART_SIZE, "abc");
    auto* exit = WindowOf(d).GetDlgItem<QPushButton>(ui::IDCANCEL);
    std::vector<BoxSeen> boxes;
    // The callback runs while the box is open, which is in the middle of ReadForm.
    BoxAnswerer answerer(boxes, QMessageBox::Ok, [&](QMessageBox*) {
        EXPECT_TRUE(d.IsExchanging());
        // click() calls its handlers before it returns, so a click that got through would have
        // ended the dialog by the time the read finishes.
        exit->click();  // the exit command would end the dialog
    });
    EXPECT_FALSE(d.ReadForm());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(d.IsEnded());
    EXPECT_FALSE(d.IsExchanging());
    // The same click now works, which shows that the running exchange held back the first one and
    // not the state of the button.
    exit->click();
    EXPECT_TRUE(d.IsEnded());
}

}  // namespace
}  // namespace tessaron::test
