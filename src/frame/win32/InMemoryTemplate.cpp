/*
 * Turns a dialog's template into the run of 16-bit words that the dialog manager parses, and its
 * style flags into the window system's bits. BuildDialogTemplate writes the header first and then
 * one item per control, taking the bits from the three style functions and appending everything
 * through one Words buffer. The format has no field offsets: the reader finds each field by
 * walking over the ones before it, so the order and width of every write matter.
 */
#include "frame/win32/InMemoryTemplate.h"

#include <cstdlib>
#include <string>

#include "frame/win32/Text.h"

namespace tessaron::frame::win32 {

namespace {

// The predefined window classes of a dialog item, by their atoms.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;

// An append-only buffer. Its word count is also the position from the template's start, which is
// what the alignment relies on.
class Words {
public:
    void Word(WORD value) { m_words.push_back(value); }
    // The low word goes first, as a DWORD lies in memory on Windows: 0x00010002 is stored as
    // 0x0002, 0x0001.
    void DoubleWord(DWORD value) {
        Word(LOWORD(value));
        Word(HIWORD(value));
    }
    void Short(int value) { Word(static_cast<WORD>(static_cast<short>(value))); }
    // The closing zero is written for an empty text too, so an absent caption still takes its one
    // word.
    void Text(const std::wstring& text) {
        for (wchar_t c : text) Word(static_cast<WORD>(c));
        Word(0);
    }
    // Items start on a double-word boundary.
    void AlignToDoubleWord() {
        // An odd count means half a double word is filled: 33 words become 34, while 34 stay as
        // they are.
        if (m_words.size() % 2 != 0) Word(0);
    }
    std::vector<WORD> Take() { return std::move(m_words); }

private:
    std::vector<WORD> m_words;
};

WORD ClassOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::Edit:
            return kEditClass;
        case ControlKind::PushButton:
        case ControlKind::RadioButton:
        case ControlKind::GroupBox:
            return kButtonClass;
        case ControlKind::Label:
        case ControlKind::Icon:
            break;
    }
    return kStaticClass;
}

}  // namespace

DWORD DialogStyleOf(const DialogTemplate& dialogTemplate) {
    // DS_SETFONT makes the dialog manager expect the font fields after the caption.
    // BuildDialogTemplate writes them unconditionally, so the two must change together.
    DWORD style = WS_POPUP | DS_MODALFRAME | DS_SETFONT;
    const WindowStyles styles = dialogTemplate.windowStyles;
    if (styles & window::kCaption) style |= WS_CAPTION;
    if (styles & window::kSysMenu) style |= WS_SYSMENU;
    if (styles & window::kMinimizeBox) style |= WS_MINIMIZEBOX;
    if (styles & window::kMaximizeBox) style |= WS_MAXIMIZEBOX;
    return style;
}

DWORD DialogExStyleOf(const DialogTemplate& dialogTemplate) {
    return (dialogTemplate.windowStyles & window::kAppWindow) ? WS_EX_APPWINDOW : 0;
}

DWORD ControlStyleOf(const ControlTemplate& control) {
    DWORD style = WS_CHILD | WS_VISIBLE;
    const ControlStyles styles = control.styles;
    if (styles & style::kGroup) style |= WS_GROUP;
    if (styles & style::kTabStop) style |= WS_TABSTOP;
    switch (control.kind) {
        case ControlKind::Label:
            style |= (styles & style::kCenterText) ? SS_CENTER : SS_LEFT;
            if (styles & style::kVCenter) style |= SS_CENTERIMAGE;
            break;
        case ControlKind::Edit:
            style |= ES_AUTOHSCROLL;
            if (styles & style::kBorder) style |= WS_BORDER;
            if (styles & style::kReadOnly) style |= ES_READONLY;
            // Right-aligned text is for a multi-line edit alone on older systems.
            if (styles & style::kRightText) style |= ES_RIGHT | ES_MULTILINE;
            break;
        case ControlKind::PushButton:
            style |= BS_PUSHBUTTON;
            break;
        case ControlKind::RadioButton:
            style |= (styles & style::kAutoRadio) ? BS_AUTORADIOBUTTON : BS_RADIOBUTTON;
            break;
        case ControlKind::GroupBox:
            style |= BS_GROUPBOX;
            break;
        case ControlKind::Icon:
            style |= SS_ICON;
            break;
    }
    return style;
}

std::vector<WORD> BuildDialogTemplate(const DialogTemplate& dialogTemplate, bool visible) {
    Words words;
    words.Word(1);        // dlgVer
    words.Word(0xFFFF);   // signature: the extended template
    words.DoubleWord(0);  // helpID
    words.DoubleWord(DialogExStyleOf(dialogTemplate));
    words.DoubleWord(DialogStyleOf(dialogTemplate) | (visible ? WS_VISIBLE : 0));
    // The dialog manager reads as many items as this says, so it must match the loop below, which
    // writes one item per control.
    words.Word(static_cast<WORD>(dialogTemplate.controls.size()));
    // The template asks for no place of its own: the framework centres the window.
    words.Short(0);
    words.Short(0);
    words.Short(dialogTemplate.cx);
    words.Short(dialogTemplate.cy);
    words.Word(0);  // no menu
    words.Word(0);  // the dialog class
    words.Text(Wide(dialogTemplate.caption ? dialogTemplate.caption : ""));
    words.Word(static_cast<WORD>(dialogTemplate.fontPointSize));
    words.Word(FW_NORMAL);
    words.Word(MAKEWORD(FALSE, DEFAULT_CHARSET));  // italic, then the character set
    words.Text(Wide(dialogTemplate.fontFace ? dialogTemplate.fontFace : ""));

    for (const ControlTemplate& control : dialogTemplate.controls) {
        // Texts of differing length leave the position odd or even, so the padding comes before
        // each item, the first one included.
        words.AlignToDoubleWord();
        words.DoubleWord(0);  // helpID
        words.DoubleWord(0);  // extended style
        words.DoubleWord(ControlStyleOf(control));
        words.Short(control.x);
        words.Short(control.y);
        words.Short(control.cx);
        words.Short(control.cy);
        words.DoubleWord(static_cast<DWORD>(control.id));  // kIdStatic is 0xFFFFFFFF: -1
        // 0xFFFF says that the next word is a class atom and not the start of a class name.
        words.Word(0xFFFF);
        words.Word(ClassOf(control.kind));
        if (control.kind == ControlKind::Icon) {
            // The icon's resource number, as an ordinal.
            words.Word(0xFFFF);
            // A text of "101" gives ordinal 101; a null text or one that does not start with a
            // number gives 0.
            words.Word(static_cast<WORD>(control.text ? std::atoi(control.text) : 0));
        } else {
            words.Text(Wide(control.text ? control.text : ""));
        }
        words.Word(0);  // no creation data
    }
    return words.Take();
}

}  // namespace tessaron::frame::win32
