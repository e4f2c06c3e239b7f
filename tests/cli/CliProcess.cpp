/*
 * Runs tessaron-cli as a child process for the tests, and a second kind of child that holds a file
 * lease. StartedCli's constructor sets up the child's standard streams and forks; Finish drains
 * the output before it waits for the exit status. During setup Fd owns the descriptors, so a throw
 * closes those already open, and Release hands the surviving ones to the object. LeaseHolder talks
 * to its child over two pipes: status bytes come back on one, and closing the other gives up the
 * lease.
 */
#include "CliProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "TestSupport.h"

namespace tessaron::test {

namespace {

// Closes a descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    void Reset(int fd = -1) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }
    int Release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    Fd(Fd&& other) noexcept : m_fd(other.Release()) {}
    // The argument is evaluated first, so on self-assignment m_fd is already -1 when Reset looks
    // at it and the descriptor survives.
    Fd& operator=(Fd&& other) noexcept {
        Reset(other.Release());
        return *this;
    }

private:
    int m_fd;
};

// Close-on-exec keeps the spare pipe ends out of the program; the copies that dup2 makes on
// streams 0 to 2 do not carry the flag.
void MakePipe(Fd& readEnd, Fd& writeEnd) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    readEnd.Reset(fds[0]);
    writeEnd.Reset(fds[1]);
}

// Reads both pipes to their end, whichever the child fills first.
void Drain(int outFd, int errFd, std::string& out, std::string& err) {
    // poll skips negative descriptors. That covers an output pipe whose reader is gone from the
    // start, hence the count of 1, and later each stream that has ended.
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    int open = outFd >= 0 ? 2 : 1;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) throw std::runtime_error("poll failed");
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

// A pseudo-terminal: the master side for the test, the slave side's path for the child.
Fd OpenTerminal() {
    // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal. The slave
    // side can be opened only after grantpt and unlockpt.
    Fd master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (master.get() < 0 || ::grantpt(master.get()) != 0 || ::unlockpt(master.get()) != 0)
        throw std::runtime_error("no pseudo-terminal");
    return master;
}

}  // namespace

// The parent's write ends close when the locals go out of scope here. Were one kept open, Drain
// would never see the end of that stream.
StartedCli::StartedCli(const CliRun& run) {
    Fd outRead, outWrite, errRead, errWrite;
    MakePipe(outRead, outWrite);
    if (run.stderrTerminalColumns) {
        errRead = OpenTerminal();
        errWrite.Reset(::open(::ptsname(errRead.get()), O_RDWR | O_NOCTTY | O_CLOEXEC));
        winsize size{};
        size.ws_row = 24;
        size.ws_col = static_cast<unsigned short>(*run.stderrTerminalColumns);
        if (errWrite.get() < 0 || ::ioctl(errWrite.get(), TIOCSWINSZ, &size) != 0)
            throw std::runtime_error("cannot set up the terminal for standard error");
    } else {
        MakePipe(errRead, errWrite);
    }
    // Closed before the fork, so the child's first write already finds no reader.
    if (run.stdoutReaderGone) outRead.Reset();
    Fd stdinFd;
    Fd terminal;  // the pseudo-terminal's master side, kept open until the child ends
    if (run.terminalInput) {
        terminal = OpenTerminal();
        stdinFd.Reset(::open(::ptsname(terminal.get()), O_RDWR | O_NOCTTY | O_CLOEXEC));
        // The terminal keeps the line until the child reads it.
        const std::string& text = *run.terminalInput;
        if (!text.empty() &&
            ::write(terminal.get(), text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            throw std::runtime_error("cannot type on the pseudo-terminal");
    } else {
        stdinFd.Reset(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    }
    Fd stdoutFile;
    if (run.stdoutPath) stdoutFile.Reset(::open(run.stdoutPath->c_str(), O_WRONLY | O_CLOEXEC));
    if (stdinFd.get() < 0 || (run.stdoutPath && stdoutFile.get() < 0))
        throw std::runtime_error("cannot open the child's standard streams");

    // argv points into these strings, so the vector must not change once the pointers are taken.
    std::vector<std::string> argvText{TESSARON_CLI_PATH};
    argvText.insert(argvText.end(), run.args.begin(), run.args.end());
    std::vector<char*> argv;
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        const int outFd = run.stdoutPath ? stdoutFile.get() : outWrite.get();
        if (::dup2(stdinFd.get(), 0) < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errWrite.get(), 2) < 0 ||
            ::chdir(run.cwd.c_str()) != 0)
            ::_exit(127);
        // Comes after dup2, which would otherwise open the streams again.
        for (const int stream : run.closedStreams) ::close(stream);
        if (run.fileSizeLimit && !test::LimitFileSize(*run.fileSizeLimit)) ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    m_pid = pid;
    m_out = outRead.Release();
    m_err = errRead.Release();
    m_terminal = terminal.Release();
}

StartedCli::~StartedCli() {
    // Closing before the wait matters if Finish was never called: a child blocked on a full pipe
    // then fails its write instead of waiting forever.
    for (int fd : {m_out, m_err, m_terminal})
        if (fd >= 0) ::close(fd);
    if (m_pid > 0) ::waitpid(m_pid, nullptr, 0);
}

CliResult StartedCli::Finish() {
    CliResult result;
    // A pseudo-terminal reports the end of its last writer as an error of the read.
    Drain(m_out, m_err, result.out, result.err);
    int wstatus = 0;
    while (::waitpid(m_pid, &wstatus, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    m_pid = -1;
    // Death by a signal is reported as a shell does, so SIGPIPE (13) gives 141.
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    return result;
}

CliResult RunCli(const CliRun& run) {
    return StartedCli(run).Finish();
}

LeaseHolder::LeaseHolder(const std::string& path, int lease) {
    int toTest[2];
    int fromTest[2];
    if (::pipe2(toTest, O_CLOEXEC) != 0 || ::pipe2(fromTest, O_CLOEXEC) != 0) return;
    m_pid = ::fork();
    if (m_pid == 0) {
        ::close(toTest[0]);
        ::close(fromTest[1]);
        sigset_t io;
        sigemptyset(&io);
        sigaddset(&io, SIGIO);
        // Blocked before the lease is taken, so a break that comes early stays pending for
        // sigtimedwait; by default SIGIO would end the process.
        sigprocmask(SIG_BLOCK, &io, nullptr);
        // A write lease needs the file open for writing.
        const int fd = ::open(path.c_str(), (lease == F_WRLCK ? O_RDWR : O_RDONLY) | O_CLOEXEC);
        const char ok = fd >= 0 && ::fcntl(fd, F_SETLEASE, lease) == 0 ? 'y' : 'n';
        if (::write(toTest[1], &ok, 1) != 1 || ok != 'y') ::_exit(1);
        const timespec patience{30, 0};
        if (sigtimedwait(&io, nullptr, &patience) == SIGIO) {
            const char broken = 'b';
            if (::write(toTest[1], &broken, 1) != 1) ::_exit(1);
            // No byte is ever sent here: the hang-up when the test closes its end is the signal.
            pollfd go{fromTest[0], POLLIN, 0};
            ::poll(&go, 1, 30000);
        }
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        ::_exit(0);
    }
    ::close(toTest[1]);
    ::close(fromTest[0]);
    m_toTest = toTest[0];
    m_release = fromTest[1];
    char ok = 'n';
    // Blocks until the child reports. If it dies first, the read returns 0 and the holder is not
    // ready.
    m_ready = m_pid > 0 && ::read(m_toTest, &ok, 1) == 1 && ok == 'y';
}

LeaseHolder::~LeaseHolder() {
    Release();
    if (m_toTest >= 0) ::close(m_toTest);
    if (m_pid > 0) ::waitpid(m_pid, nullptr, 0);
}

bool LeaseHolder::WaitForOpen() {
    pollfd broken{m_toTest, POLLIN, 0};
    char byte = 0;
    // If the child's wait ran out, the pipe closes without a 'b' and the result is false.
    return ::poll(&broken, 1, 30000) == 1 && ::read(m_toTest, &byte, 1) == 1 && byte == 'b';
}

void LeaseHolder::Release() {
    if (m_release >= 0) ::close(m_release);
    m_release = -1;
}

}  // namespace tessaron::test
