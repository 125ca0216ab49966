#include "forms/app.h"

#include "core/draw.h"
#include "core/export.h"
#include "core/rolling.h"
#include "core/winners.h"
#include "forms/build_settings.h"
#include "forms/layout.h"

#include <string>

namespace forms {
namespace {

constexpr std::string_view kBoxTitle = "提示";
// What happened, then what to do; the address follows on a line of its
// own, which the teacher can select and copy.
constexpr std::string_view kPageNotOpened = "无法打开下载页面。\n请在浏览器的地址栏中输入以下网址：";

}  // namespace

App::App(platform::Toolkit& toolkit, Services services) : toolkit_(toolkit), services_(std::move(services)) {}

App::~App() = default;

void App::start() {
    loadMain();
    onMainLoad();
    form1_->show();
    form1_->setFocus(role::kDraw);
}

platform::Form& App::settings() {
    if (!form2_) {
        form2_ = toolkit_.load(settingsWindow());
        // Closing the settings window unloads it; "设置" loads it afresh.
        form2_->onClose([this] { unloadSettings(); });
        // "点击下载": one request to open the download page a click. Where
        // the system says it cannot open it, at once or later, the teacher
        // gets the address to type into a browser, in a warning box over
        // the settings window, or over the main window where the settings
        // window has been closed meanwhile.
        form2_->onEvent(role::kDownloadLink, [this] {
            services_.urlOpener.open(form2_->nativeHandle(), kDownloadUrl, [this] {
                platform::Form* over = form2_ ? form2_.get() : form1_.get();
                services_.messageBox.show(std::string(kPageNotOpened) + "\n" + std::string(kDownloadUrl), kBoxTitle,
                                          platform::BoxKind::Warning, over ? over->nativeHandle() : 0);
            });
        });
    }
    return *form2_;
}

void App::loadMain() {
    form1_ = toolkit_.load(mainWindow());
    platform::Form& f = *form1_;

    // A single draw and a tick of the rolling draw run the same draw; the
    // add button and a click on the shown name the same add.
    const auto shownName = [this]() -> platform::Label& { return form1_->label(role::kShownName); };
    const auto winners = [this]() -> platform::ListBox& { return form1_->listBox(role::kWinners); };
    const auto draw = [this, shownName] { core::draw(services_.random, shownName()); };
    const auto add = [shownName, winners] { core::addShownName(shownName(), winners()); };
    const auto rolling = [this] { return form1_->timer(role::kRollingTimer).enabled(); };
    // A screen reader hears the name a single draw shows, and the name a
    // roll stops on: not every name that rolls past, nor a draw made while
    // names roll, which the next tick replaces at once.
    f.onEvent(role::kDraw, [draw, shownName, rolling] {
        draw();
        if (!rolling()) shownName().announce();
    });
    f.onEvent(role::kRollingTimer, draw);
    // While names roll the shown name paints at the pace of a screen, not
    // at every tick; at the stop the name on screen stays.
    f.onEvent(role::kStartStop, [this, shownName] {
        platform::Timer& timer = form1_->timer(role::kRollingTimer);
        const bool wasRolling = timer.enabled();
        core::toggleRolling(form1_->button(role::kStartStop), form1_->textBox(role::kSpeed), timer);
        shownName().setPaced(timer.enabled());
        if (wasRolling && !timer.enabled()) shownName().announce();
    });
    f.onEvent(role::kAddShownName, add);
    f.onEvent(role::kShownName, add);
    f.onEvent(role::kRemoveSelected, [winners] { core::removeSelected(winners()); });
    f.onEvent(role::kClearList, [winners] { core::clearList(winners()); });
    f.onEvent(role::kClearShownName, [shownName] { core::clearShownName(shownName()); });
    // The box is owned by the window whose button was pressed.
    f.onEvent(role::kExport, [this, winners] {
        core::exportList(winners(), services_.exportFolders, services_.messageBox, platform::CodePage::Ansi,
                         form1_->nativeHandle());
    });
    // The settings window comes up with the focus on 点击下载, its one
    // control, so that Enter or the space bar opens the page.
    f.onEvent(role::kOpenSettings, [this] {
        platform::Form& s = settings();
        s.show();
        s.setFocus(role::kDownloadLink);
    });
    f.onEvent(role::kLeave, [this] { unloadMain(); });
    f.onClose([this] { unloadMain(); });
}

// The title is built from the settings window's version label, so the
// version is written in one place only.
void App::onMainLoad() {
    const std::string version = settings().label(role::kVersionLabel).text();
    form1_->setTitle("青禾抽签 V" + version);
}

// Leaving: the main window goes, and with it the program, even while the
// settings window is open.
void App::unloadMain() {
    form1_.reset();
    form2_.reset();
    toolkit_.quit();
}

void App::unloadSettings() { form2_.reset(); }

}  // namespace forms
