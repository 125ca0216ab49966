#include "platform/win32/accessibility.h"

#include <objbase.h>
#include <oleacc.h>

namespace platform::win32 {
namespace {

// The identifiers, as Microsoft's headers give them (oleacc.h and
// UIAutomationClient.h); written out here so that no GUID library is
// linked in for them.
constexpr CLSID kAccPropServices = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr IID kIAccPropServices = {0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr GUID kRole = {0xcb905ff2, 0x7bd1, 0x4c05, {0xb3, 0xc8, 0xe6, 0xc2, 0x41, 0x36, 0x4d, 0x70}};
constexpr GUID kDefaultAction = {0x180c072b, 0xc27f, 0x43c7, {0x99, 0x22, 0xf6, 0x35, 0x62, 0xa4, 0x63, 0x2b}};
constexpr GUID kLiveSetting = {0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr long kPolite = 1;                   // LiveSetting's Polite
constexpr DWORD kLiveRegionChanged = 0x8019;  // EVENT_OBJECT_LIVEREGIONCHANGED

// The annotation service, on the user-interface thread, where the toolkit
// has started COM; empty where it cannot be had. Annotations live on in
// oleacc.dll once set, so it is let go at once.
class Services {
public:
    Services() {
        void* s = nullptr;
        if (SUCCEEDED(CoCreateInstance(kAccPropServices, nullptr, CLSCTX_INPROC_SERVER, kIAccPropServices, &s)))
            s_ = static_cast<IAccPropServices*>(s);
    }
    ~Services() {
        if (s_) s_->Release();
    }
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    IAccPropServices* operator->() const { return s_; }
    explicit operator bool() const { return s_ != nullptr; }

private:
    IAccPropServices* s_ = nullptr;
};

}  // namespace

void annotateLink(HWND label) {
    const Services s;
    if (!s) return;
    VARIANT link;
    link.vt = VT_I4;
    link.lVal = ROLE_SYSTEM_LINK;
    s->SetHwndProp(label, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kRole, link);
    s->SetHwndPropStr(label, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kDefaultAction, L"\x6253\x5f00");  // 打开
}

void annotateLiveRegion(HWND label) {
    const Services s;
    if (!s) return;
    VARIANT polite;
    polite.vt = VT_I4;
    polite.lVal = kPolite;
    s->SetHwndProp(label, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kLiveSetting, polite);
}

void clearAnnotations(HWND label) {
    const Services s;
    if (!s) return;
    const GUID all[] = {kRole, kDefaultAction, kLiveSetting};
    s->ClearHwndProps(label, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, all, 3);
}

void announceLiveRegion(HWND label) { NotifyWinEvent(kLiveRegionChanged, label, OBJID_CLIENT, CHILDID_SELF); }

}  // namespace platform::win32
