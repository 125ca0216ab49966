#pragma once
// The running program: its two windows, start-up, and which handler runs on
// which control event. All state lives in the controls.

#include "core/export.h"
#include "platform/platform.h"

#include <memory>
#include <string>

namespace forms {

// What the handlers use beyond the controls. Tests put fakes here.
struct Services {
    platform::Random& random;
    platform::MessageBox& messageBox;
    platform::UrlOpener& urlOpener;
    core::ExportFolders exportFolders;  // the program's, then the documents folder
};

class App {
public:
    App(platform::Toolkit& toolkit, Services services);
    ~App();

    // Builds the main window, runs its Load (which loads the settings window
    // hidden to read the version), shows it with the focus on "抽签".
    void start();

    // The windows while they are loaded; nullptr otherwise.
    platform::Form* mainForm() { return form1_.get(); }
    platform::Form* settingsForm() { return form2_.get(); }

    // The settings window, loaded hidden with its stored texts if it is not.
    platform::Form& settings();

private:
    void loadMain();
    void onMainLoad();
    void unloadMain();
    void unloadSettings();

    platform::Toolkit& toolkit_;
    Services services_;
    std::unique_ptr<platform::Form> form1_;
    std::unique_ptr<platform::Form> form2_;
};

}  // namespace forms
