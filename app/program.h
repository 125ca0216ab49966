#pragma once
// The whole program on the backend it was built with, as main() runs it. `started` runs once
// the main window is shown, before the event loop; benchmarks hook in there.

#include <functional>

namespace app {

int run(const std::function<void()>& started = {});

}  // namespace app
