#include "cli/StatusLine.h"

#include "cli/TerminalMessages.h"

namespace tessaron::cli {

namespace {

using std::chrono::milliseconds;

// Redraws of the status line are at least this far apart.
constexpr milliseconds kRedrawInterval{100};

// Characters of UTF-8 text as a terminal counts them (continuation bytes take no column).
std::size_t Columns(const std::string& text) {
    std::size_t n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) ++n;
    return n;
}

// The last `columns` characters of `text`, cut at a character boundary.
std::string LastColumns(const std::string& text, std::size_t columns) {
    std::size_t at = text.size();
    for (std::size_t seen = 0; at > 0 && seen < columns;) {
        --at;
        if ((static_cast<unsigned char>(text[at]) & 0xC0u) != 0x80u) ++seen;
    }
    return text.substr(at);
}

// The first `columns` characters of `text`, cut at a character boundary.
std::string FirstColumns(const std::string& text, std::size_t columns) {
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0u) != 0x80u && seen++ == columns) break;
    }
    return text.substr(0, at);
}

// The text after the name, and the line with the name shortened from its start so that
// the whole fits `width` columns.
std::string FitLine(const std::string& name, const std::string& rest, std::size_t width) {
    const std::string whole = kProgramPrefix + name + "  " + rest;
    if (Columns(whole) <= width) return whole;
    const std::size_t fixed = Columns(kProgramPrefix) + 2 + Columns(rest);
    // Keep at least a few characters of the name's end, which tells the parts apart.
    constexpr std::size_t kMinName = 4;
    if (fixed + kMinName <= width)
        return kProgramPrefix + ("\u2026" + LastColumns(name, width - fixed - 1)) + "  " + rest;
    return FirstColumns(whole, width);
}

}  // namespace

std::string StatusText(const TransferState& state, std::chrono::steady_clock::duration elapsed) {
    std::string text = std::to_string(state.filesDone) + " of " + std::to_string(state.filesTotal) +
                       (state.countsFiles ? " files  " : " parts  ") +
                       FormatBytes(state.bytesDone) + " of " + FormatBytes(state.bytesTotal);
    std::uint64_t percent = 100;
    if (state.bytesTotal > 0) {
        percent = state.bytesDone * 100 / state.bytesTotal;
    } else if (state.filesTotal > 0) {
        percent = static_cast<std::uint64_t>(state.filesDone * 100 / state.filesTotal);
    }
    text += "  " + std::to_string(percent) + "%";
    if (const auto rate = EstimateRate(state.bytesDone, state.bytesTotal, elapsed))
        text += "  " + RateText(*rate);
    return text;
}

StatusLine::StatusLine(TextOut& err, ProgressStyle style, int columns, Clock clock)
    : m_err(err),
      m_style(style),
      // The last column is left free: writing into it wraps the line on many terminals.
      m_columns(columns > 1 ? static_cast<std::size_t>(columns) - 1 : 79),
      m_clock(std::move(clock)) {}

StatusLine::~StatusLine() {
    Clear();
}

std::chrono::steady_clock::time_point StatusLine::Now() const {
    return m_clock ? m_clock() : std::chrono::steady_clock::now();
}

void StatusLine::Update(const TransferState& state) {
    switch (m_style) {
        case ProgressStyle::None:
            return;
        case ProgressStyle::PlainLines:
            if (state.fileNumber != m_lastFileLine && state.fileNumber > 0) {
                m_lastFileLine = state.fileNumber;
                m_err << kProgramPrefix << state.pass << (state.pass.empty() ? "" : " ")
                      << (state.countsFiles ? "file " : "part ") << std::to_string(state.fileNumber)
                      << " of " << std::to_string(state.filesTotal) << ": " << state.name << '\n';
                m_err.Flush();
            }
            return;
        case ProgressStyle::StatusLine:
            break;
    }
    const auto now = Now();
    if (!m_started) {
        m_started = true;
        m_start = now;
    } else if (now - m_lastDraw < kRedrawInterval) {
        return;
    }
    m_lastDraw = now;
    m_err << "\r" << FitLine(state.name, StatusText(state, now - m_start), m_columns) << "\x1b[K";
    m_err.Flush();
    m_showing = true;
}

void StatusLine::Clear() {
    if (!m_showing) return;
    m_showing = false;
    m_err << "\r\x1b[K";
    m_err.Flush();
}

}  // namespace tessaron::cli
