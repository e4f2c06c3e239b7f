/*
 * Checks the texts that FormatReal, FormatSigned and FormatUnsigned produce, together with the
 * limits of the rate and the message that names them. Several tests pair the writing with
 * ReadReal, since a form reads back what it has shown. The last two tests change the locale of the
 * whole process, once for C and once for C++, and then run the same ExpectPointForms to show that
 * the texts stay as they were.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <string>

#include "TestSupport.h"
#include "form/TextForms.h"

namespace tessaron {
namespace {

struct RealForm {
    double value;
    const char* text;
};

// Fifteen significant digits are kept and trailing zeros dropped, so 1000000.9999999999 rounds up
// to "1000001". Values from 0.0001 to below 1e15 are written without an exponent; outside that
// range the exponent has a sign and at least three digits, as in "1e-005" and "1e+015".
TEST(TextForms, RealsAreWrittenWithFifteenDigitsAndAThreeDigitExponent) {
    const RealForm cases[] = {
        {28.8, "28.8"},
        {1.44, "1.44"},
        {0, "0"},
        {1406.25, "1406.25"},
        {1000000, "1000000"},
        {0.8333333333333334, "0.833333333333333"},
        {1000000.9999999999, "1000001"},
        {0.0001, "0.0001"},
        {0.00001, "1e-005"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1e+015"},
        {1234567890123456.0, "1.23456789012346e+015"},
        {-1.5, "-1.5"},
        {1.0000009999999999, "1.000001"},
        {0.33333399999999996, "0.333334"},
        {1e100, "1e+100"},
        {-2.5e-300, "-2.5e-300"},
        {5e-324, "4.94065645841247e-324"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatReal(c.value), c.text) << c.text;
    }
}

TEST(TextForms, InfinityAndNotANumberAreWrittenAsTextsTheReadRejects) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double v : {inf, -inf, nan, -nan}) {
        const std::string text = FormatReal(v);
        // An empty text would be rejected by the read as well, so it has to be ruled out
        // separately. The exact wording is left open.
        EXPECT_FALSE(text.empty());
        double read = 42;
        EXPECT_EQ(ReadReal(text, read), ReadStatus::Rejected) << text;
        EXPECT_EQ(read, 42);
    }
}

TEST(TextForms, IntegersAreWrittenInDecimal) {
    EXPECT_EQ(FormatSigned(2), "2");
    EXPECT_EQ(FormatSigned(-5), "-5");
    EXPECT_EQ(FormatSigned(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    EXPECT_EQ(FormatSigned(std::numeric_limits<std::int32_t>::max()), "2147483647");
    EXPECT_EQ(FormatUnsigned(0), "0");
    EXPECT_EQ(FormatUnsigned(4294967295u), "4294967295");
    EXPECT_EQ(FormatUnsigned(1451698945372u), "1451698945372");
    EXPECT_EQ(FormatUnsigned(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
}

TEST(TextForms, RateRangeMessageShowsTheLimitsInTheRealForm) {
    EXPECT_EQ(RateRangeMessage().text, "Please enter a number between 1 and 1000000.");
}

TEST(TextForms, RateRangeIsOneToOneMillionInclusive) {
    EXPECT_TRUE(RateInRange(1));
    EXPECT_TRUE(RateInRange(1000000));
    EXPECT_TRUE(RateInRange(28.8));
    // The nearest double below 1 is out of range although FormatReal, with its fifteen digits,
    // would show it as "1": the test uses the value, not the text.
    EXPECT_FALSE(RateInRange(0.9999999999999999));
    EXPECT_FALSE(RateInRange(1000000.0000001));
    EXPECT_FALSE(RateInRange(0));
    EXPECT_FALSE(RateInRange(-5));
    EXPECT_FALSE(RateInRange(std::numeric_limits<double>::infinity()));
    // Not-a-number compares false with both limits, so a check that only asks whether the rate is
    // below or above them would let it pass.
    EXPECT_FALSE(RateInRange(std::numeric_limits<double>::quiet_NaN()));
}

// Writing and reading a few values whose usual texts contain a decimal point or a
// thousands separator; the same texts must come out under any locale.
void ExpectPointForms() {
    EXPECT_EQ(FormatReal(1.44), "1.44");
    EXPECT_EQ(FormatReal(1234567.5), "1234567.5");
    EXPECT_EQ(FormatReal(1e-5), "1e-005");
    EXPECT_EQ(FormatSigned(1234567), "1234567");
    EXPECT_EQ(FormatUnsigned(4294967295u), "4294967295");
    double d = 0;
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(ReadReal("1.44", d), ReadStatus::Ok);
    EXPECT_EQ(d, 1.44);
    EXPECT_EQ(ReadReal("1,44", d), ReadStatus::Rejected);
    EXPECT_EQ(RateRangeMessage().text, "Please enter a number between 1 and 1000000.");
}

TEST(TextForms, DecimalCommaOfTheCLocaleChangesNothing) {
    const test::LocaleGuard restore;
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
    const char* chosen = nullptr;
    for (const char* name : names) {
        // setlocale returns null and changes nothing when a name is not installed, so the first
        // available name wins.
        if (std::setlocale(LC_ALL, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    if (chosen == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma is installed "
                        "(generate one with: localedef -i de_DE -f UTF-8 de_DE.UTF-8)";
    }
    // Without a comma in the chosen locale, the checks below would pass and prove nothing.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",") << chosen;
    ExpectPointForms();
}

// Turns 1.44 into "1,44" and 1234567 into "1.234.567" in any stream that uses it; "\3" is the
// group size as a character code, not the digit 3.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(TextForms, DecimalCommaOfTheGlobalCppLocaleChangesNothing) {
    const test::LocaleGuard restore;
    // The new locale owns the facet and deletes it with its last copy, so there is no delete here.
    // Streams created from now on start with this locale, which is how it could reach the
    // formatting functions.
    std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    ExpectPointForms();
}

}  // namespace
}  // namespace tessaron
