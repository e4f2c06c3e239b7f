#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "frame/BackgroundRun.h"

namespace tessaron::frame {

// The progress window of a BackgroundRun, as every side shows it: one line that names the
// part being written ("Part 2 of 7: film.avi.ab"), under it the rate and the time left once
// they are known ("95.3 MiB/s  5 s left"), a bar of the bytes done out of all, and the
// button "Отмена". The button, Esc and the close box all ask to cancel; the window stays
// until its owner closes it when the run has ended. A screen reader hears the first line
// as the part changes, at most once a second. What the window shows changes a few times a
// second at most, and the bar only by whole percents, so that the changes that a screen
// reader is told of stay few: a flood of them (the bar and the rate at every look at the
// run) kept it busy with the bar and never let it say a new line.
struct ProgressView {
    std::string line;
    int barSteps = 0;  // 0 to kBarSteps, in whole percents
    std::string barDescription;
};

// The bar counts in steps of this many parts of the whole: a split can hold more bytes than
// a bar's int range.
inline constexpr int kBarSteps = 1000;
// The run shows the progress window once it has lasted this long; shorter runs end without
// it.
inline constexpr std::chrono::milliseconds kShowProgressAfter{500};
// How often the dialog's thread looks at the run's progress, and, once the window shows,
// how often its lines and bar change, and its rate line.
inline constexpr std::chrono::milliseconds kProgressRefresh{50};
inline constexpr std::chrono::milliseconds kProgressShownRefresh{250};
inline constexpr std::chrono::milliseconds kRateRefresh{1000};
// A screen reader hears the line at most this often.
inline constexpr std::chrono::milliseconds kSayLineEvery{1000};

// When the progress window changes, from how long the run has lasted at each look at it
// (every kProgressRefresh, once the run has reported): while the window is not showing it
// takes every look, and it shows once the run has lasted kShowProgressAfter; once it shows,
// its lines and bar change every kProgressShownRefresh at most, its rate line every
// kRateRefresh. The times are given, so that the pacing does not depend on a clock.
class ProgressPacing {
public:
    struct Look {
        bool lines = false;  // show where the run is: its lines and bar
        bool rate = false;   // show its rate
        bool open = false;   // show the window
        friend bool operator==(const Look&, const Look&) = default;
    };
    // A look at the run once it has lasted `lasted`; `shows` tells whether the window shows.
    Look At(std::chrono::milliseconds lasted, bool shows);

private:
    std::chrono::milliseconds m_linesAt = -kProgressShownRefresh;
    std::chrono::milliseconds m_rateAt = -kRateRefresh;
};

// "Part 2 of 7: film.avi.ab"; "File 8 of 8: film.avi" where the steps are files.
std::string ProgressLine(std::int64_t part, std::int64_t partCount, const std::string& partName,
                         bool countsFiles = false);

// What the window shows for `where`. The rate line under it is RateText of EstimateRate
// (split/TransferRate.h), empty while the rate is unknown.
ProgressView ViewOf(const RunProgress& where);

}  // namespace tessaron::frame
