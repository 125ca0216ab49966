// The floor for the rolling draw: a bare Qt 6 Widgets window whose one 96 px
// CJK label gets a new name every 10 ms for 5 s. Prints its CPU time over
// the wall time, measured as the program's is.

#include "bench/process_cpu.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QTimer>

#include <chrono>
#include <cstdio>

int main() {
    int argc = 1;
    char name[] = "minimal";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QLabel label;
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(96);
    label.setFont(font);
    label.setAlignment(Qt::AlignCenter);
    label.resize(321, 153);
    label.show();

    const QStringList names = {QStringLiteral("王子涵"), QStringLiteral("李欣怡"), QStringLiteral("吴  迪"),
                               QStringLiteral("张浩然"), QStringLiteral("刘雨桐")};
    int next = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] { label.setText(names[next++ % names.size()]); });

    double cpuStart = 0;
    std::chrono::steady_clock::time_point wallStart;
    QTimer::singleShot(500, Qt::PreciseTimer, &label, [&] {
        cpuStart = bench::cpuSeconds();
        wallStart = std::chrono::steady_clock::now();
        tick.start();
        QTimer::singleShot(5000, Qt::PreciseTimer, &label, [&] {
            tick.stop();
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            std::printf("minimal_rolling_cpu_pct %.2f\n", 100.0 * (bench::cpuSeconds() - cpuStart) / wall);
            QCoreApplication::exit(0);
        });
    });
    return QApplication::exec();
}
