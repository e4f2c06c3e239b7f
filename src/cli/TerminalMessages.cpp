#include "cli/TerminalMessages.h"

#include <algorithm>
#include <cctype>
#include <istream>
#include <ostream>

namespace tessaron::cli {

TerminalMessages::TerminalMessages(std::istream& in, std::ostream& err, QuestionPolicy policy)
    : m_in(in), m_err(err), m_policy(policy) {}

MessageAnswer TerminalMessages::ShowMessage(const Message& message, MessageKind kind) {
    if (kind == MessageKind::WarningYesNo) return Ask(message.text);
    m_err << message.text << std::endl;
    return MessageAnswer::Ok;
}

MessageAnswer TerminalMessages::Ask(const std::string& question) {
    switch (m_policy) {
        case QuestionPolicy::AnswerYes:
            return MessageAnswer::Yes;
        case QuestionPolicy::AnswerNo:
            m_err << question << '\n'
                  << "tessaron-cli: " << MessageText(MessageId::CliAnsweredNo) << std::endl;
            return MessageAnswer::No;
        case QuestionPolicy::AskTerminal:
            break;
    }
    m_err << question << " (y/N) " << std::flush;
    std::string line;
    if (!std::getline(m_in, line)) {
        m_err << std::endl;  // end of input: the prompt's line is left open otherwise
        return MessageAnswer::No;
    }
    // Blanks around the answer and its case do not matter.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    line.erase(line.begin(), std::find_if_not(line.begin(), line.end(), blank));
    line.erase(std::find_if_not(line.rbegin(), line.rend(), blank).base(), line.end());
    std::transform(line.begin(), line.end(), line.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return line == "y" || line == "yes" ? MessageAnswer::Yes : MessageAnswer::No;
}

}  // namespace tessaron::cli
