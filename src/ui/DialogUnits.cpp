#include "ui/DialogUnits.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <cstdint>

namespace tessaron::ui {

namespace {

// a * b / c rounded to the nearest integer, halves away from zero, without overflow.
int MulDivRound(int a, int b, int c) {
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    // Adding half the divisor before the truncating division rounds to nearest: 7 units at base 6
    // give 42, and (42 + 2) / 4 = 11. A negative product subtracts it, so -42 gives -11.
    const std::int64_t half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

bool HasCyrillic(const QString& family) {
    return QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic);
}

}  // namespace

DialogUnits DialogUnits::FromFont(const QFont& font) {
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average of 52 letters, rounded: (width / 26 + 1) / 2.
    const int average = (width / 26 + 1) / 2;
    // Both bases stay at least 1 because the pixel-to-unit conversions divide by them.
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
    const int left = XToPixels(units.x());
    const int top = YToPixels(units.y());
    // Adds the width to x instead of using QRect::right(), which lies one less than that sum.
    const int right = XToPixels(units.x() + units.width());
    const int bottom = YToPixels(units.y() + units.height());
    return QRect(left, top, right - left, bottom - top);
}

QRect DialogUnits::FromPixels(const QRect& pixels) const {
    const int left = XFromPixels(pixels.x());
    const int top = YFromPixels(pixels.y());
    const int right = XFromPixels(pixels.x() + pixels.width());
    const int bottom = YFromPixels(pixels.y() + pixels.height());
    return QRect(left, top, right - left, bottom - top);
}

QFont DialogFont(const char* face, int pointSize) {
    // The named face first; then faces that resemble a plain dialog sans-serif and carry
    // Cyrillic, the metric-compatible one before the wider one.
    QStringList candidates;
    if (face != nullptr && *face != '\0') candidates << QString::fromUtf8(face);
    candidates << QStringLiteral("Liberation Sans") << QStringLiteral("DejaVu Sans")
               << QStringLiteral("Noto Sans") << QStringLiteral("FreeSans");
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : candidates) {
        if (installed.contains(family) && HasCyrillic(family)) {
            QFont font(family, pointSize);
            font.setStyleHint(QFont::SansSerif);
            return font;
        }
    }
    // Any sans-serif that fontconfig offers; Cyrillic then comes from its fallbacks.
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setFamily(QFont().defaultFamily());
    font.setPointSize(pointSize);
    return font;
}

}  // namespace tessaron::ui
