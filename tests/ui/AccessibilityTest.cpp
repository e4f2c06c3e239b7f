// What a screen reader learns of the dialogs through the toolkit's accessibility layer:
// roles, names, label relations, states and descriptions of the main dialog's controls, the
// action on the radio buttons compared with a click, and the names of message box icons.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTranslator>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/AboutTemplate.h"
#include "dialogs/SplitterTemplate.h"
#include "frame/qt/Accessibility.h"
#include "frame/qt/EditAccessible.h"
#include "frame/qt/MessageBox.h"
#include "frame/qt/ProgressWindow.h"
#include "frame/qt/Translations.h"
#include "messages/Catalogue.h"
#include "plan/SplitSettings.h"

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
        ResetProcessMemories();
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
        {ui::IDC_FILE_SIZE, R::EditableText, "Размер файла", "Размер файла:", "Байт"},
        {ui::IDC_MODE_BY_SIZE, R::RadioButton, "Размер каждой части", nullptr, ""},
        {ui::IDC_PART_SIZE, R::EditableText, "Размер каждой части", nullptr, ""},
        {ui::IDC_MODE_BY_COUNT, R::RadioButton, "Число частей", nullptr, ""},
        {ui::IDC_PART_COUNT, R::EditableText, "Число частей", nullptr, ""},
        {ui::IDC_MODE_BY_TIME, R::RadioButton, "Время передачи", nullptr, ""},
        // A unit describes its field; a screen reader would say a label instead of the name.
        {ui::IDC_MINUTES, R::EditableText, "Время передачи, минут", nullptr, "минут"},
        {ui::IDC_KBPS, R::EditableText, "Скорость, kbps", nullptr, "kbps"},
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
        QAccessibleInterface* iface = Iface(WindowOf(main.d()).GetDlgItem(c.id));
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
    const auto checked = [&](int id) {
        return Iface(WindowOf(main.d()).GetDlgItem(id))->state().checked;
    };
    EXPECT_TRUE(checked(ui::IDC_MODE_BY_SIZE));
    EXPECT_FALSE(checked(ui::IDC_MODE_BY_COUNT));
    EXPECT_TRUE(checked(ui::IDC_UNIT_MB));
    EXPECT_TRUE(Iface(WindowOf(main.d()).GetDlgItem(ui::IDC_UNIT_KB))->state().checkable);
    QTest::mouseClick(WindowOf(main.d()).GetDlgItem(ui::IDC_UNIT_KB), Qt::LeftButton);
    EXPECT_TRUE(checked(ui::IDC_UNIT_KB));
    EXPECT_FALSE(checked(ui::IDC_UNIT_MB));
    // Read-only and editable edits are told apart.
    EXPECT_TRUE(Iface(WindowOf(main.d()).GetDlgItem(ui::IDC_PART_COUNT))->state().readOnly);
    EXPECT_FALSE(Iface(WindowOf(main.d()).GetDlgItem(ui::IDC_PART_SIZE))->state().readOnly);

    // The About box's version field has a name of its own.
    ui::AboutDialog about(&main.d());
    about.Create();
    EXPECT_EQ(Said(Iface(WindowOf(about).GetDlgItem(ui::IDC_VERSION)), QAccessible::Name),
              "Версия");
}

// What the user can see and was told after a click or an action on a button, by control.
struct Outcome {
    std::map<int, std::string> text;  // the edits
    std::map<int, bool> readOnly;     // the edits
    std::map<int, bool> checked;      // the radio buttons
    std::vector<BoxSeen> boxes;       // messages shown
    bool operator==(const Outcome&) const = default;
};

Outcome OutcomeOf(ui::SplitterDialog& d, const std::vector<BoxSeen>& boxes) {
    Outcome o;
    for (std::size_t i = 0; i < WindowOf(d).ControlCount(); ++i) {
        QWidget* w = WindowOf(d).ControlAt(i);
        const int id = w->property("controlId").toInt();
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            o.text[id] = edit->text().toStdString();
            o.readOnly[id] = edit->isReadOnly();
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            o.checked[id] = radio->isChecked();
        }
    }
    o.boxes = boxes;
    return o;
}

enum class Press { Click, Toggle, PressAction, AccessKey };

// Alt with the access key of `button`'s text, sent to the focused control as the keyboard
// sends it.
void PressAccessKey(QAbstractButton* button) {
    const QKeySequence key = QKeySequence::mnemonic(button->text());
    ASSERT_FALSE(key.isEmpty());
    const auto code = static_cast<Qt::Key>(key[0].key());
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : button->window();
    QTest::sendKeyEvent(QTest::Click, target, code, QString(QChar(code)).toLower(),
                        Qt::AltModifier);
}

// Sets up a dialog with a source of 10,000,000 bytes, types `partSize` into the part size
// and presses button `id` the given way.
Outcome Pressed(int id, Press how, const char* partSize) {
    FreshMainDialog main;
    ui::SplitterDialog& d = main.d();
    d.Settings().m_strSourcePath = "/data/source.bin";
    d.Settings().m_qwSourceLength = 10'000'000;
    d.WriteForm();
    WindowOf(d).GetDlgItem<QLineEdit>(ui::IDC_PART_SIZE)->setText(QString::fromUtf8(partSize));
    std::vector<BoxSeen> boxes;
    BoxAnswerer answerer(boxes);
    QWidget* button = WindowOf(d).GetDlgItem(id);
    if (how == Press::Click) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (how == Press::AccessKey) {
        PressAccessKey(static_cast<QAbstractButton*>(button));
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
        const char* message;  // a warning; nullptr: none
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
        EXPECT_EQ(Pressed(c.id, Press::AccessKey, c.partSize), clicked);

        // And the click's effect is the command's: the arrangement, the converted size,
        // the message.
        for (int edit : {ui::IDC_PART_SIZE, ui::IDC_PART_COUNT, ui::IDC_MINUTES}) {
            EXPECT_EQ(clicked.readOnly.at(edit), edit != c.editable) << edit;
        }
        EXPECT_EQ(clicked.text.at(ui::IDC_PART_SIZE), c.partSizeAfter);
        EXPECT_TRUE(clicked.checked.at(c.id));
        const std::vector<BoxSeen> boxes =
            c.message ? std::vector<BoxSeen>{{c.message, QMessageBox::Warning}}
                      : std::vector<BoxSeen>{};
        EXPECT_EQ(clicked.boxes, boxes);
    }
}

// A screen reader says the state of a button when the focus arrives there: a mode or unit
// chosen by its access key is checked by then.
TEST(Accessibility, a_button_chosen_by_its_access_key_is_checked_when_the_focus_arrives) {
    for (int id : {ui::IDC_MODE_BY_COUNT, ui::IDC_MODE_BY_TIME, ui::IDC_MODE_BY_SIZE,
                   ui::IDC_UNIT_BYTES, ui::IDC_UNIT_KB}) {
        SCOPED_TRACE(id);
        FreshMainDialog main;
        WindowOf(main.d()).GetDlgItem(ui::IDC_BROWSE_SOURCE)->setFocus();
        auto* button = WindowOf(main.d()).GetDlgItem<QAbstractButton>(id);
        std::vector<bool> checkedAtFocus;
        FocusSpy spy(*button, [&] { checkedAtFocus.push_back(button->isChecked()); });
        PressAccessKey(button);
        EXPECT_TRUE(WaitFor([&] { return button->hasFocus(); }));
        EXPECT_EQ(checkedAtFocus, std::vector<bool>{true});
    }
}

// Every access key of a dialog leads to one control: a key that two controls share only
// moves the focus between them.
TEST(Accessibility, every_access_key_of_a_dialog_belongs_to_one_control) {
    FreshMainDialog main;
    ui::AboutDialog about(&main.d());
    about.Create();
    for (const ui::Dialog* dialog :
         {static_cast<ui::Dialog*>(&main.d()), static_cast<ui::Dialog*>(&about)}) {
        std::map<QString, std::string> owners;
        for (std::size_t i = 0; i < WindowOf(*dialog).ControlCount(); ++i) {
            const auto* button = qobject_cast<QAbstractButton*>(WindowOf(*dialog).ControlAt(i));
            if (!button) continue;
            const QString key = QKeySequence::mnemonic(button->text()).toString();
            if (key.isEmpty()) continue;
            const auto [at, added] = owners.emplace(key.toUpper(), button->text().toStdString());
            EXPECT_TRUE(added) << key.toStdString() << ": " << at->second << " and "
                               << button->text().toStdString();
        }
    }

    // Alt+И is Calculate's (its check warns without a source), Alt+Ч the part count's.
    std::vector<BoxSeen> boxes;
    {
        BoxAnswerer answerer(boxes);
        PressAccessKey(WindowOf(main.d()).GetDlgItem<QAbstractButton>(ui::IDC_CALCULATE));
        EXPECT_TRUE(WaitFor([&] { return !boxes.empty(); }));
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, MessageOf(MessageId::ChooseInput).text);
    QApplication::setActiveWindow(&WindowOf(main.d()));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&WindowOf(main.d())));
    PressAccessKey(WindowOf(main.d()).GetDlgItem<QAbstractButton>(ui::IDC_MODE_BY_COUNT));
    EXPECT_TRUE(WaitFor([&] {
        return WindowOf(main.d()).GetDlgItem<QAbstractButton>(ui::IDC_MODE_BY_COUNT)->isChecked();
    }));
    EXPECT_FALSE(WindowOf(main.d()).GetDlgItem<QLineEdit>(ui::IDC_PART_COUNT)->isReadOnly());
}

// A screen reader ends a field's text where its last run of attributes ends, and asks for
// words and sentences at any offset, the end included.
TEST(Accessibility, an_edit_tells_its_whole_text_and_answers_every_query_of_it) {
    using B = QAccessible::TextBoundaryType;
    FreshMainDialog main;
    auto* edit = WindowOf(main.d()).GetDlgItem<QLineEdit>(ui::IDC_KBPS);
    const char* const kTexts[] = {"",
                                  "28.8",
                                  "1.44",
                                  "Version 1.1",
                                  "Tessaron  Version 1.1",
                                  "Конечный файл",
                                  "Go. Now! Then? x",
                                  "a\U0001F600b"};
    const B kBoundaries[] = {B::CharBoundary,      B::WordBoundary, B::SentenceBoundary,
                             B::ParagraphBoundary, B::LineBoundary, B::NoBoundary};
    for (const char* text : kTexts) {
        SCOPED_TRACE(text);
        edit->setText(QString::fromUtf8(text));
        QAccessibleTextInterface* t = Iface(edit)->textInterface();
        ASSERT_NE(t, nullptr);
        const QString whole = QString::fromUtf8(text);
        const int n = static_cast<int>(whole.size());
        EXPECT_EQ(t->characterCount(), n);
        EXPECT_EQ(t->text(0, n), whole);
        EXPECT_EQ(t->text(0, -1), whole);
        EXPECT_EQ(Said(Iface(edit), QAccessible::Value), text);
        for (int offset = 0; offset <= n; ++offset) {
            int start = -2, end = -2;
            t->attributes(offset, &start, &end);
            EXPECT_EQ(start, 0);
            EXPECT_EQ(end, n);
        }
        for (const B boundary : kBoundaries) {
            SCOPED_TRACE(static_cast<int>(boundary));
            QString joined;  // the pieces at successive offsets, each once
            int joinedEnd = 0;
            for (int offset = -1; offset <= n + 1; ++offset) {
                using Query = QString (QAccessibleTextInterface::*)(int, B, int*, int*) const;
                for (const Query query :
                     {static_cast<Query>(&QAccessibleTextInterface::textBeforeOffset),
                      static_cast<Query>(&QAccessibleTextInterface::textAtOffset),
                      static_cast<Query>(&QAccessibleTextInterface::textAfterOffset)}) {
                    int start = -2, end = -2;
                    const QString piece = (t->*query)(offset, boundary, &start, &end);
                    ASSERT_TRUE(0 <= start && start <= end && end <= n) << offset;
                    EXPECT_EQ(piece, whole.mid(start, end - start)) << offset;
                }
                int start = -2, end = -2;
                const QString at = t->textAtOffset(offset, boundary, &start, &end);
                if (offset >= 0 && offset < n) {
                    EXPECT_TRUE(start <= offset && offset < end) << offset;
                    if (start == joinedEnd) {
                        joined += at;
                        joinedEnd = end;
                    }
                }
            }
            EXPECT_EQ(joined, whole);
        }
    }

    // The pieces that a reader asks for most.
    const struct {
        const char* text;
        int offset;
        B boundary;
        ui::PieceOf which;
        const char* piece;
        int start;
    } kPieces[] = {
        {"Version 1.1", 0, B::WordBoundary, ui::PieceOf::At, "Version ", 0},
        {"Version 1.1", 9, B::WordBoundary, ui::PieceOf::At, "1.1", 8},
        {"Version 1.1", 11, B::WordBoundary, ui::PieceOf::At, "1.1", 8},
        {"Version 1.1", 11, B::WordBoundary, ui::PieceOf::Before, "Version ", 0},
        {"Version 1.1", 11, B::WordBoundary, ui::PieceOf::After, "", 11},
        {"Version 1.1", 11, B::SentenceBoundary, ui::PieceOf::At, "Version 1.1", 0},
        {"Version 1.1", 11, B::LineBoundary, ui::PieceOf::At, "Version 1.1", 0},
        {"Version 1.1", 11, B::CharBoundary, ui::PieceOf::At, "", 11},
        {"Version 1.1", 11, B::CharBoundary, ui::PieceOf::Before, "1", 10},
        {"Version 1.1", 0, B::CharBoundary, ui::PieceOf::Before, "", 0},
        {"28.8", 4, B::WordBoundary, ui::PieceOf::At, "28.8", 0},
        {"Go. Now! Then? x", 5, B::SentenceBoundary, ui::PieceOf::At, "Now! ", 4},
        {"Go. Now! Then? x", 5, B::SentenceBoundary, ui::PieceOf::After, "Then? ", 9},
        {"Go. Now! Then? x", 16, B::SentenceBoundary, ui::PieceOf::At, "x", 15},
        {"  a b", 0, B::WordBoundary, ui::PieceOf::At, "  ", 0},
        {"", 0, B::WordBoundary, ui::PieceOf::At, "", 0},
    };
    for (const auto& p : kPieces) {
        SCOPED_TRACE(std::string(p.text) + " at " + std::to_string(p.offset));
        const ui::TextPiece piece =
            ui::PieceAround(QString::fromUtf8(p.text), p.offset, p.boundary, p.which);
        EXPECT_EQ(piece.text.toStdString(), p.piece);
        EXPECT_EQ(piece.start, p.start);
        EXPECT_EQ(piece.end, p.start + static_cast<int>(piece.text.size()));
    }

    // Read-only or not, as the mode leaves it; an editable field takes a new value.
    EXPECT_TRUE(Iface(edit)->state().readOnly);
    auto* partSize = WindowOf(main.d()).GetDlgItem<QLineEdit>(ui::IDC_PART_SIZE);
    EXPECT_TRUE(Iface(partSize)->state().editable);
    Iface(partSize)->editableTextInterface()->replaceText(0, 1, QStringLiteral("2"));
    EXPECT_EQ(partSize->text().toStdString(), "2.44");
    const QString was = edit->text();
    Iface(edit)->editableTextInterface()->insertText(0, QStringLiteral("9"));
    EXPECT_EQ(edit->text(), was);
}

TEST(Accessibility, the_action_waits_like_a_click_while_a_message_box_blocks_the_dialog) {
    FreshMainDialog main;
    auto* byCount = WindowOf(main.d()).GetDlgItem<QRadioButton>(ui::IDC_MODE_BY_COUNT);
    std::vector<BoxSeen> boxes;
    // The exit button's action would end the dialog.
    BoxAnswerer answerer(boxes, QMessageBox::Ok, [&](QMessageBox*) {
        Iface(byCount)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        Iface(WindowOf(main.d()).GetDlgItem(ui::IDCANCEL))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        QTest::qWait(300);  // a push button's action clicks after a tenth of a second
    });
    main.d().ShowMessage(MessageOf(MessageId::ChooseInput), MessageKind::Warning);
    ASSERT_EQ(boxes.size(), 1u);
    QTest::qWait(20);
    EXPECT_FALSE(byCount->isChecked());
    EXPECT_TRUE(WindowOf(main.d()).GetDlgItem<QLineEdit>(ui::IDC_PART_COUNT)->isReadOnly());
    EXPECT_FALSE(main.d().IsEnded());
}

// The progress window of a long split: its line, its bar with how far the run is, and
// the cancel button whose action asks to cancel as its click does.
TEST(Accessibility, the_progress_window_says_where_the_run_stands_and_cancels_by_its_action) {
    FreshMainDialog main;
    ui::ProgressWindow window(&WindowOf(main.d()));
    // The window follows the run before it shows; what it shows first is the latest line,
    // on the line and on the button a screen reader reads as the window opens.
    window.ShowProgress(1, 7, "film.avi.aa", 100, 1000);
    window.ShowProgress(2, 7, "film.avi.ab", 250, 1000);
    WindowOf(window).show();
    EXPECT_EQ(window.CancelButton()->accessibleDescription().toStdString(),
              "Part 2 of 7: film.avi.ab");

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
    // The focused button is described by the line: a screen reader speaks the change. A
    // line that follows at once waits its turn, and the latest one is said.
    EXPECT_EQ(window.CancelButton()->accessibleDescription().toStdString(),
              "Part 2 of 7: film.avi.ab");
    window.ShowProgress(3, 7, "film.avi.ac", 500, 1000);
    window.ShowProgress(4, 7, "film.avi.ad", 750, 1000);
    EXPECT_EQ(window.CancelButton()->accessibleDescription().toStdString(),
              "Part 2 of 7: film.avi.ab");
    EXPECT_TRUE(WaitFor([&] {
        return window.CancelButton()->accessibleDescription().toStdString() ==
               "Part 4 of 7: film.avi.ad";
    }));
    window.ShowProgress(2, 7, "film.avi.ab", 250, 1000);

    QAccessibleValueInterface* value = Iface(window.Bar())->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 250);
    EXPECT_EQ(value->maximumValue().toInt(), 1000);

    bool cancelAsked = false;
    QObject::connect(&WindowOf(window), &ui::ProgressWindow::cancelRequested,
                     [&] { cancelAsked = true; });
    QAccessibleActionInterface* action = Iface(window.CancelButton())->actionInterface();
    ASSERT_NE(action, nullptr);
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(WaitFor([&] { return cancelAsked; }));
    EXPECT_TRUE(window.CancelAsked());
    // Asked once, the button says it can do no more.
    EXPECT_TRUE(Iface(window.CancelButton())->state().disabled);
}

// A long run reports thousands of times; a screen reader is told of the bar's whole percents
// only, so that it keeps up and says each new line (a flood of the bar's changes kept it from
// ever saying one).
TEST(Accessibility, the_progress_bar_tells_a_screen_reader_of_whole_percents_only) {
    FreshMainDialog main;
    ui::ProgressWindow window(&WindowOf(main.d()));
    WindowOf(window).show();
    // Each change of the bar's value and of its description is told to a screen reader.
    int values = 0;
    int descriptions = 0;
    QObject::connect(window.Bar(), &QProgressBar::valueChanged, [&] { ++values; });
    constexpr int kReports = 10'000;
    for (int i = 0; i <= kReports; ++i) {
        const QString description = window.Bar()->accessibleDescription();
        window.ShowProgress(1 + i / 2'001, 5,
                            "film.avi.a" + std::string(1, static_cast<char>('a' + i / 2'001)),
                            static_cast<std::uint64_t>(i) * 1'000, std::uint64_t{kReports} * 1'000);
        if (window.Bar()->accessibleDescription() != description) ++descriptions;
    }
    EXPECT_EQ(window.Bar()->value(), 1000);
    EXPECT_GT(values, 0);
    EXPECT_LE(values, 101);
    EXPECT_LE(descriptions, 101);
    EXPECT_EQ(window.Line()->text().toStdString(), "Part 5 of 5: film.avi.ae");
}

// A screen reader reads no icon's name, but says a box's name as the box shows: the kind
// comes first there, in the desktop's language.
TEST(Accessibility, message_boxes_are_named_by_their_kind) {
    const struct {
        QMessageBox::Icon icon;
        const char* english;
        const char* russian;
    } kKinds[] = {{QMessageBox::Warning, "Warning", "Предупреждение"},
                  {QMessageBox::Critical, "Error", "Ошибка"},
                  {QMessageBox::Question, "Question", "Вопрос"},
                  {QMessageBox::Information, "Information", "Информация"},
                  {QMessageBox::NoIcon, "", ""}};
    for (const auto& k : kKinds) {
        SCOPED_TRACE(k.english);
        EXPECT_EQ(ui::BoxKindName(k.icon, QLocale(QLocale::English)).toStdString(), k.english);
        EXPECT_EQ(ui::BoxKindName(k.icon, QLocale(QLocale::German)).toStdString(), k.english);
        EXPECT_EQ(ui::BoxKindName(k.icon, QLocale(QLocale::Russian)).toStdString(), k.russian);
        QMessageBox box(k.icon, "Tessaron", "text");
        ui::NameBoxIcon(box);
        const QString kind = ui::BoxKindName(k.icon, QLocale::system());
        if (QWidget* icon = ui::BoxIconLabel(box)) {
            EXPECT_EQ(Said(Iface(icon), QAccessible::Name), kind.toStdString());
        }
        EXPECT_EQ(
            Said(Iface(&WindowOf(box)), QAccessible::Name),
            kind.isEmpty() ? "Tessaron" : (kind + QString::fromUtf8(" — Tessaron")).toStdString());
        // What the box shows is its own.
        EXPECT_EQ(WindowOf(box).windowTitle().toStdString(), "Tessaron");
    }

    // The program's own boxes carry them: a warning, an error, and the warning that asks.
    const struct {
        MessageKind kind;
        QMessageBox::Icon icon;
    } kShown[] = {{MessageKind::Warning, QMessageBox::Warning},
                  {MessageKind::Error, QMessageBox::Critical},
                  {MessageKind::WarningYesNo, QMessageBox::Warning}};
    for (const auto& k : kShown) {
        std::string said;
        std::vector<BoxSeen> boxes;
        BoxAnswerer answerer(boxes, QMessageBox::No,
                             [&](QMessageBox* box) { said = Said(Iface(box), QAccessible::Name); });
        ui::ShowMessageOfKind(nullptr, MessageOf(MessageId::Over50Parts), k.kind);
        EXPECT_EQ(said,
                  (ui::BoxKindName(k.icon, QLocale::system()) + QString::fromUtf8(" — Tessaron"))
                      .toStdString());
    }
}

// The toolkit's own words (the choosers', the buttons of message boxes) follow the
// desktop's language; the program's words stay its own.
TEST(Accessibility, the_toolkit_speaks_the_language_of_the_desktop) {
    const auto buttonsOfAQuestion = [] {
        std::vector<std::string> texts;
        std::vector<BoxSeen> boxes;
        BoxAnswerer answerer(boxes, QMessageBox::No, [&](QMessageBox* box) {
            for (QAbstractButton* button : box->buttons())
                texts.push_back(button->text().toStdString());
        });
        ui::ShowMessageOfKind(nullptr, MessageOf(MessageId::Over50Parts),
                              MessageKind::WarningYesNo);
        EXPECT_EQ(boxes.size(), 1u);
        if (!boxes.empty()) {
            EXPECT_EQ(boxes[0].text, MessageOf(MessageId::Over50Parts).text);
        }
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    EXPECT_EQ(ui::LoadToolkitTranslations(QLocale(QLocale::English)), nullptr);
    EXPECT_EQ(buttonsOfAQuestion(), (std::vector<std::string>{"&No", "&Yes"}));
    {
        const auto russian = ui::LoadToolkitTranslations(QLocale(QLocale::Russian));
        ASSERT_NE(russian, nullptr) << "the toolkit's Russian translations are not installed";
        EXPECT_EQ(buttonsOfAQuestion(), (std::vector<std::string>{"&Да", "&Нет"}));
        QFileDialog chooser;
        chooser.setOption(QFileDialog::DontUseNativeDialog, true);
        chooser.setAcceptMode(QFileDialog::AcceptSave);
        EXPECT_EQ(chooser.windowTitle().toStdString(), "Сохранить как");
        // The program's labels are its own.
        FreshMainDialog main;
        EXPECT_EQ(
            WindowOf(main.d()).GetDlgItem<QAbstractButton>(ui::IDCANCEL)->text().toStdString(),
            "В&ыход");
    }
    EXPECT_EQ(buttonsOfAQuestion(), (std::vector<std::string>{"&No", "&Yes"}));
}

}  // namespace
}  // namespace tessaron::test
