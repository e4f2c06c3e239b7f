#include "split/JoinScript.h"

#include <algorithm>
#include <cstdio>

#include "split/PartSuffix.h"

namespace tessaron {

namespace {

// How many parts one COPY /B line lists: an entry other than the last takes the name, its
// suffix, two quotes and a plus sign (length of D + 6 bytes), and the line stays within
// 1007 characters before its CR LF. Names too long for even one entry still get one per
// line, so that the list always advances.
std::int64_t LineBudget(const std::string& sourceName, const std::string& destName) {
    const auto budget = (997 - static_cast<std::int64_t>(sourceName.size())) /
                        (static_cast<std::int64_t>(destName.size()) + 6);
    return std::max<std::int64_t>(budget, 1);
}

// A byte that ends the quotes of a batch-file name or breaks its line.
bool UnsafeInBatchName(unsigned char c) {
    return c == '"' || c < 0x20 || c == 0x7F;
}

// The name as one readable line: control bytes, quotes and backslashes in C escapes.
std::string Escaped(const std::string& name) {
    std::string out;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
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

void WriteJoinScript(const SplitSettings& s, std::optional<FileId> mustNotBe) {
    const std::string& S = s.m_strSourceName;
    const std::string& D = s.m_strDestName;

    File script;
    script.Open(s.m_strDestPath + ".bat", OpenMode::CreateExclusive, mustNotBe);

    const std::string head =
        "@ECHO OFF\r\nECHO Tessaron by Brevimoor\r\nECHO Joining files...\r\nCOPY \"" + D +
        ".aa\" \"" + S + "\"\r\n";
    script.Write(head.data(), head.size());

    // The first part was copied to the source's name above; the others are appended to it.
    PartSuffix suffix;
    suffix.Advance();
    const std::int64_t budget = LineBudget(S, D);
    for (std::int64_t remaining = std::int64_t{s.m_nPartCount} - 1; remaining > 0;
         remaining -= budget) {
        const std::int64_t entries = std::min(budget, remaining);
        std::string line = "COPY /B \"" + S + "\"+";
        for (std::int64_t i = 0; i < entries; ++i) {
            line += '"' + D + suffix.Text() + (i + 1 < entries ? "\"+" : "\"\r\n");
            suffix.Advance();
        }
        script.Write(line.data(), line.size());
    }

    static constexpr char kFooter[] = "ECHO Done!\r\n";
    script.Write(kFooter, sizeof kFooter - 1);
    script.Close();
}

std::optional<Message> CheckScriptNames(const SplitSettings& s) {
    const auto unsafe = [](const std::string& name) {
        return std::any_of(name.begin(), name.end(),
                           [](char c) { return UnsafeInBatchName(static_cast<unsigned char>(c)); });
    };
    if (unsafe(s.m_strSourceName)) return UnsafeInputNameMessage(Escaped(s.m_strSourceName));
    if (unsafe(s.m_strDestName)) return UnsafeOutputNameMessage(Escaped(s.m_strDestName));
    return std::nullopt;
}

}  // namespace tessaron
