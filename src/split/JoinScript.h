#pragma once

#include <optional>
#include <string>

#include "platform/File.h"
#include "plan/SplitSettings.h"

namespace tessaron {

// Writes m_strDestPath + ".bat", the DOS batch script that copies the first part to the
// source's name and appends the others with COPY /B, in lines of at most 1007 characters
// before their CR LF. The file is created like a part: held exclusively, never the file
// `mustNotBe` (the source). Failures leave as FileException; the file is closed first.
void WriteJoinScript(const SplitSettings& s, std::optional<FileId> mustNotBe = std::nullopt);

// A name that cannot stand inside double quotes of a batch file (it holds a double quote,
// CR, LF or another control byte), or nullopt when both names of the script are safe.
// The text is the message to show.
std::optional<std::string> CheckScriptNames(const SplitSettings& s);

}  // namespace tessaron
