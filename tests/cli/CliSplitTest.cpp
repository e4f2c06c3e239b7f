// tessaron-cli split on real files: the same parts and script as the core's split run,
// the refusals with their messages and status, and the question above 50 parts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "SplitDoubles.h"
#include "TestSupport.h"
#include "cli/Commands.h"
#include "form/TableForm.h"
#include "plan/Plan.h"
#include "split/JoinScript.h"
#include "split/SplitRun.h"

namespace tessaron::test {
namespace {

// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderContents(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
    return files;
}

std::vector<std::string> FileNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : FolderContents(folder)) names.push_back(name);
    return names;
}

// The dialog's own split: the source chosen and measured, the destination chosen, the
// mode and unit buttons set, the value typed into the field of that mode, then Split,
// with every question answered Yes.
void SplitWithCore(const std::string& folder, const std::string& source, const std::string& dest,
                   SplitMode mode, SizeUnit unit,
                   const std::vector<std::pair<FormField, std::string>>& typed) {
    SplitSettings s;
    s.m_strSourcePath = folder + "/" + source;
    s.m_strSourceName = source;
    s.m_strDestPath = folder + "/" + dest;
    s.m_strDestName = dest;
    s.m_qwSourceLength = static_cast<std::uint32_t>(ReadFileBytes(s.m_strSourcePath).size());
    s.m_nMode = mode;
    s.m_nUnit = unit;
    RecordingMessages messages;
    for (int i = 0; i < 3; ++i) messages.QueueAnswer(MessageAnswer::Yes);
    TableForm form(s, messages);
    form.WriteForm();
    for (const auto& [field, text] : typed) form.Text(field) = text;
    s_nLastMode = mode;
    SplitFiles files;
    NoCursor cursor;
    RunSplit(s, form, messages, files, cursor);
    for (const auto& shown : messages.shown)
        ASSERT_EQ(shown.kind, MessageKind::WarningYesNo) << shown.text;
}

TEST(CliSplit, PartsAndScriptAreThoseOfTheCoresSplitRun) {
    struct Case {
        const char* name;
        std::size_t sourceBytes;
        std::vector<std::string> sizing;
        SplitMode mode;
        SizeUnit unit;
        std::vector<std::pair<FormField, std::string>> typed;
        int parts;
    };
    const std::vector<Case> cases = {
        {"10 bytes in parts of 4",
         10,
         {"--size", "4", "--unit", "bytes"},
         BySize,
         Bytes,
         {{FormField::PartSize, "4"}},
         3},
        {"10 bytes in 6 parts, the last empty",
         10,
         {"--count", "6"},
         ByCount,
         Megabytes,
         {{FormField::PartCount, "6"}},
         6},
        {"an empty source in 3 parts",
         0,
         {"--count", "3"},
         ByCount,
         Megabytes,
         {{FormField::PartCount, "3"}},
         3},
        {"the default 1.44 MB", 3000000, {}, BySize, Megabytes, {{FormField::PartSize, "1.44"}}, 3},
        {"by time",
         200000,
         {"--minutes", "0.05", "--kbps", "14.4"},
         ByTime,
         Megabytes,
         {{FormField::Minutes, "0.05"}, {FormField::Kbps, "14.4"}},
         5},
        {"60 parts in KB, over three script lines",
         61440,
         {"--size", "1", "--unit", "kb", "--yes"},
         BySize,
         Kilobytes,
         {{FormField::PartSize, "1"}},
         60},
        {"676 parts end with .zz",
         676 * 3 - 1,
         {"--size", "3", "--unit", "bytes", "--yes"},
         BySize,
         Bytes,
         {{FormField::PartSize, "3"}},
         676},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir cli, core;
        const std::string source = PatternBytes(c.sourceBytes, 7);
        // A source name of 22 bytes and a destination name of 33, as a batch line is cut.
        const std::string sourceName = "source file (copy).bin";
        const std::string destName = "parts of the source file, 100%.x";
        WriteFileBytes(cli / sourceName, source);
        WriteFileBytes(core / sourceName, source);

        std::vector<std::string> args = {"split", sourceName, destName};
        args.insert(args.end(), c.sizing.begin(), c.sizing.end());
        const CliResult result = RunCli(args, cli.path());
        EXPECT_EQ(result, (CliResult{0,
                                     "Wrote " + std::to_string(c.parts) +
                                         " parts and the join script " + destName + ".bat\n",
                                     ""}));
        SplitWithCore(core.path(), sourceName, destName, c.mode, c.unit, c.typed);

        const auto ours = FolderContents(cli.path());
        const auto theirs = FolderContents(core.path());
        EXPECT_EQ(FileNames(cli.path()), FileNames(core.path()));
        for (const auto& [name, bytes] : ours) {
            const auto it = theirs.find(name);
            EXPECT_TRUE(it != theirs.end() && it->second == bytes) << name << " differs";
        }
        EXPECT_EQ(ours.size(), static_cast<std::size_t>(c.parts) + 2);
        std::string joined;
        for (const auto& [name, bytes] : ours)
            if (name != sourceName && name != destName + ".bat") joined += bytes;
        EXPECT_EQ(joined, source);
    }
}

TEST(CliSplit, RefusalsAndFailuresHaveTheirMessageAndStatus) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        CliResult expected;
        std::vector<std::string> filesAfter;  // beside "data.zip" (10 bytes) and "sub/"
    };
    const std::vector<Case> cases = {
        {"one part",
         {"split", "data.zip", "part"},
         {1, "", "tessaron-cli: Try splitting the file into more than one part!\n"},
         {}},
        {"too many parts",
         {"split", "data.zip", "part", "--count", "677", "--yes"},
         {1, "", "tessaron-cli: File will be split into too many parts!\n"},
         {}},
        {"0 parts by count",
         {"split", "data.zip", "part", "--count", "0"},
         {1, "", "tessaron-cli: Try splitting the file into more than one part!\n"},
         {}},
        {"an invalid value splits nothing",
         {"split", "data.zip", "part", "--count", "two"},
         {2, "", "tessaron-cli: --count: Please enter an integer.\n"},
         {}},
        {"a missing source",
         {"split", "gone.zip", "part"},
         {3, "", "tessaron-cli: Error opening input file: gone.zip: No such file or directory\n"},
         {}},
        // The reason replaces a full stop of the message's own, never one of a name.
        {"a missing source whose name ends in a full stop",
         {"split", "gone.", "part"},
         {3, "", "tessaron-cli: Error opening input file: gone.: No such file or directory\n"},
         {}},
        {"a folder as source",
         {"split", "sub", "part"},
         {2, "", "tessaron-cli: SOURCE is a folder, not a file: sub\n"},
         {}},
        {"a folder as destination",
         {"split", "data.zip", "sub", "--count", "2"},
         {2, "", "tessaron-cli: DEST must name a file, not a folder: sub\n"},
         {}},
        {"a destination ending in /",
         {"split", "data.zip", "new/", "--count", "2"},
         {2, "", "tessaron-cli: DEST must name a file, not a folder: new/\n"},
         {}},
        {"a destination in a missing folder",
         {"split", "data.zip", "new/part", "--count", "2"},
         {3, "", "tessaron-cli: Error creating file: new/part.aa: No such file or directory\n"},
         {}},
        {"a part that is a folder",
         {"split", "data.zip", "sub/p", "--count", "2"},
         {3, "", "tessaron-cli: Error creating file: sub/p.ab: Is a directory\n"},
         {"sub/p.aa", "sub/p.ab/"}},
        {"a script that cannot be created",
         {"split", "data.zip", "sub/q", "--count", "2"},
         {3, "", "tessaron-cli: Access to sub/q.bat was denied: Is a directory\n"},
         {"sub/q.aa", "sub/q.ab", "sub/q.bat/"}},
        {"a name the script cannot quote",
         {"split", "data.zip", "a\"b", "--count", "2"},
         {2, "",
          "tessaron-cli: Output file name \"a\\\"b\" cannot be written into the join script!\n"
          "tessaron-cli: A batch file cannot hold double quotes or control characters in a file "
          "name.\n"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFileBytes(dir / "data.zip", "0123456789");
        std::filesystem::create_directory(dir / "sub");
        std::filesystem::create_directory(dir / "sub/p.ab");
        std::filesystem::create_directory(dir / "sub/q.bat");
        EXPECT_EQ(RunCli(c.args, dir.path()), c.expected);

        std::vector<std::string> after;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
            std::string name = std::filesystem::relative(entry.path(), dir.path()).string();
            if (entry.is_directory()) name += "/";
            if (name != "data.zip" && name != "sub/") after.push_back(name);
        }
        std::vector<std::string> expected = c.filesAfter;
        for (const char* folder : {"sub/p.ab/", "sub/q.bat/"})
            if (std::find(expected.begin(), expected.end(), folder) == expected.end())
                expected.push_back(folder);
        std::sort(after.begin(), after.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(after, expected);
        EXPECT_EQ(ReadFileBytes(dir / "data.zip"), "0123456789");
    }
}

// Names the join script cannot hold, or that could not be used where it runs: status 2,
// the message with its reason, and nothing written beside the source.
TEST(CliSplit, ANameTheJoinCannotUseIsInvalidInputWithItsReason) {
    const std::string head = " cannot be written into the join script!\ntessaron-cli: ";
    const struct {
        const char* source;
        const char* dest;
        std::string message;
    } cases[] = {
        {"data.zip", "a\\b",
         "Output file name \"a\\\\b\"" + head +
             "Windows file names cannot hold \\ / : * ? < > | or control "
             "characters."},
        {"aux.txt", "part",
         "Input file name \"aux.txt\"" + head + "It is a device name on Windows."},
        {"trail ", "part",
         "Input file name \"trail \"" + head +
             "Windows drops a trailing dot or space from a file name."},
        {"X.BAT", "x",
         "Input file name \"X.BAT\"" + head +
             "The join would overwrite its own script or one of its parts."},
        {"x.sha256", "x",
         "Input file name \"x.sha256\"" + head +
             "The join would overwrite the checksum file of its parts."},
        // A name from a system with another encoding: Windows could not join it.
        {"caf\xe9.avi", "part",
         "Input file name \"caf\\xE9.avi\"" + head +
             "It is not UTF-8 text, which the join script and Windows file names need."},
        {"data.zip", "caf\xe9",
         "Output file name \"caf\\xE9\"" + head +
             "It is not UTF-8 text, which the join script and Windows file names need."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        TempDir dir;
        WriteFileBytes(dir / c.source, "0123456789");
        EXPECT_EQ(RunCli({"split", c.source, c.dest, "--count", "2"}, dir.path()),
                  (CliResult{2, "", "tessaron-cli: " + c.message + "\n"}));
        EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{c.source});
    }
}

// A part name that is a link to a part already written, or to a device: the run fails at
// that part with status 3, and leaves no script.
TEST(CliSplit, APartNameLinkedToAnotherPartOrADeviceFailsThatPart) {
    const struct {
        const char* target;
        const char* err;
    } cases[] = {
        // The first part is locked for the whole run; the system says why it cannot be had.
        {"part.aa",
         "tessaron-cli: Error creating file: part.ab: Resource temporarily unavailable\n"},
        // A device is refused by the run itself, not by the system: no reason of its own.
        {"/dev/null", "tessaron-cli: Error creating file: part.ab\n"},
    };
    for (const auto& [target, err] : cases) {
        SCOPED_TRACE(target);
        TempDir dir;
        WriteFileBytes(dir / "data.bin", PatternBytes(3000));
        WriteFileBytes(dir / "part.aa", "old");
        ASSERT_EQ(symlink(target, (dir / "part.ab").c_str()), 0);
        EXPECT_EQ(RunCli({"split", "data.bin", "part", "--count", "3"}, dir.path()),
                  (CliResult{3, "", err}));
        EXPECT_FALSE(PathExists(dir / "part.bat"));
        EXPECT_TRUE(ReadFileBytes(dir / "part.aa") == PatternBytes(3000).substr(0, 1000));
    }
}

// Under a file-size limit (`ulimit -f`) a write past it fails as a file too large: the part, the
// script or the checksum file that it stops is reported, status 3, instead of the program
// being killed. A script or a checksum file cut short is not left behind: it would join only
// some parts, or refuse the others.
TEST(CliSplit, AFileSizeLimitFailsThePartOrTheScriptItStops) {
    const struct {
        const char* name;
        std::vector<std::string> sizing;
        std::uint64_t limit;
        std::string message;  // the path after the folder's
        bool scriptStands;
    } cases[] = {
        {"a part",
         {"--size", "2000", "--unit", "bytes"},
         1500,
         "Error creating file: part.aa: File too large",
         false},
        // 60 parts of 50 bytes fit; their script of about 900 bytes does not.
        {"the script", {"--size", "50", "--unit", "bytes", "--yes"}, 500, "", false},
        // 30 parts of 100 bytes and their script of about 330 bytes fit; their checksums, of
        // about 2,300 bytes, do not.
        {"the checksum file",
         {"--size", "100", "--unit", "bytes", "--checksums"},
         1000,
         "the checksum file part.sha256 could not be written whole and was removed: File too "
         "large",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFileBytes(dir / "data.bin", PatternBytes(3000));
        CliRun run;
        run.args = {"split", "data.bin", "part"};
        run.cwd = dir.path();
        run.args.insert(run.args.end(), c.sizing.begin(), c.sizing.end());
        run.fileSizeLimit = c.limit;
        const std::string message =
            c.message.empty() ? dir / "part.bat" +
                                    " cannot grow any larger: the file system takes no file "
                                    "larger than 500 bytes: File too large"
                              : c.message;
        EXPECT_EQ(RunCli(run), (CliResult{3, "", "tessaron-cli: " + message + "\n"}));
        EXPECT_EQ(PathExists(dir / "part.bat"), c.scriptStands);
        if (c.scriptStands) {
            EXPECT_EQ(ReadFileBytes(dir / "part.bat"), JoinScriptText("data.bin", "part", 30));
        }
        EXPECT_FALSE(PathExists(dir / "part.sha256"));
    }
}

// Started without standard output and error (`>&- 2>&-`), the program takes the null
// device for them: its progress lines, its messages and its last line go nowhere, and no
// part takes their numbers and receives them (a part that fails would otherwise have its
// message written into the first part, which the run holds open).
TEST(CliSplit, ClosedStandardStreamsReceiveNothingOfTheParts) {
    const struct {
        const char* name;
        std::vector<int> closed;
        bool folderAtSecondPart;
        const char* progress;
        int status;
    } cases[] = {
        {"output and error, a part that fails", {1, 2}, true, "--quiet", 3},
        {"output and error, progress", {1, 2}, false, "--progress", 0},
        {"all three, progress", {0, 1, 2}, false, "--progress", 0},
        {"error, a part that fails", {2}, true, "--quiet", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string source = PatternBytes(3000);
        WriteFileBytes(dir / "data.bin", source);
        if (c.folderAtSecondPart) {
            ASSERT_EQ(mkdir((dir / "part.ab").c_str(), 0755), 0);
        }
        CliRun run;
        run.args = {"split", "data.bin", "part", "--size", "1000", "--unit", "bytes", c.progress};
        run.cwd = dir.path();
        run.closedStreams = c.closed;
        EXPECT_EQ(RunCli(run).status, c.status);
        EXPECT_TRUE(ReadFileBytes(dir / "part.aa") == source.substr(0, 1000));
        if (c.folderAtSecondPart) continue;
        for (int part = 1; part < 3; ++part) {
            EXPECT_TRUE(ReadFileBytes(dir / ("part" + Suffix(part))) ==
                        source.substr(static_cast<std::size_t>(part) * 1000, 1000))
                << part;
        }
        EXPECT_EQ(ReadFileBytes(dir / "part.bat"), JoinScriptText("data.bin", "part", 3));
    }
}

// Standard output that nobody reads any more: the message and status 3 instead of death by
// SIGPIPE, after the run has written its files.
TEST(CliSplit, AClosedStandardOutputIsAFailureWithItsMessage) {
    TempDir dir;
    WriteFileBytes(dir / "data.bin", PatternBytes(3000));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"split", "data.bin", "part", "--count", "3"},
          std::vector<std::string>{"--version"}}) {
        SCOPED_TRACE(args[0]);
        CliRun run;
        run.args = args;
        run.cwd = dir.path();
        run.stdoutReaderGone = true;
        EXPECT_EQ(RunCli(run),
                  (CliResult{3, "", "tessaron-cli: cannot write to standard output\n"}));
    }
    EXPECT_TRUE(PathExists(dir / "part.bat"));
}

TEST(CliSplit, TheQuestionAbove50PartsIsAnsweredByYesTheTerminalOrNo) {
    const std::string question =
        "tessaron-cli: File will be split into over 50 parts!  Are you sure?";
    const std::vector<std::string> args = {"split", "data.bin", "part", "--size",
                                           "2",     "--unit",   "bytes"};
    struct Case {
        const char* name;
        bool yes;
        std::optional<std::string> terminalInput;
        CliResult expected;
    };
    const CliResult done{0, "Wrote 51 parts and the join script part.bat\n", ""};
    const std::vector<Case> cases = {
        {"--yes", true, std::nullopt, done},
        {"no terminal",
         false,
         std::nullopt,
         {1, "",
          question + "\ntessaron-cli: standard input is not a terminal, so the answer is No (--yes "
                     "answers Yes)\n"}},
        {"y on the terminal", false, "y\n", {0, done.out, question + " (y/N) "}},
        {"YES on the terminal", false, " YES \n", {0, done.out, question + " (y/N) "}},
        {"n on the terminal", false, "n\n", {1, "", question + " (y/N) "}},
        {"an empty line on the terminal", false, "\n", {1, "", question + " (y/N) "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFileBytes(dir / "data.bin", PatternBytes(101));
        CliRun run;
        run.args = args;
        run.cwd = dir.path();
        run.terminalInput = c.terminalInput;
        if (c.yes) run.args.push_back("--yes");
        EXPECT_EQ(RunCli(run), c.expected);
        const std::size_t files = FileNames(dir.path()).size();
        EXPECT_EQ(files, c.expected.status == 0 ? 1 + 51 + 1 : 1);
    }
}

// A source whose length changed between its measuring and the run: the run's warning,
// status 1, and no part touched.
TEST(CliSplit, ASourceThatChangedLengthIsRefused) {
    TempDir dir;
    WriteFileBytes(dir / "data.bin", "0123456789");
    SplitSettings s;
    s.m_strSourcePath = dir / "data.bin";
    s.m_strSourceName = "data.bin";
    s.m_strDestPath = dir / "part";
    s.m_strDestName = "part";
    s.m_qwSourceLength = 8;  // measured before it grew
    s.m_nMode = ByCount;
    cli::StringOut out, err;
    cli::StringIn in;
    cli::TerminalForm form(s, err);
    form.WriteForm();
    ASSERT_TRUE(form.ReadForm());
    s_nLastMode = ByCount;
    cli::TerminalMessages messages(in, err, cli::QuestionPolicy::AnswerNo);
    EXPECT_EQ(cli::SplitAndReport(s, form, messages, out, err), cli::kExitRefused);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(),
              "tessaron-cli: Length of input file has changed!\n"
              "tessaron-cli: Please check settings before trying again.\n");
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"data.bin"});
    EXPECT_EQ(s.m_qwSourceLength, 10u);
}

}  // namespace
}  // namespace tessaron::test
