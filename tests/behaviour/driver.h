#pragma once
// What a teacher does with the program and what they see, in terms that hold
// on every backend. Each backend's tests drive the real program on its real
// controls through one of these: Qt's widgets offscreen, the Win32 controls
// under Wine. The table of behaviours (table.h) is written against it once.

#include "tests/fakes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace behaviour {

// A message box as it was shown.
struct Box {
    std::string text;
    std::string title;
};

// Enter is the main keyboard's, KeypadEnter the number pad's.
enum class Key { Space, Tab, Enter, KeypadEnter };

class Driver {
public:
    virtual ~Driver() = default;

    // The draws the program will make, one value a draw.
    virtual fakes::Random& random() = 0;

    // A button of the main window, by its role, clicked with the mouse.
    virtual void press(std::string_view role) = 0;
    // The left button pressed on the shown name and released on it.
    virtual void clickShownName() = 0;
    // A double click on the shown name, as the system delivers one.
    virtual void doubleClickShownName() = 0;
    // A click of the right button on it.
    virtual void rightClickShownName() = 0;
    // The left button pressed on it, dragged off it and released there.
    virtual void pressShownNameReleaseOff() = 0;
    // A key pressed and released on the control that has the focus.
    virtual void key(Key key) = 0;
    // The same in the settings window, once it is the active window.
    virtual void keyInSettings(Key key) = 0;
    // The focus put on a control of the main window, by its role, as a
    // click or Tab would put it there.
    virtual void focus(std::string_view role) = 0;
    // The speed box's text replaced by typing `text` into it.
    virtual void typeSpeed(std::string_view text) = 0;
    // An entry of the list clicked with the mouse.
    virtual void selectEntry(int index) = 0;
    // The program runs for this long, its timers ticking.
    virtual void wait(int milliseconds) = 0;

    // The shown name's texts as they were painted, oldest first, since the
    // program started; the last is what is on screen.
    virtual std::vector<std::string> painted() = 0;
    std::string onScreen() {
        const auto all = painted();
        return all.empty() ? std::string() : all.back();
    }
    virtual std::string caption(std::string_view role) = 0;
    virtual std::string speedText() = 0;
    virtual std::string mainTitle() = 0;
    virtual std::vector<std::string> entries() = 0;
    virtual int selectedEntry() = 0;  // -1: none
    // The role of the main window's control that has the focus; empty for none.
    virtual std::string focused() = 0;
    // The same for the settings window, once it is the active window.
    virtual std::string focusedInSettings() = 0;
    // How many times the download page was asked to open.
    virtual int pagesOpened() = 0;
    // The rolling timer as the program set it.
    virtual int timerInterval() = 0;
    virtual bool timerRunning() = 0;

    // The list file beside the program: its bytes, or nothing where there is no file.
    virtual std::optional<std::string> listFile() = 0;
    // A folder put where the list file goes, so that an export cannot write it.
    virtual void blockListFile() = 0;
    // The program's folder, as a message names it.
    virtual std::string programFolder() = 0;
    // Text in the system's ANSI code page, converted independently of the program.
    virtual std::string ansi(std::string_view text) = 0;
    // Every box shown since the program started, each answered with OK.
    virtual std::vector<Box> boxes() = 0;

    // The settings window: how many are open and shown, its version label,
    // and its close box.
    virtual int settingsWindowsShown() = 0;
    virtual bool settingsLoaded() = 0;
    virtual std::string settingsVersion() = 0;
    virtual void closeSettings() = 0;

    // The program's event loop runs while 退出 is pressed (or the main
    // window's close box clicked); true when the loop ended because the
    // program quit, with both windows gone.
    virtual bool leave(bool byCloseBox) = 0;
};

}  // namespace behaviour
