#pragma once

#include <iosfwd>
#include <string>

#include "plan/MessageSink.h"

namespace tessaron::cli {

// How the question asked above 50 parts is answered.
enum class QuestionPolicy {
    AnswerYes,    // --yes: answered Yes without asking
    AskTerminal,  // asked on the terminal of standard input, "y" or "yes" is Yes
    AnswerNo,     // standard input is not a terminal: answered No, and the user told why
};

// The program's message boxes on a terminal: each message on its own line of standard
// error, word for word.
class TerminalMessages : public MessageSink {
public:
    TerminalMessages(std::istream& in, std::ostream& err, QuestionPolicy policy);

    MessageAnswer ShowMessage(const Message& message, MessageKind kind) override;

private:
    MessageAnswer Ask(const std::string& question);

    std::istream& m_in;
    std::ostream& m_err;
    QuestionPolicy m_policy;
};

}  // namespace tessaron::cli
