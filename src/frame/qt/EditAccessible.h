#pragma once

#include <QAccessible>
#include <QString>

class QAccessibleInterface;
class QLineEdit;

namespace tessaron::frame::qt {

// A single-line edit as assistive tools see it: its name (the label or accessible name),
// its value, read-only or editable, and the text interface by which a screen reader reads
// and speaks its text.
//
// The text has one run of attributes that covers it whole: a reader that ends the text
// where the last run ends speaks every character. Every query by character, word,
// sentence, line or paragraph answers at every offset, the end included; an offset outside
// the text is taken as the nearer end.
QAccessibleInterface* NewEditAccessible(QLineEdit* edit);

// One piece of a text cut at `boundary`, as the queries of the text interface answer it.
struct TextPiece {
    QString text;
    int start = 0;
    int end = 0;
};

// Where the pieces that a query names lie in `text`.
enum class PieceOf { Before, At, After };
TextPiece PieceAround(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                      PieceOf which);

}  // namespace tessaron::frame::qt
