/*
 * Checks how ReadReal, ReadSigned and ReadUnsigned judge typed text; each returns a ReadStatus and
 * must change the caller's value only when that is Ok. One table holds rows for all three readers,
 * and a parameterized test sends each row to the reader of its kind and gathers the result in a
 * double. Values that a double cannot hold exactly have a separate test that compares 64-bit
 * integers. The last test joins FormatReal to ReadReal to show what a real becomes on its way
 * through text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "form/TextForms.h"

namespace tessaron {
namespace {

// Selects the reader and with it the type it fills: double, 32-bit signed or 64-bit unsigned.
enum class Kind { Real, Signed, Unsigned };

constexpr double kInf = std::numeric_limits<double>::infinity();
// Stands in the accepted column, so that rejected rows can be told at a glance; their value stays
// at its default and is not compared.
constexpr bool kRejected = false;

// One typed text and what the read of a field of that kind makes of it.
struct ReadCase {
    const char* name;
    Kind kind;
    // A std::string, since some rows build their text from a count and a repeated character.
    std::string text;
    bool accepted;
    double value = 0;  // exact for every 32-bit integer; the 64-bit limits have their own test
};
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

// A zero result is accepted where the text begins with the digit 0: "0", "0.000" and "0.0001e-400"
// pass, while "-0", ".0" and "1e-400", which is too small for a double, are rejected. Too large is
// no error: a real becomes infinity, and an integer stops at its limit, so a signed 2147483648
// reads as 2147483647. Blanks use up the 31 characters that count for a real: a 5 after 31 blanks
// is not seen, and "1" with 40 zeros is read as 1 with 30 zeros, 1e30.
const ReadCase kCases[] = {
    // Reals: blanks, the forms of a mantissa and of an exponent.
    {"real_blanks_around", Kind::Real, "  2.5  ", true, 2.5},
    {"real_tabs_around", Kind::Real, "\t2.5\t", true, 2.5},
    {"real_exponent_e", Kind::Real, "1e3", true, 1000},
    {"real_exponent_d", Kind::Real, "1d3", true, 1000},
    {"real_exponent_capital_E", Kind::Real, "1E3", true, 1000},
    {"real_exponent_capital_D", Kind::Real, "1D-3", true, 0.001},
    {"real_exponent_plus", Kind::Real, "2.5e+2", true, 250},
    {"real_point_first", Kind::Real, ".5", true, 0.5},
    {"real_point_last", Kind::Real, "5.", true, 5},
    {"real_plus_sign", Kind::Real, "+1.5", true, 1.5},
    {"real_minus_sign", Kind::Real, "-1.5", true, -1.5},
    {"real_zero", Kind::Real, "0", true, 0},
    {"real_double_zero", Kind::Real, "00", true, 0},
    {"real_zero_with_decimals", Kind::Real, "0.000", true, 0},
    {"real_rounds_correctly", Kind::Real, "1.000001", true, 1.000001},
    {"real_hard_rounding_case", Kind::Real, "2.2250738585072011e-308", true,
     2.2250738585072011e-308},
    {"real_subnormal_is_kept", Kind::Real, "1e-310", true, 1e-310},
    {"real_too_large_is_infinity", Kind::Real, "1e400", true, kInf},
    {"real_too_large_negative", Kind::Real, "-1e400", true, -kInf},
    {"real_too_large_by_digits", Kind::Real, "9999999999e300", true, kInf},
    {"real_huge_exponent", Kind::Real, "1e99999999999999999999999999", true, kInf},
    {"real_too_small_from_zero_digit", Kind::Real, "0e-400", true, 0},
    {"real_too_small_with_leading_zero", Kind::Real, "0.0001e-400", true, 0},
    {"real_zero_huge_exponent", Kind::Real, "0e400", true, 0},
    // Only 31 characters count: the 32nd is a letter, or further digits are ignored.
    {"real_32nd_char_ignored", Kind::Real, "1234567890.12345678901234567890x", true,
     1234567890.1234567890123456789},
    {"real_digits_past_window_ignored", Kind::Real, "1" + std::string(40, '0'), true, 1e30},
    {"real_blanks_fill_window", Kind::Real, std::string(31, ' ') + "5", kRejected},
    // Rejected reals.
    {"real_decimal_comma", Kind::Real, "2,5", kRejected},
    {"real_exponent_without_digits", Kind::Real, "1e", kRejected},
    {"real_exponent_sign_without_digits", Kind::Real, "1e+", kRejected},
    {"real_trailing_letter", Kind::Real, "1.5x", kRejected},
    {"real_two_points", Kind::Real, "1.2.3", kRejected},
    {"real_inner_blank", Kind::Real, "1 2", kRejected},
    {"real_trailing_newline", Kind::Real, "1.5\n", kRejected},
    {"real_infinity_word", Kind::Real, "inf", kRejected},
    {"real_infinity_long_word", Kind::Real, "Infinity", kRejected},
    {"real_nan_word", Kind::Real, "nan", kRejected},
    {"real_hexadecimal", Kind::Real, "0x1p3", kRejected},
    {"real_too_small", Kind::Real, "1e-400", kRejected},
    {"real_empty", Kind::Real, "", kRejected},
    {"real_blanks_only", Kind::Real, "   ", kRejected},
    {"real_minus_zero", Kind::Real, "-0", kRejected},
    {"real_plus_zero", Kind::Real, "+0", kRejected},
    {"real_point_zero", Kind::Real, ".0", kRejected},
    {"real_point_alone", Kind::Real, ".", kRejected},
    {"real_sign_alone", Kind::Real, "-", kRejected},
    {"real_word", Kind::Real, "abc", kRejected},

    // Signed integers: base 10 only, saturating at the 32-bit limits.
    {"signed_plus", Kind::Signed, "+5", true, 5},
    {"signed_minus", Kind::Signed, "-5", true, -5},
    {"signed_blanks", Kind::Signed, " \t7 \t", true, 7},
    {"signed_leading_zero_is_decimal", Kind::Signed, "010", true, 10},
    {"signed_zero", Kind::Signed, "0", true, 0},
    {"signed_double_zero", Kind::Signed, "00", true, 0},
    {"signed_largest", Kind::Signed, "2147483647", true, 2147483647},
    {"signed_smallest", Kind::Signed, "-2147483648", true, -2147483648.0},
    {"signed_above_range", Kind::Signed, "2147483648", true, 2147483647},
    {"signed_far_above_range", Kind::Signed, "99999999999", true, 2147483647},
    {"signed_below_range", Kind::Signed, "-2147483649", true, -2147483648.0},
    {"signed_many_digits", Kind::Signed, std::string(40, '9'), true, 2147483647},
    {"signed_minus_zero", Kind::Signed, "-0", kRejected},
    {"signed_plus_zero", Kind::Signed, "+0", kRejected},
    {"signed_decimal_point", Kind::Signed, "5.0", kRejected},
    {"signed_exponent", Kind::Signed, "1e3", kRejected},
    {"signed_hexadecimal", Kind::Signed, "0x10", kRejected},
    {"signed_blank_after_sign", Kind::Signed, "- 5", kRejected},
    {"signed_sign_alone", Kind::Signed, "-", kRejected},
    {"signed_empty", Kind::Signed, "", kRejected},
    {"signed_word", Kind::Signed, "two", kRejected},

    // Unsigned integers: a leading "-" rejects at once.
    {"unsigned_zero", Kind::Unsigned, "0", true, 0},
    {"unsigned_plus", Kind::Unsigned, "+5", true, 5},
    {"unsigned_largest", Kind::Unsigned, "4294967295", true, 4294967295.0},
    {"unsigned_above_32_bits", Kind::Unsigned, "4294967296", true, 4294967296.0},
    {"unsigned_far_above_range", Kind::Unsigned, "99999999999999999999", true,
     18446744073709551615.0},
    {"unsigned_blanks", Kind::Unsigned, "  12  ", true, 12},
    {"unsigned_minus", Kind::Unsigned, "-5", kRejected},
    {"unsigned_minus_zero", Kind::Unsigned, "-0", kRejected},
    {"unsigned_minus_after_blanks", Kind::Unsigned, "  -1", kRejected},
    {"unsigned_plus_zero", Kind::Unsigned, "+0", kRejected},
    {"unsigned_trailing_text", Kind::Unsigned, "5 x", kRejected},
    {"unsigned_empty", Kind::Unsigned, "", kRejected},
};

class ReadRules : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadRules, TypedTextGivesValueOrRejection) {
    const ReadCase& c = GetParam();
    ReadStatus status{};
    // One double serves all three kinds, as it holds every 32-bit integer exactly.
    double got = 0;
    // A sentinel shows that a rejection leaves the field alone.
    switch (c.kind) {
        case Kind::Real: {
            double v = 42;
            status = ReadReal(c.text, v);
            got = v;
            break;
        }
        case Kind::Signed: {
            // The variable has the reader's own type, so it is the reader that must stop at the
            // 32-bit limits; the double would hold larger values without complaint.
            std::int32_t v = 42;
            status = ReadSigned(c.text, v);
            got = v;
            break;
        }
        case Kind::Unsigned: {
            std::uint64_t v = 42;
            status = ReadUnsigned(c.text, v);
            // Above 2^53 this can round: 18446744073709551615 becomes 2^64. The expected value in
            // the table rounds in the same way, so the two compare equal, but a reader that was
            // off by one there would go unnoticed in this test.
            got = static_cast<double>(v);
            break;
        }
    }
    if (c.accepted) {
        ASSERT_EQ(status, ReadStatus::Ok);
        // No accepted row expects 42, so a reader that reports Ok without storing anything fails
        // here too.
        EXPECT_EQ(got, c.value);
    } else {
        ASSERT_EQ(status, ReadStatus::Rejected);
        EXPECT_EQ(got, 42);
    }
}

// The rows run under AllKinds/ReadRules, each ending in its own name, and the plain ReadRules test
// below stays separate from them. A new row therefore needs a name that no other row has, without
// blanks or hyphens.
INSTANTIATE_TEST_SUITE_P(AllKinds, ReadRules, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ReadCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(ReadRules, AnUnsignedTextReadsEveryDigitOfA64BitValueAndSaturatesAboveIt) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    // The rows step across the limit: the value ending in 614 is kept, 615 is the limit itself,
    // and 616 is the first above it, where wrapping around would give 0. 9007199254740993 would
    // come back as an even neighbour from a reader that went through a double, which is also why
    // the comparison is made in integers.
    const struct {
        std::string text;
        std::uint64_t value;
    } cases[] = {
        {"4294967296", 4294967296u},
        {"1451698945373", 1451698945373u},
        {"9007199254740993", 9007199254740993u},  // 2^53 + 1, which no double holds
        {" 18446744073709551614\t", kMax - 1},
        {"18446744073709551615", kMax},
        {"18446744073709551616", kMax},
        {"184467440737095516150", kMax},
        {std::string(31, '9'), kMax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::uint64_t v = 42;
        ASSERT_EQ(ReadUnsigned(c.text, v), ReadStatus::Ok);
        EXPECT_EQ(v, c.value);
    }
}

TEST(ReadRulesRoundTrip, ARealReadsBackAsItsFifteenDigitText) {
    // The same variable takes all four results. Each expected value differs from the one before,
    // so a read that stored nothing would fail the comparison after it.
    double v = 0;
    ASSERT_EQ(ReadReal(FormatReal(1.0000009999999999), v), ReadStatus::Ok);
    EXPECT_EQ(v, 1.000001);
    ASSERT_EQ(ReadReal(FormatReal(0.8333333333333334), v), ReadStatus::Ok);
    EXPECT_EQ(v, 0.833333333333333);
    // The text is "1e-005"; the zeros in front of the exponent's digit do not disturb the read.
    ASSERT_EQ(ReadReal(FormatReal(1e-5), v), ReadStatus::Ok);
    EXPECT_EQ(v, 1e-5);
    // The sixteenth digit is rounded away in the text "1.23456789012346e+015", so 1234567890123456
    // comes back as 1234567890123460.
    ASSERT_EQ(ReadReal(FormatReal(1234567890123456.0), v), ReadStatus::Ok);
    EXPECT_EQ(v, 1.23456789012346e15);
}

}  // namespace
}  // namespace tessaron
