/*
 * Turns the argument list of the command-line program into a Request or one error message, and
 * builds the text of --help. Both work from the same constant tables of options, commands and
 * units, so an option added to its table is parsed and listed without further code here. Parsing
 * finds the command first, then an ArgumentReader fills the Request and collects the positional
 * arguments, and only then are combinations checked, since those checks need every option to be
 * known. The help writers each append to one string, in the order in which HelpText calls them.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <utility>

#include "form/TextForms.h"
#include "platform/Terminal.h"
#include "split/PartSuffix.h"

namespace tessaron::cli {

namespace {

using enum OptionKind;
using enum OptionGroup;

// Every option: its name, its value's name, the commands it belongs to, where --help lists
// it and what it says, and what the parser does with it. --help writes each option's help
// after the names of its commands ("split: ..."), except in the sizing groups, whose
// heading says that they belong to plan and split.
constexpr OptionSpec kOptions[] = {
    {"--size", "VALUE", kInSizing, Sizing, "size of each part, in the unit of --unit", Text,
     nullptr, &Request::sizeText},
    {"--count", "N", kInSizing, Sizing, "number of parts", Text, nullptr, &Request::countText},
    {"--minutes", "M", kInSizing, Sizing, "transfer time of one part at the rate of --kbps", Text,
     nullptr, &Request::minutesText},
    {"--unit", "U", kInSizing, SizingRate,
     "bytes, kb (1024 bytes) or mb (1,000,000 bytes); default mb", Unit},
    {"--kbps", "R", kInSizing, SizingRate,
     "transfer rate, 1 to 1000000; one unit is 1000 bytes a second; default 28.8", Text, nullptr,
     &Request::kbpsText},
    {"--file-size", "N", kInPlan, OfCommands, "plan for a file of N bytes instead of SOURCE", Text,
     nullptr, &Request::fileSizeText},
    {"--json", "", kInPlan, OfCommands, "print the plan as one JSON object", Flag, &Request::json},
    {"--yes", "", kInSplit, OfCommands,
     kWindowsProgram ? "answer Yes to the question asked above 50 parts (without it the question "
                       "is asked in the console, and answered No when standard input is not one)"
                     : "answer Yes to the question asked above 50 parts (without it the question "
                       "is asked on the terminal, and answered No when standard input is not a "
                       "terminal)",
     Flag, &Request::yes},
    {"--progress", "", kInRuns, OfCommands,
     kWindowsProgram ? "show progress also when standard error is not a console, as one line per "
                       "file (in a console a status line shows anyway)"
                     : "show progress also when standard error is not a terminal, as one line per "
                       "file (on a terminal a status line shows anyway)",
     Flag, &Request::progress},
    {"--quiet", "", kInRuns, OfCommands,
     "print only errors (and verify's lines): no status line, no line when done", Flag,
     &Request::quiet},
    {"--checksums", "", kInSplit, OfCommands,
     kWindowsProgram
         ? "write DEST.sha256 beside the parts as well: one line per part, then one for the "
           "whole file under its own name, each with the SHA-256 digest that certutil "
           "-hashfile FILE SHA256 and PowerShell's Get-FileHash show"
         : "write DEST.sha256 beside the parts as well: one line per part, then one for the "
           "whole file under its own name, in the form that sha256sum -c reads",
     Flag, &Request::checksums},
    {"--part", "XX", kInSplit, OfCommands,
     "write only part XX (aa to zz) of the plan, byte for byte as the whole split wrote it, "
     "and no script; repeatable. Give the sizing of the first split. A DEST.sha256 there must "
     "list the source's checksum and that part's, or nothing is written",
     Part},
    {"--output", "PATH", kInJoin, OfCommands,
     kWindowsProgram ? "write the rebuilt file to the file PATH; into it where PATH ends in \\ "
                       "or names an existing folder"
                     : "write the rebuilt file to PATH (a folder: into it)",
     Text, nullptr, &Request::output},
    {"--force", "", kInJoin, OfCommands, "replace an existing output", Flag, &Request::force},
    {"--help", "", kInAll, Program, "print this help", Help},
    {"--version", "", kInAll, Program, "print the version", Version},
};

// The order here is the order of the commands in the usage lines, in the command list and in the
// names that CommandNames joins. A line break in a synopsis starts a further usage line, which
// AppendUsage indents; the help text has none, as AppendWrapped breaks it at spaces.
constexpr CommandSpec kCommands[] = {
    {"plan", Command::Plan, kInPlan, "(SOURCE | --file-size N) [SIZING] [--json]",
     "print the plan for SOURCE, or for a file of N bytes, and refuse it as split would"},
    {"split", Command::Split, kInSplit,
     "SOURCE DEST [SIZING] [--yes] [--progress | --quiet]\n[--checksums | --part XX ...]",
     "cut SOURCE into parts named DEST + .aa, .ab, ..., then write DEST.bat (and DEST.sha256 "
     "with --checksums)"},
    {"join", Command::Join, kInJoin, "SCRIPT [--output PATH] [--force] [--progress | --quiet]",
     "rebuild the file that SCRIPT (a DEST.bat that Tessaron wrote) joins, from the parts "
     "beside it, into the current folder; a DEST.sha256 beside the script is checked first, "
     "and the result after"},
    {"verify", Command::Verify, kInVerify, "(SCRIPT | CHECKSUMS) [--progress | --quiet]",
     "check the parts, and the rebuilt file where it is found (the current folder, then beside "
     "the checksums), against DEST.sha256; one line per file: NAME: OK, NAME: FAILED or NAME: "
     "missing"},
};

// The short form that only the first argument may take: "tessaron-cli -h".
constexpr std::string_view kShortHelp = "-h";

// Compares the whole name, so neither an abbreviation nor "--name=value" is found; ReadOption cuts
// the value off first. The pointer leads into the constant table and stays valid for the whole
// run.
const OptionSpec* FindOption(std::string_view name) {
    for (const OptionSpec& option : kOptions) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

// The match is exact and minds the case: "Split" is not a command.
const CommandSpec* FindCommand(std::string_view name) {
    for (const CommandSpec& command : kCommands) {
        if (command.name == name) return &command;
    }
    return nullptr;
}

// Done and Fail keep the rule of a ParseResult made here: one of its two members is set and the
// other is empty.
ParseResult Done(Request r) {
    return ParseResult{std::move(r), std::nullopt};
}

ParseResult Fail(Message error) {
    return ParseResult{std::nullopt, std::move(error)};
}

// The names that --unit accepts, in lower case only; CommandLineUnits hands out the same table.
constexpr UnitSpec kUnits[] = {{"bytes", Bytes}, {"kb", Kilobytes}, {"mb", Megabytes}};

// Gives nullopt for a text that is not in the table, such as "KB", which StoreValue turns into the
// message about an unknown unit.
std::optional<SizeUnit> ParseUnit(std::string_view text) {
    for (const UnitSpec& unit : kUnits) {
        if (unit.name == text) return unit.unit;
    }
    return std::nullopt;
}

}  // namespace

// Megabytes has no case of its own: it takes the default, as would a value added to SizeUnit later
// without a case here.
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

// Read from a default-constructed SplitSettings, so that the help follows when that default
// changes.
std::string DefaultPartSizeText() {
    return FormatReal(SplitSettings{}.m_dPartSize);
}

// Joins the names of the commands whose bit is in the mask, in table order: one name stands alone,
// two give "plan and split", three give "split, join and verify". A mask that matches no command
// gives an empty string.
std::string CommandNames(unsigned mask) {
    std::vector<std::string_view> names;
    for (const CommandSpec& command : kCommands) {
        if ((mask & command.mask) != 0) names.push_back(command.name);
    }
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // No separator goes before the first name, and " and " goes before the last. With three
        // names, i = 1 gives ", " (2 is not 3) and i = 2 gives " and " (3 is 3).
        if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
        out += names[i];
    }
    return out;
}

namespace {

// Keeps the value of a value-taking option in the request, or says why it cannot.
std::optional<Message> StoreValue(const OptionSpec& option, const std::string& value, Request& r) {
    // Each case refuses a bad value before the request keeps it, and returns nullopt once the
    // value is stored.
    switch (option.kind) {
        case Unit:
            // Repetition is tested before the value is read, so a second --unit is reported as
            // repeated even when its value is no unit.
            if (r.unit) return CliOptionRepeatedMessage(option.name);
            r.unit = ParseUnit(value);
            if (!r.unit) return CliUnknownUnitMessage(value);
            return std::nullopt;
        case Part: {
            const std::optional<PartSuffix> part = PartSuffix::OfLetters(value);
            // Parts are kept by index, not by their letters, in the order in which they were first
            // named.
            if (!part) return MessageWith(MessageId::CliPartNotASuffix, {value});
            // Naming a part twice writes it once.
            if (std::find(r.parts.begin(), r.parts.end(), part->Index()) == r.parts.end())
                r.parts.push_back(part->Index());
            return std::nullopt;
        }
        case Text: {
            // The table row says which field of the Request is meant, so a row of kind Text needs
            // a member pointer in its text column. The text is stored unread: an empty value, as
            // from "--size=", also counts as given and makes a second --size a repetition.
            std::optional<std::string>& field = r.*(option.text);
            if (field) return CliOptionRepeatedMessage(option.name);
            field = value;
            return std::nullopt;
        }
        // ReadOption deals with these kinds before it asks for a value; they are listed so that
        // the switch names each kind.
        case Flag:
        case Help:
        case Version:
            break;
    }
    return CliOptionTakesNoValueMessage(option.name);
}

// The arguments after the command, read one by one into the request and its positional
// arguments. Returns the parse's result when an argument ends it (--help, --version or an
// error), nullopt when all were read.
class ArgumentReader {
public:
    // Keeps references, not copies: the arguments, the command and the request must outlive the
    // reader, as the caller's locals do in ParseCommandLine.
    ArgumentReader(const std::vector<std::string>& args, const CommandSpec& command, Request& r)
        : m_args(args), m_command(command), m_r(r) {}

    // Starts at 1 because argument 0 is the command. The index moves on before an argument is
    // handled, so that ReadOption finds it at the value that may follow: for "split --size 100
    // film", "--size" is read with m_next at 2, ReadOption takes "100" and leaves 3, and "film"
    // becomes positional.
    std::optional<ParseResult> ReadAll() {
        for (m_next = 1; m_next < m_args.size();) {
            const std::string& arg = m_args[m_next++];
            // Once "--" was seen this test comes out true for whatever follows, so a second "--"
            // is a positional argument itself.
            if (m_optionsEnded || !LooksLikeAnOption(arg)) {
                m_positionals.push_back(arg);
            } else if (arg == "--") {
                // The "--" itself is dropped. It gets here because LooksLikeAnOption accepts it,
                // and it must be caught before ReadOption, which would refuse it as an unknown
                // option.
                m_optionsEnded = true;
            } else if (std::optional<ParseResult> end = ReadOption(arg)) {
                return end;
            }
        }
        return std::nullopt;
    }

    const std::vector<std::string>& Positionals() const { return m_positionals; }

private:
    // A dash and a letter begin an option (the program has none of one dash: "-q" is
    // refused by its name, not taken for a file); a lone "-" and a text such as "-5" are
    // positional arguments. After "--" every argument is one.
    static bool LooksLikeAnOption(const std::string& arg) {
        // The length is tested first, so that arg[1] exists. Whatever is not a digit after the
        // dash counts, the second dash of "--size" included.
        return arg.size() >= 2 && arg[0] == '-' && (arg[1] < '0' || arg[1] > '9');
    }

    // One argument that looks like an option ("--name", or a dash and a letter, which no
    // option is): "--name=value" and "--name value" are the same.
    std::optional<ParseResult> ReadOption(const std::string& arg) {
        // The first "=" ends the name, so a value may hold more of them: "--output=a=b" gives the
        // value "a=b". Without one, eq is npos and substr returns the whole argument.
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const OptionSpec* option = FindOption(name);
        if (option == nullptr) return Fail(CliUnknownOptionMessage(name));
        // An option that exists but belongs elsewhere gets a message of its own, which names the
        // commands that do take it.
        if ((option->commands & m_command.mask) == 0) {
            return Fail(MessageWith(MessageId::CliOptionNotOfCommand,
                                    {name, CommandNames(option->commands), m_command.name}));
        }
        // The table's value name decides this, not the kind: a row that takes a value needs a name
        // there, and a row of kind Flag, Help or Version must leave it empty.
        const bool takesValue = !option->argument.empty();
        // This comes before the kinds are told apart, so "--help=x" is refused as well.
        if (!takesValue && eq != std::string::npos) return Fail(CliOptionTakesNoValueMessage(name));
        // Ends the parse at once: arguments after it are not looked at and the combination checks
        // are skipped, so "split --help --bogus" asks for help. An error in an earlier argument
        // still comes first.
        if (option->kind == Help || option->kind == Version) {
            m_r.command = option->kind == Help ? Command::Help : Command::Version;
            return Done(m_r);
        }
        if (option->kind == Flag) {
            // A reference to the Request's own field, picked by the row's member pointer; a row of
            // kind Flag must therefore have one.
            bool& flag = m_r.*(option->flag);
            if (flag) return Fail(CliOptionRepeatedMessage(name));
            flag = true;
            return std::nullopt;
        }
        // The value is the next argument whatever it looks like, so "--size -1" passes a
        // negative size on to the read rules.
        std::string value;
        // An "=" settles that the value is in this argument, even an empty one: "--size=" does not
        // take the next argument.
        if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else if (m_next < m_args.size()) {
            // Moving the index on here keeps ReadAll from reading the value a second time as an
            // argument of its own.
            value = m_args[m_next++];
        } else {
            return Fail(CliOptionNeedsValueMessage(name));
        }
        if (std::optional<Message> error = StoreValue(*option, value, m_r))
            return Fail(std::move(*error));
        return std::nullopt;
    }

    const std::vector<std::string>& m_args;
    const CommandSpec& m_command;
    Request& m_r;
    // The next argument to read, shared by ReadAll and ReadOption.
    std::size_t m_next = 1;
    bool m_optionsEnded = false;
    std::vector<std::string> m_positionals;
};

// Counts the sizing options that were given, whatever their values: an empty text counts too.
int SizingOptions(const Request& r) {
    return int(r.sizeText.has_value()) + int(r.countText.has_value()) +
           int(r.minutesText.has_value());
}

// What every command checks first: the sizing options, and --checksums against --part.
// Which command an option belongs to was checked as it was read.
std::optional<Message> CheckSizing(const Request& r) {
    // More than one sizing option is an error, and none is allowed, but then --unit is refused,
    // even when it names the default unit.
    const int sizing = SizingOptions(r);
    if (sizing > 1) return MessageOf(MessageId::CliSizingOptionsExclusive);
    if (r.unit && sizing == 0) return MessageOf(MessageId::CliUnitNeedsSizing);
    if (r.checksums && !r.parts.empty()) return MessageOf(MessageId::CliPartWithChecksums);
    return std::nullopt;
}

// join and verify: one file read.
std::optional<Message> CheckReceive(const Request& r, std::size_t positionals) {
    // The two commands share their checks and differ only in the messages.
    const bool join = r.command == Command::Join;
    if (r.progress && r.quiet) return MessageOf(MessageId::CliProgressOrQuiet);
    if (positionals != 1)
        return MessageOf(join ? MessageId::CliJoinNeedsScript : MessageId::CliVerifyNeedsFile);
    if (r.source.empty())
        return MessageOf(join ? MessageId::CliScriptEmpty : MessageId::CliFileEmpty);
    // No --output at all is fine; an --output with an empty value is not.
    if (r.output && r.output->empty()) return MessageOf(MessageId::CliOutputEmpty);
    return std::nullopt;
}

// plan: one SOURCE or --file-size.
std::optional<Message> CheckPlan(const Request& r, std::size_t positionals) {
    // What passes is exactly one of the two: a SOURCE that is not empty, or --file-size. The last
    // test needs the count, because r.source is also empty when --file-size stands in for it.
    if (positionals > 1) return MessageOf(MessageId::CliPlanTakesOneSource);
    if (positionals == 1 && r.fileSizeText) return MessageOf(MessageId::CliSourceOrFileSize);
    if (positionals == 0 && !r.fileSizeText) return MessageOf(MessageId::CliPlanNeedsSource);
    if (positionals == 1 && r.source.empty()) return MessageOf(MessageId::CliSourceEmpty);
    return std::nullopt;
}

// split: SOURCE and DEST.
std::optional<Message> CheckSplit(const Request& r, std::size_t positionals) {
    if (r.progress && r.quiet) return MessageOf(MessageId::CliProgressOrQuiet);
    // The count comes before the two tests for empty names, so that a missing argument is reported
    // as missing and not as empty.
    if (positionals != 2) return MessageOf(MessageId::CliSplitNeedsSourceAndDest);
    if (r.source.empty()) return MessageOf(MessageId::CliSourceEmpty);
    if (r.dest.empty()) return MessageOf(MessageId::CliDestEmpty);
    return std::nullopt;
}

// Checks what the options of one command may be combined with, once all are known.
std::optional<Message> CheckCombination(const Request& r, std::size_t positionals) {
    // The first error found is the one reported, so a sizing conflict hides a wrong number of
    // arguments.
    if (std::optional<Message> error = CheckSizing(r)) return error;
    if (r.command == Command::Join || r.command == Command::Verify)
        return CheckReceive(r, positionals);
    // What is neither join, verify nor plan is split here: Help and Version have already ended the
    // parse in ReadAll or ParseCommandLine.
    return r.command == Command::Plan ? CheckPlan(r, positionals) : CheckSplit(r, positionals);
}

}  // namespace

// The span looks into a constant table of static storage, so callers may keep it; the same holds
// for the two functions below.
std::span<const OptionSpec> CommandLineOptions() {
    return kOptions;
}

std::span<const CommandSpec> CommandLineCommands() {
    return kCommands;
}

std::span<const UnitSpec> CommandLineUnits() {
    return kUnits;
}

// The arguments start with the command, without the program's name. No message is printed here:
// the result carries either the request or the error.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    if (args.empty()) return Fail(MessageOf(MessageId::CliNoCommand));
    Request r;
    const std::string& first = args[0];
    // Returns the Request untouched, so -h relies on the command that a new Request starts with.
    if (first == kShortHelp) return Done(r);
    // Only --help and --version may stand in place of a command. Another option falls through and
    // is refused as an unknown command, and so is "--help=x", which matches no name in the table.
    if (const OptionSpec* option = FindOption(first)) {
        if (option->kind == Help || option->kind == Version) {
            r.command = option->kind == Help ? Command::Help : Command::Version;
            return Done(r);
        }
    }
    const CommandSpec* command = FindCommand(first);
    if (command == nullptr) return Fail(CliUnknownCommandMessage(first));
    r.command = command->command;

    // The reader writes straight into r, while the positional arguments stay with the reader until
    // they are copied below.
    ArgumentReader reader(args, *command, r);
    if (std::optional<ParseResult> end = reader.ReadAll()) return std::move(*end);
    const std::vector<std::string>& positionals = reader.Positionals();
    // These must be set before CheckCombination, which reads both fields. A third argument is not
    // stored, but it still counts in positionals.size() and is refused there.
    if (!positionals.empty()) r.source = positionals[0];
    if (positionals.size() > 1) r.dest = positionals[1];
    if (std::optional<Message> error = CheckCombination(r, positionals.size()))
        return Fail(std::move(*error));
    // CheckSizing has let at most one sizing option through, so the order of the tests does not
    // matter. With none given the mode is BySize and sizeText stays empty.
    r.mode = r.countText ? ByCount : r.minutesText ? ByTime : BySize;
    return Done(r);
}

namespace {

// The width that --help fills, and the column where an option's text starts.
constexpr std::size_t kHelpWidth = 80;
// Counted from 0, which leaves 61 columns for the text of an option.
constexpr std::size_t kOptionTextColumn = 19;

// Appends `text` to `out` in lines of at most kHelpWidth columns, breaking at spaces: the
// first line goes on after what `out` already holds (`column` columns of it), the others
// start with `indent` spaces.
void AppendWrapped(std::string& out, std::size_t column, std::string_view text,
                   std::size_t indent) {
    // True at the start although `out` may already hold a heading on this line: the heading brings
    // its own space, and the first word is never moved to a new line.
    bool lineEmpty = true;
    while (!text.empty()) {
        const std::size_t wordEnd = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, wordEnd);
        // The space after the word goes with it. The last word has none, and the minimum keeps the
        // cut within the text.
        text.remove_prefix(std::min(wordEnd + 1, text.size()));
        // The 1 is the space before the word: at column 74 a word of 5 letters ends at 80 and
        // stays, and one of 6 would reach 81 and moves down. A word longer than a whole line is
        // written uncut on a line of its own.
        if (!lineEmpty && column + 1 + word.size() > kHelpWidth) {
            out += '\n' + std::string(indent, ' ');
            column = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        lineEmpty = false;
    }
    out += '\n';
}

void AppendUsage(std::string& out) {
    out += "Usage:\n";
    const std::string program = "  tessaron-cli ";
    for (const CommandSpec& command : kCommands) {
        // The length of this heading is also the indent of further lines: for split, 15 + 5 + 1 =
        // 21 columns.
        const std::string head = program + std::string(command.name) + ' ';
        std::string_view synopsis = command.synopsis;
        out += head;
        // A synopsis of several lines goes on under its first argument.
        for (std::size_t cut; (cut = synopsis.find('\n')) != std::string_view::npos;) {
            out += std::string(synopsis.substr(0, cut)) + '\n' + std::string(head.size(), ' ');
            synopsis.remove_prefix(cut + 1);
        }
        // Writes what follows the last line break, or the whole synopsis if it has none.
        out += std::string(synopsis) + '\n';
    }
    // These options stand without a command, as ParseCommandLine accepts them for the first
    // argument.
    for (const OptionSpec& option : kOptions) {
        if (option.group == Program) out += program + std::string(option.name) + '\n';
    }
}

void AppendCommands(std::string& out) {
    out += "\nCommands:\n";
    for (const CommandSpec& command : kCommands) {
        std::string head = "  " + std::string(command.name);
        // Fills up to column 10, but would also cut a longer heading: a command name of more than
        // 7 letters needs a wider column.
        head.resize(10, ' ');
        out += head;
        AppendWrapped(out, head.size(), command.help, head.size());
    }
}

void AppendOptions(std::string& out, OptionGroup group) {
    for (const OptionSpec& option : kOptions) {
        if (option.group != group) continue;
        std::string head = "  " + std::string(option.name);
        if (!option.argument.empty()) head += ' ' + std::string(option.argument);
        // This space keeps the text apart from a heading that fills the column or passes it. The
        // padding after it only lengthens: "  --file-size N " has 16 characters and grows to 19.
        head += ' ';
        if (head.size() < kOptionTextColumn) head.resize(kOptionTextColumn, ' ');
        std::string text(option.help);
        // The Program options go without the names too.
        if (group == OfCommands) text = CommandNames(option.commands) + ": " + text;
        out += head;
        AppendWrapped(out, head.size(), text, kOptionTextColumn);
    }
}

// Wrapped by AppendWrapped, so it needs no line breaks of its own.
constexpr std::string_view kAbout =
    "Cuts one file into parts of one size, DEST.aa, DEST.ab, ... (at most 676, the last "
    "DEST.zz), and writes beside them the DOS batch script DEST.bat that joins them again.";

// Written out as it stands, so its lines must be kept within 80 columns by hand. The line break
// right after the opening parenthesis belongs to the text and gives the blank line after the
// options.
constexpr std::string_view kAfterOptions = R"(
Every value is read as the dialog reads its fields. Options may also be written
as --name=VALUE; "--" ends the options.

While split, join or verify runs on a terminal, one status line on standard
error shows the file being worked on, the files and bytes done, the rate and the
time left; it is cleared at the end. Ctrl-C (SIGINT), SIGTERM and SIGHUP cancel
a split: the parts written so far are removed, no join script is written, and
split ends with "tessaron-cli: cancelled; the parts written so far were
removed." and the status 130, 143 or 129. They cancel join and verify the same
way: join removes its temporary file and writes no output.

Every line on standard error begins with "tessaron-cli: "; a file failure ends
with the system's reason.

A round trip: split with checksums, check and join the parts on the other
machine, cut one damaged part again where the source is:
  tessaron-cli split film.avi /mnt/usb/film --size 100 --checksums
  sha256sum -c --ignore-missing film.sha256          (beside the parts)
  tessaron-cli verify /mnt/usb/film.bat              (film.ab: FAILED)
  tessaron-cli split film.avi /mnt/usb/film --size 100 --part ab
  tessaron-cli join /mnt/usb/film.bat                (writes film.avi here)

Exit status, the same cause giving the same status in every command: 0 done
(verify: every part present and every file found matches); 1 refused by the
checks of the plan (plan and split) or the answer No, the source changed while
it was split, a part missing, not matching its checksum or of a length that does
not fit its set, an existing output without --force; 2 invalid input or usage,
or a script or checksum file that cannot be used; 3 a file failure; 128 + the
signal's number when a signal cancelled the command.
)";

// The counterpart of kAfterOptions for Windows. HelpText writes one of the two, so a change to the
// options or to the exit status has to be made in both.
constexpr std::string_view kAfterOptionsOnWindows = R"(
Every value is read as the dialog reads its fields. Options may also be written
as --name=VALUE; "--" ends the options. Paths take \ or /, a drive (E:\film)
and a drive's own current folder (E:film).

While split, join or verify runs in a console, one status line on standard
error shows the file being worked on, the files and bytes done, the rate and the
time left; it is cleared at the end. Ctrl+C, Ctrl+Break and closing the console
window cancel a split: the parts written so far are removed, no join script is
written, and split ends with "tessaron-cli: cancelled; the parts written so far
were removed." and the status 130, 149 or 129. They cancel join and verify the
same way: join removes its temporary file and writes no output.

Every line on standard error begins with "tessaron-cli: "; a file failure ends
with the system's reason.

A round trip: split with checksums, check and join the parts on the other
machine, cut one damaged part again where the source is:
  tessaron-cli split film.avi E:\film --size 100 --checksums
  certutil -hashfile E:\film.aa SHA256               (as film.sha256 lists it)
  tessaron-cli verify E:\film.bat                     (film.ab: FAILED)
  tessaron-cli split film.avi E:\film --size 100 --part ab
  tessaron-cli join E:\film.bat                       (writes film.avi here)
In PowerShell, Get-FileHash E:\film.aa shows the same digest in upper case.

Exit status, the same cause giving the same status in every command: 0 done
(verify: every part present and every file found matches); 1 refused by the
checks or the answer No, the source changed while it was split, a part missing,
not matching its checksum or of a length that does not fit its set, an existing
output without --force; 2 invalid input or usage, or a script or checksum file
that cannot be used; 3 a file failure; 130 (Ctrl+C), 149 (Ctrl+Break) or 129
(the console closed) when the command was cancelled.
)";

}  // namespace

// Only builds the text; printing it is left to the caller. Each Append function ends its last
// line, so the line breaks added here make blank lines.
std::string HelpText() {
    std::string out;
    AppendUsage(out);
    out += '\n';
    AppendWrapped(out, 0, kAbout, 0);
    AppendCommands(out);
    // Size and unit both come from a default SplitSettings, as the number would mean little
    // without the unit that belongs to it.
    out += "\nSIZING, at most one of the three (none: " + DefaultPartSizeText() + " in " +
           UnitText(SplitSettings{}.m_nUnit) + "):\n";
    AppendOptions(out, Sizing);
    out += "The two others are derived from the one given. With any of them:\n";
    AppendOptions(out, SizingRate);
    out += "\nOptions:\n";
    AppendOptions(out, OfCommands);
    AppendOptions(out, Program);
    out += kWindowsProgram ? kAfterOptionsOnWindows : kAfterOptions;
    return out;
}

}  // namespace tessaron::cli
