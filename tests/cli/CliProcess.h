#pragma once

#include <sys/types.h>
#include <cstdint>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tessaron::test {

// What one run of tessaron-cli left: its exit status and everything it wrote.
struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
    friend bool operator==(const CliResult&, const CliResult&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const CliResult& r) {
    return os << "{status " << r.status << ", out \"" << r.out << "\", err \"" << r.err << "\"}";
}

struct CliRun {
    std::vector<std::string> args;
    std::string cwd = ".";
    // Without a terminal, standard input is /dev/null; with one, standard input is a
    // pseudo-terminal whose input is this text.
    std::optional<std::string> terminalInput = std::nullopt;
    // Standard output goes to this file instead of a pipe.
    std::optional<std::string> stdoutPath = std::nullopt;
    // Standard error is a pseudo-terminal of this many columns instead of a pipe; what it
    // receives is read from its other side, as the terminal's line discipline passes it.
    std::optional<int> stderrTerminalColumns = std::nullopt;
    // Standard output is a pipe whose reading end is already closed.
    bool stdoutReaderGone = false;
    // The limit on the size of the files it writes (as `ulimit -f`), in bytes.
    std::optional<std::uint64_t> fileSizeLimit = std::nullopt;
    // Standard streams (0, 1, 2) that it is started without, as by `2>&-`; what it writes
    // there is lost.
    std::vector<int> closedStreams = {};
};

// A tessaron-cli started and not yet waited for.
class StartedCli {
public:
    explicit StartedCli(const CliRun& run);
    ~StartedCli();
    StartedCli(const StartedCli&) = delete;
    StartedCli& operator=(const StartedCli&) = delete;

    int pid() const { return m_pid; }
    // Reads all it writes until it ends, and waits for it.
    CliResult Finish();

private:
    int m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    int m_terminal = -1;  // the master side of a pseudo-terminal for standard input
};

// Runs the built tessaron-cli (fork and exec, pipes for its output) and waits for it.
CliResult RunCli(const CliRun& run);
inline CliResult RunCli(std::vector<std::string> args, std::string cwd = ".") {
    CliRun run;
    run.args = std::move(args);
    run.cwd = std::move(cwd);
    return RunCli(run);
}

// Another process that holds a lease on `path`: F_RDLCK, and whoever opens it for writing
// waits until the lease is given up; F_WRLCK, and so does whoever opens it at all. It tells
// the test when such an open has begun and gives the lease up when the test says so; every
// wait is bounded.
class LeaseHolder {
public:
    LeaseHolder(const std::string& path, int lease);
    ~LeaseHolder();
    LeaseHolder(const LeaseHolder&) = delete;
    LeaseHolder& operator=(const LeaseHolder&) = delete;

    bool ready() const { return m_ready; }
    // Waits until another process has begun to open the file as the lease keeps it from.
    bool WaitForOpen();
    void Release();

private:
    pid_t m_pid = -1;
    int m_toTest = -1;
    int m_release = -1;
    bool m_ready = false;
};

}  // namespace tessaron::test
