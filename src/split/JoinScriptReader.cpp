#include "split/JoinScriptReader.h"

#include <algorithm>
#include <vector>

#include "split/JoinScript.h"
#include "split/PartSuffix.h"

namespace tessaron {

namespace {

constexpr std::string_view kCrLf = kScriptLineEnd;
constexpr std::int32_t kMaxParts = PartSuffix::kCount;

// A batch file reads %% as one %; every other byte of a name stands for itself.
std::optional<std::string> FromWritten(std::string_view written) {
    std::string name;
    for (std::size_t i = 0; i < written.size(); ++i) {
        name += written[i];
        if (written[i] == '%') {
            if (i + 1 == written.size() || written[i + 1] != '%') return std::nullopt;
            ++i;
        }
    }
    return name;
}

bool HasHighByte(const std::string& name) {
    return std::any_of(name.begin(), name.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The script's lines without their CR LF. A last piece that has no CR LF after it is a
// line too, so that it is compared (and found to differ).
std::vector<std::string_view> Lines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find(kCrLf);
        if (end == std::string_view::npos) {
            lines.push_back(bytes);
            break;
        }
        lines.push_back(bytes.substr(0, end));
        bytes.remove_prefix(end + kCrLf.size());
    }
    return lines;
}

// S and D from the line COPY "D.aa" "S", as written; neither may hold a double quote.
std::optional<JoinScriptContents> NamesOfFirstCopy(std::string_view line) {
    constexpr std::string_view kStart = "COPY \"";
    const std::string middleText = PartSuffix().Text() + "\" \"";
    if (line.substr(0, kStart.size()) != kStart || line.size() < kStart.size() + 1 ||
        line.back() != '"') {
        return std::nullopt;
    }
    line.remove_prefix(kStart.size());
    line.remove_suffix(1);
    const std::size_t quote = line.find('"');
    // D ends three bytes before the first quote, with its ".aa".
    if (quote == std::string_view::npos || quote < 3) return std::nullopt;
    const std::size_t middle = quote - 3;
    if (line.substr(middle, middleText.size()) != middleText) return std::nullopt;
    const std::string_view dest = line.substr(0, middle);
    const std::string_view source = line.substr(middle + middleText.size());
    if (source.find('"') != std::string_view::npos) return std::nullopt;
    auto destName = FromWritten(dest);
    auto sourceName = FromWritten(source);
    if (!destName || !sourceName) return std::nullopt;
    return JoinScriptContents{std::move(*sourceName), std::move(*destName), 0};
}

// The part count that a last COPY /B line ending in "<D>.xy" gives, or 0.
std::int32_t CountFromLastEntry(std::string_view line) {
    if (line.size() < 5 || line.back() != '"') return 0;
    const std::optional<PartSuffix> last = PartSuffix::OfText(line.substr(line.size() - 4, 3));
    return last ? last->Index() + 1 : 0;
}

JoinScriptRead Differs(std::size_t index, const std::vector<std::string_view>& lines) {
    JoinScriptRead read;
    read.differingLine = index + 1;
    // A line ends at a lone CR or LF too when it is shown.
    if (index < lines.size()) {
        const std::string_view line = lines[index];
        read.differingText = std::string(line.substr(0, line.find_first_of("\r\n")));
    } else {
        read.endsBefore = true;
    }
    return read;
}

JoinScriptRead ReadWithCrLf(std::string_view bytes) {
    const std::vector<std::string_view> lines = Lines(bytes);
    // The last line lacks its CR LF.
    const bool cut = !bytes.empty() && !bytes.ends_with(kCrLf);
    const auto isLine = [&](std::size_t at, std::string_view text) {
        return at < lines.size() && lines[at] == text && !(cut && at + 1 == lines.size());
    };
    // The fixed lines come first, so that a script of another program is named at its
    // first line that is not Tessaron's, before any name is looked at.
    if (!isLine(0, kScriptFirstLine)) return Differs(0, lines);
    const bool codePage = isLine(1, kScriptCodePageLine);
    const std::size_t firstCopy = codePage ? 4 : 3;
    for (std::size_t i = 0; i < std::size(kScriptTitleLines); ++i) {
        const std::size_t at = firstCopy - std::size(kScriptTitleLines) + i;
        if (!isLine(at, kScriptTitleLines[i])) return Differs(at, lines);
    }
    if (firstCopy >= lines.size()) return Differs(firstCopy, lines);
    auto contents = NamesOfFirstCopy(lines[firstCopy]);
    if (!contents || contents->sourceName.empty() || contents->destName.empty() ||
        contents->sourceName.size() > kMaxFileNameBytes ||
        contents->destName.size() > kMaxFileNameBytes) {
        return Differs(firstCopy, lines);
    }
    // The code-page line is there exactly when a name needs it.
    if (codePage != (HasHighByte(contents->sourceName) || HasHighByte(contents->destName))) {
        return Differs(1, lines);
    }

    // The count is taken from the last entry of the last COPY /B line before ECHO Done! (or
    // before the end, when that is missing). A script without such an entry is compared
    // with the smallest script, two parts, and so differs where it lacks what that one has.
    std::size_t done = firstCopy + 1;
    while (done < lines.size() && lines[done] != kScriptLastLine) ++done;
    std::int32_t count = 0;
    for (std::size_t at = done - 1; at > firstCopy && count == 0; --at) {
        count = CountFromLastEntry(lines[at]);
    }
    if (count < 2 || count > kMaxParts) count = 2;
    contents->partCount = count;

    const std::string expected =
        JoinScriptText(contents->sourceName, contents->destName, contents->partCount);
    const auto [e, b] = std::mismatch(expected.begin(), expected.end(), bytes.begin(), bytes.end());
    if (e == expected.end() && b == bytes.end()) {
        JoinScriptRead read;
        read.contents = std::move(contents);
        return read;
    }
    // The line of the first differing byte: the CR LFs the two have in common before it.
    const auto common =
        std::string_view(expected).substr(0, static_cast<std::size_t>(e - expected.begin()));
    std::size_t line = 0;
    for (std::size_t at = common.find(kCrLf); at != std::string_view::npos;
         at = common.find(kCrLf, at + kCrLf.size())) {
        ++line;
    }
    return Differs(line, lines);
}

}  // namespace

JoinScriptRead ReadJoinScript(std::string_view bytes) {
    JoinScriptRead read = ReadWithCrLf(bytes);
    // A script that a tool rewrote with LF line ends is still refused (it is not what the
    // split wrote), but named for what it is when CR LF would make it one.
    if (!read.contents && bytes.find('\r') == std::string_view::npos &&
        bytes.find('\n') != std::string_view::npos) {
        std::string restored;
        restored.reserve(bytes.size() + bytes.size() / 16);
        for (const char c : bytes) {
            if (c == '\n') restored += '\r';
            restored += c;
        }
        read.lfLineEnds = ReadWithCrLf(restored).contents.has_value();
    }
    return read;
}

}  // namespace tessaron
