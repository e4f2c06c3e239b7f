// The main dialog as the program shows it: layout, defaults, keys, message boxes, the
// wait cursor, the start and end of the program.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "UiTestSupport.h"
#include "dialogs/SplitterTemplate.h"

namespace tessaron::test {
namespace {

using ui::SplitterDialog;

// Gives UTF-8, the encoding the narrow Cyrillic literals in this file are compared in, so that a
// failed EXPECT_EQ compares and prints plain std::string values.
std::string Utf8(const QString& s) {
    return s.toStdString();
}

// The five classes are separate branches of the widget tree, none derived from another, so the
// order of the casts decides nothing. A null pointer fails the casts too and ends at "?", which
// matches no kind in kExpected and so fails the comparison instead of crashing.
std::string KindOf(QWidget* w) {
    if (qobject_cast<QRadioButton*>(w)) return "radio";
    if (qobject_cast<QPushButton*>(w)) return "push";
    if (qobject_cast<QLineEdit*>(w)) return "edit";
    if (qobject_cast<QGroupBox*>(w)) return "group box";
    if (qobject_cast<QLabel*>(w)) return "label";
    return "?";
}

// The cast to QAbstractButton covers push and radio buttons alike. Button texts come back with
// their "&" access-key marks, which is why the table spells them out. An edit yields "" here, so
// the control test reads an edit's text itself.
std::string TextOf(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return Utf8(b->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) return Utf8(g->title());
    if (auto* l = qobject_cast<QLabel*>(w)) return Utf8(l->text());
    return "";
}

// The id travels with the widget as the dynamic property "controlId". A widget without the
// property gives 0, and so does null, so a lost focus shows up as a readable mismatch against the
// expected id. It differs from the -1 that labels and group boxes must carry.
int IdOf(QWidget* w) {
    return w ? w->property("controlId").toInt() : 0;
}

TEST(MainDialog, opens_with_the_defaults_and_the_focus_on_the_source_button) {
    RunningMainDialog run;
    SplitterDialog& d = run.dialog;

    EXPECT_EQ(Utf8(WindowOf(d).windowTitle()), "Tessaron");
    EXPECT_EQ(WindowOf(d).GetDlgItem<QLineEdit>(ui::IDC_SOURCE_PATH)->text(), "");
    EXPECT_EQ(WindowOf(d).GetDlgItem<QLineEdit>(ui::IDC_DEST_PATH)->text(), "");
    EXPECT_TRUE(WindowOf(d).GetDlgItem<QRadioButton>(ui::IDC_MODE_BY_SIZE)->isChecked());
    EXPECT_FALSE(WindowOf(d).GetDlgItem<QRadioButton>(ui::IDC_MODE_BY_COUNT)->isChecked());
    EXPECT_FALSE(WindowOf(d).GetDlgItem<QRadioButton>(ui::IDC_MODE_BY_TIME)->isChecked());
    EXPECT_FALSE(WindowOf(d).GetDlgItem<QRadioButton>(ui::IDC_UNIT_BYTES)->isChecked());
    EXPECT_FALSE(WindowOf(d).GetDlgItem<QRadioButton>(ui::IDC_UNIT_KB)->isChecked());
    EXPECT_TRUE(WindowOf(d).GetDlgItem<QRadioButton>(ui::IDC_UNIT_MB)->isChecked());
    EXPECT_EQ(WindowOf(d).GetDlgItem<QLineEdit>(ui::IDC_KBPS)->text(), "28.8");
    EXPECT_EQ(WindowOf(d).GetDlgItem<QLineEdit>(ui::IDC_PART_COUNT)->text(), "2");
    EXPECT_EQ(WindowOf(d).GetDlgItem<QLineEdit>(ui::IDC_PART_SIZE)->text(), "1.44");
    EXPECT_EQ(WindowOf(d).GetDlgItem<QLineEdit>(ui::IDC_MINUTES)->text(), "0");
    EXPECT_EQ(WindowOf(d).GetDlgItem<QLineEdit>(ui::IDC_FILE_SIZE)->text(), "0");

    // This is also the starting point the Tab test counts from: its first Tab lands on 1006, the
    // stop after this button.
    EXPECT_EQ(IdOf(QApplication::focusWidget()), ui::IDC_BROWSE_SOURCE);

    // Centred on the screen, at the template's size, with the program's icon in both sizes.
    // (The window's frame may shift its client area by the frame's width.)
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame's width on each side, taken as the gap between the outer and the client rectangle.
    // It is 0 on a side where the platform draws no frame.
    const QMargins frame(WindowOf(d).geometry().left() - WindowOf(d).frameGeometry().left(),
                         WindowOf(d).geometry().top() - WindowOf(d).frameGeometry().top(),
                         WindowOf(d).frameGeometry().right() - WindowOf(d).geometry().right(),
                         WindowOf(d).frameGeometry().bottom() - WindowOf(d).geometry().bottom());
    // The widest side bounds how far the client area can sit off centre when the whole framed
    // window is centred; the 1 absorbs the integer halving in center(). With a 30 pixel title bar
    // and no other border the slack is 31, without a frame it is 1.
    const int slack = std::max({frame.left(), frame.top(), frame.right(), frame.bottom()}) + 1;
    EXPECT_LE(std::abs(WindowOf(d).geometry().center().x() - screen.center().x()), slack);
    EXPECT_LE(std::abs(WindowOf(d).geometry().center().y() - screen.center().y()), slack);
    // Pixel sizes depend on the dialog font, so the size is compared after conversion back to
    // dialog units. It agrees with the control table: the bottom right button ends at 211 + 50 =
    // 261 and 181 + 14 = 195, which leaves a margin of 7 on both sides.
    EXPECT_EQ(WindowOf(d).Units().FromPixels(QRect(QPoint(0, 0), WindowOf(d).size())),
              QRect(0, 0, 268, 202));
    const QList<QSize> sizes = WindowOf(d).windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));

    // A close box and a title, no minimise or maximise box, no owner (own taskbar entry).
    const Qt::WindowFlags flags = WindowOf(d).windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(WindowOf(d).parentWidget(), nullptr);
    // Compared for equality because Qt::Dialog contains the Qt::Window bit: a mere flag test would
    // pass for a dialog-type window as well.
    EXPECT_EQ(WindowOf(d).windowType(), Qt::Window);
    EXPECT_EQ(WindowOf(d).minimumSize(), WindowOf(d).maximumSize());  // a fixed dialog frame

    // No push button is a default button.
    for (QPushButton* b : WindowOf(d).findChildren<QPushButton*>()) {
        EXPECT_FALSE(b->isDefault()) << Utf8(b->text());
        // autoDefault is checked separately since Qt lets such a button become the default when it
        // takes the focus, even though isDefault() is false now. Enter in an edit could then press
        // it.
        EXPECT_FALSE(b->autoDefault()) << Utf8(b->text());
    }
}

// One expected control. The text is UTF-8 with the "&" marks, and the rectangle is in dialog units
// measured from the window's client corner, also for controls drawn inside a group box.
struct Row {
    // -1 marks the labels and group boxes, which share it, so the row's position and not its id
    // identifies a control.
    int id;
    const char* kind;
    const char* text;
    int x, y, w, h;
    // Independent of readOnly: 1014 is read-only and still a tab stop, while 1003 is read-only and
    // is not.
    bool tabStop;
    // Has a meaning for edits; rows of another kind must hold false, which the test checks as
    // well.
    bool readOnly;
};

// Every control in template order, as the widgets show it; geometry is read back from
// pixels into dialog units through the dialog font's metrics.
const Row kExpected[] = {
    {-1, "label", "Начальный файл", 7, 7, 58, 14, false, false},
    {1003, "edit", "", 75, 7, 127, 14, false, true},
    {1005, "push", "&Путь", 211, 7, 50, 14, true, false},
    {1004, "edit", "", 75, 30, 127, 14, false, true},
    {1006, "push", "П&уть", 211, 30, 50, 14, true, false},
    {-1, "group box", "Информация начального файла", 7, 55, 254, 40, false, false},
    {-1, "label", "Размер файла:", 59, 69, 55, 14, false, false},
    {1023, "edit", "0", 119, 71, 64, 14, false, true},
    {-1, "label", "Байт", 187, 69, 20, 14, false, false},
    {-1, "group box", "Свойства разреза", 7, 100, 254, 73, false, false},
    {2000, "radio", "&Размер каждой части", 11, 113, 88, 14, true, false},
    {1016, "edit", "1.44", 102, 113, 58, 14, true, false},
    {2001, "radio", "&Число частей", 11, 133, 66, 14, true, false},
    {1014, "edit", "2", 102, 133, 58, 14, true, true},
    {2002, "radio", "&Время передачи", 11, 154, 74, 14, true, false},
    {1015, "edit", "0", 102, 154, 58, 14, true, true},
    {1021, "edit", "28.8", 189, 155, 37, 14, true, true},
    {1017, "radio", "Б&айт", 166, 113, 34, 14, false, false},
    {1018, "radio", "&КБ", 204, 113, 26, 14, false, false},
    {1019, "radio", "&МБ", 233, 113, 24, 14, false, false},
    {-1, "label", "минут", 164, 154, 23, 14, false, false},
    {-1, "label", "kbps", 236, 154, 18, 14, false, false},
    {1008, "push", "Выч&ислить", 99, 181, 50, 14, true, false},
    {1007, "push", "Ра&зрезать", 155, 181, 50, 14, true, false},
    {2, "push", "В&ыход", 211, 181, 50, 14, true, false},
    {-1, "label", "Конечный файл", 7, 32, 58, 14, false, false},
};

// Row i is matched with ControlAt(i), so the order of the table is part of what is tested: moving
// a row or a control breaks the rows after it.
TEST(MainDialog, has_the_26_controls_of_its_template) {
    RunningMainDialog run;
    SplitterDialog& d = run.dialog;
    // An ASSERT, because the loop below uses the table's index for the dialog's controls and must
    // not run past either list.
    ASSERT_EQ(WindowOf(d).ControlCount(), std::size(kExpected));
    for (std::size_t i = 0; i < std::size(kExpected); ++i) {
        const Row& row = kExpected[i];
        QWidget* w = WindowOf(d).ControlAt(i);
        // The trace counts from 1 while ControlAt counts from 0: a failure reported as "control 26
        // (-1)" is ControlAt(25), the destination label.
        SCOPED_TRACE("control " + std::to_string(i + 1) + " (" + std::to_string(row.id) + ")");
        EXPECT_EQ(IdOf(w), row.id);
        EXPECT_EQ(KindOf(w), row.kind);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            EXPECT_EQ(Utf8(edit->text()), row.text);
            EXPECT_EQ(edit->isReadOnly(), row.readOnly);
            EXPECT_TRUE(edit->hasFrame());
        } else {
            EXPECT_EQ(TextOf(w), row.text);
            EXPECT_FALSE(row.readOnly);
        }
        // geometry() is relative to the parent, so this also fixes who the parent is. The label at
        // 59, 69 lies in the group box at 7, 55; made a child of that box, it would read back as
        // 52, 14 and fail.
        EXPECT_EQ(WindowOf(d).Units().FromPixels(w->geometry()), QRect(row.x, row.y, row.w, row.h));
        // Focus policies are bit sets: StrongFocus contains TabFocus, ClickFocus does not. Masking
        // reduces the policy to the yes or no that the row holds.
        EXPECT_EQ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus, row.tabStop);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->isEnabled());
        if (qobject_cast<QLabel*>(w)) {  // a label shows its whole text
            // The raw row text can be measured because no label's text has an "&" mark, which
            // would add width without being drawn.
            EXPECT_LE(w->fontMetrics().horizontalAdvance(QString::fromUtf8(row.text)), w->width());
        }
    }
    // The destination label alone keeps its text at the top of its box.
    EXPECT_TRUE(qobject_cast<QLabel*>(WindowOf(d).ControlAt(25))->alignment() & Qt::AlignTop);
    EXPECT_TRUE(qobject_cast<QLabel*>(WindowOf(d).ControlAt(0))->alignment() & Qt::AlignVCenter);
}

// The file size of the largest source that can be split has 13 digits; the field shows all
// of them without scrolling: from its first digit to its last, the cursor moves by the
// whole text's width. The test runs again at twice the scale (QT_SCALE_FACTOR=2).
TEST(MainDialog, a_13_digit_file_size_is_shown_whole) {
    RunningMainDialog run;
    SplitterDialog& d = run.dialog;
    // The length is set directly in the settings and WriteForm carries it to the field, so no file
    // of that size is needed.
    d.Settings().m_qwSourceLength = 1451698945372u;
    d.WriteForm();
    auto* edit = WindowOf(d).GetDlgItem<QLineEdit>(ui::IDC_FILE_SIZE);
    ASSERT_EQ(Utf8(edit->text()), "1451698945372");
    const auto cursorAt = [edit](int position) {
        edit->setCursorPosition(position);
        // repaint() paints at once, whereas update() would only schedule it, and the position read
        // next would still be that of the earlier scroll.
        edit->repaint();  // the edit scrolls its text when it paints
        // The centre of the cursor's rectangle is used at both ends, so the cursor's own width
        // drops out of the difference.
        return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    const int start = cursorAt(0);
    const int end = cursorAt(static_cast<int>(edit->text().size()));
    // Had the edit scrolled to reach the end, the last position would be shifted left and the
    // distance would come out shorter than the text's width.
    EXPECT_EQ(end - start, edit->fontMetrics().horizontalAdvance(edit->text()));
    // A return to the first digit must find the same place, which rules out a scroll left over
    // from the trip to the end.
    EXPECT_EQ(cursorAt(0), start);
    EXPECT_LT(end, edit->contentsRect().right());
}

TEST(MainDialog, tab_visits_the_tab_stops_in_template_order) {
    RunningMainDialog run;
    // The table's twelve tab stops, starting after 1005, which has the focus when the dialog
    // opens, and ending with it: twelve Tabs make one full circle. The unit buttons 1017 to 1019
    // are missing because they are no tab stops.
    const std::vector<int> expected{1006, 2000, 1016, 2001, 1014, 2002,
                                    1015, 1021, 1008, 1007, 2,    1005};
    std::vector<int> visited;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The key goes to whichever widget has the focus now, so each step starts where the last
        // one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(IdOf(QApplication::focusWidget()));
    }
    EXPECT_EQ(visited, expected);
    // Shift+Tab walks back; from a control without a tab stop Tab goes on from its place.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(IdOf(QApplication::focusWidget()), ui::IDCANCEL);
    // The focus is put on a control that Tab itself would not reach. The next stop in template
    // order is the calculate button, past the last unit button and two labels.
    WindowOf(run.dialog).GetDlgItem(ui::IDC_UNIT_KB)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(IdOf(QApplication::focusWidget()), ui::IDC_CALCULATE);
    // ... and Shift+Tab goes back to the tab stop just before its place.
    const struct {
        int from;
        int to;
    } back[] = {{1004, 1005}, {1023, 1006}, {ui::IDC_UNIT_KB, 1021}, {1003, ui::IDCANCEL}};
    // Template order explains the pairs: 1004 directly follows 1005, and 1023 comes after 1006
    // with only a group box and a label between. The KB button steps over 1017 to the rate edit
    // 1021, and 1003 precedes the first stop, so it wraps round to the last one.
    for (const auto& c : back) {
        WindowOf(run.dialog).GetDlgItem(c.from)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(IdOf(QApplication::focusWidget()), c.to) << "from " << c.from;
    }
}

TEST(MainDialog, arrow_keys_on_a_radio_button_move_within_its_template_group) {
    RunningMainDialog run;
    SplitterDialog& d = run.dialog;
    // In the mode group an edit follows each mode button: Down reaches the edit and
    // changes no mode.
    WindowOf(d).GetDlgItem(ui::IDC_MODE_BY_SIZE)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(IdOf(QApplication::focusWidget()), ui::IDC_PART_SIZE);
    EXPECT_TRUE(WindowOf(d).GetDlgItem<QRadioButton>(ui::IDC_MODE_BY_SIZE)->isChecked());
    // The count edit is read-only in the starting mode, so finding it unchanged shows that the
    // move did not switch modes behind the scenes.
    EXPECT_TRUE(WindowOf(d).GetDlgItem<QLineEdit>(ui::IDC_PART_COUNT)->isReadOnly());
    // Up from the first button wraps to the last control of its group, the rate.
    WindowOf(d).GetDlgItem(ui::IDC_MODE_BY_SIZE)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(IdOf(QApplication::focusWidget()), ui::IDC_KBPS);
    // In the unit group the arrows go from button to button and click the one reached.
    WindowOf(d).GetDlgItem(ui::IDC_UNIT_MB)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(IdOf(QApplication::focusWidget()), ui::IDC_UNIT_KB);
    EXPECT_TRUE(WindowOf(d).GetDlgItem<QRadioButton>(ui::IDC_UNIT_KB)->isChecked());
    // The converted size proves that the arrow really clicked the button and did not just mark it:
    // 1.44 MB counts as 1,440,000 bytes, and divided by 1024 that is 1406.25 KB.
    EXPECT_EQ(WindowOf(d).GetDlgItem<QLineEdit>(ui::IDC_PART_SIZE)->text(), "1406.25");
}

TEST(MainDialog, radio_buttons_exclude_each_other_within_their_group_only) {
    RunningMainDialog run;
    SplitterDialog& d = run.dialog;
    auto* byCount = WindowOf(d).GetDlgItem<QRadioButton>(ui::IDC_MODE_BY_COUNT);
    QTest::mouseClick(byCount, Qt::LeftButton);
    EXPECT_TRUE(byCount->isChecked());
    EXPECT_FALSE(WindowOf(d).GetDlgItem<QRadioButton>(ui::IDC_MODE_BY_SIZE)->isChecked());
    // Qt by default lets radio buttons with the same parent exclude one another, so a mode click
    // that cleared the unit would mean the two groups had run together.
    EXPECT_TRUE(WindowOf(d).GetDlgItem<QRadioButton>(ui::IDC_UNIT_MB)->isChecked());
    // Clicking the checked button keeps it checked.
    QTest::mouseClick(byCount, Qt::LeftButton);
    EXPECT_TRUE(byCount->isChecked());

    QTest::mouseClick(WindowOf(d).GetDlgItem<QRadioButton>(ui::IDC_UNIT_KB), Qt::LeftButton);
    EXPECT_TRUE(WindowOf(d).GetDlgItem<QRadioButton>(ui::IDC_UNIT_KB)->isChecked());
    EXPECT_FALSE(WindowOf(d).GetDlgItem<QRadioButton>(ui::IDC_UNIT_MB)->isChecked());
    EXPECT_TRUE(byCount->isChecked());
    // The unit buttons are reached by their access keys, not by Tab.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_NE(IdOf(QApplication::focusWidget()), ui::IDC_UNIT_MB);
}

TEST(MainDialog, enter_in_an_edit_or_on_a_radio_button_does_nothing) {
    RunningMainDialog run;
    SplitterDialog& d = run.dialog;
    std::vector<BoxSeen> boxes;
    // The answerer writes what it sees into boxes, so the vector is declared first and outlives
    // it. It also keeps an unexpected box from blocking the test in its modal loop.
    BoxAnswerer answerer(boxes);
    auto* partSize = WindowOf(d).GetDlgItem<QLineEdit>(ui::IDC_PART_SIZE);
    partSize->setFocus();
    // Selecting the text makes the typed letters replace 1.44 instead of being added to it.
    partSize->selectAll();
    QTest::keyClicks(partSize, "abc");  // even an entry that a read would reject
    QTest::keyClick(partSize, Qt::Key_Return);
    // The main and the keypad Enter are different Qt key codes, so both are tried.
    QTest::keyClick(partSize, Qt::Key_Enter, Qt::KeypadModifier);
    auto* byTime = WindowOf(d).GetDlgItem<QRadioButton>(ui::IDC_MODE_BY_TIME);
    byTime->setFocus();
    QTest::keyClick(byTime, Qt::Key_Return);
    // Lets the event loop run for 20 ms, so that a box or an end that was merely queued would
    // appear before the checks that nothing happened.
    QTest::qWait(20);
    EXPECT_TRUE(WindowOf(d).isVisible());
    EXPECT_FALSE(d.IsEnded());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(partSize->text(), "abc");
    // The field shows "abc" while the setting still holds 1.44: the form was not read into the
    // settings.
    EXPECT_EQ(d.Settings().m_dPartSize, 1.44);
    EXPECT_FALSE(byTime->isChecked());
}

// A QPushButton by itself takes Return when it is default or autoDefault. The first test requires
// that neither is set, so this checks that the key still works on a focused button.
TEST(MainDialog, enter_on_a_push_button_presses_it) {
    RunningMainDialog run;
    auto* exit = WindowOf(run.dialog).GetDlgItem<QPushButton>(ui::IDCANCEL);
    exit->setFocus();
    QTest::keyClick(exit, Qt::Key_Return);
    EXPECT_TRUE(run.dialog.IsEnded());
    EXPECT_EQ(run.dialog.EndResult(), ui::IDCANCEL);
}

TEST(MainDialog, esc_the_close_box_and_exit_end_it_with_cancel_without_reading) {
    enum class Way { Esc, CloseBox, ExitButton, ExitAccessKey };
    for (Way way : {Way::Esc, Way::CloseBox, Way::ExitButton, Way::ExitAccessKey}) {
        SCOPED_TRACE(static_cast<int>(way));
        // A fresh dialog for each way, as the previous one has ended. The trace number above is
        // the position in Way: 0 for Esc up to 3 for the access key.
        RunningMainDialog run;
        SplitterDialog& d = run.dialog;
        std::vector<BoxSeen> boxes;
        BoxAnswerer answerer(boxes);
        auto* partSize = WindowOf(d).GetDlgItem<QLineEdit>(ui::IDC_PART_SIZE);
        // A value that a read would reject: if one of these ways read the form, a box would show
        // up in boxes.
        partSize->setText("not a number");
        switch (way) {
            case Way::Esc:
                QTest::keyClick(partSize, Qt::Key_Escape);
                break;
            case Way::CloseBox:
                WindowOf(d).close();
                break;
            case Way::ExitButton:
                QTest::mouseClick(WindowOf(d).GetDlgItem<QPushButton>(ui::IDCANCEL),
                                  Qt::LeftButton);
                break;
            // The key is sent to the edit and not to the button, since an access key has to work
            // from another control. Qt key codes for letters are the upper-case ones, while the
            // text is the lower-case letter typed.
            case Way::ExitAccessKey:
                // "В&ыход": Alt with the Cyrillic letter Ы (U+042B).
                QTest::sendKeyEvent(QTest::Click, partSize, static_cast<Qt::Key>(0x042B),
                                    QString::fromUtf8("ы"), Qt::AltModifier);
                break;
        }
        // The window may be hidden only once the event loop runs, so this waits before the result
        // is checked.
        EXPECT_TRUE(WaitFor([&] { return !WindowOf(d).isVisible(); }));
        EXPECT_EQ(d.EndResult(), ui::IDCANCEL);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(d.Settings().m_dPartSize, 1.44);
    }
}

// InitInstance runs the dialog in its own modal loop and does not return before the dialog ends.
// The state is therefore sampled by a timer firing inside that loop, kept in locals and checked
// afterwards.
TEST(MainDialog, program_runs_the_dialog_as_its_main_window_until_esc) {
    app::SplitterApp app;
    app.StartUp(kProgramPath);
    EXPECT_EQ(app.HelpFilePath(), "/opt/tessaron-1.1/bin/tessaron.HLP");
    EXPECT_EQ(app.Title(), "Tessaron");
    bool sawMainWindow = false;
    bool sawVisible = false;
    int focusedId = 0;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = ModalAs<SplitterDialog>(QApplication::activeModalWidget());
        // Early ticks can come before the dialog exists or is shown; they are skipped and the next
        // one tries again 5 ms later.
        if (!d || !WindowOf(*d).isVisible()) return;
        // Stopped before Escape is sent, so that no further tick acts on a dialog that is already
        // ending.
        poll.stop();
        sawMainWindow = app.MainWnd() == d;
        sawVisible = WindowOf(*d).isVisible();
        // Asks the window for its focus child rather than the application, so the answer does not
        // depend on the desktop having activated the window.
        focusedId = IdOf(WindowOf(*d).focusWidget());
        QTest::keyClick(&WindowOf(*d), Qt::Key_Escape);
    });
    // Must come before InitInstance, which blocks: a timer started after it would have no dialog
    // left to find.
    poll.start();
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(sawMainWindow);
    EXPECT_TRUE(sawVisible);
    EXPECT_EQ(focusedId, ui::IDC_BROWSE_SOURCE);
    // The main window pointer must be cleared by now, because the dialog it pointed to has ended.
    EXPECT_EQ(app.MainWnd(), nullptr);
}

TEST(MainDialog, show_message_boxes_of_the_three_kinds) {
    RunningMainDialog run;
    // `answer` is the button the helper presses, `expected` what ShowMessage must return for it.
    // WarningYesNo has two rows, so a fixed return value would fail one of them.
    struct Case {
        MessageKind kind;
        QMessageBox::StandardButton answer;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        MessageAnswer expected;
    };
    const Case cases[] = {
        {MessageKind::Warning, QMessageBox::Ok, QMessageBox::Warning, QMessageBox::Ok,
         MessageAnswer::Ok},
        {MessageKind::Error, QMessageBox::Ok, QMessageBox::Critical, QMessageBox::Ok,
         MessageAnswer::Ok},
        {MessageKind::WarningYesNo, QMessageBox::Yes, QMessageBox::Warning,
         QMessageBox::Yes | QMessageBox::No, MessageAnswer::Yes},
        {MessageKind::WarningYesNo, QMessageBox::No, QMessageBox::Warning,
         QMessageBox::Yes | QMessageBox::No, MessageAnswer::No},
    };
    for (const Case& c : cases) {
        std::vector<BoxSeen> boxes;
        QWidget* parent = nullptr;
        // The parent is noted while the box is open, since ShowMessage returns only after the box
        // has been answered. The answerer has to exist before that call for the same reason.
        BoxAnswerer answerer(boxes, c.answer,
                             [&](QMessageBox* box) { parent = WindowOf(*box).parentWidget(); });
        const MessageAnswer answer =
            run.dialog.ShowMessage(MessageOf(MessageId::Over50Parts), c.kind);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Tessaron");
        EXPECT_EQ(boxes[0].text, "File will be split into over 50 parts!  Are you sure?");
        EXPECT_EQ(boxes[0].icon, c.icon);
        EXPECT_EQ(boxes[0].buttons, c.buttons);
        EXPECT_EQ(boxes[0].number, 0u);
        EXPECT_EQ(parent, &WindowOf(run.dialog));
        EXPECT_EQ(answer, c.expected);
    }
}

TEST(MainDialog, wait_cursor_nests_and_ends_with_its_owner) {
    // The override cursor belongs to the whole application, so the test first makes sure that no
    // earlier code left one set.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        // The inner scope destroys the dialog before the final check, which sees whether its last,
        // unmatched Begin was undone.
        RunningMainDialog run;
        run.dialog.BeginWaitCursor();
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // The nesting goes from 1 to 2 and back to 1, where the cursor must still be on; the
        // second End brings it to 0 and takes it off.
        run.dialog.BeginWaitCursor();
        run.dialog.EndWaitCursor();
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        run.dialog.EndWaitCursor();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        run.dialog.EndWaitCursor();  // one End too many changes nothing
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        run.dialog.BeginWaitCursor();  // left on: the dialog's end takes it back
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(MainDialog, screenshot_is_saved_in_the_build_folder) {
    RunningMainDialog run;
    const QString path = QDir(QStringLiteral(TESSARON_SCREENSHOT_DIR))
                             .filePath(QStringLiteral("tessaron-main-dialog.png"));
    // grab() renders the widget itself, so other windows lying over the dialog do not get into the
    // picture, nor does the window frame.
    const QPixmap shot = WindowOf(run.dialog).grab();
    ASSERT_FALSE(shot.isNull());
    // The image format follows from the .png suffix. The save fails if the folder does not exist,
    // as it is not created here.
    ASSERT_TRUE(shot.save(path));
    EXPECT_EQ(WindowOf(run.dialog).Units().FromPixels(QRect(QPoint(0, 0), shot.size())),
              QRect(0, 0, 268, 202));
    // The Cyrillic labels are drawn in a face that has Cyrillic.
    const QFontInfo info(WindowOf(run.dialog).font());
    EXPECT_TRUE(QFontDatabase::writingSystems(info.family()).contains(QFontDatabase::Cyrillic))
        << Utf8(info.family());
}

}  // namespace
}  // namespace tessaron::test
