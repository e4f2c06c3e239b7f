#include "dialogs/JoinTemplate.h"

#include <array>

#include "frame/CommandIds.h"

namespace tessaron::dialogs {

using namespace frame;

namespace {

using namespace style;
constexpr ControlKind kLabel = ControlKind::Label;
constexpr ControlKind kEdit = ControlKind::Edit;
constexpr ControlKind kPush = ControlKind::PushButton;
constexpr ControlKind kFrame = ControlKind::GroupBox;

constexpr ControlStyles kDisplay = kBorder | kReadOnly;

// In template order, which is also the Tab order of the buttons: the displays of the set,
// then where the rebuilt file goes, then the commands; the output's browse button is the
// first tab stop, as the source's is in the main dialog.
constexpr std::array<ControlTemplate, 16> kControls{{
    {kIdStatic, kFrame, "Части", 7, 4, 254, 84, kNone},
    {kIdStatic, kLabel, "Исходный файл", 13, 17, 70, 14, kGroup | kVCenter},
    {IDC_JOIN_SOURCE, kEdit, nullptr, 86, 17, 168, 14, kDisplay},
    {kIdStatic, kLabel, "Число частей", 13, 34, 70, 14, kGroup | kVCenter},
    {IDC_JOIN_PART_COUNT, kEdit, nullptr, 86, 34, 64, 14, kDisplay},
    {kIdStatic, kLabel, "Общий размер", 13, 51, 70, 14, kGroup | kVCenter},
    {IDC_JOIN_PART_BYTES, kEdit, nullptr, 86, 51, 64, 14, kDisplay},
    {kIdStatic, kLabel, "Байт", 154, 51, 20, 14, kGroup | kVCenter},
    {kIdStatic, kLabel, "Контрольные суммы", 13, 68, 70, 14, kGroup | kVCenter},
    {IDC_JOIN_CHECKSUMS, kEdit, nullptr, 86, 68, 168, 14, kDisplay},
    {kIdStatic, kLabel, "Конечный файл", 7, 95, 70, 14, kGroup | kVCenter},
    {IDC_JOIN_OUTPUT, kEdit, nullptr, 80, 95, 125, 14, kDisplay},
    {IDC_JOIN_BROWSE, kPush, "&Путь", 211, 95, 50, 14, kTabStop},
    {IDC_JOIN_VERIFY, kPush, "Про&верить", 99, 116, 50, 14, kTabStop},
    {IDC_JOIN, kPush, "&Собрать", 155, 116, 50, 14, kTabStop},
    {IDCANCEL, kPush, "В&ыход", 211, 116, 50, 14, kTabStop},
}};

// The displays are named by the labels of their rows; the size says its unit.
constexpr std::array<ControlAccess, 6> kAccess{{
    {IDC_JOIN_SOURCE, "Исходный файл", nullptr, nullptr},
    {IDC_JOIN_PART_COUNT, "Число частей", nullptr, nullptr},
    {IDC_JOIN_PART_BYTES, "Общий размер", "Общий размер, байт", nullptr},
    {IDC_JOIN_CHECKSUMS, "Контрольные суммы", nullptr, nullptr},
    {IDC_JOIN_OUTPUT, "Конечный файл", nullptr, nullptr},
    {IDC_JOIN_BROWSE, nullptr, nullptr, "Выбрать конечный файл"},
}};

constexpr DialogTemplate kTemplate{
    IDD_JOIN_DIALOG,
    "Собрать из частей",
    268,
    137,
    "MS Sans Serif",
    8,
    window::kCaption | window::kSysMenu,
    kControls,
    kAccess,
};

}  // namespace

const frame::DialogTemplate& JoinTemplate() {
    return kTemplate;
}

}  // namespace tessaron::dialogs
