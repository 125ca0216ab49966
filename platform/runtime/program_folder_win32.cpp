// The program's folder on Windows: the path of the module that started it.

#include "platform/platform.h"
#include "platform/win32/text.h"

#include <string>

namespace platform {

std::string programFolder() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    const std::size_t slash = buffer.find_last_of(L"\\/");
    buffer.resize(slash == std::wstring::npos ? 0 : slash);
    return win32::narrow(buffer);
}

bool isSystemFolder(std::string_view) { return false; }

}  // namespace platform
