#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "plan/Dialog.h"

namespace tessaron::cli {

// How the question asked above 50 parts is answered.
enum class QuestionPolicy {
    AnswerYes,    // --yes: answered Yes without asking
    AskTerminal,  // asked on the terminal of standard input, "y" or "yes" is Yes
    AnswerNo,     // standard input is not a terminal: answered No, and the user told why
};

// The program's message boxes on a terminal: each message on its own line of standard
// error, word for word. Every message shown is recorded so that the caller can tell how
// the run that showed it ended.
class TerminalMessages : public MessageSink {
public:
    struct Shown {
        std::string text;
        MessageKind kind;
        MessageAnswer answer;
    };

    TerminalMessages(std::istream& in, std::ostream& err, QuestionPolicy policy);

    MessageAnswer ShowMessage(const std::string& text, MessageKind kind) override;

    const std::vector<Shown>& shown() const { return m_shown; }

private:
    MessageAnswer Ask(const std::string& question);

    std::istream& m_in;
    std::ostream& m_err;
    QuestionPolicy m_policy;
    std::vector<Shown> m_shown;
};

}  // namespace tessaron::cli
