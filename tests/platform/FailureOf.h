#pragma once

#include <functional>
#include <optional>

#include "platform/FileException.h"

namespace tessaron {

// The failure that `action` throws, or nullopt when it succeeds.
inline std::optional<FileException> FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const FileException& e) {
        return e;
    }
    return std::nullopt;
}

}  // namespace tessaron
