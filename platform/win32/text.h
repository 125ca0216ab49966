#pragma once
// UTF-8 outside the backend, UTF-16 inside it: the run-time's conversions,
// and a window's text read as UTF-8.

#include "platform/runtime/utf16_win32.h"

#include <string>

namespace platform::win32 {

inline std::wstring wideWindowText(HWND h) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
    const int n = GetWindowTextW(h, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
    return text;
}

inline std::string windowText(HWND h) { return narrow(wideWindowText(h)); }

}  // namespace platform::win32
