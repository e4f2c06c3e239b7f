#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "messages/Catalogue.h"

namespace tessaron {

// How the form shows numbers: a real as "%.*g" with precision 15 and an exponent of at
// least three digits ("1e-005", "1e+015"), a signed integer as "%d", an unsigned one (64
// bits) as "%llu". Always with a decimal point ".", whatever the process locale. Infinity and NaN
// come out as "inf", "-inf", "nan" or "-nan", texts that the read rules reject.
std::string FormatReal(double value);
std::string FormatSigned(std::int32_t value);
std::string FormatUnsigned(std::uint64_t value);

// The result of reading a numeric field with the form's read rules.
enum class ReadStatus { Ok, Rejected };

// The read rules: only the first 31 characters are examined, leading blanks and tabs are
// skipped, the longest prefix that forms a number of the kind is converted, a zero whose
// text does not begin with the digit "0" is rejected, trailing blanks and tabs are
// skipped and anything else left rejects the text. On Rejected `out` is untouched.
ReadStatus ReadReal(std::string_view text, double& out);
ReadStatus ReadSigned(std::string_view text, std::int32_t& out);
ReadStatus ReadUnsigned(std::string_view text, std::uint64_t& out);

// The rate's range test: false below 1, above 1,000,000 or not a number.
bool RateInRange(double kbps);

// The rejection of a rate outside its range, the two limits in the real form.
Message RateRangeMessage();

}  // namespace tessaron
