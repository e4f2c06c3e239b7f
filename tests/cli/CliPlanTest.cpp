// tessaron-cli plan, --help, --version and the usage errors: command lines against their
// exact output, messages and exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "CliProcess.h"
#include "TestSupport.h"

namespace tessaron::test {
namespace {

// The six lines of a plan, each value as the form shows it.
std::string Plan(const std::string& fileSize, const std::string& partBytes,
                 const std::string& parts, const std::string& partSize, const std::string& minutes,
                 const std::string& kbps = "28.8") {
    // The values come in as text, so a row pins the exact digits and exponent form of the output,
    // not only the number behind them.
    return "file size: " + fileSize + "\npart bytes: " + partBytes + "\nparts: " + parts +
           "\npart size: " + partSize + "\nminutes: " + minutes + "\nkbps: " + kbps + "\n";
}

// CliResult compares status, output and error text together, so a success that also writes to
// standard error fails the row.
CliResult Printed(const std::string& out) {
    return {0, out, ""};
}
// Standard output has to stay empty: a command line or value refused on reading prints no plan.
CliResult Failed(int status, const std::string& err) {
    return {status, "", err};
}
// A plan that a split refuses: shown all the same, with the split's message and status.
CliResult Refused(const std::string& out, const std::string& err) {
    // Status 1 keeps a refused plan apart from a bad command line (2) and from a source or output
    // that cannot be opened or written (3).
    return {1, out, err};
}
// Also expected for a plan of 0 parts, as from an empty file or a negative part size.
const std::string kOnePart = "tessaron-cli: Try splitting the file into more than one part!\n";
// In the tables below 51 parts pass and 679 do not.
const std::string kTooMany = "tessaron-cli: File will be split into too many parts!\n";
// MB counts 1,000,000 bytes and KB 1024. 2,097,151.999 KB is 2,147,483,646.976 bytes and truncates
// to 2,147,483,646, while 2,097,152 KB is already one byte over the limit.
const std::string kTooLarge =
    "tessaron-cli: A part cannot be larger than 2,147,483,647 bytes!\n"
    "tessaron-cli: Please choose a part size of at most 2147.483647 MB or 2,097,151.999 KB.\n";
// Expected when the count times the largest part falls short of the file: 2 times 2,147,483,647 is
// 4,294,967,294 bytes, less than 10,000,000,000.
const std::string kTooSmall =
    "tessaron-cli: The parts would not hold the whole input file!\n"
    "tessaron-cli: Please choose more parts.\n";
// Errors in the shape of the command line end with the hint at --help. A value that cannot be read
// also gives status 2, but without that second line.
CliResult Usage(const std::string& problem) {
    return Failed(2, "tessaron-cli: " + problem + "\ntessaron-cli: Try 'tessaron-cli --help'.\n");
}

// The name only labels a failure; the expected result is compared whole.
struct Case {
    const char* name;
    std::vector<std::string> args;
    CliResult expected;
};

// EXPECT_EQ lets the rows after a failed one still run, and the trace names the row that failed.
// The child runs in `cwd`, so rows can name files relatively and expect messages that quote them
// as typed.
void RunTable(const std::vector<Case>& cases, const std::string& cwd = ".") {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunCli(c.args, cwd), c.expected);
    }
}

// The length is given on the command line, so these plans need no file on disk.
const std::vector<std::string> kMillion = {"plan", "--file-size", "1000000"};

// Appends to a copy, so kMillion stays the bare default plan for the next row.
std::vector<std::string> Million(std::vector<std::string> more) {
    std::vector<std::string> args = kMillion;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// One kbps counts as 1000 bytes a second, so a minute at 28.8 kbps is 28.8 * 1000 * 60 = 1,728,000
// bytes, and 1,440,000 bytes take 0.8333 minutes. Minutes are worked out from the whole part
// bytes: 1.44 KB is 1474.56 bytes, cut to 1474, and 1474 / 1,728,000 gives 0.000853009259259259.
TEST(CliPlan, WorkedExamplesGiveTheDialogsPlan) {
    // Part bytes from a size or a time truncate, and those from a count round up: 1,000,000 / 3
    // gives 333,334. The number of parts rounds up too, so 72,000,001 bytes need 51 parts of
    // 1,440,000, one more than 72,000,000 would. Truncation also exposes floating-point error:
    // 1.63 * 14.4 * 60,000 is 1,408,320 on paper, but the computed product lies just below it and
    // gives 1,408,319. Changing the order of the multiplications can change such a row.
    RunTable({
        {"by size, the default 1.44 MB", kMillion,
         Refused(Plan("1000000", "1440000", "1", "1.44 MB", "0.833333333333333"), kOnePart)},
        {"by count, 3 parts", Million({"--count", "3"}),
         Printed(Plan("1000000", "333334", "3", "0.333334 MB", "0.19290162037037"))},
        {"by time, 1 minute", Million({"--minutes", "1"}),
         Refused(Plan("1000000", "1728000", "1", "1.728 MB", "1"), kOnePart)},
        {"1.63 minutes at 14.4 kbps truncates the product formed in order",
         Million({"--minutes", "1.63", "--kbps", "14.4"}),
         Refused(Plan("1000000", "1408319", "1", "1.408319 MB", "1.63", "14.4"), kOnePart)},
        {"1.000001 MB is 1,000,000 bytes", Million({"--size", "1.000001"}),
         Refused(Plan("1000000", "1000000", "1", "1.000001 MB", "0.578703703703704"), kOnePart)},
        {"1.44 KB is 1474 bytes", Million({"--size", "1.44", "--unit", "kb"}),
         Refused(Plan("1000000", "1474", "679", "1.44 KB", "0.000853009259259259"), kTooMany)},
        {"1.5 bytes is 1 byte and stays as entered", Million({"--size=1.5", "--unit=bytes"}),
         Refused(Plan("1000000", "1", "1000000", "1.5 Bytes", "5.78703703703704e-007"), kTooMany)},
        {"by count, part size shown in the unit given",
         {"plan", "--file-size", "10000000", "--count", "4", "--unit", "kb"},
         Printed(Plan("10000000", "2500000", "4", "2441.40625 KB", "1.44675925925926"))},
        {"by time, 2 minutes of 10,000,000 bytes",
         {"plan", "--file-size", "10000000", "--minutes", "2"},
         Printed(Plan("10000000", "3456000", "3", "3.456 MB", "2"))},
        {"the largest file size",
         {"plan", "--file-size", "4294967295"},
         Refused(Plan("4294967295", "1440000", "2983", "1.44 MB", "0.833333333333333"), kTooMany)},
        {"a negative part size", Million({"--size", "-1.44"}),
         Refused(Plan("1000000", "-1440000", "0", "-1.44 MB", "-0.833333333333333"), kOnePart)},
        {"a count of 0 gives 0 part bytes", Million({"--count", "0"}),
         Refused(Plan("1000000", "0", "0", "0 MB", "0"), kOnePart)},
        {"an empty file",
         {"plan", "--file-size", "0"},
         Refused(Plan("0", "1440000", "0", "1.44 MB", "0.833333333333333"), kOnePart)},
        {"an empty file in 2 parts of no bytes",
         {"plan", "--file-size", "0", "--count", "2"},
         Printed(Plan("0", "0", "2", "0 MB", "0"))},
        {"51 parts are planned without the question that split asks",
         {"plan", "--file-size", "72000001"},
         Printed(Plan("72000001", "1440000", "51", "1.44 MB", "0.833333333333333"))},
    });
}

// The two refusals that the arithmetic alone does not show: a part size or time beyond the
// largest part, whose bytes the plan brings down to it, and a count whose parts are of the
// largest size and still do not hold the file.
TEST(CliPlan, PartsBeyondTheLargestPartAreRefusedAsASplitRefusesThem) {
    // Longer than 32 bits can count, and more than four of the largest parts hold, so a plan at
    // the limit comes to 5 parts.
    const std::vector<std::string> tenGB = {"plan", "--file-size", "10000000000"};
    // Captures by reference, which is sound because the lambda is used only inside this test.
    const auto TenGB = [&](std::vector<std::string> more) {
        std::vector<std::string> args = tenGB;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    // 2,147,483,647 bytes at 1,728,000 bytes a minute, to the 15 significant digits that the plain
    // form shows.
    const std::string largest = "1242.75674016204";
    // The value the user entered is shown as entered, even when the part bytes are brought down:
    // 4400 MB stays "4400 MB" beside 2,147,483,647 bytes, and 1243 minutes stay 1243 although
    // their 2,147,904,000 bytes do not fit. The figure that was not entered follows the reduced
    // bytes. The rows come in pairs around the limit, so an off-by-one in the comparison shows:
    // 2147.483647 MB passes and 2147.483648 MB is refused.
    RunTable({
        {"2 parts of 10 GB would leave most of it out", TenGB({"--count", "2"}),
         Refused(Plan("10000000000", "2147483647", "2", "2147.483647 MB", largest), kTooSmall)},
        {"5 parts of the largest part hold 10 GB", TenGB({"--count", "5"}),
         Printed(Plan("10000000000", "2000000000", "5", "2000 MB", "1157.40740740741"))},
        {"4400 MB is beyond the largest part", TenGB({"--size", "4400"}),
         Refused(Plan("10000000000", "2147483647", "5", "4400 MB", largest), kTooLarge)},
        {"the largest part in MB", TenGB({"--size", "2147.483647"}),
         Printed(Plan("10000000000", "2147483647", "5", "2147.483647 MB", largest))},
        {"a millionth of a MB more", TenGB({"--size", "2147.483648"}),
         Refused(Plan("10000000000", "2147483647", "5", "2147.483648 MB", largest), kTooLarge)},
        {"the largest part named in KB", TenGB({"--size", "2097151.999", "--unit", "kb"}),
         Printed(Plan("10000000000", "2147483646", "5", "2097151.999 KB", "1242.75673958333"))},
        {"2 GiB in KB", TenGB({"--size", "2097152", "--unit", "kb"}),
         Refused(Plan("10000000000", "2147483647", "5", "2097152 KB", largest), kTooLarge)},
        {"2 GiB in bytes", TenGB({"--size", "2147483648", "--unit", "bytes"}),
         Refused(Plan("10000000000", "2147483647", "5", "2147483648 Bytes", largest), kTooLarge)},
        {"a time beyond the largest part", TenGB({"--minutes", "1243"}),
         Refused(Plan("10000000000", "2147483647", "5", "2147.483647 MB", "1243"), kTooLarge)},
        {"the time of the largest part", TenGB({"--minutes", "1242.75"}),
         Printed(Plan("10000000000", "2147472000", "5", "2147.472 MB", "1242.75"))},
    });
}

// The plain form rounds to 15 significant digits, and JSON keeps those beyond: 333,334 bytes read
// 0.333334 MB in one and 0.33333399999999996 in the other. A change in how the size is computed
// can therefore break this test while the plain rows still pass.
TEST(CliPlan, JsonShowsEveryDigitOfTheArithmetic) {
    // A refusal goes to standard error only, so standard output stays one line of valid JSON. JSON
    // has no infinity, hence null for 1e400, while the part bytes still come down to the largest
    // part. At the other end 0.0001 KB is 0.1024 bytes, which truncates to 0 bytes and so to 0
    // parts.
    RunTable({
        {"by size", Million({"--json"}),
         Refused("{\"file_size\":1000000,\"part_bytes\":1440000,\"parts\":1,\"part_size\":1.44,"
                 "\"unit\":\"mb\",\"minutes\":0.8333333333333334,\"kbps\":28.8}\n",
                 kOnePart)},
        {"by count", Million({"--count", "3", "--json"}),
         Printed("{\"file_size\":1000000,\"part_bytes\":333334,\"parts\":3,"
                 "\"part_size\":0.33333399999999996,\"unit\":\"mb\","
                 "\"minutes\":0.19290162037037037,\"kbps\":28.8}\n")},
        {"by time in bytes",
         Million({"--json", "--minutes", "1.63", "--kbps", "14.4", "--unit", "bytes"}),
         Refused("{\"file_size\":1000000,\"part_bytes\":1408319,\"parts\":1,"
                 "\"part_size\":1408319,\"unit\":\"bytes\",\"minutes\":1.63,\"kbps\":14.4}\n",
                 kOnePart)},
        {"an infinite part size is null", Million({"--size", "1e400", "--json"}),
         Refused("{\"file_size\":1000000,\"part_bytes\":2147483647,\"parts\":1,"
                 "\"part_size\":null,\"unit\":\"mb\",\"minutes\":1242.756740162037,"
                 "\"kbps\":28.8}\n",
                 kTooLarge)},
        {"a tiny part size in kb", Million({"--size", "0.0001", "--unit", "kb", "--json"}),
         Refused("{\"file_size\":1000000,\"part_bytes\":0,\"parts\":0,\"part_size\":1e-04,"
                 "\"unit\":\"kb\",\"minutes\":0,\"kbps\":28.8}\n",
                 kOnePart)},
    });
}

// Reals, signed integers, the file size and the rate each have their own reading rule and message.
// An unreadable value stops the command before a plan is printed; a readable but extreme one goes
// on to the plan and may be refused there.
TEST(CliPlan, OptionValuesFollowTheDialogsReadRules) {
    // The message names the option, so the same text with --minutes or --kbps needs its own
    // string.
    const std::string number = "tessaron-cli: --size: Please enter a number.\n";
    // Overflow and underflow differ: 1e-400 is refused as a zero not written with 0, while an
    // integer too large saturates. A count of 99999999999 becomes 2,147,483,647, and 1,000,000
    // bytes over it round up to 1 byte a part. The file size saturates at 64 bits, and its roughly
    // 12.8 trillion parts at 2,147,483,647. The rate is checked even when no minutes are given,
    // and before them, so "--minutes x --kbps 0" complains about --kbps.
    RunTable({
        {"blanks around a real", Million({"--size", "  2.5\t "}),
         Refused(Plan("1000000", "2500000", "1", "2.5 MB", "1.44675925925926"), kOnePart)},
        {"exponent letter d", Million({"--size", "1d3", "--unit", "bytes"}),
         Refused(Plan("1000000", "1000", "1000", "1000 Bytes", "0.000578703703703704"), kTooMany)},
        {"a leading point", Million({"--size", ".5"}),
         Printed(Plan("1000000", "500000", "2", "0.5 MB", "0.289351851851852"))},
        {"only the first 31 characters count",
         Million({"--size", "2.00000000000000000000000000000x"}),
         Refused(Plan("1000000", "2000000", "1", "2 MB", "1.15740740740741"), kOnePart)},
        {"decimal comma", Million({"--size", "2,5"}), Failed(2, number)},
        {"exponent without digits", Million({"--size", "1e"}), Failed(2, number)},
        {"trailing letters", Million({"--size", "1.5x"}), Failed(2, number)},
        {"infinity spelled out", Million({"--size", "inf"}), Failed(2, number)},
        {"hexadecimal", Million({"--size", "0x1p3"}), Failed(2, number)},
        {"empty", Million({"--size", ""}), Failed(2, number)},
        {"a zero not written with 0", Million({"--size", "1e-400"}), Failed(2, number)},
        {"minutes", Million({"--minutes", "two"}),
         Failed(2, "tessaron-cli: --minutes: Please enter a number.\n")},
        {"signed integer with a fraction", Million({"--count", "5.0"}),
         Failed(2, "tessaron-cli: --count: Please enter an integer.\n")},
        {"minus zero", Million({"--count", "-0"}),
         Failed(2, "tessaron-cli: --count: Please enter an integer.\n")},
        {"plus five", Million({"--count", "+5"}),
         Printed(Plan("1000000", "200000", "5", "0.2 MB", "0.115740740740741"))},
        {"an integer beyond 32 bits saturates", Million({"--count", "99999999999"}),
         Refused(Plan("1000000", "1", "2147483647", "1e-006 MB", "5.78703703703704e-007"),
                 kTooMany)},
        {"octal-looking integers are decimal", Million({"--count", "010"}),
         Printed(Plan("1000000", "100000", "10", "0.1 MB", "0.0578703703703704"))},
        {"a negative file size",
         {"plan", "--file-size", "-1"},
         Failed(2, "tessaron-cli: --file-size: Please enter a positive integer.\n")},
        {"a file size beyond 32 bits is read whole",
         {"plan", "--file-size", "99999999999"},
         Refused(Plan("99999999999", "1440000", "69445", "1.44 MB", "0.833333333333333"),
                 kTooMany)},
        {"a file size beyond 64 bits saturates, and its count with it",
         {"plan", "--file-size", "99999999999999999999"},
         Refused(
             Plan("18446744073709551615", "1440000", "2147483647", "1.44 MB", "0.833333333333333"),
             kTooMany)},
        {"rate below 1", Million({"--minutes", "1", "--kbps", "0.5"}),
         Failed(2, "tessaron-cli: --kbps: Please enter a number between 1 and 1000000.\n")},
        {"rate of 0", Million({"--kbps", "0"}),
         Failed(2, "tessaron-cli: --kbps: Please enter a number between 1 and 1000000.\n")},
        {"rate just above the range", Million({"--minutes", "1", "--kbps", "1000000.0000001"}),
         Failed(2, "tessaron-cli: --kbps: Please enter a number between 1 and 1000000.\n")},
        {"rate that is no number", Million({"--kbps", "abc"}),
         Failed(2, "tessaron-cli: --kbps: Please enter a number.\n")},
        {"rate at its upper limit", Million({"--minutes", "1", "--kbps", "1e6"}),
         Refused(Plan("1000000", "2147483647", "1", "2147.483647 MB", "1", "1000000"), kTooLarge)},
        {"the rate is read before the minutes", Million({"--minutes", "x", "--kbps", "0"}),
         Failed(2, "tessaron-cli: --kbps: Please enter a number between 1 and 1000000.\n")},
        {"rate with a size: it sets the minutes", Million({"--kbps", "14.4"}),
         Refused(Plan("1000000", "1440000", "1", "1.44 MB", "1.66666666666667", "14.4"), kOnePart)},
    });
}

// A source that the system cannot open gives status 3 with the system's reason; one of the wrong
// kind gives status 2.
TEST(CliPlan, SourceIsMeasuredOrRefused) {
    TempDir dir;
    WriteFileBytes(dir / "ten.bin", "0123456789");
    WriteFileBytes(dir / "empty.bin", "");
    // Opening a pipe for reading blocks until a writer comes, and none does here, so a program
    // that opened it before checking its kind would hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // Ten bytes in 6 parts round up to 2 bytes each. Five such parts would already hold the file,
    // yet the plan shows the 6 that were asked for.
    RunTable(
        {
            {"a real source",
             {"plan", "ten.bin", "--count", "6"},
             Printed(Plan("10", "2", "6", "2e-006 MB", "1.15740740740741e-006"))},
            {"an empty source",
             {"plan", "empty.bin"},
             Refused(Plan("0", "1440000", "0", "1.44 MB", "0.833333333333333"), kOnePart)},
            {"a missing source",
             {"plan", "missing.bin"},
             Failed(3,
                    "tessaron-cli: Error opening input file: missing.bin: No such file or "
                    "directory\n")},
            {"a folder",
             {"plan", "."},
             Failed(2, "tessaron-cli: SOURCE is a folder, not a file: .\n")},
            {"a pipe, which would wait for a writer",
             {"plan", "fifo"},
             Failed(2, "tessaron-cli: SOURCE is not a regular file: fifo\n")},
        },
        dir.path());
}

// 5 GiB cut to 32 bits would be 1,073,741,824 bytes, a single part of 2000 MB. The expected 3
// parts therefore fail if the length is narrowed anywhere on the way.
TEST(CliPlan, SourcesOnBothSidesOf4GiBArePlannedFromTheirWholeLength) {
    TempDir dir;
    const std::string big = dir / "big.bin";
    // truncate needs an existing file, so an empty one is made first.
    WriteFileBytes(big, "");
    // A sparse file: its length is 5 GiB, its blocks none.
    ASSERT_EQ(::truncate(big.c_str(), 5368709120LL), 0);
    EXPECT_EQ(RunCli({"plan", "big.bin", "--size", "2000"}, dir.path()),
              Printed(Plan("5368709120", "2000000000", "3", "2000 MB", "1157.40740740741")));
    // Shrinks the same file to 4,294,967,295 bytes, the largest length that 32 bits hold.
    ASSERT_EQ(::truncate(big.c_str(), 4294967295LL), 0);
    // Compares the output alone: 2983 parts are too many, so this run also has a refusal on
    // standard error.
    EXPECT_EQ(RunCli({"plan", "big.bin", "--json"}, dir.path()).out,
              "{\"file_size\":4294967295,\"part_bytes\":1440000,\"parts\":2983,"
              "\"part_size\":1.44,\"unit\":\"mb\",\"minutes\":0.8333333333333334,"
              "\"kbps\":28.8}\n");
}

// No row creates the files it names, so the command line has to be judged before a file is opened;
// otherwise an open error would take the place of the usage message.
TEST(CliUsage, BadCommandLinesAreRefusedWithStatus2) {
    // Some rows fix which of two faults is reported: with join, a repeated --size is called
    // misplaced, not repeated. An empty value is kept apart from a missing one, so "--output="
    // gives "--output is empty" while a trailing --size "needs a value".
    RunTable({
        {"nothing", {}, Usage("no command given")},
        {"unknown command", {"cut"}, Usage("unknown command 'cut'")},
        {"unknown option", Million({"--parts", "3"}), Usage("unknown option '--parts'")},
        {"two sizing options", Million({"--size", "1", "--count", "3"}),
         Usage("give at most one of --size, --count and --minutes")},
        {"a sizing option twice", Million({"--count", "2", "--count", "3"}),
         Usage("option '--count' given more than once")},
        {"a missing value", Million({"--size"}), Usage("option '--size' needs a value")},
        {"an unknown unit", Million({"--size", "1", "--unit", "gb"}),
         Usage("--unit must be bytes, kb or mb, not 'gb'")},
        {"a unit without a sizing option", Million({"--unit", "kb"}),
         Usage("--unit needs --size, --count or --minutes")},
        {"neither source nor file size", {"plan"}, Usage("plan needs SOURCE or --file-size")},
        {"both source and file size", Million({"data.bin"}),
         Usage("give either SOURCE or --file-size, not both")},
        {"a flag with a value", Million({"--json=yes"}), Usage("option '--json' takes no value")},
        {"--yes on plan", Million({"--yes"}), Usage("--yes belongs to split, not to plan")},
        {"--json on split",
         {"split", "a", "b", "--json"},
         Usage("--json belongs to plan, not to split")},
        {"--file-size on split",
         {"split", "a", "b", "--file-size", "3"},
         Usage("--file-size belongs to plan, not to split")},
        {"split without DEST", {"split", "a"}, Usage("split needs SOURCE and DEST")},
        {"split with an empty DEST", {"split", "a", ""}, Usage("DEST is empty")},
        {"join without SCRIPT", {"join"}, Usage("join needs one SCRIPT")},
        {"verify of two files",
         {"verify", "a", "b"},
         Usage("verify needs one SCRIPT or CHECKSUMS file")},
        {"join with a sizing",
         {"join", "a.bat", "--count", "3"},
         Usage("--count belongs to plan and split, not to join")},
        {"--force on verify",
         {"verify", "a.bat", "--force"},
         Usage("--force belongs to join, not to verify")},
        {"--output on split",
         {"split", "a", "b", "--output", "c"},
         Usage("--output belongs to join, not to split")},
        {"--checksums on join",
         {"join", "a.bat", "--checksums"},
         Usage("--checksums belongs to split, not to join")},
        {"an option of one dash after the files",
         {"split", "a", "b", "-q"},
         Usage("unknown option '-q'")},
        {"an option of one dash before them",
         {"verify", "-x", "a.bat"},
         Usage("unknown option '-x'")},
        {"a misplaced option before a repeated one",
         {"join", "a.bat", "--size", "1", "--size", "2"},
         Usage("--size belongs to plan and split, not to join")},
        {"an empty --output", {"join", "a.bat", "--output="}, Usage("--output is empty")},
    });
}

TEST(CliUsage, HelpAndVersion) {
    EXPECT_EQ(RunCli({"--version"}), Printed("tessaron-cli 1.1.0.1\n"));
    // Kept whole, since the last check compares another run with it.
    const CliResult help = RunCli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // Looks only for the words, so the help text can be reworded as long as it still names these
    // commands and options.
    for (const char* word : {"plan ", "split ", "--file-size", "--size", "--unit", "--count",
                             "--minutes", "--kbps", "--json", "--yes", "--version", "Exit status"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    // plan without a source is a usage error on its own, so this shows that --help is honoured
    // before the arguments are checked.
    EXPECT_EQ(RunCli({"plan", "--help"}), help);
}

// Writes to /dev/full fail with "no space left", which stands in for a full disk.
TEST(CliUsage, AnUnwritableStandardOutputIsAFailure) {
    CliRun run;
    run.args = kMillion;
    run.stdoutPath = "/dev/full";
    // The plan of kMillion alone would end with status 1 and the one-part message. The failed
    // write has to replace both, so a script cannot mistake a lost plan for a refused one.
    EXPECT_EQ(RunCli(run), Failed(3, "tessaron-cli: cannot write to standard output\n"));
}

}  // namespace
}  // namespace tessaron::test
