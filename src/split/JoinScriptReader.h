#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaron {

// What a join script names: the file it rebuilds (S), the base of its parts (D) and how
// many parts it appends, .aa onward. The names are as the file system holds them, with a
// script's %% read back as one %.
struct JoinScriptContents {
    std::string sourceName;
    std::string destName;
    std::int32_t partCount = 0;
    friend bool operator==(const JoinScriptContents&, const JoinScriptContents&) = default;
};

// The outcome of reading a script: its contents, or the number (from 1) of its first line
// that is not what Tessaron writes for those names, with that line's text up to its first
// CR or LF, or `endsBefore` when the script ends before that line.
struct JoinScriptRead {
    std::optional<JoinScriptContents> contents;
    std::size_t differingLine = 0;
    std::string differingText;
    bool endsBefore = false;
    // Not the form, but it would be with CR LF in place of each LF.
    bool lfLineEnds = false;
};

// Reads back a join script that Tessaron wrote. Only the exact bytes that the split writes
// (JoinScriptText) for some S, D (each a file name of 1 to 255 bytes) and a part count of 2
// to 676 are accepted: the fixed lines, the CHCP line exactly when a name holds a byte of 0x80 or
// above, every % of a name doubled, the COPY /B lines filled to the line budget, CR LF
// after every line and nothing after the last. Anything else names the first line that
// differs from that form.
JoinScriptRead ReadJoinScript(std::string_view bytes);

}  // namespace tessaron
