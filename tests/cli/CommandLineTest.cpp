// The option table against the parser and --help: each option is accepted by exactly the
// commands the table gives it, and --help shows what the table holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"

namespace tessaron::cli {
namespace {

// A command line of `command` that parses without `option`, and then with it added: its
// positional arguments, and what the option needs beside it to be valid at all.
std::vector<std::string> CommandLineWith(const CommandSpec& command, const OptionSpec& option) {
    // The arguments begin with the command's name; no program name comes before it.
    std::vector<std::string> args{std::string(command.name)};
    if (command.command == Command::Split) {
        args.insert(args.end(), {"source", "dest"});
    } else if (option.name != "--file-size") {
        // A non-split command takes one file, but --file-size goes without it. Where that option
        // is foreign to the command, the refusal test below still expects the error about the
        // option, so the parser has to report it ahead of a missing file.
        args.emplace_back("file");  // plan's SOURCE, join's SCRIPT, verify's file
    }
    args.emplace_back(option.name);
    // The value always directly follows the name, because the test of "name=value" joins those two
    // elements. A kind without a case here would get no value.
    switch (option.kind) {
        case OptionKind::Text:
            args.emplace_back("1");
            break;
        case OptionKind::Unit:
            // A unit needs a size beside it, and that comes after the value: split with --unit
            // gives "split source dest --unit mb --size 1".
            args.insert(args.end(), {"mb", "--size", "1"});
            break;
        case OptionKind::Part:
            // Part letters count from "aa" as 0, so "ab" is the part 1 that the repetition test
            // expects.
            args.emplace_back("ab");
            break;
        case OptionKind::Folders:
            args.emplace_back("disk2");
            break;
        case OptionKind::Flag:
        case OptionKind::Help:
        case OptionKind::Version:
            break;
    }
    return args;
}

TEST(CommandLine, AcceptsEachOptionInExactlyTheCommandsOfTheTable) {
    for (const CommandSpec& command : CommandLineCommands()) {
        for (const OptionSpec& option : CommandLineOptions()) {
            const std::vector<std::string> args = CommandLineWith(command, option);
            SCOPED_TRACE(command.name);
            SCOPED_TRACE(option.name);
            const ParseResult parsed = ParseCommandLine(args);
            // Each command has its own mask and an option's commands are such masks combined, so a
            // shared bit means that the option belongs.
            const bool belongs = (option.commands & command.mask) != 0;
            // ASSERT rather than EXPECT, since the request is dereferenced below. On a mismatch
            // the message gives the parser's error, or "accepted" when there was none.
            ASSERT_EQ(parsed.request.has_value(), belongs)
                << (parsed.error ? parsed.error->text : "accepted");
            if (!belongs) continue;
            // The options for help and version replace the command they are given with: "split
            // source dest --help" is read as Command::Help, while the other options leave
            // Command::Split.
            const Command expected = option.kind == OptionKind::Help      ? Command::Help
                                     : option.kind == OptionKind::Version ? Command::Version
                                                                          : command.command;
            EXPECT_EQ(parsed.request->command, expected);
        }
    }
}

TEST(CommandLine, RefusesAnOptionOfAnotherCommandByItsName) {
    for (const CommandSpec& command : CommandLineCommands()) {
        for (const OptionSpec& option : CommandLineOptions()) {
            if ((option.commands & command.mask) != 0) continue;
            SCOPED_TRACE(command.name);
            SCOPED_TRACE(option.name);
            const ParseResult parsed = ParseCommandLine(CommandLineWith(command, option));
            ASSERT_TRUE(parsed.error);
            EXPECT_EQ(parsed.error->id, MessageId::CliOptionNotOfCommand);
            // Position 0 means that the message opens with the option's name; the next check looks
            // for the refusing command after ", not to ".
            EXPECT_EQ(parsed.error->text.find(std::string(option.name) + " belongs to "), 0u);
            EXPECT_NE(parsed.error->text.find(", not to " + std::string(command.name)),
                      std::string::npos);
        }
    }
}

TEST(CommandLine, TakesADashAndALetterForAnOptionAndADashAloneOrADigitForAFile) {
    struct Case {
        std::vector<std::string> args;
        std::string source, dest;  // when accepted
        std::string error;         // when refused
    };
    // After "--" even "-q" is a file, while before it a dash and a letter is refused as an unknown
    // option. "-h" is refused too, so it is no short form of help.
    const Case cases[] = {
        {{"split", "-", "-5"}, "-", "-5", ""},
        {{"split", "--", "-q", "-x"}, "-q", "-x", ""},
        {{"split", "a", "b", "-q"}, "", "", "unknown option '-q'"},
        {{"join", "-o", "a.bat"}, "", "", "unknown option '-o'"},
        {{"plan", "a", "-h"}, "", "", "unknown option '-h'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ParseResult parsed = ParseCommandLine(c.args);
        // An empty error marks a row that must be accepted.
        if (c.error.empty()) {
            ASSERT_TRUE(parsed.request);
            EXPECT_EQ(parsed.request->source, c.source);
            EXPECT_EQ(parsed.request->dest, c.dest);
        } else {
            ASSERT_TRUE(parsed.error);
            EXPECT_EQ(parsed.error->text, c.error);
        }
    }
}

TEST(CommandLine, ReadsAValueGivenAfterTheNameOrAfterAnEqualsSign) {
    for (const OptionSpec& option : CommandLineOptions()) {
        if (option.argument.empty()) continue;
        // Takes the first command of the table that accepts the option. The result is dereferenced
        // at once, so the table must give each option with an argument at least one command.
        const CommandSpec& command =
            *std::find_if(CommandLineCommands().begin(), CommandLineCommands().end(),
                          [&](const CommandSpec& c) { return (c.mask & option.commands) != 0; });
        SCOPED_TRACE(option.name);
        std::vector<std::string> apart = CommandLineWith(command, option);
        std::vector<std::string> joined = apart;
        // Turns "--unit", "mb" into the single argument "--unit=mb", then drops the value left
        // behind it.
        const auto name = std::find(joined.begin(), joined.end(), std::string(option.name));
        *name += "=" + *(name + 1);
        joined.erase(name + 1);
        const ParseResult a = ParseCommandLine(apart);
        const ParseResult b = ParseCommandLine(joined);
        ASSERT_TRUE(a.request && b.request);
        // Compares each field that a value may end up in, so the loop need not know which option
        // fills which; the fields an option leaves alone must agree as well.
        EXPECT_EQ(a.request->sizeText, b.request->sizeText);
        EXPECT_EQ(a.request->unit, b.request->unit);
        EXPECT_EQ(a.request->parts, b.request->parts);
        EXPECT_EQ(a.request->output, b.request->output);
        EXPECT_EQ(a.request->fileSizeText, b.request->fileSizeText);
        EXPECT_EQ(a.request->continueIn, b.request->continueIn);
        // The same option twice is refused, except a part, which is written once, and a
        // folder to continue in, which the split checks itself.
        const auto at = std::find(apart.begin(), apart.end(), std::string(option.name));
        // Copies the pair first, because a vector may not be given iterators into itself to insert
        // from. The copy then goes in front of the original, as in "--unit mb --unit mb --size 1".
        const std::vector<std::string> again{*at, *(at + 1)};
        apart.insert(at, again.begin(), again.end());
        const ParseResult twice = ParseCommandLine(apart);
        if (option.kind == OptionKind::Part) {
            ASSERT_TRUE(twice.request);
            EXPECT_EQ(twice.request->parts, std::vector<std::int32_t>{1});
        } else if (option.kind == OptionKind::Folders) {
            ASSERT_TRUE(twice.request);
            EXPECT_EQ(twice.request->continueIn, (std::vector<std::string>{"disk2", "disk2"}));
        } else {
            ASSERT_TRUE(twice.error);
            EXPECT_EQ(twice.error->text, CliOptionRepeatedMessage(option.name).text);
        }
    }
}

TEST(CommandLine, HelpShowsEveryCommandAndOptionOfTheTableWithinEightyColumns) {
    const std::string help = HelpText();
    for (const CommandSpec& command : CommandLineCommands()) {
        // The blank after the name keeps a longer word that starts with it from matching.
        EXPECT_NE(help.find("  tessaron-cli " + std::string(command.name) + ' '), std::string::npos)
            << command.name;
        EXPECT_NE(help.find("\n  " + std::string(command.name) + "  "), std::string::npos)
            << command.name;
    }
    for (const OptionSpec& option : CommandLineOptions()) {
        // The line break and indent tie the match to the start of an entry, so a mention of the
        // option inside another description does not count.
        std::string head = "\n  " + std::string(option.name);
        if (!option.argument.empty()) head += ' ' + std::string(option.argument);
        EXPECT_NE(help.find(head + ' '), std::string::npos) << option.name;
    }
    std::istringstream lines(help);
    // size() counts bytes, so a character outside ASCII takes more than one of the 80.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

}  // namespace
}  // namespace tessaron::cli
