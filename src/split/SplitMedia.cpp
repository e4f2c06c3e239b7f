#include "split/SplitMedia.h"

#include <array>
#include <span>
#include <vector>

#include "platform/FileException.h"
#include "platform/Path.h"
#include "split/JoinScript.h"
#include "split/PartRange.h"
#include "split/SetNames.h"

namespace tessaron {

namespace {

// The length of the regular file at `path` that a file of the run replaces; 0 when there
// is none (a link, a folder or a device gives nothing back).
std::uint64_t ReplacedLength(const std::string& path) {
    try {
        const PathInfo info = LookAt(path, FollowLinks::No);
        return info.kind == PathKind::Regular ? info.stamp.length : 0;
    } catch (const FileException&) {
        return 0;
    }
}

}  // namespace

std::uint64_t JoinScriptBytes(const SplitSettings& s) {
    return JoinScriptLength(s.m_strSourceName, s.m_strDestName, s.m_nPartCount);
}

std::string BaseInFolder(const SplitSettings& s, const std::string& folder) {
    return PathInFolder(folder, s.m_strDestName);
}

FolderFit FitInFolder(const SplitSettings& s, const std::string& folder, const std::string& base,
                      std::int32_t firstPart, std::uint64_t companionBytes,
                      std::uint64_t usedBefore) {
    FolderFit fit;
    if (const std::optional<FileSystemRoom> room = RoomIn(folder)) {
        // Room that earlier folders of the same file system take is no room for this one.
        const std::uint64_t free = room->freeBytes > usedBefore ? room->freeBytes - usedBefore : 0;
        fit.room = RoomFigure{free, room->blockBytes};
    }
    // The files on the stack: the checks have held the plan to at most 676 parts, and the
    // room is asked before every split, which is to cost it next to nothing.
    std::array<FileToWrite, 2> fixedFiles{
        {{JoinScriptBytes(s), ReplacedLength(ScriptFileName(base))}}};
    std::size_t fixedCount = 1;
    if (companionBytes > 0)
        fixedFiles[fixedCount++] = {companionBytes, ReplacedLength(ChecksumFileName(base))};
    std::array<FileToWrite, PartSuffix::kCount> partFiles{};
    std::size_t partCount = 0;
    for (std::int32_t part = firstPart; part < s.m_nPartCount && partCount < partFiles.size();
         ++part) {
        // Without a figure nothing is looked at: every part fits.
        const std::uint64_t replaced =
            fit.room ? ReplacedLength(PartFileName(base, part)) : std::uint64_t{0};
        partFiles[partCount++] = {PartRangeOf(s, part).length, replaced};
    }
    const std::span<const FileToWrite> fixed(fixedFiles.data(), fixedCount);
    const std::span<const FileToWrite> parts(partFiles.data(), partCount);
    fit.endPart = firstPart + static_cast<std::int32_t>(PartsThatFit(fit.room, fixed, parts));
    const std::uint64_t block = fit.room ? fit.room->blockBytes : 1;
    AddToNeed(fit.all, fixed, block);
    AddToNeed(fit.all, parts, block);
    AddToNeed(fit.fitting, fixed, block);
    AddToNeed(fit.fitting, parts.first(static_cast<std::size_t>(fit.endPart - firstPart)), block);
    return fit;
}

Message MediaDoneMessage(const SplitSettings& s, const SplitMedia& media, bool withChecksums) {
    if (media.used.size() <= 1)
        return SplitDoneMessage(s.m_nPartCount, s.m_strDestPath, withChecksums);
    std::vector<FolderOfParts> folders;
    for (const Medium& medium : media.used) {
        folders.push_back({medium.folder, PartFileName(s.m_strDestName, medium.firstPart),
                           PartFileName(s.m_strDestName, medium.endPart - 1)});
    }
    return SplitMediaDoneMessage(s.m_nPartCount, s.m_strDestName, folders, withChecksums);
}

Message MediaCancelledMessage(const SplitMedia& media) {
    if (media.finished == 0) return MessageOf(MessageId::SplitCancelled);
    std::string folders;
    for (std::size_t i = 0; i < media.finished && i < media.used.size(); ++i) {
        if (!folders.empty()) folders += ", ";
        folders += media.used[i].folder;
    }
    return MessageWith(MessageId::CliCancelledMedia, {folders});
}

Message NoRoomMessageOf(const std::string& folder, const FolderFit& fit) {
    return NoRoomMessage(folder, fit.all.needed,
                         fit.all.Available(fit.room ? fit.room->freeBytes : 0));
}

}  // namespace tessaron
