#include "ui/TemplateDialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcutEvent>
#include <cstdio>
#include <new>

#include "ui/Accessibility.h"
#include "ui/ControlFactory.h"
#include "ui/DialogKeyboard.h"
#include "ui/Exceptions.h"
#include "ui/MessageBox.h"

namespace tessaron::ui {

namespace {

// Counts a running exchange for as long as it lives, whichever way the exchange ends.
class ExchangeScope {
public:
    explicit ExchangeScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~ExchangeScope() { --m_depth; }
    ExchangeScope(const ExchangeScope&) = delete;
    ExchangeScope& operator=(const ExchangeScope&) = delete;

private:
    int& m_depth;
};

Qt::WindowFlags FlagsOf(WindowStyles styles) {
    // An application window is a normal top-level window, so that the desktop gives it a
    // taskbar entry of its own; other dialogs are dialog windows over their owner.
    Qt::WindowFlags flags =
        ((styles & window::kAppWindow) ? Qt::Window : Qt::Dialog) | Qt::CustomizeWindowHint;
    if (styles & window::kCaption) flags |= Qt::WindowTitleHint;
    if (styles & window::kSysMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (styles & window::kMinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    if (styles & window::kMaximizeBox) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

}  // namespace

int DispatchToHandler(const DispatchMessage& message, const std::function<void()>& handler) {
    try {
        handler();
        return message.type == MessageType::Command ? 1 : 0;
    } catch (...) {
        if (AppFrame* app = AppFrame::Current()) {
            return app->ReportCommandFailure(std::current_exception(), message);
        }
        // No application object (a dialog driven on its own): a failure must still not
        // escape into the toolkit's event loop.
        std::fputs("tessaron: a command failed with no application to report it\n", stderr);
        return message.type == MessageType::Command ? 1 : 0;
    }
}

TemplateDialog::TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent), m_template(dialogTemplate) {
    InstallAccessibility();
}

TemplateDialog::~TemplateDialog() = default;

bool TemplateDialog::Create() {
    if (!m_created) {
        CreateControls();
        m_created = true;
        if (OnInitDialog()) {
            // The first tab stop in template order takes the focus.
            for (const DialogControl& control : m_controls) {
                if (control.IsTabStop()) {
                    m_initialFocus = control.widget;
                    control.widget->setFocus(Qt::OtherFocusReason);
                    break;
                }
            }
        }
        // The template asks for no position of its own: the window opens centred on the
        // screen.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    return !m_ended;
}

int TemplateDialog::DoModal() {
    if (!Create()) return m_endResult;
    return exec();
}

void TemplateDialog::EndDialog(int result) {
    m_ended = true;
    m_endResult = result;
    done(result);
}

bool TemplateDialog::UpdateData(bool saveAndValidate) {
    ExchangeScope scope(m_exchangeDepth);
    try {
        return DoDataExchange(saveAndValidate);
    } catch (const ExchangeStopped&) {
        return false;
    } catch (const std::bad_alloc&) {
        ShowMessageBox(this, MessageOf(MessageId::OutOfMemory), BoxIcon::Exclamation,
                       BoxButtons::Ok);
        return false;
    }
}

bool TemplateDialog::OnInitDialog() {
    if (!UpdateData(false)) EndDialog(-1);
    return true;
}

bool TemplateDialog::DoDataExchange(bool /*saveAndValidate*/) {
    return true;
}

void TemplateDialog::OnOK() {
    if (UpdateData(true)) EndDialog(IDOK);
}

void TemplateDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

int TemplateDialog::OnCommand(int id, CommandSource source) {
    // Clicks that an exchange causes (or that arrive while its message shows) are not
    // commands of the user; nor are those that an assistive tool's action causes while the
    // dialog takes no input (a run holds it, another modal window blocks it), which the
    // mouse and the keyboard cannot give then.
    if (source == CommandSource::Control && (IsExchanging() || !TakesInput(*this))) return 0;
    const DispatchMessage message{MessageType::Command, id, source};
    return DispatchToHandler(message, [this, id] { RunCommand(id); });
}

void TemplateDialog::RunCommand(int id) {
    for (const Binding& binding : m_commands) {
        if (binding.id == id) {
            binding.handler();
            return;
        }
    }
    if (id == IDOK) {
        OnOK();
    } else if (id == IDCANCEL) {
        OnCancel();
    } else if (AppFrame* app = AppFrame::Current()) {
        app->OnCmdMsg(id);
    }
}

void TemplateDialog::OnSysCommand(unsigned nID, std::intptr_t /*lParam*/) {
    // The desktop moves, sizes and minimises the window itself; closing is ours.
    if ((nID & 0xFFF0u) == SC_CLOSE) RunCommand(IDCANCEL);
}

int TemplateDialog::SendSysCommand(unsigned nID, std::intptr_t lParam) {
    const DispatchMessage message{MessageType::SysCommand, static_cast<int>(nID),
                                  CommandSource::NoControl};
    return DispatchToHandler(message, [this, nID, lParam] { OnSysCommand(nID, lParam); });
}

QWidget* TemplateDialog::GetDlgItem(int id) const {
    const std::size_t index = IndexOf(id);
    return index < m_controls.size() ? m_controls[index].widget : nullptr;
}

std::size_t TemplateDialog::IndexOf(int id) const {
    if (id == kIdStatic) return m_controls.size();
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i].row->id == id) return i;
    }
    return m_controls.size();
}

std::vector<QAbstractButton*> TemplateDialog::RadioGroup(int firstId) const {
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

int TemplateDialog::GetCheckedRadio(int firstId) const {
    const std::vector<QAbstractButton*> buttons = RadioGroup(firstId);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i]->isChecked()) return static_cast<int>(i);
    }
    return -1;
}

void TemplateDialog::CheckRadio(int firstId, int position) {
    const std::vector<QAbstractButton*> buttons = RadioGroup(firstId);
    if (buttons.empty()) return;
    // An exclusive group refuses to clear its checked button; it is opened for the
    // moment so that a value outside the group can leave every button cleared.
    QButtonGroup* group = buttons.front()->group();
    if (group) group->setExclusive(false);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->setChecked(static_cast<int>(i) == position);
    }
    if (group) group->setExclusive(true);
}

void TemplateDialog::CreateControls() {
    m_font = DialogFont(m_template);
    setFont(m_font);
    m_units = DialogUnits::FromFont(m_font);

    setWindowTitle(QString::fromUtf8(m_template.caption));
    setWindowFlags(FlagsOf(m_template.windowStyles));
    setFixedSize(m_units.ToPixels(QRect(0, 0, m_template.cx, m_template.cy)).size());

    m_controls.reserve(m_template.controls.size());
    std::size_t groupStart = 0;
    QButtonGroup* radioGroup = nullptr;
    QWidget* previousTabStop = nullptr;
    for (std::size_t i = 0; i < m_template.controls.size(); ++i) {
        const ControlTemplate& row = m_template.controls[i];
        if (i == 0 || (row.styles & style::kGroup)) {
            groupStart = i;
            radioGroup = nullptr;
        }
        const DialogControl control{&row, CreateControlWidget(row, m_units, this), groupStart};
        SetUpControl(control, i, previousTabStop, radioGroup);
        m_controls.push_back(control);
    }
    DescribeControls(m_controls, m_template.accessibility);
}

void TemplateDialog::SetUpControl(const DialogControl& control, std::size_t index,
                                  QWidget*& previousTabStop, QButtonGroup*& radioGroup) {
    const ControlTemplate& row = *control.row;
    QWidget* widget = control.widget;
    widget->setGeometry(m_units.ToPixels(QRect(row.x, row.y, row.cx, row.cy)));
    widget->setObjectName(row.id == kIdStatic ? QStringLiteral("control%1").arg(index)
                                              : QStringLiteral("control%1").arg(row.id));
    widget->setProperty("controlId", row.id);

    if (control.IsAutoRadio()) {
        if (!radioGroup) {
            radioGroup = new QButtonGroup(this);
            radioGroup->setExclusive(true);
        }
        radioGroup->addButton(static_cast<QAbstractButton*>(widget));
        widget->installEventFilter(this);  // the arrow keys move in template order
    }
    if (control.IsTabStop()) {
        widget->setFocusPolicy(Qt::StrongFocus);
        if (previousTabStop) QWidget::setTabOrder(previousTabStop, widget);
        previousTabStop = widget;
    } else if (row.kind == ControlKind::Edit || control.IsCommandButton()) {
        widget->setFocusPolicy(Qt::ClickFocus);
    } else {
        widget->setFocusPolicy(Qt::NoFocus);
    }
    if (control.IsCommandButton()) {
        const int id = row.id;
        connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, this,
                [this, id] { OnCommand(id, CommandSource::Control); });
    }
}

void TemplateDialog::keyPressEvent(QKeyEvent* event) {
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
                    OnCommand(IDOK, CommandSource::Control);
                }
                event->accept();
                return;
            case Qt::Key_Escape:
                OnCommand(IDCANCEL, CommandSource::Control);
                event->accept();
                return;
            default:
                break;
        }
    }
    QDialog::keyPressEvent(event);
}

void TemplateDialog::closeEvent(QCloseEvent* event) {
    // The close box is the window menu's Close; the dialog ends, if at all, through its
    // cancel command, which hides it.
    event->ignore();
    SendSysCommand(SC_CLOSE);
}

bool TemplateDialog::focusNextPrevChild(bool next) {
    return MoveToTabStop(m_controls, focusWidget(), next) || QDialog::focusNextPrevChild(next);
}

bool TemplateDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        bool forward = false;
        const std::size_t at = IndexOfWidget(m_controls, static_cast<QWidget*>(watched));
        if (at < m_controls.size() && IsGroupMoveKey(*static_cast<QKeyEvent*>(event), forward)) {
            MoveWithinGroup(m_controls, at, forward);
            return true;
        }
    }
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

void TemplateDialog::ChooseByAccessKey(QAbstractButton& button) {
    // The toolkit would move the focus first and click a moment later, so that a screen
    // reader announces the focused button while it is still cleared. The button is checked
    // first (its group clears the others), then takes the focus, then is clicked at once,
    // which leaves it checked and runs its command as a click does.
    button.setChecked(true);
    if (button.focusPolicy() != Qt::NoFocus) {
        button.setFocus(Qt::ShortcutFocusReason);
        setAttribute(Qt::WA_KeyboardFocusChange);
    }
    button.click();
}

void TemplateDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_initialFocus) {
        m_initialFocus->setFocus(Qt::OtherFocusReason);
        m_initialFocus = nullptr;
    }
}

}  // namespace tessaron::ui
