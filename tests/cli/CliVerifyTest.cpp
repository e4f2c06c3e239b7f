// tessaron-cli verify on real parts: one line per file as the usual checksum tools print
// them, and the status for what it found.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "TestSupport.h"

namespace tessaron::test {
namespace {

// Runs a shell command line in `folder` and gives its exit status.
int Shell(const std::string& folder, const std::string& command) {
    return std::system(("cd '" + folder + "' && " + command).c_str());
}

// A copy of `folder` in a fresh folder, with the shell commands `setUp` run in it.
std::unique_ptr<TempDir> CopyOf(const std::string& folder, const std::string& setUp) {
    auto copy = std::make_unique<TempDir>();
    EXPECT_EQ(Shell(folder, "cp -a . '" + copy->path() + "'"), 0);
    if (!setUp.empty()) {
        EXPECT_EQ(Shell(copy->path(), setUp), 0);
    }
    return copy;
}

// A source of three parts, "p.aa" to "p.ac", its script, and p.sha256 written by the
// system's own checksum tool, as the split's checksum file is.
class CliVerify : public testing::Test {
protected:
    void SetUp() override {
        WriteFileBytes(dir / "src.bin", PatternBytes(250, 3));
        ASSERT_EQ(RunCli({"split", "src.bin", "p", "--size", "100", "--unit", "bytes"}, dir.path())
                      .status,
                  0);
        ASSERT_EQ(Shell(dir.path(), "sha256sum p.aa p.ab p.ac src.bin > p.sha256"), 0);
    }
    TempDir dir;
};

TEST_F(CliVerify, EachFileGetsOneLineAndTheStatusSaysWhetherAllPartsAreThereAndMatch) {
    const std::string ok = "p.aa: OK\np.ab: OK\np.ac: OK\n";
    struct Row {
        const char* what;
        std::string setUp;  // shell commands run in the folder first
        std::vector<std::string> args;
        CliResult expected;
    } rows[] = {
        {"from the script", "", {"verify", "p.bat"}, {0, ok + "src.bin: OK\n", ""}},
        {"from the checksum file", "", {"verify", "p.sha256"}, {0, ok + "src.bin: OK\n", ""}},
        {"not joined yet", "rm src.bin", {"verify", "p.bat"}, {0, ok + "src.bin: missing\n", ""}},
        {"joined file damaged",
         "printf x | dd of=src.bin bs=1 seek=7 conv=notrunc 2>/dev/null",
         {"verify", "p.bat"},
         {1, ok + "src.bin: FAILED\n", ""}},
        {"a flipped byte in a part",
         "printf x | dd of=p.ab bs=1 seek=99 conv=notrunc 2>/dev/null",
         {"verify", "p.sha256"},
         {1, "p.aa: OK\np.ab: FAILED\np.ac: OK\nsrc.bin: OK\n", ""}},
        {"a part missing",
         "rm p.aa src.bin",
         {"verify", "p.bat"},
         {1, "p.aa: missing\np.ab: OK\np.ac: OK\nsrc.bin: missing\n", ""}},
        {"a part that is a folder",
         "rm p.ac && mkdir p.ac",
         {"verify", "p.bat"},
         {1, "p.aa: OK\np.ab: OK\np.ac: FAILED\nsrc.bin: OK\n",
          "tessaron-cli: not a regular file: p.ac\n"}},
        {"a part that is a link to the right bytes",
         "mv p.ac q.ac && ln -s q.ac p.ac",
         {"verify", "p.bat"},
         {1, "p.aa: OK\np.ab: OK\np.ac: FAILED\nsrc.bin: OK\n",
          "tessaron-cli: not a regular file: p.ac\n"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto copy = CopyOf(dir.path(), row.setUp);
        EXPECT_EQ(RunCli(row.args, copy->path()), row.expected);
    }
}

TEST_F(CliVerify, TheJoinedFileIsLookedForInTheCurrentFolderAndBesideTheChecksums) {
    ASSERT_EQ(Shell(dir.path(),
                    "mkdir elsewhere && cp src.bin elsewhere/ && "
                    "printf x | dd of=elsewhere/src.bin conv=notrunc 2>/dev/null"),
              0);
    const std::string parts = "p.aa: OK\np.ab: OK\np.ac: OK\n";
    // From another folder, the rebuilt file there is checked as well as the one beside.
    EXPECT_EQ(RunCli({"verify", "../p.bat"}, dir / "elsewhere"),
              (CliResult{1, parts + "src.bin: FAILED\n../src.bin: OK\n", ""}));
    ASSERT_EQ(Shell(dir.path(), "rm elsewhere/src.bin"), 0);
    EXPECT_EQ(RunCli({"verify", "../p.sha256"}, dir / "elsewhere"),
              (CliResult{0, parts + "../src.bin: OK\n", ""}));
}

TEST_F(CliVerify, UnusableInputIsStatusTwoWithItsReason) {
    const std::string hex(64, '0');
    struct Row {
        const char* what;
        std::string setUp;
        std::string file;
        std::string err;
    } rows[] = {
        {"no checksum file", "rm p.sha256", "p.bat",
         "no checksum file beside the join script: p.sha256"},
        {"an edited script", "sed -i 's/Done!/Done/' p.bat", "p.bat",
         "p.bat is not a join script that Tessaron wrote: line 6 differs: ECHO Done"},
        {"a cut script", "head -c 62 p.bat > q && mv q p.bat", "p.bat",
         "p.bat is not a join script that Tessaron wrote: it ends before line 4"},
        {"checksums of another split", "sed -i 's/p.ac/p.ad/' p.sha256", "p.bat",
         "p.sha256 does not list the parts of p.bat and then the joined file"},
        {"a line that is no checksum", "echo 'not a checksum' >> p.sha256", "p.sha256",
         "p.sha256 is not a checksum file: line 5 is not a checksum line: it does not start with "
         "the 64 hex digits of a checksum"},
        {"a name outside the folder", "echo '" + hex + "  ../x' > q.sha256", "q.sha256",
         "q.sha256 names a file that cannot be used here: \"../x\""},
        {"a folder", "mkdir f", "f", "f is a folder, not a file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir copy;
        ASSERT_EQ(Shell(dir.path(), "cp -a . '" + copy.path() + "'"), 0);
        ASSERT_EQ(Shell(copy.path(), row.setUp), 0);
        EXPECT_EQ(RunCli({"verify", row.file}, copy.path()),
                  (CliResult{2, "", "tessaron-cli: " + row.err + "\n"}));
    }
    EXPECT_EQ(
        RunCli({"verify", "absent.sha256"}, dir.path()),
        (CliResult{3, "",
                   "tessaron-cli: absent.sha256 was not found: No such file or directory\n"}));
}

// What the set itself shows is checked without a checksum file too, and one cause gives one
// message and one status whether join or verify meets it.
TEST_F(CliVerify, JoinAndVerifyRefuseWhatTheSetShowsAlikeWithoutAChecksumFile) {
    const std::string shorter =
        "part is shorter than the other parts, yet a later part holds bytes: ";
    struct Row {
        const char* what;
        std::string setUp;
        int status;
        std::string err;
    } rows[] = {
        {"a missing part", "rm p.ab", 1, "part missing: p.ab"},
        {"a part that is a folder", "rm p.ab && mkdir p.ab", 1, "not a regular file: p.ab"},
        {"a part that is a link outside", "rm p.ab && ln -s /etc/passwd p.ab", 1,
         "not a regular file: p.ab"},
        {"a short part before the last", "head -c 99 p.ab > q && mv q p.ab", 1, shorter + "p.ab"},
        {"an empty first part", ": > p.aa", 1, shorter + "p.aa"},
        {"a part longer than the first", "printf x >> p.ab", 1,
         "part is longer than the other parts: p.ab"},
        {"a last part longer than the first", "cat p.aa p.aa > p.ac", 1,
         "part is longer than the other parts: p.ac"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir copy;
        ASSERT_EQ(Shell(dir.path(), "cp -a . '" + copy.path() + "' && cd '" + copy.path() +
                                        "' && rm p.sha256 src.bin && " + row.setUp),
                  0);
        const CliResult expected{row.status, "", "tessaron-cli: " + row.err + "\n"};
        EXPECT_EQ(RunCli({"verify", "p.bat"}, copy.path()), expected);
        EXPECT_EQ(RunCli({"join", "p.bat"}, copy.path()), expected);
        EXPECT_FALSE(PathExists(copy / "src.bin"));
    }
}

// Names from a checksum file reach the terminal escaped: no line of its own can be forged,
// no colour or direction changed. Digests are read in either case.
TEST_F(CliVerify, NamesFromTheChecksumFileAreShownEscaped) {
    // Parts whose names move the cursor up a line and turn the text right to left, listed
    // with upper-case digests, and a whole file whose name starts a line of its own.
    ASSERT_EQ(Shell(dir.path(),
                    "e=\"$(printf '\\033[1A\\342\\200\\256')\" && "
                    "for n in p.aa p.ab p.ac; do cp $n \"$e$n\"; done && "
                    "sha256sum \"$e\"* | sed 's/^[0-9a-f]*/\\U&/' > u.sha256 && "
                    "printf '\\\\%064d  \\\\nx.aa\\302\\233\\n' 0 >> u.sha256"),
              0);
    const std::string e = "\\x1B[1A\\u202E";
    EXPECT_EQ(RunCli({"verify", "u.sha256"}, dir.path()),
              (CliResult{0,
                         e + "p.aa: OK\n" + e + "p.ab: OK\n" + e + "p.ac: OK\n" +
                             "\\x0Ax.aa\\u009B: missing\n",
                         ""}));
    // A name that would forge a verdict holds a colon, which no name of a set may hold; the
    // refusal shows it escaped as well.
    ASSERT_EQ(Shell(dir.path(),
                    "head -n 3 u.sha256 > f.sha256 && "
                    "printf '%064d  x.aa: OK\\302\\233\\n' 0 >> f.sha256"),
              0);
    EXPECT_EQ(RunCli({"verify", "f.sha256"}, dir.path()),
              (CliResult{2, "",
                         "tessaron-cli: f.sha256 names a file that cannot be used here: "
                         "\"x.aa: OK\\u009B\"\n"}));
}

// Forty parts, hashed at once: the lines still come in the set's order, each with its
// status, and a join names the first part that keeps it from rebuilding the file.
TEST(CliVerifyMany, TheLinesOfManyPartsKeepTheirOrderWhateverIsHashedFirst) {
    TempDir dir;
    // Parts of 100 bytes, the last one short, so that the parts end at different times.
    WriteFileBytes(dir / "src.bin", PatternBytes(3950, 7));
    ASSERT_EQ(RunCli({"split", "src.bin", "p", "--size", "100", "--unit", "bytes", "--checksums"},
                     dir.path())
                  .status,
              0);
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) names.push_back("p" + Suffix(i));
    // Expected lines, "p.ab" missing and "p.bl" (the 38th) damaged.
    const auto lines = [&](const std::string& missing, const std::string& damaged) {
        std::string text;
        for (const std::string& name : names) {
            text += name + (name == missing   ? ": missing\n"
                            : name == damaged ? ": FAILED\n"
                                              : ": OK\n");
        }
        return text + "src.bin: OK\n";
    };
    const std::string damage = "printf x | dd of=p.bl bs=1 seek=42 conv=notrunc 2>/dev/null";
    const struct {
        const char* what;
        std::string setUp;
        std::vector<std::string> args;
        CliResult expected;
    } rows[] = {
        {"all there", "", {"verify", "p.sha256"}, {0, lines("", ""), ""}},
        {"a late part damaged, an early one missing",
         "rm p.ab && " + damage,
         {"verify", "p.bat"},
         {1, lines("p.ab", "p.bl"), ""}},
        {"the join of that set",
         "rm p.ab && " + damage,
         {"join", "p.bat", "--output", "out.bin"},
         {1, "", "tessaron-cli: part missing: p.ab\n"}},
        {"the join with the late part damaged",
         damage,
         {"join", "p.bat", "--output", "out.bin"},
         {1, "", "tessaron-cli: part does not match its checksum: p.bl; nothing written\n"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto copy = CopyOf(dir.path(), row.setUp);
        EXPECT_EQ(RunCli(row.args, copy->path()), row.expected);
        EXPECT_FALSE(PathExists(*copy / "out.bin"));
    }
}

}  // namespace
}  // namespace tessaron::test
