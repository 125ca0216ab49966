// The program's folder on Linux: where /proc/self/exe points.

#include "platform/platform.h"

#include <filesystem>

namespace platform {

std::string programFolder() {
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    const auto folder = error ? std::filesystem::current_path(error) : exe.parent_path();
    const std::u8string text = folder.u8string();
    return {text.begin(), text.end()};
}

bool isSystemOrTemporaryFolder(std::string_view folder) {
    for (const std::string_view system : {"/usr", "/opt", "/bin", "/sbin", "/snap"}) {
        if (folder.starts_with(system) && (folder.size() == system.size() || folder[system.size()] == '/')) return true;
    }
    return false;
}

}  // namespace platform
