#pragma once

#include <cstdint>
#include <span>

namespace tessaron::frame {

// What a template control becomes on screen.
enum class ControlKind {
    Label,        // left-aligned static text
    Edit,         // single-line edit field
    PushButton,   // command button
    RadioButton,  // radio button
    GroupBox,     // frame with a title; a sibling of the controls it surrounds, not their parent
    Icon,         // static picture of an icon resource; `text` holds the resource number
};

// Styles of a template control, combined with `|`.
using ControlStyles = std::uint32_t;
namespace style {
inline constexpr ControlStyles kNone = 0;
// Starts a group: the controls from here up to the next group start form one group, and
// the automatic radio buttons among them exclude each other.
inline constexpr ControlStyles kGroup = 1u << 0;
// Reached with Tab, in template order. Controls without it can still take the focus
// with the mouse or an access key.
inline constexpr ControlStyles kTabStop = 1u << 1;
// Edits are single-line fields that scroll their text horizontally.
inline constexpr ControlStyles kBorder = 1u << 2;      // edit: framed
inline constexpr ControlStyles kReadOnly = 1u << 3;    // edit: text cannot be typed
inline constexpr ControlStyles kVCenter = 1u << 4;     // label: text centred vertically
inline constexpr ControlStyles kAutoRadio = 1u << 5;   // radio: checks itself when clicked
inline constexpr ControlStyles kCenterText = 1u << 6;  // label: text centred horizontally
inline constexpr ControlStyles kRightText = 1u << 7;   // edit: text aligned right
}  // namespace style

// Identifier of a control that commands nothing (labels, frames).
inline constexpr int kIdStatic = -1;

// One control of a template. Position and size are in dialog units.
struct ControlTemplate {
    int id;
    ControlKind kind;
    const char* text;  // UTF-8; "&" marks the access key; nullptr for none
    int x, y, cx, cy;
    ControlStyles styles;
};

// What a screen reader says for a control whose own text does not say it (an edit has
// none), or does not tell it from another. Nothing of it shows on screen.
struct ControlAccess {
    int id;
    // The text of the label that stands for the control: the label becomes its buddy, so
    // that the control is announced as labelled by it (and named by it when `name` is
    // null). nullptr for none. The label must carry no access key of its own.
    const char* label;
    const char* name;         // UTF-8; nullptr: the label's text
    const char* description;  // UTF-8; nullptr: none
};

// Styles of the dialog window itself.
using WindowStyles = std::uint32_t;
namespace window {
// Every dialog has a fixed size: the template's.
inline constexpr WindowStyles kCaption = 1u << 0;      // title bar
inline constexpr WindowStyles kSysMenu = 1u << 1;      // window menu and close box
inline constexpr WindowStyles kMinimizeBox = 1u << 2;  //
inline constexpr WindowStyles kMaximizeBox = 1u << 3;  //
inline constexpr WindowStyles kAppWindow = 1u << 4;    // own taskbar entry (no owner window)
}  // namespace window

// A dialog template: the window's caption, size and font, then its controls in template
// order, which is also the stacking order, the Tab order and the order that defines the
// groups.
struct DialogTemplate {
    int id;
    const char* caption;  // UTF-8
    int cx, cy;           // client size in dialog units
    const char* fontFace;
    int fontPointSize;
    WindowStyles windowStyles;
    std::span<const ControlTemplate> controls;
    std::span<const ControlAccess> accessibility = {};
};

}  // namespace tessaron::frame
