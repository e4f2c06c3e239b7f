/*
 * Turns a run's report into the texts and bar position of the progress window, and decides at each
 * look which of them may change. ViewOf keeps no state, while ProgressPacing remembers when it
 * last let the lines and the rate through.
 */
#include "frame/ProgressView.h"

#include <algorithm>

#include "messages/Catalogue.h"

namespace tessaron::frame {

std::string ProgressLine(std::int64_t part, std::int64_t partCount, const std::string& partName,
                         bool countsFiles) {
    return MessageWith(countsFiles ? MessageId::ProgressFile : MessageId::ProgressPart,
                       {std::to_string(part), std::to_string(partCount), partName})
        .text;
}

ProgressView ViewOf(const RunProgress& where) {
    ProgressView view;
    view.line = ProgressLine(where.part, where.partCount, where.partName, where.countsFiles);
    // An empty source is all done once its last part is.
    std::uint64_t steps = where.part == where.partCount ? kBarSteps : 0;
    // The quotient is 0 until all bytes are done, so the remainder moves the bar: 1 of 3 bytes
    // gives 333 steps, cut to 330 below.
    if (where.bytesTotal > 0)
        steps = where.bytesDone / where.bytesTotal * kBarSteps +
                where.bytesDone % where.bytesTotal * kBarSteps / where.bytesTotal;
    // Whole percents: the bar's changes are each told to a screen reader.
    constexpr std::uint64_t kStepsPerPercent = kBarSteps / 100;
    steps = std::min<std::uint64_t>(steps, kBarSteps) / kStepsPerPercent * kStepsPerPercent;
    view.barSteps = static_cast<int>(steps);
    view.barDescription =
        MessageWith(MessageId::ProgressBarBytes,
                    {std::to_string(where.bytesDone), std::to_string(where.bytesTotal)})
            .text;
    return view;
}

ProgressPacing::Look ProgressPacing::At(std::chrono::milliseconds lasted, bool shows) {
    Look look;
    // Looks at a hidden window move this time on too, so the first wait after it shows counts from
    // the last of them.
    if (!shows || lasted - m_linesAt >= kProgressShownRefresh) {
        m_linesAt = lasted;
        look.lines = true;
    }
    if (!shows || lasted - m_rateAt >= kRateRefresh) {
        m_rateAt = lasted;
        look.rate = true;
    }
    // The window is still hidden at this look, so lines and rate are set with it and the window
    // opens filled in.
    look.open = !shows && lasted >= kShowProgressAfter;
    return look;
}

}  // namespace tessaron::frame
