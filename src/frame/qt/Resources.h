#pragma once

#include <QIcon>

#include "frame/Resources.h"

namespace tessaron::frame::qt {

// The icon resource with number `id`; an empty icon when there is none.
QIcon LoadIconResource(int id);

}  // namespace tessaron::frame::qt
