/*
 * Two tables pin down the message catalogue from outside. The first looks up the help number of a
 * message identifier, where 0 stands for a message that has none. The second calls the builder
 * functions and compares both halves of the resulting message, its identifier and its finished
 * text, so a builder that returns the right words under the wrong identifier still fails.
 */
#include <gtest/gtest.h>

#include "messages/Catalogue.h"

namespace tessaron {
namespace {

TEST(Catalogue, NumberedMessagesCarryTheirHelpNumbersAndTheOthersNone) {
    const struct {
        MessageId id;
        unsigned number;
    } cases[] = {
        {MessageId::EnterInteger, 61840},
        {MessageId::EnterNumber, 61841},
        {MessageId::EnterPositiveInteger, 61842},
        {MessageId::RateRange, 61843},
        {MessageId::FileNone, 61856},
        {MessageId::FileAccessDenied, 61861},
        {MessageId::FileEndOfFile, 61870},
        {MessageId::FileTooLarge, 61871},
        {MessageId::UnnamedFile, 0},
        {MessageId::ChooseInput, 0},
        {MessageId::Over50Parts, 0},
        {MessageId::ErrorOpeningInput, 0},
        {MessageId::PartsTooSmall, 0},
        {MessageId::OutOfMemory, 0},
        {MessageId::HelpFailed, 0},
        {MessageId::SplitDone, 0},
    };
    // The loop carries on after a mismatch because EXPECT_EQ does not end the test, and the trace
    // shows the numeric identifier of the failing row.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.id));
        EXPECT_EQ(MessageHelpNumber(c.id), c.number);
    }
}

// A missing path becomes "an unnamed file" in the text, an empty one leaves nothing after the
// colon, and the split message adds ".bat" to the path it is given.
TEST(Catalogue, BuiltMessagesPutTheirValuesInPlaceAndKeepTheirIdentifier) {
    const struct {
        Message message;
        MessageId id;
        const char* text;
    } cases[] = {
        {MessageOf(MessageId::ChooseOutput), MessageId::ChooseOutput,
         "Please choose an output file"},
        {RateRangeMessage("1", "1000000"), MessageId::RateRange,
         "Please enter a number between 1 and 1000000."},
        // A value is copied as it is, even when it holds a placeholder of its own.
        {ErrorCreatingFileMessage("/d/100%1 %2.aa"), MessageId::ErrorCreatingFile,
         "Error creating file: /d/100%1 %2.aa"},
        {ErrorOpeningInputMessage(""), MessageId::ErrorOpeningInput, "Error opening input file: "},
        {FileFailureMessage(MessageId::FileNotFound, std::nullopt), MessageId::FileNotFound,
         "an unnamed file was not found."},
        {FileFailureMessage(MessageId::FileNone, "/d/p"), MessageId::FileNone,
         "No error occurred."},
        {SplitDoneMessage(3, "/o/p"), MessageId::SplitDone,
         "Wrote 3 parts and the join script /o/p.bat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.message.id, c.id);
        EXPECT_EQ(c.message.text, c.text);
    }
}

}  // namespace
}  // namespace tessaron
