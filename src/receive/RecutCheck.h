#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "plan/SplitSettings.h"
#include "platform/File.h"
#include "receive/ReceiveProgress.h"
#include "receive/ReceiveResult.h"

namespace tessaron {

// The checks before single parts of a split are cut again (`parts`, indexes from 0, of the
// plan `planned` that the run will cut; a plan outside 2 to 676 parts has none to check,
// and is left to the run's checks): each must be a part of the plan (else Unusable);
// and where the first split left its checksum file (DEST.sha256), the source must be the one
// it lists (its digest), cut by the same plan (the parts' names, and the digests of the
// parts to cut, from the source's bytes that the plan gives them), else Refused. Reads the
// whole source; `progress` may cancel it. A source written to while it is read is Refused
// as changed. `checkedSource`, where the source was read, receives its stamp: the run that
// cuts the parts must find the source as it was checked (PartSelection::checkedSource).
ReceiveResult CheckRecut(const SplitSettings& planned, std::span<const std::int32_t> parts,
                         ReceiveProgress* progress,
                         std::optional<FileStamp>* checkedSource = nullptr);

}  // namespace tessaron
