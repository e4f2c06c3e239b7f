#include "frame/qt/Accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <cstring>

#include "frame/qt/EditAccessible.h"

namespace tessaron::frame::qt {

namespace {

// The window property that HoldInput sets.
constexpr char kInputHeldProperty[] = "tessaronInputHeld";

// A button's text as spoken: the access-key markers dropped, "&&" read as "&".
QString WithoutAccessKey(const QString& text) {
    QString spoken;
    spoken.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            spoken += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == u'&') {
            spoken += u'&';
            ++i;
        }
    }
    return spoken;
}

// A radio button as assistive tools see it. Every radio button of the program is an
// automatic radio button of a template dialog.
class RadioButtonAccessible : public QAccessibleWidget {
public:
    explicit RadioButtonAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = Button()->isChecked();
        s.pressed = Button()->isDown();
        return s;
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name:
                if (!Button()->accessibleName().isEmpty()) return Button()->accessibleName();
                return WithoutAccessKey(Button()->text());
            case QAccessible::Accelerator:
                return QKeySequence::mnemonic(Button()->text()).toString(QKeySequence::NativeText);
            default:
                return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override {
        QStringList names;
        if (Button()->isEnabled()) names << toggleAction() << pressAction();
        names << QAccessibleWidget::actionNames();
        return names;
    }

    void doAction(const QString& actionName) override {
        if (actionName != toggleAction() && actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        QAbstractButton* button = Button();
        if (!button->isEnabled() || !TakesInput(*button->window())) return;
        QTimer::singleShot(0, button, [button] { button->click(); });
    }

    QStringList keyBindingsForAction(const QString& actionName) const override {
        if (actionName == pressAction() || actionName == toggleAction()) {
            const QKeySequence key = QKeySequence::mnemonic(Button()->text());
            if (!key.isEmpty()) return {key.toString(QKeySequence::NativeText)};
            return {};
        }
        return QAccessibleWidget::keyBindingsForAction(actionName);
    }

private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

// The toolkit asks for an object's interface by the names of its classes, the most derived
// first, and may ask while a widget is still being built: the answer depends on the class
// alone.
QAccessibleInterface* ProgramInterfaces(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    if (className == QLatin1String("QRadioButton"))
        return new RadioButtonAccessible(static_cast<QAbstractButton*>(object));
    // Every single-line edit, the file choosers' included.
    if (className == QLatin1String("QLineEdit"))
        return NewEditAccessible(static_cast<QLineEdit*>(object));
    return nullptr;
}

// Names the icon of every message box as it shows: the program's own and those the toolkit
// shows for itself (the file chooser's refusals, for one).
class BoxIconNamer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) NameBoxIcon(*box);
        }
        return false;
    }
};

// One announcement of AnnounceAtFocus, owned by its window: it waits for the focus in the
// window, describes the focused control by its text, and gives the control its own
// description back when the focus leaves it or the announcement ends.
class Announcement : public QObject {
public:
    Announcement(QWidget& window, QString text) : QObject(&window), m_text(std::move(text)) {
        setObjectName(QString::fromLatin1(kObjectName));
        connect(qApp, &QApplication::focusChanged, this, &Announcement::OnFocusChanged);
        SayLater();
    }
    ~Announcement() override { Restore(); }
    Announcement(const Announcement&) = delete;
    Announcement& operator=(const Announcement&) = delete;

    static constexpr char kObjectName[] = "tessaronAnnouncement";

private:
    void OnFocusChanged(QWidget* old, QWidget* now) {
        if (!m_said) {
            if (now && now->window() == parent()) SayLater();
        } else if (old == m_target) {
            Restore();
            deleteLater();
        }
    }

    // The focus that the toolkit is giving reaches a screen reader in this pass of the
    // event loop: the text follows in the next, so that it is a change at the new focus.
    void SayLater() {
        QTimer::singleShot(0, this, [this] {
            auto* window = static_cast<QWidget*>(parent());
            QWidget* focus = QApplication::focusWidget();
            if (!m_said && focus && focus->window() == window && window->isActiveWindow())
                Say(*focus);
        });
    }

    void Say(QWidget& control) {
        m_said = true;
        m_target = &control;
        m_before = control.accessibleDescription();
        control.setAccessibleDescription(m_text);
    }

    void Restore() {
        if (m_target && m_target->accessibleDescription() == m_text)
            m_target->setAccessibleDescription(m_before);
        m_target = nullptr;
    }

    QString m_text;
    bool m_said = false;
    QPointer<QWidget> m_target;
    QString m_before;
};

}  // namespace

void ReturnKeyboardTo(QWidget& window) {
    window.activateWindow();
    // When the desktop gave the window the focus while the window over it still blocked
    // it, the toolkit keeps the window inactive although it has the focus, and asking the
    // desktop again changes nothing: it is then made the active window directly.
    QWindow* handle = window.windowHandle();
    if (handle && QGuiApplication::focusWindow() == handle && !window.isActiveWindow())
        QApplication::setActiveWindow(&window);
}

void AnnounceAtFocus(QWidget& window, const QString& text) {
    // The window's earlier announcement ends first, so that the new text is a change.
    delete window.findChild<Announcement*>(QString::fromLatin1(Announcement::kObjectName),
                                           Qt::FindDirectChildrenOnly);
    new Announcement(window, text);
}

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&ProgramInterfaces);
        return true;
    }();
    static_cast<void>(installed);
    // The application owns the namer; a later application gets a namer of its own.
    static QPointer<BoxIconNamer> namer;
    if (!namer && qApp) {
        namer = new BoxIconNamer(qApp);
        qApp->installEventFilter(namer);
    }
}

void HoldInput(QWidget& window, bool held) {
    window.setProperty(kInputHeldProperty, held);
}

bool InputHeld(const QWidget& window) {
    return window.property(kInputHeldProperty).toBool();
}

bool TakesInput(const QWidget& window) {
    if (InputHeld(window)) return false;
    // A modal window over this one takes the mouse and the keyboard from it.
    const QWidget* modal = QApplication::activeModalWidget();
    return !modal || modal == &window;
}

void DescribeControls(std::span<const DialogControl> dialogControls,
                      std::span<const ControlAccess> access) {
    const auto find = [&](auto matches) -> QWidget* {
        for (const DialogControl& control : dialogControls) {
            if (matches(*control.row)) return control.widget;
        }
        return nullptr;
    };
    for (const ControlAccess& row : access) {
        QWidget* widget = find([&](const ControlTemplate& t) { return t.id == row.id; });
        if (!widget || row.id == kIdStatic) continue;
        if (row.label) {
            QWidget* label = find([&](const ControlTemplate& t) {
                return t.kind == ControlKind::Label && t.text &&
                       std::strcmp(t.text, row.label) == 0;
            });
            if (auto* l = qobject_cast<QLabel*>(label)) l->setBuddy(widget);
        }
        if (row.name) widget->setAccessibleName(QString::fromUtf8(row.name));
        if (row.description) widget->setAccessibleDescription(QString::fromUtf8(row.description));
    }
}

QString BoxKindName(QMessageBox::Icon icon, const QLocale& locale) {
    // The words of a kind in English and in Russian; other languages read the English.
    struct KindWords {
        QMessageBox::Icon icon;
        const char* english;
        const char* russian;
    };
    static constexpr KindWords kKinds[] = {
        {QMessageBox::Warning, "Warning", "Предупреждение"},
        {QMessageBox::Critical, "Error", "Ошибка"},
        {QMessageBox::Question, "Question", "Вопрос"},
        {QMessageBox::Information, "Information", "Информация"},
    };
    for (const KindWords& kind : kKinds) {
        if (kind.icon == icon) {
            return QString::fromUtf8(locale.language() == QLocale::Russian ? kind.russian
                                                                           : kind.english);
        }
    }
    return QString();
}

QWidget* BoxIconLabel(const QMessageBox& box) {
    return box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
}

void NameBoxIcon(QMessageBox& box) {
    const QString kind = BoxKindName(box.icon(), QLocale::system());
    if (kind.isEmpty()) return;
    if (QWidget* icon = BoxIconLabel(box)) icon->setAccessibleName(kind);
    // A screen reader reads an icon's name nowhere, but says a box's name as it shows: the
    // kind comes first there, before the caption.
    box.setAccessibleName(kind + QStringLiteral(" — ") + box.windowTitle());
}

}  // namespace tessaron::frame::qt
