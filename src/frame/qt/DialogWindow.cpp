/*
 * Implements the window behind a Dialog as a fixed-size QDialog built from the dialog's template.
 * CreateControls chooses the font, derives the units and fills m_controls in template order; the
 * item, radio and keyboard methods search that list, so they find nothing before it has run.
 * Button clicks, Enter, Escape, closing, painting and dropped files go out to m_dialog, while the
 * dialog reads and changes its controls here by id. RunModal blocks until EndModal supplies its
 * result.
 */
#include "frame/qt/DialogWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QShortcutEvent>

#include "frame/qt/Accessibility.h"
#include "frame/qt/ControlFactory.h"
#include "frame/qt/DialogKeyboard.h"
#include "frame/qt/FileDrop.h"
#include "frame/qt/Resources.h"
#include "frame/qt/WindowMenu.h"

namespace tessaron::frame::qt {

namespace {

Qt::WindowFlags FlagsOf(WindowStyles styles) {
    // An application window is a normal top-level window, so that the desktop gives it a
    // taskbar entry of its own; other dialogs are dialog windows over their owner.
    Qt::WindowFlags flags =
        ((styles & window::kAppWindow) ? Qt::Window : Qt::Dialog) | Qt::CustomizeWindowHint;
    // CustomizeWindowHint switches off Qt's default title bar hints, so the window shows just the
    // parts that the template's styles ask for here.
    if (styles & window::kCaption) flags |= Qt::WindowTitleHint;
    if (styles & window::kSysMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (styles & window::kMinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    if (styles & window::kMaximizeBox) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// What a dialog paints, on the widget being painted.
class PainterCanvas : public Canvas {
public:
    // The canvas keeps a reference and opens a painter on the widget for each drawing call, so it
    // may be used only during that widget's paint event.
    explicit PainterCanvas(QWidget& widget) : m_widget(widget) {}

    void DrawTitle(const std::string& text, int top, int cellHeight) override {
        QPainter painter(&m_widget);
        const QFont font = TitleFont(cellHeight);
        painter.setBackgroundMode(Qt::TransparentMode);  // nothing behind the glyphs
        painter.setFont(font);
        painter.setPen(Qt::black);
        // The reference point is the horizontal centre of the text and the top of its cell.
        const QString title = QString::fromStdString(text);
        const QFontMetricsF metrics = QFontMetricsF(painter.fontMetrics());
        const int centre = m_widget.rect().width() / 2;
        // drawText takes the left end of the baseline. In a widget 300 wide, a title 120 wide with
        // top 10 and ascent 20 starts at x = 150 - 60 = 90 and y = 30.
        painter.drawText(
            QPointF(centre - metrics.horizontalAdvance(title) / 2.0, top + metrics.ascent()),
            title);
    }

private:
    QWidget& m_widget;
};

}  // namespace

QFont TitleFont(int cellHeight) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Bold);  // 700
    font.setItalic(true);
    // A height asks for the character cell, so the em square comes out smaller than asked.
    for (int pixels = cellHeight; pixels > 1; --pixels) {
        font.setPixelSize(pixels);
        // Stops at the largest pixel size whose whole line height fits the cell. If none fits, the
        // font ends at size 2; for a cellHeight of 1 or less the loop does not run and the font
        // keeps its default size.
        if (QFontMetrics(font).height() <= cellHeight) break;
    }
    return font;
}

// A null dialog gives a null widget, which leaves a new window without a parent.
QWidget* WidgetOf(const Dialog* dialog) {
    return dialog ? &DialogWindow::Of(*dialog) : nullptr;
}

// The cast is unchecked: it holds for dialogs whose window came from MakeWindow below.
DialogWindow& DialogWindow::Of(const Dialog& dialog) {
    return static_cast<DialogWindow&>(dialog.GetWindow());
}

DialogWindow::DialogWindow(Dialog& dialog, QWidget* parent) : QDialog(parent), m_dialog(dialog) {
    InstallAccessibility();
}

DialogWindow::~DialogWindow() = default;

void DialogWindow::CreateControls() {
    const DialogTemplate& dialogTemplate = m_dialog.Template();
    // The order matters: the units come from the font, and the window's size and every control's
    // box come from the units.
    m_font = DialogFont(dialogTemplate);
    setFont(m_font);
    m_units = DialogUnits::FromFont(m_font);

    setWindowTitle(QString::fromUtf8(dialogTemplate.caption));
    setWindowFlags(FlagsOf(dialogTemplate.windowStyles));
    setFixedSize(m_units.ToPixels(QRect(0, 0, dialogTemplate.cx, dialogTemplate.cy)).size());

    m_controls.reserve(dialogTemplate.controls.size());
    std::size_t groupStart = 0;
    QButtonGroup* radioGroup = nullptr;
    QWidget* previousTabStop = nullptr;
    for (std::size_t i = 0; i < dialogTemplate.controls.size(); ++i) {
        const ControlTemplate& row = dialogTemplate.controls[i];
        // The first row starts a group even without the style bit. With the bit on rows 2 and 5 of
        // six, groupStart runs 0, 0, 2, 2, 2, 5. Clearing radioGroup makes SetUpControl open a new
        // button group at the next automatic radio button.
        if (i == 0 || (row.styles & style::kGroup)) {
            groupStart = i;
            radioGroup = nullptr;
        }
        // The control keeps a pointer to its row, so the template must stay in place for as long
        // as the window uses its controls.
        const DialogControl control{&row, CreateControlWidget(row, m_units, this), groupStart};
        SetUpControl(control, i, previousTabStop, radioGroup);
        m_controls.push_back(control);
    }
    // This runs after the loop because it is given the complete list of controls.
    DescribeControls(m_controls, dialogTemplate.accessibility);
}

void DialogWindow::FocusFirstTabStop() {
    for (const DialogControl& control : m_controls) {
        if (control.IsTabStop()) {
            // The widget is remembered as well as focused, since showEvent gives it the focus
            // again when the window appears.
            m_initialFocus = control.widget;
            control.widget->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

void DialogWindow::Place() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // On an area from (0, 0) of 1920 by 1080, the centre is (959, 539), so a 400 by 300 window
        // goes to (759, 389). Without a primary screen the window is not moved.
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

int DialogWindow::RunModal() {
    return exec();
}

// Hides the dialog and ends the exec call in RunModal, which then returns this result.
void DialogWindow::EndModal(int result) {
    done(result);
}

// The two reference parameters carry state from row to row. The caller clears radioGroup where a
// template group starts, whereas previousTabStop runs on through the whole template.
void DialogWindow::SetUpControl(const DialogControl& control, std::size_t index,
                                QWidget*& previousTabStop, QButtonGroup*& radioGroup) {
    const ControlTemplate& row = *control.row;
    QWidget* widget = control.widget;
    widget->setGeometry(m_units.ToPixels(QRect(row.x, row.y, row.cx, row.cy)));
    // The static id does not identify a control, and IndexOf refuses it, so such a row is named by
    // its index instead.
    widget->setObjectName(row.id == kIdStatic ? QStringLiteral("control%1").arg(index)
                                              : QStringLiteral("control%1").arg(row.id));
    widget->setProperty("controlId", row.id);

    if (control.IsAutoRadio()) {
        // The button group is made at the first automatic radio button of a template group, so
        // groups without one get none. Radio buttons that lack the automatic style join no group
        // and exclude nothing.
        if (!radioGroup) {
            radioGroup = new QButtonGroup(this);
            radioGroup->setExclusive(true);
        }
        radioGroup->addButton(static_cast<QAbstractButton*>(widget));
        widget->installEventFilter(this);  // the arrow keys move in template order
    }
    if (control.IsTabStop()) {
        widget->setFocusPolicy(Qt::StrongFocus);
        // Qt's own tab order is chained in template order too, because focusNextPrevChild falls
        // back to it when MoveToTabStop finds no stop.
        if (previousTabStop) QWidget::setTabOrder(previousTabStop, widget);
        previousTabStop = widget;
    } else if (row.kind == ControlKind::Edit || control.IsCommandButton()) {
        // Without a tab stop these still take the focus from the mouse, and MoveWithinGroup can
        // reach them, since it passes over only NoFocus controls.
        widget->setFocusPolicy(Qt::ClickFocus);
    } else {
        widget->setFocusPolicy(Qt::NoFocus);
    }
    if (control.IsCommandButton()) {
        const int id = row.id;
        // Push and radio buttons both derive from QAbstractButton, which makes the cast valid. The
        // clicked signal is not emitted by setChecked, so CheckRadio can change the buttons
        // without running a command.
        connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, this,
                [this, id] { m_dialog.OnCommand(id, CommandSource::Control); });
    }
}

// Returns null for an unknown id and for the static id; the item methods below rely on this to
// ignore such ids.
QWidget* DialogWindow::GetDlgItem(int id) const {
    const std::size_t index = IndexOf(id);
    return index < m_controls.size() ? m_controls[index].widget : nullptr;
}

std::size_t DialogWindow::IndexOf(int id) const {
    if (id == kIdStatic) return m_controls.size();
    // When several rows share an id, the first in template order is found. The size of the list
    // stands for no match.
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i].row->id == id) return i;
    }
    return m_controls.size();
}

bool DialogWindow::HasItem(int id) const {
    return GetDlgItem(id) != nullptr;
}

std::string DialogWindow::ItemText(int id) const {
    if (const auto* edit = GetDlgItem<QLineEdit>(id)) return edit->text().toStdString();
    if (const auto* button = GetDlgItem<QAbstractButton>(id)) return button->text().toStdString();
    // Labels, group boxes, icons and unknown ids all read as empty text.
    return std::string();
}

void DialogWindow::SetItemText(int id, const std::string& text) {
    if (auto* edit = GetDlgItem<QLineEdit>(id)) {
        edit->setText(QString::fromStdString(text));
        // A replaced text is shown from its start, so that a long number or path in a
        // narrow field shows its first digits, not its last ones.
        edit->setCursorPosition(0);
    } else if (auto* button = GetDlgItem<QAbstractButton>(id)) {
        button->setText(QString::fromStdString(text));
    }
}

// Any control of the group can serve as firstId, because groups are compared by their start. The
// result is in template order and holds only automatic radio buttons: in a group of an edit, radio
// A, a label and radio B, A has position 0 and B position 1. An unknown id gives an empty list.
std::vector<QAbstractButton*> DialogWindow::RadioGroup(int firstId) const {
    std::vector<QAbstractButton*> buttons;
    const std::size_t first = IndexOf(firstId);
    if (first >= m_controls.size()) return buttons;
    for (const DialogControl& control : m_controls) {
        if (control.groupStart == m_controls[first].groupStart && control.IsAutoRadio()) {
            buttons.push_back(static_cast<QAbstractButton*>(control.widget));
        }
    }
    return buttons;
}

int DialogWindow::CheckedRadio(int firstId) const {
    const std::vector<QAbstractButton*> buttons = RadioGroup(firstId);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i]->isChecked()) return static_cast<int>(i);
    }
    // Means that no button is checked, or that the group has none.
    return -1;
}

void DialogWindow::CheckRadio(int firstId, int position) {
    const std::vector<QAbstractButton*> buttons = RadioGroup(firstId);
    if (buttons.empty()) return;
    // An exclusive group refuses to clear its checked button; it is opened for the
    // moment so that a value outside the group can leave every button cleared.
    QButtonGroup* group = buttons.front()->group();
    if (group) group->setExclusive(false);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // With the group open, each button simply takes its own value: position 1 of three leaves
        // cleared, checked, cleared, and position -1 clears all three.
        buttons[i]->setChecked(static_cast<int>(i) == position);
    }
    // Exclusivity must come back, or later clicks would leave several buttons checked.
    if (group) group->setExclusive(true);
}

bool DialogWindow::IsItemEnabled(int id) const {
    const QWidget* widget = GetDlgItem(id);
    return widget && widget->isEnabled();
}

void DialogWindow::EnableItem(int id, bool enabled) {
    if (QWidget* widget = GetDlgItem(id)) widget->setEnabled(enabled);
}

bool DialogWindow::IsItemReadOnly(int id) const {
    const auto* edit = GetDlgItem<QLineEdit>(id);
    return edit && edit->isReadOnly();
}

void DialogWindow::SetItemReadOnly(int id, bool readOnly) {
    if (auto* edit = GetDlgItem<QLineEdit>(id)) edit->setReadOnly(readOnly);
}

void DialogWindow::FocusItem(int id, bool selectAll) {
    QWidget* widget = GetDlgItem(id);
    if (!widget) return;
    widget->setFocus(Qt::OtherFocusReason);
    // This focus reason does not select an edit's text by itself, so the selection is made here
    // when asked for.
    if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && selectAll) edit->selectAll();
}

int DialogWindow::FocusedItem() const {
    const std::size_t at = IndexOfWidget(m_controls, focusWidget());
    // Returns 0 when the focus is on none of the controls.
    return at < m_controls.size() ? m_controls[at].row->id : 0;
}

void DialogWindow::SetItemTransparent(int id) {
    if (QWidget* widget = GetDlgItem(id)) {
        QPalette palette = widget->palette();
        // Base is the role an edit fills its background with; a transparent brush lets the
        // dialog's own painting show through.
        palette.setBrush(QPalette::Base, Qt::transparent);
        widget->setPalette(palette);
    }
}

void DialogWindow::SetIcon(int resourceId) {
    setWindowIcon(LoadIconResource(resourceId));  // one icon for the large and the small image
}

bool DialogWindow::TakesInput() const {
    // The qualifier selects the free function of the namespace; without it the name would resolve
    // to this member.
    return qt::TakesInput(*this);
}

void DialogWindow::TakeKeyboardBack(bool sayFocus) {
    if (sayFocus) {
        ReturnKeyboardTo(*this);
    } else {
        activateWindow();
    }
}

void DialogWindow::AnnounceAtFocus(const std::string& text) {
    qt::AnnounceAtFocus(*this, QString::fromStdString(text));
}

void DialogWindow::AcceptDroppedFiles() {
    // The file is taken once the drop has ended; a run or a box that began meanwhile keeps
    // the dialog as it is.
    new FileDropTarget(*this, [this](const std::string& path) {
        if (qt::TakesInput(*this)) m_dialog.OnDropFile(path);
    });
}

WindowMenu& DialogWindow::Menu() {
    // The menu is created on first use, so a dialog that never asks for it has none.
    if (!m_menu) m_menu = new WindowMenu(*this);
    return *m_menu;
}

void DialogWindow::AppendMenuSeparator() {
    Menu().AppendSeparator();
}

void DialogWindow::AppendMenuEntry(unsigned id, const std::string& text, bool checkable) {
    QAction* entry = Menu().AppendEntry(id, QString::fromStdString(text));
    entry->setCheckable(checkable);
}

void DialogWindow::CheckMenuEntry(unsigned id, bool checked) {
    if (QAction* entry = Menu().Entry(id)) entry->setChecked(checked);
}

bool DialogWindow::IsMenuEntryChecked(unsigned id) const {
    // Reads m_menu directly, so that a query does not create the menu; without one, no entry
    // counts as checked.
    const QAction* entry = m_menu ? m_menu->Entry(id) : nullptr;
    return entry && entry->isChecked();
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is dropped so that Enter on the numeric keypad counts as unmodified.
    // Combinations with Ctrl, Shift or Alt go on to QDialog.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier) {
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Enter presses the focused push button; anywhere else it is the OK
                // command.
                if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
                    button->click();
                } else {
                    m_dialog.OnCommand(IDOK, CommandSource::Control);
                }
                event->accept();
                return;
            case Qt::Key_Escape:
                // QDialog would reject the dialog on Escape by itself; handling the key here lets
                // the dialog's cancel command decide.
                m_dialog.OnCommand(IDCANCEL, CommandSource::Control);
                event->accept();
                return;
            default:
                break;
        }
    }
    QDialog::keyPressEvent(event);
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    // The close box is the window menu's Close; the dialog ends, if at all, through its
    // cancel command, which hides it.
    event->ignore();
    m_dialog.SendSysCommand(SC_CLOSE);
}

void DialogWindow::paintEvent(QPaintEvent* /*event*/) {
    PainterCanvas canvas(*this);
    m_dialog.Paint(canvas);
}

bool DialogWindow::focusNextPrevChild(bool next) {
    // With the focus on none of the controls, MoveToTabStop begins at the first or last tab stop.
    // QDialog gets its turn only when no tab stop is visible and enabled.
    return MoveToTabStop(m_controls, focusWidget(), next) || QDialog::focusNextPrevChild(next);
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
    // SetUpControl installs this filter on the automatic radio buttons, so it sees their events
    // before they do.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        bool forward = false;
        const std::size_t at = IndexOfWidget(m_controls, static_cast<QWidget*>(watched));
        if (at < m_controls.size() && IsGroupMoveKey(*static_cast<QKeyEvent*>(event), forward)) {
            MoveWithinGroup(m_controls, at, forward);
            // Returning true keeps the arrow key from the button, whose own handling would move by
            // screen position, even when MoveWithinGroup found no other control to go to.
            return true;
        }
    }
    // An access key shared by several widgets arrives as ambiguous and is left to Qt, so that no
    // button is chosen by it here.
    if (event->type() == QEvent::Shortcut && watched->isWidgetType() &&
        !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        const std::size_t at = IndexOfWidget(m_controls, static_cast<QWidget*>(watched));
        if (at < m_controls.size() && m_controls[at].IsAutoRadio()) {
            ChooseByAccessKey(*static_cast<QAbstractButton*>(watched));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DialogWindow::ChooseByAccessKey(QAbstractButton& button) {
    // The toolkit would move the focus first and click a moment later, so that a screen
    // reader announces the focused button while it is still cleared. The button is checked
    // first (its group clears the others), then takes the focus, then is clicked at once,
    // which leaves it checked and runs its command as a click does.
    button.setChecked(true);
    if (button.focusPolicy() != Qt::NoFocus) {
        button.setFocus(Qt::ShortcutFocusReason);
        setAttribute(Qt::WA_KeyboardFocusChange);
    }
    // The button is already checked, and a click on the checked button of an exclusive group
    // leaves it so. The clicked signal is still emitted, and its command runs once, since
    // setChecked emitted none.
    button.click();
}

void DialogWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_initialFocus) {
        m_initialFocus->setFocus(Qt::OtherFocusReason);
        // Forgotten after the first show, so that showing the window again does not pull the focus
        // back to the first tab stop.
        m_initialFocus = nullptr;
    }
}

}  // namespace tessaron::frame::qt

namespace tessaron::frame {

// The returned pointer owns the window, although an owner's window is also its Qt parent. A
// QObject deletes its children, so this window must be destroyed before its owner's. The controls
// are not made here; CreateControls has to follow.
std::unique_ptr<Window> MakeWindow(Dialog& dialog, Dialog* owner) {
    return std::make_unique<qt::DialogWindow>(dialog, qt::WidgetOf(owner));
}

}  // namespace tessaron::frame
