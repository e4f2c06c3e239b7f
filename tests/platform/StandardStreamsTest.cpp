#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/StandardStreams.h"

namespace tessaron {
namespace {

// What a child started without the streams of `closed` finds after the call: 0 when every
// standard stream is open, each closed one on the null device, and the next file it opens
// above them; else the number of the first thing that is wrong.
int ChildWithout(const std::vector<int>& closed, const struct stat& null) {
    for (const int stream : closed) ::close(stream);
    if (!OpenMissingStandardStreams()) return 10;
    for (int stream = 0; stream <= 2; ++stream) {
        struct stat st {};
        if (::fstat(stream, &st) != 0) return 11 + stream;
        const bool wasClosed = std::find(closed.begin(), closed.end(), stream) != closed.end();
        if (wasClosed && (!S_ISCHR(st.st_mode) || st.st_rdev != null.st_rdev)) return 21 + stream;
    }
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC) > 2 ? 0 : 30;
}

TEST(StandardStreams, EachClosedStandardStreamIsGivenTheNullDevice) {
    struct stat null {};
    ASSERT_EQ(::stat("/dev/null", &null), 0);
    const std::vector<std::vector<int>> cases = {{},     {0},    {1},    {2},
                                                 {0, 2}, {1, 2}, {0, 1}, {0, 1, 2}};
    for (const std::vector<int>& closed : cases) {
        SCOPED_TRACE(testing::PrintToString(closed));
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) ::_exit(ChildWithout(closed, null));
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

}  // namespace
}  // namespace tessaron
