// Code-page conversion through Windows' own functions. The "ANSI" code page
// is CP_ACP, 936 on Simplified Chinese Windows.

#include "platform/platform.h"

#include <windows.h>

namespace platform {

std::optional<std::string> toCodePage(std::string_view utf8, CodePage codePage) {
    if (utf8.empty()) return std::string();
    const int inLength = static_cast<int>(utf8.size());
    const int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), inLength, nullptr, 0);
    if (wideLength <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), inLength, wide.data(), wideLength);

    const UINT page = codePage == CodePage::Gbk936 ? 936u : GetACP();
    if (page == CP_UTF8) return std::string(utf8);

    // No best-fit mapping and no default character: a character without a
    // form of its own in the code page makes the conversion fail instead of
    // turning into "?".
    BOOL usedDefault = FALSE;
    const int outLength =
        WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, nullptr, 0, nullptr, &usedDefault);
    if (outLength <= 0 || usedDefault) return std::nullopt;
    std::string out(static_cast<std::size_t>(outLength), '\0');
    WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, out.data(), outLength, nullptr,
                        &usedDefault);
    if (usedDefault) return std::nullopt;
    return out;
}

}  // namespace platform
