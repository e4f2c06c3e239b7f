// tessaron-cli join and verify: the terminal's side of the receiving module.
#include "cli/Receive.h"

#include <csignal>

#include "cli/ReceiveStatus.h"
#include "cli/TerminalMessages.h"
#include "platform/CancelSignals.h"
#include "receive/Join.h"
#include "receive/ReceivedSet.h"
#include "receive/Verify.h"

namespace tessaron::cli {

namespace {

// Shows each file of a verify as soon as it is checked: its line on standard output, and
// why on standard error where it could not be checked. The status line goes first.
class VerifyLines : public ReceiveStatus {
public:
    VerifyLines(StatusLine& line, Terminal& t) : ReceiveStatus(&line), m_line(line), m_t(t) {}

    void OnVerified(const VerifiedFile& file) override {
        verdicts.push_back(file);
        m_line.Clear();
        m_t.out << file.line.text << '\n';
        if (file.failure) {
            m_t.out.Flush();
            WriteErrorLines(m_t.err, *file.failure);
        }
        m_t.out.Flush();
    }

    std::vector<VerifiedFile> verdicts;

private:
    StatusLine& m_line;
    Terminal& m_t;
};

int Ended(const ReceiveResult& result, Terminal& t) {
    WriteErrorLines(t.err, result.message);
    return ExitStatusOf(result.outcome);
}

}  // namespace

int ExitStatusOf(ReceiveOutcome outcome) {
    switch (outcome) {
        case ReceiveOutcome::Done:
            return kExitDone;
        case ReceiveOutcome::Refused:
            return kExitRefused;
        case ReceiveOutcome::Unusable:
            return kExitInvalid;
        case ReceiveOutcome::FileFailure:
            return kExitFileFailure;
        case ReceiveOutcome::Cancelled:
            break;
    }
    const int signal = CancelSignals::Received();
    return ExitStatusOfSignal(signal != 0 ? signal : SIGINT);
}

int RunJoin(const Request& request, Terminal& t) {
    // From here on a signal cancels the join, which then writes no output.
    const CancelSignals signals;
    const SetRead read = ReadReceivedSet(request.source, SetFile::ScriptOnly);
    if (!read.set) return Ended(read.result, t);
    StatusLine line(t.err, StyleFor(request, t), t.errorColumns);
    ReceiveStatus status(&line);
    const JoinResult joined = Join(*read.set, JoinRequest{request.output, request.force}, &status);
    line.Clear();
    if (!joined.ok()) return Ended(joined, t);
    if (!request.quiet) t.out << joined.message.text << '\n';
    return kExitDone;
}

int RunVerify(const Request& request, Terminal& t) {
    // From here on a signal ends the checks early.
    const CancelSignals signals;
    const SetRead read = ReadReceivedSet(request.source, SetFile::ScriptOrChecksums);
    if (!read.set) return Ended(read.result, t);
    StatusLine line(t.err, StyleFor(request, t), t.errorColumns);
    VerifyLines lines(line, t);
    const ReceiveResult verified = Verify(*read.set, &lines);
    line.Clear();
    // One disk of a set written over several lists the parts of the others as missing.
    if (const std::optional<Message> found = PartsFoundLine(lines.verdicts))
        t.out << found->text << '\n';
    // The verdicts were shown file by file; what ends the run early has a message of its own.
    if (!verified.message.text.empty()) {
        t.out.Flush();
        WriteErrorLines(t.err, verified.message);
    }
    return ExitStatusOf(verified.outcome);
}

}  // namespace tessaron::cli
