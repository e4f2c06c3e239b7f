// Joining on Windows, where the file being written always has a name of its own and is
// renamed through its handle: a set rebuilt (also into a Cyrillic folder), an existing
// output replaced only with --force, never one reached by another of its names, and nothing
// of the temporary file left behind.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ReceiveSets.h"
#include "receive/Join.h"

namespace tessaron::test {
namespace {

// Each row joins a fresh set: 2500 bytes cut at 1000 give parts of 1000, 1000 and 500. The rows
// differ in the output folder, in what already stands at the output's name and in whether it may
// be replaced.
TEST(JoinOnWindows, RebuildsTheSetAndReplacesOnlyARegularFileWithForce) {
    const std::string source = PatternBytes(2500, 4);
    const struct {
        const char* what;
        const char* folder;
        const char* existing;  // "": nothing at the output's name
        bool replace;
        ReceiveOutcome outcome;
        MessageId id;
    } rows[] = {
        {"nothing there", "out", "", false, ReceiveOutcome::Done, MessageId::JoinDone},
        {"a Cyrillic folder", "Выход", "", false, ReceiveOutcome::Done, MessageId::JoinDone},
        {"a file, no --force", "out", "old", false, ReceiveOutcome::Refused,
         MessageId::JoinOutputExists},
        {"a file, --force", "out", "old", true, ReceiveOutcome::Done, MessageId::JoinDone},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir d;
        // The parts get a folder apart from the output's, so that the listing below shows only
        // what the join itself left there.
        std::filesystem::create_directory(Utf8Path(d / "parts"));
        std::filesystem::create_directory(Utf8Path(d / row.folder));
        WriteSet(d / "parts", source, 1000, true);
        const std::string output = d / row.folder + "/joined";
        const std::string existing = row.existing;
        if (!existing.empty()) WriteFileBytes(output, existing);
        const JoinResult result =
            Join(SetIn(d / "parts"), JoinRequest{output, row.replace}, nullptr);
        EXPECT_EQ(result.outcome, row.outcome) << result.message.text;
        EXPECT_EQ(result.message.id, row.id);
        // An exact listing: a temporary file left beside the output would fail it, after a refusal
        // as well as after a finished join.
        EXPECT_EQ(FolderNames(d / row.folder), std::vector<std::string>{"joined"});
        if (row.outcome == ReceiveOutcome::Done) {
            EXPECT_EQ(ReadFileBytes(output), source);
        } else {
            // A refusal must leave the earlier file's bytes as they were, not merely keep its
            // name.
            EXPECT_EQ(ReadFileBytes(output), existing);
        }
    }
}

// The short 8.3 name that the system gives the file at `path`, or "" when it gives none.
std::string ShortNameOf(const std::string& path) {
    const std::wstring wide = Utf8Path(path).wstring();
    wchar_t shortPath[MAX_PATH] = {};
    const DWORD length = GetShortPathNameW(wide.c_str(), shortPath, MAX_PATH);
    // The call returns 0 on failure and, when the buffer is too small, the size it needs; in both
    // cases `shortPath` holds no usable path.
    if (length == 0 || length >= MAX_PATH) return {};
    const std::filesystem::path name = std::filesystem::path(shortPath).filename();
    // `u8string` yields `char8_t`, so the bytes are copied one by one into the plain UTF-8 string
    // that the tests compare.
    const std::u8string text = name.u8string();
    return std::string(text.begin(), text.end());
}

TEST(JoinOnWindows, AnOutputReachedUnderAnotherNameIsRefusedNamingTheRealFile) {
    const std::string document = "Tax return 2026 final.doc";
    TempDir d;
    std::filesystem::create_directory(Utf8Path(d / "parts"));
    std::filesystem::create_directory(Utf8Path(d / "out"));
    WriteSet(d / "parts", PatternBytes(2500, 4), 1000, true);
    WriteFileBytes(d / "out" + "/" + document, "the user's document");
    const std::string alias = ShortNameOf(d / "out" + "/" + document);
    ASSERT_FALSE(alias.empty());
    // Where a volume keeps no short names, the system hands back the long one; the test would then
    // ask for the file by its own name and prove nothing about aliases.
    ASSERT_NE(alias, document);
    // The second spelling differs only in case, which Windows file names normally ignore, so both
    // lead to the one existing document.
    for (const std::string& asked : {alias, std::string("TAX RETURN 2026 FINAL.DOC")}) {
        // --force makes no difference here: with it or without it, the outcome is Unusable and the
        // document survives.
        for (const bool replace : {false, true}) {
            SCOPED_TRACE(asked + (replace ? " with --force" : ""));
            const JoinResult result =
                Join(SetIn(d / "parts"), JoinRequest{d / "out" + "/" + asked, replace}, nullptr);
            EXPECT_EQ(result.outcome, ReceiveOutcome::Unusable) << result.message.text;
            EXPECT_EQ(result.message.id, MessageId::JoinOutputOtherName);
            EXPECT_NE(result.message.text.find(document), std::string::npos) << result.message.text;
            // The listing compares the long name with its case, so a rename to the asked spelling
            // would fail too.
            EXPECT_EQ(FolderNames(d / "out"), std::vector<std::string>{document});
            EXPECT_EQ(ReadFileBytes(d / "out" + "/" + document), "the user's document");
        }
    }
}

TEST(JoinOnWindows, ACancelLeavesNoTemporaryFile) {
    TempDir d;
    std::filesystem::create_directory(Utf8Path(d / "parts"));
    std::filesystem::create_directory(Utf8Path(d / "out"));
    WriteSet(d / "parts", PatternBytes(2500, 4), 1000, true);
    // The first report is answered with Continue and the second with Cancel, so the join is
    // stopped after it has begun reporting.
    CancelAt cancel(2);
    const JoinResult result = Join(SetIn(d / "parts"), JoinRequest{d / "out/joined"}, &cancel);
    EXPECT_EQ(result.outcome, ReceiveOutcome::Cancelled);
    // Neither the output nor a temporary file may remain.
    EXPECT_EQ(FolderNames(d / "out"), std::vector<std::string>{});
}

}  // namespace
}  // namespace tessaron::test
