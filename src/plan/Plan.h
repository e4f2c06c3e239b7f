#pragma once

#include <cstdint>
#include <optional>

#include "plan/FormExchange.h"
#include "plan/MessageSink.h"
#include "plan/SplitSettings.h"

namespace tessaron {

// Turns a double into a 32-bit byte or part count by truncation toward zero. Values
// outside the signed 32-bit range saturate to its limits; NaN becomes 0. Never undefined.
std::int32_t TruncateToInt32(double value);

// The number of parts of m_nPartBytes bytes that cover m_qwSourceLength bytes (0 when the
// part bytes are 0); changes nothing.
std::int32_t CountParts(const SplitSettings& s);

// Sets m_dPartSize from m_nPartBytes in the unit m_nUnit.
void ShowPartSizeInUnit(SplitSettings& s);

// The plan derived from the quantity of `derivedFrom` (the one the user has been editing):
// `s` with its part bytes and the other two quantities recomputed for m_qwSourceLength. A mode
// outside the three known ones derives nothing. Reads and writes nothing else.
SplitSettings ComputePlan(const SplitSettings& s, SplitMode derivedFrom);

// Reads the form, recomputes the plan from the mode held in s_nLastMode (the quantity the
// user has been editing), remembers m_nMode in s_nLastMode and writes the form. Without a
// source it only remembers the mode.
void Recalculate(SplitSettings& s, FormExchange& form);

// Reads the form, re-expresses the part size from the unit s_nLastUnit into m_nUnit
// through whole bytes, remembers the unit and writes the form.
void ConvertPartSizeUnit(SplitSettings& s, FormExchange& form);

// Whether the quantity that the part bytes derive from by `derivedFrom` (the part size by
// size, the transfer time by time) gives more than 2,147,483,647 bytes, the largest part:
// the plan then holds the largest part instead, and the size or time shown is not that of
// its parts. By count the part bytes follow from the count; see PartsHoldSource.
bool BeyondLargestPart(const SplitSettings& s, SplitMode derivedFrom);

// Whether m_nPartCount parts of m_nPartBytes bytes hold the whole source. A count entered
// for a source of more than 2,147,483,647 bytes a part gives parts of the largest size
// that leave the source's last bytes out.
bool PartsHoldSource(const SplitSettings& s);

// The refusal of a plan's count: more than 676 parts (one two-letter suffix each) or fewer
// than 2; nullopt for 2 to 676.
std::optional<MessageId> CountRefusal(const SplitSettings& s);

// The first refusal that a split meets with the plan `s` as computed from `derivedFrom`, in
// the split's order and without the question above 50 parts: a part beyond the largest,
// the count, parts that do not hold the source. nullopt when the plan may be split.
std::optional<MessageId> PlanRefusal(const SplitSettings& s, SplitMode derivedFrom);

// What the checks before a split decided.
enum class PlanVerdict {
    Accepted,
    Refused,   // a path missing, or too many or too few parts
    Declined,  // the user answered No to the question above 50 parts
};

// Decides whether the plan may be split: both paths chosen, a fresh recalculation, a part
// size within the largest part, 2 to 676 parts, and the user's Yes above 50 parts. Shows
// its own messages.
PlanVerdict CheckPlan(SplitSettings& s, FormExchange& form, MessageSink& messages);
// Whether CheckPlan accepts the plan.
bool CheckBeforeSplit(SplitSettings& s, FormExchange& form, MessageSink& messages);

}  // namespace tessaron
