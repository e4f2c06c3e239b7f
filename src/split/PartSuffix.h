#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaron {

// The name ending of one part: a full stop and two lower-case letters, ".aa" to ".zz",
// the last letter running fastest. 676 values, one per part of a split; part index i
// (from 0) has the suffix whose letters are 'a' + i / 26 and 'a' + i % 26.
class PartSuffix {
public:
    // The number of suffixes, and so the most parts a split can have.
    static constexpr std::int32_t kCount = 26 * 26;

    // ".aa", the first part's suffix.
    PartSuffix() = default;

    // The suffix of part `index`, counted from 0; nullopt outside 0 to kCount - 1.
    static std::optional<PartSuffix> OfIndex(std::int32_t index);
    // The suffix whose two letters are `letters` ("aa" to "zz", lower case only), as a
    // user names a part; nullopt for any other text.
    static std::optional<PartSuffix> OfLetters(std::string_view letters);
    // The suffix that `text` is (".aa" to ".zz"); nullopt for any other text.
    static std::optional<PartSuffix> OfText(std::string_view text);

    // The next suffix in order. Past ".zz" the result is out of range and never used.
    void Advance() { ++m_index; }

    // The part's index, counted from 0.
    std::int32_t Index() const { return m_index; }

    // The three-character text, for appending to a path or a name.
    std::string Text() const;
    // The two letters alone, as a user names a part.
    std::string Letters() const;

private:
    explicit PartSuffix(std::int32_t index) : m_index(index) {}

    std::int32_t m_index = 0;
};

// The suffix text of part `index`, from 0 to PartSuffix::kCount - 1; any other index is a
// fault of the caller and throws std::out_of_range.
std::string PartSuffixText(std::int32_t index);

}  // namespace tessaron
