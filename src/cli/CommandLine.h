#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

ParseResult ParseCommandLine(const std::vector<std::string>& args);

// The text of --help.
std::string HelpText();

}  // namespace tessaron::cli
