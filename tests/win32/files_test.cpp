// The list file's path and folders on Windows: the temporary file's length
// against MAX_PATH, what each error of the system's file calls makes of an
// export, the documents folder as the shell reports it, and the boxes that
// tell the user.

#include "core/export.h"
#include "platform/platform.h"
#include "platform/runtime/file_win32.h"
#include "tests/win32/program.h"

#include <shlobj.h>

#include <cwchar>
#include <thread>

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

// The real CreateFileW while a test's hook stands in for it.
decltype(&CreateFileW) realCreateFile = nullptr;

// The files the export creates, with the attributes asked for.
std::vector<std::pair<std::wstring, DWORD>> created;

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

// ReplaceFileW and MoveFileExW as a real Windows may answer them: the hook
// fails the first `failures` calls with `code`, doing first what Windows
// does before that code (1176: the old file is gone; 1177: it has been
// renamed), then hands the calls on. Where the disk went away (a USB stick
// pulled out, a share's server stopped), nothing on it can be looked at
// afterwards either: GetFileAttributesExW fails with the same code.
struct Fault {
    DWORD code = 0;
    int failures = 0;
    bool diskGone = false;
    int calls = 0;
};
Fault replaceFault, moveFault;
DWORD goneCode = 0;  // the code of a disk that went away, or 0
decltype(&ReplaceFileW) realReplaceFile = nullptr;
decltype(&MoveFileExW) realMoveFile = nullptr;
decltype(&GetFileAttributesExW) realGetFileAttributesEx = nullptr;

// The attributes the system reports for one file in place of its own (0:
// its own), as Windows may report some that Wine's files never have.
std::wstring reportedFor;
DWORD reportedAttributes = 0;

BOOL WINAPI faultyGetFileAttributesEx(LPCWSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID info) {
    if (goneCode != 0) {
        SetLastError(goneCode);
        return FALSE;
    }
    const BOOL found = realGetFileAttributesEx(name, level, info);
    if (found && reportedAttributes != 0 && reportedFor == name)
        static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(info)->dwFileAttributes = reportedAttributes;
    return found;
}

BOOL WINAPI faultyReplaceFile(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags, LPVOID exclude,
                              LPVOID reserved) {
    ++replaceFault.calls;
    if (replaceFault.failures > 0) {
        --replaceFault.failures;
        if (replaceFault.code == ERROR_UNABLE_TO_MOVE_REPLACEMENT) DeleteFileW(replaced);
        if (replaceFault.code == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
            MoveFileW(replaced, (std::wstring(replaced) + L".old").c_str());
        if (replaceFault.diskGone) goneCode = replaceFault.code;
        SetLastError(replaceFault.code);
        return FALSE;
    }
    return realReplaceFile(replaced, replacement, backup, flags, exclude, reserved);
}

BOOL WINAPI faultyMoveFile(LPCWSTR from, LPCWSTR to, DWORD flags) {
    ++moveFault.calls;
    if (moveFault.failures > 0) {
        --moveFault.failures;
        if (moveFault.diskGone) goneCode = moveFault.code;
        SetLastError(moveFault.code);
        return FALSE;
    }
    return realMoveFile(from, to, flags);
}

// The hooks, while the object lives.
class FileCallHooks {
public:
    FileCallHooks(decltype(&ReplaceFileW) replace, decltype(&MoveFileExW) move) {
        realReplaceFile = reinterpret_cast<decltype(&ReplaceFileW)>(
            replaceImport("kernel32.dll", "ReplaceFileW", reinterpret_cast<void*>(replace)));
        realMoveFile = reinterpret_cast<decltype(&MoveFileExW)>(
            replaceImport("kernel32.dll", "MoveFileExW", reinterpret_cast<void*>(move)));
        realGetFileAttributesEx = reinterpret_cast<decltype(&GetFileAttributesExW)>(
            replaceImport("kernel32.dll", "GetFileAttributesExW", reinterpret_cast<void*>(&faultyGetFileAttributesEx)));
    }
    ~FileCallHooks() {
        replaceImport("kernel32.dll", "ReplaceFileW", reinterpret_cast<void*>(realReplaceFile));
        replaceImport("kernel32.dll", "MoveFileExW", reinterpret_cast<void*>(realMoveFile));
        replaceImport("kernel32.dll", "GetFileAttributesExW", reinterpret_cast<void*>(realGetFileAttributesEx));
        goneCode = 0;
        reportedAttributes = 0;
    }
    FileCallHooks(const FileCallHooks&) = delete;
    FileCallHooks& operator=(const FileCallHooks&) = delete;
    bool ready() const { return realReplaceFile && realMoveFile && realGetFileAttributesEx; }
};

// The program's clock while the object lives: GetTickCount reads a time of
// the test's own, which Sleep moves on at once, so that a wait of a second
// takes none and the number of tries in it does not depend on how busy the
// machine is.
DWORD virtualNow = 0;
DWORD virtualSlept = 0;  // the milliseconds Sleep was asked for, all told
decltype(&GetTickCount) realGetTickCount = nullptr;
decltype(&Sleep) realSleep = nullptr;
DWORD WINAPI virtualGetTickCount() { return virtualNow; }
void WINAPI virtualSleep(DWORD milliseconds) {
    virtualNow += milliseconds;
    virtualSlept += milliseconds;
}

class VirtualClock {
public:
    VirtualClock() {
        virtualNow = 0xffffff00;  // just before the count wraps, as after 49.7 days
        realGetTickCount = reinterpret_cast<decltype(&GetTickCount)>(
            replaceImport("kernel32.dll", "GetTickCount", reinterpret_cast<void*>(&virtualGetTickCount)));
        realSleep = reinterpret_cast<decltype(&Sleep)>(
            replaceImport("kernel32.dll", "Sleep", reinterpret_cast<void*>(&virtualSleep)));
    }
    ~VirtualClock() {
        replaceImport("kernel32.dll", "GetTickCount", reinterpret_cast<void*>(realGetTickCount));
        replaceImport("kernel32.dll", "Sleep", reinterpret_cast<void*>(realSleep));
    }
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;
    bool ready() const { return realGetTickCount && realSleep; }
};

// The two calls handed on as they are, for the other hooks' sake.
BOOL WINAPI passReplaceFile(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags, LPVOID exclude,
                            LPVOID reserved) {
    return realReplaceFile(replaced, replacement, backup, flags, exclude, reserved);
}
BOOL WINAPI passMoveFile(LPCWSTR from, LPCWSTR to, DWORD flags) { return realMoveFile(from, to, flags); }

std::vector<std::wstring> temporaryFilesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do
        if (platform::win32::isTemporaryName(found.cFileName)) names.emplace_back(found.cFileName);
    while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

void writeBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    CloseHandle(f);
}

constexpr int kAlways = 1000;

// Two codes of Microsoft's winerror.h that mingw-w64's lacks.
constexpr DWORD kNoSuchDevice = 433;        // ERROR_NO_SUCH_DEVICE
constexpr DWORD kDiskQuotaExceeded = 1295;  // ERROR_DISK_QUOTA_EXCEEDED

// What each error code of the two calls that put the new list in place does
// to an export over an old list: tried again for about a second (of the
// program's clock) while another program may let go, the new file moved in
// where the old one is already gone, the user told the rest, and told the old
// file is kept only where it was seen so afterwards. Wine gives few of these
// codes by itself, so the hook gives them.
TEST(Win32ListFile, EachErrorOfReplacingTheFileHasItsOutcome) {
    const std::wstring folder = freshFolder(L"抽签-errors");
    const std::wstring list = folder + L"\\青禾中奖名单.txt";
    FileCallHooks hooks(&faultyReplaceFile, &faultyMoveFile);
    ASSERT_TRUE(hooks.ready());
    VirtualClock clock;
    ASSERT_TRUE(clock.ready());
    using platform::FileProblem;
    const char* const kGone = "U 盘是否拔出，网络是否断开";
    const char* const kNewFileHeld = "新的名单写好后被另一个程序（例如杀毒软件）占用着";
    const struct {
        const char* what;
        Fault replace, move;
        bool oldFile;
        bool written;          // the new list is in the list file
        const char* sentence;  // what the box says on failure
        bool keptSaid;         // it says the old file is kept
        bool retried;          // the failing call was made again
        bool temporaryStays;   // the new list is left under its temporary name
    } cases[] = {
        {"1175, for a moment", {ERROR_UNABLE_TO_REMOVE_REPLACED, 2}, {}, true, true, "", false, true, false},
        {"1175, for good",
         {ERROR_UNABLE_TO_REMOVE_REPLACED, kAlways},
         {},
         true,
         false,
         "名单文件正在另一个程序里打开着",
         true,
         true,
         false},
        {"1176", {ERROR_UNABLE_TO_MOVE_REPLACEMENT, 1}, {}, true, true, "", false, false, false},
        {"1177", {ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, 1}, {}, true, true, "", false, false, false},
        {"1176, and the move fails too",
         {ERROR_UNABLE_TO_MOVE_REPLACEMENT, 1},
         {ERROR_ACCESS_DENIED, kAlways},
         true,
         false,
         "无权在文件夹",
         false,
         true,
         true},
        {"5, for a moment", {ERROR_ACCESS_DENIED, 3}, {}, true, true, "", false, true, false},
        {"5, for good", {ERROR_ACCESS_DENIED, kAlways}, {}, true, false, "无权在文件夹", true, true, false},
        {"32, for a moment", {ERROR_SHARING_VIOLATION, 3}, {}, true, true, "", false, true, false},
        {"32, for good",
         {ERROR_SHARING_VIOLATION, kAlways},
         {},
         true,
         false,
         "名单文件正在另一个程序里打开着",
         true,
         true,
         false},
        {"33, for good",
         {ERROR_LOCK_VIOLATION, kAlways},
         {},
         true,
         false,
         "名单文件正在另一个程序里打开着",
         true,
         true,
         false},
        {"87: moved in instead", {ERROR_INVALID_PARAMETER, kAlways}, {}, true, true, "", false, false, false},
        {"2: the old file went meanwhile", {ERROR_FILE_NOT_FOUND, kAlways}, {}, true, true, "", false, false, false},
        {"3", {ERROR_PATH_NOT_FOUND, kAlways}, {}, true, false, "不存在", true, false, false},
        {"no old file: 32 on the move, for a moment",
         {},
         {ERROR_SHARING_VIOLATION, 3},
         false,
         true,
         "",
         false,
         true,
         false},
        // Nothing but the program's own new file can be held where there
        // is no list file.
        {"no old file: 32 on the move, for good",
         {},
         {ERROR_SHARING_VIOLATION, kAlways},
         false,
         false,
         kNewFileHeld,
         false,
         true,
         false},
        {"1295: the user's quota",
         {kDiskQuotaExceeded, kAlways},
         {},
         true,
         false,
         "所在的磁盘空间不足",
         true,
         false,
         false},
        {"21: the disk gone", {ERROR_NOT_READY, kAlways, true}, {}, true, false, kGone, false, false, false},
        {"31: the disk gone", {ERROR_GEN_FAILURE, kAlways, true}, {}, true, false, kGone, false, false, false},
        {"53: the disk gone", {ERROR_BAD_NETPATH, kAlways, true}, {}, true, false, kGone, false, false, false},
        {"64: the disk gone", {ERROR_NETNAME_DELETED, kAlways, true}, {}, true, false, kGone, false, false, false},
        {"67: the disk gone", {ERROR_BAD_NET_NAME, kAlways, true}, {}, true, false, kGone, false, false, false},
        {"433: the disk gone", {kNoSuchDevice, kAlways, true}, {}, true, false, kGone, false, false, false},
        {"1006: the disk gone", {ERROR_FILE_INVALID, kAlways, true}, {}, true, false, kGone, false, false, false},
        {"1167: the disk gone",
         {ERROR_DEVICE_NOT_CONNECTED, kAlways, true},
         {},
         true,
         false,
         kGone,
         false,
         false,
         false},
        // The old file seen as it was: it is said to be kept.
        {"31: the disk readable again", {ERROR_GEN_FAILURE, kAlways}, {}, true, false, kGone, true, false, false},
        {"no old file: 1167 on the move",
         {},
         {ERROR_DEVICE_NOT_CONNECTED, kAlways, true},
         false,
         false,
         kGone,
         false,
         false,
         false},
    };
    for (const auto& c : cases) {
        const std::string context = std::string(" (") + c.what + ")";
        DeleteFileW(list.c_str());
        DeleteFileW((list + L".old").c_str());
        for (const auto& name : temporaryFilesIn(folder)) DeleteFileW((folder + L"\\" + name).c_str());
        if (c.oldFile) writeBytes(list, "old\r\n");
        replaceFault = c.replace;
        moveFault = c.move;
        goneCode = 0;
        virtualSlept = 0;
        fakes::MessageBox box;
        fakes::ListBox names;
        names.items = {"王子涵"};
        const bool ok = core::exportList(names, {narrow(folder), {}}, box, platform::CodePage::Gbk936);
        const Fault& failing = c.move.failures > 0 ? moveFault : replaceFault;
        goneCode = 0;  // the disk back, to look at what is left on it
        ASSERT_EQ(box.shown.size(), c.written ? 1u : 2u) << "a failure, then that the list was not saved" << context;
        const std::string& text = box.shown[0].first;
        EXPECT_EQ(ok, c.written) << text << context;
        if (c.written) {
            EXPECT_EQ(text, "导出完毕") << context;
            EXPECT_EQ(readFile(list), "\xCD\xF5\xD7\xD3\xBA\xAD\r\n") << context;
        } else {
            EXPECT_EQ(text.rfind("导出失败：", 0), 0u) << text << context;
            EXPECT_NE(text.find(c.sentence), std::string::npos) << text << context;
            EXPECT_EQ(text.find("原有的名单文件保持不变") != std::string::npos, c.keptSaid) << text << context;
            if (c.keptSaid) {
                EXPECT_EQ(readFile(list), "old\r\n") << context;
            }
            if (!c.oldFile) {
                EXPECT_EQ(text.find("名单文件正在另一个程序里打开着"), std::string::npos) << text << context;
            }
        }
        EXPECT_EQ(failing.calls > 1, c.retried) << failing.calls << " calls" << context;
        // Held up for good: about a second of the program's clock, in
        // pauses of about a twentieth of one.
        if (c.retried && failing.failures > 0) {
            EXPECT_GE(virtualSlept, 1000u) << context;
            EXPECT_LT(virtualSlept, 1100u) << context;
            EXPECT_GE(failing.calls, 11) << context;
            EXPECT_LE(failing.calls, 41) << context;
        }
        const auto temporaries = temporaryFilesIn(folder);
        EXPECT_EQ(temporaries.size(), c.temporaryStays ? 1u : 0u) << context;
        if (c.temporaryStays && temporaries.size() == 1) {
            EXPECT_EQ(readFile(folder + L"\\" + temporaries[0]), "\xCD\xF5\xD7\xD3\xBA\xAD\r\n")
                << "the only list on disk is kept" << context;
        }
    }
    replaceFault = moveFault = {};
    removeTree(folder);
}

// A scanner that opens the just-written temporary file for 200 ms, as an
// antivirus or the indexer does, holds the replacement up for that long,
// and the export still succeeds: over an old list and where there is none.
HANDLE scannerHandle = INVALID_HANDLE_VALUE;
std::thread scanner;
DWORD firstAttempt = 0;
int attempts = 0;

void scan(LPCWSTR file) {
    scannerHandle = CreateFileW(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    scanner = std::thread([] {
        Sleep(200);
        CloseHandle(scannerHandle);
    });
}

BOOL WINAPI scannedReplaceFile(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags, LPVOID exclude,
                               LPVOID reserved) {
    if (attempts++ == 0) scan(replacement);
    const BOOL done = realReplaceFile(replaced, replacement, backup, flags, exclude, reserved);
    if (attempts == 1) firstAttempt = done ? ERROR_SUCCESS : GetLastError();
    return done;
}

BOOL WINAPI scannedMoveFile(LPCWSTR from, LPCWSTR to, DWORD flags) {
    if (attempts++ == 0) scan(from);
    const BOOL done = realMoveFile(from, to, flags);
    if (attempts == 1) firstAttempt = done ? ERROR_SUCCESS : GetLastError();
    return done;
}

TEST(Win32ListFile, AScannerHoldingTheNewFileFor200MillisecondsDoesNotFailTheExport) {
    const std::wstring folder = freshFolder(L"抽签-scanner");
    const std::wstring list = folder + L"\\青禾中奖名单.txt";
    FileCallHooks hooks(&scannedReplaceFile, &scannedMoveFile);
    ASSERT_TRUE(hooks.ready());
    for (const bool oldFile : {true, false}) {
        const std::string context = oldFile ? " (over an old list)" : " (no old list)";
        DeleteFileW(list.c_str());
        if (oldFile) writeBytes(list, "old\r\n");
        attempts = 0;
        firstAttempt = 0;
        const DWORD start = GetTickCount();
        const platform::FileError error = platform::replaceFile(narrow(list), "new\r\n");
        const DWORD took = GetTickCount() - start;
        scanner.join();
        EXPECT_FALSE(error) << error.systemCode << context;
        EXPECT_EQ(firstAttempt, DWORD{ERROR_SHARING_VIOLATION}) << "the scanner held it up" << context;
        EXPECT_GT(attempts, 1) << context;
        EXPECT_GE(took, 150u) << context;
        EXPECT_EQ(readFile(list), "new\r\n") << context;
        EXPECT_TRUE(temporaryFilesIn(folder).empty()) << context;
    }
    removeTree(folder);
}

// A file another program holds open past the retries, for real: the box
// names the one that is held. The list file open in WPS or Excel (which let
// others read it, not remove it) is the list file in use; the program's own
// new file, held by an antivirus, is said as that, over an old list and where
// there is none. The new file stays while it is held (a later export removes
// it), and the old list is said to be kept, as it is.
HANDLE holding = INVALID_HANDLE_VALUE;

BOOL WINAPI holdingReplaceFile(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags, LPVOID exclude,
                               LPVOID reserved) {
    if (holding == INVALID_HANDLE_VALUE)
        holding = CreateFileW(replacement, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    return realReplaceFile(replaced, replacement, backup, flags, exclude, reserved);
}

BOOL WINAPI holdingMoveFile(LPCWSTR from, LPCWSTR to, DWORD flags) {
    if (holding == INVALID_HANDLE_VALUE)
        holding = CreateFileW(from, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    return realMoveFile(from, to, flags);
}

TEST(Win32ListFile, AFileHeldOpenPastTheRetriesIsNamedForWhoHoldsIt) {
    const std::wstring folder = freshFolder(L"抽签-held");
    const std::wstring list = folder + L"\\青禾中奖名单.txt";
    VirtualClock clock;
    ASSERT_TRUE(clock.ready());
    const struct {
        const char* what;
        bool newFileHeld;  // else the list file
        bool oldFile;
        const char* sentence;
    } cases[] = {
        {"the list file, open in another program", false, true, "名单文件正在另一个程序里打开着"},
        {"the new file, over an old list", true, true, "新的名单写好后被另一个程序（例如杀毒软件）占用着"},
        {"the new file, no old list", true, false, "新的名单写好后被另一个程序（例如杀毒软件）占用着"},
    };
    for (const auto& c : cases) {
        const std::string context = std::string(" (") + c.what + ")";
        DeleteFileW(list.c_str());
        if (c.oldFile) writeBytes(list, "old\r\n");
        holding = c.newFileHeld
                      ? INVALID_HANDLE_VALUE
                      : CreateFileW(list.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_TRUE(c.newFileHeld || holding != INVALID_HANDLE_VALUE) << context;
        fakes::MessageBox box;
        fakes::ListBox names;
        names.items = {"王子涵"};
        bool ok = false;
        {
            FileCallHooks hooks(c.newFileHeld ? &holdingReplaceFile : &passReplaceFile,
                                c.newFileHeld ? &holdingMoveFile : &passMoveFile);
            ASSERT_TRUE(hooks.ready()) << context;
            ok = core::exportList(names, {narrow(folder), {}}, box, platform::CodePage::Gbk936);
        }
        const auto temporaries = temporaryFilesIn(folder);
        CloseHandle(holding);
        holding = INVALID_HANDLE_VALUE;
        EXPECT_FALSE(ok) << context;
        ASSERT_EQ(box.shown.size(), 2u) << "a failure, then that the list was not saved" << context;
        const std::string& text = box.shown[0].first;
        EXPECT_NE(text.find(c.sentence), std::string::npos) << text << context;
        EXPECT_EQ(text.find("原有的名单文件保持不变") != std::string::npos, c.oldFile) << text << context;
        if (c.newFileHeld) {
            EXPECT_EQ(text.find("名单文件正在另一个程序里打开着"), std::string::npos) << text << context;
            EXPECT_EQ(temporaries.size(), 1u) << "a held file cannot be removed" << context;
        }
        if (c.oldFile) {
            EXPECT_EQ(readFile(list), "old\r\n") << context;
        }
        for (const auto& name : temporaryFilesIn(folder)) DeleteFileW((folder + L"\\" + name).c_str());
    }
    removeTree(folder);
}

// After a replacement the list file has the old one's attributes back, those
// a program may set: read-only, hidden, system, archive and not content
// indexed. Offline (the system's own, for a file moved to slower storage),
// temporary, compressed and sparse are not asked for: SetFileAttributesW
// does not take them, and a program must not set offline. Wine's files never
// have these, so the system is made to report them.
std::vector<std::pair<std::wstring, DWORD>> attributesSet;
decltype(&SetFileAttributesW) realSetFileAttributes = nullptr;

BOOL WINAPI recordingSetFileAttributes(LPCWSTR name, DWORD attributes) {
    attributesSet.emplace_back(name, attributes);
    return realSetFileAttributes(name, attributes);
}

TEST(Win32ListFile, OnlyTheAttributesAProgramMaySetArePutBackAfterAReplacement) {
    const std::wstring folder = freshFolder(L"抽签-kept-attributes");
    const std::wstring list = folder + L"\\青禾中奖名单.txt";
    constexpr DWORD kSettable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    constexpr DWORD kNotSettable =
        FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_COMPRESSED | FILE_ATTRIBUTE_SPARSE_FILE;
    const struct {
        const char* what;
        DWORD reported;
        DWORD putBack;  // 0: the file's own, whatever they are
    } cases[] = {
        {"all five, and four others", kSettable | kNotSettable, kSettable},
        {"hidden and offline", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_OFFLINE, FILE_ATTRIBUTE_HIDDEN},
    };
    FileCallHooks hooks(&passReplaceFile, &passMoveFile);
    ASSERT_TRUE(hooks.ready());
    realSetFileAttributes = reinterpret_cast<decltype(&SetFileAttributesW)>(
        replaceImport("kernel32.dll", "SetFileAttributesW", reinterpret_cast<void*>(&recordingSetFileAttributes)));
    ASSERT_NE(realSetFileAttributes, nullptr);
    for (const auto& c : cases) {
        const std::string context = std::string(" (") + c.what + ")";
        SetFileAttributesW(list.c_str(), FILE_ATTRIBUTE_NORMAL);
        writeBytes(list, "old\r\n");
        reportedFor = list;
        reportedAttributes = c.reported;
        attributesSet.clear();
        const platform::FileError error = platform::replaceFile(narrow(list), "new\r\n");
        reportedAttributes = 0;
        EXPECT_FALSE(error) << error.systemCode << context;
        EXPECT_EQ(readFile(list), "new\r\n") << context;
        std::vector<DWORD> onTheList;
        for (const auto& [name, attributes] : attributesSet)
            if (name == list) onTheList.push_back(attributes);
        ASSERT_EQ(onTheList.size(), 1u) << context;
        EXPECT_EQ(onTheList[0], c.putBack) << context;
    }
    replaceImport("kernel32.dll", "SetFileAttributesW", reinterpret_cast<void*>(realSetFileAttributes));
    SetFileAttributesW(list.c_str(), FILE_ATTRIBUTE_NORMAL);
    removeTree(folder);
}

// A temporary file an ended export left is removed at the next export once
// it was written more than a minute ago; a younger one may be another copy's,
// about to be put in place, and stays, as does one from a clock ahead.
TEST(Win32ListFile, ALeftoverTemporaryFileGoesOnceItWasWrittenMoreThanAMinuteAgo) {
    const std::wstring folder = freshFolder(L"抽签-leftover-age");
    const struct {
        const wchar_t* name;
        long long secondsAgo;
        bool removed;
    } cases[] = {
        {L"~qh001.tmp", 30, false},
        {L"~qh002.tmp", 120, true},
        {L"~qh003.tmp", 3600, true},
        {L"~qh004.tmp", -120, false},
    };
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    for (const auto& c : cases) {
        HANDLE f = CreateFileW((folder + L"\\" + c.name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_HIDDEN, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
        t.QuadPart -= static_cast<unsigned long long>(c.secondsAgo * 10'000'000);  // FILETIME counts 100 ns
        const FILETIME written{t.LowPart, t.HighPart};
        ASSERT_TRUE(SetFileTime(f, nullptr, nullptr, &written));
        CloseHandle(f);
    }
    EXPECT_FALSE(platform::replaceFile(narrow(folder + L"\\青禾中奖名单.txt"), "a\r\n"));
    for (const auto& c : cases)
        EXPECT_EQ(exists(folder + L"\\" + c.name), !c.removed) << narrow(c.name) << ", " << c.secondsAgo << " s ago";
    removeTree(folder);
}

// Two copies of the program exporting to one folder at the same time: each
// export puts its whole list in place, so the file holds one whole list, and
// neither is told it failed.
TEST(Win32ListFile, TwoExportsAtOnceBothSucceedAndLeaveOneWholeList) {
    const std::wstring folder = freshFolder(L"抽签-two");
    const std::string list = narrow(folder + L"\\青禾中奖名单.txt");
    const std::string a(4000, 'a'), b(4000, 'b');
    writeBytes(wide(list), "old\r\n");
    for (int round = 0; round < 15; ++round) {
        platform::FileError first, second;
        std::thread other([&] { second = platform::replaceFile(list, b); });
        first = platform::replaceFile(list, a);
        other.join();
        EXPECT_FALSE(first) << round << ": " << first.systemCode;
        EXPECT_FALSE(second) << round << ": " << second.systemCode;
        const std::string now = readFile(wide(list));
        EXPECT_TRUE(now == a || now == b) << round << ": " << now.size() << " bytes";
    }
    EXPECT_TRUE(temporaryFilesIn(folder).empty());
    removeTree(folder);
}

// Windows' 受控制文件夹的访问 refuses a new file in a protected folder as
// "not found", though the folder is there: the box names that setting. A
// folder that really is not there is still named as missing.
HANDLE WINAPI blockedCreateFile(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                DWORD disposition, DWORD flags, HANDLE templateFile) {
    if (disposition == CREATE_NEW) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return realCreateFile(name, access, share, security, disposition, flags, templateFile);
}

TEST(Win32ListFile, ACreateRefusedAsNotFoundInAFolderThatIsThereIsControlledFolderAccess) {
    const std::wstring folder = freshFolder(L"抽签-protected");
    realCreateFile = reinterpret_cast<decltype(&CreateFileW)>(
        replaceImport("kernel32.dll", "CreateFileW", reinterpret_cast<void*>(&blockedCreateFile)));
    ASSERT_NE(realCreateFile, nullptr);
    const platform::FileError blocked = platform::replaceFile(narrow(folder + L"\\青禾中奖名单.txt"), "a\r\n");
    const platform::FileError missing = platform::replaceFile(narrow(folder + L"\\不在\\青禾中奖名单.txt"), "a\r\n");
    replaceImport("kernel32.dll", "CreateFileW", reinterpret_cast<void*>(realCreateFile));
    EXPECT_EQ(blocked.problem, platform::FileProblem::Blocked);
    EXPECT_NE(core::reasonFor({blocked.problem, blocked.systemCode, true, narrow(folder)}).find("受控制文件夹的访问"),
              std::string::npos);
    EXPECT_EQ(missing.problem, platform::FileProblem::NoFolder);
    removeTree(folder);
}

// The real boxes of the Windows program: a failure with the warning icon, the
// confirmation without one, each owned by the main window whose button was
// pressed.
using Win32ExportBox = Program;

TEST_F(Win32ExportBox, AFailureHasTheWarningIconTheConfirmationNoneAndTheMainWindowOwnsBoth) {
    press(forms::role::kDraw);
    press(forms::role::kAddShownName);
    CreateDirectoryW(listFile().c_str(), nullptr);  // a folder in the way
    const auto failed = answeringBoxes([&] { press(forms::role::kExport); });
    RemoveDirectoryW(listFile().c_str());
    const auto done = answeringBoxes([&] { press(forms::role::kExport); });
    ASSERT_EQ(failed.size(), 2u);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(failed[0].text.rfind("导出失败：", 0), 0u) << failed[0].text;
    for (const Box& box : failed) {
        EXPECT_TRUE(box.icon) << box.text;
        EXPECT_EQ(box.owner, mainWindow()) << box.text;
    }
    EXPECT_EQ(done[0].text, "导出完毕");
    EXPECT_FALSE(done[0].icon);
    EXPECT_EQ(done[0].owner, mainWindow());
}

std::wstring shortForm(const std::wstring& path) {
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? path : std::wstring(buffer, length);
}

// A program run from inside a zip runs from a copy in the temporary folder,
// which the archiver deletes later: its list goes to the documents folder,
// as an installed program's does. Everywhere else it stays beside the
// program. The temporary folder is often named in 8.3 form; either form, in
// any case, counts.
TEST(Win32ProgramFolder, UnderTheTemporaryFolderTheListGoesToTheDocumentsFolder) {
    wchar_t buffer[MAX_PATH + 1] = {};
    ASSERT_GT(GetTempPathW(MAX_PATH + 1, buffer), 0u);
    const std::wstring temp = std::wstring(buffer).substr(0, std::wcslen(buffer) - 1);  // without its "\"
    const std::wstring zip = temp + L"\\Temp1_青禾抽签.zip";
    const std::wstring rar = temp + L"\\Rar$EXa1.2";
    const std::wstring longName = temp + L"\\青禾抽签 解压后的一个很长的文件夹名";
    const std::wstring classFolder = L"C:\\班级";
    const std::wstring nextToTemp = temp + L"2";  // starts like it, but is not in it
    for (const auto& f : {zip, rar, longName, classFolder, nextToTemp}) CreateDirectoryW(f.c_str(), nullptr);
    wchar_t desktop[MAX_PATH] = {};
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, desktop)));
    std::wstring upper = zip;
    CharUpperW(upper.data());
    ASSERT_NE(shortForm(longName), longName) << "the system gives 8.3 names";

    const struct {
        std::wstring folder;
        bool temporary;
    } cases[] = {
        {temp, true},
        {temp + L"\\", true},
        {zip, true},
        {rar, true},
        {rar + L"\\青禾抽签", true},
        {shortForm(longName), true},
        {upper, true},
        {classFolder, false},
        {desktop, false},
        {nextToTemp, false},
        {temp.substr(0, temp.find_last_of(L'\\')), false},  // the folder that holds it
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::isSystemOrTemporaryFolder(narrow(c.folder)), c.temporary) << narrow(c.folder);

    // TEMP itself in 8.3 form, the program's folder in its long form.
    const std::wstring shortTemp = shortForm(longName);
    wchar_t savedTmp[MAX_PATH] = {};
    const bool hadTmp = GetEnvironmentVariableW(L"TMP", savedTmp, MAX_PATH) > 0;
    SetEnvironmentVariableW(L"TMP", shortTemp.c_str());
    const std::wstring inside = longName + L"\\Temp1_x.zip";
    CreateDirectoryW(inside.c_str(), nullptr);
    EXPECT_TRUE(platform::isSystemOrTemporaryFolder(narrow(inside))) << narrow(inside) << " in " << narrow(shortTemp);
    EXPECT_FALSE(platform::isSystemOrTemporaryFolder(narrow(zip)));
    SetEnvironmentVariableW(L"TMP", hadTmp ? savedTmp : nullptr);

    for (const auto& f : {zip, rar, longName, classFolder, nextToTemp}) removeTree(f);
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
