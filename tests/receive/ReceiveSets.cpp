/*
 * Shared helpers for the receiving tests: one writes a source with its set and returns the
 * matching plan, one reads a set back through its script, and one observes progress and cancels at
 * a chosen report.
 */
#include "ReceiveSets.h"

#include <gtest/gtest.h>

namespace tessaron::test {

SplitSettings WriteSourceAndSet(const std::string& folder, const std::string& source) {
    WriteFileBytes(folder + "/src.bin", source);
    WriteSet(folder, source, 100, true);
    SplitSettings planned;
    planned.m_strSourcePath = folder + "/src.bin";
    planned.m_strSourceName = "src.bin";
    planned.m_strDestPath = folder + "/p";
    planned.m_strDestName = "p";
    planned.m_qwSourceLength = source.size();
    planned.m_nPartBytes = 100;
    // Rounds up, so a short last part counts: 250 bytes give (250 + 99) / 100 = 3.
    planned.m_nPartCount = static_cast<std::int32_t>((source.size() + 99) / 100);
    return planned;
}

ReceivedSet SetIn(const std::string& folder) {
    const SetRead read = ReadReceivedSet(folder + "/p.bat", SetFile::ScriptOnly);
    EXPECT_TRUE(read.set) << read.result.message.text;
    // A failed read is recorded above, and the test goes on with an empty set.
    return read.set.value_or(ReceivedSet{});
}

ProgressAnswer CancelAt::OnProgress(const ReceiveProgressReport& report) {
    EXPECT_GE(report.bytesDone, lastBytesDone) << "bytes done never decrease";
    EXPECT_LE(report.bytesDone, report.bytesTotal);
    lastBytesDone = report.bytesDone;
    return ++reports == m_cancelAt ? ProgressAnswer::Cancel : ProgressAnswer::Continue;
}

}  // namespace tessaron::test
