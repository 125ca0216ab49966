// What each error of the system's file calls makes of an export on Linux, as
// a disk or share that went away gives them, which no test can make real:
// this program's own rename, fsync, mkstemp and stat stand in for the C
// library's (the export's calls reach them first, as an executable's own
// functions come before a library's), fail once as a case tells them, and
// hand on to the C library's otherwise. Where the disk went away, nothing in
// its folder can be looked at afterwards either.

#include "core/export.h"
#include "tests/fakes.h"
#include "tests/paths.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

struct Fault {
    std::string call;       // the call that fails, once
    int code = 0;           // with this errno
    bool diskGone = false;  // and from then on, nothing in the folder can be looked at
};
Fault fault;
int goneCode = 0;
std::string faultyFolder;  // the folder the disk that goes away holds

bool failsNow(const char* call) {
    if (fault.call != call) return false;
    fault.call.clear();
    if (fault.diskGone) goneCode = fault.code;
    errno = fault.code;
    return true;
}

bool onTheGoneDisk(const char* path) {
    return goneCode != 0 && path && std::string_view(path).starts_with(faultyFolder);
}

template <typename Call>
Call next(const char* name) {
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int rename(const char* from, const char* to) noexcept {
    if (failsNow("rename")) return -1;
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

int fsync(int fd) {
    if (failsNow("fsync")) return -1;
    static const auto real = next<int (*)(int)>("fsync");
    return real(fd);
}

int mkstemp(char* name) {
    if (failsNow("mkstemp")) return -1;
    static const auto real = next<int (*)(char*)>("mkstemp");
    return real(name);
}

int stat(const char* __restrict path, struct stat* __restrict buffer) noexcept {
    if (onTheGoneDisk(path)) {
        errno = goneCode;
        return -1;
    }
    static const auto real = next<int (*)(const char*, struct stat*)>("stat");
    return real(path, buffer);
}

}  // extern "C"

namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each errno of a disk or share that went away reads as such, and the box
// does not say the old list is kept, which the program can no longer see;
// where the old list is seen as it was, it says so. A full quota reads as a
// full disk. Nothing of the export's is left in the folder.
TEST(ListFileFaults, EachErrorOfTheFileCallsHasItsOutcome) {
    const fs::path folder = fs::temp_directory_path() / ("qinghe-faults-" + std::to_string(std::random_device{}()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    faultyFolder = folder.string();
    const fs::path list = paths::fs(core::exportPath(paths::utf8(folder)));
    const char* const kGone = "U 盘是否拔出，网络是否断开";
    const struct {
        const char* what;
        Fault fault;
        bool oldFile;
        const char* sentence;  // what the box says
        bool keptSaid;         // it says the old file is kept
    } cases[] = {
        {"rename: EIO, the stick pulled out", {"rename", EIO, true}, true, kGone, false},
        {"rename: ENXIO", {"rename", ENXIO, true}, true, kGone, false},
        {"rename: ENODEV", {"rename", ENODEV, true}, true, kGone, false},
        {"rename: ENOMEDIUM", {"rename", ENOMEDIUM, true}, true, kGone, false},
        {"rename: ENOTCONN, a share's server stopped", {"rename", ENOTCONN, true}, true, kGone, false},
        {"rename: EHOSTDOWN", {"rename", EHOSTDOWN, true}, true, kGone, false},
        {"fsync: EIO", {"fsync", EIO, true}, true, kGone, false},
        {"mkstemp: ENOTCONN", {"mkstemp", ENOTCONN, true}, true, kGone, false},
        {"rename: EIO, no old list", {"rename", EIO, true}, false, kGone, false},
        // The old file seen as it was: it is said to be kept.
        {"rename: EIO, the disk readable again", {"rename", EIO, false}, true, kGone, true},
        {"fsync: EDQUOT, the user's quota", {"fsync", EDQUOT, false}, true, "所在的磁盘空间不足", true},
        {"rename: EBUSY", {"rename", EBUSY, false}, true, "系统错误（错误代码 16）", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(list);
        if (c.oldFile) std::ofstream(list, std::ios::binary) << "old\r\n";
        fakes::MessageBox box;
        fakes::ListBox names;
        names.items = {"王子涵"};
        fault = c.fault;
        const bool ok = core::exportList(names, {paths::utf8(folder), {}}, box, platform::CodePage::Gbk936);
        const bool failed = fault.call.empty();
        fault = {};
        goneCode = 0;  // the disk back, to look at what is left on it
        EXPECT_TRUE(failed) << "the call was made";
        EXPECT_FALSE(ok);
        ASSERT_EQ(box.shown.size(), 2u) << "a failure, then that the list was not saved";
        const std::string& text = box.shown[0].first;
        EXPECT_EQ(text.rfind("导出失败：", 0), 0u) << text;
        EXPECT_NE(text.find(c.sentence), std::string::npos) << text;
        EXPECT_NE(text.find("“" + paths::utf8(folder) + "”"), std::string::npos) << "names the folder: " << text;
        EXPECT_EQ(text.find("原有的名单文件保持不变") != std::string::npos, c.keptSaid) << text;
        EXPECT_EQ(fs::exists(list), c.oldFile);
        if (c.oldFile) {
            EXPECT_EQ(read(list), "old\r\n");
        }
        std::size_t files = 0;
        for (const auto& entry : fs::directory_iterator(folder)) files += entry.path() != list ? 1u : 0u;
        EXPECT_EQ(files, 0u) << "nothing of the export's is left";
    }
    fs::remove_all(folder);
}

}  // namespace

namespace {

// A USB stick pulled out, or a share gone, while the list was being saved
// beside the program: the list goes to the documents folder, which is on
// another disk, and the box says why. What was on the stick it cannot see,
// so it says nothing of an old list there.
TEST(ListFileFaults, AListWhoseDiskWentAwayGoesToTheDocumentsFolder) {
    const fs::path root = fs::temp_directory_path() / ("qinghe-gone-" + std::to_string(std::random_device{}()));
    const fs::path stick = root / "stick", documents = root / "docs";
    fs::remove_all(root);
    fs::create_directories(stick);
    fs::create_directories(documents);
    std::ofstream(paths::fs(core::exportPath(paths::utf8(stick))), std::ios::binary) << "old\r\n";
    faultyFolder = stick.string();
    fakes::MessageBox box;
    fakes::ListBox names;
    names.items = {"王子涵"};
    fault = {"rename", EIO, true};
    const bool ok = core::exportList(names, {paths::utf8(stick), [&] { return paths::utf8(documents); }}, box,
                                     platform::CodePage::Gbk936);
    fault = {};
    goneCode = 0;
    EXPECT_TRUE(ok);
    ASSERT_EQ(box.shown.size(), 1u);
    const std::string& text = box.shown[0].first;
    EXPECT_EQ(text.rfind("导出完毕", 0), 0u) << text;
    EXPECT_NE(text.find("因为文件夹“" + paths::utf8(stick) + "”所在的磁盘或网络位置无法访问"), std::string::npos)
        << text;
    EXPECT_NE(text.find(core::exportPath(paths::utf8(documents))), std::string::npos) << text;
    EXPECT_EQ(text.find("还是以前的名单"), std::string::npos) << text;
    EXPECT_EQ(read(paths::fs(core::exportPath(paths::utf8(documents)))), "\xCD\xF5\xD7\xD3\xBA\xAD\r\n");
    fs::remove_all(root);
}

}  // namespace
