/*
 * Treats a suffix as a two-digit number in base 26 with 'a' as zero; the factories check their
 * input, while the way back to text checks nothing.
 */
#include "split/PartSuffix.h"

#include <stdexcept>

namespace tessaron {

namespace {

bool IsLetter(char c) {
    return c >= 'a' && c <= 'z';
}

}  // namespace

std::optional<PartSuffix> PartSuffix::OfIndex(std::int32_t index) {
    if (index < 0 || index >= kCount) return std::nullopt;
    return PartSuffix(index);
}

std::optional<PartSuffix> PartSuffix::OfLetters(std::string_view letters) {
    // The size is tested first, so neither letter is read from a shorter text.
    if (letters.size() != 2 || !IsLetter(letters[0]) || !IsLetter(letters[1])) return std::nullopt;
    // Two checked letters cannot leave the range: "bc" gives 1 * 26 + 2 = 28, "zz" gives 675.
    return PartSuffix((letters[0] - 'a') * 26 + (letters[1] - 'a'));
}

std::optional<PartSuffix> PartSuffix::OfText(std::string_view text) {
    if (text.size() != 3 || text[0] != '.') return std::nullopt;
    return OfLetters(text.substr(1));
}

std::string PartSuffix::Letters() const {
    // An index past the last suffix gives letters past 'z'; such a suffix is never used.
    return std::string{static_cast<char>('a' + m_index / 26),
                       static_cast<char>('a' + m_index % 26)};
}

std::string PartSuffix::Text() const {
    return '.' + Letters();
}

std::string PartSuffixText(std::int32_t index) {
    // OfIndex checks the range, so 676 throws here instead of giving a letter past 'z'.
    const std::optional<PartSuffix> suffix = PartSuffix::OfIndex(index);
    if (!suffix) throw std::out_of_range("no part suffix for this index");
    return suffix->Text();
}

}  // namespace tessaron
