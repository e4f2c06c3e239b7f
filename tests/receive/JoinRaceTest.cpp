// A second process that can write the output's folder tries to take over a join: it
// watches the folder and, the moment a temporary name of the join appears there, swaps a
// symbolic link to a file of its choice in at that name. The join must neither write
// through that link nor publish it as its output.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "ReceiveSets.h"
#include "receive/Join.h"

namespace tessaron::test {
namespace {

// The other process: reports on its pipe "seen NAME" for every name that appears in
// `folder`, and "swapped NAME" once it has put a link to `victim` at a temporary name.
class Racer {
public:
    Racer(const std::string& folder, const std::string& victim) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            Run(folder, victim, fds[1]);
        }
        ::close(fds[1]);
        m_from = fds[0];
        m_ready = ReadLine() == "ready";
    }
    ~Racer() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_from >= 0) ::close(m_from);
    }
    Racer(const Racer&) = delete;
    Racer& operator=(const Racer&) = delete;

    bool ready() const { return m_ready; }

    // The next line it reports, "" when none comes within 10 seconds.
    std::string ReadLine() {
        std::string line;
        char c = 0;
        pollfd p{m_from, POLLIN, 0};
        while (::poll(&p, 1, 10000) == 1 && ::read(m_from, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }

    // Every line it has reported so far, without waiting.
    std::string Drain() {
        std::string all;
        pollfd p{m_from, POLLIN, 0};
        char buffer[512];
        while (::poll(&p, 1, 0) == 1) {
            const ssize_t n = ::read(m_from, buffer, sizeof buffer);
            if (n <= 0) break;
            all.append(buffer, static_cast<std::size_t>(n));
        }
        return all;
    }

private:
    [[noreturn]] static void Run(const std::string& folder, const std::string& victim, int to) {
        const auto say = [to](const std::string& text) {
            const std::string line = text + "\n";
            if (::write(to, line.data(), line.size()) < 0) ::_exit(1);
        };
        const int watch = ::inotify_init1(0);
        if (watch < 0 || ::inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0)
            ::_exit(1);
        say("ready");
        alignas(inotify_event) char events[4096];
        for (;;) {
            const ssize_t n = ::read(watch, events, sizeof events);
            if (n <= 0) ::_exit(1);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                const std::string name = event->len ? event->name : "";
                if (name.empty() || name == ".swap") continue;
                say("seen " + name);
                if (!name.starts_with(".tessaron-join-")) continue;
                const std::string swap = folder + "/.swap";
                if (::symlink(victim.c_str(), swap.c_str()) == 0 &&
                    ::rename(swap.c_str(), (folder + "/" + name).c_str()) == 0) {
                    say("swapped " + name);
                }
            }
        }
    }

    pid_t m_pid = -1;
    int m_from = -1;
    bool m_ready = false;
};

// Holds the join at its first report until the racer has swapped its link in.
class WaitForSwap : public ReceiveProgress {
public:
    explicit WaitForSwap(Racer& racer) : m_racer(racer) {}
    ProgressAnswer OnProgress(const ReceiveProgressReport&) override {
        while (!m_swapped) {
            const std::string line = m_racer.ReadLine();
            if (line.empty()) break;
            m_swapped = line.starts_with("swapped ");
        }
        return ProgressAnswer::Continue;
    }
    bool swapped() const { return m_swapped; }

private:
    Racer& m_racer;
    bool m_swapped = false;
};

struct RaceFolders {
    TempDir dir;
    std::string source = PatternBytes(2500, 8);
    RaceFolders() {
        ::mkdir((dir / "parts").c_str(), 0755);
        ::mkdir((dir / "out").c_str(), 0755);
        WriteFileBytes(dir / "victim", "victim");
        // Without checksums the first report is that of the copy, once the file is made.
        WriteSet(dir / "parts", source, 1000, false);
    }
};

// A join whose file has a name of its own meanwhile: the link swapped in at that name
// receives no byte, and the join fails instead of publishing it.
TEST(JoinRace, ALinkSwappedInAtTheTemporaryNameIsNeitherWrittenNorPublished) {
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "with --force" : "without --force");
        RaceFolders f;
        Racer racer(f.dir / "out", f.dir / "victim");
        ASSERT_TRUE(racer.ready());
        WaitForSwap wait(racer);
        const JoinResult result =
            Join(SetIn(f.dir / "parts"), JoinRequest{f.dir / "out", replace, TemporaryName::Always},
                 &wait);
        ASSERT_TRUE(wait.swapped());
        EXPECT_EQ(result.outcome, ReceiveOutcome::FileFailure) << result.message.text;
        EXPECT_EQ(result.message.id, MessageId::JoinOutputChanged);
        EXPECT_EQ(ReadFileBytes(f.dir / "victim"), "victim");
        struct stat st {};
        EXPECT_NE(::lstat((f.dir / "out/src.bin").c_str(), &st), 0);
    }
}

// Where the file system allows a file without a name, no name of the join's appears in the
// output's folder before the output itself, with --force too.
TEST(JoinRace, AFileWithoutANameOffersNothingToSwap) {
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "with --force" : "without --force");
        RaceFolders f;
        if (replace) WriteFileBytes(f.dir / "out/src.bin", "old");
        Racer racer(f.dir / "out", f.dir / "victim");
        ASSERT_TRUE(racer.ready());
        const JoinResult result =
            Join(SetIn(f.dir / "parts"),
                 JoinRequest{f.dir / "out", replace, TemporaryName::WhereNeeded}, nullptr);
        ASSERT_TRUE(result.ok()) << result.message.text;
        EXPECT_EQ(ReadFileBytes(f.dir / "out/src.bin"), f.source);
        EXPECT_EQ(racer.ReadLine(), "seen src.bin");
        EXPECT_EQ(racer.Drain(), "");
        EXPECT_EQ(ReadFileBytes(f.dir / "victim"), "victim");
    }
}

}  // namespace
}  // namespace tessaron::test
