#include "tests/win32/program.h"

#include <commdlg.h>
#include <objbase.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>

namespace win32test {

void pump(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) platform::win32::dispatchMessage(msg);
        const DWORD now = GetTickCount();
        if (static_cast<int>(end - now) <= 0) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
    }
}

namespace {

std::vector<Box>* answered = nullptr;
std::vector<Answer>* answers = nullptr;
std::function<void(HWND, const Box&)>* looker = nullptr;

// The save dialog's name box: a combo box in the Explorer-style dialog
// (cmb13), an edit control in the older one (edt1).
constexpr int kNameCombo = 0x47c, kNameEdit = 0x480;

std::string dialogText(HWND dialog, UINT message) {
    std::wstring text(32768, L'\0');
    const auto n = SendMessageW(dialog, message, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(n > 0 ? static_cast<std::size_t>(n) - 1 : 0);  // the count holds the terminating zero
    return platform::win32::narrow(text);
}

BOOL CALLBACK answerBox(HWND h, LPARAM) {
    wchar_t cls[16] = {};
    GetClassNameW(h, cls, 16);
    if (std::wcscmp(cls, L"#32770") != 0 || !IsWindowVisible(h)) return TRUE;
    Box box;
    box.title = platform::win32::windowText(h);
    box.text = platform::win32::windowText(GetDlgItem(h, 0xFFFF));
    box.owner = GetWindow(h, GW_OWNER);
    for (HWND child = GetWindow(h, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        GetClassNameW(child, cls, 16);
        const auto style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
        if (lstrcmpiW(cls, L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child) &&
            SendMessageW(child, STM_GETICON, 0, 0) != 0)
            box.icon = true;
    }
    box.yesNo = GetDlgItem(h, IDYES) && GetDlgItem(h, IDNO);
    HWND name = GetDlgItem(h, kNameCombo) ? GetDlgItem(h, kNameCombo) : GetDlgItem(h, kNameEdit);
    box.saveDialog = name != nullptr;
    // The save dialog is answered a tick after it shows, once its folder
    // view has painted.
    static HWND waitedFor = nullptr;
    if (box.saveDialog && waitedFor != h) {
        waitedFor = h;
        return FALSE;
    }
    GetWindowRect(h, &box.place);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST), &monitor);
    box.work = monitor.rcWork;
    if (*looker) (*looker)(h, box);
    Answer answer{box.yesNo ? IDNO : IDOK};
    if (!answers->empty()) {
        answer = answers->front();
        answers->erase(answers->begin());
    }
    if (box.saveDialog) {
        box.folder = dialogText(h, CDM_GETFOLDERPATH);
        box.fileName = dialogText(h, CDM_GETSPEC);
        if (answer.savePath.empty()) {
            PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
        } else {
            SetWindowTextW(name, answer.savePath.c_str());
            PostMessageW(h, WM_COMMAND, IDOK, 0);
        }
    } else {
        PostMessageW(h, WM_COMMAND, static_cast<WPARAM>(answer.button), 0);
    }
    answered->push_back(std::move(box));
    return FALSE;  // one box a tick: the next comes up once this one is gone
}

// Runs inside the box's own message loop.
void CALLBACK lookForBox(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), answerBox, 0); }

}  // namespace

std::vector<Box> answeringBoxes(const std::function<void()>& action, std::vector<Answer> given,
                                std::function<void(HWND, const Box&)> seen) {
    std::vector<Box> boxes;
    answered = &boxes;
    answers = &given;
    looker = &seen;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, lookForBox);
    action();
    KillTimer(nullptr, timer);
    answered = nullptr;
    answers = nullptr;
    looker = nullptr;
    return boxes;
}

std::vector<ShellCall>& shellCalls() {
    static std::vector<ShellCall> calls;
    return calls;
}

namespace {

HINSTANCE WINAPI recordingShellExecute(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                                       INT show) {
    const auto text = [](LPCSTR s) { return std::string(s ? s : ""); };
    // S_FALSE: already initialised in that model. Every success is undone.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    if (SUCCEEDED(com)) CoUninitialize();
    shellCalls().push_back({owner, text(operation), text(file), text(parameters), text(directory),
                            parameters == nullptr, directory == nullptr, show, com == S_FALSE});
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));  // above 32: success
}

// The slot of this program's import table through which its calls of
// `function` in `dll` go.
void** importSlot(const char* dll, const char* function) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name; ++d) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + d->Name), dll) != 0) continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
                return reinterpret_cast<void**>(&slots->u1.Function);
        }
    }
    return nullptr;
}

}  // namespace

void* replaceImport(const char* dll, const char* function, void* replacement) {
    void** slot = importSlot(dll, function);
    if (!slot) return nullptr;
    DWORD old = 0;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old)) return nullptr;
    void* original = *slot;
    *slot = replacement;
    VirtualProtect(slot, sizeof *slot, old, &old);
    return original;
}

bool recordShellExecute() {
    return replaceImport("shell32.dll", "ShellExecuteA", reinterpret_cast<void*>(&recordingShellExecute)) != nullptr;
}

SentMessages::SentMessages(std::function<void(const CWPSTRUCT&)> seen) : mine_(std::move(seen)) {
    seen_ = &mine_;
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, hook, nullptr, GetCurrentThreadId());
}

SentMessages::~SentMessages() {
    UnhookWindowsHookEx(hook_);
    seen_ = nullptr;
}

LRESULT CALLBACK SentMessages::hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && seen_) (*seen_)(*reinterpret_cast<const CWPSTRUCT*>(lParam));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

std::wstring freshFolder(const std::wstring& name) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring path = std::wstring(temp) + name;
    removeTree(path);
    CreateDirectoryW(path.c_str(), nullptr);
    return path;
}

void removeTree(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        DeleteFileW(path.c_str());
        return;
    }
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..") removeTree(path + L"\\" + name);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(path.c_str());
}

std::string readFile(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes;
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n > 0) bytes.append(buffer, n);
    CloseHandle(file);
    return bytes;
}

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void Program::SetUp() {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');  // a parameterised test's name, as a folder's
    folder = makeFolder(wide(name));
    documents = folder + L"\\文档";
    CreateDirectoryW(documents.c_str(), nullptr);
    shellCalls().clear();
    app = std::make_unique<forms::App>(
        *toolkit,
        forms::Services{random, toolkit->messageBox(), *urls, {narrow(folder), [this] { return narrow(documents); }}});
    app->start();
    ASSERT_NE(app->mainForm(), nullptr);
    pump(50);
}

void Program::TearDown() {
    app.reset();
    pump(20);
    removeTree(folder);
}

std::vector<std::string> Program::winners() {
    std::vector<std::string> items;
    HWND list = control(forms::role::kWinners);
    const int n = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        std::wstring text(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0)) + 1,
                          L'\0');
        const auto length =
            SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(length));
        items.push_back(narrow(text));
    }
    return items;
}

}  // namespace win32test
