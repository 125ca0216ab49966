// Fuzzes what the speed box can hold: reading its number and turning it into
// the timer's interval. Whatever is typed, the interval stays within bounds,
// the number is never NaN, and full-width forms read as their ASCII forms.

#include "core/rolling.h"
#include "platform/platform.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The text as a Chinese input method types it in full-width mode, when it is
// plain printable ASCII; empty otherwise.
std::string fullWidth(const std::string& ascii) {
    std::string out;
    for (const char ch : ascii) {
        const auto c = static_cast<unsigned char>(ch);
        unsigned code = 0;
        if (c == ' ')
            code = 0x3000;
        else if (c >= 0x21 && c <= 0x7E)
            code = 0xFF01 + (c - 0x21u);
        else
            return {};
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const double number = platform::numberFromText(text);
    if (std::isnan(number)) std::abort();

    const std::int32_t interval = core::intervalFromSpeed(text);
    if (interval < core::kFastestInterval || interval > core::kSlowestInterval) std::abort();

    if (const std::string wide = fullWidth(text); !wide.empty() && !text.empty()) {
        const double wideNumber = platform::numberFromText(wide);
        if (!(wideNumber == number || (std::isinf(wideNumber) && std::isinf(number)))) std::abort();
    }
    return 0;
}
