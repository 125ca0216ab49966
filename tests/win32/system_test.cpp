// What the program asks of Windows beyond its own windows: COM on the
// thread before the shell opens the download page, fonts at the quality the
// system's ClearType setting chooses, and the teacher's colours in high
// contrast, which the program reads through
// SystemParametersInfoW (taken over here in the import table, as Wine has
// no high contrast to switch on).

#include "tests/win32/program.h"

#include <commctrl.h>

namespace win32test {
namespace {

using Win32System = Program;

TEST_F(Win32System, TheShellIsAskedToOpenThePageWithCOMInitialisedOnTheThread) {
    ASSERT_TRUE(recordShellExecute());
    press(forms::role::kOpenSettings);
    ASSERT_NE(app->settingsForm(), nullptr);
    clickOn(settings().controlWindow(forms::role::kDownloadLink));
    ASSERT_EQ(shellCalls().size(), 1u);
    EXPECT_TRUE(shellCalls()[0].comReady) << "ShellExecuteA before CoInitializeEx";
}

TEST_F(Win32System, EveryFontIsAtTheSystemsQuality) {
    press(forms::role::kOpenSettings);
    ASSERT_NE(app->settingsForm(), nullptr);
    struct Shown {
        platform::win32::Win32Form& form;
        const platform::Window& description;
    };
    for (const Shown& w : {Shown{main(), forms::mainWindow()}, Shown{settings(), forms::settingsWindow()}}) {
        for (const platform::Control& c : w.description.controls) {
            if (c.kind == platform::ControlKind::Timer) continue;
            LOGFONTW font{};
            const auto h = reinterpret_cast<HFONT>(SendMessageW(w.form.controlWindow(c.name), WM_GETFONT, 0, 0));
            ASSERT_NE(GetObjectW(h, sizeof font, &font), 0) << c.name;
            EXPECT_EQ(font.lfQuality, DEFAULT_QUALITY) << w.description.name << " " << c.name;
        }
    }
}

using SystemParametersInfoFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT);
SystemParametersInfoFn realSystemParameters = nullptr;

// A high-contrast scheme of its own, white on navy, so that the system's
// colours differ from the program's white and black.
constexpr COLORREF kSchemeWindow = RGB(0, 0, 128);
constexpr COLORREF kSchemeText = RGB(255, 255, 0);
HBRUSH schemeBrush = nullptr;
using GetSysColorFn = DWORD(WINAPI*)(int);
using GetSysColorBrushFn = HBRUSH(WINAPI*)(int);
GetSysColorFn realSysColor = nullptr;
GetSysColorBrushFn realSysColorBrush = nullptr;
DWORD WINAPI schemeColor(int index) {
    return index == COLOR_WINDOW ? kSchemeWindow : index == COLOR_WINDOWTEXT ? kSchemeText : realSysColor(index);
}
HBRUSH WINAPI schemeColorBrush(int index) { return index == COLOR_WINDOW ? schemeBrush : realSysColorBrush(index); }

BOOL WINAPI inHighContrast(UINT action, UINT size, PVOID value, UINT flags) {
    if (action != SPI_GETHIGHCONTRAST) return realSystemParameters(action, size, value, flags);
    auto* contrast = static_cast<HIGHCONTRASTW*>(value);
    contrast->dwFlags = HCF_HIGHCONTRASTON | HCF_AVAILABLE;
    contrast->lpszDefaultScheme = nullptr;
    return TRUE;
}

// The colours the window gives its controls, and whether it paints its
// buttons itself, with high contrast off and on.
TEST_F(Win32System, InHighContrastTheControlsTakeTheSystemsColoursAndTheSystemPaintsTheButtons) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(GetDC(nullptr), 40, 20);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HWND draw = control(forms::role::kDraw);
    const auto colours = [&] {
        return reinterpret_cast<HBRUSH>(SendMessageW(mainWindow(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                     reinterpret_cast<LPARAM>(control(forms::role::kShownName))));
    };
    const auto buttonPaint = [&] {
        NMCUSTOMDRAW request{};
        request.hdr = {draw, static_cast<UINT_PTR>(GetDlgCtrlID(draw)), static_cast<UINT>(NM_CUSTOMDRAW)};
        request.dwDrawStage = CDDS_PREERASE;
        request.hdc = dc;
        request.rc = {0, 0, 40, 20};
        return SendMessageW(mainWindow(), WM_NOTIFY, request.hdr.idFrom, reinterpret_cast<LPARAM>(&request));
    };

    EXPECT_EQ(colours(), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(buttonPaint(), CDRF_SKIPDEFAULT);

    realSystemParameters = reinterpret_cast<SystemParametersInfoFn>(
        replaceImport("user32.dll", "SystemParametersInfoW", reinterpret_cast<void*>(&inHighContrast)));
    ASSERT_NE(realSystemParameters, nullptr);
    SetTextColor(dc, RGB(1, 2, 3));
    EXPECT_EQ(colours(), GetSysColorBrush(COLOR_WINDOW));
    EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(buttonPaint(), CDRF_DODEFAULT) << "the system paints the buttons in its colours";

    // The labels, which the program paints itself, take the scheme's colours
    // too: the shown name's background.
    schemeBrush = CreateSolidBrush(kSchemeWindow);
    realSysColor = reinterpret_cast<GetSysColorFn>(
        replaceImport("user32.dll", "GetSysColor", reinterpret_cast<void*>(&schemeColor)));
    realSysColorBrush = reinterpret_cast<GetSysColorBrushFn>(
        replaceImport("user32.dll", "GetSysColorBrush", reinterpret_cast<void*>(&schemeColorBrush)));
    ASSERT_NE(realSysColor, nullptr);
    ASSERT_NE(realSysColorBrush, nullptr);
    const auto labelBackground = [&] {
        HWND name = control(forms::role::kShownName);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_STATIC;
        item.CtlID = static_cast<UINT>(GetDlgCtrlID(name));
        item.hwndItem = name;
        item.hDC = dc;
        item.rcItem = {0, 0, 40, 20};
        SendMessageW(mainWindow(), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
        return GetPixel(dc, 1, 1);
    };
    EXPECT_EQ(labelBackground(), kSchemeWindow);
    replaceImport("user32.dll", "SystemParametersInfoW", reinterpret_cast<void*>(realSystemParameters));
    EXPECT_EQ(labelBackground(), RGB(255, 255, 255)) << "white again when it is off";
    replaceImport("user32.dll", "GetSysColor", reinterpret_cast<void*>(realSysColor));
    replaceImport("user32.dll", "GetSysColorBrush", reinterpret_cast<void*>(realSysColorBrush));
    DeleteObject(schemeBrush);

    EXPECT_EQ(colours(), GetStockObject(WHITE_BRUSH)) << "back to white when it is off";
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace
}  // namespace win32test
