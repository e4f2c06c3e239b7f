// The peak memory of a plain split, as the system counts it for the process (its largest
// resident set), at the most parts a set can have and at two.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace tessaron::test {
namespace {

// A plain split holds less than this at any part size.
constexpr long kPeakKiB = 4096;

// Runs tessaron-cli with `args`, its standard streams on the null device, and returns its
// exit status and its peak resident memory in KiB.
std::pair<int, long> RunCliMeasured(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string program = TESSARON_CLI_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies(args);
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return {-1, 0};
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        const int null = ::open("/dev/null", O_RDWR);
        for (int stream = 0; stream <= 2; ++stream) ::dup2(null, stream);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) return {-1, 0};
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

TEST(CliMemory, APlainSplitHoldsUnderFourMiBAtAnyPartCount) {
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a debug or sanitized build holds more than the program that is shipped";
#endif
    TempDir dir;
    WriteFileBytes(dir / "data.bin", std::string(676 * 1000 + 7, 'x'));
    const struct {
        const char* name;
        std::vector<std::string> sizing;
        std::size_t files;
    } cases[] = {
        {"676 parts", {"--count", "676"}, 676 + 1},
        {"2 parts", {"--size", "676000", "--unit", "bytes"}, 2 + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir out;
        std::vector<std::string> args = {"split", dir / "data.bin", out / "part", "--yes"};
        args.insert(args.end(), c.sizing.begin(), c.sizing.end());
        const auto [status, peakKiB] = RunCliMeasured(args);
        ASSERT_EQ(status, 0);
        const std::filesystem::directory_iterator written(out.path());
        EXPECT_EQ(static_cast<std::size_t>(std::distance(begin(written), end(written))), c.files);
        EXPECT_LT(peakKiB, kPeakKiB);
    }
}

}  // namespace
}  // namespace tessaron::test
