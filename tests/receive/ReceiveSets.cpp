/*
 * Puts a small split set on disk for tests and reads one back through ReadReceivedSet, with a
 * progress observer that checks each report and can cancel at a chosen one.
 */
#include "ReceiveSets.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "checksum/ChecksumFile.h"
#include "split/JoinScript.h"

namespace tessaron::test {

void WriteSet(const std::string& folder, const std::string& source, std::size_t partBytes,
              bool checksums) {
    // Rounds up, so 2500 bytes in parts of 1000 give 3, with a floor of two parts even for a
    // shorter source.
    const std::size_t parts = std::max<std::size_t>(2, (source.size() + partBytes - 1) / partBytes);
    std::string list;
    for (std::size_t i = 0; i < parts; ++i) {
        // The clamp keeps substr from throwing when a part starts past the end; 50 bytes in parts
        // of 100 leave the second part empty.
        const std::string bytes = source.substr(std::min(source.size(), i * partBytes), partBytes);
        WriteFileBytes(folder + "/p" + Suffix(static_cast<int>(i)), bytes);
        list += ChecksumLine({Sha256Of(bytes), "p" + Suffix(static_cast<int>(i))});
    }
    WriteFileBytes(folder + "/p.bat", JoinScriptText("src.bin", "p", static_cast<int>(parts)));
    // The joined file's line goes last, after those of the parts.
    if (checksums)
        WriteFileBytes(folder + "/p.sha256", list + ChecksumLine({Sha256Of(source), "src.bin"}));
}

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
    // Agrees with the count in WriteSet for sources over 100 bytes.
    planned.m_nPartCount = static_cast<std::int32_t>((source.size() + 99) / 100);
    return planned;
}

ReceivedSet SetIn(const std::string& folder) {
    const SetRead read = ReadReceivedSet(folder + "/p.bat", SetFile::ScriptOnly);
    EXPECT_TRUE(read.set) << read.result.message.text;
    // EXPECT_TRUE does not stop the test, so a failed read yields an empty set here.
    return read.set.value_or(ReceivedSet{});
}

ProgressAnswer CancelAt::OnProgress(const ReceiveProgressReport& report) {
    EXPECT_GE(report.bytesDone, lastBytesDone) << "bytes done never decrease";
    EXPECT_LE(report.bytesDone, report.bytesTotal);
    lastBytesDone = report.bytesDone;
    return ++reports == m_cancelAt ? ProgressAnswer::Cancel : ProgressAnswer::Continue;
}

}  // namespace tessaron::test
