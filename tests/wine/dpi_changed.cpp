// dpi_changed TITLE DPI: tells the program's window with that title that it
// is now on a monitor of DPI dots per inch, as Windows does when the window
// is dragged there: WM_DPICHANGED with the rectangle Windows would suggest
// (another place, its size scaled to the new DPI from the 96 it was shown at).
// The rectangle goes into the program's own memory, as lParam is not
// carried across processes. Exits 0 when the window has then taken exactly
// that rectangle, and prints both.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: dpi_changed TITLE DPI\n");
        return 2;
    }
    HWND window = FindWindowW(nullptr, argv[1]);
    if (!window) {
        std::fprintf(stderr, "dpi_changed: no window with that title\n");
        return 1;
    }
    const int dpi = _wtoi(argv[2]);
    RECT now;
    GetWindowRect(window, &now);
    // Elsewhere, near the top left corner, as on a second monitor.
    const RECT suggested{20, 20, 20 + MulDiv(now.right - now.left, dpi, 96),
                         20 + MulDiv(now.bottom - now.top, dpi, 96)};

    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    HANDLE target = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, process);
    void* remote = target ? VirtualAllocEx(target, nullptr, sizeof suggested, MEM_COMMIT, PAGE_READWRITE) : nullptr;
    if (!remote || !WriteProcessMemory(target, remote, &suggested, sizeof suggested, nullptr)) {
        std::fprintf(stderr, "dpi_changed: cannot reach the program's memory\n");
        return 1;
    }
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote));
    VirtualFreeEx(target, remote, 0, MEM_RELEASE);
    CloseHandle(target);

    RECT after;
    GetWindowRect(window, &after);
    std::printf("suggested %ld,%ld %ldx%ld; took %ld,%ld %ldx%ld\n", suggested.left, suggested.top,
                suggested.right - suggested.left, suggested.bottom - suggested.top, after.left, after.top,
                after.right - after.left, after.bottom - after.top);
    return EqualRect(&after, &suggested) ? 0 : 1;
}
