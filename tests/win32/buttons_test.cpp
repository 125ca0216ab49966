// The push buttons and the shown name as the window paints them, read back
// from the screen they were painted on: a white face beside the caption
// whatever the theme (run.sh runs these with Wine's theme on and with it
// off), a visible edge, a pressed look, and every click of a quick pair
// counted; a name that leaves nothing of the one before it.

#include "tests/win32/program.h"

namespace win32test {
namespace {

// The pixels of a control as it is painted now.
struct Picture {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// What the control shows now, as it was painted last.
Picture onScreen(HWND h) {
    RECT r;
    GetClientRect(h, &r);
    Picture p{r.right, r.bottom, {}};
    HDC window = GetDC(h);
    HDC copy = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateCompatibleBitmap(window, p.width, p.height);
    HGDIOBJ old = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, p.width, p.height, window, 0, 0, SRCCOPY);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) p.pixels.push_back(GetPixel(copy, x, y));
    SelectObject(copy, old);
    DeleteObject(bitmap);
    DeleteDC(copy);
    ReleaseDC(h, window);
    return p;
}

// The control painted again as a whole, erased first.
Picture grab(HWND h) {
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return onScreen(h);
}

bool isInk(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 160; }

// The caption's width in the button's own font.
int captionWidth(HWND button) {
    const std::wstring caption = wide(Program::textOf(button));
    HDC dc = GetDC(button);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(button, dc);
    return size.cx;
}

std::string rgb(COLORREF c) {
    return "(" + std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," +
           std::to_string(GetBValue(c)) + ")";
}

// The face left and right of the caption, clear of the edge and the focus
// rectangle: its colour where it is one colour, and how many of its pixels
// are not.
struct Face {
    COLORREF colour;
    int others;
};
Face faceBesideCaption(HWND button, const Picture& p) {
    const int caption = captionWidth(button);
    const int captionLeft = (p.width - caption) / 2 - 2, captionRight = (p.width + caption) / 2 + 3;
    constexpr int kInset = 5;  // past the edge and the focus rectangle
    const COLORREF first = p.at(kInset, p.height / 2);
    int others = 0;
    for (int y = kInset; y < p.height - kInset; ++y)
        for (int x = kInset; x < p.width - kInset; ++x)
            if ((x < captionLeft || x >= captionRight) && p.at(x, y) != first) ++others;
    return {first, others};
}

std::vector<std::string_view> buttonRoles() {
    std::vector<std::string_view> roles;
    for (const platform::Control& c : forms::mainWindow().controls)
        if (c.kind == platform::ControlKind::Button) roles.push_back(c.name);
    return roles;
}

using Win32Buttons = Program;

TEST_F(Win32Buttons, EveryFaceIsWhiteBesideItsCaptionWithAVisibleEdgeAndTheCaptionInIt) {
    const std::vector<std::string_view> roles = buttonRoles();
    ASSERT_EQ(roles.size(), 9u);
    for (const std::string_view role : roles) {
        HWND button = control(role);
        const Picture p = grab(button);
        ASSERT_GT(p.width, 20) << role;
        const Face face = faceBesideCaption(button, p);
        EXPECT_EQ(face.colour, RGB(255, 255, 255)) << role << " " << textOf(button) << ": " << rgb(face.colour);
        EXPECT_EQ(face.others, 0) << role << " " << textOf(button) << ": not one colour beside its caption";
        // The edge: darker than the face on every side.
        for (const POINT edge : {POINT{0, p.height / 2}, POINT{p.width - 1, p.height / 2}, POINT{p.width / 2, 0},
                                 POINT{p.width / 2, p.height - 1}}) {
            const COLORREF c = p.at(edge.x, edge.y);
            EXPECT_LT(GetRValue(c) + GetGValue(c) + GetBValue(c), 3 * 200) << role << " edge " << rgb(c);
        }
        // The caption: ink in the middle.
        int ink = 0;
        for (int y = 5; y < p.height - 5; ++y)
            for (int x = 5; x < p.width - 5; ++x) ink += isInk(p.at(x, y));
        EXPECT_GE(ink, 10) << role << ": no caption drawn";
    }
}

TEST_F(Win32Buttons, APressLooksPressedAndTheFaceIsWhiteAgainAfter) {
    for (const std::string_view role : {forms::role::kDraw, forms::role::kExport}) {
        HWND button = control(role);
        SendMessageW(button, BM_SETSTATE, TRUE, 0);
        const Face pressed = faceBesideCaption(button, grab(button));
        SendMessageW(button, BM_SETSTATE, FALSE, 0);
        const Face released = faceBesideCaption(button, grab(button));
        EXPECT_NE(pressed.colour, RGB(255, 255, 255)) << role << " pressed";
        EXPECT_EQ(pressed.others, 0) << role << " pressed";
        EXPECT_EQ(released.colour, RGB(255, 255, 255)) << role << " released: " << rgb(released.colour);
    }
}

// Windows sends the second click of a quick pair as a double click: both
// are presses of the button, and both draw.
TEST_F(Win32Buttons, TwoQuickClicksOnTheDrawButtonDrawTwice) {
    random.values = {fakes::valueFor(3), fakes::valueFor(8)};
    HWND draw = control(forms::role::kDraw);
    for (const UINT message : {UINT{WM_LBUTTONDOWN}, UINT{WM_LBUTTONUP}, UINT{WM_LBUTTONDBLCLK}, UINT{WM_LBUTTONUP}})
        PostMessageW(draw, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(10, 10));
    pump(100);
    EXPECT_EQ(random.reseeds, 2);
    EXPECT_EQ(shown(), std::string(core::kRoster[7]));
}

// Each name the label is given is painted over the one before it, which
// the label paints itself, with no erase of the window's: what the screen
// shows after each change is what a whole repaint of the label shows.
TEST_F(Win32Buttons, TheShownNameLeavesNothingOfTheNameBeforeIt) {
    HWND label = control(forms::role::kShownName);
    platform::Label& name = main().label(forms::role::kShownName);
    struct Step {
        const char* what;
        std::string_view text;
    };
    for (const Step& step : {Step{"a name", core::kRoster[0]}, Step{"another name", core::kRoster[12]},
                             Step{"a name with a gap in it", core::kRoster[9]}, Step{"cleared", ""}}) {
        name.setText(step.text);
        const Picture now = onScreen(label);
        const Picture whole = grab(label);
        ASSERT_EQ(now.pixels.size(), whole.pixels.size());
        int differing = 0, ink = 0;
        for (std::size_t i = 0; i < now.pixels.size(); ++i) {
            differing += now.pixels[i] != whole.pixels[i];
            ink += isInk(now.pixels[i]);
        }
        EXPECT_EQ(differing, 0) << step.what << ": pixels that a whole repaint shows otherwise";
        EXPECT_EQ(ink > 0, !step.text.empty()) << step.what << ": " << ink << " pixels of ink";
    }
}

}  // namespace
}  // namespace win32test
