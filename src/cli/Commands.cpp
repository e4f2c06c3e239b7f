#include "cli/Commands.h"
#include "cli/Receive.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <new>
#include <optional>

#include "cli/ReceiveStatus.h"
#include "cli/SplitStatus.h"
#include "form/TextForms.h"
#include "messages/Catalogue.h"
#include "plan/Plan.h"
#include "platform/CancelSignals.h"
#include "platform/File.h"
#include "platform/FileException.h"
#include "platform/Path.h"
#include "receive/RecutCheck.h"
#include "split/SetNames.h"
#include "split/SourceMeasure.h"
#include "split/SplitChecksums.h"
#include "split/SplitRun.h"
#include "version/Version.h"

namespace tessaron::cli {

namespace {

// Standard output that cannot be written is a failure, not a silent success.
int Flushed(TextOut& out, TextOut& err, int status) {
    if (!out.Flush()) {
        WriteErrorLines(err, MessageOf(MessageId::CliCannotWriteOutput));
        return kExitFileFailure;
    }
    return status;
}

const char* UnitJson(SizeUnit unit) {
    switch (unit) {
        case Bytes:
            return "bytes";
        case Kilobytes:
            return "kb";
        default:
            return "mb";
    }
}

// The shortest text that reads back as the same double, so that no digit of the
// arithmetic is hidden; JSON has no text for infinity or NaN.
std::string JsonReal(double value) {
    if (!std::isfinite(value)) return "null";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// What `path` leads to; Missing also when it cannot be looked at (the open that follows
// says why).
PathKind KindAt(const std::string& path) {
    try {
        return LookAt(path).kind;
    } catch (const FileException&) {
        return PathKind::Missing;
    }
}

bool IsFolder(const std::string& path) {
    return KindAt(path) == PathKind::Folder;
}

// Measures the source as the dialog's source browse does, and words a refusal for the
// terminal. Returns the exit status of a refusal, or kExitDone with `length` set.
int MeasureSourceFor(const std::string& path, std::uint64_t& length, TextOut& err) {
    // The open refuses anything but a regular file as an invalid file, without saying why;
    // a device, pipe or socket is refused here with words that say so. A folder is left to
    // the open.
    if (KindAt(path) == PathKind::Other) {
        WriteErrorLines(err, CliSourceNotRegularMessage(path));
        return kExitInvalid;
    }
    File source;
    const SourceMeasure measured = MeasureSource(source, path);
    switch (measured.status) {
        case MeasureStatus::Measured:
            length = measured.length;
            return kExitDone;
        case MeasureStatus::Folder:
            WriteErrorLines(err, CliSourceIsFolderMessage(path));
            return kExitInvalid;
        case MeasureStatus::NotOpened:
            WriteErrorLines(err, *measured.refusal);
            return kExitFileFailure;
    }
    return kExitFileFailure;
}

// The form is read once before anything is computed, so that an invalid value stops the
// command with the dialog's message instead of being replaced by the old value. The plan
// derives from the quantity the user gave, as if that field had just been edited in its
// mode. The plan is shown whatever it is; a plan that a split would refuse then gets the
// split's message and status, so that the plan says what the split will do (without the
// question above 50 parts, which only a split asks).
int RunPlan(const Request& request, Terminal& t) {
    SplitSettings s;
    if (!request.fileSizeText) {
        s.m_strSourcePath = request.source;
        s.m_strSourceName = FileNameOf(request.source);
        if (int status = MeasureSourceFor(request.source, s.m_qwSourceLength, t.err)) return status;
    }
    TerminalForm form(s, t.err);
    FillForm(request, s, form);
    if (!form.ReadForm()) return kExitInvalid;
    s = ComputePlan(s, request.mode);
    t.out << (request.json ? PlanJson(s) : PlanText(s));
    if (const int status = Flushed(t.out, t.err, kExitDone)) return status;
    if (const std::optional<MessageId> refusal = PlanRefusal(s, request.mode)) {
        WriteErrorLines(t.err, MessageOf(*refusal));
        return kExitRefused;
    }
    return kExitDone;
}

// The run has no cursor to show on a terminal.
class NoWaitCursor : public WaitCursorHost {
public:
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
};

// The checks before single parts are cut again (see CheckRecut); a signal cancels them.
// Their read of the source shows on a status line, but not as plain lines, which name the
// parts that the split writes. Returns the exit status of a refusal, or kExitDone with
// the stamp of the source as it was checked in `checkedSource`.
int CheckPartsToCut(const Request& request, const SplitSettings& planned, Terminal& t,
                    std::optional<FileStamp>& checkedSource) {
    const ProgressStyle style = StyleFor(request, t);
    StatusLine line(t.err, style == ProgressStyle::StatusLine ? style : ProgressStyle::None,
                    t.errorColumns);
    ReceiveStatus status(&line);
    const ReceiveResult checked = CheckRecut(planned, request.parts, &status, &checkedSource);
    line.Clear();
    if (checked.ok()) return kExitDone;
    WriteErrorLines(t.err, checked.message);
    return ExitStatusOf(checked.outcome);
}

// The folders of --continue-in must be folders, each one given once and none DEST's own:
// two names of one folder would write two parts' worth of the set into it, and two scripts.
int CheckContinueIn(const Request& request, TextOut& err) {
    std::vector<FileId> folders;
    if (!request.continueIn.empty()) {
        try {
            folders.push_back(LookAt(FolderOf(request.dest)).id);
        } catch (const FileException&) {
            // DEST's folder is reported by the open of its first part.
        }
    }
    for (const std::string& folder : request.continueIn) {
        PathInfo info;
        try {
            info = LookAt(folder);
        } catch (const FileException&) {
        }
        if (info.kind != PathKind::Folder) {
            WriteErrorLines(err, MessageWith(MessageId::CliContinueInNotFolder, {folder}));
            return kExitInvalid;
        }
        if (std::find(folders.begin(), folders.end(), info.id) != folders.end()) {
            WriteErrorLines(err, MessageWith(MessageId::CliContinueInRepeated, {folder}));
            return kExitInvalid;
        }
        folders.push_back(info.id);
    }
    return kExitDone;
}

int RunSplitCommand(const Request& request, Terminal& t, CopyPath copy) {
    // From here on a signal cancels the command instead of ending the process; a run
    // that it reaches removes what it wrote.
    const CancelSignals signals;
    // A destination names the base of the part files: a folder cannot be one, nor a name
    // that ends where a folder's does (in '/', and on Windows in '\\' as well).
    if (FileNameOf(request.dest).empty() || IsFolder(request.dest)) {
        WriteErrorLines(t.err, CliDestIsFolderMessage(request.dest));
        return kExitInvalid;
    }
    if (int status = CheckContinueIn(request, t.err)) return status;
    SplitSettings s;
    s.m_strSourcePath = request.source;
    s.m_strSourceName = FileNameOf(request.source);
    s.m_strDestPath = request.dest;
    s.m_strDestName = FileNameOf(request.dest);
    if (int status = MeasureSourceFor(request.source, s.m_qwSourceLength, t.err)) return status;

    TerminalForm form(s, t.err);
    FillForm(request, s, form);
    if (!form.ReadForm()) return kExitInvalid;
    // The run's recalculation derives from the mode held in the dialog's memory: the
    // quantity the user gave counts as the field just edited.
    s_nLastMode = request.mode;
    // The plan that the run will cut, for what is checked and hashed beside it.
    const SplitSettings planned = ComputePlan(s, request.mode);
    SplitWrites writes;
    if (!request.parts.empty()) {
        if (int status = CheckPartsToCut(request, planned, t, writes.parts.checkedSource))
            return status;
        writes.parts.only.insert(request.parts.begin(), request.parts.end());
    }
    if (request.checksums) writes.checksumsOf = &planned;
    writes.continueIn = request.continueIn;
    const QuestionPolicy policy = request.yes         ? QuestionPolicy::AnswerYes
                                  : t.inputIsTerminal ? QuestionPolicy::AskTerminal
                                                      : QuestionPolicy::AnswerNo;
    TerminalMessages messages(t.in, t.err, policy);
    StatusLine status(t.err, StyleFor(request, t), t.errorColumns);
    messages.SetStatusLine(&status);
    const SplitReporting reporting{&status, request.quiet};
    return Flushed(t.out, t.err,
                   SplitAndReport(s, form, messages, t.out, t.err, reporting, writes, copy));
}

// The exit status of a run that returned.
int ExitStatusOf(SplitOutcome outcome) {
    switch (outcome) {
        case SplitOutcome::Done:
            return kExitDone;
        case SplitOutcome::Refused:
        case SplitOutcome::Declined:
        case SplitOutcome::SourceChanged:
        case SplitOutcome::SourceModified:
            return kExitRefused;
        case SplitOutcome::UnsafeName:
            // A name that the join script cannot quote is a problem of the paths given.
            return kExitInvalid;
        case SplitOutcome::SourceNotOpened:
        case SplitOutcome::PartFailed:
        case SplitOutcome::CompanionFailed:
            return kExitFileFailure;
        case SplitOutcome::Cancelled:
            // A cancel without a signal is not made by the terminal front end; it counts
            // as the interrupt a user gives.
            return ExitStatusOfSignal(SIGINT);
    }
    return kExitFileFailure;
}

}  // namespace

void FillForm(const Request& request, SplitSettings& s, TerminalForm& form) {
    s.m_nMode = request.mode;
    s.m_nUnit = request.unit.value_or(SplitSettings{}.m_nUnit);
    form.WriteForm();
    if (request.sizeText) form.SetFieldText(FormField::PartSize, *request.sizeText);
    if (request.countText) form.SetFieldText(FormField::PartCount, *request.countText);
    if (request.minutesText) form.SetFieldText(FormField::Minutes, *request.minutesText);
    if (request.kbpsText) form.SetFieldText(FormField::Kbps, *request.kbpsText);
    if (request.fileSizeText) form.SetFieldText(FormField::FileSize, *request.fileSizeText);
}

ProgressStyle StyleFor(const Request& request, const Terminal& terminal) {
    return request.quiet              ? ProgressStyle::None
           : terminal.errorIsTerminal ? ProgressStyle::StatusLine
           : request.progress         ? ProgressStyle::PlainLines
                                      : ProgressStyle::None;
}

std::string PlanText(const SplitSettings& s) {
    return "file size: " + FormatUnsigned(s.m_qwSourceLength) + "\n" +
           "part bytes: " + FormatSigned(s.m_nPartBytes) + "\n" +
           "parts: " + FormatSigned(s.m_nPartCount) + "\n" +
           "part size: " + FormatReal(s.m_dPartSize) + " " + UnitText(s.m_nUnit) + "\n" +
           "minutes: " + FormatReal(s.m_dMinutes) + "\n" +  //
           "kbps: " + FormatReal(s.m_dKbps) + "\n";
}

std::string PlanJson(const SplitSettings& s) {
    return "{\"file_size\":" + std::to_string(s.m_qwSourceLength) +
           ",\"part_bytes\":" + std::to_string(s.m_nPartBytes) +
           ",\"parts\":" + std::to_string(s.m_nPartCount) +
           ",\"part_size\":" + JsonReal(s.m_dPartSize) + ",\"unit\":\"" + UnitJson(s.m_nUnit) +
           "\",\"minutes\":" + JsonReal(s.m_dMinutes) + ",\"kbps\":" + JsonReal(s.m_dKbps) + "}\n";
}

namespace {

// The line on standard output of a run that wrote everything it was asked to.
std::string DoneText(const SplitSettings& s, const SplitWrites& writes, const SplitMedia& media) {
    if (writes.parts.All()) return MediaDoneMessage(s, media, writes.checksumsOf != nullptr).text;
    std::string names;
    for (const std::int32_t part : writes.parts.only) {
        if (!names.empty()) names += ", ";
        names += PartFilePath(s, part);
    }
    return MessageWith(MessageId::CliPartsDone, {names, std::to_string(writes.parts.only.size())})
        .text;
}

}  // namespace

int SplitAndReport(SplitSettings& s, TerminalForm& form, TerminalMessages& messages, TextOut& out,
                   TextOut& err, const SplitReporting& reporting, const SplitWrites& writes,
                   CopyPath copy) {
    SplitFiles files;
    files.m_copyPath = copy;
    NoWaitCursor cursor;
    std::optional<SplitStatus> watch;
    if (reporting.status) watch.emplace(*reporting.status);
    const auto clearStatus = [&] {
        if (reporting.status) reporting.status->Clear();
    };
    // Failures the run has no message of its own for leave it; they are reported as the
    // application frame reports a failed command.
    SplitOutcome outcome = SplitOutcome::Done;
    SplitMedia media;
    media.continueIn = writes.continueIn;
    try {
        std::optional<SplitChecksums> checksums;
        if (writes.checksumsOf) checksums.emplace(*writes.checksumsOf);
        outcome = RunSplit(s, form, messages, files, cursor, watch ? &*watch : nullptr,
                           writes.parts, checksums ? &*checksums : nullptr, &media);
    } catch (const FileException& e) {
        clearStatus();
        WriteErrorLines(err, Message{e.messageId(), e.Message(), e.osError()});
        return kExitFileFailure;
    } catch (const std::bad_alloc&) {
        clearStatus();
        WriteErrorLines(err, MessageText(MessageId::OutOfMemory));
        return kExitFileFailure;
    }
    clearStatus();
    // A signal that came while the question above 50 parts waited for its answer ends the
    // read, which answers No: that run was cancelled too, before it wrote anything.
    const int signal = CancelSignals::Received();
    if (outcome == SplitOutcome::Cancelled || (signal != 0 && outcome == SplitOutcome::Declined)) {
        WriteErrorLines(err, MediaCancelledMessage(media));
        return ExitStatusOfSignal(signal != 0 ? signal : SIGINT);
    }
    if (outcome == SplitOutcome::Done && !reporting.quiet)
        out << DoneText(s, writes, media) << '\n';
    return ExitStatusOf(outcome);
}

int RunCommandLine(const std::vector<std::string>& args, Terminal& terminal, CopyPath copy) {
    const ParseResult parsed = ParseCommandLine(args);
    if (!parsed.request) {
        WriteErrorLines(terminal.err, CliUsageErrorMessage(parsed.error->text));
        return kExitInvalid;
    }
    const Request& request = *parsed.request;
    switch (request.command) {
        case Command::Help:
            terminal.out << HelpText();
            return Flushed(terminal.out, terminal.err, kExitDone);
        case Command::Version:
            terminal.out << "tessaron-cli " << version::kVersion << "\n";
            return Flushed(terminal.out, terminal.err, kExitDone);
        case Command::Plan:
            return RunPlan(request, terminal);
        case Command::Split:
            return RunSplitCommand(request, terminal, copy);
        case Command::Join:
            return Flushed(terminal.out, terminal.err, RunJoin(request, terminal));
        case Command::Verify:
            return Flushed(terminal.out, terminal.err, RunVerify(request, terminal));
    }
    return kExitInvalid;
}

}  // namespace tessaron::cli
