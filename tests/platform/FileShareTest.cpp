// The share modes of the file layer, the same on every system: readers share a source,
// and a part keeps every other opener out.
#include <gtest/gtest.h>

#include <string>

#include "FailureOf.h"
#include "TestSupport.h"
#include "platform/File.h"
#include "platform/FileException.h"

namespace tessaron {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

TEST(File, ShareModesLetReadersShareAndKeepEveryoneElseOut) {
    const struct {
        OpenMode first;
        OpenMode second;
        bool secondOpens;
    } cases[] = {
        {OpenMode::ReadDenyWrite, OpenMode::ReadDenyWrite, true},
        {OpenMode::ReadDenyWrite, OpenMode::CreateExclusive, false},
        {OpenMode::CreateExclusive, OpenMode::ReadDenyWrite, false},
        {OpenMode::CreateExclusive, OpenMode::CreateExclusive, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.first) << " then " << static_cast<int>(c.second));
        TempDir dir;
        const std::string path = dir / "shared";
        WriteFileBytes(path, "keep me");
        File first;
        first.Open(path, c.first);
        File second;
        const auto failure = FailureOf([&] { second.Open(path, c.second); });
        EXPECT_EQ(second.IsOpen(), c.secondOpens);
        if (!c.secondOpens) {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->cause(), FileCause::SharingViolation);
            EXPECT_EQ(failure->path(), path);
            if (c.first == OpenMode::ReadDenyWrite) {
                EXPECT_EQ(ReadFileBytes(path), "keep me");
            }
        }
        // Closing the first opener gives the file free again.
        first.Close();
        second.Abort();
        EXPECT_FALSE(FailureOf([&] { second.Open(path, c.second); }));
    }
}

}  // namespace
}  // namespace tessaron
