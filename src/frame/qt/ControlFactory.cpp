/*
 * Turns one template row into a Qt widget: a switch on the row's kind builds the widget and maps
 * the row's style bits to its properties. The result is a child of the given parent but has no
 * geometry, object name or signal connection yet; DialogWindow::SetUpControl adds those
 * afterwards. The dialog units matter for icon rows alone.
 */
#include "frame/qt/ControlFactory.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <limits>

#include "frame/qt/Resources.h"

namespace tessaron::frame::qt {

QWidget* CreateControlWidget(const ControlTemplate& row, const DialogUnits& units,
                             QWidget* parent) {
    const QString text = row.text ? QString::fromUtf8(row.text) : QString();
    switch (row.kind) {
        case ControlKind::Label: {
            auto* label = new QLabel(text, parent);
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
            auto* edit = new QLineEdit(text, parent);
            edit->setFrame((row.styles & style::kBorder) != 0);
            edit->setReadOnly((row.styles & style::kReadOnly) != 0);
            edit->setAlignment(((row.styles & style::kRightText) ? Qt::AlignRight : Qt::AlignLeft) |
                               Qt::AlignVCenter);
            // No length limit of the field's own.
            edit->setMaxLength(std::numeric_limits<int>::max());
            return edit;
        }
        case ControlKind::PushButton: {
            auto* button = new QPushButton(text, parent);
            // No push button is a default button; Enter on a focused button is handled by
            // the dialog's key handling.
            button->setAutoDefault(false);
            button->setDefault(false);
            return button;
        }
        case ControlKind::RadioButton: {
            auto* radio = new QRadioButton(text, parent);
            // Qt would otherwise make all radio buttons under one parent exclude each other,
            // across template groups. SetUpControl puts the automatic ones into one button group
            // per template group instead.
            radio->setAutoExclusive(false);
            return radio;
        }
        case ControlKind::GroupBox:
            return new QGroupBox(text, parent);
        case ControlKind::Icon: {
            auto* picture = new QLabel(parent);
            // An icon row carries its resource number as decimal text; toInt gives 0 for missing
            // or non-numeric text.
            const QIcon icon = LoadIconResource(text.toInt());
            const QRect box = units.ToPixels(QRect(0, 0, row.cx, row.cy));
            // boundedTo takes the smaller value per side, so a 40 by 20 pixel box asks for 32 by
            // 20.
            picture->setPixmap(icon.pixmap(box.size().boundedTo(QSize(32, 32))));
            picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return picture;
        }
    }
    // A kind that no case handles yields a plain widget, not null.
    return new QWidget(parent);
}

}  // namespace tessaron::frame::qt
