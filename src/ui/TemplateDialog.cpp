#include "ui/TemplateDialog.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <cstdio>
#include <limits>
#include <new>

#include "ui/Exceptions.h"
#include "ui/MessageBox.h"
#include "ui/Resources.h"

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

bool IsCommandButton(const ControlTemplate& row) {
    return row.kind == ControlKind::PushButton || row.kind == ControlKind::RadioButton;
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
    : QDialog(parent), m_template(dialogTemplate) {}

TemplateDialog::~TemplateDialog() = default;

bool TemplateDialog::Create() {
    if (!m_created) {
        CreateControls();
        m_created = true;
        if (OnInitDialog()) {
            // The first tab stop in template order takes the focus.
            for (std::size_t i = 0; i < m_controls.size(); ++i) {
                if (m_template.controls[i].styles & style::kTabStop) {
                    m_initialFocus = m_controls[i];
                    m_controls[i]->setFocus(Qt::OtherFocusReason);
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
    // commands of the user.
    if (source == CommandSource::Control && IsExchanging()) return 0;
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
    return index < m_controls.size() ? m_controls[index] : nullptr;
}

std::size_t TemplateDialog::IndexOf(int id) const {
    if (id == kIdStatic) return m_controls.size();
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        if (m_template.controls[i].id == id) return i;
    }
    return m_controls.size();
}

std::vector<QAbstractButton*> TemplateDialog::RadioGroup(int firstId) const {
    std::vector<QAbstractButton*> buttons;
    const std::size_t first = IndexOf(firstId);
    if (first >= m_controls.size()) return buttons;
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        const ControlTemplate& row = m_template.controls[i];
        if (m_groupOf[i] == m_groupOf[first] && row.kind == ControlKind::RadioButton &&
            (row.styles & style::kAutoRadio)) {
            buttons.push_back(static_cast<QAbstractButton*>(m_controls[i]));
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

    std::size_t groupStart = 0;
    QButtonGroup* buttonGroup = nullptr;
    QWidget* previousTabStop = nullptr;
    for (std::size_t i = 0; i < m_template.controls.size(); ++i) {
        const ControlTemplate& row = m_template.controls[i];
        if (i == 0 || (row.styles & style::kGroup)) {
            groupStart = i;
            buttonGroup = nullptr;
        }
        QWidget* widget = CreateControl(row);
        widget->setGeometry(m_units.ToPixels(QRect(row.x, row.y, row.cx, row.cy)));
        widget->setObjectName(row.id == kIdStatic ? QStringLiteral("control%1").arg(i)
                                                  : QStringLiteral("control%1").arg(row.id));
        widget->setProperty("controlId", row.id);

        if (row.kind == ControlKind::RadioButton && (row.styles & style::kAutoRadio)) {
            if (!buttonGroup) {
                buttonGroup = new QButtonGroup(this);
                buttonGroup->setExclusive(true);
            }
            buttonGroup->addButton(static_cast<QAbstractButton*>(widget));
            // The toolkit would move among the group's buttons by their places on screen
            // and skip the edits between them; the template's group order decides.
            widget->installEventFilter(this);
        }
        if (row.styles & style::kTabStop) {
            widget->setFocusPolicy(Qt::StrongFocus);
            if (previousTabStop) QWidget::setTabOrder(previousTabStop, widget);
            previousTabStop = widget;
        } else if (row.kind == ControlKind::Edit || IsCommandButton(row)) {
            widget->setFocusPolicy(Qt::ClickFocus);
        } else {
            widget->setFocusPolicy(Qt::NoFocus);
        }
        if (IsCommandButton(row)) {
            const int id = row.id;
            connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, this,
                    [this, id] { OnCommand(id, CommandSource::Control); });
        }
        m_controls.push_back(widget);
        m_groupOf.push_back(groupStart);
    }
}

QWidget* TemplateDialog::CreateControl(const ControlTemplate& row) {
    const QString text = row.text ? QString::fromUtf8(row.text) : QString();
    switch (row.kind) {
        case ControlKind::Label: {
            auto* label = new QLabel(text, this);
            label->setTextFormat(Qt::PlainText);
            Qt::Alignment align =
                (row.styles & style::kCenterText) ? Qt::AlignHCenter : Qt::AlignLeft;
            if (row.styles & style::kVCenter) {
                align |= Qt::AlignVCenter;
            } else {
                align |= Qt::AlignTop;
                label->setWordWrap(true);
            }
            label->setAlignment(align);
            return label;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(text, this);
            edit->setFrame((row.styles & style::kBorder) != 0);
            edit->setReadOnly((row.styles & style::kReadOnly) != 0);
            edit->setAlignment(((row.styles & style::kRightText) ? Qt::AlignRight : Qt::AlignLeft) |
                               Qt::AlignVCenter);
            // No length limit of the field's own.
            edit->setMaxLength(std::numeric_limits<int>::max());
            return edit;
        }
        case ControlKind::PushButton: {
            auto* button = new QPushButton(text, this);
            // No push button is a default button; Enter on a focused button is handled by
            // the dialog's key handling.
            button->setAutoDefault(false);
            button->setDefault(false);
            return button;
        }
        case ControlKind::RadioButton: {
            auto* radio = new QRadioButton(text, this);
            radio->setAutoExclusive(false);
            return radio;
        }
        case ControlKind::GroupBox:
            return new QGroupBox(text, this);
        case ControlKind::Icon: {
            auto* picture = new QLabel(this);
            const QIcon icon = LoadIconResource(text.toInt());
            const QRect box = m_units.ToPixels(QRect(0, 0, row.cx, row.cy));
            picture->setPixmap(icon.pixmap(box.size().boundedTo(QSize(32, 32))));
            picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return picture;
        }
    }
    return new QWidget(this);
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
    std::vector<QWidget*> stops;
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        QWidget* w = m_controls[i];
        if ((m_template.controls[i].styles & style::kTabStop) && w->isVisible() && w->isEnabled())
            stops.push_back(w);
    }
    if (stops.empty()) return QDialog::focusNextPrevChild(next);
    // From the control that has the focus, or from the start when none of ours has it.
    QWidget* current = focusWidget();
    std::size_t at = stops.size();
    for (std::size_t i = 0; i < m_controls.size() && current; ++i) {
        if (m_controls[i] != current) continue;
        // The tab stop at or before this control in template order.
        for (std::size_t k = 0; k < stops.size(); ++k) {
            if (IndexOfWidget(stops[k]) <= i) at = k;
        }
        break;
    }
    std::size_t target;
    if (at == stops.size()) {
        target = next ? 0 : stops.size() - 1;
    } else if (next) {
        target = (at + 1) % stops.size();
    } else if (stops[at] != current) {
        target = at;  // the focus is between tab stops: back to the one before it
    } else {
        target = (at + stops.size() - 1) % stops.size();
    }
    stops[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool TemplateDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        const bool arrow =
            k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_Left || k == Qt::Key_Right;
        const std::size_t at = IndexOfWidget(static_cast<QWidget*>(watched));
        if (arrow && at < m_controls.size() &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            MoveWithinGroup(at, k == Qt::Key_Down || k == Qt::Key_Right);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TemplateDialog::MoveWithinGroup(std::size_t from, bool forward) {
    std::vector<std::size_t> members;
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        if (m_groupOf[i] == m_groupOf[from]) members.push_back(i);
    }
    std::size_t pos = 0;
    while (members[pos] != from) ++pos;
    for (std::size_t step = 1; step < members.size(); ++step) {
        const std::size_t index =
            members[(pos + (forward ? step : members.size() - step)) % members.size()];
        QWidget* w = m_controls[index];
        if (!w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus) continue;
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        const ControlTemplate& row = m_template.controls[index];
        if (row.kind == ControlKind::RadioButton && (row.styles & style::kAutoRadio))
            static_cast<QAbstractButton*>(w)->click();
        return;
    }
}

std::size_t TemplateDialog::IndexOfWidget(const QWidget* widget) const {
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i] == widget) return i;
    }
    return m_controls.size();
}

void TemplateDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_initialFocus) {
        m_initialFocus->setFocus(Qt::OtherFocusReason);
        m_initialFocus = nullptr;
    }
}

}  // namespace tessaron::ui
