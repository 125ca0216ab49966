#pragma once
// The tests work with std::filesystem; the program with UTF-8 text. These
// carry a path across without going through the ANSI code page (which is
// what a narrow std::string means to std::filesystem on Windows).

#include <filesystem>
#include <string>
#include <string_view>

namespace paths {

inline std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

inline std::filesystem::path fs(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace paths
