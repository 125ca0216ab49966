// The real web-page opener, with a stand-in xdg-open on PATH that records
// the arguments it was given.

#include "platform/platform.h"

#include <gtest/gtest.h>

#ifndef _WIN32

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

TEST(SystemUrlOpener, PassesTheAddressAsOneArgumentWithoutAShell) {
    const fs::path dir = fs::temp_directory_path() / ("qinghe-xdg-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    const fs::path log = dir / "opened";
    {
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << log.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);

    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    ::setenv("PATH", (dir.string() + ":" + saved).c_str(), 1);

    // Characters a shell would act on reach the handler untouched.
    const std::string address = "https://qinghe.example/a?b=1&c=$(touch " + (dir / "pwned").string() + ");d";
    {
        const auto opener = platform::makeSystemUrlOpener();
        opener->open(0, address);
        opener->open(0, address);
        for (int i = 0; i < 500; ++i) {
            std::ifstream in(log);
            std::string a, b;
            if (std::getline(in, a) && std::getline(in, b)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ::setenv("PATH", saved.c_str(), 1);

    std::ifstream in(log);
    std::stringstream lines;
    lines << in.rdbuf();
    EXPECT_EQ(lines.str(), "1|" + address + "\n1|" + address + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    fs::remove_all(dir);
}

}  // namespace

#endif
