// What a screen reader learns of the dialogs through the toolkit's accessibility layer:
// roles, names, label relations, states and descriptions of the main dialog's controls, the
// action on the radio buttons compared with a click, and the names of message box icons.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <map>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "messages/Catalogue.h"
#include "plan/SplitSettings.h"
#include "ui/AboutDialog.h"
#include "ui/AboutTemplate.h"
#include "ui/Accessibility.h"
#include "ui/MessageBox.h"
#include "ui/ProgressWindow.h"
#include "ui/SplitterTemplate.h"

namespace tessaron::test {
namespace {

QAccessibleInterface* Iface(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

std::string Said(QAccessibleInterface* iface, QAccessible::Text t) {
    return iface ? iface->text(t).toStdString() : "<no interface>";
}

// The names of the labels that label `iface`.
std::vector<std::string> LabelledBy(QAccessibleInterface* iface) {
    std::vector<std::string> names;
    for (const auto& [other, relation] : iface->relations(QAccessible::Label)) {
        static_cast<void>(relation);
        names.push_back(Said(other, QAccessible::Name));
    }
    return names;
}

// A fresh main dialog with the memories as at start.
struct FreshMainDialog {
    FreshMainDialog() {
        s_nLastMode = BySize;
        s_nLastUnit = Megabytes;
        run = std::make_unique<RunningMainDialog>();
    }
    ui::SplitterDialog& d() { return run->dialog; }
    std::unique_ptr<RunningMainDialog> run;
};

TEST(Accessibility, every_control_of_the_main_dialog_has_its_role_and_name) {
    using R = QAccessible::Role;
    const struct {
        int id;
        R role;
        const char* name;
        const char* labelledBy;  // nullptr: no label relation
        const char* description;
    } kControls[] = {
        {ui::IDC_SOURCE_PATH, R::EditableText, "Начальный файл", "Начальный файл", ""},
        {ui::IDC_BROWSE_SOURCE, R::Button, "Путь", nullptr, "Выбрать начальный файл"},
        {ui::IDC_DEST_PATH, R::EditableText, "Конечный файл", "Конечный файл", ""},
        {ui::IDC_BROWSE_DEST, R::Button, "Путь", nullptr, "Выбрать конечный файл"},
        {ui::IDC_FILE_SIZE, R::EditableText, "Размер файла", "Размер файла:", ""},
        {ui::IDC_MODE_BY_SIZE, R::RadioButton, "Размер каждой части", nullptr, ""},
        {ui::IDC_PART_SIZE, R::EditableText, "Размер каждой части", nullptr, ""},
        {ui::IDC_MODE_BY_COUNT, R::RadioButton, "Число частей", nullptr, ""},
        {ui::IDC_PART_COUNT, R::EditableText, "Число частей", nullptr, ""},
        {ui::IDC_MODE_BY_TIME, R::RadioButton, "Время передачи", nullptr, ""},
        {ui::IDC_MINUTES, R::EditableText, "Время передачи, минут", "минут", ""},
        {ui::IDC_KBPS, R::EditableText, "Скорость, kbps", "kbps", ""},
        {ui::IDC_UNIT_BYTES, R::RadioButton, "Байт", nullptr, ""},
        {ui::IDC_UNIT_KB, R::RadioButton, "КБ", nullptr, ""},
        {ui::IDC_UNIT_MB, R::RadioButton, "МБ", nullptr, ""},
        {ui::IDC_CALCULATE, R::Button, "Вычислить", nullptr, ""},
        {ui::IDC_SPLIT, R::Button, "Разрезать", nullptr, ""},
        {ui::IDCANCEL, R::Button, "Выход", nullptr, ""},
    };
    FreshMainDialog main;
    for (const auto& c : kControls) {
        SCOPED_TRACE(c.id);
        QAccessibleInterface* iface = Iface(main.d().GetDlgItem(c.id));
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(Said(iface, QAccessible::Name), c.name);
        EXPECT_EQ(Said(iface, QAccessible::Description), c.description);
        const std::vector<std::string> labels = LabelledBy(iface);
        if (c.labelledBy) {
            EXPECT_EQ(labels, std::vector<std::string>{c.labelledBy});
        } else {
            EXPECT_TRUE(labels.empty());
        }
    }

    // The radio buttons say which of them is checked, and follow a click.
    const auto checked = [&](int id) { return Iface(main.d().GetDlgItem(id))->state().checked; };
    EXPECT_TRUE(checked(ui::IDC_MODE_BY_SIZE));
    EXPECT_FALSE(checked(ui::IDC_MODE_BY_COUNT));
    EXPECT_TRUE(checked(ui::IDC_UNIT_MB));
    EXPECT_TRUE(Iface(main.d().GetDlgItem(ui::IDC_UNIT_KB))->state().checkable);
    QTest::mouseClick(main.d().GetDlgItem(ui::IDC_UNIT_KB), Qt::LeftButton);
    EXPECT_TRUE(checked(ui::IDC_UNIT_KB));
    EXPECT_FALSE(checked(ui::IDC_UNIT_MB));
    // Read-only and editable edits are told apart.
    EXPECT_TRUE(Iface(main.d().GetDlgItem(ui::IDC_PART_COUNT))->state().readOnly);
    EXPECT_FALSE(Iface(main.d().GetDlgItem(ui::IDC_PART_SIZE))->state().readOnly);

    // The About box's version field has a name of its own.
    ui::AboutDialog about(&main.d());
    about.Create();
    EXPECT_EQ(Said(Iface(about.GetDlgItem(ui::IDC_VERSION)), QAccessible::Name), "Версия");
}

// What the user can see and was told after a click or an action on a button, by control.
struct Outcome {
    std::map<int, std::string> text;  // the edits
    std::map<int, bool> readOnly;     // the edits
    std::map<int, bool> checked;      // the radio buttons
    std::vector<std::string> boxes;   // messages shown
    bool operator==(const Outcome&) const = default;
};

Outcome OutcomeOf(ui::SplitterDialog& d, const std::vector<BoxSeen>& boxes) {
    Outcome o;
    for (std::size_t i = 0; i < d.ControlCount(); ++i) {
        QWidget* w = d.ControlAt(i);
        const int id = w->property("controlId").toInt();
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            o.text[id] = edit->text().toStdString();
            o.readOnly[id] = edit->isReadOnly();
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            o.checked[id] = radio->isChecked();
        }
    }
    for (const BoxSeen& box : boxes) o.boxes.push_back(box.text.toStdString());
    return o;
}

enum class Press { Click, Toggle, PressAction };

// Sets up a dialog with a source of 10,000,000 bytes, types `partSize` into the part size
// and presses button `id` the given way.
Outcome Pressed(int id, Press how, const char* partSize) {
    FreshMainDialog main;
    ui::SplitterDialog& d = main.d();
    d.Settings().m_strSourcePath = "/data/source.bin";
    d.Settings().m_qwSourceLength = 10'000'000;
    d.WriteForm();
    d.GetDlgItem<QLineEdit>(ui::IDC_PART_SIZE)->setText(QString::fromUtf8(partSize));
    std::vector<BoxSeen> boxes;
    BoxAnswerer answerer(boxes);
    QWidget* button = d.GetDlgItem(id);
    if (how == Press::Click) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        QAccessibleActionInterface* action = Iface(button)->actionInterface();
        EXPECT_NE(action, nullptr);
        if (action) {
            const QString name = how == Press::Toggle ? QAccessibleActionInterface::toggleAction()
                                                      : QAccessibleActionInterface::pressAction();
            EXPECT_TRUE(action->actionNames().contains(name));
            action->doAction(name);
        }
    }
    // The action's click runs once the call has returned.
    EXPECT_TRUE(WaitFor([&] { return static_cast<QAbstractButton*>(button)->isChecked(); }));
    QTest::qWait(10);
    return OutcomeOf(d, boxes);
}

TEST(Accessibility, the_action_on_a_mode_or_unit_button_does_what_its_click_does) {
    const struct {
        int id;
        const char* partSize;  // typed before the press
        int editable;          // the one sizing edit (or the first of two) then editable
        const char* partSizeAfter;
        const char* message;  // nullptr: none
    } kCases[] = {
        {ui::IDC_MODE_BY_SIZE, "1.44", ui::IDC_PART_SIZE, "1.44", nullptr},
        {ui::IDC_MODE_BY_COUNT, "1.44", ui::IDC_PART_COUNT, "1.44", nullptr},
        {ui::IDC_MODE_BY_TIME, "1.44", ui::IDC_MINUTES, "1.44", nullptr},
        // The read stops at the part size, and the recalculation writes the stored one back.
        {ui::IDC_MODE_BY_COUNT, "abc", ui::IDC_PART_COUNT, "1.44", "Please enter a number."},
        {ui::IDC_UNIT_BYTES, "1.44", ui::IDC_PART_SIZE, "1440000", nullptr},
        {ui::IDC_UNIT_KB, "1.44", ui::IDC_PART_SIZE, "1406.25", nullptr},
        {ui::IDC_UNIT_MB, "1.44", ui::IDC_PART_SIZE, "1.44", nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.id) + " after \"" + c.partSize + "\"");
        const Outcome clicked = Pressed(c.id, Press::Click, c.partSize);
        EXPECT_EQ(Pressed(c.id, Press::Toggle, c.partSize), clicked);
        EXPECT_EQ(Pressed(c.id, Press::PressAction, c.partSize), clicked);

        // And the click's effect is the command's: the arrangement, the converted size,
        // the message.
        for (int edit : {ui::IDC_PART_SIZE, ui::IDC_PART_COUNT, ui::IDC_MINUTES}) {
            EXPECT_EQ(clicked.readOnly.at(edit), edit != c.editable) << edit;
        }
        EXPECT_EQ(clicked.text.at(ui::IDC_PART_SIZE), c.partSizeAfter);
        EXPECT_TRUE(clicked.checked.at(c.id));
        EXPECT_EQ(clicked.boxes,
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

TEST(Accessibility, the_action_waits_like_a_click_while_a_message_box_blocks_the_dialog) {
    FreshMainDialog main;
    auto* byCount = main.d().GetDlgItem<QRadioButton>(ui::IDC_MODE_BY_COUNT);
    std::vector<BoxSeen> boxes;
    // The exit button's action would end the dialog.
    BoxAnswerer answerer(boxes, QMessageBox::Ok, [&](QMessageBox*) {
        Iface(byCount)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        Iface(main.d().GetDlgItem(ui::IDCANCEL))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        QTest::qWait(300);  // a push button's action clicks after a tenth of a second
    });
    main.d().ShowMessage(MessageOf(MessageId::ChooseInput), MessageKind::Warning);
    ASSERT_EQ(boxes.size(), 1u);
    QTest::qWait(20);
    EXPECT_FALSE(byCount->isChecked());
    EXPECT_TRUE(main.d().GetDlgItem<QLineEdit>(ui::IDC_PART_COUNT)->isReadOnly());
    EXPECT_FALSE(main.d().IsEnded());
}

// The progress window of a long split: its line, its bar with how far the run is, and
// the cancel button whose action asks to cancel as its click does.
TEST(Accessibility, the_progress_window_says_where_the_run_stands_and_cancels_by_its_action) {
    FreshMainDialog main;
    ui::ProgressWindow window(&main.d());
    window.ShowProgress(2, 7, "film.avi.ab", 250, 1000);
    window.show();

    const struct {
        QWidget* control;
        QAccessible::Role role;
        const char* name;
    } kControls[] = {
        {window.Line(), QAccessible::StaticText, "Part 2 of 7: film.avi.ab"},
        {window.Bar(), QAccessible::ProgressBar, "Bytes written"},
        {window.CancelButton(), QAccessible::Button, "Отмена"},
    };
    for (const auto& c : kControls) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* iface = Iface(c.control);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(Said(iface, QAccessible::Name), c.name);
    }
    QAccessibleValueInterface* value = Iface(window.Bar())->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 250);
    EXPECT_EQ(value->maximumValue().toInt(), 1000);

    bool cancelAsked = false;
    QObject::connect(&window, &ui::ProgressWindow::cancelRequested, [&] { cancelAsked = true; });
    QAccessibleActionInterface* action = Iface(window.CancelButton())->actionInterface();
    ASSERT_NE(action, nullptr);
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(WaitFor([&] { return cancelAsked; }));
    EXPECT_TRUE(window.CancelAsked());
    // Asked once, the button says it can do no more.
    EXPECT_TRUE(Iface(window.CancelButton())->state().disabled);
}

TEST(Accessibility, message_box_icons_are_named_by_their_kind) {
    const struct {
        QMessageBox::Icon icon;
        const char* name;
    } kKinds[] = {{QMessageBox::Warning, "Warning"},
                  {QMessageBox::Critical, "Error"},
                  {QMessageBox::Question, "Question"},
                  {QMessageBox::Information, "Information"}};
    for (const auto& k : kKinds) {
        QMessageBox box(k.icon, "Tessaron", "text");
        ui::NameBoxIcon(box);
        QWidget* icon = ui::BoxIconLabel(box);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(Said(Iface(icon), QAccessible::Name), k.name);
    }

    // The program's own boxes carry them: a warning, an error, and the warning that asks.
    const struct {
        MessageKind kind;
        const char* name;
    } kShown[] = {{MessageKind::Warning, "Warning"},
                  {MessageKind::Error, "Error"},
                  {MessageKind::WarningYesNo, "Warning"}};
    for (const auto& k : kShown) {
        std::string said;
        std::vector<BoxSeen> boxes;
        BoxAnswerer answerer(boxes, QMessageBox::No, [&](QMessageBox* box) {
            said = Said(Iface(ui::BoxIconLabel(*box)), QAccessible::Name);
        });
        ui::ShowMessageOfKind(nullptr, MessageOf(MessageId::Over50Parts), k.kind);
        EXPECT_EQ(said, k.name);
    }
}

}  // namespace
}  // namespace tessaron::test
