#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "messages/Catalogue.h"
#include "plan/SplitSettings.h"
#include "platform/File.h"
#include "split/SetNames.h"

namespace tessaron {

// The longest file name that the file systems of both sides hold, in bytes: a longer name
// is none that a split could have written.
inline constexpr std::size_t kMaxFileNameBytes = 255;

// Writes m_strDestPath + ".bat", the DOS batch script that copies the first part to the
// source's name and appends the others with COPY /B, in lines of at most 1007 characters
// before their CR LF. The names are written as the batch interpreter must read them: a
// percent sign doubled, and, when a name holds a byte of 0x80 or above, a second line that
// switches the console to UTF-8 before any name is read. The file is created like a part:
// held exclusively, never one of the files `mustNotBe` (the source and the parts). Failures
// leave as FileException; the file is closed first. Returns the script's identity, so that
// a run that is undone removes that file and no other put under its name.
FileId WriteJoinScript(const SplitSettings& s, std::span<const FileId> mustNotBe = {});

// The fixed lines of every join script, without their CR LF: the first, the one that
// switches the console to UTF-8 (second, only when a name needs it), the two that follow
// before the first COPY, and the last.
inline constexpr std::string_view kScriptFirstLine = "@ECHO OFF";
inline constexpr std::string_view kScriptCodePageLine = "CHCP 65001 >NUL";
inline constexpr std::string_view kScriptTitleLines[] = {"ECHO Tessaron by Brevimoor",
                                                         "ECHO Joining files..."};
inline constexpr std::string_view kScriptLastLine = "ECHO Done!";
inline constexpr std::string_view kScriptLineEnd = "\r\n";

// The whole text of the join script for source name `sourceName`, destination name
// `destName` and `parts` parts, as WriteJoinScript writes it.
std::string JoinScriptText(const std::string& sourceName, const std::string& destName, int parts);

// Why a name cannot go into the join script, or could not be used on the side that runs it.
enum class ScriptNameProblem {
    // A double quote or a control byte: it would end the name's quotes or its line.
    Unquotable,
    // \ / : * ? < > |, which a file name there cannot hold; a backslash or a colon would
    // also make the script write outside its folder.
    ForbiddenCharacter,
    // CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM1-COM9, LPT1-LPT9 before the first dot (and
    // the spaces before it), in any case.
    DeviceName,
    // The source's name ends in a dot or a space, which would be dropped there.
    TrailingDotOrSpace,
    // The source's name is the script's or a part's (ignoring case): the join would
    // overwrite its own input.
    OverwritesJoin,
    // The source's name is that of the checksum file beside the parts (ignoring case): the
    // join would overwrite what the parts are checked against.
    OverwritesChecksums,
    // Bytes that are not UTF-8 (a name from a system with another encoding): the script's
    // console reads its names as UTF-8, and Windows names are Unicode.
    NotUtf8,
};

struct ScriptNameRefusal {
    bool sourceName;  // the source's name (else the destination's)
    ScriptNameProblem problem;
};

// The check of both names that the script holds (the source's and the destination's file
// names), the source's first; the number of parts comes from the accepted plan. Returns
// nullopt when both can be used.
std::optional<ScriptNameRefusal> FindScriptNameProblem(const SplitSettings& s);

// Why `name` cannot be the name of a file that a set makes (its rebuilt file, a join's
// output): a double quote or a control byte, a character that Windows forbids (':' too,
// which there opens a stream of another file), a device name, a trailing dot or space.
std::optional<ScriptNameProblem> FileNameProblem(const std::string& name);

// Whether `name` is a device there: CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM1-COM9 or
// LPT1-LPT9 before its first dot (and the spaces before it), in any case.
bool IsDeviceName(const std::string& name);

// The sentence that gives the reason of `problem`.
MessageId ScriptNameReason(ScriptNameProblem problem);

// The message that reports `refusal`, naming the offending name with its control bytes,
// quotes and backslashes escaped so that it stays one line, and giving the reason.
Message ScriptNameMessage(const SplitSettings& s, const ScriptNameRefusal& refusal);

// The check of the split: both names must also be UTF-8 (the receiving side still reads an
// older script whose names are not), then FindScriptNameProblem. nullopt when both names
// can be used, else the message to show.
std::optional<Message> CheckScriptNames(const SplitSettings& s);

}  // namespace tessaron
