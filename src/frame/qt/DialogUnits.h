#pragma once

#include <QFont>
#include <QRect>

#include "frame/DialogTemplate.h"

namespace tessaron::frame::qt {

// Dialog units of one font: a horizontal unit is a quarter of the font's average character
// width, a vertical unit an eighth of its character height. Rectangles convert corner by
// corner, each coordinate rounded to the nearest pixel, so that controls that touch in
// dialog units touch on screen.
class DialogUnits {
public:
    DialogUnits() = default;
    DialogUnits(int baseX, int baseY) : m_baseX(baseX), m_baseY(baseY) {}

    // The average width is that of the 52 Latin letters, rounded to whole pixels; the
    // height is the font's line height.
    static DialogUnits FromFont(const QFont& font);

    int baseX() const { return m_baseX; }
    int baseY() const { return m_baseY; }

    int XToPixels(int x) const;
    int YToPixels(int y) const;
    int XFromPixels(int px) const;
    int YFromPixels(int py) const;

    QRect ToPixels(const QRect& units) const;
    QRect FromPixels(const QRect& pixels) const;

private:
    int m_baseX = 4;
    int m_baseY = 8;
};

// The font of a template, at its point size: the named face when it exists here with
// Cyrillic, otherwise the nearest sans-serif face with Cyrillic in which the texts of the
// labels and radio buttons fit their boxes (dialog units follow the font's Latin letters,
// and faces differ in how wide their Cyrillic runs beside them). When no face fits, the
// first one with Cyrillic.
QFont DialogFont(const DialogTemplate& dialogTemplate);

}  // namespace tessaron::frame::qt
