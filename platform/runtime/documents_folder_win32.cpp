// The documents folder on Windows: the Documents known folder, as the shell
// reports it (moved by the user or by policy, it is the folder it was moved to).

#include "platform/platform.h"
#include "platform/runtime/utf16_win32.h"

#include <shlobj.h>

namespace platform {

std::string documentsFolder() {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return win32::narrow(path);
}

std::string homeFolder() {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return win32::narrow(path);
}

}  // namespace platform
