#include "ui/AboutDialog.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>

#include "ui/AboutTemplate.h"
#include "ui/Resources.h"

namespace tessaron::ui {

AboutDialog::AboutDialog(QWidget* parent)
    : TemplateDialog(AboutTemplate(), parent ? parent : MessageOwner()) {}

bool AboutDialog::OnInitDialog() {
    // The field shows its text on the box's own background, like a label, and hides none
    // of the painted title should a wider substitute face reach under it.
    if (auto* field = GetDlgItem<QLineEdit>(IDC_VERSION)) {
        QPalette palette = field->palette();
        palette.setBrush(QPalette::Base, Qt::transparent);
        field->setPalette(palette);
    }
    TemplateDialog::OnInitDialog();  // writes the still empty version into the field
    m_strVersion = LoadString(IDS_VERSION);
    UpdateData(false);
    return true;  // the first tab stop, OK, takes the focus
}

bool AboutDialog::DoDataExchange(bool saveAndValidate) {
    auto* field = GetDlgItem<QLineEdit>(IDC_VERSION);
    if (!field) return true;
    if (saveAndValidate) {
        m_strVersion = field->text();
    } else {
        field->setText(m_strVersion);
    }
    return true;
}

void AboutDialog::paintEvent(QPaintEvent* /*event*/) {
    DispatchToHandler({MessageType::Paint, 0, CommandSource::NoControl}, [this] { OnPaint(); });
}

void AboutDialog::OnPaint() {
    QPainter painter(this);
    const QFont font = TitleFont();
    const QRect client = rect();
    painter.setBackgroundMode(Qt::TransparentMode);  // nothing behind the glyphs
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The reference point is the horizontal centre of the text and the top of its cell.
    const QString title = QString::fromStdString(AppTitle());
    const QFontMetricsF metrics = QFontMetricsF(painter.fontMetrics());
    const int centre = client.width() / 2;
    painter.drawText(
        QPointF(centre - metrics.horizontalAdvance(title) / 2.0, kTitleTop + metrics.ascent()),
        title);
}

QFont TitleFont() {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Bold);  // 700
    font.setItalic(true);
    // A height asks for the character cell, so the em square comes out smaller than 26.
    for (int pixels = kTitleCellHeight; pixels > 1; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() <= kTitleCellHeight) break;
    }
    return font;
}

}  // namespace tessaron::ui
