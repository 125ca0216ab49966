// first_paint RUNS NAME=EXE...: under Wine, starts the programs in turn,
// RUNS times each, and prints for each NAME the median time from starting
// the process to its first paint: until it first waits for input with
// nothing left to do, which a GUI thread reaches only once its windows have
// painted. Each is then closed.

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
    struct Program {
        std::wstring name, exe;
        std::vector<double> ms;
    };
    std::vector<Program> programs;
    for (int i = 2; i < argc; ++i) {
        const std::wstring argument = argv[i];
        const auto equals = argument.find(L'=');
        if (equals == std::wstring::npos) break;
        programs.push_back({argument.substr(0, equals), argument.substr(equals + 1), {}});
    }
    if (argc < 3 || programs.size() != static_cast<std::size_t>(argc - 2)) {
        std::fputs("usage: first_paint RUNS NAME=EXE...\n", stderr);
        return 2;
    }
    const int runs = _wtoi(argv[1]);
    for (const Program& p : programs)
        runOnce(p.exe);  // the first start of each also loads the system's DLLs into the cache
    for (int i = 0; i < runs; ++i) {
        for (Program& p : programs) {
            const double ms = runOnce(p.exe);
            if (ms < 0) {
                std::fputs("a program did not come up\n", stderr);
                return 1;
            }
            p.ms.push_back(ms);
        }
    }
    for (const Program& p : programs) std::printf("wine_first_paint_ms_%ls %.2f\n", p.name.c_str(), median(p.ms));
    return 0;
}
