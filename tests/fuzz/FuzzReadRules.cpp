// Feeds arbitrary field texts to the read rules. Beyond crashes and undefined behaviour
// it checks that the three kinds agree where their forms overlap and that a real shown
// by the form reads back to the same text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "form/TextForms.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessaron;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    double real = 0;
    const bool realOk = ReadReal(text, real) == ReadStatus::Ok;
    std::int32_t integer = 0;
    const bool signedOk = ReadSigned(text, integer) == ReadStatus::Ok;
    std::uint64_t count = 0;
    const bool unsignedOk = ReadUnsigned(text, count) == ReadStatus::Ok;

    if (realOk) Check(!std::isnan(real));
    // Every signed integer text is also a real; away from the saturated limits the
    // values agree.
    if (signedOk && integer > std::numeric_limits<std::int32_t>::min() &&
        integer < std::numeric_limits<std::int32_t>::max()) {
        Check(realOk && real == integer);
    }
    // Every unsigned integer text below the signed limit is also a signed integer.
    if (unsignedOk && count < 2147483647u) Check(signedOk && integer == std::int32_t(count));

    // A finite real shown by the form reads back to a value that is shown the same way.
    if (realOk && std::isfinite(real) && !(real == 0 && std::signbit(real))) {
        const std::string shown = FormatReal(real);
        double again = 0;
        Check(ReadReal(shown, again) == ReadStatus::Ok);
        Check(FormatReal(again) == shown);
    }
    if (signedOk) {
        std::int32_t again = 0;
        Check(ReadSigned(FormatSigned(integer), again) == ReadStatus::Ok && again == integer);
    }
    if (unsignedOk) {
        std::uint64_t again = 0;
        Check(ReadUnsigned(FormatUnsigned(count), again) == ReadStatus::Ok && again == count);
    }
    return 0;
}
