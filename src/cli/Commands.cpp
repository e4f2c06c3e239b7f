#include "cli/Commands.h"
#include "cli/Receive.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <ostream>
#include <string_view>
#include <system_error>

#include "form/TextForms.h"
#include "messages/Catalogue.h"
#include "plan/Plan.h"
#include "platform/File.h"
#include "platform/FileException.h"
#include "split/SourceMeasure.h"
#include "split/SplitRun.h"
#include "version/Version.h"

namespace tessaron::cli {

namespace {

// A message of the terminal front end itself, after the program's name.
void PrintError(std::ostream& err, const Message& message) {
    err << "tessaron-cli: " << message.text << std::endl;
}

// Standard output that cannot be written is a failure, not a silent success.
int Flushed(std::ostream& out, std::ostream& err, int status) {
    out.flush();
    if (!out) {
        PrintError(err, MessageOf(MessageId::CliCannotWriteOutput));
        return kExitFileFailure;
    }
    return status;
}

const char* UnitText(SizeUnit unit) {
    switch (unit) {
        case Bytes:
            return "Bytes";
        case Kilobytes:
            return "KB";
        default:
            return "MB";
    }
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

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

std::string NameComponent(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Measures the source as the dialog's source browse does, and words a refusal for the
// terminal. Returns the exit status of a refusal, or kExitDone with `length` set.
int MeasureSourceFor(const std::string& path, std::uint32_t& length, std::ostream& err) {
    // The length of a device is not the length of what it delivers, and the open admits
    // devices; it refuses a pipe, but without saying why. A folder is left to the open.
    std::error_code ec;
    const std::filesystem::file_status found = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(found) && !std::filesystem::is_regular_file(found) &&
        !std::filesystem::is_directory(found)) {
        PrintError(err, CliSourceNotRegularMessage(path));
        return kExitInvalid;
    }
    File source;
    const SourceMeasure measured = MeasureSource(source, path);
    switch (measured.status) {
        case MeasureStatus::Measured:
            length = measured.length;
            return kExitDone;
        case MeasureStatus::Folder:
            PrintError(err, CliSourceIsFolderMessage(path));
            return kExitInvalid;
        case MeasureStatus::NotOpened:
            err << measured.refusal->text << std::endl;
            return kExitFileFailure;
        case MeasureStatus::TooLarge:
            err << measured.refusal->text << std::endl;
            return kExitInvalid;
    }
    return kExitFileFailure;
}

// The form is read once before anything is computed, so that an invalid value stops the
// command with the dialog's message instead of being replaced by the old value. The plan
// derives from the quantity the user gave, as if that field had just been edited in its
// mode.
int RunPlan(const Request& request, Terminal& t) {
    SplitSettings s;
    if (!request.fileSizeText) {
        s.m_strSourcePath = request.source;
        s.m_strSourceName = NameComponent(request.source);
        if (int status = MeasureSourceFor(request.source, s.m_dwFileSize, t.err)) return status;
    }
    TerminalForm form(s, t.err);
    FillForm(request, s, form);
    if (!form.ReadForm()) return kExitInvalid;
    s = ComputePlan(s, request.mode);
    t.out << (request.json ? PlanJson(s) : PlanText(s));
    return Flushed(t.out, t.err, kExitDone);
}

// The run has no cursor to show on a terminal.
class NoWaitCursor : public WaitCursorHost {
public:
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
};

int RunSplitCommand(const Request& request, Terminal& t) {
    // A destination names the base of the part files: a folder cannot be one.
    if (request.dest.back() == '/' || IsFolder(request.dest)) {
        PrintError(t.err, CliDestIsFolderMessage(request.dest));
        return kExitInvalid;
    }
    SplitSettings s;
    s.m_strSourcePath = request.source;
    s.m_strSourceName = NameComponent(request.source);
    s.m_strDestPath = request.dest;
    s.m_strDestName = NameComponent(request.dest);
    if (int status = MeasureSourceFor(request.source, s.m_dwFileSize, t.err)) return status;

    TerminalForm form(s, t.err);
    FillForm(request, s, form);
    if (!form.ReadForm()) return kExitInvalid;
    // The run's recalculation derives from the mode held in the dialog's memory: the
    // quantity the user gave counts as the field just edited.
    s_nLastMode = request.mode;
    const QuestionPolicy policy = request.yes         ? QuestionPolicy::AnswerYes
                                  : t.inputIsTerminal ? QuestionPolicy::AskTerminal
                                                      : QuestionPolicy::AnswerNo;
    TerminalMessages messages(t.in, t.err, policy);
    return Flushed(t.out, t.err, SplitAndReport(s, form, messages, t.out, t.err));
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
            return kExitFileFailure;
    }
    return kExitFileFailure;
}

}  // namespace

void FillForm(const Request& request, SplitSettings& s, TerminalForm& form) {
    s.m_nMode = request.mode;
    s.m_nUnit = request.unit.value_or(Megabytes);
    form.WriteForm();
    if (request.sizeText) form.SetFieldText(FormField::PartSize, *request.sizeText);
    if (request.countText) form.SetFieldText(FormField::PartCount, *request.countText);
    if (request.minutesText) form.SetFieldText(FormField::Minutes, *request.minutesText);
    if (request.kbpsText) form.SetFieldText(FormField::Kbps, *request.kbpsText);
    if (request.fileSizeText) form.SetFieldText(FormField::FileSize, *request.fileSizeText);
}

std::string PlanText(const SplitSettings& s) {
    return "file size: " + FormatUnsigned(s.m_dwFileSize) + "\n" +
           "part bytes: " + FormatSigned(s.m_nPartBytes) + "\n" +
           "parts: " + FormatSigned(s.m_nPartCount) + "\n" +
           "part size: " + FormatReal(s.m_dPartSize) + " " + UnitText(s.m_nUnit) + "\n" +
           "minutes: " + FormatReal(s.m_dMinutes) + "\n" +  //
           "kbps: " + FormatReal(s.m_dKbps) + "\n";
}

std::string PlanJson(const SplitSettings& s) {
    return "{\"file_size\":" + std::to_string(s.m_dwFileSize) +
           ",\"part_bytes\":" + std::to_string(s.m_nPartBytes) +
           ",\"parts\":" + std::to_string(s.m_nPartCount) +
           ",\"part_size\":" + JsonReal(s.m_dPartSize) + ",\"unit\":\"" + UnitJson(s.m_nUnit) +
           "\",\"minutes\":" + JsonReal(s.m_dMinutes) + ",\"kbps\":" + JsonReal(s.m_dKbps) + "}\n";
}

int SplitAndReport(SplitSettings& s, TerminalForm& form, TerminalMessages& messages,
                   std::ostream& out, std::ostream& err) {
    SplitFiles files;
    // A switch for measuring the buffered copy alone: TESSARON_COPY=buffer makes every byte
    // pass through the program, as on a file system the kernel cannot copy between.
    if (const char* copy = std::getenv("TESSARON_COPY"); copy && std::string_view(copy) == "buffer")
        files.m_copyPath = CopyPath::Buffer;
    NoWaitCursor cursor;
    // Failures the run has no message of its own for leave it; they are reported as the
    // application frame reports a failed command.
    SplitOutcome outcome = SplitOutcome::Done;
    try {
        outcome = RunSplit(s, form, messages, files, cursor);
    } catch (const FileException& e) {
        err << e.Message() << std::endl;
        return kExitFileFailure;
    } catch (const std::bad_alloc&) {
        err << MessageText(MessageId::OutOfMemory) << std::endl;
        return kExitFileFailure;
    }
    if (outcome == SplitOutcome::Done)
        out << CliSplitDoneMessage(s.m_nPartCount, s.m_strDestPath).text << '\n';
    return ExitStatusOf(outcome);
}

int RunCommandLine(const std::vector<std::string>& args, Terminal& terminal) {
    const ParseResult parsed = ParseCommandLine(args);
    if (!parsed.request) {
        PrintError(terminal.err, CliUsageErrorMessage(parsed.error->text));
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
            return RunSplitCommand(request, terminal);
        case Command::Join:
            return Flushed(terminal.out, terminal.err, RunJoin(request, terminal));
        case Command::Verify:
            return Flushed(terminal.out, terminal.err, RunVerify(request, terminal));
    }
    return kExitInvalid;
}

}  // namespace tessaron::cli
