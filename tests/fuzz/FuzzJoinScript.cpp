// Feeds arbitrary source and destination names and part counts to the join script's name
// check and writer. A name the check lets through must come out of the script intact:
// every line ends in CR LF, a name is written with its percent signs doubled, a COPY /B
// line stays within 1007 characters whenever the names leave room for one entry, and the
// parts after the first are listed once each, in suffix order.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plan/SplitSettings.h"
#include "split/JoinScript.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// One folder for the whole run, in memory where the system has it.
const std::string& Folder() {
    static const std::string folder = [] {
        std::string templ = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        templ += "/tessaron-fuzz-XXXXXX";
        Check(mkdtemp(templ.data()) != nullptr);
        return templ;
    }();
    static const bool cleanUp = [] {
        return std::atexit([] {
                   unlink((Folder() + "/script.bat").c_str());
                   rmdir(Folder().c_str());
               }) == 0;
    }();
    (void)cleanUp;
    return folder;
}

std::string Suffix(int n) {
    return {'.', char('a' + n / 26), char('a' + n % 26)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessaron;
    if (size < 2) return 0;
    // Two bytes of count, then the source name, a zero byte, and the destination name.
    const int parts = 2 + (data[0] * 256 + data[1]) % 675;
    const std::string rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::size_t zero = rest.find('\0');
    if (zero == std::string::npos) return 0;
    SplitSettings s;
    s.m_strSourceName = rest.substr(0, zero);
    s.m_strDestName = rest.substr(zero + 1);
    s.m_nPartCount = parts;
    if (s.m_strDestName.find('\0') != std::string::npos) return 0;

    const auto refusal = CheckScriptNames(s);
    bool unquotable = false;
    bool highByte = false;
    for (const std::string* name : {&s.m_strSourceName, &s.m_strDestName}) {
        for (const char c : *name) {
            const auto b = static_cast<unsigned char>(c);
            unquotable = unquotable || b == '"' || b < 0x20 || b == 0x7F;
            highByte = highByte || b >= 0x80;
        }
    }
    // A name the script cannot quote is always refused; other refusals end here too.
    if (unquotable) Check(refusal.has_value());
    if (refusal) return 0;

    // The script goes to a fixed file; its base name is not the destination name.
    s.m_strDestPath = Folder() + "/script";
    WriteJoinScript(s);
    std::ifstream in(s.m_strDestPath + ".bat", std::ios::binary);
    const std::string script((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());

    std::vector<std::string> lines;
    for (std::size_t at = 0; at < script.size();) {
        const std::size_t end = script.find("\r\n", at);
        Check(end != std::string::npos);  // nothing after the last CR LF
        lines.push_back(script.substr(at, end - at));
        at = end + 2;
    }
    // The names as the interpreter reads them: every percent sign doubled.
    const auto written = [](const std::string& name) {
        std::string out;
        for (const char c : name) out += c == '%' ? std::string("%%") : std::string(1, c);
        return out;
    };
    const std::string S = written(s.m_strSourceName);
    const std::string D = written(s.m_strDestName);
    // Names with a byte of 0x80 or above get the code page line second, and nothing else.
    if (highByte) {
        Check(lines.size() >= 2 && lines[1] == "CHCP 65001 >NUL");
        lines.erase(lines.begin() + 1);
    }
    Check(lines.size() >= 6);
    Check(lines[3] == "COPY \"" + D + ".aa\" \"" + S + "\"");
    Check(lines.back() == "ECHO Done!");

    // A line stays within 1007 characters whenever the budget allows one entry a line.
    const bool shortNames = S.size() + D.size() + 16 <= 1007;
    const std::string head = "COPY /B \"" + S + "\"+";
    int next = 1;
    for (std::size_t i = 4; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        Check(line.compare(0, head.size(), head) == 0);
        if (shortNames) Check(line.size() <= 1007);
        // The entries, each "D + suffix" in quotes, joined by plus signs.
        std::size_t at = head.size();
        bool first = true;
        while (at < line.size()) {
            if (!first) {
                Check(line[at] == '+');
                ++at;
            }
            first = false;
            const std::string entry = "\"" + D + Suffix(next) + "\"";
            Check(line.compare(at, entry.size(), entry) == 0);
            at += entry.size();
            ++next;
        }
    }
    Check(next == parts);
    return 0;
}
