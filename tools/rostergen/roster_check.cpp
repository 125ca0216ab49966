#include "tools/rostergen/roster_check.h"

#include "platform/platform.h"

#include <cstdio>
#include <optional>

namespace rostergen {
namespace {

bool isTwoCharacterEntry(int number) { return number == 10 || number == 20 || number == 32 || number == 40; }

// The code points of a UTF-8 text, or nothing when it is not valid UTF-8.
std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80)
            cp = c;
        else if (c >= 0xC2 && c < 0xE0)
            extra = 1, cp = c & 0x1Fu;
        else if (c >= 0xE0 && c < 0xF0)
            extra = 2, cp = c & 0x0Fu;
        else if (c >= 0xF0 && c < 0xF5)
            extra = 3, cp = c & 0x07u;
        else
            return std::nullopt;
        if (i + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0u) != 0x80u) return std::nullopt;
            cp = (cp << 6) | (b & 0x3Fu);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return std::nullopt;
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// A CJK unified ideograph (a Chinese character), from any of its blocks.
bool isHan(char32_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x3134F) || c == 0x3007;
}

std::string formError(const std::vector<char32_t>& cps, int number) {
    if (isTwoCharacterEntry(number)) {
        if (cps.size() == 4 && isHan(cps[0]) && cps[1] == U' ' && cps[2] == U' ' && isHan(cps[3])) return {};
        if (cps.size() == 2 && isHan(cps[0]) && isHan(cps[1]))
            return "a two-character name needs two spaces between surname and given name";
        return "entry " + std::to_string(number) + " must be a two-character name: surname, two spaces, given name";
    }
    if (cps.size() == 3 && isHan(cps[0]) && isHan(cps[1]) && isHan(cps[2])) return {};
    return "entry " + std::to_string(number) + " must be three Chinese characters, with no spaces";
}

}  // namespace

RosterCheck checkRoster(std::string_view contents) {
    RosterCheck result;
    if (contents.substr(0, 3) == "\xEF\xBB\xBF") contents.remove_prefix(3);  // Notepad's byte-order mark

    std::vector<std::string> lines;
    while (!contents.empty()) {
        const auto end = contents.find('\n');
        std::string_view line = contents.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        contents.remove_prefix(end + 1);
    }

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const std::string where = "line " + std::to_string(number) + ": ";
        const std::string& line = lines[i];
        if (line.empty()) {
            result.errors.push_back(where + "empty line; every line holds one name");
            continue;
        }
        const auto cps = decodeUtf8(line);
        if (!cps) {
            result.errors.push_back(where + "not UTF-8 text; save the file as UTF-8");
            continue;
        }
        if (number <= kRosterSize) {
            if (auto why = formError(*cps, number); !why.empty()) {
                result.errors.push_back(where + "\"" + line + "\": " + why);
                continue;
            }
        }
        if (!platform::toCodePage(line, platform::CodePage::Gbk936)) {
            result.errors.push_back(where + "\"" + line +
                                    "\": has a character that code page 936 (Simplified Chinese Windows) cannot hold");
        }
    }
    if (lines.size() != static_cast<std::size_t>(kRosterSize)) {
        result.errors.push_back("the roster has " + std::to_string(lines.size()) + " names; it needs exactly " +
                                std::to_string(kRosterSize) + ", one a line");
    }
    if (result.errors.empty()) result.names = std::move(lines);
    return result;
}

std::string rosterSource(const std::vector<std::string>& names) {
    std::string out =
        "// Generated from the roster file at build time; edit that file, not this one.\n"
        "#include \"core/roster.h\"\n\n"
        "namespace core {\n\n"
        "const std::array<std::string_view, kRosterSize> kRoster = {\n";
    for (const auto& name : names) {
        out += "    \"";
        for (const char c : name) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
            out += escaped;
        }
        out += "\",  // " + name + "\n";
    }
    out += "};\n\n}  // namespace core\n";
    return out;
}

}  // namespace rostergen
