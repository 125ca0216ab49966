// The rolling draw in the real program: the real Qt timer and label at the
// fastest pace for 5 s. Prints the draws seen against those asked for, and
// the process's CPU time over the wall time.

#include "platform/platform.h"
#include "platform/qt/qt_toolkit.h"
#include "windows/app.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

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

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct NoMessages : platform::MessageBox {
    void show(std::string_view, std::string_view) override {}
};
struct NoPages : platform::UrlOpener {
    void open(std::uintptr_t, std::string_view) override {}
};

}  // namespace

int main() {
    constexpr int kIntervalMs = 10;
    constexpr int kSeconds = 5;
    const auto toolkit = platform::qt::makeToolkit();
    CountingRandom random;
    NoMessages messages;
    NoPages pages;
    windows::App app(*toolkit, {random, messages, pages, std::filesystem::temp_directory_path()});
    app.start();

    QWidget* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Form1")) form = w;
    auto* startStop = form->findChild<QPushButton*>(QStringLiteral("Command8"));
    form->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QString::number(kIntervalMs));

    double cpuStart = 0;
    std::chrono::steady_clock::time_point wallStart;
    // Let start-up settle, then roll.
    QTimer::singleShot(500, Qt::PreciseTimer, form, [&] {
        cpuStart = cpuSeconds();
        wallStart = std::chrono::steady_clock::now();
        random.draws = 0;
        startStop->click();
        QTimer::singleShot(kSeconds * 1000, Qt::PreciseTimer, form, [&] {
            startStop->click();
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            const double cpu = cpuSeconds() - cpuStart;
            // Draws asked for: one an interval over the time it really rolled.
            std::printf("rolling_draws %ld\nrolling_requested %.0f\nrolling_cpu_pct %.2f\n", random.draws,
                        wall * 1000.0 / kIntervalMs, 100.0 * cpu / wall);
            QCoreApplication::exit(0);
        });
    });
    return toolkit->run();
}
