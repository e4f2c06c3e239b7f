#include "dialogs/AboutTemplate.h"

#include <array>

#include "frame/CommandIds.h"

namespace tessaron::dialogs {

using namespace frame;

namespace {

using namespace style;

// In template order, which is also the Tab order. The version field's own text is never
// seen: the initialisation replaces it with the version text. The field stands on the
// title's row to the right of the title, which the box paints centred at the top: a field
// centred over it would hide it (its text would run into the title's letters).
constexpr std::array<ControlTemplate, 5> kControls{{
    {kIdStatic, ControlKind::Icon, "128", 12, 13, 20, 20, kNone},
    {kIdStatic, ControlKind::Label, "© Разработчики Tessaron.\nВсе права защищены.", 38, 28, 127,
     17, kCenterText | kGroup},
    {kIdStatic, ControlKind::Label,
     "Пишите нам о замечаниях и идеях:\ntessaron@users.noreply.example", 27, 53, 149, 18,
     kCenterText | kGroup},
    {IDOK, ControlKind::PushButton, "OK", 27, 79, 150, 14, kTabStop},
    {IDC_VERSION, ControlKind::Edit, "Tessaron Version 1.1", 138, 9, 52, 12,
     kTabStop | kReadOnly | kRightText},
}};

// The version field has no label of its own.
constexpr std::array<ControlAccess, 1> kAccess{{
    {IDC_VERSION, nullptr, "Версия", nullptr},
}};

constexpr DialogTemplate kTemplate{
    IDD_ABOUTBOX,
    "About Tessaron",
    202,
    100,
    "MS Sans Serif",
    8,
    window::kCaption | window::kSysMenu,
    kControls,
    kAccess,
};

}  // namespace

const frame::DialogTemplate& AboutTemplate() {
    return kTemplate;
}

}  // namespace tessaron::dialogs
