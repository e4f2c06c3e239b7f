/*
 * Each test sets up settings and a form through the fixture, types texts into fields, calls
 * CheckBeforeSplit and compares its answer, the messages shown and the plan left behind. Together
 * they fix the order of the checks: the form is read, the input path is required, then the output
 * path, then the plan is recalculated, the part size is tested against the largest part, and the
 * count is judged last. The mode remembered in s_nLastMode outlives a single form, so the fixture
 * resets it before each test.
 */
#include <string>
#include <vector>

#include "PlanFixture.h"

namespace tessaron {
namespace {

using test::CatalogueText;
using test::PlanTest;
using test::RecordingMessages;
using Shown = RecordingMessages::Shown;

// These expected messages must stay defined above kCountCases, which copies them during static
// initialization, and that runs in order of definition within a source file. Both text and kind
// are compared.
const Shown kChooseInput{"Please choose an input file", MessageKind::Warning};
const Shown kChooseOutput{"Please choose an output file", MessageKind::Warning};
const Shown kTooMany{"File will be split into too many parts!", MessageKind::Error};
const Shown kOver50{"File will be split into over 50 parts!  Are you sure?",
                    MessageKind::WarningYesNo};
const Shown kMoreThanOne{"Try splitting the file into more than one part!", MessageKind::Error};
const Shown kEnterInteger{"Please enter an integer.", MessageKind::Warning};
const Shown kTooLarge{CatalogueText(MessageId::PartTooLarge), MessageKind::Error};

// A source of the given length, cut by size at the part size typed (in megabytes).
struct CountCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::uint64_t fileSize;
    const char* partSize;
    MessageAnswer answer;  // to the question above 50 parts, if it comes
    // The recalculated count, expected even when the split is refused.
    std::int32_t partCount;
    bool accepted;
    std::vector<Shown> shown;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

// A started part counts as a whole one: 72,000,000 bytes in parts of 1,440,000 make exactly 50,
// and one byte more makes 51. A part size of 0.000001 MB is one byte, so 4,294,967,295 parts
// saturate at 2,147,483,647. The infinite size gives one part yet shows kTooLarge rather than
// kMoreThanOne, which proves that the size is checked before the count.
const CountCase kCountCases[] = {
    {"fifty_parts_pass_without_a_question", 72000000, "1.44", MessageAnswer::No, 50, true, {}},
    {"two_parts_pass", 2000000, "1", MessageAnswer::No, 2, true, {}},
    {"fifty_one_parts_ask_and_yes_accepts",
     72000001,
     "1.44",
     MessageAnswer::Yes,
     51,
     true,
     {kOver50}},
    {"fifty_one_parts_ask_and_no_refuses",
     72000001,
     "1.44",
     MessageAnswer::No,
     51,
     false,
     {kOver50}},
    {"676_parts_ask_and_yes_accepts", 973440000, "1.44", MessageAnswer::Yes, 676, true, {kOver50}},
    {"677_parts_are_too_many", 973440001, "1.44", MessageAnswer::Yes, 677, false, {kTooMany}},
    {"one_part_is_refused", 1000000, "1.44", MessageAnswer::Yes, 1, false, {kMoreThanOne}},
    {"empty_source_is_refused", 0, "1.44", MessageAnswer::Yes, 0, false, {kMoreThanOne}},
    {"negative_count_is_refused", 3000000, "-1.44", MessageAnswer::Yes, -2, false, {kMoreThanOne}},
    {"saturated_count_is_too_many",
     4294967295u,
     "0.000001",
     MessageAnswer::Yes,
     2147483647,
     false,
     {kTooMany}},
    // The largest source that can be split is 676 parts of the largest part, 2,147,483,647
    // bytes; one byte more needs a 677th part.
    {"676_largest_parts_ask_and_yes_accepts",
     1451698945372u,
     "2147.483647",
     MessageAnswer::Yes,
     676,
     true,
     {kOver50}},
    {"one_byte_more_than_676_largest_parts_is_too_many",
     1451698945373u,
     "2147.483647",
     MessageAnswer::Yes,
     677,
     false,
     {kTooMany}},
    {"5_gib_in_2000_mb_parts_pass", 5368709120u, "2000", MessageAnswer::No, 3, true, {}},
    // A part size beyond the largest part is brought down to it: the count is of parts that
    // are not the size shown, and the plan is refused before its count is looked at.
    {"a_part_size_beyond_the_largest_part_is_refused",
     10000000000u,
     "4400",
     MessageAnswer::Yes,
     5,
     false,
     {kTooLarge}},
    {"a_millionth_of_a_megabyte_beyond_it_is_refused",
     1451698945372u,
     "2147.483648",
     MessageAnswer::Yes,
     676,
     false,
     {kTooLarge}},
    {"an_infinite_part_size_is_refused", 10, "1e400", MessageAnswer::Yes, 1, false, {kTooLarge}},
};

class CountChecks : public PlanTest, public testing::WithParamInterface<CountCase> {};

TEST_P(CountChecks, CountDecidesTheOutcome) {
    const CountCase& c = GetParam();
    ChooseSource(c.fileSize);
    ChooseDestination();
    Text(FormField::PartSize) = c.partSize;
    // The answer is queued even for rows that expect no question. The 50-part row queues No and is
    // still accepted, and the 677-part row queues Yes and is still refused.
    messages.QueueAnswer(c.answer);

    EXPECT_EQ(CheckBeforeSplit(settings, form, messages), c.accepted);
    EXPECT_EQ(messages.shown, c.shown);
    // Whatever the outcome, the recalculated plan stays in the settings and on the form.
    EXPECT_EQ(settings.m_nPartCount, c.partCount);
    EXPECT_EQ(Text(FormField::PartCount), std::to_string(c.partCount));
}

INSTANTIATE_TEST_SUITE_P(Boundaries, CountChecks, testing::ValuesIn(kCountCases),
                         [](const testing::TestParamInfo<CountCase>& row) {
                             return std::string(row.param.name);
                         });

// The largest part, 2,147,483,647 bytes, in each unit and as a time: what gives more is
// refused, what gives it or less is accepted.
TEST_F(PlanTest, PartsUpToTheLargestPartPassInEveryUnitAndByTime) {
    // Kilobytes are 1,024 bytes and megabytes 1,000,000: 2,097,152 KB is 2,147,483,648 bytes, one
    // too many, while 2,097,151.999 KB stays just below that.
    const struct {
        const char* name;
        SplitMode mode;
        SizeUnit unit;
        FormField field;
        const char* text;
        bool accepted;
    } rows[] = {
        {"2147483647 bytes", BySize, Bytes, FormField::PartSize, "2147483647", true},
        {"2147483648 bytes", BySize, Bytes, FormField::PartSize, "2147483648", false},
        {"2097151.999 KB", BySize, Kilobytes, FormField::PartSize, "2097151.999", true},
        {"2097152 KB", BySize, Kilobytes, FormField::PartSize, "2097152", false},
        {"2147.483647 MB", BySize, Megabytes, FormField::PartSize, "2147.483647", true},
        {"2147.483648 MB", BySize, Megabytes, FormField::PartSize, "2147.483648", false},
        {"1242.75 minutes at 28.8 kbps", ByTime, Megabytes, FormField::Minutes, "1242.75", true},
        {"1243 minutes at 28.8 kbps", ByTime, Megabytes, FormField::Minutes, "1243", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // GoogleTest calls SetUp once per test, not per row, so the loop repeats it to clear the
        // remembered mode. The settings are replaced as well, or the previous row's mode, unit and
        // sizes would carry over.
        SetUp();
        settings = SplitSettings{};
        ChooseSource(10000000000u);
        ChooseDestination();
        SelectMode(row.mode);
        SelectUnit(row.unit);
        // The text goes in after the mode and unit are selected, since selecting a unit converts
        // the part size and would change a number already typed.
        Text(row.field) = row.text;
        messages.shown.clear();
        EXPECT_EQ(CheckBeforeSplit(settings, form, messages), row.accepted);
        EXPECT_EQ(messages.shown, row.accepted ? std::vector<Shown>{} : std::vector{kTooLarge});
        EXPECT_EQ(settings.m_nPartCount, 5);
    }
}

TEST_F(PlanTest, WithNeitherPathOnlyTheInputIsAskedFor) {
    EXPECT_FALSE(CheckBeforeSplit(settings, form, messages));
    EXPECT_EQ(messages.shown, std::vector{kChooseInput});
}

// Mode and size are changed on the form without a recalculation. Had one run, 3 MB parts would
// have given 4 instead of the 7 that the source got when it was chosen.
TEST_F(PlanTest, WithoutADestinationNothingIsRecalculated) {
    ChooseSource(10000000);
    form.Checked(FormField::Mode) = ByCount;
    Text(FormField::PartSize) = "3";
    EXPECT_FALSE(CheckBeforeSplit(settings, form, messages));
    EXPECT_EQ(messages.shown, std::vector{kChooseOutput});
    EXPECT_EQ(s_nLastMode, BySize);
    EXPECT_EQ(settings.m_nPartCount, 7);
    EXPECT_EQ(Text(FormField::PartSize), "3");
    EXPECT_EQ(Text(FormField::PartCount), "7");
}

// The count field still says 7 when the mode changes, yet the typed 2.5 MB decides: 10,000,000
// bytes make 4 parts, and those 4 then give 2,500,000 bytes each. The new mode is remembered only
// afterwards.
TEST_F(PlanTest, RecalculationTakesTheModeSelectedOnTheForm) {
    ChooseSource(10000000);
    ChooseDestination();
    form.Checked(FormField::Mode) = ByCount;
    Text(FormField::PartSize) = "2.5";
    EXPECT_TRUE(CheckBeforeSplit(settings, form, messages));
    EXPECT_EQ(settings.m_nPartBytes, 2500000);
    EXPECT_EQ(settings.m_nPartCount, 4);
    EXPECT_EQ(s_nLastMode, ByCount);
}

// By size, an empty source gives a count of 0 and is refused. By count, the typed 2 stands, so the
// check for more than one part passes although each part has no bytes.
TEST_F(PlanTest, EmptySourceByCountIsAcceptedWithNoBytes) {
    ChooseSource(0);
    ChooseDestination();
    SelectMode(ByCount);
    Text(FormField::PartCount) = "2";
    EXPECT_TRUE(CheckBeforeSplit(settings, form, messages));
    EXPECT_EQ(settings.m_nPartBytes, 0);
    EXPECT_EQ(settings.m_nPartCount, 2);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PlanTest, AnInvalidFieldIsReportedByBothReadsAndThePlanGoesOn) {
    ChooseSource(10000000);
    ChooseDestination();
    Text(FormField::PartCount) = "x";
    EXPECT_TRUE(CheckBeforeSplit(settings, form, messages));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(messages.shown, (std::vector{kEnterInteger, kEnterInteger}));
    EXPECT_EQ(settings.m_nPartCount, 7);
    EXPECT_EQ(Text(FormField::PartCount), "7");
}

// The field's message comes before the one about the input, so the form is read before the paths
// are checked. The recalculation that would read it again and write back a valid count is not
// reached.
TEST_F(PlanTest, WithoutASourceAnInvalidFieldIsReportedOnce) {
    Text(FormField::PartCount) = "x";
    EXPECT_FALSE(CheckBeforeSplit(settings, form, messages));
    EXPECT_EQ(messages.shown, (std::vector{kEnterInteger, kChooseInput}));
    EXPECT_EQ(Text(FormField::PartCount), "x");
}

}  // namespace
}  // namespace tessaron
