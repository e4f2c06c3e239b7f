#include "plan/Plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessaron {

namespace {

// Part size to bytes before truncation: the product with the unit's byte count. A unit
// outside the three known ones (only a form with no unit button checked can give one)
// counts as bytes.
double PartSizeProduct(double partSize, SizeUnit unit) {
    switch (unit) {
        case Kilobytes:
            return partSize * 1024.0;
        case Megabytes:
            return partSize * 1000000.0;
        case Bytes:
        default:
            return partSize;
    }
}

std::int32_t PartSizeToBytes(double partSize, SizeUnit unit) {
    return TruncateToInt32(PartSizeProduct(partSize, unit));
}

// The bytes of one part of the transfer time: time times rate first, then that product
// times 60,000; before truncation.
double TimeProduct(double minutes, double kbps) {
    return (minutes * kbps) * 60000.0;
}

// Transfer time of one part in minutes: one unit of rate is 1,000 bytes per second, so
// 60,000 bytes per minute; the product is formed before the division.
double TransferMinutes(std::int32_t partBytes, double kbps) {
    if (kbps == 0) return 0;
    return static_cast<double>(partBytes) / (kbps * 60000.0);
}

// The smallest integer not below the double quotient of the unsigned size and a signed
// divisor, brought into the 32-bit range. A size below 2^53 (every size a run can have)
// enters the double exactly, and the quotient by a 32-bit divisor then rounds to no
// integer below the exact quotient when that is not whole, so its ceiling is the exact
// ceiling. Larger sizes round as they enter; their count saturates all the same.
std::int32_t CeilQuotient(std::uint64_t size, std::int32_t divisor) {
    return TruncateToInt32(std::ceil(static_cast<double>(size) / static_cast<double>(divisor)));
}

}  // namespace

std::int32_t TruncateToInt32(double value) {
    constexpr double kMin = -2147483648.0;  // exactly representable
    constexpr double kMaxPlusOne = 2147483648.0;
    if (std::isnan(value)) return 0;
    if (value <= kMin) return std::numeric_limits<std::int32_t>::min();
    if (value >= kMaxPlusOne) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);  // truncates toward zero, in range
}

std::int32_t CountParts(const SplitSettings& s) {
    if (s.m_nPartBytes == 0) return 0;
    return CeilQuotient(s.m_qwSourceLength, s.m_nPartBytes);
}

void ShowPartSizeInUnit(SplitSettings& s) {
    const double bytes = static_cast<double>(s.m_nPartBytes);
    switch (s.m_nUnit) {
        case Kilobytes:
            s.m_dPartSize = bytes * 0.0009765625;  // exactly 1/1024
            break;
        case Megabytes:
            // A product with the double nearest to one millionth, not a division.
            s.m_dPartSize = bytes * 0.000001;
            break;
        case Bytes:
        default:
            s.m_dPartSize = bytes;
            break;
    }
}

SplitSettings ComputePlan(const SplitSettings& settings, SplitMode derivedFrom) {
    SplitSettings s = settings;
    switch (derivedFrom) {
        case BySize:
            s.m_nPartBytes = PartSizeToBytes(s.m_dPartSize, s.m_nUnit);
            s.m_nPartCount = CountParts(s);
            s.m_dMinutes = TransferMinutes(s.m_nPartBytes, s.m_dKbps);
            break;
        case ByCount:
            s.m_nPartBytes =
                s.m_nPartCount == 0 ? 0 : CeilQuotient(s.m_qwSourceLength, s.m_nPartCount);
            s.m_dMinutes = TransferMinutes(s.m_nPartBytes, s.m_dKbps);
            ShowPartSizeInUnit(s);
            break;
        case ByTime:
            s.m_nPartBytes = TruncateToInt32(TimeProduct(s.m_dMinutes, s.m_dKbps));
            s.m_nPartCount = CountParts(s);
            ShowPartSizeInUnit(s);
            break;
        default:
            // No mode button was checked at the last recalculation: nothing to derive from.
            break;
    }
    return s;
}

void Recalculate(SplitSettings& s, FormExchange& form) {
    // An invalid field has been reported by the read; the plan goes on with what it left.
    (void)form.ReadForm();
    if (s.m_strSourcePath.empty()) {
        s_nLastMode = s.m_nMode;
        return;
    }
    // The computation follows the mode that was in force until now, whose field the user
    // has been editing, not the mode just selected.
    s = ComputePlan(s, s_nLastMode);
    s_nLastMode = s.m_nMode;
    form.WriteForm();
}

void ConvertPartSizeUnit(SplitSettings& s, FormExchange& form) {
    (void)form.ReadForm();
    // The part size on the form is still expressed in the unit of the last conversion.
    s.m_nPartBytes = PartSizeToBytes(s.m_dPartSize, s_nLastUnit);
    ShowPartSizeInUnit(s);
    s_nLastUnit = s.m_nUnit;
    form.WriteForm();
}

bool BeyondLargestPart(const SplitSettings& s, SplitMode derivedFrom) {
    // The truncation keeps a product below 2^31 and brings any other down to the largest
    // part; a product that is no number gives no bytes and so no parts.
    constexpr double kBeyond = 2147483648.0;
    switch (derivedFrom) {
        case BySize:
            return PartSizeProduct(s.m_dPartSize, s.m_nUnit) >= kBeyond;
        case ByTime:
            return TimeProduct(s.m_dMinutes, s.m_dKbps) >= kBeyond;
        default:
            return false;
    }
}

bool PartsHoldSource(const SplitSettings& s) {
    const auto partBytes = static_cast<std::uint64_t>(std::max<std::int32_t>(s.m_nPartBytes, 0));
    const auto parts = static_cast<std::uint64_t>(std::max<std::int32_t>(s.m_nPartCount, 0));
    // At most 2^31 - 1 bytes times 2^31 - 1 parts: the product fits 64 bits.
    return partBytes * parts >= s.m_qwSourceLength;
}

std::optional<MessageId> CountRefusal(const SplitSettings& s) {
    // 676 = 26 * 26, the number of two-letter part suffixes.
    if (s.m_nPartCount > 676) return MessageId::TooManyParts;
    if (s.m_nPartCount < 2) return MessageId::MoreThanOnePart;
    return std::nullopt;
}

std::optional<MessageId> PlanRefusal(const SplitSettings& s, SplitMode derivedFrom) {
    if (BeyondLargestPart(s, derivedFrom)) return MessageId::PartTooLarge;
    if (const auto refusal = CountRefusal(s)) return refusal;
    if (!PartsHoldSource(s)) return MessageId::PartsTooSmall;
    return std::nullopt;
}

PlanVerdict CheckPlan(SplitSettings& s, FormExchange& form, MessageSink& messages) {
    (void)form.ReadForm();
    if (s.m_strSourcePath.empty()) {
        messages.ShowMessage(MessageOf(MessageId::ChooseInput), MessageKind::Warning);
        return PlanVerdict::Refused;
    }
    if (s.m_strDestPath.empty()) {
        messages.ShowMessage(MessageOf(MessageId::ChooseOutput), MessageKind::Warning);
        return PlanVerdict::Refused;
    }
    // The recalculation derives from the mode in force until now, and then remembers the
    // one selected.
    const SplitMode derivedFrom = s_nLastMode;
    Recalculate(s, form);
    // A part size brought down to the largest part gives a count of parts that are not
    // the size shown: it is refused before the count is looked at.
    if (BeyondLargestPart(s, derivedFrom)) {
        messages.ShowMessage(MessageOf(MessageId::PartTooLarge), MessageKind::Error);
        return PlanVerdict::Refused;
    }
    // Too many parts are refused before the question, too few after it; no count is both
    // above 50 and below 2, so one look serves both.
    if (const auto refusal = CountRefusal(s)) {
        messages.ShowMessage(MessageOf(*refusal), MessageKind::Error);
        return PlanVerdict::Refused;
    }
    if (s.m_nPartCount > 50 &&
        messages.ShowMessage(MessageOf(MessageId::Over50Parts), MessageKind::WarningYesNo) !=
            MessageAnswer::Yes) {
        return PlanVerdict::Declined;
    }
    return PlanVerdict::Accepted;
}

bool CheckBeforeSplit(SplitSettings& s, FormExchange& form, MessageSink& messages) {
    return CheckPlan(s, form, messages) == PlanVerdict::Accepted;
}

}  // namespace tessaron
