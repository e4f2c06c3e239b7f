// The checks before single parts are cut again: parts of the plan, the source and the plan
// that the checksum file lists, and a cancel heard while the source is read.
#include <gtest/gtest.h>

#include <filesystem>

#include <vector>

#include "ReceiveSets.h"
#include "receive/RecutCheck.h"

namespace tessaron::test {
namespace {

class RecutCheck : public testing::Test {
protected:
    void SetUp() override { planned = WriteSourceAndSet(dir.path(), source); }
    TempDir dir;
    const std::string source = PatternBytes(250, 7);
    SplitSettings planned;
};

TEST_F(RecutCheck, AcceptsThePlanThatTheChecksumFileListsAndRefusesAnyOther) {
    struct Row {
        const char* what;
        std::vector<std::int32_t> parts;
        std::int32_t partBytes;
        std::string sourceBytes;  // empty: the source as it was split
        ReceiveOutcome outcome;
        MessageId id;
    } rows[] = {
        {"the same plan", {1}, 100, "", ReceiveOutcome::Done, MessageId{}},
        {"the last part", {2}, 100, "", ReceiveOutcome::Done, MessageId{}},
        {"a part outside the plan",
         {3},
         100,
         "",
         ReceiveOutcome::Unusable,
         MessageId::CliPartOutsidePlan},
        {"another source",
         {1},
         100,
         PatternBytes(250, 8),
         ReceiveOutcome::Refused,
         MessageId::PartSourceDiffers},
        {"another sizing", {1}, 120, "", ReceiveOutcome::Refused, MessageId::PartPlanDiffers},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WriteFileBytes(dir / "src.bin", row.sourceBytes.empty() ? source : row.sourceBytes);
        SplitSettings s = planned;
        s.m_nPartBytes = row.partBytes;
        const ReceiveResult result = CheckRecut(s, row.parts, nullptr);
        EXPECT_EQ(result.outcome, row.outcome) << result.message.text;
        if (!result.ok()) {
            EXPECT_EQ(result.message.id, row.id);
        }
    }
    // Without a checksum file there is nothing to check against.
    ASSERT_TRUE(std::filesystem::remove(test::Utf8Path(dir / "p.sha256")));
    EXPECT_TRUE(CheckRecut(planned, std::vector<std::int32_t>{1}, nullptr).ok());
    // Nor where the base name leaves no room for the checksum file's name.
    SplitSettings longName = planned;
    longName.m_strDestName = std::string(250, 'd');
    longName.m_strDestPath = dir / longName.m_strDestName;
    const ReceiveResult result = CheckRecut(longName, std::vector<std::int32_t>{1}, nullptr);
    EXPECT_TRUE(result.ok()) << result.message.text;
}

TEST_F(RecutCheck, ACancelWhileTheSourceIsReadEndsIt) {
    CancelAt counting;
    ASSERT_TRUE(CheckRecut(planned, std::vector<std::int32_t>{0, 2}, &counting).ok());
    for (int at = 1; at <= counting.reports; ++at) {
        SCOPED_TRACE(at);
        CancelAt cancel(at);
        const ReceiveResult result = CheckRecut(planned, std::vector<std::int32_t>{0, 2}, &cancel);
        EXPECT_EQ(result.outcome, ReceiveOutcome::Cancelled);
    }
}

}  // namespace
}  // namespace tessaron::test
