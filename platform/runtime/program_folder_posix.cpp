// The program's folder on Linux: where /proc/self/exe points.

#include "platform/platform.h"

namespace platform {

std::filesystem::path programFolder() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::filesystem::current_path(error);
    return exe.parent_path();
}

}  // namespace platform
