#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "cli/TextStreams.h"
#include "split/TransferRate.h"

namespace tessaron::cli {

// How a long command shows how far it has come on standard error.
enum class ProgressStyle {
    None,        // nothing (--quiet, or standard error is not a terminal)
    StatusLine,  // one line on the terminal, redrawn in place
    PlainLines,  // one line for each file begun (--progress without a terminal)
};

// Where a command that works through files one after another stands.
struct TransferState {
    std::string name;              // the file being worked on, without its folder
    std::int64_t filesDone = 0;    // files finished
    std::int64_t filesTotal = 0;   // files in all
    std::int64_t fileNumber = 0;   // the file being worked on, from 1
    std::uint64_t bytesDone = 0;   // bytes done in all files
    std::uint64_t bytesTotal = 0;  // bytes in all files
    // What the files are called: parts, or files where a file that is no part is among them.
    bool countsFiles = false;
    // The pass that the plain lines name ("joining", "checking"); empty: none is named.
    std::string pass{};
};

// The text of the status line: the file's name, files (or parts) done of all, bytes done of
// all with units, percent, rate and time left (the last two once EstimateRate can say them).
std::string StatusText(const TransferState& state, std::chrono::steady_clock::duration elapsed);

// The progress of one command on standard error. The status line is redrawn at most ten
// times a second, fitted to the terminal's width so that it never wraps, and cleared by
// Clear(); every other line that the command writes meanwhile must be preceded by Clear()
// so that it starts at the left margin. Plain lines are written once per file begun.
class StatusLine {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // `columns` is the terminal's width (0 when unknown: 80 is assumed).
    StatusLine(TextOut& err, ProgressStyle style, int columns, Clock clock = {});
    ~StatusLine();
    StatusLine(const StatusLine&) = delete;
    StatusLine& operator=(const StatusLine&) = delete;

    void Update(const TransferState& state);
    // Erases the status line if one shows; nothing otherwise.
    void Clear();

    ProgressStyle style() const { return m_style; }

private:
    std::chrono::steady_clock::time_point Now() const;

    TextOut& m_err;
    ProgressStyle m_style;
    std::size_t m_columns;
    Clock m_clock;
    std::chrono::steady_clock::time_point m_start{};
    std::chrono::steady_clock::time_point m_lastDraw{};
    bool m_started = false;
    bool m_showing = false;
    std::int64_t m_lastFileLine = 0;
};

}  // namespace tessaron::cli
