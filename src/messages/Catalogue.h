#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace tessaron {

// One identifier per message the system shows. The catalogue holds each one's text and
// help number; front ends look both up by identifier and never by text.
enum class MessageId : int {
    // Rejections of a form field.
    EnterInteger,
    EnterNumber,
    EnterPositiveInteger,
    RateRange,  // %1 and %2: the limits

    // The checks before a split.
    ChooseInput,
    ChooseOutput,
    TooManyParts,
    Over50Parts,
    MoreThanOnePart,
    PartTooLarge,

    // The split run and the choice of a source.
    ErrorOpeningInput,  // %1: the source's path
    ErrorCreatingFile,  // %1: the part's path
    LengthChanged,
    PartsTooSmall,
    UnsafeInputName,   // %1: the name, escaped; %2: the reason, one of the Name... texts
    UnsafeOutputName,  // %1: the name, escaped; %2: the reason, one of the Name... texts
    NameUnquotable,
    NameForbiddenCharacter,
    NameDevice,
    NameTrailingDotOrSpace,
    NameOverwritesJoin,
    NameOverwritesChecksums,
    SourceModified,

    // The save chooser's refusal of a name in a folder that does not exist.
    FolderNotFound,  // %1: the folder

    // The report of a file failure, one per cause in the order of the causes; %1 names
    // the file.
    FileNone,
    FileGeneric,
    FileNotFound,
    FileBadPath,
    FileTooManyOpenFiles,
    FileAccessDenied,
    FileInvalidFile,
    FileRemoveCurrentDir,
    FileDirectoryFull,
    FileBadSeek,
    FileHardIO,
    FileSharingViolation,
    FileLockViolation,
    FileDiskFull,
    FileEndOfFile,
    FileTooLarge,
    UnnamedFile,  // what %1 of a file failure says when the failure carries no path

    // The frame's report of a failure that leaves a command, and the help request.
    OutOfMemory,
    CommandFailed,
    InternalError,
    HelpFailed,
    FailureDescription,  // %1: the words that a failure of another kind carries

    // The terminal front end.
    CliUsageError,        // %1: what is wrong with the command line
    CliSourceIsFolder,    // %1: the path
    CliSourceNotRegular,  // %1: the path
    CliDestIsFolder,      // %1: the path
    CliCannotWriteOutput,
    CliAnsweredNo,
    SplitDone,  // %1: the number of parts, %2: the destination path

    // What is wrong with a command line, inside CliUsageError.
    CliNoCommand,
    CliUnknownCommand,      // %1: the command
    CliUnknownOption,       // %1: the option
    CliOptionTakesNoValue,  // %1: the option
    CliOptionRepeated,      // %1: the option
    CliOptionNeedsValue,    // %1: the option
    CliUnknownUnit,         // %1: the value
    CliSizingOptionsExclusive,
    CliUnitNeedsSizing,
    CliPlanTakesOneSource,
    CliSourceOrFileSize,
    CliPlanNeedsSource,
    CliSourceEmpty,
    CliSplitNeedsSourceAndDest,
    CliDestEmpty,
    CliProgressOrQuiet,
    CliOptionNotOfCommand,  // %1: the option, %2: the commands it belongs to, %3: the command
    CliJoinNeedsScript,
    CliVerifyNeedsFile,
    CliScriptEmpty,
    CliFileEmpty,
    CliOutputEmpty,

    // The receiving side: join and verify.
    ReceiveNotAScript,             // %1: the script, %2: the line's number, %3: its text
    ReceiveScriptEndsEarly,        // %1: the script, %2: the line's number
    ReceiveNotAChecksumFile,       // %1: the file, %2: the line's number, %3: why (below)
    ReceiveTooLarge,               // %1: the file
    ReceiveIsFolder,               // %1: the path
    ReceiveNotRegular,             // %1: the path
    ReceiveUnusableName,           // %1: the checksum file, %2: the name
    ReceiveChecksumsOfOtherSplit,  // %1: the checksum file, %2: the script
    ReceiveNoChecksumFile,         // %1: the checksum file's path
    JoinPartMissing,               // %1: the part's path
    JoinPartDamaged,               // %1: the part's path
    JoinResultDamaged,             // %1: the source's name
    JoinOutputExists,              // %1: the output's path
    JoinOutputIsInput,             // %1: the output's path
    JoinOutputIsFolder,            // %1: the output's path
    JoinDone,                      // %1: the number of parts, %2: the output's path
    JoinCancelled,
    VerifyOk,       // %1: the file's name
    VerifyFailed,   // %1: the file's name
    VerifyMissing,  // %1: the file's name

    // The end of a split that a signal cancelled.
    SplitCancelled,

    // The checksum file of a split, and the re-cutting of single parts.
    SplitChecksumsDone,         // %1: the number of parts, %2: the destination path
    CliPartsDone,               // %1: the names of the parts written, %2: their number
    CliPartNotASuffix,          // inside CliUsageError; %1: the value
    CliPartWithChecksums,       // inside CliUsageError
    CliPartOutsidePlan,         // %1: the part's name, %2: the name of the plan's last part
    PartSourceDiffers,          // %1: the checksum file
    PartPlanDiffers,            // %1: the checksum file
    ChecksumsSourceChanged,     // %1: the checksum file's path
    ReceiveUnusableScriptName,  // %1: the script, %2: the name, %3: the reason's sentence
    NameIsFolder,               // a reason, after ReceiveUnusableScriptName
    VerifyCancelled,
    ReceiveScriptLfLineEnds,   // %1: the script
    ReceiveNameTooLong,        // %1: the checksum file, %2: the start of the name
    ReceivePartTooShort,       // %1: the part's path
    ReceivePartTooLong,        // %1: the part's path
    JoinOutputNotReplaceable,  // %1: the output's path
    JoinOutputChanged,         // %1: the output's path
    JoinFolderUnwritable,      // %1: the output's folder

    // A checksum file given alone that lists only the joined file.
    ReceiveChecksumsWithoutParts,  // %1: the checksum file

    // The open chooser's refusal of a name that does not exist, also for a file named to
    // the program from outside its chooser.
    ChooserFileNotFound,  // %1: the name as given

    // The join window: the end of a join, the question before an output is replaced, the
    // end of a check.
    JoinDoneChecked,    // %1: the number of parts, %2: the output's path
    JoinDoneUnchecked,  // %1: the number of parts, %2: the output's path
    JoinReplaceOutput,  // %1: the output's path
    VerifyAllMatch,     // %1: the number of files checked, %2: the checksum file's name
    VerifyFilesDiffer,  // %1: the lines of the files that do not match
    VerifyMoreFiles,    // %1: how many more files do not match

    // The split's checksum file that could not be written whole.
    ChecksumsRemoved,     // %1: the checksum file's path
    ChecksumsNotRemoved,  // %1: the checksum file's path

    // The receiving side on every system alike: an output reached under another name.
    JoinOutputOtherName,     // %1: the output's path, %2: the path of the file it reaches
    JoinOutputUnusableName,  // %1: the output's path, %2: the reason's sentence
    NameNotUtf8,             // a reason, as NameUnquotable to NameOverwritesChecksums are

    // Why a line of a checksum file is not a checksum line, after ReceiveNotAChecksumFile.
    ChecksumLineNoDigest,
    ChecksumLineNoSeparator,
    ChecksumLineNoName,
    ChecksumLineBadEscape,
    ChecksumFileNoEntries,

    // The text of FileTooLarge where the largest size is known.
    FileTooLargeLimit,  // %1 names the file, %2: the largest size in bytes
    // The join window's refusal of an output that the join never replaces.
    JoinOutputNeverReplaced,  // %1: the output's path

    // The progress window of a long run, and the join window's field of a set without a
    // checksum file.
    ProgressPart,      // %1: the part's number, %2: the number of parts, %3: its name
    ProgressFile,      // %1: the file's number, %2: the number of files, %3: its name
    ProgressBarName,   // what a screen reader calls the bar
    ProgressBarBytes,  // %1: the bytes done, %2: the bytes of all
    ProgressCancel,    // the button
    JoinNoChecksumFile,
};

// A message as shown: its identifier and its finished text.
struct Message {
    MessageId id;
    std::string text;
    // The system's error code (errno) behind a file failure that the message reports, 0
    // when there is none. Both the windows and the command line show the system's reason
    // after the text (see TextWithSystemReason).
    int osError = 0;
    friend bool operator==(const Message&, const Message&) = default;
};

// The table's text of `id`, with its placeholders %1, %2 where it takes values.
std::string_view MessageText(MessageId id);

// The string number of a numbered message, 0 for none. F1 while a numbered message shows
// asks for the help topic that this number leads to.
unsigned MessageHelpNumber(MessageId id);

// The number of messages: the identifiers run from 0 to one less, every one with its row.
std::size_t MessageCount();

// A message whose text takes no value.
Message MessageOf(MessageId id);

// A message that takes values, built from its table text: %1 is the first value.
Message MessageWith(MessageId id, std::initializer_list<std::string_view> values);

// The messages that take a value, each built from its table text.
Message RateRangeMessage(std::string_view low, std::string_view high);
Message ErrorOpeningInputMessage(std::string_view path);
Message ErrorCreatingFileMessage(std::string_view path);
// `reason` is one of NameUnquotable to NameOverwritesChecksums, or NameNotUtf8.
Message UnsafeInputNameMessage(std::string_view escapedName, MessageId reason);
Message UnsafeOutputNameMessage(std::string_view escapedName, MessageId reason);
Message FolderNotFoundMessage(std::string_view folder);
// `id` is one of FileNone to FileTooLarge; without a path the text says "an unnamed file".
Message FileFailureMessage(MessageId id, std::optional<std::string_view> path);
Message FailureDescriptionMessage(std::string_view description);
Message CliUsageErrorMessage(std::string_view problem);
Message CliSourceIsFolderMessage(std::string_view path);
Message CliSourceNotRegularMessage(std::string_view path);
Message CliDestIsFolderMessage(std::string_view path);
// The line of a whole split that wrote its parts and script, and the checksum file too
// when `withChecksums`.
Message SplitDoneMessage(std::int32_t parts, std::string_view destPath, bool withChecksums = false);
Message CliUnknownCommandMessage(std::string_view command);
Message CliUnknownOptionMessage(std::string_view option);
Message CliOptionTakesNoValueMessage(std::string_view option);
Message CliOptionRepeatedMessage(std::string_view option);
Message CliOptionNeedsValueMessage(std::string_view option);
Message CliUnknownUnitMessage(std::string_view value);

}  // namespace tessaron
