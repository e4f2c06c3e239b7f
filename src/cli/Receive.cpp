#include "cli/Receive.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <optional>
#include <ostream>
#include <utility>

#include "checksum/ChecksumFile.h"
#include "checksum/FileHash.h"
#include "checksum/JoinScriptReader.h"
#include "cli/CancelSignals.h"
#include "cli/ReceiveStatus.h"
#include "messages/Catalogue.h"
#include "platform/File.h"
#include "platform/FileException.h"
#include "split/JoinScript.h"

namespace tessaron::cli {

namespace {

// A script of 676 parts with names of 255 bytes is about 190 KB, a checksum file for them
// about 220 KB; anything far larger is neither, and is not read into memory.
constexpr std::uint64_t kMaxListBytes = std::uint64_t{4} << 20;

ReceivedRead Refused(int status, Message message) {
    return ReceivedRead{std::nullopt, status, std::move(message)};
}

// The bytes of a small regular file, or why they cannot be had.
ReceivedRead ReadSmallFile(const std::string& path, std::string& bytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return Refused(kExitInvalid, MessageWith(MessageId::ReceiveIsFolder, {path}));
        if (!S_ISREG(st.st_mode))
            return Refused(kExitInvalid, MessageWith(MessageId::ReceiveNotRegular, {path}));
    }
    try {
        File file;
        file.Open(path, OpenMode::ReadDenyWrite);
        if (file.GetLength64() > kMaxListBytes)
            return Refused(kExitInvalid, MessageWith(MessageId::ReceiveTooLarge, {path}));
        bytes.resize(kMaxListBytes + 1);
        bytes.resize(file.Read(bytes.data(), bytes.size()));
        file.Close();
    } catch (const FileException& e) {
        return Refused(kExitFileFailure, FileFailureOf(e, path));
    }
    if (bytes.size() > kMaxListBytes)
        return Refused(kExitInvalid, MessageWith(MessageId::ReceiveTooLarge, {path}));
    return ReceivedRead{ReceivedSplit{}, kExitDone, {}};
}

// Whether a name read from a script or checksum file names a file in its folder and
// nothing else: one path component, not . or .., without a NUL.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

// A name for a message: the bytes that would move the terminal's cursor shown as '?'.
std::string Printable(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    return text;
}

// Why the names of a script cannot be used on this side, or nullopt: each must be one that
// the split accepts for a script, and neither may name a folder (. or ..), so that the
// join reads and writes nothing outside the script's folder and the output's. Gives the
// offending name and the reason.
std::optional<std::pair<std::string, MessageId>> ScriptNamesProblem(
    const JoinScriptContents& contents) {
    for (const std::string* name : {&contents.sourceName, &contents.destName}) {
        if (*name == "." || *name == "..") return std::pair{*name, MessageId::NameIsFolder};
    }
    SplitSettings named;
    named.m_strSourceName = contents.sourceName;
    named.m_strDestName = contents.destName;
    named.m_nPartCount = contents.partCount;
    const std::optional<ScriptNameRefusal> refusal = FindScriptNameProblem(named);
    if (!refusal) return std::nullopt;
    return std::pair{refusal->sourceName ? contents.sourceName : contents.destName,
                     ScriptNameReason(refusal->problem)};
}

std::string PartName(const std::string& dest, std::int32_t part) {
    return dest + '.' + static_cast<char>('a' + part / 26) + static_cast<char>('a' + part % 26);
}

ReceivedRead FromScript(const std::string& path, const std::string& bytes) {
    const JoinScriptRead read = ReadJoinScript(bytes);
    if (!read.contents) {
        const std::string line = std::to_string(read.differingLine);
        if (read.endsBefore) {
            return Refused(kExitInvalid,
                           MessageWith(MessageId::ReceiveScriptEndsEarly, {path, line}));
        }
        // A line of another program may be long; a line of the script is at most 1007.
        const std::string text = Printable(read.differingText.substr(0, 1007));
        return Refused(kExitInvalid, MessageWith(MessageId::ReceiveNotAScript, {path, line, text}));
    }
    const JoinScriptContents& contents = *read.contents;
    if (const auto problem = ScriptNamesProblem(contents)) {
        return Refused(kExitInvalid, MessageWith(MessageId::ReceiveUnusableScriptName,
                                                 {path, Printable(problem->first),
                                                  MessageText(problem->second)}));
    }
    ReceivedSplit split;
    split.folder = FolderOf(path);
    split.scriptPath = path;
    split.sourceName = contents.sourceName;
    split.destName = contents.destName;
    for (std::int32_t part = 0; part < contents.partCount; ++part)
        split.partNames.push_back(PartName(contents.destName, part));

    // The checksum file that the split writes beside the script, DEST.sha256.
    const std::string checksums = split.PathOf(contents.destName + ".sha256");
    struct stat st {};
    if (::lstat(checksums.c_str(), &st) != 0 && errno == ENOENT)
        return ReceivedRead{split, kExitDone, {}};
    std::string list;
    if (ReceivedRead failed = ReadSmallFile(checksums, list); !failed.split) return failed;
    const ChecksumFileRead entries = ReadChecksumFile(list);
    if (!entries.ok()) {
        return Refused(kExitInvalid, MessageWith(MessageId::ReceiveNotAChecksumFile,
                                                 {checksums, std::to_string(entries.badLine)}));
    }
    const bool matches =
        entries.entries.size() == split.partNames.size() + 1 &&
        std::equal(
            split.partNames.begin(), split.partNames.end(), entries.entries.begin(),
            [](const std::string& name, const ChecksumEntry& e) { return e.name == name; }) &&
        entries.entries.back().name == split.sourceName;
    if (!matches)
        return Refused(kExitInvalid,
                       MessageWith(MessageId::ReceiveChecksumsOfOtherSplit, {checksums, path}));
    split.checksumPath = checksums;
    for (std::size_t i = 0; i + 1 < entries.entries.size(); ++i)
        split.partDigests.push_back(entries.entries[i].digest);
    split.sourceDigest = entries.entries.back().digest;
    return ReceivedRead{split, kExitDone, {}};
}

ReceivedRead FromChecksumFile(const std::string& path, const std::string& bytes) {
    const ChecksumFileRead entries = ReadChecksumFile(bytes);
    if (!entries.ok()) {
        return Refused(kExitInvalid, MessageWith(MessageId::ReceiveNotAChecksumFile,
                                                 {path, std::to_string(entries.badLine)}));
    }
    for (const ChecksumEntry& entry : entries.entries) {
        if (!IsPlainName(entry.name))
            return Refused(kExitInvalid, MessageWith(MessageId::ReceiveUnusableName,
                                                     {path, Printable(entry.name)}));
    }
    ReceivedSplit split;
    split.folder = FolderOf(path);
    split.checksumPath = path;
    // The parts come first, the whole file last.
    for (std::size_t i = 0; i + 1 < entries.entries.size(); ++i) {
        split.partNames.push_back(entries.entries[i].name);
        split.partDigests.push_back(entries.entries[i].digest);
    }
    split.sourceName = entries.entries.back().name;
    split.sourceDigest = entries.entries.back().digest;
    return ReceivedRead{split, kExitDone, {}};
}

// How hashing one named file went.
enum class HashState { Ok, Missing, Failed, Cancelled };

struct NamedHash {
    HashState state = HashState::Failed;
    Sha256Digest digest{};
    int status = kExitDone;  // for Failed: the status of the failure
    Message message{};       // for Failed
};

NamedHash HashPath(const std::string& path, ReceiveStatus& watch) {
    NamedHash result;
    struct stat st {};
    const bool found = ::stat(path.c_str(), &st) == 0;
    if (!found && (errno == ENOENT || errno == ENOTDIR)) {
        result.state = HashState::Missing;
        return result;
    }
    // Any other failure to look at it is left to the open, which reports the system's reason.
    if (found && !S_ISREG(st.st_mode)) {
        result.status = kExitFileFailure;
        result.message = MessageWith(MessageId::ReceiveNotRegular, {path});
        return result;
    }
    try {
        File file;
        file.Open(path, OpenMode::ReadDenyWrite);
        const FileHash hash = HashFile(file, &watch);
        file.Close();
        result.digest = hash.digest;
        result.state = hash.stopped ? HashState::Cancelled : HashState::Ok;
    } catch (const FileException& e) {
        result.status = kExitFileFailure;
        result.message = FileFailureOf(e, path);
    }
    return result;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

std::string Text(MessageId id, std::initializer_list<std::string_view> values) {
    return MessageWith(id, values).text;
}

std::string ReceivedSplit::PathOf(const std::string& name) const {
    return folder == "." ? name : folder + "/" + name;
}

ReceivedRead ReadReceived(const std::string& path, Given given) {
    std::string bytes;
    if (ReceivedRead failed = ReadSmallFile(path, bytes); !failed.split) return failed;
    // A join script starts with the line that every script of the split starts with;
    // anything else is read as a checksum file.
    if (given == Given::ScriptOnly || bytes.starts_with("@ECHO OFF"))
        return FromScript(path, bytes);
    return FromChecksumFile(path, bytes);
}

ReceivedRead ReadChecksums(const std::string& path) {
    std::string bytes;
    if (ReceivedRead failed = ReadSmallFile(path, bytes); !failed.split) return failed;
    return FromChecksumFile(path, bytes);
}

int RunVerify(const Request& request, Terminal& t) {
    // From here on a signal ends the checks early.
    const CancelSignals signals;
    const ReceivedRead read = ReadReceived(request.source, Given::ScriptOrChecksums);
    if (!read.split) {
        WriteErrorLines(t.err, read.message);
        return read.status;
    }
    const ReceivedSplit& split = *read.split;
    if (split.checksumPath.empty()) {
        WriteErrorLines(t.err, MessageWith(MessageId::ReceiveNoChecksumFile,
                                           {split.PathOf(split.destName + ".sha256")}));
        return kExitInvalid;
    }

    // What is checked: every part, then the rebuilt file where the script and join put it
    // (the current folder) and beside the checksum file. Its absence is no failure: the
    // parts may not have been joined yet.
    struct Check {
        std::string shown;
        std::string path;
        Sha256Digest expected;
        bool missingFails;
    };
    std::vector<Check> checks;
    for (std::size_t i = 0; i < split.partNames.size(); ++i) {
        checks.push_back(
            {split.partNames[i], split.PathOf(split.partNames[i]), split.partDigests[i], true});
    }
    const std::string here = split.sourceName;
    const std::string beside = split.PathOf(split.sourceName);
    const bool hereExists = Exists(here);
    if (hereExists || !Exists(beside)) checks.push_back({here, here, *split.sourceDigest, false});
    if (Exists(beside) && !(hereExists && SameFile(here, beside)))
        checks.push_back({beside, beside, *split.sourceDigest, false});

    std::uint64_t bytes = 0;
    for (const Check& c : checks) {
        struct stat st {};
        if (::stat(c.path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            bytes += static_cast<std::uint64_t>(st.st_size);
    }
    StatusLine line(t.err, StyleFor(request, t), t.errorColumns);
    ReceiveStatus watch(&line, static_cast<std::int64_t>(checks.size()), bytes);
    int status = kExitDone;
    for (std::size_t i = 0; i < checks.size(); ++i) {
        const Check& c = checks[i];
        watch.Begin(c.path, static_cast<std::int64_t>(i) + 1);
        const NamedHash hashed = HashPath(c.path, watch);
        watch.End();
        line.Clear();
        switch (hashed.state) {
            case HashState::Ok:
                if (hashed.digest == c.expected) {
                    t.out << Text(MessageId::VerifyOk, {c.shown}) << '\n';
                } else {
                    t.out << Text(MessageId::VerifyFailed, {c.shown}) << '\n';
                    status = std::max<int>(status, kExitRefused);
                }
                break;
            case HashState::Missing:
                t.out << Text(MessageId::VerifyMissing, {c.shown}) << '\n';
                if (c.missingFails) status = std::max<int>(status, kExitRefused);
                break;
            case HashState::Failed:
                t.out << Text(MessageId::VerifyFailed, {c.shown}) << std::endl;
                WriteErrorLines(t.err, hashed.message);
                status = std::max(status, hashed.status);
                break;
            case HashState::Cancelled: {
                t.out.flush();
                WriteErrorLines(t.err, MessageOf(MessageId::VerifyCancelled));
                const int signal = CancelSignals::Received();
                return ExitStatusOfSignal(signal != 0 ? signal : SIGINT);
            }
        }
        t.out.flush();
    }
    return status;
}

}  // namespace tessaron::cli
