#include "cli/Reference.h"

#include <vector>

#include "cli/CommandLine.h"

namespace tessaron::cli {

namespace {

// `text` as roff prose: a backslash as \e, every dash of a word that begins with one (an
// option, "-c") as \-, so that it prints as the minus sign a reader types; a line that
// would begin with a control character is guarded by \&.
std::string Roff(std::string_view text) {
    std::string out;
    if (!text.empty() && (text[0] == '.' || text[0] == '\'')) out += "\\&";
    bool wordStart = true;
    bool option = false;
    for (const char c : text) {
        if (wordStart) option = c == '-';
        wordStart = c == ' ' || c == '(' || c == '[' || c == '|';
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-' && option) {
            out += "\\-";
        } else {
            out += c;
        }
    }
    return out;
}

// A help paragraph of the table with a full stop at its end. It keeps its first letter
// small, as --help writes it: it may be a value that is typed so ("bytes, kb or mb").
std::string Sentence(std::string_view help) {
    std::string out = Roff(help);
    if (!out.empty() && out.back() != '.') out += '.';
    return out;
}

// One option as an item of a tagged list: its name in bold, its value's name in italics.
std::string OptionItem(const OptionSpec& option, std::string_view text) {
    std::string item = ".TP\n";
    if (option.argument.empty()) {
        item += ".B " + Roff(option.name) + "\n";
    } else {
        item += ".BI \"" + Roff(option.name) + " \" " + std::string(option.argument) + "\n";
    }
    return item + std::string(text) + "\n";
}

std::string OptionItems(OptionGroup group) {
    std::string out;
    for (const OptionSpec& option : CommandLineOptions()) {
        if (option.group != group) continue;
        std::string text = Sentence(option.help);
        if (group == OptionGroup::OfCommands)
            text = Roff(CommandNames(option.commands)) + ": " + text;
        out += OptionItem(option, text);
    }
    return out;
}

// The options of the table that `keep` selects, by name, separated by blanks.
template <typename Keep>
std::string OptionNames(Keep keep) {
    std::string names;
    for (const OptionSpec& option : CommandLineOptions()) {
        if (!keep(option)) continue;
        if (!names.empty()) names += ' ';
        names += option.name;
    }
    return names;
}

bool OfProgram(const OptionSpec& option) {
    return option.kind == OptionKind::Help || option.kind == OptionKind::Version;
}

// A line of the form %NAME% alone, NAME in capitals: a placeholder. (Not @NAME@, which the build's
// filling in of the version would take for one of its own.)
bool IsPlaceholder(std::string_view line) {
    if (line.size() < 3 || line.front() != '%' || line.back() != '%') return false;
    for (const char c : line.substr(1, line.size() - 2)) {
        if ((c < 'A' || c > 'Z') && c != '_') return false;
    }
    return true;
}

}  // namespace

std::string ManualSynopsis() {
    // Left-aligned: a usage line that wraps keeps its words together.
    std::string out = ".ad l\n";
    for (const CommandSpec& command : CommandLineCommands()) {
        std::string synopsis(command.synopsis);
        for (char& c : synopsis) {
            if (c == '\n') c = ' ';
        }
        out += ".B tessaron\\-cli " + std::string(command.name) + "\n" + Roff(synopsis) + "\n.br\n";
    }
    for (const OptionSpec& option : CommandLineOptions()) {
        if (OfProgram(option)) out += ".B tessaron\\-cli " + Roff(option.name) + "\n.br\n";
    }
    return out + ".ad b\n";
}

std::string ManualCommands() {
    std::string out;
    for (const CommandSpec& command : CommandLineCommands()) {
        out += ".TP\n.B " + std::string(command.name) + "\n" + Sentence(command.help) + "\n";
    }
    return out;
}

std::string ManualOptions() {
    return ".SS Sizing\nAt most one of the three; without any, parts are " + DefaultPartSizeText() +
           " " + UnitText(SplitSettings{}.m_nUnit) + ".\n" + OptionItems(OptionGroup::Sizing) +
           ".PP\nThe two others are derived from the one given.\nWith any of them:\n" +
           OptionItems(OptionGroup::SizingRate) + ".SS \"Options of the commands\"\n" +
           OptionItems(OptionGroup::OfCommands) + ".SS \"Options of the program\"\n" +
           OptionItems(OptionGroup::Program);
}

std::string CompletionLists() {
    std::string commands;
    std::string cases;
    for (const CommandSpec& command : CommandLineCommands()) {
        if (!commands.empty()) commands += ' ';
        commands += command.name;
        cases +=
            "        " + std::string(command.name) + ") echo '" +
            OptionNames([&](const OptionSpec& o) { return (o.commands & command.mask) != 0; }) +
            "' ;;\n";
    }
    std::string units;
    for (const UnitSpec& unit : CommandLineUnits()) {
        if (!units.empty()) units += ' ';
        units += unit.name;
    }
    const auto takesValue = [](const OptionSpec& o) { return !o.argument.empty(); };
    return "_tessaron_cli_commands='" + commands + "'\n" + "_tessaron_cli_program_options='" +
           OptionNames(OfProgram) + "'\n" + "_tessaron_cli_unit_options='" +
           OptionNames([](const OptionSpec& o) { return o.kind == OptionKind::Unit; }) + "'\n" +
           "_tessaron_cli_path_options='" +
           OptionNames([](const OptionSpec& o) { return o.argument == "PATH"; }) + "'\n" +
           "_tessaron_cli_value_options='" + OptionNames([&](const OptionSpec& o) {
               return takesValue(o) && o.kind != OptionKind::Unit && o.argument != "PATH";
           }) +
           "'\n" + "_tessaron_cli_repeatable_options='" +
           OptionNames([](const OptionSpec& o) { return o.kind == OptionKind::Part; }) + "'\n" +
           "_tessaron_cli_units='" + units + "'\n" + "_tessaron_cli_options() {\n    case $1 in\n" +
           cases + "    esac\n}\n";
}

std::optional<std::string> FillReference(std::string_view source) {
    std::string out;
    while (!source.empty()) {
        const std::size_t end = source.find('\n');
        const std::string_view line = source.substr(0, end);
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
        if (!IsPlaceholder(line)) {
            out += std::string(line) + "\n";
        } else if (line == "%SYNOPSIS%") {
            out += ManualSynopsis();
        } else if (line == "%COMMANDS%") {
            out += ManualCommands();
        } else if (line == "%OPTIONS%") {
            out += ManualOptions();
        } else if (line == "%COMPLETION_LISTS%") {
            out += CompletionLists();
        } else {
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace tessaron::cli
