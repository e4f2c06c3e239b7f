/*
 * Runs both directions of the form exchange, WriteFormTo from settings to controls and
 * ReadFormFrom back, first on CountingControls, which records replaced texts and rejections, and
 * then through TableForm, which joins a form to one SplitSettings and a message recorder. A write
 * replaces a text where it differs or is longer than 256 characters. A read takes paths and groups
 * first, then the numbers in FormField order, and stops at the first rejection, so a failed read
 * leaves the settings partly updated. Tests type by assigning the texts directly, which leaves the
 * replacement counts alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "form/FormBinding.h"
#include "form/TableForm.h"
#include "form/TextForms.h"

namespace tessaron {
namespace {

// The numeric value of a FormField is its position in the arrays below and, in the failure test,
// its place in the reading order.
std::size_t Index(FormField f) {
    return static_cast<std::size_t>(f);
}

// Controls that count every replacement of a text and record every rejection.
class CountingControls : public FormControls {
public:
    std::array<std::string, kFormFieldCount> texts;
    std::array<int, kFormFieldCount> setTextCalls{};
    // -1 means that no button of the group is checked.
    int mode = -1;
    int unit = -1;
    struct Rejection {
        FormField field;
        std::string message;
    };
    std::vector<Rejection> rejections;

    std::string GetText(FormField f) const override { return texts[Index(f)]; }
    void SetText(FormField f, const std::string& text) override {
        texts[Index(f)] = text;
        ++setTextCalls[Index(f)];
    }
    // A field other than Mode is answered with the unit, so this expects one of the two group
    // fields and does not check it.
    int GetCheckedPosition(FormField g) const override {
        return g == FormField::Mode ? mode : unit;
    }
    void SetCheckedPosition(FormField g, int position) override {
        (g == FormField::Mode ? mode : unit) = position;
    }
    void RejectField(FormField f, const Message& message) override {
        rejections.push_back({f, message.text});
    }
    int TotalSetTextCalls() const {
        int n = 0;
        for (int c : setTextCalls) n += c;
        return n;
    }
};

TEST(FormExchange, WriteShowsEveryFieldInItsTextForm) {
    CountingControls c;
    SplitSettings s;
    s.m_strSourcePath = "/data/big file.bin";
    s.m_qwSourceLength = 4294967295u;
    WriteFormTo(c, s);
    EXPECT_EQ(c.texts[Index(FormField::SourcePath)], "/data/big file.bin");
    EXPECT_EQ(c.texts[Index(FormField::DestPath)], "");
    // Positions count from 0: the default mode BySize is 0 and the default unit Megabytes is 2.
    EXPECT_EQ(c.mode, 0);
    EXPECT_EQ(c.unit, 2);
    EXPECT_EQ(c.texts[Index(FormField::Kbps)], "28.8");
    EXPECT_EQ(c.texts[Index(FormField::PartCount)], "2");
    EXPECT_EQ(c.texts[Index(FormField::PartSize)], "1.44");
    EXPECT_EQ(c.texts[Index(FormField::Minutes)], "0");
    EXPECT_EQ(c.texts[Index(FormField::FileSize)], "4294967295");
    EXPECT_TRUE(c.rejections.empty());
}

TEST(FormExchange, WriteReplacesOnlyTextsThatDiffer) {
    CountingControls c;
    SplitSettings s;
    s.m_strSourcePath = "/a/File.bin";
    WriteFormTo(c, s);
    const int first = c.TotalSetTextCalls();
    // The destination path starts empty and the control shows empty: nothing to replace.
    EXPECT_EQ(c.setTextCalls[Index(FormField::DestPath)], 0);
    // Seven fields hold text and the destination path needed no change, which leaves six. The two
    // groups do not go through SetText.
    EXPECT_EQ(first, 6);

    // Writing the same values again touches no control, so carets and selections stay.
    WriteFormTo(c, s);
    EXPECT_EQ(c.TotalSetTextCalls(), first);

    // Case counts.
    c.texts[Index(FormField::SourcePath)] = "/a/file.bin";
    // The text was changed without SetText, so the count of 2 is one replacement from the first
    // write and one from this write.
    WriteFormTo(c, s);
    EXPECT_EQ(c.setTextCalls[Index(FormField::SourcePath)], 2);
    EXPECT_EQ(c.texts[Index(FormField::SourcePath)], "/a/File.bin");
    EXPECT_EQ(c.TotalSetTextCalls(), first + 1);
}

TEST(FormExchange, WriteAlwaysReplacesATextLongerThan256Characters) {
    CountingControls c;
    SplitSettings s;
    s.m_strDestPath = "/" + std::string(256, 'd');    // 257 characters
    s.m_strSourcePath = "/" + std::string(255, 's');  // 256 characters
    WriteFormTo(c, s);
    WriteFormTo(c, s);
    // At 257 characters both writes replace the text although it is the same; at 256 the second
    // write finds it equal and leaves it.
    EXPECT_EQ(c.setTextCalls[Index(FormField::DestPath)], 2);
    EXPECT_EQ(c.setTextCalls[Index(FormField::SourcePath)], 1);
}

// The new texts typed into every field; one of them is then made invalid.
struct Typed {
    // These values differ from the defaults of SplitSettings, for example 14.4 against 28.8 and 7
    // against 2, so a field that was read can be told from one that kept its old value.
    const char* source = "/in/new.bin";
    const char* dest = "/out/new";
    int mode = 2;
    int unit = 0;
    const char* kbps = "14.4";
    const char* count = "7";
    const char* size = "2.5";
    const char* minutes = "3";
    const char* fileSize = "123456";
};

void Type(CountingControls& c, const Typed& t) {
    c.texts[Index(FormField::SourcePath)] = t.source;
    c.texts[Index(FormField::DestPath)] = t.dest;
    c.mode = t.mode;
    c.unit = t.unit;
    c.texts[Index(FormField::Kbps)] = t.kbps;
    c.texts[Index(FormField::PartCount)] = t.count;
    c.texts[Index(FormField::PartSize)] = t.size;
    c.texts[Index(FormField::Minutes)] = t.minutes;
    c.texts[Index(FormField::FileSize)] = t.fileSize;
}

TEST(FormExchange, ReadTakesEveryFieldWhenAllAreValid) {
    CountingControls c;
    Type(c, Typed{});
    SplitSettings s;
    ASSERT_TRUE(ReadFormFrom(c, s));
    EXPECT_EQ(s.m_strSourcePath, "/in/new.bin");
    EXPECT_EQ(s.m_strDestPath, "/out/new");
    EXPECT_EQ(s.m_nMode, ByTime);
    EXPECT_EQ(s.m_nUnit, Bytes);
    EXPECT_EQ(s.m_dKbps, 14.4);
    EXPECT_EQ(s.m_nPartCount, 7);
    EXPECT_EQ(s.m_dPartSize, 2.5);
    EXPECT_EQ(s.m_dMinutes, 3);
    EXPECT_EQ(s.m_qwSourceLength, 123456u);
    EXPECT_TRUE(c.rejections.empty());
}

struct FailingField {
    const char* name;
    FormField field;
    const char* text;
    std::string message;
};
// GoogleTest finds this function by its name and signature and prints the row's name in a failure
// report instead of the bytes of the object.
void PrintTo(const FailingField& f, std::ostream* os) {
    *os << f.name;
}

class ReadStopsAtFirstFailure : public testing::TestWithParam<FailingField> {};

TEST_P(ReadStopsAtFirstFailure, EarlierFieldsAreReadAndLaterOnesKeepTheirValues) {
    const FailingField& f = GetParam();
    CountingControls c;
    Type(c, Typed{});
    // The other fields stay valid, so a rejection can come from this one alone.
    c.texts[Index(f.field)] = f.text;
    // An untouched second object supplies the values that unread fields must still have.
    const SplitSettings old;
    SplitSettings s;

    EXPECT_FALSE(ReadFormFrom(c, s));
    ASSERT_EQ(c.rejections.size(), 1u);
    EXPECT_EQ(c.rejections[0].field, f.field);
    EXPECT_EQ(c.rejections[0].message, f.message);

    // Paths and groups come first and are always read.
    EXPECT_EQ(s.m_strSourcePath, "/in/new.bin");
    EXPECT_EQ(s.m_strDestPath, "/out/new");
    EXPECT_EQ(s.m_nMode, ByTime);
    EXPECT_EQ(s.m_nUnit, Bytes);
    // True for a field that is read before the failing one. When PartSize fails, PartCount is
    // already 7 from the form, while PartSize itself, Minutes and FileSize still have their
    // defaults.
    const auto before = [&](FormField later) { return Index(later) < Index(f.field); };
    // A failing rate has two outcomes, so it is left to a test of its own: "abc" keeps 28.8, but
    // 0.5 is stored before the range test rejects it.
    if (f.field != FormField::Kbps) {
        EXPECT_EQ(s.m_dKbps, 14.4);
    }
    EXPECT_EQ(s.m_nPartCount, before(FormField::PartCount) ? 7 : old.m_nPartCount);
    EXPECT_EQ(s.m_dPartSize, before(FormField::PartSize) ? 2.5 : old.m_dPartSize);
    EXPECT_EQ(s.m_dMinutes, before(FormField::Minutes) ? 3 : old.m_dMinutes);
    EXPECT_EQ(s.m_qwSourceLength, before(FormField::FileSize) ? 123456u : old.m_qwSourceLength);
}

// The rate has two rows because it can fail in its form or in its range. The form counts even
// where the value would do: "5.0" is a whole number but no integer text. Each row's name becomes
// part of a test name, so it must be unique and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EachNumericField, ReadStopsAtFirstFailure,
    testing::Values(FailingField{"rate_not_a_number", FormField::Kbps, "abc",
                                 test::CatalogueText(MessageId::EnterNumber)},
                    FailingField{"rate_out_of_range", FormField::Kbps, "0.5",
                                 RateRangeMessage().text},
                    FailingField{"count", FormField::PartCount, "5.0",
                                 test::CatalogueText(MessageId::EnterInteger)},
                    FailingField{"part_size", FormField::PartSize, "2,5",
                                 test::CatalogueText(MessageId::EnterNumber)},
                    FailingField{"minutes", FormField::Minutes, "1e",
                                 test::CatalogueText(MessageId::EnterNumber)},
                    FailingField{"file_size", FormField::FileSize, "-1",
                                 test::CatalogueText(MessageId::EnterPositiveInteger)}),
    [](const testing::TestParamInfo<FailingField>& row) { return std::string(row.param.name); });

TEST(FormExchange, RateKeepsItsOldValueAfterAParseFailureButTheNewOneAfterTheRangeTest) {
    // The parsed number is stored first and its range tested afterwards, so after a false result
    // the settings may hold a rate outside the range. "abc" does not parse and leaves 28.8, while
    // "1e400" parses as infinity, is stored and is then rejected. The limits 1 and 1000000 are
    // themselves accepted.
    const struct {
        const char* text;
        double stored;
        bool accepted;
    } cases[] = {
        {"abc", 28.8, false},
        {"0", 0, false},
        {"0.5", 0.5, false},
        {"1e400", std::numeric_limits<double>::infinity(), false},
        {"1000000.0000001", 1000000.0000001, false},
        {"1", 1, true},
        {"1000000", 1000000, true},
        {"1e6", 1000000, true},
    };
    for (const auto& k : cases) {
        CountingControls c;
        // Everything but the rate is valid, so the result of the read depends on the rate alone.
        Type(c, Typed{});
        c.texts[Index(FormField::Kbps)] = k.text;
        SplitSettings s;
        EXPECT_EQ(ReadFormFrom(c, s), k.accepted) << k.text;
        EXPECT_EQ(s.m_dKbps, k.stored) << k.text;
    }
}

TEST(FormExchange, PathsAreReadWhole) {
    CountingControls c;
    Type(c, Typed{});
    // Blanks in front and inside, a tab at the end and a length above 2000 must all survive:
    // unlike a number's text, a path is neither trimmed nor cut.
    const std::string longPath = "  /a b/" + std::string(2000, 'x') + "\t";
    c.texts[Index(FormField::SourcePath)] = longPath;
    SplitSettings s;
    ASSERT_TRUE(ReadFormFrom(c, s));
    EXPECT_EQ(s.m_strSourcePath, longPath);
}

// The table form, which the planning code and the terminal front end use.
class TableFormTest : public testing::Test {
protected:
    SplitSettings settings;
    test::RecordingMessages messages;
    // The form is built from the two members above, so they must be declared before it. It works
    // on this very settings object: tests change settings afterwards and WriteForm shows the
    // change.
    TableForm form{settings, messages};
};

TEST_F(TableFormTest, StartsEmptyWithNoButtonChecked) {
    for (FormField f :
         {FormField::SourcePath, FormField::DestPath, FormField::Kbps, FormField::PartCount,
          FormField::PartSize, FormField::Minutes, FormField::FileSize}) {
        EXPECT_EQ(form.Text(f), "");
    }
    EXPECT_EQ(form.Checked(FormField::Mode), -1);
    EXPECT_EQ(form.Checked(FormField::Unit), -1);
    EXPECT_EQ(form.focusedField(), nullptr);
    // Text is for the text fields and Checked for the groups; the wrong pairing throws instead of
    // returning an empty text or -1.
    EXPECT_THROW(form.Text(FormField::Mode), std::invalid_argument);
    EXPECT_THROW(form.Checked(FormField::Kbps), std::invalid_argument);
}

TEST_F(TableFormTest, AfterTheFirstWriteTheFormShowsTheDefaults) {
    form.WriteForm();
    EXPECT_EQ(form.Text(FormField::SourcePath), "");
    EXPECT_EQ(form.Text(FormField::DestPath), "");
    EXPECT_EQ(form.Checked(FormField::Mode), BySize);
    EXPECT_EQ(form.Checked(FormField::Unit), Megabytes);
    EXPECT_EQ(form.Text(FormField::Kbps), "28.8");
    EXPECT_EQ(form.Text(FormField::PartCount), "2");
    EXPECT_EQ(form.Text(FormField::PartSize), "1.44");
    EXPECT_EQ(form.Text(FormField::Minutes), "0");
    EXPECT_EQ(form.Text(FormField::FileSize), "0");
    // The defaults pass their own read, and empty paths are no error for the form.
    EXPECT_TRUE(form.ReadForm());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(TableFormTest, RejectionIsShownAsAWarningAndFocusesTheField) {
    form.WriteForm();
    // Text gives access to the stored text itself, so an assignment acts as typing. A signed zero
    // is rejected although its value is a valid integer.
    form.Text(FormField::PartCount) = "-0";
    EXPECT_FALSE(form.ReadForm());
    ASSERT_NE(form.focusedField(), nullptr);
    EXPECT_EQ(*form.focusedField(), FormField::PartCount);
    // The same invalid text gives the same message on every read.
    EXPECT_FALSE(form.ReadForm());
    const test::RecordingMessages::Shown expected{"Please enter an integer.", MessageKind::Warning};
    EXPECT_EQ(messages.shown, (std::vector{expected, expected}));
}

TEST_F(TableFormTest, ModeOutsideTheButtonsClearsTheGroupAndReadsAsMinusOne) {
    // No button stands for 7 or -3, so the write unchecks both groups. The read then stores -1
    // without any rejection: the old values are lost, and code that uses the settings after a
    // successful read can meet -1.
    settings.m_nMode = static_cast<SplitMode>(7);
    settings.m_nUnit = static_cast<SizeUnit>(-3);
    form.WriteForm();
    EXPECT_EQ(form.Checked(FormField::Mode), -1);
    EXPECT_TRUE(form.ReadForm());
    EXPECT_EQ(settings.m_nMode, -1);
    EXPECT_EQ(settings.m_nUnit, -1);
}

TEST_F(TableFormTest, AWrittenRealReadsBackAsItsText) {
    settings.m_dPartSize = 1.0000009999999999;
    settings.m_dMinutes = 0.8333333333333334;
    settings.m_dKbps = 0;  // shown without any message; only a read tests the range
    form.WriteForm();
    EXPECT_EQ(form.Text(FormField::PartSize), "1.000001");
    EXPECT_EQ(form.Text(FormField::Kbps), "0");
    EXPECT_TRUE(messages.shown.empty());
    // The rate is the first number read, so with 0 left in it the read would stop before reaching
    // the part size and the minutes.
    form.Text(FormField::Kbps) = "28.8";
    EXPECT_TRUE(form.ReadForm());
    // The form showed fifteen digits, and the read stores what was shown: 1.0000009999999999
    // becomes 1.000001. A write followed by a read can thus change a real slightly without anyone
    // typing.
    EXPECT_EQ(settings.m_dPartSize, 1.000001);
    EXPECT_EQ(settings.m_dMinutes, 0.833333333333333);
}

TEST_F(TableFormTest, AnInfinitePartSizeIsShownAndThenRejected) {
    settings.m_dPartSize = std::numeric_limits<double>::infinity();
    form.WriteForm();
    // The text written for infinity is not one that the read accepts. The rejection leaves the
    // setting as it was, so it is still infinite afterwards.
    EXPECT_FALSE(form.ReadForm());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Please enter a number.");
    EXPECT_EQ(*form.focusedField(), FormField::PartSize);
    EXPECT_EQ(settings.m_dPartSize, std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace tessaron
