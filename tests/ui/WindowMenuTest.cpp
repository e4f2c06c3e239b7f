// The main dialog's own window menu: its entries, the ways a user opens it, and the system
// commands that its entries send.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "ModalWatch.h"
#include "UiTestSupport.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/AboutTemplate.h"
#include "dialogs/SplitterTemplate.h"
#include "frame/qt/WindowMenu.h"

namespace tessaron::test {
namespace {

using ui::AboutDialog;
using ui::SplitterDialog;
using ui::WindowMenu;

// Null when the window has no WindowMenu. The menu is handed out whether or not it shows, so a
// test can inspect its entries or wait for it to open.
QMenu* MenuOf(const SplitterDialog& d) {
    WindowMenu* menu = WindowMenu::Of(WindowOf(d));
    return menu ? menu->Menu() : nullptr;
}

// The menu that pops up next, whichever it is.
QMenu* ShowingPopup() {
    // Null when no popup is open, and also when the open popup is not a QMenu.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

void RightClick(QWidget* w, QPoint at) {
    // Through the window, so that the toolkit turns the click into a context menu request
    // for the widget under the mouse, as it does for a real click.
    QWidget* top = w->window();
    // The click goes to the top-level window's handle, so the point has to be mapped from the
    // widget's coordinates to the window's.
    QTest::mouseClick(top->windowHandle(), Qt::RightButton, {}, w->mapTo(top, at));
}

// Checks the order, the texts and the command number stored in each entry's data. The entries are
// reached by index, so the size is asserted first.
TEST(WindowMenu, holds_close_the_join_from_parts_the_checksums_and_the_about_entry) {
    RunningMainDialog run;
    QMenu* menu = MenuOf(run.dialog);
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> entries = menu->actions();
    ASSERT_EQ(entries.size(), 6);
    EXPECT_EQ(entries[0]->text(), "&Close");
    EXPECT_EQ(entries[0]->data().toUInt(), 0xF060u);
    EXPECT_EQ(entries[0]->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
    EXPECT_TRUE(entries[1]->isSeparator());
    EXPECT_EQ(entries[2]->text().toStdString(), "&Собрать из частей…");
    EXPECT_EQ(entries[2]->data().toUInt(), 0x30u);
    EXPECT_FALSE(entries[2]->isCheckable());
    EXPECT_EQ(entries[3]->text().toStdString(), "&Контрольные суммы");
    EXPECT_EQ(entries[3]->data().toUInt(), 0x40u);
    EXPECT_TRUE(entries[3]->isCheckable());
    EXPECT_TRUE(entries[4]->isSeparator());
    EXPECT_EQ(entries[5]->text(), "&About Tessaron...");
    EXPECT_EQ(entries[5]->data().toUInt(), 16u);
    // As a child of the dialog's window the menu is deleted with it, and findChildren on that
    // window finds it.
    EXPECT_EQ(menu->parentWidget(), &WindowOf(run.dialog));
    EXPECT_FALSE(menu->isVisible());
}

// Each way gets a fresh dialog, so that focus or an open menu does not carry over from the case
// before.
TEST(WindowMenu, opens_with_the_mouse_on_free_space_and_from_the_keyboard) {
    enum class Way {
        RightClickFreeSpace,
        RightClickLabel,
        RightClickButton,
        AltSpace,
        ShiftF10,
        MenuKey,
        PlatformKeyboardRequest
    };
    struct Case {
        Way way;
        const char* name;
        bool atMouse;  // opens where the mouse is, else at the dialog's top left corner
    };
    const Case cases[] = {
        {Way::RightClickFreeSpace, "right click on free space", true},
        {Way::RightClickLabel, "right click on a label", true},
        {Way::RightClickButton, "right click on a push button", true},
        {Way::AltSpace, "Alt+Space", false},
        {Way::ShiftF10, "Shift+F10 on a push button", false},
        {Way::MenuKey, "the Menu key on a radio button", false},
        {Way::PlatformKeyboardRequest, "a keyboard request of the platform", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunningMainDialog run;
        SplitterDialog& d = run.dialog;
        // Left of the Calculate button, below the frames.
        const QPoint freeSpace(WindowOf(d).Units().XToPixels(50),
                               WindowOf(d).Units().YToPixels(188));
        // The point must hit no child widget, or the case would test a click on a control instead
        // of on free space.
        ASSERT_EQ(WindowOf(d).childAt(freeSpace), nullptr);
        QWidget* label = WindowOf(d).ControlAt(0);  // "Начальный файл"
        QWidget* button = WindowOf(d).GetDlgItem(ui::IDC_BROWSE_SOURCE);
        QWidget* radio = WindowOf(d).GetDlgItem(ui::IDC_MODE_BY_SIZE);
        // The window's top left corner is the place for the keyboard cases; the mouse cases
        // overwrite it with the global position of their click.
        QPoint expected = WindowOf(d).mapToGlobal(QPoint(0, 0));
        switch (c.way) {
            case Way::RightClickFreeSpace:
                RightClick(&WindowOf(d), freeSpace);
                expected = WindowOf(d).mapToGlobal(freeSpace);
                break;
            case Way::RightClickLabel:
                RightClick(label, QPoint(3, 3));
                expected = label->mapToGlobal(QPoint(3, 3));
                break;
            case Way::RightClickButton:
                RightClick(button, QPoint(3, 3));
                expected = button->mapToGlobal(QPoint(3, 3));
                break;
            case Way::AltSpace:
                // Sent to whatever widget has the focus after the start, which is where a real key
                // press would arrive.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::AltModifier);
                break;
            case Way::ShiftF10:
                QTest::keyClick(button, Qt::Key_F10, Qt::ShiftModifier);
                break;
            case Way::MenuKey:
                radio->setFocus();
                QTest::keyClick(radio, Qt::Key_Menu);
                break;
            case Way::PlatformKeyboardRequest: {
                // What a desktop sends for the Menu key: a keyboard request, and then the
                // key itself, which must not open a second menu.
                QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                          WindowOf(d).mapToGlobal(QPoint(0, 0)));
                QApplication::sendEvent(&WindowOf(d), &request);
                // Sent to the menu because an open popup receives the keyboard. Were this key to
                // make another menu, the count of QMenu children below would be 2.
                QTest::keyClick(MenuOf(d), Qt::Key_Menu);
                break;
            }
        }
        QMenu* menu = MenuOf(d);
        // The menu may open only after further events are handled, so its visibility is waited for
        // and not read at once.
        ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }));
        EXPECT_EQ(ShowingPopup(), menu);
        EXPECT_EQ(menu->pos(), expected);
        // The search covers the whole widget tree under the window, so a second menu would be
        // found even while hidden.
        EXPECT_EQ(WindowOf(d).findChildren<QMenu*>().size(), 1);
        EXPECT_FALSE(run.dialog.IsEnded());
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_TRUE(WaitFor([&] { return !menu->isVisible(); }));
        EXPECT_TRUE(WindowOf(run.dialog).isVisible());  // Esc closed the menu, not the dialog
    }
}

// The edit is the exception to the ways of opening above: the same three gestures must bring up a
// popup that is not the dialog's menu.
TEST(WindowMenu, an_edit_keeps_its_own_context_menu) {
    enum class Way { RightClick, ShiftF10, MenuKey };
    for (Way way : {Way::RightClick, Way::ShiftF10, Way::MenuKey}) {
        SCOPED_TRACE(static_cast<int>(way));
        RunningMainDialog run;
        auto* edit = WindowOf(run.dialog).GetDlgItem<QLineEdit>(ui::IDC_PART_SIZE);
        edit->setFocus();
        switch (way) {
            case Way::RightClick:
                RightClick(edit, QPoint(5, 5));
                break;
            case Way::ShiftF10:
                QTest::keyClick(edit, Qt::Key_F10, Qt::ShiftModifier);
                break;
            case Way::MenuKey:
                QTest::keyClick(edit, Qt::Key_Menu);
                break;
        }
        ASSERT_TRUE(WaitFor([] { return ShowingPopup() != nullptr; }));
        QMenu* popup = ShowingPopup();
        EXPECT_NE(popup, MenuOf(run.dialog));
        EXPECT_FALSE(MenuOf(run.dialog)->isVisible());
        // Closed and waited for before the dialog goes, so that the next round starts without a
        // popup and cannot mistake this one for its own.
        popup->close();
        EXPECT_TRUE(WaitFor([] { return ShowingPopup() == nullptr; }));
    }
}

TEST(WindowMenu, about_chosen_by_its_access_key_opens_the_box_and_leaves_the_dialog_as_it_was) {
    RunningMainDialog run;
    SplitterDialog& d = run.dialog;
    auto* partSize = WindowOf(d).GetDlgItem<QLineEdit>(ui::IDC_PART_SIZE);
    partSize->setFocus();
    // Selecting the text first makes the typing replace the old entry instead of adding to it.
    partSize->selectAll();
    QTest::keyClicks(partSize, "abc");  // an entry that a read would refuse
    // Taken after the typing, so the first element is the edit's state with the refused entry in
    // it.
    const QString before[] = {partSize->text(),
                              WindowOf(d).GetDlgItem<QLineEdit>(ui::IDC_KBPS)->text(),
                              WindowOf(d).GetDlgItem<QLineEdit>(ui::IDC_PART_COUNT)->text()};

    bool modalOverMain = false;
    QWidget* owner = nullptr;
    // The watch must exist before the box opens, since the box runs modally. Owner and modality
    // are noted in the callback, while the box still shows; the click on OK then lets the modal
    // loop end.
    ModalWatch<AboutDialog> watch([&](AboutDialog* box) {
        owner = WindowOf(*box).parentWidget();
        modalOverMain = WindowOf(*box).isModal() &&
                        QApplication::activeModalWidget() == &WindowOf(*box) &&
                        !MenuOf(d)->isVisible();
        QTest::mouseClick(WindowOf(*box).GetDlgItem(ui::IDOK), Qt::LeftButton);
    });
    QTest::keyClick(partSize, Qt::Key_Space, Qt::AltModifier);
    QMenu* menu = MenuOf(d);
    ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }));
    // A is the access key of the entry "&About Tessaron...".
    QTest::keyClick(menu, Qt::Key_A);
    // The count alone could be 1 while the box is still up, so the wait also asks that no modal
    // widget is left.
    ASSERT_TRUE(WaitFor([&] { return watch.Count() == 1 && !QApplication::activeModalWidget(); }));

    EXPECT_EQ(owner, &WindowOf(d));
    EXPECT_TRUE(modalOverMain);
    EXPECT_TRUE(WindowOf(d).isVisible());
    EXPECT_FALSE(d.IsEnded());
    EXPECT_EQ(partSize->text(), before[0]);
    EXPECT_EQ(WindowOf(d).GetDlgItem<QLineEdit>(ui::IDC_KBPS)->text(), before[1]);
    EXPECT_EQ(WindowOf(d).GetDlgItem<QLineEdit>(ui::IDC_PART_COUNT)->text(), before[2]);
    EXPECT_EQ(d.Settings().m_dPartSize, 1.44);  // the form was not read
    // The focus can come back a little after the box has closed, once the main window is active
    // again, hence the wait.
    EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == partSize; }));
    EXPECT_TRUE(WindowOf(d).findChildren<ui::DialogWindow*>().isEmpty());  // the box is gone
}

// The 16 numbers share all bits above the low four: 16 is 0x10 and 31 is 0x1F, and both give 0x10
// once those four are cleared, while 15 gives 0 and 32 gives 0x20.
TEST(WindowMenu, system_commands_16_to_31_open_the_about_box_and_others_do_not) {
    RunningMainDialog run;
    // One watch serves the whole loop. It closes each box with Esc, without which SendSysCommand
    // would stay inside the box's modal run.
    ModalWatch<AboutDialog> watch(
        [](AboutDialog* box) { QTest::keyClick(&WindowOf(*box), Qt::Key_Escape); });
    for (unsigned id = 16; id <= 31; ++id) {
        const int before = watch.Count();
        EXPECT_EQ(run.dialog.SendSysCommand(id, 0), 0);
        // Read right after the call with no wait, so the box must have been shown before
        // SendSysCommand returned.
        EXPECT_EQ(watch.Count(), before + 1) << id;
    }
    // Neighbours of the range, and the standard commands that the desktop carries out
    // itself here (move, size, minimise, maximise, restore), open nothing and end nothing.
    for (unsigned id : {0u, 15u, 32u, 0x0110u, 0xF010u, 0xF000u, 0xF020u, 0xF030u, 0xF120u}) {
        run.dialog.SendSysCommand(id, 0);
        EXPECT_FALSE(run.dialog.IsEnded()) << id;
    }
    // Still the 16 boxes of the first loop, so the second loop added none.
    EXPECT_EQ(watch.Count(), 16);
    EXPECT_TRUE(WindowOf(run.dialog).isVisible());
}

// Four ways to close, one expected result: the dialog is hidden, its result is IDCANCEL, no box
// has appeared and the settings are unchanged.
TEST(WindowMenu, close_ends_the_dialog_with_cancel_without_reading_the_form) {
    enum class Way { CloseEntry, CloseAccessKey, AltF4, CloseCommandWithLowBits };
    for (Way way :
         {Way::CloseEntry, Way::CloseAccessKey, Way::AltF4, Way::CloseCommandWithLowBits}) {
        SCOPED_TRACE(static_cast<int>(way));
        RunningMainDialog run;
        SplitterDialog& d = run.dialog;
        std::vector<BoxSeen> boxes;
        // If a box did appear, this would record it and press OK, so the test would fail on the
        // list below instead of hanging in the box.
        BoxAnswerer answerer(boxes);
        // Text that is no valid part size, so that a close which read the form could not pass
        // unnoticed.
        WindowOf(d).GetDlgItem<QLineEdit>(ui::IDC_PART_SIZE)->setText("not a number");
        QMenu* menu = MenuOf(d);
        switch (way) {
            case Way::CloseEntry:
                // Triggers the first entry, Close, directly; the menu itself is not opened.
                menu->actions().front()->trigger();
                break;
            case Way::CloseAccessKey:
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::AltModifier);
                ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }));
                // C is the access key of "&Close"; the menu has to be open before it can take the
                // key.
                QTest::keyClick(menu, Qt::Key_C);
                break;
            case Way::AltF4:
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::AltModifier);
                break;
            case Way::CloseCommandWithLowBits:
                // Sends 0xF06B. Clearing the low four bits gives 0xF060, the number stored in the
                // Close entry, so it must close the dialog just the same.
                d.SendSysCommand(0xF060u | 0x000Bu, 0);
                break;
        }
        EXPECT_TRUE(WaitFor([&] { return !WindowOf(d).isVisible(); }));
        EXPECT_EQ(d.EndResult(), ui::IDCANCEL);
        EXPECT_TRUE(boxes.empty());
        // The part size is still 1.44, so the text typed into the edit did not reach the settings.
        EXPECT_EQ(d.Settings().m_dPartSize, 1.44);
    }
}

}  // namespace
}  // namespace tessaron::test
