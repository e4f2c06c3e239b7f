/*
 * Holds the wording of join and verify as constants, and the one function that fills it in. A
 * placeholder's number picks the value by its position in the list given to Filled, so renumbering
 * a text changes which value lands where: kJoined with "3" and "a.bin" gives "Joined 3 parts into
 * a.bin".
 */
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The texts of join and verify, with their placeholders %1, %2.
namespace tessaron::cli::msg {

inline constexpr const char* kNotAScript =
    "%1 is not a join script that Tessaron wrote: line %2 differs: %3";
inline constexpr const char* kScriptEndsEarly =
    "%1 is not a join script that Tessaron wrote: it ends before line %2";
inline constexpr const char* kNotAChecksumFile =
    "%1 is not a checksum file: line %2 is not a checksum line";
inline constexpr const char* kJoinNeedsScript =
    "join needs the join script, not a checksum file: %1";
inline constexpr const char* kTooLarge = "%1 is too large to be a join script or a checksum file";
inline constexpr const char* kIsFolder = "%1 is a folder, not a file";
inline constexpr const char* kNotRegular = "not a regular file: %1";
inline constexpr const char* kUnusableName = "%1 names a file that cannot be used here: \"%2\"";
inline constexpr const char* kChecksumsOfOtherSplit =
    "%1 does not list the parts of %2 and then the joined file";
inline constexpr const char* kNoChecksumFile = "no checksum file beside the join script: %1";
inline constexpr const char* kPartMissing = "part missing: %1";
inline constexpr const char* kPartDamaged = "part does not match its checksum: %1; nothing written";
inline constexpr const char* kResultDamaged =
    "the joined parts do not match the checksum of %1; nothing written";
inline constexpr const char* kOutputExists = "%1 exists; --force replaces it";
inline constexpr const char* kOutputIsInput =
    "the output would replace a file that the join reads: %1";
inline constexpr const char* kOutputIsFolder = "the output is a folder: %1";
inline constexpr const char* kJoined = "Joined %1 parts into %2";
inline constexpr const char* kCancelled = "cancelled; nothing written";
inline constexpr const char* kLineOk = "%1: OK";
inline constexpr const char* kLineFailed = "%1: FAILED";
inline constexpr const char* kLineMissing = "%1: missing";

// `text` with %1, %2, ... replaced by the values in order.
inline std::string Filled(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a % before a digit from 1 to 9 is a placeholder; a % at the end of the text, or
        // before 0 or another character, is copied as it stands. A single digit is read, so "%12"
        // is %1 followed by a 2.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(text[i + 1] - '1');
            // A number beyond the values given leaves nothing in the text: with one value, "%2"
            // vanishes. Values go straight to the result and are not scanned again, so a file name
            // that contains "%1" comes through unchanged.
            if (index < values.size()) out += *(values.begin() + index);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace tessaron::cli::msg
