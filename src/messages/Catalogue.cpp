/*
 * Holds the text and help number of every message in one table and builds finished messages from
 * it. The table is indexed directly by the identifier's value, which the compile-time checks below
 * the table make valid. Messages that take values go through Built to Fill, which puts the values
 * into the text; MessageOf copies the text as it stands. The named builders fix which identifier
 * is used and in which order its values go, so that callers need not know the placeholders.
 * Nothing here changes after compilation, so the functions can be called in any order.
 */
#include "messages/Catalogue.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace tessaron {

namespace {

// One row of the table. The text is a literal, so views of it stay valid for the whole run.
struct Entry {
    MessageId id;
    const char* text;
    unsigned helpNumber;  // 0: no help topic of its own
};

// The numbered messages share the string numbers of the form's rejections (61840 on) and
// of the file failures (61856 plus the cause).
constexpr unsigned kFileFailureBase = 61856;

// Every message, in the order of MessageId.
constexpr Entry kCatalogue[] = {
    {MessageId::EnterInteger, "Please enter an integer.", 61840},
    {MessageId::EnterNumber, "Please enter a number.", 61841},
    {MessageId::EnterPositiveInteger, "Please enter a positive integer.", 61842},
    {MessageId::RateRange, "Please enter a number between %1 and %2.", 61843},

    {MessageId::ChooseInput, "Please choose an input file", 0},
    {MessageId::ChooseOutput, "Please choose an output file", 0},
    {MessageId::TooManyParts, "File will be split into too many parts!", 0},
    {MessageId::Over50Parts, "File will be split into over 50 parts!  Are you sure?", 0},
    {MessageId::MoreThanOnePart, "Try splitting the file into more than one part!", 0},
    {MessageId::PartTooLarge,
     "A part cannot be larger than 2,147,483,647 bytes!\nPlease choose a part size of at most "
     "2147.483647 MB or 2,097,151.999 KB.",
     0},

    {MessageId::ErrorOpeningInput, "Error opening input file: %1", 0},
    {MessageId::ErrorCreatingFile, "Error creating file: %1", 0},
    {MessageId::LengthChanged,
     "Length of input file has changed!\nPlease check settings before trying again.", 0},
    {MessageId::PartsTooSmall,
     "The parts would not hold the whole input file!\nPlease choose more parts.", 0},
    {MessageId::UnsafeInputName,
     "Input file name \"%1\" cannot be written into the join script!\n%2", 0},
    {MessageId::UnsafeOutputName,
     "Output file name \"%1\" cannot be written into the join script!\n%2", 0},
    {MessageId::NameUnquotable,
     "A batch file cannot hold double quotes or control characters in a file name.", 0},
    {MessageId::NameForbiddenCharacter,
     "Windows file names cannot hold \\ / : * ? < > | or control characters.", 0},
    {MessageId::NameDevice, "It is a device name on Windows.", 0},
    {MessageId::NameTrailingDotOrSpace, "Windows drops a trailing dot or space from a file name.",
     0},
    {MessageId::NameOverwritesJoin, "The join would overwrite its own script or one of its parts.",
     0},
    {MessageId::NameOverwritesChecksums, "The join would overwrite the checksum file of its parts.",
     0},
    {MessageId::SourceModified,
     "Input file was changed while it was split!\nThe parts are not a copy of it. Please split "
     "it again.",
     0},

    {MessageId::FolderNotFound,
     "%1\nFolder not found.\nPlease verify the correct folder name was given.", 0},

    {MessageId::FileNone, "No error occurred.", kFileFailureBase + 0},
    {MessageId::FileGeneric, "An unknown error occurred while accessing %1.", kFileFailureBase + 1},
    {MessageId::FileNotFound, "%1 was not found.", kFileFailureBase + 2},
    {MessageId::FileBadPath, "%1 contains an invalid path.", kFileFailureBase + 3},
    {MessageId::FileTooManyOpenFiles,
     "%1 could not be opened because there are too many open files.", kFileFailureBase + 4},
    {MessageId::FileAccessDenied, "Access to %1 was denied.", kFileFailureBase + 5},
    {MessageId::FileInvalidFile, "An invalid file handle was associated with %1.",
     kFileFailureBase + 6},
    {MessageId::FileRemoveCurrentDir,
     "%1 could not be removed because it is the current directory.", kFileFailureBase + 7},
    {MessageId::FileDirectoryFull, "%1 could not be created because the directory is full.",
     kFileFailureBase + 8},
    {MessageId::FileBadSeek, "Seek failed on %1", kFileFailureBase + 9},
    {MessageId::FileHardIO, "A hardware I/O error was reported while accessing %1.",
     kFileFailureBase + 10},
    {MessageId::FileSharingViolation, "A sharing violation occurred while accessing %1.",
     kFileFailureBase + 11},
    {MessageId::FileLockViolation, "A locking violation occurred while accessing %1.",
     kFileFailureBase + 12},
    {MessageId::FileDiskFull, "Disk full while accessing %1.", kFileFailureBase + 13},
    {MessageId::FileEndOfFile, "An attempt was made to access %1 past its end.",
     kFileFailureBase + 14},
    {MessageId::FileTooLarge,
     "%1 cannot grow any larger: the file system takes no file this large.", kFileFailureBase + 15},
    {MessageId::UnnamedFile, "an unnamed file", 0},

    {MessageId::OutOfMemory, "Out of memory.", 0},
    {MessageId::CommandFailed, "Command failed.", 0},
    {MessageId::InternalError, "Internal application error.", 0},
    {MessageId::HelpFailed, "Failed to launch help.", 0},
    {MessageId::FailureDescription, "%1", 0},

    {MessageId::CliUsageError, "%1\nTry 'tessaron-cli --help'.", 0},
    {MessageId::CliSourceIsFolder, "SOURCE is a folder, not a file: %1", 0},
    {MessageId::CliSourceNotRegular, "SOURCE is not a regular file: %1", 0},
    {MessageId::CliDestIsFolder, "DEST must name a file, not a folder: %1", 0},
    {MessageId::CliCannotWriteOutput, "cannot write to standard output", 0},
    {MessageId::CliAnsweredNo,
     "standard input is not a terminal, so the answer is No (--yes answers Yes)", 0},
    {MessageId::SplitDone, "Wrote %1 parts and the join script %2.bat", 0},

    {MessageId::CliNoCommand, "no command given", 0},
    {MessageId::CliUnknownCommand, "unknown command '%1'", 0},
    {MessageId::CliUnknownOption, "unknown option '%1'", 0},
    {MessageId::CliOptionTakesNoValue, "option '%1' takes no value", 0},
    {MessageId::CliOptionRepeated, "option '%1' given more than once", 0},
    {MessageId::CliOptionNeedsValue, "option '%1' needs a value", 0},
    {MessageId::CliUnknownUnit, "--unit must be bytes, kb or mb, not '%1'", 0},
    {MessageId::CliSizingOptionsExclusive, "give at most one of --size, --count and --minutes", 0},
    {MessageId::CliUnitNeedsSizing, "--unit needs --size, --count or --minutes", 0},
    {MessageId::CliPlanTakesOneSource, "plan takes one SOURCE", 0},
    {MessageId::CliSourceOrFileSize, "give either SOURCE or --file-size, not both", 0},
    {MessageId::CliPlanNeedsSource, "plan needs SOURCE or --file-size", 0},
    {MessageId::CliSourceEmpty, "SOURCE is empty", 0},
    {MessageId::CliSplitNeedsSourceAndDest, "split needs SOURCE and DEST", 0},
    {MessageId::CliDestEmpty, "DEST is empty", 0},
    {MessageId::CliProgressOrQuiet, "give either --progress or --quiet, not both", 0},
    {MessageId::CliOptionNotOfCommand, "%1 belongs to %2, not to %3", 0},
    {MessageId::CliJoinNeedsScript, "join needs one SCRIPT", 0},
    {MessageId::CliVerifyNeedsFile, "verify needs one SCRIPT or CHECKSUMS file", 0},
    {MessageId::CliScriptEmpty, "SCRIPT is empty", 0},
    {MessageId::CliFileEmpty, "the file name is empty", 0},
    {MessageId::CliOutputEmpty, "--output is empty", 0},

    {MessageId::ReceiveNotAScript,
     "%1 is not a join script that Tessaron wrote: line %2 differs: %3", 0},
    {MessageId::ReceiveScriptEndsEarly,
     "%1 is not a join script that Tessaron wrote: it ends before line %2", 0},
    {MessageId::ReceiveNotAChecksumFile,
     "%1 is not a checksum file: line %2 is not a checksum line: %3", 0},
    {MessageId::ReceiveTooLarge, "%1 is too large to be a join script or a checksum file", 0},
    {MessageId::ReceiveIsFolder, "%1 is a folder, not a file", 0},
    {MessageId::ReceiveNotRegular, "not a regular file: %1", 0},
    {MessageId::ReceiveUnusableName, "%1 names a file that cannot be used here: \"%2\"", 0},
    {MessageId::ReceiveChecksumsOfOtherSplit,
     "%1 does not list the parts of %2 and then the joined file", 0},
    {MessageId::ReceiveNoChecksumFile, "no checksum file beside the join script: %1", 0},
    {MessageId::JoinPartMissing, "part missing: %1", 0},
    {MessageId::JoinPartDamaged, "part does not match its checksum: %1; nothing written", 0},
    {MessageId::JoinResultDamaged,
     "the joined parts do not match the checksum of %1; nothing written", 0},
    {MessageId::JoinOutputExists, "%1 exists; --force replaces it", 0},
    {MessageId::JoinOutputIsInput, "the output would replace a file that the join reads: %1", 0},
    {MessageId::JoinOutputIsFolder, "the output is a folder: %1", 0},
    {MessageId::JoinDone, "Joined %1 parts into %2", 0},
    {MessageId::JoinCancelled, "cancelled; nothing written", 0},
    {MessageId::VerifyOk, "%1: OK", 0},
    {MessageId::VerifyFailed, "%1: FAILED", 0},
    {MessageId::VerifyMissing, "%1: missing", 0},
    {MessageId::SplitCancelled, "cancelled; the parts written so far were removed.", 0},
    {MessageId::SplitChecksumsDone,
     "Wrote %1 parts, the join script %2.bat and the checksums %2.sha256", 0},
    {MessageId::CliPartsDone, "Wrote %1 (%2 of the plan's parts); nothing else changed", 0},
    {MessageId::CliPartNotASuffix, "--part takes a part's suffix, aa to zz: %1", 0},
    {MessageId::CliPartWithChecksums,
     "--part writes single parts and no checksum file: leave out --checksums", 0},
    {MessageId::CliPartOutsidePlan, "the plan has no part %1: its last part is %2", 0},
    {MessageId::PartSourceDiffers,
     "the source does not match the checksum that %1 lists for it; nothing written", 0},
    {MessageId::PartPlanDiffers,
     "this plan does not cut the parts that %1 lists; give the sizing of the first split; "
     "nothing written",
     0},
    {MessageId::ChecksumsSourceChanged,
     "the source was written to while its checksums were computed; %1 not written", 0},
    {MessageId::ReceiveUnusableScriptName, "%1 names a file that cannot be used here: \"%2\". %3",
     0},
    {MessageId::NameIsFolder, "It names a folder, not a file.", 0},
    {MessageId::VerifyCancelled, "cancelled; the files after the last line were not checked", 0},
    {MessageId::ReceiveScriptLfLineEnds,
     "%1 is not a join script that Tessaron wrote: the script has LF line ends, not CR LF", 0},
    {MessageId::ReceiveNameTooLong,
     "%1 names a file whose name is longer than a file name can be: \"%2\"", 0},
    {MessageId::ReceivePartTooShort,
     "part is shorter than the other parts, yet a later part holds bytes: %1", 0},
    {MessageId::ReceivePartTooLong, "part is longer than the other parts: %1", 0},
    {MessageId::JoinOutputNotReplaceable,
     "%1 is not a regular file; --force replaces only a regular file or a symbolic link", 0},
    {MessageId::JoinOutputChanged,
     "another program changed the folder of %1 during the join; the joined file may not be "
     "there",
     0},
    {MessageId::JoinFolderUnwritable, "cannot write the joined file in the folder %1", 0},
    {MessageId::ReceiveChecksumsWithoutParts, "%1 lists no part before the joined file", 0},
    {MessageId::ChooserFileNotFound,
     "%1\nFile not found.\nPlease verify the correct file name was given.", 0},
    {MessageId::JoinDoneChecked,
     "Joined %1 parts into %2.\nEvery part and the joined file match the checksum file.", 0},
    {MessageId::JoinDoneUnchecked,
     "Joined %1 parts into %2.\nThere is no checksum file beside the parts: they were not "
     "checked.",
     0},
    {MessageId::JoinReplaceOutput, "%1 already exists.\nDo you want to replace it?", 0},
    {MessageId::VerifyAllMatch, "%1 files checked: every one matches %2.", 0},
    {MessageId::VerifyFilesDiffer, "Not every file matches the checksum file:\n%1", 0},
    {MessageId::VerifyMoreFiles, "and %1 more", 0},
    {MessageId::ChecksumsRemoved, "the checksum file %1 could not be written whole and was removed",
     0},
    {MessageId::ChecksumsNotRemoved,
     "the checksum file %1 could not be written whole, nor removed; delete it", 0},
    {MessageId::JoinOutputOtherName,
     "%1 is another name of the existing file %2; nothing written (give the file's own name "
     "to replace it)",
     0},
    {MessageId::JoinOutputUnusableName, "the output's name cannot be used: \"%1\". %2", 0},
    {MessageId::NameNotUtf8,
     "It is not UTF-8 text, which the join script and Windows file names need.", 0},
    {MessageId::ChecksumLineNoDigest, "it does not start with the 64 hex digits of a checksum", 0},
    {MessageId::ChecksumLineNoSeparator,
     "the checksum is not followed by two spaces, or by a space and an asterisk", 0},
    {MessageId::ChecksumLineNoName, "it names no file", 0},
    {MessageId::ChecksumLineBadEscape,
     "the line starts with a backslash, yet its name holds a backslash that is not \\\\, \\n "
     "or \\r",
     0},
    {MessageId::ChecksumFileNoEntries, "the file lists no checksum at all", 0},
    {MessageId::FileTooLargeLimit,
     "%1 cannot grow any larger: the file system takes no file larger than %2 bytes.", 0},
    {MessageId::JoinOutputNeverReplaced,
     "%1 is a device, a pipe or a folder, not a file: it is never replaced.\nPlease choose "
     "another name.",
     0},
    {MessageId::ProgressPart, "Part %1 of %2: %3", 0},
    {MessageId::ProgressFile, "File %1 of %2: %3", 0},
    {MessageId::ProgressBarName, "Bytes written", 0},
    {MessageId::ProgressBarBytes, "%1 of %2 bytes", 0},
    {MessageId::ProgressCancel, "Отмена", 0},
    {MessageId::JoinNoChecksumFile, "нет", 0},
};

// Tells whether the row at each index carries the identifier of that same value. Were the row of
// EnterNumber (1) left out, index 1 would hold EnterPositiveInteger (2) and the result would be
// false. A row given twice shifts the rows after it and fails in the same way.
constexpr bool InIdOrder() {
    for (std::size_t i = 0; i < std::size(kCatalogue); ++i) {
        if (static_cast<std::size_t>(kCatalogue[i].id) != i) return false;
    }
    return true;
}
// EntryOf depends on this: with two rows swapped, it would return the wrong text and help number
// without any sign of it.
static_assert(InIdOrder(), "the catalogue lists every message once, in the order of MessageId");
// The order check alone cannot notice rows missing at the end, since the rows that are left still
// match their indexes. This one compares the table's size with the last identifier, so an
// identifier added at the end of the enum has to take the place of the one named here.
static_assert(static_cast<std::size_t>(MessageId::JoinNoChecksumFile) + 1 == std::size(kCatalogue),
              "every MessageId has its row");

// Finds the row by index, without a search. There is no range check: `id` has to be one of the
// enumerators, and a number cast to MessageId has to be below MessageCount().
const Entry& EntryOf(MessageId id) {
    return kCatalogue[static_cast<std::size_t>(id)];
}

// The table's text with %1, %2 ... replaced by the values in order. The text is scanned
// once, so a value that itself holds "%1" (a file name may) is copied unchanged.
std::string Fill(MessageId id, std::initializer_list<std::string_view> values) {
    const std::string_view text = EntryOf(id).text;
    std::string out;
    // A first guess at the length; the string grows when the values are longer than their
    // placeholders.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A placeholder is a percent sign and one digit from 1 to 9, so "%10" would read as %1
        // followed by a 0. The length is tested before the next character is read, which lets a
        // percent sign at the very end pass as plain text.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            // The placeholders count from 1 and the values from 0: %2 gives index 1.
            const auto index = static_cast<std::size_t>(text[i + 1] - '1');
            // A placeholder without a value stays in the text as written: JoinDone with the single
            // value "3" gives "Joined 3 parts into %2". Values without a placeholder are ignored.
            if (index < values.size()) {
                out += values.begin()[index];
                // Steps over the digit; the loop's own step then passes on to what follows. In
                // "and %1 more" with the value "7", the percent sign is at 4, this makes it 5, and
                // the scan goes on at 6, which gives "and 7 more".
                ++i;
                continue;
            }
        }
        // Reached by ordinary characters, and by a percent sign that starts no placeholder or one
        // without a value.
        out += text[i];
    }
    return out;
}

// The common end of the builders that take values. The values are views that need to live only
// until this returns, because Fill copies them into the new string. The osError of the result
// stays 0.
Message Built(MessageId id, std::initializer_list<std::string_view> values) {
    return Message{id, Fill(id, values)};
}

}  // namespace

// Gives the raw text, placeholders included. The view points into the table, so it may be kept,
// and it can itself serve as a value for another message, as the reasons of the unsafe names do.
std::string_view MessageText(MessageId id) {
    return EntryOf(id).text;
}

// For example, FileDiskFull has 61856 + 13 = 61869, while ChooseInput has 0.
unsigned MessageHelpNumber(MessageId id) {
    return EntryOf(id).helpNumber;
}

// Equals the number of identifiers because of the checks on the table, so a loop from 0 up to this
// count may cast each number to MessageId and look it up.
std::size_t MessageCount() {
    return std::size(kCatalogue);
}

// The general way in for messages without a builder of their own. The number and order of the
// values are not checked against the text, so the caller has to follow the placeholders listed
// beside the identifier in the header.
Message MessageWith(MessageId id, std::initializer_list<std::string_view> values) {
    return Built(id, values);
}

// The text is not scanned, so an identifier whose text takes values would show its %1 literally.
Message MessageOf(MessageId id) {
    return Message{id, std::string(EntryOf(id).text)};
}

// The limits arrive as finished text and go in unchanged: "1" and "99" give "Please enter a number
// between 1 and 99." Nothing here compares them.
Message RateRangeMessage(std::string_view low, std::string_view high) {
    return Built(MessageId::RateRange, {low, high});
}

Message ErrorOpeningInputMessage(std::string_view path) {
    return Built(MessageId::ErrorOpeningInput, {path});
}

Message ErrorCreatingFileMessage(std::string_view path) {
    return Built(MessageId::ErrorCreatingFile, {path});
}

// Two table texts make one message: the reason's own text becomes %2, on the second line. With the
// name "con" and NameDevice, that line reads "It is a device name on Windows." The name goes in as
// given, so the caller has to escape it first. A reason has to be a text without placeholders,
// since inserted text is not scanned again.
Message UnsafeInputNameMessage(std::string_view escapedName, MessageId reason) {
    return Built(MessageId::UnsafeInputName, {escapedName, MessageText(reason)});
}

// Differs from the input's message in the identifier alone; the same rules hold for the name and
// the reason.
Message UnsafeOutputNameMessage(std::string_view escapedName, MessageId reason) {
    return Built(MessageId::UnsafeOutputName, {escapedName, MessageText(reason)});
}

// The folder stands on a line of its own, ahead of the explanation.
Message FolderNotFoundMessage(std::string_view folder) {
    return Built(MessageId::FolderNotFound, {folder});
}

// Only one value is passed, so an identifier whose text also has %2, such as FileTooLargeLimit,
// has to be built with MessageWith instead. FileNone has no placeholder, and the path is then
// ignored.
Message FileFailureMessage(MessageId id, std::optional<std::string_view> path) {
    return Built(id, {path ? *path : MessageText(MessageId::UnnamedFile)});
}

// The table text is just %1, so the result is the description itself, character for character, now
// with an identifier that callers can test.
Message FailureDescriptionMessage(std::string_view description) {
    return Built(MessageId::FailureDescription, {description});
}

// `problem` is meant to be the finished text of another message, such as that of
// CliUnknownOptionMessage; the hint about --help follows on the next line. A percent sign that the
// user typed stays as it is, because the inserted text is not scanned a second time.
Message CliUsageErrorMessage(std::string_view problem) {
    return Built(MessageId::CliUsageError, {problem});
}

Message CliSourceIsFolderMessage(std::string_view path) {
    return Built(MessageId::CliSourceIsFolder, {path});
}

Message CliSourceNotRegularMessage(std::string_view path) {
    return Built(MessageId::CliSourceNotRegular, {path});
}

Message CliDestIsFolderMessage(std::string_view path) {
    return Built(MessageId::CliDestIsFolder, {path});
}

// The checksum variant uses %2 twice, for the script and for the checksum file: 3 parts and "out"
// give "Wrote 3 parts, the join script out.bat and the checksums out.sha256". The path therefore
// has to come without either extension.
Message SplitDoneMessage(std::int32_t parts, std::string_view destPath, bool withChecksums) {
    // The string from to_string is a temporary that the list only views. It lives until the end of
    // the whole expression, by which time Fill has copied it; a list kept in a variable beforehand
    // would view a destroyed string.
    return Built(withChecksums ? MessageId::SplitChecksumsDone : MessageId::SplitDone,
                 {std::to_string(parts), destPath});
}

// This and the builders below give a single line without the --help hint. Passing the result's
// text to CliUsageErrorMessage adds it.
Message CliUnknownCommandMessage(std::string_view command) {
    return Built(MessageId::CliUnknownCommand, {command});
}

Message CliUnknownOptionMessage(std::string_view option) {
    return Built(MessageId::CliUnknownOption, {option});
}

Message CliOptionTakesNoValueMessage(std::string_view option) {
    return Built(MessageId::CliOptionTakesNoValue, {option});
}

// Takes the option's name alone, since the table text supplies the quotes around it: "--size"
// gives "option '--size' given more than once".
Message CliOptionRepeatedMessage(std::string_view option) {
    return Built(MessageId::CliOptionRepeated, {option});
}

Message CliOptionNeedsValueMessage(std::string_view option) {
    return Built(MessageId::CliOptionNeedsValue, {option});
}

// `value` is what was given for the unit, not the option's name, which the text already holds:
// "gb" gives "--unit must be bytes, kb or mb, not 'gb'".
Message CliUnknownUnitMessage(std::string_view value) {
    return Built(MessageId::CliUnknownUnit, {value});
}

}  // namespace tessaron
