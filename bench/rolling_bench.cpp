// The rolling draw in the real program: the real Qt timer and label at the
// fastest pace for 5 s. Prints the draws seen against those asked for, and
// the process's CPU time over the wall time.

#include "bench/process_cpu.h"
#include "forms/app.h"
#include "forms/layout.h"
#include "platform/platform.h"
#include "platform/qt/qt_toolkit.h"
#include "tests/fakes.h"

#include <filesystem>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace {

// The real generator, counting the draws.
struct CountingRandom : platform::Random {
    std::unique_ptr<platform::Random> real = platform::makeSystemRandom();
    long draws = 0;
    void reseedFromClock() override {
        ++draws;
        real->reseedFromClock();
    }
    float next() override { return real->next(); }
};

}  // namespace

int main() {
    constexpr int kIntervalMs = 10;
    constexpr int kSeconds = 5;
    const auto toolkit = platform::qt::makeToolkit();
    CountingRandom random;
    fakes::MessageBox messages;
    fakes::UrlOpener pages;
    forms::App app(*toolkit, {random, messages, pages, std::filesystem::temp_directory_path().string()});
    app.start();

    QWidget* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(forms::role::kMainWindow)) form = w;
    auto* startStop = form->findChild<QPushButton*>(QLatin1String(forms::role::kStartStop));
    form->findChild<QLineEdit*>(QLatin1String(forms::role::kSpeed))->setText(QString::number(kIntervalMs));

    double cpuStart = 0;
    std::chrono::steady_clock::time_point wallStart;
    // Let start-up settle, then roll.
    QTimer::singleShot(500, Qt::PreciseTimer, form, [&] {
        cpuStart = bench::cpuSeconds();
        wallStart = std::chrono::steady_clock::now();
        random.draws = 0;
        startStop->click();
        QTimer::singleShot(kSeconds * 1000, Qt::PreciseTimer, form, [&] {
            startStop->click();
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            const double cpu = bench::cpuSeconds() - cpuStart;
            // Draws asked for: one an interval over the time it really rolled.
            std::printf("rolling_draws %ld\nrolling_requested %.0f\nrolling_cpu_pct %.2f\n", random.draws,
                        wall * 1000.0 / kIntervalMs, 100.0 * cpu / wall);
            QCoreApplication::exit(0);
        });
    });
    return toolkit->run();
}
