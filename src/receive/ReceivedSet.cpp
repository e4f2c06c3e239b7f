#include "receive/ReceivedSet.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "checksum/ChecksumFile.h"
#include "platform/File.h"
#include "platform/FileException.h"
#include "platform/Path.h"
#include "receive/ShownName.h"
#include "split/JoinScript.h"
#include "split/JoinScriptReader.h"
#include "split/SetNames.h"

namespace tessaron {

namespace {

// A script of 676 parts with names of 255 bytes is about 190 KB, a checksum file for them
// about 220 KB; anything far larger is neither, and is not read into memory.
constexpr std::uint64_t kMaxListBytes = std::uint64_t{4} << 20;
// How much of a name too long to be one a message shows.
constexpr std::size_t kShownNameStart = 64;

SetRead Refused(ReceiveOutcome outcome, Message message, std::string path) {
    return SetRead{std::nullopt, ReceiveResult{outcome, std::move(message), std::move(path)}};
}

SetRead Unusable(MessageId id, std::initializer_list<std::string_view> values,
                 const std::string& path) {
    return Refused(ReceiveOutcome::Unusable, MessageWith(id, values), path);
}

// A refusal of the file given as one that is neither a script nor a checksum file.
SetRead NotASetFile(SetRead refused) {
    refused.notASetFile = true;
    return refused;
}

// The bytes of a small regular file, or why they cannot be had (set is nullopt then).
SetRead ReadSmallFile(const std::string& path, std::string& bytes) {
    const std::string shown = ShownName(path);
    try {
        const PathKind kind = LookAt(path).kind;
        if (kind == PathKind::Folder) return Unusable(MessageId::ReceiveIsFolder, {shown}, path);
        if (kind == PathKind::Other) return Unusable(MessageId::ReceiveNotRegular, {shown}, path);
        File file;
        file.Open(path, OpenMode::ReadDenyWrite);
        if (file.GetLength64() > kMaxListBytes)
            return Unusable(MessageId::ReceiveTooLarge, {shown}, path);
        bytes.resize(kMaxListBytes + 1);
        bytes.resize(file.Read(bytes.data(), bytes.size()));
        file.Close();
    } catch (const FileException& e) {
        return Refused(ReceiveOutcome::FileFailure, FileFailureOf(e, shown), path);
    }
    if (bytes.size() > kMaxListBytes) return Unusable(MessageId::ReceiveTooLarge, {shown}, path);
    return SetRead{ReceivedSet{}, {}};
}

// The refusal of the checksum file at `path` as none: which line, and why.
SetRead NotAChecksumFile(const std::string& path, const ChecksumFileRead& read) {
    MessageId why = MessageId::ChecksumFileNoEntries;
    switch (read.problem) {
        case ChecksumLineProblem::NoDigest:
            why = MessageId::ChecksumLineNoDigest;
            break;
        case ChecksumLineProblem::NoSeparator:
            why = MessageId::ChecksumLineNoSeparator;
            break;
        case ChecksumLineProblem::NoName:
            why = MessageId::ChecksumLineNoName;
            break;
        case ChecksumLineProblem::BadEscape:
            why = MessageId::ChecksumLineBadEscape;
            break;
        case ChecksumLineProblem::None:
        case ChecksumLineProblem::NoEntries:
            break;
    }
    return Unusable(MessageId::ReceiveNotAChecksumFile,
                    {ShownName(path), std::to_string(read.badLine), MessageText(why)}, path);
}

// Why a name read from a checksum file cannot name a file in its folder, or nullopt: it
// must be one path component, not . or .., without a NUL, no longer than a file name. A
// backslash or a colon, which the split never writes into a name, would be path syntax
// where the join script runs (..\x, c:x).
std::optional<MessageId> NameProblem(const std::string& name) {
    if (name.size() > kMaxFileNameBytes) return MessageId::ReceiveNameTooLong;
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\\:\0", 4)) != std::string::npos) {
        return MessageId::ReceiveUnusableName;
    }
    return std::nullopt;
}

// A name for a message: escaped, and only its start when it is too long to be a name.
std::string ShownStart(const std::string& name) {
    if (name.size() <= kMaxFileNameBytes) return ShownName(name);
    return ShownName(name.substr(0, kShownNameStart)) + "...";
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

SetRead RefusedScript(const std::string& path, const JoinScriptRead& read) {
    const std::string shown = ShownName(path);
    if (read.lfLineEnds) return Unusable(MessageId::ReceiveScriptLfLineEnds, {shown}, path);
    const std::string line = std::to_string(read.differingLine);
    if (read.endsBefore)
        return NotASetFile(Unusable(MessageId::ReceiveScriptEndsEarly, {shown, line}, path));
    // A line of another program may be long; a line of the script is at most 1007.
    const std::string text = ShownName(read.differingText.substr(0, 1007));
    return NotASetFile(Unusable(MessageId::ReceiveNotAScript, {shown, line, text}, path));
}

// The digests of the checksum file beside a script (DEST.sha256), which must list the
// script's parts and then the rebuilt file; a set without one is left as it is.
SetRead AddChecksumsBeside(ReceivedSet set) {
    const std::string checksumName = ChecksumFileName(set.destName);
    // A split whose base name leaves no room for this name could not write the file.
    if (checksumName.size() > kMaxFileNameBytes) return SetRead{std::move(set), {}};
    const std::string checksums = set.PathOf(checksumName);
    try {
        if (LookAt(checksums, FollowLinks::No).kind == PathKind::Missing)
            return SetRead{std::move(set), {}};
    } catch (const FileException&) {
        // Left to the read, which reports the system's reason.
    }
    std::string list;
    if (SetRead failed = ReadSmallFile(checksums, list); !failed.set) return failed;
    const ChecksumFileRead entries = ReadChecksumFile(list);
    if (!entries.ok()) return NotAChecksumFile(checksums, entries);
    const bool matches =
        entries.entries.size() == set.partNames.size() + 1 &&
        std::equal(
            set.partNames.begin(), set.partNames.end(), entries.entries.begin(),
            [](const std::string& name, const ChecksumEntry& e) { return e.name == name; }) &&
        entries.entries.back().name == set.sourceName;
    if (!matches) {
        return Unusable(MessageId::ReceiveChecksumsOfOtherSplit,
                        {ShownName(checksums), ShownName(set.scriptPath)}, checksums);
    }
    set.checksumPath = checksums;
    for (std::size_t i = 0; i + 1 < entries.entries.size(); ++i)
        set.partDigests.push_back(entries.entries[i].digest);
    set.sourceDigest = entries.entries.back().digest;
    return SetRead{std::move(set), {}};
}

SetRead FromScript(const std::string& path, const std::string& bytes) {
    const JoinScriptRead read = ReadJoinScript(bytes);
    if (!read.contents) return RefusedScript(path, read);
    const JoinScriptContents& contents = *read.contents;
    if (const auto problem = ScriptNamesProblem(contents)) {
        return Unusable(MessageId::ReceiveUnusableScriptName,
                        {ShownName(path), ShownName(problem->first), MessageText(problem->second)},
                        path);
    }
    // Parts whose names are longer than a file name can be were never written.
    const std::string firstPart = PartFileName(contents.destName, 0);
    if (firstPart.size() > kMaxFileNameBytes)
        return Unusable(MessageId::ReceiveNameTooLong, {ShownName(path), ShownStart(firstPart)},
                        path);
    ReceivedSet set;
    set.folder = FolderOf(path);
    set.scriptPath = path;
    set.sourceName = contents.sourceName;
    set.destName = contents.destName;
    for (std::int32_t part = 0; part < contents.partCount; ++part)
        set.partNames.push_back(PartFileName(contents.destName, part));
    return AddChecksumsBeside(std::move(set));
}

SetRead FromChecksumFile(const std::string& path, const std::string& bytes) {
    const ChecksumFileRead entries = ReadChecksumFile(bytes);
    if (!entries.ok()) return NotASetFile(NotAChecksumFile(path, entries));
    for (const ChecksumEntry& entry : entries.entries) {
        if (const auto problem = NameProblem(entry.name))
            return Unusable(*problem, {ShownName(path), ShownStart(entry.name)}, path);
        // A device there swallows or invents bytes, and a trailing dot or space is dropped
        // there, so that another file would be read or written: refused on every system, as
        // a script's name of either is.
        const auto problem = FileNameProblem(entry.name);
        if (problem == ScriptNameProblem::DeviceName ||
            problem == ScriptNameProblem::TrailingDotOrSpace) {
            return Unusable(
                MessageId::ReceiveUnusableScriptName,
                {ShownName(path), ShownName(entry.name), MessageText(ScriptNameReason(*problem))},
                path);
        }
    }
    // The parts come first, the whole file last: a file that lists only the whole one
    // leaves nothing that must be there.
    if (entries.entries.size() < 2)
        return Unusable(MessageId::ReceiveChecksumsWithoutParts, {ShownName(path)}, path);
    ReceivedSet set;
    set.folder = FolderOf(path);
    set.checksumPath = path;
    for (std::size_t i = 0; i + 1 < entries.entries.size(); ++i) {
        set.partNames.push_back(entries.entries[i].name);
        set.partDigests.push_back(entries.entries[i].digest);
    }
    set.sourceName = entries.entries.back().name;
    set.sourceDigest = entries.entries.back().digest;
    return SetRead{std::move(set), {}};
}

// The bytes of the file given to read a set from; a folder, a file that is not a regular
// one, or one too large to be a list is no list at all.
SetRead ReadGivenFile(const std::string& path, std::string& bytes) {
    SetRead read = ReadSmallFile(path, bytes);
    if (!read.set && read.result.outcome == ReceiveOutcome::Unusable) read.notASetFile = true;
    return read;
}

}  // namespace

std::string ReceivedSet::PathOf(const std::string& name) const {
    return PathInFolder(folder, name);
}

SetRead ReadReceivedSet(const std::string& path, SetFile given) {
    std::string bytes;
    if (SetRead failed = ReadGivenFile(path, bytes); !failed.set) return failed;
    // A join script starts with the line that every script of the split starts with;
    // anything else is read as a checksum file.
    if (given == SetFile::ScriptOnly || bytes.starts_with(kScriptFirstLine))
        return FromScript(path, bytes);
    return FromChecksumFile(path, bytes);
}

SetRead ReadChecksumList(const std::string& path) {
    std::string bytes;
    if (SetRead failed = ReadGivenFile(path, bytes); !failed.set) return failed;
    return FromChecksumFile(path, bytes);
}

}  // namespace tessaron
