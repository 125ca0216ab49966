#pragma once
// The program's two windows as data: every control with its stored text,
// place and size in twips, font and tab order.

#include "platform/platform.h"

namespace forms {

const platform::Window& mainWindow();      // Form1
const platform::Window& settingsWindow();  // Form2

}  // namespace forms

// What each control is for, by its name in the tables of layout.cpp: the wiring and
// the tests name controls by their role.
namespace forms::role {

// The main window, Form1.
inline constexpr std::string_view kMainWindow = "Form1";
inline constexpr std::string_view kDraw = "Command1";            // 抽签: a single draw
inline constexpr std::string_view kStartStop = "Command8";       // 开始 / 停止: the rolling draw
inline constexpr std::string_view kRollingTimer = "Timer1";      // paces the rolling draw
inline constexpr std::string_view kSpeed = "Text1";              // 速度: milliseconds between two names
inline constexpr std::string_view kShownName = "Label2";         // the drawn name, in large type
inline constexpr std::string_view kWinnersHeading = "Label1";    // 中奖名单, above the list
inline constexpr std::string_view kWinners = "List1";            // 中奖名单
inline constexpr std::string_view kAddShownName = "Command5";    // 添加标签
inline constexpr std::string_view kClearShownName = "Command6";  // 清除标签
inline constexpr std::string_view kRemoveSelected = "Command3";  // 删除选中
inline constexpr std::string_view kClearList = "Command2";       // 清除列表
inline constexpr std::string_view kExport = "Command9";          // 导出到txt
inline constexpr std::string_view kOpenSettings = "Command4";    // 设置
inline constexpr std::string_view kLeave = "Command7";           // 退出

// The settings window, Form2.
inline constexpr std::string_view kSettingsWindow = "Form2";
inline constexpr std::string_view kVersionLabel = "Label2";  // the version, which the main window's title repeats
inline constexpr std::string_view kDownloadLink = "Label4";  // 点击下载

}  // namespace forms::role
