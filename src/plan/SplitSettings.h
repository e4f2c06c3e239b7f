#pragma once

#include <cstdint>
#include <string>

namespace tessaron {

// Which quantity the user sizes the parts by; the values are the positions of the three
// mode buttons. The underlying type is fixed so that a form may hold any 32-bit value
// (-1 when no button is checked).
enum SplitMode : std::int32_t {
    BySize = 0,
    ByCount = 1,
    ByTime = 2,
};

// The unit of the part-size field; the values are the positions of the unit buttons.
enum SizeUnit : std::int32_t {
    Bytes = 0,
    Kilobytes = 1,  // 1024 bytes
    Megabytes = 2,  // 1,000,000 bytes, not 1,048,576
};

// Everything a split needs. Created with the defaults; the planning operations, the form
// exchange and the split run work on one instance in place.
struct SplitSettings {
    std::string m_strSourcePath;
    std::string m_strDestPath;
    SplitMode m_nMode = BySize;
    SizeUnit m_nUnit = Megabytes;
    double m_dKbps = 28.8;
    std::int32_t m_nPartCount = 2;
    double m_dPartSize = 1.44;
    double m_dMinutes = 0;
    // The source's length in bytes, any 64-bit length. Part bytes and part counts stay
    // 32-bit signed, so a source that can be split holds at most 676 parts of
    // 2,147,483,647 bytes.
    std::uint64_t m_qwSourceLength = 0;
    // Set by the first recalculation with a source or the first unit change; nothing
    // reads it before. Zero until then.
    std::int32_t m_nPartBytes = 0;
    std::string m_strSourceName;
    std::string m_strDestName;
};

// Process-wide memories: the mode at the last recalculation (the mode whose field the
// user has been editing since) and the unit at the last unit change (the unit the part
// size on the form is expressed in). Creating settings or a dialog does not reset them.
extern SplitMode s_nLastMode;
extern SizeUnit s_nLastUnit;

}  // namespace tessaron
