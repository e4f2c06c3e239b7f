#include "ui/Accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <cstring>

namespace tessaron::ui {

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
    if (className != QLatin1String("QRadioButton") || !object || !object->isWidgetType())
        return nullptr;
    return new RadioButtonAccessible(static_cast<QAbstractButton*>(object));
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

}  // namespace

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

QString BoxKindName(QMessageBox::Icon icon) {
    switch (icon) {
        case QMessageBox::Warning:
            return QStringLiteral("Warning");
        case QMessageBox::Critical:
            return QStringLiteral("Error");
        case QMessageBox::Question:
            return QStringLiteral("Question");
        case QMessageBox::Information:
            return QStringLiteral("Information");
        case QMessageBox::NoIcon:
            break;
    }
    return QString();
}

QWidget* BoxIconLabel(const QMessageBox& box) {
    return box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
}

void NameBoxIcon(QMessageBox& box) {
    if (QWidget* icon = BoxIconLabel(box)) icon->setAccessibleName(BoxKindName(box.icon()));
}

}  // namespace tessaron::ui
