// Feeds arbitrary command lines (arguments split at NUL bytes) to the parser of
// tessaron-cli. Each ends in exactly one of a request and an error; an accepted request,
// written out again from the option table in a canonical order, parses to the same
// request, so that no value lands in another field, is lost, or reads differently from
// how the table says it is written.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "split/PartSuffix.h"

namespace {

using namespace tessaron;
using namespace tessaron::cli;

void Check(bool condition) {
    if (!condition) std::abort();
}

const char* UnitName(SizeUnit unit) {
    return unit == Bytes ? "bytes" : unit == Kilobytes ? "kb" : "mb";
}

// The request as a command line: its command, each option it holds in the table's order,
// then "--" and its positional arguments.
std::vector<std::string> Written(const Request& r) {
    std::vector<std::string> args;
    for (const CommandSpec& command : CommandLineCommands()) {
        if (command.command == r.command) args.emplace_back(command.name);
    }
    for (const OptionSpec& option : CommandLineOptions()) {
        const std::string name(option.name);
        switch (option.kind) {
            case OptionKind::Flag:
                if (r.*(option.flag)) args.push_back(name);
                break;
            case OptionKind::Text:
                if (const auto& value = r.*(option.text)) args.insert(args.end(), {name, *value});
                break;
            case OptionKind::Unit:
                if (r.unit) args.insert(args.end(), {name, UnitName(*r.unit)});
                break;
            case OptionKind::Part:
                for (const std::int32_t part : r.parts) {
                    const auto suffix = PartSuffix::OfIndex(part);
                    Check(suffix.has_value());
                    args.insert(args.end(), {name, suffix->Letters()});
                }
                break;
            case OptionKind::Folders:
                for (const std::string& folder : r.continueIn)
                    args.insert(args.end(), {name, folder});
                break;
            case OptionKind::Help:
            case OptionKind::Version:
                break;
        }
    }
    args.emplace_back("--");
    if (!r.source.empty()) args.push_back(r.source);
    if (!r.dest.empty()) args.push_back(r.dest);
    return args;
}

bool Same(const Request& a, const Request& b) {
    return a.command == b.command && a.mode == b.mode && a.sizeText == b.sizeText &&
           a.unit == b.unit && a.countText == b.countText && a.minutesText == b.minutesText &&
           a.kbpsText == b.kbpsText && a.fileSizeText == b.fileSizeText && a.source == b.source &&
           a.dest == b.dest && a.output == b.output && a.json == b.json && a.yes == b.yes &&
           a.force == b.force && a.progress == b.progress && a.quiet == b.quiet &&
           a.checksums == b.checksums && a.parts == b.parts && a.continueIn == b.continueIn;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    if (size == 0) args.clear();

    const ParseResult parsed = ParseCommandLine(args);
    Check(parsed.request.has_value() != parsed.error.has_value());
    if (parsed.error) {
        Check(!parsed.error->text.empty());
        return 0;
    }
    const Request& r = *parsed.request;
    if (r.command == Command::Help || r.command == Command::Version) return 0;
    const ParseResult again = ParseCommandLine(Written(r));
    Check(again.request.has_value() && Same(*again.request, r));
    return 0;
}
