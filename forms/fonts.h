#pragma once
// The program's three Chinese typefaces, each as an ordered list of real
// font families, so that the first family asked for is one the system has
// and no time goes into looking for faces that are not there.
//
// On Windows, Windows' own faces, and Noto Sans CJK SC where a system has
// none of them (Wine has not). Elsewhere all three are drawn in "Qinghe
// Sans", Noto Sans CJK SC cut down to the characters of the program's texts
// and built into the program (platform/qt/CMakeLists.txt). Characters it
// lacks, such as typed ones, come from the whole Noto Sans CJK SC, so that
// they take their Chinese forms whatever the desktop's language (fontconfig
// alone would pick Japanese forms under a non-Chinese locale). "宋体" falls
// back to a sans face too, on both systems: at the nine and ten points of
// the buttons and the speed box, Noto Serif CJK's hairlines come out thin
// and broken on screen, where Windows' SimSun has bitmaps drawn for those
// sizes.

#include <array>
#include <string_view>

namespace forms::fonts {

#ifdef _WIN32
inline constexpr std::array<std::string_view, 3> kHeiti = {"SimHei", "Microsoft YaHei", "Noto Sans CJK SC"};
inline constexpr std::array<std::string_view, 3> kSongti = {"SimSun", "NSimSun", "Noto Sans CJK SC"};
inline constexpr std::array<std::string_view, 3> kDengxian = {"DengXian", "Microsoft YaHei", "Noto Sans CJK SC"};
#else
inline constexpr std::array<std::string_view, 2> kHeiti = {"Qinghe Sans", "Noto Sans CJK SC"};
inline constexpr std::array<std::string_view, 2> kSongti = {"Qinghe Sans", "Noto Sans CJK SC"};
inline constexpr std::array<std::string_view, 2> kDengxian = {"Qinghe Sans", "Noto Sans CJK SC"};
#endif

}  // namespace forms::fonts
