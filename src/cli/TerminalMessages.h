#pragma once

#include <string>
#include <string_view>

#include "cli/TextStreams.h"
#include "plan/MessageSink.h"
#include "platform/FileException.h"

namespace tessaron::cli {

// What begins every line that the program writes to standard error.
inline constexpr const char* kProgramPrefix = "tessaron-cli: ";

// How the question asked above 50 parts is answered.
enum class QuestionPolicy {
    AnswerYes,    // --yes: answered Yes without asking
    AskTerminal,  // asked on the terminal of standard input, "y" or "yes" is Yes
    AnswerNo,     // standard input is not a terminal: answered No, and the user told why
};

class StatusLine;

// Writes `text` on standard error as this program's lines, each one after "tessaron-cli: ",
// the way the tools beside it mark theirs.
void WriteErrorLines(TextOut& err, std::string_view text);

// Writes `message` as WriteErrorLines does. A message that reports a failure of the system
// (a nonzero osError) ends with the system's reason, in place of the full stop that ends
// its catalogue text, if any: "tessaron-cli: Error opening input file: /x/a: No such file
// or directory", "tessaron-cli: Access to /x/b was denied: Permission denied".
void WriteErrorLines(TextOut& err, const Message& message);

// The program's message boxes on a terminal: each message on standard error, word for
// word, as this program's lines (see WriteErrorLines). A status line that shows is
// cleared first.
class TerminalMessages : public MessageSink {
public:
    TerminalMessages(TextIn& in, TextOut& err, QuestionPolicy policy);

    MessageAnswer ShowMessage(const Message& message, MessageKind kind) override;

    // The status line to clear before a message; none when null.
    void SetStatusLine(StatusLine* line) { m_statusLine = line; }

private:
    MessageAnswer Ask(const std::string& question);

    TextIn& m_in;
    TextOut& m_err;
    QuestionPolicy m_policy;
    StatusLine* m_statusLine = nullptr;
};

}  // namespace tessaron::cli
