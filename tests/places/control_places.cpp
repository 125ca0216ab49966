// control_places SCALE: where the program's windows and controls are, read
// from its own layout tables, for the tests and benchmarks that drive the
// real program with a real mouse and look for ink where a text should be.
// One line each, in pixels at SCALE times 96 dpi, as both backends lay the
// windows out:
//
//   ROLE LEFT TOP WIDTH HEIGHT CENTRE_X CENTRE_Y
//
// A window's line gives its stored place on the screen and the size of its
// client area; a control's line its place in the client area of its window.

#include "forms/layout.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace forms;

struct Place {
    const char* role;  // as the scripts name it
    const platform::Window& (*window)();
    std::string_view control;  // empty: the window itself
};

const Place kPlaces[] = {
    {"main-window", mainWindow, {}},
    {"draw", mainWindow, role::kDraw},
    {"start-stop", mainWindow, role::kStartStop},
    {"speed", mainWindow, role::kSpeed},
    {"shown-name", mainWindow, role::kShownName},
    {"winners-heading", mainWindow, role::kWinnersHeading},
    {"winners", mainWindow, role::kWinners},
    {"add-shown-name", mainWindow, role::kAddShownName},
    {"clear-shown-name", mainWindow, role::kClearShownName},
    {"remove-selected", mainWindow, role::kRemoveSelected},
    {"clear-list", mainWindow, role::kClearList},
    {"export", mainWindow, role::kExport},
    {"open-settings", mainWindow, role::kOpenSettings},
    {"leave", mainWindow, role::kLeave},
    {"settings-window", settingsWindow, {}},
    {"version", settingsWindow, role::kVersionLabel},
    {"download-link", settingsWindow, role::kDownloadLink},
};

const platform::Control* find(const platform::Window& w, std::string_view name) {
    for (const auto& c : w.controls)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    char* end = nullptr;
    const double scale = argc == 2 ? std::strtod(argv[1], &end) : 0.0;
    if (argc != 2 || *end != '\0' || !(scale > 0.0)) {
        std::fprintf(stderr, "usage: control_places SCALE (1 for 96 dpi, 1.5 for 144 dpi, ...)\n");
        return 2;
    }
    for (const auto& p : kPlaces) {
        const auto& window = p.window();
        platform::Rect r = window.rect;
        if (!p.control.empty()) {
            const auto* c = find(window, p.control);
            if (!c) {
                std::fprintf(stderr, "control_places: %s has no control %.*s\n", p.role,
                             static_cast<int>(p.control.size()), p.control.data());
                return 1;
            }
            r = c->rect;
        }
        const auto px = [scale](int twips) { return platform::pixels(twips, scale); };
        const int left = px(r.left), top = px(r.top), width = px(r.width), height = px(r.height);
        // The centre of a window is that of its client area.
        const int x = p.control.empty() ? width / 2 : left + width / 2;
        const int y = p.control.empty() ? height / 2 : top + height / 2;
        std::printf("%s %d %d %d %d %d %d\n", p.role, left, top, width, height, x, y);
    }
}
