#include "windows/app.h"

#include "core/draw.h"
#include "core/export.h"
#include "core/rolling.h"
#include "core/winners.h"
#include "windows/build_settings.h"
#include "windows/layout.h"

#include <string>

namespace windows {

App::App(platform::Toolkit& toolkit, Services services) : toolkit_(toolkit), services_(std::move(services)) {}

App::~App() = default;

void App::start() {
    loadMain();
    onMainLoad();
    form1_->show();
    form1_->setFocus("Command1");
}

platform::Form& App::settings() {
    if (!form2_) {
        form2_ = toolkit_.load(settingsWindow());
        // Closing the settings window unloads it; "设置" loads it afresh.
        form2_->onClose([this] { unloadSettings(); });
        // "点击下载": one request to open the download page a click. Whether
        // the page opened is not the program's concern.
        form2_->onEvent("Label4", [this] { services_.urlOpener.open(form2_->nativeHandle(), kDownloadUrl); });
    }
    return *form2_;
}

void App::loadMain() {
    form1_ = toolkit_.load(mainWindow());
    platform::Form& f = *form1_;

    // A single draw and a tick of the rolling draw run the same draw; the
    // add button and a click on the shown name the same add.
    const auto draw = [this] { core::draw(services_.random, form1_->label("Label2")); };
    const auto add = [this] { core::addShownName(form1_->label("Label2"), form1_->listBox("List1")); };
    f.onEvent("Command1", draw);
    f.onEvent("Timer1", draw);
    f.onEvent("Command8", [this] {
        core::toggleRolling(form1_->button("Command8"), form1_->textBox("Text1"), form1_->timer("Timer1"));
    });
    f.onEvent("Command5", add);
    f.onEvent("Label2", add);
    f.onEvent("Command3", [this] { core::removeSelected(form1_->listBox("List1")); });
    f.onEvent("Command2", [this] { core::clearList(form1_->listBox("List1")); });
    f.onEvent("Command6", [this] { core::clearShownName(form1_->label("Label2")); });
    f.onEvent("Command9", [this] {
        core::exportList(form1_->listBox("List1"), services_.exportFolder, services_.messageBox);
    });
    f.onEvent("Command4", [this] { settings().show(); });
    f.onEvent("Command7", [this] { unloadMain(); });
    f.onClose([this] { unloadMain(); });
}

// The title is built from the settings window's version label, so the
// version is written in one place only.
void App::onMainLoad() {
    const std::string version = settings().label("Label2").text();
    form1_->setTitle(std::string("青禾") + "抽签" + " V" + version);
}

// Leaving: the main window goes, and with it the program, even while the
// settings window is open.
void App::unloadMain() {
    form1_.reset();
    form2_.reset();
    toolkit_.quit();
}

void App::unloadSettings() { form2_.reset(); }

}  // namespace windows
