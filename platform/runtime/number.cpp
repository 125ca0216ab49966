// Reading a number from what the user typed, and rounding it to an integer.

#include "platform/platform.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// The ASCII character a Chinese input method's full-width form stands for,
// or 0. Takes the UTF-8 sequence at text[i] and advances i past it.
char asciiAt(std::string_view text, std::size_t& i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
        ++i;
        return static_cast<char>(c);
    }
    // U+3000 ideographic space: E3 80 80. U+FF01..U+FF5E: EF BC 81..EF BD 9E.
    if (i + 2 < text.size()) {
        const auto b1 = static_cast<unsigned char>(text[i + 1]);
        const auto b2 = static_cast<unsigned char>(text[i + 2]);
        if (c == 0xE3 && b1 == 0x80 && b2 == 0x80) {
            i += 3;
            return ' ';
        }
        if (c == 0xEF && (b1 == 0xBC || b1 == 0xBD) && b2 >= 0x80 && b2 <= 0xBF) {
            const unsigned code = 0xFF00u + ((b1 - 0xBCu) << 6) + (b2 - 0x80u);
            if (code >= 0xFF01 && code <= 0xFF5E) {
                i += 3;
                return static_cast<char>(code - 0xFF01 + 0x21);
            }
        }
    }
    return 0;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double numberFromText(std::string_view text) {
    // Bring the leading run of number-like characters into plain ASCII.
    std::string ascii;
    for (std::size_t i = 0; i < text.size();) {
        const char c = asciiAt(text, i);
        if (c == 0) break;
        ascii += c;
        if (ascii.size() > 4096) break;  // no number a user types is this long
    }

    std::size_t p = 0;
    while (p < ascii.size() && (ascii[p] == ' ' || ascii[p] == '\t' || ascii[p] == '\r' || ascii[p] == '\n')) ++p;

    // sign, digits, point, digits, exponent: copy what forms a number.
    std::string number;
    if (p < ascii.size() && (ascii[p] == '+' || ascii[p] == '-')) {
        if (ascii[p] == '-') number += '-';
        ++p;
    }
    std::size_t mantissaDigits = 0;
    long long magnitude = 0;  // decimal exponent of the leading digit, before the exponent part
    bool seenNonZero = false;
    bool afterPoint = false;
    for (; p < ascii.size(); ++p) {
        const char c = ascii[p];
        if (isDigit(c)) {
            number += c;
            ++mantissaDigits;
            if (!afterPoint && (seenNonZero || c != '0')) ++magnitude;
            if (afterPoint && !seenNonZero && c == '0') --magnitude;
            if (c != '0') seenNonZero = true;
        } else if (c == '.' && !afterPoint) {
            number += '.';
            afterPoint = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) return 0.0;

    long long exponent = 0;
    if (p < ascii.size() && (ascii[p] == 'e' || ascii[p] == 'E' || ascii[p] == 'd' || ascii[p] == 'D')) {
        std::size_t q = p + 1;
        bool negative = false;
        if (q < ascii.size() && (ascii[q] == '+' || ascii[q] == '-')) negative = ascii[q++] == '-';
        if (q < ascii.size() && isDigit(ascii[q])) {
            for (; q < ascii.size() && isDigit(ascii[q]); ++q)
                if (exponent < 100000) exponent = exponent * 10 + (ascii[q] - '0');
            if (negative) exponent = -exponent;
            number += 'e';
            number += std::to_string(exponent);
        }
    }

    double value = 0.0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        const bool negative = number.front() == '-';
        const double huge = std::numeric_limits<double>::infinity();
        const bool tooLarge = seenNonZero && magnitude + exponent > 0;
        return tooLarge ? (negative ? -huge : huge) : (negative ? -0.0 : 0.0);
    }
    return ec == std::errc{} ? value : 0.0;
}

namespace {

template <typename Int>
Int roundTo(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = std::nearbyint(value);  // the default rounding mode: ties to even
    if (rounded <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(rounded);
}

}  // namespace

std::int16_t roundToInt16(double value) { return roundTo<std::int16_t>(value); }
std::int32_t roundToInt32(double value) { return roundTo<std::int32_t>(value); }

}  // namespace platform
