// Keyboard navigation of a template dialog on a small template: two radio buttons of one
// group (the second without a tab stop), an edit in the same group, and a push button that
// starts a group of its own.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "frame/qt/DialogWindow.h"

namespace tessaron::test {
namespace {

constexpr int kRadioA = 10;
constexpr int kRadioB = 11;
constexpr int kEdit = 12;
constexpr int kPush = 13;

using namespace ui::style;
constexpr ui::ControlTemplate kRows[] = {
    {kRadioA, ui::ControlKind::RadioButton, "&A", 4, 4, 40, 12, kAutoRadio | kGroup | kTabStop},
    {kRadioB, ui::ControlKind::RadioButton, "&B", 4, 20, 40, 12, kAutoRadio},
    {kEdit, ui::ControlKind::Edit, nullptr, 50, 4, 40, 12, kBorder | kTabStop},
    {kPush, ui::ControlKind::PushButton, "&Go", 50, 20, 40, 14, kGroup | kTabStop},
};
constexpr ui::DialogTemplate kTemplate{
    900, "Keys", 100, 40, "MS Sans Serif", 8, ui::window::kCaption | ui::window::kSysMenu, kRows};

// The four-control dialog, shown and active, recording the clicks of its buttons.
struct SmallDialog {
    SmallDialog() {
        dialog.Create();
        for (int id : {kRadioA, kRadioB, kPush}) {
            QObject::connect(WindowOf(dialog).GetDlgItem<QAbstractButton>(id),
                             &QAbstractButton::clicked, [this, id] { clicked.push_back(id); });
        }
        WindowOf(dialog).show();
        QApplication::setActiveWindow(&WindowOf(dialog));
        (void)QTest::qWaitForWindowActive(&WindowOf(dialog));
    }
    int Focused() const {
        QWidget* w = QApplication::focusWidget();
        return w ? w->property("controlId").toInt() : 0;
    }
    bool Checked(int id) const {
        return WindowOf(dialog).GetDlgItem<QAbstractButton>(id)->isChecked();
    }

    ui::Dialog dialog{kTemplate};
    std::vector<int> clicked;
};

TEST(DialogKeyboard, tab_visits_the_tab_stops_in_template_order_from_wherever_the_focus_is) {
    const struct {
        int from;
        bool back;  // Shift+Tab
        int to;
    } cases[] = {
        {kRadioA, false, kEdit},  // the radio button without a tab stop is passed over
        {kEdit, false, kPush},    {kPush, false, kRadioA},  // wraps around
        {kRadioA, true, kPush},   {kEdit, true, kRadioA},
        {kRadioB, false, kEdit},   // between tab stops: on from its place
        {kRadioB, true, kRadioA},  // ... and back to the tab stop before it
    };
    SmallDialog d;
    for (const auto& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + (c.back ? " back" : ""));
        WindowOf(d.dialog).GetDlgItem(c.from)->setFocus();
        if (c.back) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(d.Focused(), c.to);
    }
    EXPECT_TRUE(d.clicked.empty());  // Tab clicks nothing

    // A hidden tab stop is passed over.
    WindowOf(d.dialog).GetDlgItem(kEdit)->hide();
    WindowOf(d.dialog).GetDlgItem(kRadioA)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(d.Focused(), kPush);
}

// An edit reached with Tab or an arrow key shows its whole text selected; the selection
// comes after the focus, so that a screen reader hears the field and its value once.
TEST(DialogKeyboard, an_edit_reached_by_the_keyboard_is_selected_once_it_has_the_focus) {
    const struct {
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {kRadioA, Qt::Key_Tab, Qt::NoModifier},
        {kPush, Qt::Key_Backtab, Qt::ShiftModifier},
        {kRadioB, Qt::Key_Down, Qt::NoModifier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " key " + std::to_string(c.key));
        SmallDialog d;
        auto* edit = WindowOf(d.dialog).GetDlgItem<QLineEdit>(kEdit);
        edit->setText("28.8");
        std::vector<bool> selectedAtFocus;
        FocusSpy probe(*edit, [&] { selectedAtFocus.push_back(edit->hasSelectedText()); });
        WindowOf(d.dialog).GetDlgItem(c.from)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        EXPECT_EQ(d.Focused(), kEdit);
        EXPECT_EQ(selectedAtFocus, std::vector<bool>{false});
        EXPECT_EQ(edit->selectedText().toStdString(), "28.8");
    }
}

TEST(DialogKeyboard, arrow_keys_move_within_the_group_and_click_the_radio_button_reached) {
    const struct {
        int from;
        Qt::Key key;
        int to;
        std::vector<int> clicked;
    } cases[] = {
        {kRadioA, Qt::Key_Down, kRadioB, {kRadioB}},
        {kRadioA, Qt::Key_Right, kRadioB, {kRadioB}},
        {kRadioB, Qt::Key_Down, kEdit, {}},  // an edit is reached, nothing clicked
        {kRadioA, Qt::Key_Up, kEdit, {}},    // wraps within the group, not to the button
        {kRadioB, Qt::Key_Left, kRadioA, {kRadioA}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " key " + std::to_string(c.key));
        SmallDialog d;
        WindowOf(d.dialog).GetDlgItem(c.from)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(d.Focused(), c.to);
        EXPECT_EQ(d.clicked, c.clicked);
        for (int id : c.clicked) EXPECT_TRUE(d.Checked(id));
    }

    // The radio buttons exclude each other, and a hidden member of the group is passed over.
    SmallDialog d;
    WindowOf(d.dialog).GetDlgItem(kRadioA)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(d.Checked(kRadioB));
    EXPECT_FALSE(d.Checked(kRadioA));
    WindowOf(d.dialog).GetDlgItem(kEdit)->hide();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(d.Focused(), kRadioA);
    EXPECT_TRUE(d.Checked(kRadioA));
    EXPECT_FALSE(d.Checked(kRadioB));
}

}  // namespace
}  // namespace tessaron::test
