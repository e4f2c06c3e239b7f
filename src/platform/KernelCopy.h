#pragma once

#include <cstdint>

#include "platform/File.h"

namespace tessaron {

// One call of the system's copy between two open files, of at most `atMost` bytes from
// each one's position, advancing both. Returns the bytes copied, or 0 when the system
// refused, failed, or had nothing more to copy (perhaps the source's end): the caller then
// passes the rest through its buffer, whose read and write meet the same fault again and
// say which side has it. For CopyRange alone.
std::uint64_t KernelCopyStep(File& source, File& target, std::uint64_t atMost);

}  // namespace tessaron
