#pragma once

#include <optional>
#include <string>

#include "messages/Catalogue.h"
#include "plan/SplitSettings.h"
#include "platform/File.h"

namespace tessaron {

// Writes m_strDestPath + ".bat", the DOS batch script that copies the first part to the
// source's name and appends the others with COPY /B, in lines of at most 1007 characters
// before their CR LF. The file is created like a part: held exclusively, never the file
// `mustNotBe` (the source). Failures leave as FileException; the file is closed first.
void WriteJoinScript(const SplitSettings& s, std::optional<FileId> mustNotBe = std::nullopt);

// Whether both names that the script holds (the source's and the destination's file names)
// can stand inside its double quotes. A batch file has no way to quote a double quote, CR,
// LF or other control byte: such a name would end its quotes or its line and let the rest
// of the name run as commands. Returns nullopt when both are safe, else the message to show,
// naming the first offending name with its control bytes escaped so that it stays one line.
// A percent sign is allowed and written unchanged.
std::optional<Message> CheckScriptNames(const SplitSettings& s);

}  // namespace tessaron
