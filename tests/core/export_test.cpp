// The export on real files in a temporary folder.

#include "core/export.h"
#include "tests/fakes.h"
#include "tests/paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>

#ifdef _WIN32
#include <windows.h>
#undef MessageBox  // windows.h's name for MessageBoxA
#endif
#include <sstream>

#ifndef _WIN32
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <functional>
#endif

namespace fs = std::filesystem;

namespace {

// What a failure says only when there was an old list file.
constexpr std::string_view kOldFileKept = "原有的名单文件保持不变";
// What every failure says, on a line of its own.
constexpr std::string_view kListStillThere = "\n窗口里的名单还在，没有丢失。\n";
// The question that ends a failure, and the box after 否.
constexpr std::string_view kAnotherPlace = "\n要另选一个位置保存名单吗？";
constexpr std::string_view kNotSaved = "名单没有导出。\n窗口里的名单还在，没有丢失，可以再点“导出到txt”。";

// The list file in a folder.
fs::path listFileIn(const fs::path& folder) { return paths::fs(core::exportPath(paths::utf8(folder))); }

class Export : public testing::Test {
protected:
    // The program's folder and the user's documents folder, side by side.
    void SetUp() override {
        root = fs::temp_directory_path() / ("qinghe-export-" + std::to_string(std::random_device{}()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        folder = root / "program";
        documents = root / u8"文档";
        fs::create_directories(folder);
        fs::create_directories(documents);
    }
    void TearDown() override { fs::remove_all(root); }

    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path listFile() const { return listFileIn(folder); }
    void write(const std::string& bytes) const { std::ofstream(listFile(), std::ios::binary) << bytes; }
    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        return names;
    }
    bool run(const std::vector<std::string>& entries, platform::CodePage codePage = platform::CodePage::Gbk936) {
        fakes::ListBox list;
        list.items = entries;
        return core::exportList(list, {paths::utf8(folder), [this] { return paths::utf8(documents); }}, box, codePage,
                                kOwner);
    }
    // A failure box, answered 否: the warning icon, over the window that
    // asked; the reason, that the list is still in the window, one line of
    // what to do, the list file's path, and the question whether to save
    // elsewhere; then the box that says the list was not saved.
    void expectFailureShown() const {
        ASSERT_EQ(box.shown.size(), 2u);
        EXPECT_EQ(box.shown[0].second, "提示");
        EXPECT_EQ(box.kinds[0], platform::BoxKind::Warning);
        std::string text = box.shown[0].first;
        EXPECT_EQ(text.rfind("导出失败：", 0), 0u) << text;
        ASSERT_TRUE(text.ends_with(kAnotherPlace)) << text;
        text.resize(text.size() - kAnotherPlace.size());
        const std::size_t lastLine = text.rfind('\n');
        ASSERT_NE(lastLine, std::string::npos) << text;
        EXPECT_EQ(text.find("保存位置：", lastLine), lastLine + 1) << text;
        EXPECT_TRUE(text.ends_with("青禾中奖名单.txt")) << "names the file: " << text;
        const std::size_t still = text.find(kListStillThere);
        ASSERT_NE(still, std::string::npos) << text;
        EXPECT_LT(still + kListStillThere.size(), lastLine) << "a line of what to do after it: " << text;
        EXPECT_EQ(box.shown[1], (std::pair<std::string, std::string>{kNotSaved, "提示"}));
        EXPECT_TRUE(box.dialogs.empty()) << "no dialog after 否";
    }
    // What the box said after the export was done elsewhere.
    std::string doneInDocuments(const std::string& why, bool oldListBeside) const {
        return "导出完毕\n因为" + why + "，名单已改存到“" + documentsName() + "”文件夹。\n" +
               (oldListBeside ? "程序旁边原有的“青禾中奖名单.txt”没有更新，还是以前的名单。\n" : "") +
               "名单已保存到：\n" + paths::utf8(listFileIn(documents));
    }
    // Windows' name for the documents folder, wherever it is; on Linux the
    // folder's own name, which is the same here.
    static std::string documentsName() { return "文档"; }
    static constexpr std::uintptr_t kOwner = 0x1234;

    fs::path root, folder, documents;
    fakes::MessageBox box;
};

TEST_F(Export, WritesEveryEntryInOrderInCodePage936WithCrLf) {
    ASSERT_TRUE(run({"王子涵", "吴  迪", "王子涵"}));
    EXPECT_EQ(read(folder / u8"青禾中奖名单.txt"),
              "\xCD\xF5\xD7\xD3\xBA\xAD\r\n"
              "\xCE\xE2  \xB5\xCF\r\n"
              "\xCD\xF5\xD7\xD3\xBA\xAD\r\n");
    EXPECT_EQ(box.shown, (std::vector<std::pair<std::string, std::string>>{{"导出完毕", "提示"}}));
    EXPECT_EQ(box.kinds, std::vector<platform::BoxKind>{platform::BoxKind::Note});
    EXPECT_EQ(box.owners, std::vector<std::uintptr_t>{kOwner}) << "over the window whose button was pressed";
    EXPECT_EQ(filesInFolder().size(), 1u) << "no temporary file is left behind";
}

TEST_F(Export, AnEmptyListGivesAnEmptyFileAndASecondExportReplacesTheFirst) {
    write("an older, longer list\r\n");
    ASSERT_TRUE(run({"李欣怡"}));
    EXPECT_EQ(read(listFile()), "\xC0\xEE\xD0\xC0\xE2\xF9\r\n");
    ASSERT_TRUE(run({}));
    EXPECT_EQ(read(listFile()), "");
    EXPECT_TRUE(fs::exists(listFile()));
    EXPECT_EQ(box.shown.back().first, "导出完毕");
}

#ifdef _WIN32
// On Windows the ANSI code page is the system's, 936 on Simplified Chinese
// systems (and under Wine with a zh_CN locale).
TEST_F(Export, TheAnsiCodePageOfSimplifiedChineseWindowsIs936) {
    if (GetACP() != 936) GTEST_SKIP() << "the system's ANSI code page is " << GetACP() << ", not 936";
    ASSERT_TRUE(run({"吴  迪"}, platform::CodePage::Ansi));
    EXPECT_EQ(read(listFile()), "\xCE\xE2  \xB5\xCF\r\n");
}
#else
TEST_F(Export, TheAnsiCodePageOfALocaleWithoutOneIsUtf8) {
    const char* old = std::getenv("LC_ALL");
    const std::string saved = old ? old : "";
    ::setenv("LC_ALL", "C", 1);
    const bool ok = run({"吴  迪"}, platform::CodePage::Ansi);
    old ? ::setenv("LC_ALL", saved.c_str(), 1) : ::unsetenv("LC_ALL");
    ASSERT_TRUE(ok);
    EXPECT_EQ(read(listFile()), "吴  迪\r\n");
}
#endif

// A name the code page has no form for: the box names the first such name,
// says where the setting is and what changing it costs, and offers UTF-8,
// the only form in which the names survive. 否 writes nothing; 是 writes
// the list in UTF-8 after a byte-order mark, with CR LF, in the same place.
TEST_F(Export, ANameTheCodePageCannotHoldIsOfferedInUtf8) {
    write("old\r\n");
    const std::vector<std::string> names{"王子涵", "李小\xE3\x90\x80", "张\xE3\x90\x81"};  // U+3400, U+3401: not in 936
    EXPECT_FALSE(run(names));
    ASSERT_EQ(box.shown.size(), 2u);
    const std::string text = box.shown[0].first;
    EXPECT_EQ(text.rfind("导出失败：名单中的“李小㐀”", 0), 0u) << "names the first: " << text;
    EXPECT_EQ(text.find("张㐁"), std::string::npos) << "and only the first: " << text;
    EXPECT_EQ(box.kinds[0], platform::BoxKind::Warning);
    for (const std::string_view part : {kOldFileKept, kListStillThere, std::string_view("UTF-8")})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
#ifdef _WIN32
    for (const std::string_view part :
         {"“非 Unicode 程序的语言”", "控制面板 → 区域 → 管理 → 更改系统区域设置",
          "Control Panel → Region → Administrative → Change system locale", "重新启动电脑", "名单会清空"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
#else
    EXPECT_NE(text.find("zh_CN.UTF-8"), std::string::npos) << text;
#endif
    EXPECT_TRUE(text.ends_with("\n保存位置：" + paths::utf8(listFile()) + "\n要改用 UTF-8 编码保存名单吗？")) << text;
    EXPECT_EQ(box.shown[1].first, kNotSaved);
    EXPECT_EQ(read(listFile()), "old\r\n") << "否: nothing written";
    EXPECT_EQ(filesInFolder().size(), 1u);

    box = {};
    box.answers = {true};
    EXPECT_TRUE(run(names));
    EXPECT_EQ(read(listFile()), "\xEF\xBB\xBF王子涵\r\n李小\xE3\x90\x80\r\n张\xE3\x90\x81\r\n");
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[0].first, text);
    EXPECT_EQ(box.shown[1], (std::pair<std::string, std::string>{"导出完毕", "提示"}));
    EXPECT_EQ(filesInFolder().size(), 1u);
}

TEST_F(Export, AFolderInTheWayOrAMissingFolderIsReportedNotDone) {
    const fs::path gone = folder / "gone";
    const struct {
        const char* what;
        fs::path where;      // the program's folder
        std::string reason;  // what the box says
    } cases[] = {
        {"a folder of the list file's name", folder,
         "文件夹“" + paths::utf8(folder) + "”中有一个名为“青禾中奖名单.txt”的文件夹"},
        {"a program folder that is not there", gone, "文件夹“" + paths::utf8(gone) + "”不存在"},
    };
    fs::create_directory(listFile());
    for (const auto& c : cases) {
        box = {};
        fakes::ListBox list;
        list.items = {"王子涵"};
        EXPECT_FALSE(core::exportList(list, {paths::utf8(c.where), {}}, box, platform::CodePage::Gbk936)) << c.what;
        expectFailureShown();
        EXPECT_NE(box.shown[0].first.find(c.reason), std::string::npos) << c.what << ": " << box.shown[0].first;
        EXPECT_EQ(box.shown[0].first.find(kOldFileKept), std::string::npos) << c.what << ": there was no old file";
    }
    EXPECT_TRUE(fs::is_directory(listFile()));
    EXPECT_EQ(filesInFolder().size(), 1u);
    EXPECT_FALSE(fs::exists(gone));
}

// A list file marked read-only is kept, mark and all, and the user is told
// why, with the file's full path.
TEST_F(Export, AReadOnlyListFileIsNotReplaced) {
    write("old\r\n");
    const fs::path file = listFile();
#ifdef _WIN32
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
#else
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
#endif
    EXPECT_FALSE(run({"王子涵"}));
    expectFailureShown();
    EXPECT_NE(box.shown[0].first.find("只读"), std::string::npos) << box.shown[0].first;
    EXPECT_NE(box.shown[0].first.find(paths::utf8(fs::absolute(file))), std::string::npos)
        << "names the file with its full path";
    EXPECT_EQ(box.shown[0].first.find(kOldFileKept), std::string::npos) << "plain from the reason";
    EXPECT_EQ(read(file), "old\r\n");
    EXPECT_EQ(filesInFolder().size(), 1u);
    EXPECT_TRUE(platform::isReadOnlyFile(paths::utf8(file))) << "the file is still marked read-only";
#ifdef _WIN32
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
#else
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
#endif
    EXPECT_TRUE(run({"王子涵"})) << "once writable again, it is replaced";
}

#ifndef _WIN32
// A list file that is a symbolic link, or a link to a link, stays a link:
// the file it points to, in its own folder, is the one replaced.
TEST_F(Export, WritesThroughASymbolicLinkAndKeepsTheLink) {
    const fs::path elsewhere = folder / "elsewhere";
    fs::create_directory(elsewhere);
    std::ofstream(elsewhere / "list.txt", std::ios::binary) << "old\r\n";
    fs::create_symlink(elsewhere / "list.txt", elsewhere / "link");  // absolute
    for (const fs::path& target : {fs::path("elsewhere/list.txt"), fs::path("elsewhere/link")}) {
        const std::string context = std::string(" (") + target.string() + ")";
        fs::remove(listFile());
        fs::create_symlink(target, listFile());  // relative to the link's folder
        ASSERT_TRUE(run({"李欣怡"})) << context;
        EXPECT_TRUE(fs::is_symlink(listFile())) << context;
        EXPECT_EQ(fs::read_symlink(listFile()), target) << context;
        EXPECT_EQ(read(elsewhere / "list.txt"), "\xC0\xEE\xD0\xC0\xE2\xF9\r\n") << context;
        EXPECT_TRUE(fs::is_symlink(elsewhere / "link")) << context;
        EXPECT_EQ(filesInFolder().size(), 2u) << "the link and the other folder, no temporary file" << context;
        std::size_t elsewhereFiles = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(elsewhere)) ++elsewhereFiles;
        EXPECT_EQ(elsewhereFiles, 2u) << context;
        std::ofstream(elsewhere / "list.txt", std::ios::binary) << "old\r\n";
    }
}

// In a folder everyone may write and only owners delete from (sticky, as
// /tmp or a shared class folder), a list file that is another user's link
// is not followed, as the kernel would not follow it either: the file it
// points to keeps its contents and the box says why. The user's own links,
// and the folder owner's, are written through.
TEST_F(Export, AnotherUsersLinkInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "a link owned by another user can only be made as root";
    const fs::path shared = root / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const fs::path mine = documents / "private.txt";
    std::ofstream(mine, std::ios::binary) << "mine\r\n";
    const fs::path link = listFileIn(shared);
    fs::create_symlink(mine, link);
    const auto exportTo = [&](const fs::path& where) {
        box.shown.clear();
        fakes::ListBox list;
        list.items = {"王子涵"};
        return core::exportList(list, {paths::utf8(where), {}}, box, platform::CodePage::Gbk936);
    };

    ASSERT_EQ(::lchown(link.c_str(), 12345, 12345), 0);
    EXPECT_FALSE(exportTo(shared));
    expectFailureShown();
    EXPECT_NE(box.shown[0].first.find("另一个用户在共享文件夹“" + paths::utf8(shared) + "”里放的链接"),
              std::string::npos)
        << box.shown[0].first;
    EXPECT_EQ(read(mine), "mine\r\n");
    EXPECT_TRUE(fs::is_symlink(link));

    ASSERT_EQ(::chown(shared.c_str(), 12345, 12345), 0);
    EXPECT_TRUE(exportTo(shared)) << "the folder owner's link is followed";
    EXPECT_EQ(read(mine), "\xCD\xF5\xD7\xD3\xBA\xAD\r\n");

    std::ofstream(mine, std::ios::binary) << "mine\r\n";
    ASSERT_EQ(::chown(shared.c_str(), 0, 0), 0);
    ASSERT_EQ(::lchown(link.c_str(), 0, 0), 0);
    EXPECT_TRUE(exportTo(shared)) << "the user's own link is followed";
    EXPECT_EQ(read(mine), "\xCD\xF5\xD7\xD3\xBA\xAD\r\n");
}

// A link into a folder that is not there names that folder, not the
// program's.
TEST_F(Export, ALinkIntoAMissingFolderNamesThatFolder) {
    fs::create_symlink(root / "nowhere" / "list.txt", listFile());
    EXPECT_FALSE(run({"王子涵"}));
    expectFailureShown();
    EXPECT_NE(box.shown[0].first.find("文件夹“" + paths::utf8(root / "nowhere") + "”不存在"), std::string::npos)
        << box.shown[0].first;
}
#endif

// An installed program gives no folder of its own: the list goes straight to
// the documents folder and the box says where; a documents folder that is
// not there is named.
TEST_F(Export, WithoutAProgramFolderTheListGoesToTheDocumentsFolder) {
    fakes::ListBox list;
    list.items = {"王子涵"};
    ASSERT_TRUE(
        core::exportList(list, {"", [this] { return paths::utf8(documents); }}, box, platform::CodePage::Gbk936));
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].first, "导出完毕\n名单已保存到：\n" + paths::utf8(listFileIn(documents)));
    EXPECT_EQ(read(listFileIn(documents)), "\xCD\xF5\xD7\xD3\xBA\xAD\r\n");
    EXPECT_TRUE(filesInFolder().empty()) << "nothing beside the program";

    box = {};
    const fs::path gone = root / "gone";
    EXPECT_FALSE(core::exportList(list, {"", [&] { return paths::utf8(gone); }}, box, platform::CodePage::Gbk936));
    expectFailureShown();
    EXPECT_NE(box.shown[0].first.find("文件夹“" + paths::utf8(gone) + "”不存在"), std::string::npos)
        << box.shown[0].first;

    box = {};
    EXPECT_FALSE(core::exportList(list, {"", [] { return std::string(); }}, box, platform::CodePage::Gbk936));
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[0].first,
              "导出失败：找不到可以保存名单的文件夹。\n窗口里的名单还在，没有丢失。\n要另选一个位置保存名单吗？");
    EXPECT_EQ(box.kinds[0], platform::BoxKind::Warning);
    EXPECT_EQ(box.shown[1].first, kNotSaved);
}

// A program folder whose path leaves no room for the list file's name is
// one the list cannot go in, like a folder the user may not write: the list
// goes to the documents folder.
TEST_F(Export, APathTooLongForTheProgramsFolderSendsTheListToTheDocumentsFolder) {
    fakes::ListBox list;
    list.items = {"王子涵"};
    const fs::path deep = folder / std::string(300, 'x');  // longer than a name may be, and than MAX_PATH
    ASSERT_TRUE(core::exportList(list, {paths::utf8(deep), [this] { return paths::utf8(documents); }}, box,
                                 platform::CodePage::Gbk936));
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].first,
              doneInDocuments("文件夹“" + paths::utf8(deep) + "”的路径太长，系统无法在其中保存名单", false));
    EXPECT_EQ(read(listFileIn(documents)), "\xCD\xF5\xD7\xD3\xBA\xAD\r\n");
}

// Both folders refused, each for a reason of its own: a program folder too
// deep for the file's name, and a folder of the list file's name in the
// documents folder.
class BothRefused : public Export {
protected:
    void SetUp() override {
        Export::SetUp();
        deep = folder / std::string(300, 'x');
        fs::create_directory(listFileIn(documents));
    }
    bool run(std::vector<bool> answers, std::vector<std::optional<std::string>> chosen) {
        box.answers = std::move(answers);
        box.chosenPaths = std::move(chosen);
        list.items = {"王子涵", "吴  迪"};
        return core::exportList(list, {paths::utf8(deep), [this] { return paths::utf8(documents); }}, box,
                                platform::CodePage::Gbk936, kOwner);
    }
    std::string refused() const {
        // The path too long is said once, on the 保存位置 line.
        return "导出失败：保存位置的路径太长，系统无法在那里保存名单。\n"
               "请另选一个路径较短的位置保存名单。\n"
               "改存到“文档”文件夹也失败了：文件夹“" +
               paths::utf8(documents) +
               "”中有一个名为“青禾中奖名单.txt”的文件夹。\n"
               "请把这个文件夹改名或移走，再导出一次。\n"
               "窗口里的名单还在，没有丢失。\n"
               "保存位置：" +
               core::exportPath(paths::utf8(deep)) + "\n改存位置：" + paths::utf8(listFileIn(documents)) +
               std::string(kAnotherPlace);
    }
    static constexpr std::string_view kBytes = "\xCD\xF5\xD7\xD3\xBA\xAD\r\n\xCE\xE2  \xB5\xCF\r\n";
    fs::path deep;
    fakes::ListBox list;
};

TEST_F(BothRefused, TheBoxGivesEachReasonWithItsOwnAdviceAndBothPlaces) {
    EXPECT_FALSE(run({false}, {}));
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[0].first, refused());
    EXPECT_EQ(box.kinds[0], platform::BoxKind::Warning);
    EXPECT_EQ(box.shown[1].first, kNotSaved);
    EXPECT_EQ(box.kinds[1], platform::BoxKind::Warning);
    EXPECT_EQ(box.owners, (std::vector<std::uintptr_t>{kOwner, kOwner}));
    EXPECT_TRUE(box.dialogs.empty()) << "否 opens no dialog";
    EXPECT_EQ(list.items, (std::vector<std::string>{"王子涵", "吴  迪"}));
}

// 是: the system's save dialog, in the documents folder with the list
// file's name filled in; the list goes where the teacher chose, with the
// bytes it would have had beside the program.
TEST_F(BothRefused, AnotherPlaceChosenTakesTheListWithTheSameBytes) {
    const std::string chosen = paths::utf8(root / u8"U盘" / u8"三班名单.txt");
    fs::create_directory(root / u8"U盘");
    EXPECT_TRUE(run({true}, {chosen}));
    EXPECT_EQ(box.dialogs,
              (std::vector<std::pair<std::string, std::string>>{{paths::utf8(documents), "青禾中奖名单.txt"}}));
    EXPECT_EQ(read(paths::fs(chosen)), kBytes);
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[0].first, refused());
    EXPECT_EQ(box.shown[1].first, "导出完毕\n名单已保存到：\n" + chosen);
    EXPECT_EQ(box.kinds[1], platform::BoxKind::Note);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(root / u8"U盘")) ++files;
    EXPECT_EQ(files, 1u) << "no temporary file is left behind";
}

// A cancelled dialog keeps the list in the window and says so; nothing is
// written anywhere.
TEST_F(BothRefused, ACancelledDialogKeepsTheListAndSaysSo) {
    EXPECT_FALSE(run({true}, {std::nullopt}));
    ASSERT_EQ(box.dialogs.size(), 1u);
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[1].first, kNotSaved);
    EXPECT_EQ(list.items, (std::vector<std::string>{"王子涵", "吴  迪"}));
    EXPECT_TRUE(fs::is_empty(listFileIn(documents)));
    EXPECT_TRUE(filesInFolder().empty());
}

// A failure at the chosen place is told as any other, with the question
// again; the second place takes the list.
TEST_F(BothRefused, AFailureAtTheChosenPlaceOffersTheDialogAgain) {
    const std::string missing = paths::utf8(root / "gone" / "名单.txt");
    const std::string second = paths::utf8(root / "名单.txt");
    EXPECT_TRUE(run({true, true}, {missing, second}));
    ASSERT_EQ(box.shown.size(), 3u);
    EXPECT_EQ(box.shown[1].first, "导出失败：文件夹“" + paths::utf8(root / "gone") +
                                      "”不存在。\n窗口里的名单还在，没有丢失。\n"
                                      "请确认这个文件夹还在（例如 U 盘没有拔出），再导出一次。\n保存位置：" +
                                      missing + std::string(kAnotherPlace));
    EXPECT_EQ(box.kinds[1], platform::BoxKind::Warning);
    EXPECT_EQ(box.dialogs.size(), 2u);
    EXPECT_EQ(box.shown[2].first, "导出完毕\n名单已保存到：\n" + second);
    EXPECT_EQ(read(paths::fs(second)), kBytes);
    EXPECT_FALSE(fs::exists(root / "gone"));
}

// Where the system names no documents folder, or names one that is not
// there (moved to a drive that is gone), the dialog opens in the user's own
// folder.
TEST_F(Export, WithoutADocumentsFolderTheDialogOpensInTheUsersFolder) {
    const fs::path deep = folder / std::string(300, 'x');
    const std::string gone = paths::utf8(root / "gone");
    for (const auto& [what, documentsFolder] : {std::pair{"none named", std::string()}, std::pair{"not there", gone}}) {
        const std::string context = std::string(" (") + what + ")";
        box = {};
        box.answers = {true};
        fakes::ListBox list;
        list.items = {"王子涵"};
        EXPECT_FALSE(core::exportList(
            list, {paths::utf8(deep), [&] { return documentsFolder; }, "", [this] { return paths::utf8(root); }}, box,
            platform::CodePage::Gbk936))
            << context;
        EXPECT_EQ(box.dialogs,
                  (std::vector<std::pair<std::string, std::string>>{{paths::utf8(root), "青禾中奖名单.txt"}}))
            << context;
        EXPECT_EQ(box.shown.back().first, kNotSaved) << "the dialog was cancelled" << context;
    }
}

// A program run from a folder that is no place for the list (a temporary
// folder on Windows, an installed program's on Linux) has its list in the
// documents folder; the box says why, and that the list beside the program
// is still the old one.
TEST_F(Export, AListKeptOutOfASystemFolderSaysWhyAndThatTheOneBesideIsOld) {
    write("old\r\n");
    fakes::ListBox list;
    list.items = {"王子涵"};
    ASSERT_TRUE(core::exportList(list, {"", [this] { return paths::utf8(documents); }, paths::utf8(folder)}, box,
                                 platform::CodePage::Gbk936));
#ifdef _WIN32
    const std::string why =
        "程序是在临时文件夹“" + paths::utf8(folder) + "”里运行的（例如在压缩包里双击打开），那里的文件以后会被删除";
#else
    const std::string why = "程序安装在系统文件夹“" + paths::utf8(folder) + "”里";
#endif
    EXPECT_EQ(box.shown, (std::vector<std::pair<std::string, std::string>>{{doneInDocuments(why, true), "提示"}}));
    EXPECT_EQ(read(listFileIn(documents)), "\xCD\xF5\xD7\xD3\xBA\xAD\r\n");
    EXPECT_EQ(read(listFile()), "old\r\n");
}

#ifndef _WIN32
// Runs an export of 100 names over an old file "old" in a child process that
// `prepare` has set up to fail, and checks there what the user must see: the
// export failed, the user was told `reason`, the list is as it was, the old
// file is whole and nothing else was left behind, in the program's folder or
// in the documents folder (none when `documents` is empty). The exit code
// says how it went: 0 all held, 1 something did not, 77 the fault could not
// be made real.
int exportInFaultyChild(const fs::path& folder, const fs::path& documents, const std::function<bool()>& prepare,
                        const char* reason) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (!prepare()) ::_exit(77);
        const fs::path old = listFileIn(folder);
        if (!fs::exists(old)) std::ofstream(old, std::ios::binary) << "old\r\n";
        std::size_t filesBefore = 0;
        for (const auto& e : fs::directory_iterator(folder)) filesBefore += e.is_regular_file() ? 1u : 0u;

        fakes::MessageBox box;
        fakes::ListBox list;
        list.items.assign(100, "王子涵");
        const auto before = list.items;
        const core::ExportFolders folders{paths::utf8(folder),
                                          [&] { return documents.empty() ? std::string() : paths::utf8(documents); }};
        const bool ok = core::exportList(list, folders, box, platform::CodePage::Gbk936);
        const bool documentsUntouched = documents.empty() || fs::is_empty(documents);

        std::ifstream in(old, std::ios::binary);
        std::stringstream contents;
        contents << in.rdbuf();
        std::size_t filesAfter = 0;
        for (const auto& e : fs::directory_iterator(folder)) filesAfter += e.is_regular_file() ? 1u : 0u;
        const bool told = box.shown.size() == 2 && box.shown[0].first.rfind("导出失败", 0) == 0 &&
                          box.shown[0].first.find(reason) != std::string::npos &&
                          box.shown[0].first.find(kOldFileKept) != std::string::npos &&
                          box.shown[0].first.find(kListStillThere) != std::string::npos &&
                          box.shown[0].first.find("导出完毕") == std::string::npos && box.shown[1].first == kNotSaved;
        ::_exit(!ok && told && list.items == before && contents.str() == "old\r\n" && filesAfter == filesBefore &&
                        documentsUntouched
                    ? 0
                    : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 1;
    return WEXITSTATUS(status);
}

// Root ignores permission bits, so some faults are made real in a mount
// namespace of the child's own.
bool inPrivateMounts() {
    return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Why the faults made with mounts could not be made: a chroot whose / is
// not a mount point cannot make its mounts private, and a mount made there
// would reach the system outside it.
std::string whyNoPrivateMounts() {
    if (::geteuid() != 0) return "they need root";
    std::ifstream mounts("/proc/self/mountinfo");
    if (!mounts) return "there is no /proc to tell the mounts";
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, mountPoint;
        if (fields >> id >> parent >> device >> root >> mountPoint && mountPoint == "/")
            return "a mount namespace of the test's own cannot be made here";
    }
    return "/ is not a mount point here, as in a chroot, so mounts cannot be made private to the test";
}

// A really full disk at `where`: a small tmpfs, filled to the last block,
// with an old list file on it.
bool fillUp(const fs::path& where) {
    if (::geteuid() != 0 || !inPrivateMounts() || ::mount("tmpfs", where.c_str(), "tmpfs", 0, "size=64k") != 0)
        return false;
    std::ofstream(listFileIn(where), std::ios::binary) << "old\r\n";
    std::ofstream filler(where / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    for (int i = 0; i < 64 && filler.write(block.data(), static_cast<std::streamsize>(block.size())); ++i)
        filler.flush();
    return true;
}

// A folder the program cannot write in: permission bits for an ordinary
// user, a read-only bind mount for root.
bool makeReadOnly(const fs::path& where) {
    if (::geteuid() != 0) return ::chmod(where.c_str(), 0555) == 0;
    return inPrivateMounts() && ::mount(where.c_str(), where.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, where.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// A file-size limit fails the export with the documents folder at hand (it
// holds there too); a full disk or a folder the user may not write fails it
// when there is no documents folder.
TEST_F(Export, EachDiskFaultLeavesTheListAndTheOldFileWholeAndTellsTheUser) {
    const fs::path where = folder;
    const bool asRoot = ::geteuid() == 0;
    const struct {
        const char* fault;
        std::function<bool()> prepare;
        const char* reason;
        bool documentsFolder = true;
    } cases[] = {
        // A file-size limit, as `ulimit -f` sets it: the disk "fills up"
        // halfway through the write, or at its first byte. The signal the
        // system sends then ends a program that does not ignore it.
        {"file-size limit",
         [] {
             std::signal(SIGXFSZ, SIG_IGN);  // as the program's toolkit sets it at start
             const rlimit limit{64, 64};
             return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
         },
         "超出了系统允许本程序保存的大小"},
        {"file-size limit of 0",
         [] {
             std::signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{0, 0};
             return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
         },
         "超出了系统允许本程序保存的大小"},
        // A really full disk: a small tmpfs, filled to the last block.
        {"full disk, no documents folder", [&] { return fillUp(where); }, "磁盘空间不足", false},
        {"read-only folder, no documents folder", [&] { return makeReadOnly(where); }, asRoot ? "只读" : "无权", false},
    };
    std::vector<std::string> notMade;
    for (const auto& c : cases) {
        write("old\r\n");
        const int verdict =
            exportInFaultyChild(folder, c.documentsFolder ? documents : fs::path(), c.prepare, c.reason);
        ::chmod(where.c_str(), 0755);
        if (verdict == 77) {
            notMade.push_back(c.fault);
            continue;
        }
        EXPECT_EQ(verdict, 0) << c.fault << ": the export did not fail cleanly, or the user was not told why";
        EXPECT_EQ(read(listFile()), "old\r\n") << c.fault;
    }
    if (!notMade.empty()) {
        std::string which;
        for (const auto& fault : notMade) which += (which.empty() ? "" : ", ") + fault;
        GTEST_SKIP() << "these faults cannot be made here (" << whyNoPrivateMounts() << "): " << which;
    }
}

// An installed program's folder (/usr/bin) is not the user's to write: the
// list goes to the documents folder, and the box says where.
TEST_F(Export, AFolderTheUserMayNotWriteSendsTheListToTheDocumentsFolder) {
    write("old\r\n");
    const pid_t child = ::fork();
    if (child == 0) {
        if (!makeReadOnly(folder)) ::_exit(77);
        const bool ok = run({"李欣怡", "吴  迪"});
        const std::string why = ::geteuid() == 0 ? "文件夹“" + paths::utf8(folder) + "”所在的磁盘是只读的"
                                                 : "无权在文件夹“" + paths::utf8(folder) + "”中保存文件";
        const bool told =
            box.shown == std::vector<std::pair<std::string, std::string>>{{doneInDocuments(why, true), "提示"}};
        const bool written =
            read(documents / u8"青禾中奖名单.txt") == "\xC0\xEE\xD0\xC0\xE2\xF9\r\n\xCE\xE2  \xB5\xCF\r\n";
        ::_exit(ok && told && written && read(listFile()) == "old\r\n" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(folder.c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "a read-only folder cannot be made here (" << whyNoPrivateMounts() << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the list did not land in the documents folder with the box naming it";
    EXPECT_EQ(read(listFile()), "old\r\n") << "the program's folder is as it was";
    EXPECT_TRUE(fs::exists(documents / u8"青禾中奖名单.txt"));
}

// A network folder whose server went away, for real: a FUSE mount whose
// server (here none: its end of /dev/fuse is closed at once) is gone, where
// every call gives ENOTCONN, as sshfs, a Samba share through FUSE or a phone
// plugged in by MTP do when cut off. The box says the place cannot be
// reached and what to check, and nothing of an old file it cannot see.
TEST_F(Export, AFolderOnAShareWhoseServerWentAwayReadsAsSuch) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (!inPrivateMounts()) ::_exit(77);
        const int fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (fuse < 0) ::_exit(77);
        const std::string options = "fd=" + std::to_string(fuse) + ",rootmode=40000,user_id=0,group_id=0";
        if (::mount("qinghe-test", folder.c_str(), "fuse", MS_NOSUID | MS_NODEV, options.c_str()) != 0) ::_exit(77);
        ::close(fuse);
        fakes::ListBox list;
        list.items = {"王子涵"};
        const bool ok = core::exportList(list, {paths::utf8(folder), {}}, box, platform::CodePage::Gbk936);
        const std::string text = box.shown.empty() ? "" : box.shown[0].first;
        const bool told =
            text.find("文件夹“" + paths::utf8(folder) + "”所在的磁盘或网络位置无法访问") != std::string::npos &&
            text.find("U 盘是否拔出，网络是否断开") != std::string::npos &&
            text.find(kOldFileKept) == std::string::npos && text.find("代码") == std::string::npos;
        if (!told) std::fprintf(stderr, "%s\n", text.c_str());
        ::_exit(!ok && told ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "a FUSE mount cannot be made here (needs root, /dev/fuse and mount namespaces)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the box did not say the share went away";
}

// A full disk beside the program sends the list to the documents folder,
// which is often on another disk; the box says why.
TEST_F(Export, AFullDiskBesideTheProgramSendsTheListToTheDocumentsFolder) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (!fillUp(folder)) ::_exit(77);
        const bool ok = run({"王子涵"});
        const bool told =
            box.shown == std::vector<std::pair<std::string, std::string>>{
                             {doneInDocuments("文件夹“" + paths::utf8(folder) + "”所在的磁盘空间不足", true), "提示"}};
        const bool written = read(documents / u8"青禾中奖名单.txt") == "\xCD\xF5\xD7\xD3\xBA\xAD\r\n";
        ::_exit(ok && told && written && read(listFile()) == "old\r\n" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "a full disk cannot be made here (" << whyNoPrivateMounts() << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the list did not land in the documents folder with the box saying why";
}

// Where the documents folder fails too, the box says why for both: the
// program's folder, which the teacher chose, and the documents folder.
TEST_F(Export, WhenTheDocumentsFolderFailsTooTheBoxNamesBothFolders) {
    const fs::path gone = root / "gone";
    const pid_t child = ::fork();
    if (child == 0) {
        if (!makeReadOnly(folder)) ::_exit(77);
        fakes::ListBox list;
        list.items = {"王子涵"};
        const bool ok = core::exportList(list, {paths::utf8(folder), [&] { return paths::utf8(gone); }}, box,
                                         platform::CodePage::Gbk936);
        const std::string text = box.shown.size() == 2 ? box.shown[0].first : "";
        const std::string programFolder = "文件夹“" + paths::utf8(folder) + "”";
        const std::string documentsReason = "改存到“gone”文件夹也失败了：文件夹“" + paths::utf8(gone) + "”不存在。";
        const bool told = text.rfind("导出失败：", 0) == 0 && text.find(programFolder) < text.find(documentsReason) &&
                          text.find(documentsReason) != std::string::npos &&
                          text.ends_with("\n保存位置：" + paths::utf8(listFileIn(folder)) + "\n改存位置：" +
                                         paths::utf8(listFileIn(gone)) + std::string(kAnotherPlace)) &&
                          box.kinds[0] == platform::BoxKind::Warning;
        ::_exit(!ok && told ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(folder.c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "a read-only folder cannot be made here (needs mount namespaces)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the box did not name both folders and why";
}

// Temporary files that an export ended half-way (the program killed, a USB
// stick pulled out) left beside the list may hold a whole list, and a Windows
// PC shows them: the next export removes them. Only the program's own names
// for this list file, only plain files of the user's (a link of that name is
// neither followed nor removed), and only ones written more than a minute
// ago: a younger one may be another copy's export, about to be renamed into
// place, and one from a clock ahead stays too.
TEST_F(Export, LeftoverTemporaryFilesWrittenOverAMinuteAgoAreRemovedAtTheNextExport) {
    const fs::path target = root / "mine.txt";  // what a link of a leftover's name points to
    std::ofstream(target) << "mine\n";
    enum Kind { File, Link, Folder, OthersFile };
    const struct {
        const char* name;
        long secondsAgo;
        Kind kind;
        bool removed;
    } cases[] = {
        {".青禾中奖名单.txt.a1B2c3", 120, File, true},
        {".青禾中奖名单.txt.Zz9yX8", 3600, File, true},
        {".青禾中奖名单.txt.fresh1", 30, File, false},
        {".青禾中奖名单.txt.ahead1", -120, File, false},
        {".青禾中奖名单.txt.a1B2c", 120, File, false},
        {".青禾中奖名单.txt.a1B2c34", 120, File, false},
        {".青禾中奖名单.txt.a1-2c3", 120, File, false},
        {"青禾中奖名单.txt.a1B2c3", 120, File, false},
        {".其他名单.txt.a1B2c3", 120, File, false},
        {".青禾中奖名单.txt.link12", 120, Link, false},
        {".青禾中奖名单.txt.fold12", 120, Folder, false},
        {".青禾中奖名单.txt.other1", 120, OthersFile, false},  // another user's, as root can make it
    };
    const auto ago = [](long seconds) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        now.tv_sec -= seconds;
        return now;
    };
    const bool asRoot = ::geteuid() == 0;
    for (const auto& c : cases) {
        if (c.kind == OthersFile && !asRoot) continue;
        const fs::path path = folder / fs::path(std::u8string(reinterpret_cast<const char8_t*>(c.name)));
        if (c.kind == Link)
            fs::create_symlink(target, path);
        else if (c.kind == Folder)
            fs::create_directory(path);
        else
            std::ofstream(path) << "王子涵\r\n";
        if (c.kind == OthersFile) {
            ASSERT_EQ(::chown(path.c_str(), 12345, 12345), 0);
        }
        const timespec times[2] = {ago(c.secondsAgo), ago(c.secondsAgo)};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << c.name;
    }
    const timespec old[2] = {ago(120), ago(120)};
    ASSERT_EQ(::utimensat(AT_FDCWD, target.c_str(), old, 0), 0);

    ASSERT_TRUE(run({"王子涵"}));
    for (const auto& c : cases) {
        if (c.kind == OthersFile && !asRoot) continue;
        const fs::path path = folder / fs::path(std::u8string(reinterpret_cast<const char8_t*>(c.name)));
        EXPECT_EQ(fs::exists(fs::symlink_status(path)), !c.removed) << c.name << ", " << c.secondsAgo << " s ago";
    }
    EXPECT_EQ(read(target), "mine\n") << "the link's file is untouched";
    EXPECT_EQ(read(listFile()), "\xCD\xF5\xD7\xD3\xBA\xAD\r\n");
}
#endif

// Each problem has a sentence of its own that names the folder it is about,
// and a line of what to do; any other problem the system's code.
TEST(ExportReasons, EachKnownProblemHasItsOwnSentenceNamingTheFolderAndAnyOtherItsCode) {
    using platform::FileProblem;
    const std::string folder = "/home/王老师/文档";
    std::set<std::string> sentences;
    for (int p = static_cast<int>(FileProblem::None) + 1; p <= static_cast<int>(FileProblem::Other); ++p) {
        const auto problem = static_cast<FileProblem>(p);
        const std::string reason = core::reasonFor({problem, 1117, false, folder});
        const std::string context = std::string(" (") + reason + ")";
        EXPECT_TRUE(sentences.insert(reason).second) << "a sentence of its own" << context;
        // Each names the folder it is about; a file-size limit and a file
        // held open (the list file or the new one) are about the file itself.
        const bool aboutTheFolder =
            problem != FileProblem::TooLarge && problem != FileProblem::InUse && problem != FileProblem::NewFileInUse;
        EXPECT_EQ(reason.find("“" + folder + "”") != std::string::npos, aboutTheFolder) << context;
        EXPECT_EQ(reason.find("1117") != std::string::npos, problem == FileProblem::Other)
            << "the system's code" << context;
        EXPECT_EQ(std::string(core::adviceFor(problem)).rfind("请", 0), 0u) << "says what to do" << context;
    }
    // The model sentence of a file open in another program, across the
    // layout's first two lines.
    EXPECT_EQ(core::reasonFor({FileProblem::InUse, 32, false, folder}) + "，" +
                  std::string(core::adviceFor(FileProblem::InUse)),
              "名单文件正在另一个程序里打开着，请在那个程序（例如 WPS 或 Excel）里关闭这个文件，再导出一次");
    EXPECT_EQ(core::reasonFor({FileProblem::NoFolder, 2, false, ""}), "要保存名单的文件夹不存在");
    EXPECT_EQ(core::reasonFor({FileProblem::Other, 1117, false, folder}),
              "在文件夹“" + folder + "”中保存名单时出现系统错误（错误代码 1117）");
    // What is in the way is named, with the name of the file it stands for.
    EXPECT_EQ(core::reasonFor({FileProblem::FolderInTheWay, 5, false, folder}, "名单.txt"),
              "文件夹“" + folder + "”中有一个名为“名单.txt”的文件夹");
    EXPECT_EQ(core::failureText("磁盘空间不足", "请腾出磁盘空间", "/a/青禾中奖名单.txt", true),
              "导出失败：磁盘空间不足。\n原有的名单文件保持不变。\n窗口里的名单还在，没有丢失。\n请腾出磁盘空间。\n"
              "保存位置：/a/青禾中奖名单.txt");
}

// No advice sends the teacher to another copy of the program, whose list
// would be empty; each speaks of the folder, the file or another place.
TEST(ExportReasons, NoAdviceSendsTheTeacherToACopyOfTheProgram) {
    using platform::FileProblem;
    std::vector<std::string> advice{std::string(core::readOnlyAdvice()), core::codePageText("㐀", "", true),
                                    core::noFolderText()};
    for (int p = static_cast<int>(FileProblem::None); p <= static_cast<int>(FileProblem::Other); ++p)
        advice.emplace_back(core::adviceFor(static_cast<FileProblem>(p)));
    for (const auto& text : advice) {
        EXPECT_EQ(text.find("复制"), std::string::npos) << text;
        EXPECT_EQ(text.find("询问管理"), std::string::npos) << "the administrator is named as such: " << text;
    }
}

#ifdef _WIN32
// A drive's root reads as Explorer writes it.
TEST(ExportReasons, ADrivesRootIsNamedWithItsBackslash) {
    EXPECT_EQ(core::reasonFor({platform::FileProblem::NoPermission, 5, true, "T:"}), "无权在文件夹“T:\\”中保存文件");
    EXPECT_EQ(core::reasonFor({platform::FileProblem::NoPermission, 5, true, "T:\\学生"}),
              "无权在文件夹“T:\\学生”中保存文件");
}
#endif

}  // namespace
