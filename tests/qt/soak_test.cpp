// Long and hurried use of the rolling draw through the real Qt widgets.

#include "tests/qt/program.h"

#include <QTimerEvent>

#include <fstream>
#include <string>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

long residentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

using Soak = Program;

// Ticks of the rolling draw's own timer, delivered as fast as they can be
// handled rather than every 10 ms, with the window repainted every `paintEvery`.
void tick(QTimer* timer, long count, long paintEvery = 100) {
    for (long i = 0; i < count; ++i) {
        QTimerEvent event(timer->timerId());
        QCoreApplication::sendEvent(timer, &event);
        if (i % paintEvery == paintEvery - 1) QCoreApplication::processEvents();
    }
}

TEST_F(Soak, AMillionTicksLeaveMemoryWhereTheFirstThousandPutIt) {
    random.logging = false;
    random.cycle = true;
    random.values.clear();
    for (int k = 1; k <= 43; ++k) random.values.push_back(fakes::valueFor((k * 17) % 43 + 1));

    // Every name drawn and painted at least once, so that each has its
    // image: while rolling, the window paints the shown name at most 30
    // times a second and these ticks come far faster.
    for (int k = 0; k < 43; ++k) {
        button(forms::role::kDraw)->click();
        shownName()->grab();
    }
    click(button(forms::role::kStartStop));
    ASSERT_TRUE(timer()->isActive());
    tick(timer(), 1000, 1);
    const long afterThousand = residentKiB();
    const long total = kAddressSanitizer ? 100'000 : 1'000'000;  // the sanitizer makes each tick far slower
    tick(timer(), total - 1000);
    const long afterAll = residentKiB();
    click(button(forms::role::kStartStop));

    EXPECT_GE(random.reseeds, total) << "every tick drew once (the running timer adds a few of its own)";
    if (kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer holds freed memory in quarantine, so RSS says nothing here";
    // 1 MiB: room for the allocator's own bookkeeping, nothing that grows with ticks.
    EXPECT_LE(afterAll - afterThousand, 1024)
        << "KiB after 1000 ticks: " << afterThousand << ", after all: " << afterAll;
}

// At the fastest pace, with ticks already queued behind the click, "停止"
// stops at once: no queued tick draws, and the name showing stays.
TEST_F(Soak, StopUnderLoadStopsAtOnceOnTheNameShowing) {
    random.logging = false;
    random.cycle = true;
    random.values = {fakes::valueFor(1), fakes::valueFor(2), fakes::valueFor(3)};
    speedBox()->setText(QStringLiteral("0"));  // the fastest pace there is

    click(button(forms::role::kStartStop));
    ASSERT_EQ(timer()->interval(), 10);
    tick(timer(), 500);
    const int timerId = timer()->timerId();
    for (int i = 0; i < 1000; ++i) QCoreApplication::postEvent(timer(), new QTimerEvent(timerId));

    const QString showing = shownName()->text();
    const int draws = random.reseeds;
    click(button(forms::role::kStartStop));
    QCoreApplication::processEvents();
    QTest::qWait(50);

    EXPECT_EQ(random.reseeds, draws) << "a tick drew after the stop";
    EXPECT_EQ(shownName()->text(), showing);
    EXPECT_EQ(button(forms::role::kStartStop)->text(), QStringLiteral("开始"));
}

}  // namespace
