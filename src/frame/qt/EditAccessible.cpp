#include "frame/qt/EditAccessible.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>
#include <vector>

namespace tessaron::frame::qt {

namespace {

struct Span {
    int start;
    int end;
};

bool IsWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// A point, comma or apostrophe between two word characters belongs to the word, so that
// "1.44" and "28.8" are one word each.
bool JoinsWord(QChar c) {
    return c == u'.' || c == u',' || c == u'\'' || c == u'\u2019';
}

bool EndsSentence(QChar c) {
    return c == u'.' || c == u'!' || c == u'?';
}

// Where each piece of `text` starts, the first at 0; every piece runs to the next start or
// to the end of the text. A word is a run of word characters with what follows it up to
// the next word; a sentence runs past its final point, exclamation or question mark and
// the blanks after it.
std::vector<int> PieceStarts(const QString& text, QAccessible::TextBoundaryType boundary) {
    const int n = static_cast<int>(text.size());
    std::vector<int> starts;
    if (n == 0) return starts;
    starts.push_back(0);
    switch (boundary) {
        case QAccessible::CharBoundary:
            for (int i = 1; i < n; ++i) {
                // The two halves of a surrogate pair are one character.
                if (!(text[i].isLowSurrogate() && text[i - 1].isHighSurrogate()))
                    starts.push_back(i);
            }
            break;
        case QAccessible::WordBoundary: {
            std::vector<bool> inWord(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                inWord[static_cast<std::size_t>(i)] =
                    IsWordCharacter(text[i]) ||
                    (i > 0 && i + 1 < n && JoinsWord(text[i]) && IsWordCharacter(text[i - 1]) &&
                     IsWordCharacter(text[i + 1]));
            }
            for (int i = 1; i < n; ++i) {
                if (inWord[static_cast<std::size_t>(i)] && !inWord[static_cast<std::size_t>(i - 1)])
                    starts.push_back(i);
            }
            break;
        }
        case QAccessible::SentenceBoundary:
            for (int i = 1; i < n; ++i) {
                if (text[i].isSpace() || !text[i - 1].isSpace()) continue;
                int back = i - 1;
                while (back > 0 && text[back].isSpace()) --back;
                if (EndsSentence(text[back])) starts.push_back(i);
            }
            break;
        case QAccessible::ParagraphBoundary:
        case QAccessible::LineBoundary:
        case QAccessible::NoBoundary:
            break;  // one line: one piece
    }
    return starts;
}

TextPiece PieceOfSpan(const QString& text, Span span) {
    return TextPiece{text.mid(span.start, span.end - span.start), span.start, span.end};
}

class EditAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit EditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (Edit()->isReadOnly()) {
            s.readOnly = true;
        } else {
            s.editable = true;
        }
        if (Edit()->echoMode() != QLineEdit::Normal) s.passwordEdit = true;
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Shown();
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
        } else if (!Edit()->isReadOnly()) {
            Edit()->setText(text);
        }
    }

    // Selection.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !Edit()->hasSelectedText()) return;
        *startOffset = Edit()->selectionStart();
        *endOffset = Edit()->selectionEnd();
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) Edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex != 0) return;
        const Span span = Clamped(startOffset, endOffset);
        Edit()->setSelection(span.start, span.end - span.start);
    }

    // The cursor.
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override {
        Edit()->setCursorPosition(Clamped(position, position).start);
    }

    // The text.
    QString text(int startOffset, int endOffset) const override {
        const Span span = Clamped(startOffset, endOffset);
        return Shown().mid(span.start, span.end - span.start);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        return Answer(PieceAround(Shown(), offset, boundary, PieceOf::Before), startOffset,
                      endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        return Answer(PieceAround(Shown(), offset, boundary, PieceOf::At), startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        return Answer(PieceAround(Shown(), offset, boundary, PieceOf::After), startOffset,
                      endOffset);
    }
    int characterCount() const override { return static_cast<int>(Shown().size()); }

    // Characters on screen, in global coordinates: measured from the cursor's place, which
    // knows how far the text is scrolled and how it is aligned.
    QRect characterRect(int offset) const override {
        const QString shown = Shown();
        if (offset < 0 || offset >= shown.size()) return QRect();
        QLineEdit* edit = Edit();
        const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetrics metrics(edit->font());
        const int x = cursor.left() + metrics.horizontalAdvance(shown.left(offset)) -
                      metrics.horizontalAdvance(shown.left(edit->cursorPosition()));
        const QRect box(x, cursor.top(), metrics.horizontalAdvance(shown.mid(offset, 1)),
                        cursor.height());
        return QRect(edit->mapToGlobal(box.topLeft()), box.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        QLineEdit* edit = Edit();
        const QPoint local = edit->mapFromGlobal(point);
        if (!edit->rect().contains(local)) return -1;
        return edit->cursorPositionAt(local);
    }

    void scrollToSubstring(int startIndex, int endIndex) override {
        // The edit scrolls to show its cursor: the end first, then the start.
        const Span span = Clamped(startIndex, endIndex);
        Edit()->setCursorPosition(span.end);
        Edit()->setCursorPosition(span.start);
    }

    // One run without attributes of its own, over the whole text.
    QString attributes(int /*offset*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    // Editing, where the edit may be edited.
    void deleteText(int startOffset, int endOffset) override {
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        if (Edit()->isReadOnly()) return;
        const Span span = Clamped(startOffset, endOffset);
        Edit()->setText(Edit()->text().replace(span.start, span.end - span.start, text));
    }

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

    // The text as the edit shows it: a password edit's is masked.
    QString Shown() const {
        return Edit()->echoMode() == QLineEdit::Normal ? Edit()->text() : Edit()->displayText();
    }

    // Offsets put into the text, in order; an end of -1 is the end of the text.
    Span Clamped(int start, int end) const {
        const int n = characterCount();
        if (end == -1) end = n;
        start = std::clamp(start, 0, n);
        end = std::clamp(end, 0, n);
        return start <= end ? Span{start, end} : Span{end, start};
    }

    static QString Answer(const TextPiece& piece, int* startOffset, int* endOffset) {
        *startOffset = piece.start;
        *endOffset = piece.end;
        return piece.text;
    }
};

}  // namespace

QAccessibleInterface* NewEditAccessible(QLineEdit* edit) {
    return new EditAccessible(edit);
}

TextPiece PieceAround(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                      PieceOf which) {
    const int n = static_cast<int>(text.size());
    offset = std::clamp(offset, 0, n);
    const std::vector<int> starts = PieceStarts(text, boundary);
    const int count = static_cast<int>(starts.size());
    const auto span = [&](int index) {
        return Span{starts[static_cast<std::size_t>(index)],
                    index + 1 < count ? starts[static_cast<std::size_t>(index) + 1] : n};
    };
    // The piece at the offset. At the end of the text there is no character, but there is
    // a last word, sentence and line: the one that ends there.
    int at = count;
    if (offset < n) {
        at = static_cast<int>(std::upper_bound(starts.begin(), starts.end(), offset) -
                              starts.begin()) -
             1;
    } else if (boundary != QAccessible::CharBoundary && count > 0) {
        at = count - 1;
    }
    int index = at;
    if (which == PieceOf::Before) index = at - 1;
    if (which == PieceOf::After) index = at + 1;
    if (index < 0 || index >= count) {
        // Nothing there: an empty piece at the nearer end.
        const int edge = index < 0 ? 0 : n;
        return TextPiece{QString(), edge, edge};
    }
    return PieceOfSpan(text, span(index));
}

}  // namespace tessaron::frame::qt
