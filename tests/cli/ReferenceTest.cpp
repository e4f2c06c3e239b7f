// The manual page, the bash completion and --help against the option table, which the
// parser reads by: each shows every option of the table, for the commands it belongs to,
// and no option that the table lacks.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "cli/CommandLine.h"
#include "cli/Reference.h"

namespace tessaron::test {
namespace {

using cli::CommandLineCommands;
using cli::CommandLineOptions;
using cli::CommandSpec;
using cli::OptionSpec;

using Words = std::set<std::string>;

constexpr const char* kBashCompletion = "/usr/share/bash-completion/bash_completion";

Words TableOptions(unsigned commands = cli::kInAll) {
    Words names;
    for (const OptionSpec& option : CommandLineOptions()) {
        if ((option.commands & commands) != 0) names.emplace(option.name);
    }
    return names;
}

// Every word of `text` that begins with two dashes and a letter.
Words OptionWords(const std::string& text) {
    static const std::regex kOption("--[a-z][a-z-]*");
    Words words;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kOption);
         it != std::sregex_iterator(); ++it)
        words.insert(it->str());
    return words;
}

// The text of a roff source as it prints: "\-" is a dash.
std::string Printed(std::string roff) {
    for (std::size_t at = 0; (at = roff.find("\\-", at)) != std::string::npos; ++at)
        roff.replace(at, 2, "-");
    return roff;
}

TEST(ManualPage, ListsEveryCommandAndOptionOfTheTableAndNamesNoOtherOption) {
    const std::string page = ReadFileBytes(TESSARON_CLI_MANUAL_PAGE);
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.find('%'), std::string::npos) << "a placeholder was left unfilled";
    for (const CommandSpec& command : CommandLineCommands()) {
        EXPECT_NE(page.find(".TP\n.B " + std::string(command.name) + "\n"), std::string::npos)
            << command.name;
        EXPECT_NE(page.find(".B tessaron\\-cli " + std::string(command.name) + "\n"),
                  std::string::npos)
            << command.name;
    }
    const std::string printed = Printed(page);
    for (const OptionSpec& option : CommandLineOptions()) {
        const std::string name(option.name);
        const std::string item = option.argument.empty()
                                     ? ".TP\n.B " + name + "\n"
                                     : ".TP\n.BI \"" + name + " \" " + std::string(option.argument);
        EXPECT_NE(printed.find(item), std::string::npos) << name;
    }
    EXPECT_EQ(OptionWords(printed), TableOptions());
}

// The words of one line of roff as it prints: a macro's arguments (those of .BR and its
// kind printed without spaces between them), without font changes, "\-" and "\e" as the
// characters they print; a line ending in "\c" runs on into the next.
std::string RoffLineText(const std::string& line) {
    std::string text = line;
    if (line.starts_with('.')) {
        const std::size_t space = line.find(' ');
        const std::string macro = line.substr(0, space);
        const bool alternating = macro.size() == 3;  // .BR, .RB, .IR, .RI, .BI, .IB
        std::vector<std::string> args;
        if (space != std::string::npos) {
            std::string arg;
            bool quoted = false;
            bool started = false;
            for (const char c : line.substr(space + 1)) {
                if (c == '"') {
                    quoted = !quoted;
                    started = true;
                } else if (c == ' ' && !quoted) {
                    if (started) args.push_back(arg);
                    arg.clear();
                    started = false;
                } else {
                    arg += c;
                    started = true;
                }
            }
            if (started) args.push_back(arg);
        }
        text.clear();
        for (const std::string& arg : args) text += (text.empty() || alternating ? "" : " ") + arg;
    }
    std::string printed;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\\' || at + 1 == text.size()) {
            printed += text[at];
        } else if (text[at + 1] == 'f') {
            at += 2;  // a font change: \fB, \fI, \fR, \fP
        } else if (text[at + 1] == '-') {
            printed += '-';
            ++at;
        } else if (text[at + 1] == 'e') {
            printed += '\\';
            ++at;
        } else {
            printed += text.substr(at, 2);  // \c, kept to join the lines
            ++at;
        }
    }
    return printed;
}

std::string OneSpaced(const std::string& text) {
    std::istringstream words(text);
    std::string out;
    for (std::string word; words >> word;) out += (out.empty() ? "" : " ") + word;
    return out;
}

// Each status of the manual page's EXIT STATUS section and what it says.
std::map<std::string, std::string> ManualPageStatuses(const std::string& page) {
    std::map<std::string, std::string> statuses;
    const std::size_t start = page.find(".SH \"EXIT STATUS\"");
    if (start == std::string::npos) return statuses;
    std::istringstream lines(page.substr(start, page.find("\n.SH ", start + 1) - start));
    std::string status;
    std::string text;
    bool tag = false;
    const auto end = [&] {
        if (!status.empty()) statuses[status] = OneSpaced(text);
        text.clear();
    };
    for (std::string line; std::getline(lines, line);) {
        if (line == ".TP") {
            end();
            tag = true;
        } else if (tag) {
            status = OneSpaced(RoffLineText(line));
            tag = false;
        } else if (!status.empty()) {
            const std::string printed = RoffLineText(line);
            if (text.ends_with("\\c")) {
                text.resize(text.size() - 2);
                text += printed;
            } else {
                text += " " + printed;
            }
        }
    }
    end();
    return statuses;
}

// Each status of the README's table of exit statuses and what it says, as it reads.
std::map<std::string, std::string> ReadmeStatuses(const std::string& readme) {
    std::map<std::string, std::string> statuses;
    const std::size_t start = readme.find("| Status | Meaning |\n");
    if (start == std::string::npos) return statuses;
    std::istringstream lines(readme.substr(start, readme.find("\n\n", start) - start));
    std::string line;
    std::getline(lines, line);  // the heading
    std::getline(lines, line);  // the rule under it
    while (std::getline(lines, line)) {
        std::vector<std::string> cells(1);
        for (std::size_t at = 1; at < line.size(); ++at) {
            if (line[at] == '\\' && at + 1 < line.size() && line[at + 1] == '|') {
                cells.back() += '|';
                ++at;
            } else if (line[at] == '|') {
                cells.emplace_back();
            } else if (line[at] != '`') {
                cells.back() += line[at];
            }
        }
        if (cells.size() >= 2) statuses[OneSpaced(cells[0])] = OneSpaced(cells[1]);
    }
    return statuses;
}

// The manual page's exit statuses say what the README's table says, word for word.
TEST(ManualPage, GivesTheExitStatusesOfTheReadme) {
    const auto page = ManualPageStatuses(ReadFileBytes(TESSARON_CLI_MANUAL_PAGE));
    const auto readme = ReadmeStatuses(ReadFileBytes(TESSARON_README));
    ASSERT_EQ(readme.size(), 5u);
    EXPECT_EQ(page, readme);
}

TEST(Help, NamesNoOptionThatTheTableLacks) {
    std::istringstream lines(cli::HelpText());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  --", 0) != 0) continue;
        const std::string name = line.substr(2, line.find(' ', 2) - 2);
        EXPECT_EQ(TableOptions().count(name), 1u) << line;
    }
}

TEST(Reference, FillsItsPlaceholdersAndRefusesOneItDoesNotKnow) {
    EXPECT_EQ(cli::FillReference("a\n%COMMANDS%\n% b %\n"),
              "a\n" + cli::ManualCommands() + "% b %\n");
    EXPECT_EQ(cli::FillReference("%OPTIONS%"), cli::ManualOptions());
    EXPECT_EQ(cli::FillReference("a\n%OPTION%\n"), std::nullopt);
}

// The words that the installed completion offers for COMMAND LINE, the cursor at its end
// (after a blank when the line ends with one), as bash with bash-completion asks for them.
Words Completions(const std::string& line) {
    std::istringstream split(line);
    std::vector<std::string> words{std::istream_iterator<std::string>(split), {}};
    if (line.back() == ' ') words.emplace_back();
    std::string script = "BASH_COMPLETION_USER_FILE=/dev/null\nsource " +
                         std::string(kBashCompletion) + "\nsource '" +
                         std::string(TESSARON_CLI_COMPLETION) + "'\nCOMP_WORDS=(";
    for (const std::string& word : words) script += "'" + word + "' ";
    script += ")\nCOMP_CWORD=" + std::to_string(words.size() - 1) + "\nCOMP_LINE='" + line +
              "'\nCOMP_POINT=${#COMP_LINE}\n_tessaron_cli tessaron-cli '" + words.back() + "' '" +
              words[words.size() - 2] + "'\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n";
    TempDir dir;
    WriteFileBytes(dir / "complete.sh", script);
    const std::string command = "cd '" + dir.path() + "' && bash --norc --noprofile complete.sh";
    Words offered;
    FILE* output = ::popen(command.c_str(), "r");
    if (output == nullptr) return offered;
    char buffer[256];
    std::string text;
    while (std::fgets(buffer, sizeof buffer, output) != nullptr) text += buffer;
    ::pclose(output);
    std::istringstream lines(text);
    for (std::string word; std::getline(lines, word);) {
        if (!word.empty()) offered.insert(word);
    }
    return offered;
}

TEST(Completion, OffersEachCommandTheOptionsOfTheTableAndTheUnitsThatTheParserReads) {
    if (!PathExists(kBashCompletion)) GTEST_SKIP() << "no bash-completion: " << kBashCompletion;
    Words commands;
    for (const CommandSpec& command : CommandLineCommands()) {
        commands.emplace(command.name);
        SCOPED_TRACE(command.name);
        EXPECT_EQ(Completions("tessaron-cli " + std::string(command.name) + " --"),
                  TableOptions(command.mask));
    }
    EXPECT_EQ(Completions("tessaron-cli "), commands);
    Words program;
    for (const OptionSpec& option : CommandLineOptions()) {
        if ((option.commands & cli::kInAll) == cli::kInAll) program.emplace(option.name);
    }
    EXPECT_EQ(Completions("tessaron-cli -"), program);
    Words units;
    for (const cli::UnitSpec& unit : cli::CommandLineUnits()) units.emplace(unit.name);
    EXPECT_EQ(Completions("tessaron-cli split --unit "), units);
    for (const std::string& unit : units) {
        EXPECT_TRUE(cli::ParseCommandLine({"plan", "f", "--size", "1", "--unit", unit}).request)
            << unit;
    }
}

}  // namespace
}  // namespace tessaron::test
