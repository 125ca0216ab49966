#pragma once
// The program's three Chinese typefaces, each as an ordered list of real
// font families, so that the first family asked for is one the system has
// and no time goes into looking for faces that are not there.
//
// On Windows, Windows' own faces. Elsewhere all three are drawn in "Qinghe
// Sans", Noto Sans CJK SC cut down to the characters of the program's texts
// and built into the program (platform/qt/CMakeLists.txt), so it is always
// there. Characters it lacks, such as typed ones, come from the faces that
// fontconfig offers for them, as for any Qt program: Qt asks only once such a
// character shows. A second family named here would make Qt ask at once,
// for every size and script, at about half a millisecond each time at
// start-up. "宋体" in a sans face too: at the nine and ten points of the
// buttons and the speed box, Noto Serif CJK's hairlines come out thin and
// broken on screen, where Windows' SimSun has bitmaps drawn for those sizes.

#include <array>
#include <string_view>

namespace windows::fonts {

#ifdef _WIN32
inline constexpr std::array<std::string_view, 3> kHeiti = {"SimHei", "Microsoft YaHei", "Noto Sans CJK SC"};
inline constexpr std::array<std::string_view, 3> kSongti = {"SimSun", "NSimSun", "Noto Serif CJK SC"};
inline constexpr std::array<std::string_view, 3> kDengxian = {"DengXian", "Microsoft YaHei", "Noto Sans CJK SC"};
#else
inline constexpr std::array<std::string_view, 1> kHeiti = {"Qinghe Sans"};
inline constexpr std::array<std::string_view, 1> kSongti = {"Qinghe Sans"};
inline constexpr std::array<std::string_view, 1> kDengxian = {"Qinghe Sans"};
#endif

}  // namespace windows::fonts
