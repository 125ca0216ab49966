// first_paint RUNS PROGRAM MINIMAL: under Wine, starts the two programs in
// turn, RUNS times each, and prints the median time from starting the
// process to its first paint: until it first waits for input with nothing
// left to do, which a GUI thread reaches only once its windows have painted.
// Each is then closed.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double nowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

BOOL CALLBACK closeWindowsOf(HWND hwnd, LPARAM process) {
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner == static_cast<DWORD>(process)) PostMessageW(hwnd, WM_CLOSE, 0, 0);
    return TRUE;
}

// Milliseconds to the first paint, or a negative number when it failed.
double runOnce(const std::wstring& program) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" + program + L"\"";
    const double start = nowMs();
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return -1;
    const DWORD idle = WaitForInputIdle(process.hProcess, 30000);
    const double ms = nowMs() - start;
    EnumWindows(closeWindowsOf, static_cast<LPARAM>(process.dwProcessId));
    if (WaitForSingleObject(process.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return idle == 0 ? ms : -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fputs("usage: first_paint RUNS PROGRAM MINIMAL\n", stderr);
        return 2;
    }
    const int runs = _wtoi(argv[1]);
    std::vector<double> program, minimal;
    runOnce(argv[2]);  // the first start of each also loads the system's DLLs into the cache
    runOnce(argv[3]);
    for (int i = 0; i < runs; ++i) {
        const double a = runOnce(argv[2]);
        const double b = runOnce(argv[3]);
        if (a < 0 || b < 0) {
            std::fputs("a program did not come up\n", stderr);
            return 1;
        }
        program.push_back(a);
        minimal.push_back(b);
    }
    std::printf("wine_first_paint_ms_program %.2f\nwine_first_paint_ms_minimal %.2f\n", median(program),
                median(minimal));
    return 0;
}
