// The checks before parts are cut again, against a source that a writer that ignores the
// share mode rewrites in place: the stamp they give the run, and their refusal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "ReceiveSets.h"
#include "platform/File.h"
#include "receive/RecutCheck.h"

namespace tessaron::test {
namespace {

class RecutCheckOfAChangingSource : public testing::Test {
protected:
    void SetUp() override { planned = WriteSourceAndSet(dir.path(), source); }
    TempDir dir;
    const std::string source = PatternBytes(250, 7);
    SplitSettings planned;
};

// The check gives the source's stamp for the run that cuts the parts; a source rewritten in
// place while it is read is refused as changed, whatever its digests.
TEST_F(RecutCheckOfAChangingSource, GivesTheStampOfTheSourceItReadAndRefusesOneWrittenMeanwhile) {
    // Times a second in the past, so that a rewrite's times differ even where the clock that
    // stamps files is coarse.
    const timespec past[2] = {{std::time(nullptr) - 1, 0}, {std::time(nullptr) - 1, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, planned.m_strSourcePath.c_str(), past, 0), 0);
    std::optional<FileStamp> stamp;
    ASSERT_TRUE(CheckRecut(planned, std::vector<std::int32_t>{1}, nullptr, &stamp).ok());
    File file;
    file.Open(planned.m_strSourcePath, OpenMode::ReadDenyWrite);
    EXPECT_EQ(stamp, file.Stamp());
    file.Close();

    // Rewrites the source's first byte with itself at the first report of its read.
    class Rewrite : public ReceiveProgress {
    public:
        explicit Rewrite(std::string path) : m_path(std::move(path)) {}
        ProgressAnswer OnProgress(const ReceiveProgressReport&) override {
            if (!m_done) {
                const int fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
                EXPECT_GE(fd, 0);
                EXPECT_EQ(::pwrite(fd, "\x07", 1, 0), 1);
                ::close(fd);
                m_done = true;
            }
            return ProgressAnswer::Continue;
        }

    private:
        std::string m_path;
        bool m_done = false;
    } rewrite(planned.m_strSourcePath);
    stamp.reset();
    const ReceiveResult result =
        CheckRecut(planned, std::vector<std::int32_t>{1}, &rewrite, &stamp);
    EXPECT_EQ(result.outcome, ReceiveOutcome::Refused);
    EXPECT_EQ(result.message.id, MessageId::SourceModified);
    EXPECT_FALSE(stamp);
}

}  // namespace
}  // namespace tessaron::test
