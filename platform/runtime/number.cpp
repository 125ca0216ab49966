// Reading a number from what the user typed, and rounding it to an integer.

#include "platform/platform.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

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

// The code point of the UTF-8 sequence at text[i], and its length; a byte
// that starts no valid sequence counts as itself, one byte long.
char32_t codePointAt(std::string_view text, std::size_t i, std::size_t& length) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = b(0);
    const std::size_t n = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    length = 1;
    if (n <= 1 || i + n > text.size()) return lead;
    char32_t c = lead & (0x7Fu >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80) return lead;
        c = (c << 6) | (b(k) & 0x3Fu);
    }
    length = n;
    return c;
}

// What shows as nothing, or as blank space, in front of a number: controls,
// Unicode's spaces and its invisible marks (zero-width spaces and joiners,
// direction marks, the byte-order mark). Text pasted from a web page or a
// chat often starts with one of them.
bool isBlankOrInvisible(char32_t c) {
    return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || c == 0x1680 || c == 0x180E ||
           (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F) ||
           c == 0x3000 || c == 0xFEFF;
}

}  // namespace

double numberFromText(std::string_view text) {
    // Skip what the user cannot see in front of the number, so that the box
    // rolls at the number it shows.
    std::size_t start = 0;
    for (std::size_t length = 1; start < text.size(); start += length)
        if (!isBlankOrInvisible(codePointAt(text, start, length))) break;

    // Bring the leading run of number-like characters into plain ASCII.
    std::string ascii;
    for (std::size_t i = start; i < text.size();) {
        const char c = asciiAt(text, i);
        if (c == 0) break;
        ascii += c;
        if (ascii.size() > 4096) break;  // no number a user types is this long
    }

    std::size_t p = 0;

    // sign, digits, point, digits, exponent: copy what forms a number.
    std::string number;
    if (p < ascii.size() && (ascii[p] == '+' || ascii[p] == '-')) {
        if (ascii[p] == '-') number += '-';
        ++p;
    }
    std::size_t mantissaDigits = 0;
    bool afterPoint = false;
    for (; p < ascii.size(); ++p) {
        const char c = ascii[p];
        if (isDigit(c)) {
            number += c;
            ++mantissaDigits;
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
            number += negative ? "e-" : "e";
            number += decimal(static_cast<unsigned long>(negative ? -exponent : exponent));
        }
    }

    // strtod reads the point of the C library's locale, which a toolkit may
    // have set to the user's: give it that point. A number too large for a
    // double reads as infinity, one too small as 0 (or the nearest
    // subnormal), with the sign it was given.
    if (const std::size_t point = number.find('.'); point != std::string::npos)
        number.replace(point, 1, std::localeconv()->decimal_point);
    return std::strtod(number.c_str(), nullptr);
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

std::string decimal(unsigned long n) {
    std::string digits;
    do digits.insert(digits.begin(), static_cast<char>('0' + n % 10));
    while ((n /= 10) != 0);
    return digits;
}

std::int16_t roundToInt16(double value) { return roundTo<std::int16_t>(value); }
std::int32_t roundToInt32(double value) { return roundTo<std::int32_t>(value); }

}  // namespace platform
