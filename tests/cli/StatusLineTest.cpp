// The terminal status line of long commands: its text, its units, its fitting to the
// terminal's width and how often it is redrawn, with a clock that the test moves.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "cli/StatusLine.h"

namespace tessaron::cli {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr std::uint64_t kMiB = 1024 * 1024;

// A state holds the name, the parts finished, their total, the number of the current one, the
// bytes done and their total, then optionally whether files are counted and the name of the pass.
// The text uses neither the file's name nor the pass.
TEST(StatusLine, TheTextSaysPartsBytesPercentAndOnceItCanRateAndTimeLeft) {
    // The time left is the remaining bytes over the average rate: 2 MiB in 2 s is 1.0 MiB/s, so
    // the other 8 MiB take 8 s, and 65 MiB at that rate take 1:05. Percentages round down, 1 of 66
    // being 1%. With no time elapsed or no bytes moved there is no rate, and an empty source takes
    // its percentage from its parts.
    const struct {
        const char* name;
        TransferState state;
        milliseconds elapsed;
        const char* text;
    } cases[] = {
        {"at the start, no rate yet",
         {"film.avi.aa", 0, 7, 1, 0, 10 * kMiB},
         milliseconds(0),
         "0 of 7 parts  0 B of 10.0 MiB  0%"},
        {"rate and seconds left",
         {"film.avi.ab", 1, 7, 2, 2 * kMiB, 10 * kMiB},
         seconds(2),
         "1 of 7 parts  2.0 MiB of 10.0 MiB  20%  1.0 MiB/s  8 s left"},
        {"minutes left",
         {"p.ab", 1, 7, 2, 1 * kMiB, 66 * kMiB},
         seconds(1),
         "1 of 7 parts  1.0 MiB of 66.0 MiB  1%  1.0 MiB/s  1:05 left"},
        {"hours left",
         {"p.ab", 1, 7, 2, 1024, 3601 * 1024},
         seconds(1),
         "1 of 7 parts  1.0 KiB of 3.5 MiB  0%  1.0 KiB/s  1:00:00 left"},
        {"all done",
         {"p.ac", 3, 3, 3, 10, 10},
         seconds(1),
         "3 of 3 parts  10 B of 10 B  100%  10 B/s  0 s left"},
        {"an empty source is done by its parts",
         {"p.ac", 3, 3, 3, 0, 0},
         seconds(1),
         "3 of 3 parts  0 B of 0 B  100%"},
        {"the rebuilt file among the files",
         {"src.bin", 3, 4, 4, 10, 20, true, "checking"},
         milliseconds(0),
         "3 of 4 files  10 B of 20 B  50%"},
    };
    for (const auto& c : cases) EXPECT_EQ(StatusText(c.state, c.elapsed), c.text) << c.name;
}

// A clock that the test sets.
struct TestClock {
    std::chrono::steady_clock::time_point now{};
    StatusLine::Clock Function() {
        // The function reads `now` through `this` at each call, so moving `now` moves the time the
        // status line sees. The TestClock must therefore stay in place and outlive the StatusLine
        // that uses it.
        return [this] { return now; };
    }
};

// The drawings of the status line in what it wrote: the texts between "\r" and "\x1b[K".
std::vector<std::string> Drawings(const std::string& written) {
    std::vector<std::string> drawn;
    // The search resumes at the erase sequence, so "\rab\x1b[K\r\x1b[K" gives "ab" and then "",
    // the second being a clearing. Without an erase sequence the rest of the text is taken and the
    // loop ends.
    for (std::size_t at = 0; (at = written.find('\r', at)) != std::string::npos;) {
        const std::size_t end = written.find("\x1b[K", at);
        drawn.push_back(written.substr(at + 1, end - at - 1));
        at = end;
    }
    return drawn;
}

TEST(StatusLine, ItIsRedrawnAtMostTenTimesASecondAndClearedOnce) {
    StringOut err;
    TestClock clock;
    {
        // The line is destroyed before the drawings are counted, so anything its destructor wrote
        // would count too.
        StatusLine line(err, ProgressStyle::StatusLine, 80, clock.Function());
        // A report every 10 ms for one second.
        for (int i = 0; i <= 100; ++i) {
            // The clock moves after each report, so the 101 reports fall at 0, 10, ... 1000 ms.
            // The first is drawn at once, then those at 100, 200, ... 1000 ms: a gap of exactly
            // 100 ms is enough.
            line.Update({"p.aa", 0, 2, 1, static_cast<std::uint64_t>(i), 200});
            clock.now += milliseconds(10);
        }
        line.Clear();
        line.Clear();  // nothing more to erase
        EXPECT_TRUE(err.str().ends_with("\r\x1b[K"));
    }
    const std::vector<std::string> drawn = Drawings(err.str());
    // Ten redraws after the first, and the clearing (an empty drawing).
    EXPECT_EQ(drawn.size(), 12u) << err.str();
    EXPECT_EQ(drawn.front(), "tessaron-cli: p.aa  0 of 2 parts  0 B of 200 B  0%");
    EXPECT_EQ(drawn.back(), "");
    // A line break would leave the old drawing behind on the terminal instead of overwriting it.
    EXPECT_EQ(err.str().find('\n'), std::string::npos);
}

TEST(StatusLine, ALineWiderThanTheTerminalShortensTheNameFromItsStart) {
    const TransferState state{"a-rather-long-name-of-a-film.avi.ab", 1, 7, 2, 2 * kMiB, 10 * kMiB};
    // The drawn line stays one column short of the width: 69 characters at 70 columns and 29 at
    // 30. The ellipsis counts as one column, though it is several bytes in UTF-8.
    const struct {
        int columns;
        const char* drawn;
    } cases[] = {
        {200,
         "tessaron-cli: a-rather-long-name-of-a-film.avi.ab  1 of 7 parts  2.0 MiB of 10.0 "
         "MiB  20%"},
        {70, "tessaron-cli: \u2026-a-film.avi.ab  1 of 7 parts  2.0 MiB of 10.0 MiB  20%"},
        // Too narrow for the name: the line is cut, and still fits.
        {30, "tessaron-cli: a-rather-long-n"},
    };
    for (const auto& c : cases) {
        StringOut err;
        TestClock clock;
        StatusLine line(err, ProgressStyle::StatusLine, c.columns, clock.Function());
        // The clock never moves here, so the single report is drawn at once and shows no rate.
        line.Update(state);
        const std::vector<std::string> drawn = Drawings(err.str());
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0], c.drawn) << c.columns;
    }
}

TEST(StatusLine, PlainLinesNameEachFileOnceWithItsPassAndNoneShowsNothing) {
    const struct {
        bool countsFiles;
        const char* pass;
        const char* lines;
    } cases[] = {
        {false, "", "tessaron-cli: part 1 of 2: p.aa\ntessaron-cli: part 2 of 2: p.ab\n"},
        {false, "joining",
         "tessaron-cli: joining part 1 of 2: p.aa\ntessaron-cli: joining part 2 of 2: p.ab\n"},
        {true, "checking",
         "tessaron-cli: checking file 1 of 2: p.aa\ntessaron-cli: checking file 2 of 2: p.ab\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        StringOut plain, none;
        StatusLine lines(plain, ProgressStyle::PlainLines, 0);
        StatusLine nothing(none, ProgressStyle::None, 0);
        // Both styles get the same reports. The second and fourth only move the bytes or parts of
        // a file already named, so they must add no line; the number printed is that of the
        // current part, not of the finished ones.
        for (StatusLine* line : {&lines, &nothing}) {
            for (const TransferState& state :
                 {TransferState{"p.aa", 0, 2, 1, 0, 10}, TransferState{"p.aa", 0, 2, 1, 5, 10},
                  TransferState{"p.ab", 1, 2, 2, 5, 10}, TransferState{"p.ab", 2, 2, 2, 10, 10}}) {
                TransferState named = state;
                named.countsFiles = c.countsFiles;
                named.pass = c.pass;
                line->Update(named);
            }
            // Clearing must write nothing in these styles, as there is no drawing to erase and the
            // output is compared whole.
            line->Clear();
        }
        EXPECT_EQ(plain.str(), c.lines);
        EXPECT_EQ(none.str(), "");
    }
}

}  // namespace
}  // namespace tessaron::cli
