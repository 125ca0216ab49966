#pragma once
// The program's three Chinese typefaces, each as an ordered list of real
// font families: the Windows face first on Windows, Debian's Noto CJK first
// elsewhere, so that the first family asked for is one the system has and
// no time goes into looking for faces that are not there.
//
// Elsewhere "宋体" is drawn in Noto Sans CJK too. A second CJK face costs
// more than a megabyte of font tables and three of the font file paged in,
// and a tenth of the start-up time; and at the nine and ten points of the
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
inline constexpr std::array<std::string_view, 3> kHeiti = {"Noto Sans CJK SC", "SimHei", "WenQuanYi Zen Hei"};
inline constexpr std::array<std::string_view, 3> kSongti = {"Noto Sans CJK SC", "SimSun", "AR PL UMing CN"};
inline constexpr std::array<std::string_view, 3> kDengxian = {"Noto Sans CJK SC", "DengXian", "WenQuanYi Zen Hei"};
#endif

}  // namespace windows::fonts
