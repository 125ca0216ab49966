// The list file's path and folders on Windows: the temporary file's length
// against MAX_PATH, and the documents folder as the shell reports it.

#include "platform/platform.h"
#include "platform/runtime/file_win32.h"
#include "tests/win32/program.h"

namespace win32test {
namespace {

using platform::win32::kLongestPath;

// Wine does not hold paths to MAX_PATH; Windows does. Wherever the list file
// fits, its temporary file must fit too, or the export fails before it
// starts.
TEST(Win32ListFile, TheTemporaryFileFitsWhereverTheListFileDoes) {
    const std::wstring name = L"青禾中奖名单.txt";
    for (std::size_t folderLength = 3; folderLength + 1 + name.size() <= kLongestPath; ++folderLength) {
        const std::wstring path = L"C:" + std::wstring(folderLength - 2, L'x') + L"\\" + name;
        for (const unsigned n : {0u, 0xabcu, 0xfffu, 0x12345u}) {
            const std::wstring temporary = platform::win32::temporaryPathBeside(path, n);
            EXPECT_LE(temporary.size(), path.size());
            EXPECT_EQ(temporary.substr(0, folderLength + 1), path.substr(0, folderLength + 1)) << "in the same folder";
        }
    }
    EXPECT_EQ(platform::win32::temporaryPathBeside(L"C:\\抽签\\青禾中奖名单.txt", 0x3a7), L"C:\\抽签\\~qh3a7.tmp");
}

TEST(Win32ListFile, OnlyTheProgramsOwnTemporaryNamesCountAsLeftovers) {
    for (const auto* name : {L"~qh000.tmp", L"~qh3a7.tmp", L"~qhfff.tmp"})
        EXPECT_TRUE(platform::win32::isTemporaryName(name)) << narrow(name);
    for (const auto* name :
         {L"~qh3a.tmp", L"~qh3a77.tmp", L"~qhxyz.tmp", L"~qh3A7.tmp", L"~qh3a7.txt", L"qh3a7.tmp", L"青禾中奖名单.txt"})
        EXPECT_FALSE(platform::win32::isTemporaryName(name)) << narrow(name);
}

TEST(Win32ListFile, APathOfTheLongestLengthIsWrittenAndOneLongerRefused) {
    std::wstring deep = freshFolder(L"抽签-longest");
    const std::wstring root = deep;
    // Folders of 40 characters while there is room after them for a last
    // folder of at least one and for the list file's name (11 with its
    // backslash), whatever the length of the temporary folder it starts in.
    while (deep.size() + 41 + 2 + 11 <= kLongestPath) {
        deep += L"\\" + std::wstring(40, L'd');
        CreateDirectoryW(deep.c_str(), nullptr);
    }
    // A last folder that leaves room for exactly the list file's name.
    deep += L"\\" + std::wstring(kLongestPath - 11 - deep.size() - 1, L'e');
    ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr));
    const std::wstring longest = deep + L"\\青禾中奖名单.txt";
    ASSERT_EQ(longest.size(), kLongestPath);
    EXPECT_FALSE(platform::replaceFile(narrow(longest), "a\r\n"));
    EXPECT_EQ(readFile(longest), "a\r\n");

    const std::wstring longer = deep + L"\\青禾中奖名单1.txt";
    const platform::FileError error = platform::replaceFile(narrow(longer), "a\r\n");
    EXPECT_EQ(error.problem, platform::FileProblem::PathTooLong);
    EXPECT_FALSE(exists(longer));
    removeTree(root);
}

// The files the export creates, with the attributes asked for.
std::vector<std::pair<std::wstring, DWORD>> created;
decltype(&CreateFileW) realCreateFile = nullptr;

HANDLE WINAPI recordingCreateFile(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                  DWORD disposition, DWORD flags, HANDLE templateFile) {
    if (disposition == CREATE_NEW) created.emplace_back(name, flags);
    return realCreateFile(name, access, share, security, disposition, flags, templateFile);
}

// The temporary file is hidden and temporary while it is written (the
// system then need not hurry it to disk, and Explorer does not show it);
// the list file that it becomes is neither.
TEST(Win32ListFile, TheTemporaryFileIsHiddenAndTemporaryAndTheListFileNeither) {
    const std::wstring folder = freshFolder(L"抽签-attributes");
    realCreateFile = reinterpret_cast<decltype(&CreateFileW)>(
        replaceImport("kernel32.dll", "CreateFileW", reinterpret_cast<void*>(&recordingCreateFile)));
    ASSERT_NE(realCreateFile, nullptr);
    const std::wstring list = folder + L"\\青禾中奖名单.txt";
    const platform::FileError error = platform::replaceFile(narrow(list), "a\r\n");
    replaceImport("kernel32.dll", "CreateFileW", reinterpret_cast<void*>(realCreateFile));
    EXPECT_FALSE(error);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_TRUE(platform::win32::isTemporaryName(created[0].first.substr(folder.size() + 1)));
    EXPECT_EQ(created[0].second & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY),
              DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY});
    EXPECT_EQ(GetFileAttributesW(list.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY), 0u);
    removeTree(folder);
}

// The Documents known folder as the shell has it: where it is by default,
// where the user or a policy moved it, and none when it has gone.
TEST(Win32DocumentsFolder, FoundRedirectedAndMissing) {
    const std::string found = platform::documentsFolder();
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(exists(wide(found))) << found;

    HKEY key = nullptr;
    ASSERT_EQ(
        RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
                      0, KEY_SET_VALUE | KEY_QUERY_VALUE, &key),
        ERROR_SUCCESS);
    wchar_t saved[MAX_PATH] = {};
    DWORD savedSize = sizeof saved, savedType = 0;
    const bool hadValue = RegQueryValueExW(key, L"Personal", nullptr, &savedType, reinterpret_cast<BYTE*>(saved),
                                           &savedSize) == ERROR_SUCCESS;
    const auto setPersonal = [&](const std::wstring& path) {
        RegSetValueExW(key, L"Personal", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                       static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
    };

    const std::wstring moved = freshFolder(L"重定向的文档");
    setPersonal(moved);
    EXPECT_EQ(platform::documentsFolder(), narrow(moved));

    setPersonal(moved + L"\\不存在");
    EXPECT_EQ(platform::documentsFolder(), "") << "a folder that is not there is none";

    if (hadValue)
        RegSetValueExW(key, L"Personal", 0, savedType, reinterpret_cast<const BYTE*>(saved), savedSize);
    else
        RegDeleteValueW(key, L"Personal");
    RegCloseKey(key);
    removeTree(moved);
    EXPECT_EQ(platform::documentsFolder(), found);
}

}  // namespace
}  // namespace win32test
