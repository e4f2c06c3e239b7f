#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "messages/Catalogue.h"
#include "plan/Room.h"
#include "plan/SplitSettings.h"
#include "platform/File.h"

namespace tessaron {

// Asks, while a split runs, for the folder of the next disk once the disks so far are
// full: the dialog's folder chooser.
class NextFolderChooser {
public:
    virtual ~NextFolderChooser() = default;
    // The folder for the parts from `firstPart` (counted from 0) on; the folder before is
    // complete. nullopt: the user cancelled.
    virtual std::optional<std::string> ChooseNextFolder(std::int32_t firstPart) = 0;
};

// One folder of a set written over several folders, and the parts it holds, [firstPart,
// endPart). Each holds the join script and the checksum file as well.
struct Medium {
    std::string folder;
    std::string base;  // the path that the names of its files extend: DEST, or folder/name
    std::int32_t firstPart = 0;
    std::int32_t endPart = 0;
};

// The folders that a split may write its set over, and what became of them.
struct SplitMedia {
    // The folders, in order, for the parts that do not fit in DEST's folder: their room is
    // checked with DEST's before anything is written.
    std::vector<std::string> continueIn;
    // When the folders above are full: asks for another one (after a question whether to go
    // on); none: the split is refused when its parts do not fit.
    NextFolderChooser* chooser = nullptr;
    // Filled by the run: the folders used, DEST's first, and how many of them are complete
    // (parts, script and companion); a cancelled run left those as they are.
    std::vector<Medium> used;
    std::size_t finished = 0;
};

// The room of a folder for the parts of `s` from `firstPart` on, with the join script and
// `companionBytes` of a companion file, the names of them all extending `base`: each file
// counts whole blocks, and a regular file that it replaces gives its blocks back.
struct FolderFit {
    std::optional<RoomFigure> room;  // none: the file system gives no figure
    std::int32_t endPart = 0;        // the parts from firstPart up to this one fit
    RoomNeed all;                    // what the script, the companion and every part left need
    RoomNeed fitting;                // what the script, the companion and the parts that fit need
};
FolderFit FitInFolder(const SplitSettings& s, const std::string& folder, const std::string& base,
                      std::int32_t firstPart, std::uint64_t companionBytes,
                      std::uint64_t usedBefore = 0);

// The message of a folder that has no room for what `fit` needs.
Message NoRoomMessageOf(const std::string& folder, const FolderFit& fit);

// The base of the part names in a folder after DEST's.
std::string BaseInFolder(const SplitSettings& s, const std::string& folder);

// The line of a whole split that wrote its set (and its checksum file when
// `withChecksums`): in one folder, or over the folders of `media`, with the parts of each.
Message MediaDoneMessage(const SplitSettings& s, const SplitMedia& media, bool withChecksums);

// The line of a cancelled split: its files were removed, or, over several folders, those
// of the folder in progress, the finished ones keeping theirs.
Message MediaCancelledMessage(const SplitMedia& media);

// The bytes of the join script of `s`.
std::uint64_t JoinScriptBytes(const SplitSettings& s);

}  // namespace tessaron
