#include "form/TextForms.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace tessaron {

namespace {

// Only this many characters of a numeric field are examined; the rest is ignored.
constexpr std::size_t kReadWindow = 31;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// What is left of a field once its window has been cut and the leading blanks skipped.
struct Scanned {
    std::string_view rest;  // from the first character after the leading blanks
    char first = '\0';      // that character, '\0' for an empty or blank text
};

Scanned BeginRead(std::string_view text) {
    text = text.substr(0, kReadWindow);
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    Scanned s;
    s.rest = text.substr(i);
    s.first = s.rest.empty() ? '\0' : s.rest.front();
    return s;
}

// True when nothing but blanks and tabs follows the number.
bool OnlyBlanksRemain(std::string_view tail) {
    for (char c : tail) {
        if (!IsBlank(c)) return false;
    }
    return true;
}

// The longest prefix of `text` that is an optional sign and decimal digits, its value
// capped at `cap` (so that any run of digits is read without overflow), and the length of
// the prefix (0 when there are no digits: then no number was found).
struct IntegerPrefix {
    bool negative = false;
    std::uint64_t magnitude = 0;
    std::size_t length = 0;
};

IntegerPrefix ScanInteger(std::string_view text, std::uint64_t cap) {
    IntegerPrefix p;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        p.negative = text[i] == '-';
        ++i;
    }
    const std::size_t digitsStart = i;
    while (i < text.size() && IsDigit(text[i])) {
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        // Tested before the product so that neither it nor the sum wraps, whatever the cap.
        p.magnitude = p.magnitude > (cap - digit) / 10 ? cap : p.magnitude * 10 + digit;
        ++i;
    }
    if (i == digitsStart) return IntegerPrefix{};
    p.length = i;
    return p;
}

// The longest prefix of `text` that forms a real: an optional sign, digits with at most
// one decimal point and at least one digit, then an optional exponent (e, E, d or D, an
// optional sign, and at least one digit; a letter without digits is not part of it).
struct RealPrefix {
    std::size_t length = 0;  // 0 when no number was found
    std::size_t exponentLetter = std::string_view::npos;
};

RealPrefix ScanReal(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return RealPrefix{};
    RealPrefix p;
    p.length = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const std::size_t expDigitsStart = j;
        while (j < text.size() && IsDigit(text[j])) ++j;
        if (j > expDigitsStart) {
            p.exponentLetter = i;
            p.length = j;
        }
    }
    return p;
}

// For a real that the conversion found out of range: true when it is too large (its
// decimal magnitude is at least 1), false when it is too small. `number` is the scanned
// prefix with its exponent letter normalised to 'e'.
bool IsOverflow(std::string_view number) {
    std::size_t i = 0;
    if (number[i] == '+' || number[i] == '-') ++i;
    // Scale of the first significant digit relative to the decimal point.
    long long integerDigits = 0;
    long long leadingZeros = 0;
    bool seenNonzero = false;
    bool afterPoint = false;
    for (; i < number.size() && number[i] != 'e'; ++i) {
        if (number[i] == '.') {
            afterPoint = true;
            continue;
        }
        if (!afterPoint) ++integerDigits;
        if (!seenNonzero) {
            if (number[i] == '0') {
                ++leadingZeros;
            } else {
                seenNonzero = true;
            }
        }
    }
    long long exponent = 0;
    if (i < number.size()) {
        ++i;
        bool negative = false;
        if (number[i] == '+' || number[i] == '-') negative = number[i++] == '-';
        for (; i < number.size(); ++i) {
            // Capped well beyond any double's range and far from the limits of long long.
            exponent = std::min<long long>(exponent * 10 + (number[i] - '0'), 100000);
        }
        if (negative) exponent = -exponent;
    }
    // The value is 0.d1d2... times 10 to this power, d1 the first significant digit.
    return integerDigits - leadingZeros + exponent > 0;
}

std::string ToChars(auto value) {
    // Room for every digit and the sign of the widest value.
    char buffer[std::numeric_limits<decltype(value)>::digits10 + 3];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string FormatReal(double value) {
    // to_chars with a precision formats as "%.*g" does in the C locale, whatever the
    // process locale; only the exponent needs widening to three digits.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    const std::size_t e = text.find('e');
    if (e != std::string::npos) {
        const std::size_t digits = e + 2;  // after the letter and its sign
        const std::size_t count = text.size() - digits;
        if (count < 3) text.insert(digits, 3 - count, '0');
    }
    return text;
}

std::string FormatSigned(std::int32_t value) {
    return ToChars(value);
}

std::string FormatUnsigned(std::uint64_t value) {
    return ToChars(value);
}

ReadStatus ReadSigned(std::string_view text, std::int32_t& out) {
    const Scanned s = BeginRead(text);
    // One more than the largest magnitude, so that both limits are reached by saturation.
    constexpr std::uint64_t kCap = std::uint64_t{1} << 31;
    const IntegerPrefix p = ScanInteger(s.rest, kCap);
    std::int64_t value = p.negative ? -static_cast<std::int64_t>(p.magnitude)
                                    : static_cast<std::int64_t>(p.magnitude);
    value = std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max());
    if (value == 0 && s.first != '0') return ReadStatus::Rejected;
    if (!OnlyBlanksRemain(s.rest.substr(p.length))) return ReadStatus::Rejected;
    out = static_cast<std::int32_t>(value);
    return ReadStatus::Ok;
}

ReadStatus ReadUnsigned(std::string_view text, std::uint64_t& out) {
    const Scanned s = BeginRead(text);
    if (s.first == '-') return ReadStatus::Rejected;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    const IntegerPrefix p = ScanInteger(s.rest, kMax);
    if (p.magnitude == 0 && s.first != '0') return ReadStatus::Rejected;
    if (!OnlyBlanksRemain(s.rest.substr(p.length))) return ReadStatus::Rejected;
    out = p.magnitude;
    return ReadStatus::Ok;
}

ReadStatus ReadReal(std::string_view text, double& out) {
    const Scanned s = BeginRead(text);
    const RealPrefix p = ScanReal(s.rest);
    double value = 0;
    if (p.length > 0) {
        // from_chars takes no leading "+" and knows only "e" as the exponent letter; it
        // rounds correctly and ignores the process locale.
        std::string number(s.rest.substr(0, p.length));
        if (p.exponentLetter != std::string_view::npos) number[p.exponentLetter] = 'e';
        if (number.front() == '+') number.erase(0, 1);
        const bool negative = number.front() == '-';
        const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
        if (result.ec == std::errc::result_out_of_range) {
            // Too large becomes infinity of that sign, too small becomes zero.
            const double magnitude =
                IsOverflow(number) ? std::numeric_limits<double>::infinity() : 0.0;
            value = negative ? -magnitude : magnitude;
        } else if (result.ec != std::errc() || result.ptr != number.data() + number.size()) {
            // The scanner and the conversion disagree; refuse rather than guess.
            return ReadStatus::Rejected;
        }
    }
    if (value == 0 && s.first != '0') return ReadStatus::Rejected;
    if (!OnlyBlanksRemain(s.rest.substr(p.length))) return ReadStatus::Rejected;
    out = value;
    return ReadStatus::Ok;
}

bool RateInRange(double kbps) {
    // Written so that NaN, which compares false with everything, fails.
    return kbps >= 1 && kbps <= 1000000;
}

Message RateRangeMessage() {
    return RateRangeMessage(FormatReal(1), FormatReal(1000000));
}

}  // namespace tessaron
