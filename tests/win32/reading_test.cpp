// What a screen reader reads on Windows. Active Accessibility names a
// label or a button by its window text, and a list or an edit box, which
// show none, by the static text that comes just before it in the order of
// the windows (GetWindow with GW_HWNDPREV, up to the previous tab stop).

#include "tests/win32/program.h"

#include <oleacc.h>

namespace win32test {
namespace {

using Reading = Program;

// The static text a list or an edit box is named by, or null.
HWND labelBefore(HWND control) {
    for (HWND h = GetWindow(control, GW_HWNDPREV); h; h = GetWindow(h, GW_HWNDPREV)) {
        wchar_t cls[16] = {};
        GetClassNameW(h, cls, 16);
        if (lstrcmpiW(cls, L"STATIC") == 0) return h;
        if (GetWindowLongW(h, GWL_STYLE) & WS_TABSTOP) return nullptr;
    }
    return nullptr;
}

TEST_F(Reading, TheDrawnNameAndTheVersionAreWhatIsRead) {
    press(forms::role::kDraw);
    ASSERT_FALSE(shown().empty());
    EXPECT_EQ(textOf(control(forms::role::kShownName)), shown());
    EXPECT_EQ(textOf(settings().controlWindow(forms::role::kVersionLabel)), forms::kVersion);
}

// The list is read as 中奖名单, not as the drawn name that is laid out
// before it; the speed box with its unit.
TEST_F(Reading, TheListAndTheSpeedBoxAreReadByTheirNames) {
    press(forms::role::kDraw);
    for (const auto& [role, name] :
         {std::pair{forms::role::kWinners, "中奖名单"}, {forms::role::kSpeed, "速度（毫秒）"}}) {
        const std::string context = " (" + std::string(role) + ")";
        const HWND label = labelBefore(control(role));
        ASSERT_NE(label, nullptr) << context;
        EXPECT_EQ(textOf(label), name) << context;
        EXPECT_FALSE(IsWindowVisible(label)) << "a name for screen readers only" << context;
    }
}

}  // namespace
}  // namespace win32test

namespace win32test {
namespace {

// What a screen reader hears of the shown name: the label's text at each
// change of its live region, as a screen reader's hook gets it, out of
// context (from its own process it would be the same), through this
// thread's message loop, so read when the loop next runs.
std::vector<std::string> liveChanges;
void CALLBACK liveRegionChanged(HWINEVENTHOOK, DWORD, HWND h, LONG object, LONG child, DWORD, DWORD) {
    if (object == OBJID_CLIENT && child == CHILDID_SELF) liveChanges.push_back(platform::win32::windowText(h));
}

class LiveRegion : public Program {
public:
    void SetUp() override {
        Program::SetUp();
        liveChanges.clear();
        hook_ = SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                                liveRegionChanged, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(hook_, nullptr);
    }
    void TearDown() override {
        UnhookWinEvent(hook_);
        Program::TearDown();
    }
    std::vector<std::string> heard() {
        pump(30);
        return liveChanges;
    }
    static std::string entry(int k) { return std::string(core::kRoster[static_cast<std::size_t>(k - 1)]); }

private:
    HWINEVENTHOOK hook_ = nullptr;
};

// One change a 抽签, one at 停止 of the name stopped on, none while names
// roll, none for a draw made while they roll, nor for a clear.
TEST_F(LiveRegion, OneChangeADrawAndOneAtTheStopNoneWhileNamesRoll) {
    random.values = {fakes::valueFor(5), fakes::valueFor(43)};
    press(forms::role::kDraw);
    EXPECT_EQ(heard(), (std::vector<std::string>{entry(5)}));
    press(forms::role::kDraw);
    EXPECT_EQ(heard(), (std::vector<std::string>{entry(5), entry(43)}));

    random.values = {fakes::valueFor(1), fakes::valueFor(2), fakes::valueFor(3)};
    random.cycle = true;
    press(forms::role::kStartStop);
    const int before = random.reseeds;
    pump(300);
    EXPECT_GE(random.reseeds - before, 5) << "names rolled";
    press(forms::role::kDraw);
    pump(50);
    EXPECT_EQ(heard().size(), 2u) << "nothing while names roll";
    press(forms::role::kStartStop);
    const auto all = heard();
    ASSERT_EQ(all.size(), 3u) << "one at the stop";
    EXPECT_EQ(all.back(), shown());
    pump(100);
    press(forms::role::kClearShownName);
    EXPECT_EQ(heard().size(), 3u);
}

// Annotations as a stand-in for oleacc's service records them.
struct Annotation {
    HWND window;
    DWORD object, child;
    GUID property;
    VARTYPE type;
    long number;
    std::wstring text;
};
std::vector<Annotation> annotations;
std::vector<HWND> cleared;

class RecordingServices final : public IAccPropServices {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                            AnnoScope) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHwndProp(HWND h, DWORD object, DWORD child, MSAAPROPID property,
                                          VARIANT value) override {
        annotations.push_back({h, object, child, property, value.vt, value.vt == VT_I4 ? value.lVal : 0, {}});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetHwndPropStr(HWND h, DWORD object, DWORD child, MSAAPROPID property,
                                             LPCWSTR text) override {
        annotations.push_back({h, object, child, property, VT_LPWSTR, 0, text});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                                AnnoScope) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ClearHwndProps(HWND h, DWORD, DWORD, const MSAAPROPID*, int) override {
        cleared.push_back(h);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**, DWORD*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*, DWORD*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                                 AnnoScope) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*, DWORD*) override {
        return E_NOTIMPL;
    }
};
RecordingServices recording;
bool serviceMissing = false;
constexpr CLSID kAccPropServices = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID kRole = {0xcb905ff2, 0x7bd1, 0x4c05, {0xb3, 0xc8, 0xe6, 0xc2, 0x41, 0x36, 0x4d, 0x70}};
constexpr GUID kDefaultAction = {0x180c072b, 0xc27f, 0x43c7, {0x99, 0x22, 0xf6, 0x35, 0x62, 0xa4, 0x63, 0x2b}};
constexpr GUID kLiveSetting = {0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};

using CoCreateInstanceFn = HRESULT(WINAPI*)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*);
CoCreateInstanceFn realCoCreateInstance = nullptr;
HRESULT WINAPI recordingCoCreateInstance(REFCLSID cls, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* out) {
    if (!IsEqualGUID(cls, kAccPropServices)) return realCoCreateInstance(cls, outer, context, iid, out);
    *out = nullptr;
    if (serviceMissing) return REGDB_E_CLASSNOTREG;  // as where oleacc.dll has no such class
    *out = &recording;
    return S_OK;
}

// The program's windows built with the annotation service stood in for.
class Annotations : public testing::Test {
public:
    void SetUp() override {
        annotations.clear();
        cleared.clear();
        void* real =
            replaceImport("ole32.dll", "CoCreateInstance", reinterpret_cast<void*>(&recordingCoCreateInstance));
        ASSERT_NE(real, nullptr) << "the program asks ole32.dll for the service";
        if (real != reinterpret_cast<void*>(&recordingCoCreateInstance))
            realCoCreateInstance = reinterpret_cast<CoCreateInstanceFn>(real);
    }
    void TearDown() override {
        replaceImport("ole32.dll", "CoCreateInstance", reinterpret_cast<void*>(realCoCreateInstance));
        serviceMissing = false;
    }
    static bool has(HWND h, const GUID& property, long number, const wchar_t* text = nullptr) {
        for (const Annotation& a : annotations)
            if (a.window == h && IsEqualGUID(a.property, property) && a.object == static_cast<DWORD>(OBJID_CLIENT) &&
                a.child == CHILDID_SELF && (text ? a.text == text : (a.type == VT_I4 && a.number == number)))
                return true;
        return false;
    }
};

// The drawn name is a polite live region, the download link a link that
// opens; nothing else is annotated, and each annotation comes off before
// its window goes.
TEST_F(Annotations, TheDrawnNameIsAPoliteLiveRegionAndTheDownloadLinkALink) {
    auto toolkit = platform::win32::makeToolkit();
    fakes::Random random{{fakes::valueFor(1)}};
    fakes::UrlOpener urls;
    forms::App app(*toolkit, forms::Services{random, toolkit->messageBox(), urls, {"C:\\", {}}});
    app.start();
    auto& main = static_cast<platform::win32::Win32Form&>(*app.mainForm());
    auto& settings = static_cast<platform::win32::Win32Form&>(app.settings());
    const HWND name = main.controlWindow(forms::role::kShownName);
    const HWND link = settings.controlWindow(forms::role::kDownloadLink);
    EXPECT_TRUE(has(name, kLiveSetting, 1)) << "LiveSetting Polite";
    EXPECT_TRUE(has(link, kRole, ROLE_SYSTEM_LINK));
    EXPECT_TRUE(has(link, kDefaultAction, 0, L"打开"));
    EXPECT_EQ(annotations.size(), 3u);
    app.settings();
    SendMessageW(reinterpret_cast<HWND>(settings.nativeHandle()), WM_CLOSE, 0, 0);
    EXPECT_EQ(cleared, std::vector<HWND>{link}) << "the link's, as its window closes";
    SendMessageW(reinterpret_cast<HWND>(main.nativeHandle()), WM_CLOSE, 0, 0);
    EXPECT_EQ(cleared, (std::vector<HWND>{link, name}));
    pump(20);
}

// Without the service (a Windows that has no such class), the program
// draws, rolls and opens the link as ever, and still tells of each draw.
TEST_F(Annotations, WithoutTheServiceNothingFails) {
    serviceMissing = true;
    auto toolkit = platform::win32::makeToolkit();
    fakes::Random random{{fakes::valueFor(7)}};
    fakes::UrlOpener urls;
    forms::App app(*toolkit, forms::Services{random, toolkit->messageBox(), urls, {"C:\\", {}}});
    app.start();
    auto& main = static_cast<platform::win32::Win32Form&>(*app.mainForm());
    SendMessageW(main.controlWindow(forms::role::kDraw), BM_CLICK, 0, 0);
    EXPECT_EQ(app.mainForm()->label(forms::role::kShownName).text(), std::string(core::kRoster[6]));
    SendMessageW(main.controlWindow(forms::role::kOpenSettings), BM_CLICK, 0, 0);
    Program::clickOn(
        static_cast<platform::win32::Win32Form&>(app.settings()).controlWindow(forms::role::kDownloadLink));
    EXPECT_EQ(urls.opened.size(), 1u);
    EXPECT_TRUE(annotations.empty());
    pump(20);
}

}  // namespace
}  // namespace win32test
