#pragma once
// For the start-up benchmark: once a window has painted its first frame,
// print the moment (CLOCK_MONOTONIC) and the process's peak memory, then end.

class QWidget;

namespace bench {

void quitAfterFirstFrame(QWidget* window);

}  // namespace bench
