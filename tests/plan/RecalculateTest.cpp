/*
 * Pins the arithmetic of the split plan and the way the dialog's form and memories feed it.
 * Recalculate reads the form, computes from the mode remembered from last time, writes the results
 * back and then remembers the mode now selected; without a source it only reads and remembers.
 * ComputePlan is the same arithmetic without form or memories, so both run over the same tables.
 * Further tests follow sequences of edits, unit conversion, reads that stop at a bad field, and
 * the conversion from double to 32 bits on which the part size in bytes rests.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "PlanFixture.h"
#include "form/TextForms.h"

namespace tessaron {
namespace {

using test::PlanTest;

// The two values at which part bytes and counts stop when a result lies outside the 32-bit range.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Many tests below start from these values without naming them: 1.44 megabytes by size at a rate
// of 28.8 explains most of the numbers they expect.
TEST(SplitSettingsDefaults, ANewRecordHoldsTheDefaults) {
    const SplitSettings s;
    EXPECT_EQ(s.m_strSourcePath, "");
    EXPECT_EQ(s.m_strDestPath, "");
    EXPECT_EQ(s.m_strSourceName, "");
    EXPECT_EQ(s.m_strDestName, "");
    EXPECT_EQ(s.m_nMode, BySize);
    EXPECT_EQ(s.m_nUnit, Megabytes);
    EXPECT_EQ(s.m_dKbps, 28.8);
    EXPECT_EQ(s.m_nPartCount, 2);
    EXPECT_EQ(s.m_dPartSize, 1.44);
    EXPECT_EQ(s.m_dMinutes, 0);
    EXPECT_EQ(s.m_qwSourceLength, 0u);
}

// One recalculation from the mode the user has been editing, with the text entered in
// that mode's field. Unset expectations are not checked.
struct PlanCase {
    const char* name;
    std::uint64_t fileSize;
    // The mode to compute from. Its own field is the input and the other two quantities are
    // derived.
    SplitMode lastMode;
    SizeUnit unit;
    FormField field;
    // Typed as text, so that a row passes through the read rules as well as the arithmetic.
    const char* entered;
    std::int32_t partBytes;
    std::int32_t partCount;
    // Left unset where a row is about something else; an expected 0 is still checked, since it is
    // a value and not an absence.
    std::optional<double> minutes;
    std::optional<double> partSize;
    // Last and with a default, so that only rows about the rate need to spell it out.
    const char* rate = "28.8";
};
void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

// A megabyte is 1,000,000 bytes but a kilobyte is 1024: 1.44 kilobytes are 1474.56 bytes, cut to
// 1474, and 1,000,000 / 1474 rounds up to 679 parts. One minute at 28.8 is 28.8 * 60,000 =
// 1,728,000 bytes. By count the part size rounds up, so 10 bytes in 6 parts give 2 bytes each, and
// the typed 6 stays although 5 such parts would hold them. The quantity entered is kept as typed
// even when the bytes derived from it are truncated or saturated: 3000 megabytes stay 3000.
const PlanCase kPlanCases[] = {
    // The worked examples: rate 28.8, megabytes, a source of 1,000,000 bytes.
    {"by_size_default", 1000000, BySize, Megabytes, FormField::PartSize, "1.44", 1440000, 1,
     0.8333333333333334, 1.44},
    {"by_count_three", 1000000, ByCount, Megabytes, FormField::PartCount, "3", 333334, 3,
     0.19290162037037037, 0.33333399999999996},
    {"by_time_one_minute", 1000000, ByTime, Megabytes, FormField::Minutes, "1", 1728000, 1, 1,
     1.728},
    // Time times rate first, then times 60,000; other orders give 1,408,320.
    {"by_time_product_order", 1000000, ByTime, Megabytes, FormField::Minutes, "1.63", 1408319, 1,
     1.63, std::nullopt, "14.4"},
    // 1.000001 * 1,000,000 is just below 1,000,001 and truncates.
    {"by_size_truncates_toward_zero", 1000000, BySize, Megabytes, FormField::PartSize, "1.000001",
     1000000, 1, std::nullopt, 1.000001},
    {"by_size_kilobytes", 1000000, BySize, Kilobytes, FormField::PartSize, "1.44", 1474, 679,
     std::nullopt, 1.44},
    {"by_size_bytes_keeps_fraction", 10, BySize, Bytes, FormField::PartSize, "1.5", 1, 10,
     std::nullopt, 1.5},
    {"by_count_small_file", 10, ByCount, Megabytes, FormField::PartCount, "6", 2, 6, std::nullopt,
     0.000002},
    {"by_size_largest_file", 4294967295u, BySize, Megabytes, FormField::PartSize, "1.44", 1440000,
     2983, std::nullopt, 1.44},
    {"by_size_empty_file", 0, BySize, Megabytes, FormField::PartSize, "1.44", 1440000, 0,
     std::nullopt, 1.44},
    {"by_count_empty_file", 0, ByCount, Megabytes, FormField::PartCount, "2", 0, 2, 0, 0},
    {"by_count_zero_parts", 1000000, ByCount, Megabytes, FormField::PartCount, "0", 0, 0, 0, 0},
    {"by_count_negative_parts", 1000000, ByCount, Bytes, FormField::PartCount, "-3", -333333, -3,
     std::nullopt, -333333},
    {"by_size_negative_one_part", 1000000, BySize, Megabytes, FormField::PartSize, "-1.44",
     -1440000, 0, std::nullopt, -1.44},
    {"by_size_negative_two_parts", 3000000, BySize, Megabytes, FormField::PartSize, "-1.44",
     -1440000, -2, std::nullopt, -1.44},
    {"by_time_negative", 1000000, ByTime, Megabytes, FormField::Minutes, "-1", -1728000, 0, -1,
     -1.728},
    // Results beyond the 32-bit range saturate.
    {"by_size_too_large", 1000000, BySize, Megabytes, FormField::PartSize, "3000", kMax, 1,
     std::nullopt, 3000},
    {"by_size_too_small", 1000000, BySize, Megabytes, FormField::PartSize, "-3000", kMin, 0,
     std::nullopt, -3000},
    {"by_size_infinite", 1000000, BySize, Megabytes, FormField::PartSize, "1e400", kMax, 1,
     std::nullopt, std::numeric_limits<double>::infinity()},
    {"by_size_negative_infinite", 1000000, BySize, Bytes, FormField::PartSize, "-1e400", kMin, 0,
     std::nullopt, -std::numeric_limits<double>::infinity()},
    {"by_time_infinite", 1000000, ByTime, Megabytes, FormField::Minutes, "1e400", kMax, 1,
     std::numeric_limits<double>::infinity(), std::nullopt},
    {"count_too_large", 4294967295u, BySize, Bytes, FormField::PartSize, "1", 1, kMax, std::nullopt,
     1},
};

// Sources on both sides of 4 GiB, up to the largest that 676 parts of 2,147,483,647 bytes
// hold and one byte more. Counts are the exact ceilings of the integer quotients; part
// bytes that do not fit saturate, and the checks and the run refuse what follows.
constexpr std::uint64_t k4GiB = 4294967296u;
// Cut to 32 bits this length would be 1 GiB and fit one part of 2000 megabytes, so the expected
// count of 3 shows that the full length is used.
constexpr std::uint64_t k5GiB = 5368709120u;
constexpr std::uint64_t kMostSplit = 1451698945372u;  // 676 * 2,147,483,647
// At 4 GiB by count, 4,294,967,296 / 2 is 2,147,483,648, one above the limit, so the bytes
// saturate while the typed count stays 2. The time and part size are then derived from the
// saturated bytes: 2,147,483,647 / 1,728,000 is about 1242.76 minutes. By time, 60 minutes are
// 103,680,000 bytes, and 5 GiB / 103,680,000 is about 51.8, hence 52 parts.
const PlanCase kBigSourceCases[] = {
    {"big_by_size_2000_mb_below_4_gib", k4GiB - 1, BySize, Megabytes, FormField::PartSize, "2000",
     2000000000, 3, 1157.4074074074074, 2000},
    {"big_by_size_2000_mb_at_4_gib", k4GiB, BySize, Megabytes, FormField::PartSize, "2000",
     2000000000, 3, 1157.4074074074074, 2000},
    {"big_by_size_2000_mb_5_gib", k5GiB, BySize, Megabytes, FormField::PartSize, "2000", 2000000000,
     3, 1157.4074074074074, 2000},
    {"big_by_size_2000_mb_most_split", kMostSplit, BySize, Megabytes, FormField::PartSize, "2000",
     2000000000, 726, 1157.4074074074074, 2000},
    {"big_by_size_largest_part_most_split", kMostSplit, BySize, Bytes, FormField::PartSize,
     "2147483647", kMax, 676, 1242.756740162037, 2147483647},
    {"big_by_size_largest_part_one_byte_more", kMostSplit + 1, BySize, Bytes, FormField::PartSize,
     "2147483647", kMax, 677, 1242.756740162037, 2147483647},
    {"big_by_size_largest_part_in_mb_most_split", kMostSplit, BySize, Megabytes,
     FormField::PartSize, "2147.483647", kMax, 676, 1242.756740162037, 2147.483647},
    {"big_by_count_two_at_4_gib_saturates", k4GiB, ByCount, Megabytes, FormField::PartCount, "2",
     kMax, 2, 1242.756740162037, 2147.483647},
    {"big_by_count_three_5_gib", k5GiB, ByCount, Megabytes, FormField::PartCount, "3", 1789569707,
     3, 1035.6306174768517, 1789.5697069999999},
    {"big_by_count_676_most_split", kMostSplit, ByCount, Megabytes, FormField::PartCount, "676",
     kMax, 676, 1242.756740162037, 2147.483647},
    {"big_by_count_676_one_byte_more_saturates", kMostSplit + 1, ByCount, Megabytes,
     FormField::PartCount, "676", kMax, 676, 1242.756740162037, 2147.483647},
    {"big_by_time_one_minute_at_4_gib", k4GiB, ByTime, Megabytes, FormField::Minutes, "1", 1728000,
     2486, 1, 1.728},
    {"big_by_time_one_hour_5_gib", k5GiB, ByTime, Megabytes, FormField::Minutes, "60", 103680000,
     52, 60, 103.67999999999999},
    {"big_by_time_saturated_most_split", kMostSplit, ByTime, Megabytes, FormField::Minutes,
     "1000000", kMax, 676, 1000000, 2147.483647, "1000000"},
    {"big_by_time_saturated_one_byte_more", kMostSplit + 1, ByTime, Megabytes, FormField::Minutes,
     "1000000", kMax, 677, 1000000, 2147.483647, "1000000"},
    // Far beyond what can be split, the count saturates.
    {"big_by_size_largest_length", std::numeric_limits<std::uint64_t>::max(), BySize, Megabytes,
     FormField::PartSize, "1.44", 1440000, kMax, std::nullopt, 1.44},
};

// Both tests on this class run for every row of both tables, so a new row checks the form's path
// and the bare computation together.
class PlanCases : public PlanTest, public testing::WithParamInterface<PlanCase> {};

TEST_P(PlanCases, RecalculationDerivesTheOtherQuantities) {
    const PlanCase& c = GetParam();
    // The memory is set directly because the recalculation computes from it and not from the mode
    // on the form. Both are given the same mode here, so the row's mode is still remembered at the
    // end.
    s_nLastMode = c.lastMode;
    settings.m_strSourcePath = "/in/source.bin";
    settings.m_qwSourceLength = c.fileSize;
    settings.m_nMode = c.lastMode;
    settings.m_nUnit = c.unit;
    s_nLastUnit = c.unit;
    // Fills the form from the settings first; a later write would replace the rate and the text
    // typed below.
    form.WriteForm();
    Text(FormField::Kbps) = c.rate;
    Text(c.field) = c.entered;

    Recalculate(settings, form);

    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(settings.m_nPartBytes, c.partBytes);
    EXPECT_EQ(settings.m_nPartCount, c.partCount);
    // Compared exactly, not within a tolerance: the order of the floating-point operations is part
    // of what the tables fix, so reordering a product can fail a row.
    if (c.minutes) {
        EXPECT_EQ(settings.m_dMinutes, *c.minutes);
    }
    if (c.partSize) {
        EXPECT_EQ(settings.m_dPartSize, *c.partSize);
    }
    // The form shows the plan.
    EXPECT_EQ(Text(FormField::PartCount), FormatSigned(settings.m_nPartCount));
    EXPECT_EQ(Text(FormField::PartSize), FormatReal(settings.m_dPartSize));
    EXPECT_EQ(Text(FormField::Minutes), FormatReal(settings.m_dMinutes));
    EXPECT_EQ(s_nLastMode, c.lastMode);
}

// The computation alone, as a front end without a form uses it: the same numbers, the form
// and the process-wide memories untouched.
TEST_P(PlanCases, ThePlanAloneDerivesTheSameQuantitiesAndRemembersNothing) {
    const PlanCase& c = GetParam();
    settings.m_qwSourceLength = c.fileSize;
    settings.m_nMode = c.lastMode;
    settings.m_nUnit = c.unit;
    form.WriteForm();
    Text(FormField::Kbps) = c.rate;
    Text(c.field) = c.entered;
    // ComputePlan knows nothing of the form, so the typed texts must reach the settings through
    // this read. If it failed, the comparisons below would judge the wrong input, hence the
    // assertion that ends the test.
    ASSERT_TRUE(form.ReadForm());
    const std::string shownCount = Text(FormField::PartCount);
    // Marker values, so that a write of any mode or unit used in the tables would show in the
    // comparisons at the end.
    s_nLastMode = static_cast<SplitMode>(-1);
    s_nLastUnit = static_cast<SizeUnit>(-1);

    // The mode to compute from is an argument here, where Recalculate takes it from the
    // process-wide memory; the result comes back as a new record.
    const SplitSettings plan = ComputePlan(settings, c.lastMode);

    EXPECT_EQ(plan.m_nPartBytes, c.partBytes);
    EXPECT_EQ(plan.m_nPartCount, c.partCount);
    if (c.minutes) {
        EXPECT_EQ(plan.m_dMinutes, *c.minutes);
    }
    if (c.partSize) {
        EXPECT_EQ(plan.m_dPartSize, *c.partSize);
    }
    EXPECT_EQ(Text(FormField::PartCount), shownCount);
    EXPECT_EQ(s_nLastMode, static_cast<SplitMode>(-1));
    EXPECT_EQ(s_nLastUnit, static_cast<SizeUnit>(-1));
}

// The row names become part of the test names, so they must be unique within a table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Plans, PlanCases, testing::ValuesIn(kPlanCases),
                         [](const testing::TestParamInfo<PlanCase>& row) {
                             return std::string(row.param.name);
                         });
INSTANTIATE_TEST_SUITE_P(BigSources, PlanCases, testing::ValuesIn(kBigSourceCases),
                         [](const testing::TestParamInfo<PlanCase>& row) {
                             return std::string(row.param.name);
                         });

// The settings hold 0.33333399999999996 for this plan, as the row by_count_three shows; the form's
// shorter output hides that last digit error. SelectMode comes first because it makes the count
// the quantity to compute from next time.
TEST_F(PlanTest, ByCountShowsItsPartSizeInFifteenDigits) {
    ChooseSource(1000000);
    SelectMode(ByCount);
    Text(FormField::PartCount) = "3";
    Recalculate(settings, form);
    EXPECT_EQ(Text(FormField::PartSize), "0.333334");
}

// A click on a mode button first finishes the plan from the field edited until then and only
// afterwards switches the memory. Each new mode thus takes effect from the next recalculation on.
TEST_F(PlanTest, TypicalSequenceFollowsTheFieldBeingEdited) {
    ChooseSource(10000000);
    EXPECT_EQ(settings.m_nPartBytes, 1440000);
    EXPECT_EQ(settings.m_nPartCount, 7);
    EXPECT_EQ(settings.m_dMinutes, 0.8333333333333334);

    // Selecting ByCount still computes from the part size, the field edited so far.
    SelectMode(ByCount);
    EXPECT_EQ(settings.m_nPartBytes, 1440000);
    EXPECT_EQ(settings.m_nPartCount, 7);
    EXPECT_EQ(s_nLastMode, ByCount);

    // The click on ByTime still computes from this count: 10,000,000 / 4 is 2,500,000 bytes, which
    // take 2,500,000 / 1,728,000, about 1.447 minutes.
    Text(FormField::PartCount) = "4";
    SelectMode(ByTime);
    EXPECT_EQ(settings.m_nPartBytes, 2500000);
    EXPECT_EQ(settings.m_nPartCount, 4);
    EXPECT_EQ(settings.m_dMinutes, 1.4467592592592593);
    EXPECT_EQ(settings.m_dPartSize, 2.5);
    EXPECT_EQ(s_nLastMode, ByTime);

    // Now the time leads: 2 * 28.8 * 60,000 is 3,456,000 bytes, and 10,000,000 bytes need 2.89
    // such parts, rounded up to 3.
    Text(FormField::Minutes) = "2";
    Recalculate(settings, form);
    EXPECT_EQ(settings.m_nPartBytes, 3456000);
    EXPECT_EQ(settings.m_nPartCount, 3);
    EXPECT_EQ(settings.m_dPartSize, 3.456);
    EXPECT_EQ(Text(FormField::PartSize), "3.456");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PlanTest, WithoutASourceOnlyTheModeIsRemembered) {
    Text(FormField::PartSize) = "3.5";
    Text(FormField::PartCount) = "9";
    form.Checked(FormField::Mode) = ByCount;
    // An arbitrary marker that a computation of the plan would overwrite.
    settings.m_nPartBytes = 777;
    Recalculate(settings, form);
    EXPECT_EQ(s_nLastMode, ByCount);
    EXPECT_EQ(settings.m_nPartBytes, 777);
    EXPECT_EQ(settings.m_dMinutes, 0);
    // Nothing is written: the form keeps the typed text.
    EXPECT_EQ(Text(FormField::PartSize), "3.5");
    EXPECT_EQ(Text(FormField::PartCount), "9");
}

// The form is read even without a source, which is why the message appears. The refused text
// leaves the held part size at its default, and no write follows to put that default back on the
// form.
TEST_F(PlanTest, WithoutASourceAnInvalidTextStaysAsTyped) {
    Text(FormField::PartSize) = "abc";
    Recalculate(settings, form);
    EXPECT_EQ(Text(FormField::PartSize), "abc");
    EXPECT_EQ(settings.m_dPartSize, 1.44);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Please enter a number.");
}

// The typed number is turned into whole bytes in the old unit and then expressed in the new one:
// 1.44 megabytes are 1,440,000 bytes, and divided by 1024 that is exactly 1406.25 kilobytes.
TEST_F(PlanTest, UnitChangesGoThroughWholeBytes) {
    // Values other than the defaults, so that a conversion that touched them would show. They must
    // be written to the form, because the conversion reads it and would otherwise fetch the
    // default texts back.
    settings.m_nPartCount = 5;
    settings.m_dMinutes = 2;
    form.WriteForm();
    SelectUnit(Kilobytes);
    EXPECT_EQ(Text(FormField::PartSize), "1406.25");
    SelectUnit(Megabytes);
    EXPECT_EQ(Text(FormField::PartSize), "1.44");
    SelectUnit(Bytes);
    EXPECT_EQ(Text(FormField::PartSize), "1440000");
    EXPECT_EQ(settings.m_nPartBytes, 1440000);
    EXPECT_EQ(s_nLastUnit, Bytes);
    // No source is needed; the count, the time and the mode memory are left alone.
    EXPECT_EQ(settings.m_nPartCount, 5);
    EXPECT_EQ(settings.m_dMinutes, 2);
    EXPECT_EQ(s_nLastMode, BySize);
    EXPECT_TRUE(messages.shown.empty());
}

// The product 1.000001 * 1,000,000 falls just below 1,000,001, so the cut leaves 1,000,000 bytes,
// which is 1 megabyte. Clicking the unit already selected can therefore change the number.
TEST_F(PlanTest, ConvertingToTheSameUnitTruncatesToWholeBytes) {
    Text(FormField::PartSize) = "1.000001";
    SelectUnit(Megabytes);
    EXPECT_EQ(settings.m_dPartSize, 1);
    EXPECT_EQ(Text(FormField::PartSize), "1");
}

// A failed read does not stop the conversion. It works on the 1.44 megabytes still held, and the
// write that follows replaces both the bad rate and the typed 5. The focus stays on the field that
// failed.
TEST_F(PlanTest, UnitChangeWithAnInvalidRateConvertsTheOldPartSize) {
    Text(FormField::Kbps) = "abc";
    Text(FormField::PartSize) = "5";
    SelectUnit(Kilobytes);
    // The read stopped at the rate: the typed part size was never read.
    EXPECT_EQ(settings.m_dPartSize, 1406.25);
    EXPECT_EQ(Text(FormField::PartSize), "1406.25");
    EXPECT_EQ(Text(FormField::Kbps), "28.8");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Please enter a number.");
    EXPECT_EQ(*form.focusedField(), FormField::Kbps);
}

// The count is read before the part size, so a bad count also keeps the typed 5 from being taken
// over.
TEST_F(PlanTest, UnitChangeWithAnInvalidCountConvertsTheOldPartSize) {
    Text(FormField::PartCount) = "2.5";
    Text(FormField::PartSize) = "5";
    SelectUnit(Kilobytes);
    EXPECT_EQ(settings.m_dPartSize, 1406.25);
    EXPECT_EQ(Text(FormField::PartCount), "2");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Please enter an integer.");
}

// A rate that is a number but out of range is stored before it is refused, unlike text that is no
// number. The read still stops there, so the new time of 2 is lost and the plan uses 1 * 0.5 *
// 60,000 = 30,000 bytes.
TEST_F(PlanTest, OutOfRangeRateStopsTheReadBeforeTheNewTime) {
    ChooseSource(10000000);
    SelectMode(ByTime);
    Text(FormField::Minutes) = "1";
    Recalculate(settings, form);
    // An assertion, because the second half is only meaningful if a time of 1 minute is already
    // held.
    ASSERT_EQ(settings.m_nPartBytes, 1728000);

    Text(FormField::Minutes) = "2";
    Text(FormField::Kbps) = "0.5";
    Recalculate(settings, form);
    // The rate holds the value read; the time is the one held before.
    EXPECT_EQ(settings.m_dKbps, 0.5);
    EXPECT_EQ(settings.m_dMinutes, 1);
    EXPECT_EQ(settings.m_nPartBytes, 30000);
    EXPECT_EQ(Text(FormField::Kbps), "0.5");
    EXPECT_EQ(Text(FormField::Minutes), "1");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Please enter a number between 1 and 1000000.");
}

// A rate of 0 is refused with a message but kept, so the arithmetic has to cope with it. By count
// the time would need a division by the rate and becomes 0 instead. By time the part has 0 bytes,
// and the count becomes 0 rather than the result of a division by zero.
TEST_F(PlanTest, RateOfZeroGivesNoTimeByCountAndNoBytesByTime) {
    ChooseSource(1000000);  // by size: 1 part
    SelectMode(ByCount);
    Text(FormField::Kbps) = "0";
    Text(FormField::PartCount) = "4";  // not read: the read stops at the rate
    Recalculate(settings, form);
    EXPECT_EQ(settings.m_dKbps, 0);
    EXPECT_EQ(settings.m_nPartCount, 1);
    EXPECT_EQ(settings.m_nPartBytes, 1000000);
    EXPECT_EQ(settings.m_dMinutes, 0);
    EXPECT_EQ(Text(FormField::Kbps), "0");
    EXPECT_EQ(Text(FormField::PartCount), "1");

    Text(FormField::Kbps) = "28.8";
    SelectMode(ByTime);  // from the count: a time of 1,000,000 / 1,728,000 minutes
    // With a held time of 0 the zero bytes below would prove nothing about the rate, so the test
    // ends here in that case.
    ASSERT_GT(settings.m_dMinutes, 0);
    Text(FormField::Kbps) = "0";
    Recalculate(settings, form);  // from the time
    EXPECT_EQ(settings.m_nPartBytes, 0);
    EXPECT_EQ(settings.m_nPartCount, 0);
    EXPECT_EQ(settings.m_dPartSize, 0);
    const std::string range = "Please enter a number between 1 and 1000000.";
    // One message for each of the two recalculations made at a rate of 0; the mode change in
    // between ran with a valid rate.
    EXPECT_EQ(messages.shown.size(), 2u);
    for (const auto& shown : messages.shown) EXPECT_EQ(shown.text, range);
}

TEST_F(PlanTest, InfiniteTimeAtRateZeroGivesNoBytes) {
    ChooseSource(1000000);
    SelectMode(ByTime);
    // Too large for a double, so it reads as infinity; with a positive rate the part size
    // saturates.
    Text(FormField::Minutes) = "1e400";
    Recalculate(settings, form);
    EXPECT_EQ(settings.m_nPartBytes, kMax);
    // Infinity times a rate of 0 has no value: no bytes, no parts, no undefined cast.
    Text(FormField::Kbps) = "0";
    Recalculate(settings, form);
    EXPECT_EQ(settings.m_nPartBytes, 0);
    EXPECT_EQ(settings.m_nPartCount, 0);
    EXPECT_EQ(Text(FormField::PartSize), "0");
}

TEST(TruncateToInt32, TruncatesTowardZeroAndSaturates) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        std::int32_t expected;
    } cases[] = {
        {1000000.9999999999, 1000000},
        {-2.5, -2},
        {2147483647.9, kMax},
        {2147483648.0, kMax},
        {1e300, kMax},
        {inf, kMax},
        {-2147483648.9, kMin},
        {-2147483649.0, kMin},
        {-inf, kMin},
        {std::nan(""), 0},
        {-0.0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TruncateToInt32(c.value), c.expected) << c.value;
    }
}

}  // namespace
}  // namespace tessaron
