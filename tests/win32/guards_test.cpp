// Each condition a handler of the main window checks, tested by the message
// that arrives when it no longer holds (or never did): a notification that
// is not a click, an id from another control, a tick of a stopped timer, a
// paint request for a control the window does not paint, the focus of
// another window. Each table has a row the handler acts on, so that a check
// that refuses everything fails too.

#include "tests/win32/program.h"

#include <commctrl.h>

namespace win32test {
namespace {

using forms::role::kDraw;
using forms::role::kShownName;
using forms::role::kSpeed;
using forms::role::kStartStop;

using Win32Guards = Program;

int idOf(HWND h) { return GetDlgCtrlID(h); }

// The rolling timer's id: after every control of the window, in order.
WPARAM rollingTimerId(Program& program) {
    return static_cast<WPARAM>(idOf(program.control(kDraw)) + static_cast<int>(forms::mainWindow().controls.size()) -
                               1);
}

TEST_F(Win32Guards, ACommandRunsAHandlerOnlyForAClickFromTheControlOfItsId) {
    HWND draw = control(kDraw), startStop = control(kStartStop);
    struct Row {
        const char* what;
        WPARAM wParam;
        HWND from;
        std::string_view focus;
        int draws;
    };
    const Row rows[] = {
        {"a click on 抽签", MAKEWPARAM(idOf(draw), BN_CLICKED), draw, kDraw, 1},
        {"another notification from 抽签", MAKEWPARAM(idOf(draw), BN_DBLCLK), draw, kDraw, 0},
        {"抽签's id from 开始", MAKEWPARAM(idOf(draw), BN_CLICKED), startStop, kDraw, 0},
        {"an id the window does not have", MAKEWPARAM(idOf(draw) + 500, BN_CLICKED), nullptr, kDraw, 0},
        {"an id below the first", MAKEWPARAM(3, BN_CLICKED), nullptr, kDraw, 0},
        {"Enter with the focus on 抽签", MAKEWPARAM(IDOK, BN_CLICKED), nullptr, kDraw, 1},
        {"IDOK from a control, not the keyboard", MAKEWPARAM(IDOK, BN_CLICKED), startStop, kDraw, 0},
        {"Enter with the focus in the speed box", MAKEWPARAM(IDOK, BN_CLICKED), nullptr, kSpeed, 0},
        {"Enter with the focus on the shown name's label", MAKEWPARAM(IDOK, BN_CLICKED), nullptr, kShownName, 0},
    };
    for (const Row& row : rows) {
        random.reseeds = 0;
        if (row.focus == kShownName)
            SetFocus(control(kShownName));
        else
            main().setFocus(row.focus);
        SendMessageW(mainWindow(), WM_COMMAND, row.wParam, reinterpret_cast<LPARAM>(row.from));
        EXPECT_EQ(random.reseeds, row.draws) << row.what;
        EXPECT_EQ(textOf(startStop), "开始") << row.what;
        EXPECT_TRUE(winners().empty()) << row.what;
    }
}

TEST_F(Win32Guards, ATickDrawsOnlyFromTheRollingTimerWhileItRuns) {
    const WPARAM timer = rollingTimerId(*this);
    SendMessageW(mainWindow(), WM_TIMER, timer, 0);
    EXPECT_EQ(random.reseeds, 0) << "a tick left in the queue after the stop";
    SendMessageW(mainWindow(), WM_TIMER, static_cast<WPARAM>(idOf(control(kDraw))), 0);
    SendMessageW(mainWindow(), WM_TIMER, timer + 1, 0);
    EXPECT_EQ(random.reseeds, 0) << "a tick of an id that is no timer";

    typeSpeed("100000");  // no tick of its own comes while the test runs
    press(kStartStop);
    SendMessageW(mainWindow(), WM_TIMER, timer, 0);
    EXPECT_EQ(random.reseeds, 1) << "a tick while rolling";
    press(kStartStop);
    SendMessageW(mainWindow(), WM_TIMER, timer, 0);
    EXPECT_EQ(random.reseeds, 1) << "a tick after the stop";
}

// A paint request carries a control's id and window: the window paints
// only its own labels (WM_DRAWITEM) and its own buttons (NM_CUSTOMDRAW, at
// the erase), into a bitmap here, which a refused request leaves black.
TEST_F(Win32Guards, OnlyTheWindowsOwnLabelsAndButtonsArePaintedAndOnlyAtTheirStage) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(GetDC(nullptr), 40, 20);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const auto blackened = [&] {
        RECT all{0, 0, 40, 20};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    };
    const auto painted = [&] { return GetPixel(dc, 20, 3) != RGB(0, 0, 0); };
    HWND draw = control(kDraw), startStop = control(kStartStop), label = control(kShownName);

    struct Item {
        const char* what;
        HWND from;
        int id;
        bool paints;
    };
    const Item drawItems[] = {
        {"the shown name", label, idOf(label), true},
        {"a button", draw, idOf(draw), false},
        {"an id the window does not have", label, idOf(draw) + 500, false},
    };
    for (const Item& item : drawItems) {
        blackened();
        DRAWITEMSTRUCT request{};
        request.CtlType = ODT_STATIC;
        request.CtlID = static_cast<UINT>(item.id);
        request.itemAction = ODA_DRAWENTIRE;
        request.hwndItem = item.from;
        request.hDC = dc;
        request.rcItem = {0, 0, 40, 20};
        const LRESULT answer =
            SendMessageW(mainWindow(), WM_DRAWITEM, request.CtlID, reinterpret_cast<LPARAM>(&request));
        EXPECT_EQ(answer != FALSE, item.paints) << "WM_DRAWITEM for " << item.what;
        EXPECT_EQ(painted(), item.paints) << "WM_DRAWITEM for " << item.what;
    }

    struct Stage {
        const char* what;
        HWND from;
        int id;
        DWORD stage;
        bool paints;
    };
    const Stage stages[] = {
        {"抽签 at the erase", draw, idOf(draw), CDDS_PREERASE, true},
        {"抽签 before its paint", draw, idOf(draw), CDDS_PREPAINT, false},
        {"抽签's id from 开始", startStop, idOf(draw), CDDS_PREERASE, false},
        {"the shown name's label", label, idOf(label), CDDS_PREERASE, false},
        {"an id the window does not have", draw, idOf(draw) + 500, CDDS_PREERASE, false},
    };
    for (const Stage& s : stages) {
        blackened();
        NMCUSTOMDRAW request{};
        request.hdr = {s.from, static_cast<UINT_PTR>(s.id), static_cast<UINT>(NM_CUSTOMDRAW)};
        request.dwDrawStage = s.stage;
        request.hdc = dc;
        request.rc = {0, 0, 40, 20};
        const LRESULT answer =
            SendMessageW(mainWindow(), WM_NOTIFY, request.hdr.idFrom, reinterpret_cast<LPARAM>(&request));
        EXPECT_EQ(answer, s.paints ? CDRF_SKIPDEFAULT : CDRF_DODEFAULT) << "NM_CUSTOMDRAW for " << s.what;
        EXPECT_EQ(painted(), s.paints) << "NM_CUSTOMDRAW for " << s.what;
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// The focus given back on activation is one of the window's own controls:
// a window of another program that had the focus when the main window was
// told again that it lost it is not.
TEST_F(Win32Guards, OnActivationTheFocusGoesBackOnlyToAControlOfTheWindow) {
    main().setFocus(kStartStop);
    SendMessageW(mainWindow(), WM_ACTIVATE, WA_INACTIVE, 0);
    HWND other = CreateWindowExW(0, L"EDIT", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 30, 200, 100, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    SetFocus(other);
    ASSERT_EQ(GetFocus(), other);
    SendMessageW(mainWindow(), WM_ACTIVATE, WA_INACTIVE, 0);
    SendMessageW(mainWindow(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(GetFocus(), control(kStartStop));
    DestroyWindow(other);
}

}  // namespace
}  // namespace win32test
