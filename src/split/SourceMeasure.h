#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "messages/Catalogue.h"
#include "platform/File.h"

namespace tessaron {

// What measuring a chosen source found.
enum class MeasureStatus {
    Measured,   // `length` holds its length
    NotOpened,  // it could not be opened for reading while denying writers
    Folder,     // the path names a folder, which the open refuses
};

struct SourceMeasure {
    MeasureStatus status = MeasureStatus::Measured;
    std::uint64_t length = 0;
    // The message that tells the user why the source cannot be used; none when Measured.
    std::optional<Message> refusal;
};

// Measures the source at `path` as a choice of source does: opens it through `file` for
// reading while denying writers, takes its 64-bit length and closes it. A source that
// cannot be opened is a refusal. Failures of measuring or closing have
// no message of their own and leave as FileException. `file` is closed on every path.
SourceMeasure MeasureSource(File& file, const std::string& path);

}  // namespace tessaron
