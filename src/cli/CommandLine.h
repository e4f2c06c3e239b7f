#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "messages/Catalogue.h"
#include "plan/SplitSettings.h"

namespace tessaron::cli {

// Exit statuses of tessaron-cli.
enum ExitStatus : int {
    kExitDone = 0,         // split done, or plan, help or version printed
    kExitRefused = 1,      // refused by the checks, by the answer No, or the source changed
    kExitInvalid = 2,      // invalid option value, invalid arguments or an unusable path
    kExitFileFailure = 3,  // a file failure, or any other failure that ended the run
};

enum class Command { Help, Version, Plan, Split, Join, Verify };

// One command line, parsed but not yet validated against the read rules: option values
// are kept as the text the user typed, so that the form reads them with its own rules.
struct Request {
    Command command = Command::Help;
    SplitMode mode = BySize;  // the mode of the sizing option given (BySize when none)
    std::optional<std::string> sizeText;
    std::optional<SizeUnit> unit;
    std::optional<std::string> countText;
    std::optional<std::string> minutesText;
    std::optional<std::string> kbpsText;
    std::optional<std::string> fileSizeText;
    std::string source;  // plan: empty when --file-size is given; join, verify: the file read
    std::string dest;
    std::optional<std::string> output;  // join: where the rebuilt file goes
    bool json = false;
    bool yes = false;
    bool force = false;      // join: replace an existing output
    bool progress = false;   // show progress even when standard error is no terminal
    bool quiet = false;      // print only errors
    bool checksums = false;  // split: write DEST.sha256 as well
    // split: the parts to write alone, by index from 0, in the order given
    std::vector<std::int32_t> parts;
};

// The outcome of parsing: a request, or what is wrong with the command line.
struct ParseResult {
    std::optional<Request> request;
    std::optional<Message> error;
};

// The commands an option belongs to, one bit per command.
enum CommandMask : unsigned {
    kInPlan = 1u << 0,
    kInSplit = 1u << 1,
    kInJoin = 1u << 2,
    kInVerify = 1u << 3,
    kInSizing = kInPlan | kInSplit,            // the commands that plan parts
    kInRuns = kInSplit | kInJoin | kInVerify,  // the commands that run over files
    kInAll = kInPlan | kInSplit | kInJoin | kInVerify,
};

// What an option does with its value.
enum class OptionKind {
    Flag,     // takes no value; sets a flag of the request
    Text,     // its value is kept as typed, for the read rules
    Unit,     // bytes, kb or mb
    Part,     // a part's suffix letters, aa to zz; may be repeated
    Help,     // prints the help, wherever it stands
    Version,  // prints the version, wherever it stands
};

// Where --help lists an option.
enum class OptionGroup {
    Sizing,      // the three ways to size the parts, of which one is given
    SizingRate,  // what any of the three is read with
    OfCommands,  // options of some commands, listed with the commands they belong to
    Program,     // --help and --version
};

// One option of tessaron-cli. The table of them drives both the parser and --help.
struct OptionSpec {
    std::string_view name;      // "--size"
    std::string_view argument;  // the value's name in --help ("VALUE"); empty: no value
    unsigned commands;          // the CommandMask bits of the commands it belongs to
    OptionGroup group;
    std::string_view help;  // one paragraph; --help wraps it
    OptionKind kind;
    bool Request::*flag = nullptr;                        // Flag: the flag it sets
    std::optional<std::string> Request::*text = nullptr;  // Text: where its value goes
};

// One command of tessaron-cli, for the parser and --help.
struct CommandSpec {
    std::string_view name;  // "plan"
    Command command;
    unsigned mask;              // its CommandMask bit
    std::string_view synopsis;  // its arguments in the usage lines; "\n" continues them
    std::string_view help;      // one paragraph; --help wraps it
};

// One value of --unit.
struct UnitSpec {
    std::string_view name;  // "kb"
    SizeUnit unit;
};

// Every option and every command, in the order --help lists them, and the values of
// --unit. An option is accepted only by the commands of its table row.
std::span<const OptionSpec> CommandLineOptions();
std::span<const CommandSpec> CommandLineCommands();
std::span<const UnitSpec> CommandLineUnits();

// A unit as the plan and the help write it after a size: "Bytes", "KB", "MB".
const char* UnitText(SizeUnit unit);
// The part size of a split given no sizing, as the help writes it: the settings' default
// in the form's text ("1.44").
std::string DefaultPartSizeText();

// The names of the commands in a CommandMask as --help and the messages write them:
// "plan and split", "split, join and verify".
std::string CommandNames(unsigned commands);

ParseResult ParseCommandLine(const std::vector<std::string>& args);

// The text of --help, written from the two tables above.
std::string HelpText();

}  // namespace tessaron::cli
