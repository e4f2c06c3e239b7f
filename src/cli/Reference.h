#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessaron::cli {

// tessaron-cli's option table written for its manual page and for its bash completion,
// so that both show exactly the commands and options that the parser accepts and --help
// lists. The build fills these into the page and the completion (tessaron-cli-reference).

// The manual page's synopsis, its commands and its options, in roff: the lines that
// follow ".SH SYNOPSIS", ".SH COMMANDS" and ".SH OPTIONS".
std::string ManualSynopsis();
std::string ManualCommands();
std::string ManualOptions();

// The completion's word lists as bash variables: the commands, the options of the
// program alone, the options of each command, the options whose value is a unit, a file
// name (a value named PATH), or another value, the options that may be repeated, and the
// units.
std::string CompletionLists();

// `source` with each line that is one of the placeholders %SYNOPSIS%, %COMMANDS%,
// %OPTIONS% and %COMPLETION_LISTS% replaced by what it stands for; nullopt when
// `source` holds a placeholder that this does not know (a word of capitals between two % alone
// on a line).
std::optional<std::string> FillReference(std::string_view source);

}  // namespace tessaron::cli
