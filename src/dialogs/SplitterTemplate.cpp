#include "dialogs/SplitterTemplate.h"

#include <array>

#include "frame/CommandIds.h"

namespace tessaron::dialogs {

using namespace frame;

namespace {

using namespace style;
constexpr ControlKind kLabel = ControlKind::Label;
constexpr ControlKind kEdit = ControlKind::Edit;
constexpr ControlKind kPush = ControlKind::PushButton;
constexpr ControlKind kRadio = ControlKind::RadioButton;
constexpr ControlKind kFrame = ControlKind::GroupBox;

constexpr ControlStyles kDisplay = kBorder | kReadOnly;  // path and size fields
constexpr ControlStyles kSizing = kBorder | kTabStop;    // the four sizing edits

// In template order. The destination label comes last although it stands beside the
// destination path, and it alone has its text at the top of its box.
constexpr std::array<ControlTemplate, 26> kControls{{
    {kIdStatic, kLabel, "Начальный файл", 7, 7, 58, 14, kGroup | kVCenter},
    {IDC_SOURCE_PATH, kEdit, nullptr, 75, 7, 127, 14, kDisplay},
    {IDC_BROWSE_SOURCE, kPush, "&Путь", 211, 7, 50, 14, kTabStop},
    {IDC_DEST_PATH, kEdit, nullptr, 75, 30, 127, 14, kDisplay},
    {IDC_BROWSE_DEST, kPush, "П&уть", 211, 30, 50, 14, kTabStop},
    {kIdStatic, kFrame, "Информация начального файла", 7, 55, 254, 40, kNone},
    {kIdStatic, kLabel, "Размер файла:", 59, 69, 55, 14, kGroup | kVCenter},
    {IDC_FILE_SIZE, kEdit, nullptr, 119, 71, 64, 14, kDisplay},
    {kIdStatic, kLabel, "Байт", 187, 69, 20, 14, kGroup | kVCenter},
    {kIdStatic, kFrame, "Свойства разреза", 7, 100, 254, 73, kNone},
    {IDC_MODE_BY_SIZE, kRadio, "&Размер каждой части", 11, 113, 88, 14,
     kAutoRadio | kGroup | kTabStop},
    {IDC_PART_SIZE, kEdit, nullptr, 102, 113, 58, 14, kSizing},
    {IDC_MODE_BY_COUNT, kRadio, "&Число частей", 11, 133, 66, 14, kAutoRadio | kTabStop},
    {IDC_PART_COUNT, kEdit, nullptr, 102, 133, 58, 14, kSizing | kReadOnly},
    {IDC_MODE_BY_TIME, kRadio, "&Время передачи", 11, 154, 74, 14, kAutoRadio | kTabStop},
    {IDC_MINUTES, kEdit, nullptr, 102, 154, 58, 14, kSizing | kReadOnly},
    {IDC_KBPS, kEdit, nullptr, 189, 155, 37, 14, kSizing | kReadOnly},
    {IDC_UNIT_BYTES, kRadio, "Б&айт", 166, 113, 34, 14, kAutoRadio | kGroup},
    {IDC_UNIT_KB, kRadio, "&КБ", 204, 113, 26, 14, kAutoRadio},
    {IDC_UNIT_MB, kRadio, "&МБ", 233, 113, 24, 14, kAutoRadio},
    {kIdStatic, kLabel, "минут", 164, 154, 23, 14, kGroup | kVCenter},
    {kIdStatic, kLabel, "kbps", 236, 154, 18, 14, kGroup | kVCenter},
    {IDC_CALCULATE, kPush, "Выч&ислить", 99, 181, 50, 14, kTabStop},
    {IDC_SPLIT, kPush, "Ра&зрезать", 155, 181, 50, 14, kTabStop},
    {IDCANCEL, kPush, "В&ыход", 211, 181, 50, 14, kTabStop},
    {kIdStatic, kLabel, "Конечный файл", 7, 32, 58, 14, kGroup},
}};

// The edits are named by the label or mode button of their row, without the access-key
// marker and the colon; the minutes and the rate share the transfer time's row and are
// told apart by their units. A unit label describes its field and does not label it: a
// screen reader says a field's label instead of its name. The two browse buttons say which
// file they choose.
constexpr std::array<ControlAccess, 9> kAccess{{
    {IDC_SOURCE_PATH, "Начальный файл", nullptr, nullptr},
    {IDC_DEST_PATH, "Конечный файл", nullptr, nullptr},
    {IDC_FILE_SIZE, "Размер файла:", "Размер файла", "Байт"},
    {IDC_PART_SIZE, nullptr, "Размер каждой части", nullptr},
    {IDC_PART_COUNT, nullptr, "Число частей", nullptr},
    {IDC_MINUTES, nullptr, "Время передачи, минут", "минут"},
    {IDC_KBPS, nullptr, "Скорость, kbps", "kbps"},
    {IDC_BROWSE_SOURCE, nullptr, nullptr, "Выбрать начальный файл"},
    {IDC_BROWSE_DEST, nullptr, nullptr, "Выбрать конечный файл"},
}};

constexpr DialogTemplate kTemplate{
    IDD_SPLITTER_DIALOG,
    "Tessaron",
    268,
    202,
    "MS Sans Serif",
    8,
    window::kCaption | window::kSysMenu | window::kAppWindow,
    kControls,
    kAccess,
};

}  // namespace

const frame::DialogTemplate& SplitterTemplate() {
    return kTemplate;
}

}  // namespace tessaron::dialogs
