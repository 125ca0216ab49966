#include "forms/layout.h"

#include "forms/build_settings.h"
#include "forms/fonts.h"

#include <array>

namespace forms {
namespace {

using platform::Align;
using platform::Control;
using platform::ControlKind;
using platform::Font;

constexpr Font heiti(double points) { return {fonts::kHeiti, points}; }
constexpr Font songti(double points, bool underline = false) { return {fonts::kSongti, points, underline}; }
constexpr Font dengxian(double points) { return {fonts::kDengxian, points}; }

// kind, name, stored text, {left, top, width, height}, font, tab index; then,
// where a control needs them, a name for screen readers, whether the label is
// a link, the text's alignment, and whether screen readers are told when it
// changes (the drawn name, which a pupil who cannot see must hear). A name for screen readers is given only
// where a control shows no text of its own (the list, the speed box):
// elsewhere what is read is what is shown, the drawn name and the version
// among them.
constexpr std::array<Control, 15> kMainControls = {{
    {ControlKind::Button, "Command1", "抽签", {3720, 5280, 2295, 855}, songti(21.75), 0},
    {ControlKind::Label, "Label1", "中奖名单", {6600, 120, 1935, 615}, heiti(24), 1},
    {ControlKind::Label, "Label2", "", {1080, 2040, 4815, 2295}, dengxian(72), 2, "", false, Align::Center, true},
    {ControlKind::ListBox, "List1", "", {6720, 720, 1695, 5415}, songti(15.75), 3, "中奖名单"},
    {ControlKind::Button, "Command2", "清除列表", {8640, 1920, 1215, 495}, songti(9), 4},
    {ControlKind::Button, "Command3", "删除选中", {8640, 2520, 1215, 495}, songti(9), 5},
    {ControlKind::Button, "Command4", "设置", {8640, 3720, 1215, 495}, songti(9), 6},
    {ControlKind::Button, "Command5", "添加标签", {8640, 720, 1215, 495}, songti(9), 7},
    {ControlKind::Button, "Command6", "清除标签", {8640, 1320, 1215, 495}, songti(9), 8},
    {ControlKind::Button, "Command7", "退出", {8640, 4320, 1215, 495}, songti(9), 9},
    {ControlKind::Button, "Command8", "开始", {840, 5280, 2295, 855}, songti(21.75), 10},
    {ControlKind::Button, "Command9", "导出到txt", {8640, 3120, 1215, 495}, songti(9), 11},
    {ControlKind::Label, "Label3", "速度", {8640, 5040, 495, 255}, songti(10.5), 12},
    {ControlKind::TextBox, "Text1", "10", {9120, 4980, 735, 315}, songti(10.5), 13, "速度（毫秒）"},
    {ControlKind::Timer, "Timer1", "", {}, {}, -1, ""},
}};

constexpr std::array<Control, 4> kSettingsControls = {{
    {ControlKind::Label, "Label1", "软件版本：", {360, 240, 1215, 255}, songti(10.5), 0},
    {ControlKind::Label, "Label2", kVersion, {1560, 240, 1215, 255}, songti(10.5), 1},
    {ControlKind::Label, "Label3", "新版下载：", {360, 720, 1095, 255}, songti(10.5), 2},
    {ControlKind::Label, "Label4", "点击下载", {1560, 720, 1095, 375}, songti(10.5, true), 3, "", true},
}};

constexpr platform::Window kMain = {"Form1", "", {2430, 1950, 9975, 6840}, heiti(12), kMainControls};
constexpr platform::Window kSettings = {"Form2", "设置", {3690, 3225, 7530, 4725}, heiti(12), kSettingsControls};

}  // namespace

const platform::Window& mainWindow() { return kMain; }
const platform::Window& settingsWindow() { return kSettings; }

}  // namespace forms
