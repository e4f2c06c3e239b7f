#include "split/JoinScript.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "split/PartSuffix.h"
#include "split/SetNames.h"
#include "split/Utf8.h"

namespace tessaron {

namespace {

// How many parts one COPY /B line lists: an entry other than the last takes the name as
// written, its suffix, two quotes and a plus sign (length of D + 6 bytes), and the line
// stays within 1007 characters before its CR LF. Names too long for even one entry still
// get one per line, so that the list always advances.
std::int64_t LineBudget(const std::string& sourceName, const std::string& destName) {
    const auto budget = (997 - static_cast<std::int64_t>(sourceName.size())) /
                        (static_cast<std::int64_t>(destName.size()) + 6);
    return std::max<std::int64_t>(budget, 1);
}

// A name as the batch interpreter must read it: it expands %...% even inside quotes, and
// reads %% as one percent sign.
std::string AsWritten(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        out += c;
        if (c == '%') out += '%';
    }
    return out;
}

bool HasHighByte(const std::string& name) {
    return std::any_of(name.begin(), name.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Hands the script to `write` piece by piece: the head with the first COPY, each COPY /B
// line as soon as it is built, and the footer.
template <typename Write>
void ForEachScriptPiece(const std::string& sourceName, const std::string& destName, int parts,
                        Write&& write) {
    const std::string S = AsWritten(sourceName);
    const std::string D = AsWritten(destName);
    // The console reads the rest of the script in its code page; UTF-8 names need 65001.
    const bool utf8 = HasHighByte(sourceName) || HasHighByte(destName);
    std::string head = std::string(kScriptFirstLine) + std::string(kScriptLineEnd);
    if (utf8) head += std::string(kScriptCodePageLine) + std::string(kScriptLineEnd);
    for (const std::string_view line : kScriptTitleLines)
        head += std::string(line) + std::string(kScriptLineEnd);
    head += "COPY \"" + PartFileName(D, 0) + "\" \"" + S + "\"" + std::string(kScriptLineEnd);
    write(head);

    // The first part was copied to the source's name above; the others are appended to it.
    PartSuffix suffix;
    suffix.Advance();
    const std::int64_t budget = LineBudget(S, D);
    for (std::int64_t remaining = std::int64_t{parts} - 1; remaining > 0; remaining -= budget) {
        const std::int64_t entries = std::min(budget, remaining);
        std::string line = "COPY /B \"" + S + "\"+";
        for (std::int64_t i = 0; i < entries; ++i) {
            line += '"' + PartFileName(D, suffix) + (i + 1 < entries ? "\"+" : "\"\r\n");
            suffix.Advance();
        }
        write(line);
    }
    write(std::string(kScriptLastLine) + std::string(kScriptLineEnd));
}

// Bytes that end the quotes of a batch-file name or break its line.
bool Unquotable(unsigned char c) {
    return c == '"' || c < 0x20 || c == 0x7F;
}

bool ForbiddenThere(unsigned char c) {
    switch (c) {
        case '\\':
        case '/':
        case ':':
        case '*':
        case '?':
        case '<':
        case '>':
        case '|':
            return true;
        default:
            return false;
    }
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

// Whether the join's COPY lines would write the rebuilt file over the script or over one of
// the `parts` parts: the source's name is D + ".bat" or D + a suffix of the plan.
bool OverwritesJoin(const std::string& sourceName, const std::string& destName, int parts) {
    const std::string_view S = sourceName;
    if (S.size() != destName.size() + kScriptSuffix.size() &&
        S.size() != destName.size() + PartSuffix().Text().size())
        return false;
    if (!EqualIgnoringAsciiCase(S.substr(0, destName.size()), destName)) return false;
    const std::string_view tail = S.substr(destName.size());
    if (EqualIgnoringAsciiCase(tail, kScriptSuffix)) return true;
    std::string lowered(tail);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), LowerAscii);
    const std::optional<PartSuffix> suffix = PartSuffix::OfText(lowered);
    return suffix && suffix->Index() < parts;
}

std::optional<ScriptNameProblem> CharacterProblem(const std::string& name) {
    const auto any = [&name](bool (*test)(unsigned char)) {
        return std::any_of(name.begin(), name.end(),
                           [test](char c) { return test(static_cast<unsigned char>(c)); });
    };
    if (any(Unquotable)) return ScriptNameProblem::Unquotable;
    if (any(ForbiddenThere)) return ScriptNameProblem::ForbiddenCharacter;
    return std::nullopt;
}

// The name as one readable line: control bytes, quotes, backslashes and bytes that are not
// UTF-8 in C escapes.
std::string Escaped(const std::string& name) {
    std::string out;
    for (std::size_t at = 0; at < name.size(); ++at) {
        const char ch = name[at];
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) {
            const std::size_t length = DecodeUtf8At(name, at).length;
            if (length == 0) {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                out += hex;
            } else {
                out.append(name, at, length);
                at += length - 1;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char hex[5];
                    std::snprintf(hex, sizeof hex, "\\x%02X", c);
                    out += hex;
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

}  // namespace

FileId WriteJoinScript(const SplitSettings& s, std::span<const FileId> mustNotBe) {
    File script;
    script.Open(ScriptFilePath(s), OpenMode::CreateExclusive, mustNotBe);
    const FileId id = script.Identity();
    try {
        ForEachScriptPiece(
            s.m_strSourceName, s.m_strDestName, s.m_nPartCount,
            [&script](const std::string& piece) { script.Write(piece.data(), piece.size()); });
        script.Close();
    } catch (...) {
        // A script cut short would join only the parts it names.
        script.Abort();
        RemoveIfSameFile(ScriptFilePath(s), id);
        throw;
    }
    return id;
}

std::string JoinScriptText(const std::string& sourceName, const std::string& destName, int parts) {
    std::string text;
    ForEachScriptPiece(sourceName, destName, parts,
                       [&text](const std::string& piece) { text += piece; });
    return text;
}

// COM10 and CONSOLE are plain names; "nul .bin" is the null device there as "nul.bin" is.
bool IsDeviceName(const std::string& name) {
    std::string_view stem = std::string_view(name).substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
    for (const char* device : {"con", "prn", "aux", "nul", "conin$", "conout$"})
        if (EqualIgnoringAsciiCase(stem, device)) return true;
    if (stem.size() != 4 || stem[3] < '1' || stem[3] > '9') return false;
    return EqualIgnoringAsciiCase(stem.substr(0, 3), "com") ||
           EqualIgnoringAsciiCase(stem.substr(0, 3), "lpt");
}

std::optional<ScriptNameProblem> FileNameProblem(const std::string& name) {
    if (const auto problem = CharacterProblem(name)) return problem;
    if (IsDeviceName(name)) return ScriptNameProblem::DeviceName;
    if (!name.empty() && (name.back() == '.' || name.back() == ' '))
        return ScriptNameProblem::TrailingDotOrSpace;
    return std::nullopt;
}

std::optional<ScriptNameRefusal> FindScriptNameProblem(const SplitSettings& s) {
    const std::string& S = s.m_strSourceName;
    const std::string& D = s.m_strDestName;
    if (const auto problem = FileNameProblem(S)) return ScriptNameRefusal{true, *problem};
    if (OverwritesJoin(S, D, s.m_nPartCount))
        return ScriptNameRefusal{true, ScriptNameProblem::OverwritesJoin};
    if (EqualIgnoringAsciiCase(S, ChecksumFileName(D)))
        return ScriptNameRefusal{true, ScriptNameProblem::OverwritesChecksums};
    // Every name the script gives D ends in a suffix, so a trailing dot or space of D stays.
    if (const auto problem = CharacterProblem(D)) return ScriptNameRefusal{false, *problem};
    if (IsDeviceName(D)) return ScriptNameRefusal{false, ScriptNameProblem::DeviceName};
    return std::nullopt;
}

MessageId ScriptNameReason(ScriptNameProblem problem) {
    switch (problem) {
        case ScriptNameProblem::Unquotable:
            return MessageId::NameUnquotable;
        case ScriptNameProblem::ForbiddenCharacter:
            return MessageId::NameForbiddenCharacter;
        case ScriptNameProblem::DeviceName:
            return MessageId::NameDevice;
        case ScriptNameProblem::TrailingDotOrSpace:
            return MessageId::NameTrailingDotOrSpace;
        case ScriptNameProblem::OverwritesJoin:
            return MessageId::NameOverwritesJoin;
        case ScriptNameProblem::OverwritesChecksums:
            return MessageId::NameOverwritesChecksums;
        case ScriptNameProblem::NotUtf8:
            return MessageId::NameNotUtf8;
    }
    return MessageId::NameUnquotable;
}

Message ScriptNameMessage(const SplitSettings& s, const ScriptNameRefusal& refusal) {
    const MessageId reason = ScriptNameReason(refusal.problem);
    return refusal.sourceName ? UnsafeInputNameMessage(Escaped(s.m_strSourceName), reason)
                              : UnsafeOutputNameMessage(Escaped(s.m_strDestName), reason);
}

std::optional<Message> CheckScriptNames(const SplitSettings& s) {
    std::optional<ScriptNameRefusal> refusal;
    if (!IsUtf8(s.m_strSourceName)) {
        refusal = ScriptNameRefusal{true, ScriptNameProblem::NotUtf8};
    } else if (!IsUtf8(s.m_strDestName)) {
        refusal = ScriptNameRefusal{false, ScriptNameProblem::NotUtf8};
    } else {
        refusal = FindScriptNameProblem(s);
    }
    if (!refusal) return std::nullopt;
    return ScriptNameMessage(s, *refusal);
}

}  // namespace tessaron
