#include "cli/CommandLine.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "split/PartSuffix.h"

namespace tessaron::cli {

namespace {

// Options that take a value, and where their value goes.
struct ValueOption {
    std::string_view name;
    std::optional<std::string> Request::*field;
};

constexpr ValueOption kValueOptions[] = {
    {"--size", &Request::sizeText},          {"--count", &Request::countText},
    {"--minutes", &Request::minutesText},    {"--kbps", &Request::kbpsText},
    {"--file-size", &Request::fileSizeText}, {"--output", &Request::output},
};

// Options that take no value, and the flag each sets.
struct FlagOption {
    std::string_view name;
    bool Request::*field;
};

constexpr FlagOption kFlagOptions[] = {
    {"--json", &Request::json},   {"--yes", &Request::yes},
    {"--force", &Request::force}, {"--progress", &Request::progress},
    {"--quiet", &Request::quiet}, {"--checksums", &Request::checksums},
};

std::optional<SizeUnit> ParseUnit(std::string_view text) {
    if (text == "bytes") return Bytes;
    if (text == "kb") return Kilobytes;
    if (text == "mb") return Megabytes;
    return std::nullopt;
}

ParseResult Fail(Message error) {
    return ParseResult{std::nullopt, std::move(error)};
}

// Checks what the options of one command may be combined with, once all are known.
std::optional<Message> CheckCombination(const Request& r, std::size_t positionals) {
    const int sizing =
        int(r.sizeText.has_value()) + int(r.countText.has_value()) + int(r.minutesText.has_value());
    if (sizing > 1) return MessageOf(MessageId::CliSizingOptionsExclusive);
    if (r.unit && sizing == 0) return MessageOf(MessageId::CliUnitNeedsSizing);
    if (r.command != Command::Split && (r.checksums || !r.parts.empty()))
        return MessageOf(MessageId::CliSplitOnlyOptions);
    if (r.checksums && !r.parts.empty()) return MessageOf(MessageId::CliPartWithChecksums);
    if (r.command == Command::Join || r.command == Command::Verify) {
        const char* command = r.command == Command::Join ? "join" : "verify";
        if (sizing > 0 || r.kbpsText || r.fileSizeText || r.json || r.yes)
            return MessageWith(MessageId::CliSplitOptionsNotHere, {command});
        if (r.progress && r.quiet) return MessageOf(MessageId::CliProgressOrQuiet);
        if (r.command == Command::Verify && (r.output || r.force))
            return MessageOf(MessageId::CliOutputBelongsToJoin);
        if (positionals != 1)
            return MessageOf(r.command == Command::Join ? MessageId::CliJoinNeedsScript
                                                        : MessageId::CliVerifyNeedsFile);
        if (r.source.empty())
            return MessageOf(r.command == Command::Join ? MessageId::CliScriptEmpty
                                                        : MessageId::CliFileEmpty);
        if (r.output && r.output->empty()) return MessageOf(MessageId::CliOutputEmpty);
        return std::nullopt;
    }
    if (r.output || r.force) return MessageOf(MessageId::CliOutputBelongsToJoin);
    if (r.command == Command::Plan) {
        if (r.yes) return MessageOf(MessageId::CliYesBelongsToSplit);
        if (r.progress) return MessageOf(MessageId::CliProgressBelongsToSplit);
        if (r.quiet) return MessageOf(MessageId::CliQuietBelongsToSplit);
        if (positionals > 1) return MessageOf(MessageId::CliPlanTakesOneSource);
        if (positionals == 1 && r.fileSizeText) return MessageOf(MessageId::CliSourceOrFileSize);
        if (positionals == 0 && !r.fileSizeText) return MessageOf(MessageId::CliPlanNeedsSource);
        if (positionals == 1 && r.source.empty()) return MessageOf(MessageId::CliSourceEmpty);
    } else {
        if (r.json) return MessageOf(MessageId::CliJsonBelongsToPlan);
        if (r.fileSizeText) return MessageOf(MessageId::CliFileSizeBelongsToPlan);
        if (r.progress && r.quiet) return MessageOf(MessageId::CliProgressOrQuiet);
        if (positionals != 2) return MessageOf(MessageId::CliSplitNeedsSourceAndDest);
        if (r.source.empty()) return MessageOf(MessageId::CliSourceEmpty);
        if (r.dest.empty()) return MessageOf(MessageId::CliDestEmpty);
    }
    return std::nullopt;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    if (args.empty()) return Fail(MessageOf(MessageId::CliNoCommand));
    Request r;
    const std::string& first = args[0];
    if (first == "--help" || first == "-h") {
        r.command = Command::Help;
        return ParseResult{r, std::nullopt};
    }
    if (first == "--version") {
        r.command = Command::Version;
        return ParseResult{r, std::nullopt};
    }
    if (first == "plan") {
        r.command = Command::Plan;
    } else if (first == "split") {
        r.command = Command::Split;
    } else if (first == "join") {
        r.command = Command::Join;
    } else if (first == "verify") {
        r.command = Command::Verify;
    } else {
        return Fail(CliUnknownCommandMessage(first));
    }

    std::vector<std::string> positionals;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-' || arg[1] != '-') {
            // A lone "-" or a text such as "-5" is a positional argument.
            positionals.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "--version") {
            r.command = arg == "--help" ? Command::Help : Command::Version;
            return ParseResult{r, std::nullopt};
        }
        // "--name=value" and "--name value" are the same option.
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        std::optional<std::string> inlineValue;
        if (eq != std::string::npos) inlineValue = arg.substr(eq + 1);

        const FlagOption* flagOption = nullptr;
        for (const FlagOption& o : kFlagOptions) {
            if (o.name == name) flagOption = &o;
        }
        if (flagOption != nullptr) {
            if (inlineValue) return Fail(CliOptionTakesNoValueMessage(name));
            bool& flag = r.*(flagOption->field);
            if (flag) return Fail(CliOptionRepeatedMessage(name));
            flag = true;
            continue;
        }
        const ValueOption* option = nullptr;
        for (const ValueOption& o : kValueOptions) {
            if (o.name == name) option = &o;
        }
        if (option == nullptr && name != "--unit" && name != "--part")
            return Fail(CliUnknownOptionMessage(name));
        // The value is the next argument whatever it looks like, so "--size -1" passes a
        // negative size on to the read rules.
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return Fail(CliOptionNeedsValueMessage(name));
        }
        if (name == "--unit") {
            if (r.unit) return Fail(CliOptionRepeatedMessage("--unit"));
            r.unit = ParseUnit(value);
            if (!r.unit) return Fail(CliUnknownUnitMessage(value));
            continue;
        }
        if (name == "--part") {
            const std::optional<PartSuffix> part = PartSuffix::OfLetters(value);
            if (!part) return Fail(MessageWith(MessageId::CliPartNotASuffix, {value}));
            // Naming a part twice writes it once.
            if (std::find(r.parts.begin(), r.parts.end(), part->Index()) == r.parts.end())
                r.parts.push_back(part->Index());
            continue;
        }
        std::optional<std::string>& field = r.*(option->field);
        if (field) return Fail(CliOptionRepeatedMessage(name));
        field = value;
    }

    if (!positionals.empty()) r.source = positionals[0];
    if (positionals.size() > 1) r.dest = positionals[1];
    if (std::optional<Message> error = CheckCombination(r, positionals.size())) {
        return Fail(std::move(*error));
    }
    r.mode = r.countText ? ByCount : r.minutesText ? ByTime : BySize;
    return ParseResult{r, std::nullopt};
}

std::string HelpText() {
    return R"(Usage:
  tessaron-cli plan  (SOURCE | --file-size N) [SIZING] [--json]
  tessaron-cli split SOURCE DEST [SIZING] [--yes] [--progress | --quiet]
                     [--checksums | --part XX ...]
  tessaron-cli join SCRIPT [--output PATH] [--force] [--progress | --quiet]
  tessaron-cli verify (SCRIPT | CHECKSUMS) [--progress | --quiet]
  tessaron-cli --help
  tessaron-cli --version

Cuts one file into parts of one size, DEST.aa, DEST.ab, ... (at most 676, the last
DEST.zz), and writes beside them the DOS batch script DEST.bat that joins them again.

Commands:
  plan    print the plan for SOURCE, or for a file of N bytes
  split   cut SOURCE into parts named DEST + .aa, .ab, ..., then write DEST.bat
          (and DEST.sha256 with --checksums)
  join    rebuild the file that SCRIPT (a DEST.bat that Tessaron wrote) joins, from
          the parts beside it, into the current folder; a DEST.sha256 beside the
          script is checked first, and the result after
  verify  check the parts, and the rebuilt file where it is found (the current
          folder, then beside the checksums), against DEST.sha256; one line per
          file: NAME: OK, NAME: FAILED or NAME: missing

SIZING, at most one of the three (none: 1.44 in MB):
  --size VALUE     size of each part, in the unit of --unit
  --count N        number of parts
  --minutes M      transfer time of one part at the rate of --kbps
The two others are derived from the one given. With any of them:
  --unit U         bytes, kb (1024 bytes) or mb (1,000,000 bytes); default mb
  --kbps R         transfer rate, 1 to 1000000; one unit is 1000 bytes a second;
                   default 28.8

Options:
  --file-size N    plan: plan for a file of N bytes instead of SOURCE
  --json           plan: print the plan as one JSON object
  --yes            split: answer Yes to the question asked above 50 parts
                   (without it the question is asked on the terminal, and answered
                   No when standard input is not a terminal)
  --progress       split, join, verify: show progress also when standard error is
                   not a terminal, as one line per file (on a terminal a status
                   line shows anyway)
  --quiet          split, join, verify: print only errors (and verify's lines): no
                   status line, no line when done
  --checksums      split: write DEST.sha256 beside the parts as well: one line per
                   part, then one for the whole file under its own name, in the
                   form that sha256sum -c reads
  --part XX        split: write only part XX (aa to zz) of the plan, byte for byte
                   as the whole split wrote it, and no script; repeatable. Give the
                   sizing of the first split. A DEST.sha256 there must list the
                   source's checksum and that part's, or nothing is written
  --output PATH    join: write the rebuilt file to PATH (a folder: into it)
  --force          join: replace an existing output
  --help           print this help
  --version        print the version

Every value is read as the dialog reads its fields. Options may also be written as
--name=VALUE; "--" ends the options.

While split, join or verify runs on a terminal, one status line on standard error
shows the file being worked on, the files and bytes done, the rate and the time left;
it is cleared at the end. Ctrl-C (SIGINT), SIGTERM and SIGHUP cancel a split: the
parts written so far are removed, no join script is written, and split ends with
"tessaron-cli: cancelled; the parts written so far were removed." and the status 130,
143 or 129. They cancel join and verify the same way: join removes its temporary file
and writes no output.

Every line on standard error begins with "tessaron-cli: "; a file failure ends with the
system's reason.

A round trip: split with checksums, check and join the parts on the other machine,
cut one damaged part again where the source is:
  tessaron-cli split film.avi /mnt/usb/film --size 100 --checksums
  sha256sum -c --ignore-missing film.sha256          (beside the parts)
  tessaron-cli verify /mnt/usb/film.bat              (film.ab: FAILED)
  tessaron-cli split film.avi /mnt/usb/film --size 100 --part ab
  tessaron-cli join /mnt/usb/film.bat                (writes film.avi here)

Exit status: 0 done; 1 refused by the checks, by the answer No, or the source changed
length; for join and verify, a part missing or not matching its checksum, or an
existing output without --force; 2 invalid input or usage, or a script or checksum
file that cannot be used; 3 a file failure; 128 + the signal's number when a signal
cancelled the split.
)";
}

}  // namespace tessaron::cli
