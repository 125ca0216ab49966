// Export of a full list (32,767 entries, the most the list holds) into a
// temporary folder, in code page 936. Prints the median of 21 runs.

#include "core/export.h"
#include "core/roster.h"
#include "tests/fakes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

int main() {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("qinghe-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);

    fakes::ListBox list;
    for (int i = 0; i < 32767; ++i) list.items.emplace_back(core::kRoster[static_cast<std::size_t>(i % 43)]);

    std::vector<double> ms;
    for (int run = 0; run < 21; ++run) {
        fakes::MessageBox box;
        const auto start = std::chrono::steady_clock::now();
        const bool ok = core::exportList(list, {folder.string()}, box, platform::CodePage::Gbk936);
        const auto end = std::chrono::steady_clock::now();
        if (!ok) {
            std::fprintf(stderr, "export failed: %s\n", box.shown.empty() ? "?" : box.shown[0].first.c_str());
            return 1;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("export_ms %.2f\nexport_bytes %ju\n", ms[ms.size() / 2],
                static_cast<std::uintmax_t>(fs::file_size(core::exportPath(folder.string()))));
    fs::remove_all(folder);
    return 0;
}
