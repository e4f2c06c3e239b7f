/*
 * Converts between dialog units and pixels, and picks the font on which that conversion rests.
 * FromFont measures a font into two base values, and the conversions scale by them through one
 * rounding helper. DialogFont runs this in reverse: it tries candidate faces, and TextsFit builds
 * the units of each to see whether the template's texts would fit the boxes that face produces.
 */
#include "frame/qt/DialogUnits.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <QStyle>
#include <cstdint>
#include <optional>

#include "frame/DialogTemplate.h"

namespace tessaron::frame::qt {

namespace {

// a * b / c rounded to the nearest integer, halves away from zero, without overflow.
int MulDivRound(int a, int b, int c) {
    // The product is widened before multiplying. Adding half the divisor, with the sign of the
    // product, turns truncation into rounding: -6 * 1 / 4 becomes (-6 - 2) / 4 = -2. This needs a
    // positive c.
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

bool HasCyrillic(const QString& family) {
    return QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic);
}

QFont FontOf(const QString& family, int pointSize) {
    QFont font(family, pointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// Whether the single-line texts of the template fit their boxes in `font`. Push buttons
// and group boxes are left out: their texts are short beside their boxes.
bool TextsFit(const QFont& font, const DialogTemplate& t) {
    const QFontMetrics metrics(font);
    // The boxes are measured in units of the same font, so a wider face also gets wider boxes;
    // what decides is the text's width relative to the Latin average.
    const DialogUnits units = DialogUnits::FromFont(font);
    const QStyle* style = QApplication::style();
    // A radio button's text shares its box with the round indicator and the gap beside it.
    const int indicator = style ? style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                                      style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing)
                                : 0;
    for (const ControlTemplate& row : t.controls) {
        if (!row.text) continue;
        QString text = QString::fromUtf8(row.text);
        text.remove(QLatin1Char('&'));
        // The width is the difference of two rounded edges, as in ToPixels, so that the test uses
        // the width the control really gets.
        const int box = units.XToPixels(row.x + row.cx) - units.XToPixels(row.x);
        if (row.kind == ControlKind::Label && metrics.horizontalAdvance(text) > box) return false;
        if (row.kind == ControlKind::RadioButton &&
            indicator + metrics.horizontalAdvance(text) > box)
            return false;
    }
    return true;
}

}  // namespace

DialogUnits DialogUnits::FromFont(const QFont& font) {
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average of 52 letters, rounded: (width / 26 + 1) / 2.
    const int average = (width / 26 + 1) / 2;
    // Both bases stay at least 1 because the conversions from pixels divide by them. A width of
    // 390 gives 390 / 26 = 15, then (15 + 1) / 2 = 8.
    return DialogUnits(average > 0 ? average : 1, metrics.height() > 0 ? metrics.height() : 1);
}

int DialogUnits::XToPixels(int x) const {
    return MulDivRound(x, m_baseX, 4);
}
int DialogUnits::YToPixels(int y) const {
    return MulDivRound(y, m_baseY, 8);
}
int DialogUnits::XFromPixels(int px) const {
    return MulDivRound(px, 4, m_baseX);
}
int DialogUnits::YFromPixels(int py) const {
    return MulDivRound(py, 8, m_baseY);
}

QRect DialogUnits::ToPixels(const QRect& units) const {
    // Edges are converted, not sizes. With a horizontal base of 7, x 1 and width 10 give edges 2
    // and 19, so 17 pixels, though ten units alone make 18; a neighbour starting at unit 11 also
    // starts at pixel 19.
    const int left = XToPixels(units.x());
    const int top = YToPixels(units.y());
    const int right = XToPixels(units.x() + units.width());
    const int bottom = YToPixels(units.y() + units.height());
    return QRect(left, top, right - left, bottom - top);
}

QRect DialogUnits::FromPixels(const QRect& pixels) const {
    // Pixels need not survive a round trip: with a base of 7, pixel 1 becomes unit 1, which
    // converts back to pixel 2.
    const int left = XFromPixels(pixels.x());
    const int top = YFromPixels(pixels.y());
    const int right = XFromPixels(pixels.x() + pixels.width());
    const int bottom = YFromPixels(pixels.y() + pixels.height());
    return QRect(left, top, right - left, bottom - top);
}

QFont DialogFont(const DialogTemplate& t) {
    const QStringList installed = QFontDatabase::families();
    auto usable = [&](const QString& family) {
        return installed.contains(family) && HasCyrillic(family);
    };
    // The template's own face is taken without the fit test; only substitutes have to pass it.
    if (t.fontFace != nullptr && usable(QString::fromUtf8(t.fontFace))) {
        return FontOf(QString::fromUtf8(t.fontFace), t.fontPointSize);
    }
    // Plain sans-serif faces with Cyrillic, the narrower before the wider.
    const QStringList candidates{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                                 QStringLiteral("Noto Sans"), QStringLiteral("FreeSans")};
    std::optional<QFont> first;
    for (const QString& family : candidates) {
        if (!usable(family)) continue;
        const QFont font = FontOf(family, t.fontPointSize);
        if (TextsFit(font, t)) return font;
        // Remembers the earliest usable face in case none of them fits.
        if (!first) first = font;
    }
    if (first) return *first;
    // Any sans-serif that fontconfig offers; Cyrillic then comes from its fallbacks.
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(t.fontPointSize);
    return font;
}

}  // namespace tessaron::frame::qt
