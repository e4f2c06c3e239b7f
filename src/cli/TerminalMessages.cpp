/*
 * Puts messages and yes/no questions on the terminal as prefixed lines. ShowMessage() clears the
 * status line first, then sends a yes/no warning to Ask() and writes anything else out with its
 * system reason. Ask() lets the policy answer, or prompts and reads one line. Both share
 * WritePrefixed(), which leaves its last line open so that the prompt can follow on it.
 */
#include "cli/TerminalMessages.h"

#include <algorithm>
#include <cctype>

#include "cli/StatusLine.h"
#include "platform/FileException.h"

namespace tessaron::cli {

namespace {

// The lines of `text`, each after the program's name; the last one is left open.
void WritePrefixed(TextOut& err, std::string_view text) {
    // Empty text still gives one prefix, and "a\n" gives two: the piece after the final line feed
    // is empty but is written as well.
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find('\n', at);
        err << kProgramPrefix << text.substr(at, end == std::string_view::npos ? end : end - at);
        if (end == std::string_view::npos) break;
        err << '\n';
        at = end + 1;
    }
}

}  // namespace

void WriteErrorLines(TextOut& err, std::string_view text) {
    WritePrefixed(err, text);
    err << '\n';
    err.Flush();
}

void WriteErrorLines(TextOut& err, const Message& message) {
    WriteErrorLines(err, TextWithSystemReason(message));
}

TerminalMessages::TerminalMessages(TextIn& in, TextOut& err, QuestionPolicy policy)
    : m_in(in), m_err(err), m_policy(policy) {}

MessageAnswer TerminalMessages::ShowMessage(const Message& message, MessageKind kind) {
    if (m_statusLine) m_statusLine->Clear();
    if (kind == MessageKind::WarningYesNo) return Ask(message.text);
    WriteErrorLines(m_err, message);
    return MessageAnswer::Ok;
}

MessageAnswer TerminalMessages::Ask(const std::string& question) {
    switch (m_policy) {
        case QuestionPolicy::AnswerYes:
            return MessageAnswer::Yes;
        case QuestionPolicy::AnswerNo:
            WriteErrorLines(m_err, question);
            WriteErrorLines(m_err, MessageText(MessageId::CliAnsweredNo));
            return MessageAnswer::No;
        case QuestionPolicy::AskTerminal:
            break;
    }
    WritePrefixed(m_err, question);
    m_err << " (y/N) ";
    // The prompt ends without a line feed and is held by the stream, so it must be flushed before
    // the read waits.
    m_err.Flush();
    std::string line;
    if (!m_in.ReadLine(line)) {
        m_err << '\n';  // end of input: the prompt's line is left open otherwise
        m_err.Flush();
        return MessageAnswer::No;
    }
    // Blanks around the answer and its case do not matter.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    line.erase(line.begin(), std::find_if_not(line.begin(), line.end(), blank));
    // base() points just past the last character that is not blank, so " Yes " becomes "Yes" here
    // and "yes" below.
    line.erase(std::find_if_not(line.rbegin(), line.rend(), blank).base(), line.end());
    std::transform(line.begin(), line.end(), line.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // An empty line or any other word counts as No.
    return line == "y" || line == "yes" ? MessageAnswer::Yes : MessageAnswer::No;
}

}  // namespace tessaron::cli
