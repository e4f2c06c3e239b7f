#pragma once

#include <QIcon>

namespace tessaron::ui {

// The application icon, resource 128, with its 16 x 16 and 32 x 32 images.
inline constexpr int IDR_MAINFRAME = 128;

// The icon resource with number `id`; an empty icon when there is none.
QIcon LoadIconResource(int id);

}  // namespace tessaron::ui
