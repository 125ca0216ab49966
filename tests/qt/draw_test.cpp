// How the shown name is painted on Qt: from images rendered once a name,
// like Qt's own drawing, and at a pace while names roll.

#include "core/roster.h"
#include "platform/qt/controls.h"
#include "tests/qt/program.h"

#include <QElapsedTimer>

namespace {

using Drawing = Program;

// The shown name is painted from rendered images kept per name: what is on
// screen must follow the text, and look the same each time a name returns.
TEST_F(Drawing, TheNameOnScreenFollowsTheShownName) {
    const auto darkPixels = [](const QImage& image) {
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 96;
        return dark;
    };
    const QImage empty = shownName()->grab().toImage();
    EXPECT_EQ(darkPixels(empty), 0);

    random.values = {fakes::valueFor(1), fakes::valueFor(2), fakes::valueFor(1)};
    click(button(forms::role::kDraw));
    const QImage first = shownName()->grab().toImage();
    click(button(forms::role::kDraw));
    const QImage second = shownName()->grab().toImage();
    click(button(forms::role::kDraw));
    const QImage firstAgain = shownName()->grab().toImage();

    EXPECT_GT(darkPixels(first), 1000) << "a 96 px name leaves plenty of ink";
    EXPECT_NE(first, second);
    EXPECT_EQ(first, firstAgain);

    click(button(forms::role::kClearShownName));
    EXPECT_EQ(shownName()->grab().toImage(), empty);
}

// The shown name is copied from an image rendered once for each name, the
// other labels are drawn by QLabel itself: each must put the same ink in the
// same place as Qt's drawing of that text in a plain label, every roster
// name in the shown name (some hold spaces, some are two characters) and
// every label of both windows, the underlined link among them.
TEST_F(Drawing, LabelsLookAsQtWouldDrawThem) {
    struct Ink {
        double mass = 0, x = 0, y = 0;
    };
    const auto inkOf = [](const QImage& image) {
        Ink ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const double w = 255 - qGray(image.pixel(x, y));
                ink.mass += w;
                ink.x += w * x;
                ink.y += w * y;
            }
        ink.x /= ink.mass;
        ink.y /= ink.mass;
        return ink;
    };
    const auto compare = [&](QLabel* label) {
        QLabel reference(label->text());
        reference.setAttribute(Qt::WA_DontShowOnScreen);
        reference.setFont(label->font());
        reference.setPalette(label->palette());
        reference.setAutoFillBackground(true);
        reference.setAlignment(label->alignment());
        // Qt draws a label that takes the focus (the link) a little
        // otherwise at some scales: its underline falls on another row.
        reference.setFocusPolicy(label->focusPolicy());
        // Taller, so that nothing of Qt's drawing is cut off, with the same
        // centre line.
        constexpr int kMore = 10;
        reference.resize(label->width(), label->height() + 2 * kMore);
        reference.show();
        const QImage image = label->grab().toImage();
        const double ratio = image.devicePixelRatio();
        const Ink ours = inkOf(image);
        Ink qts = inkOf(reference.grab().toImage());
        qts.y -= kMore * ratio;
        SCOPED_TRACE(label->text().toStdString());
        // The text sits on whole pixels; Qt's drawing may fall between them,
        // and rounds a centred line a pixel either way.
        EXPECT_NEAR(ours.mass / qts.mass, 1.0, 0.03);
        EXPECT_NEAR(ours.x, qts.x, 1.5 * ratio);
        EXPECT_NEAR(ours.y, qts.y, 1.5 * ratio);
    };

    for (std::size_t i = 0; i < core::kRoster.size(); ++i) {
        random.values = {fakes::valueFor(static_cast<int>(i) + 1)};
        click(button(forms::role::kDraw));
        compare(shownName());
    }
    int labels = 0;
    for (const char* name : {"Form1", "Form2"})
        for (QLabel* label : form(name)->findChildren<QLabel*>())
            if (label != shownName()) {
                compare(label);
                ++labels;
            }
    EXPECT_EQ(labels, 6);
}

// Counts the paints of a label and keeps the text of the last.
struct PaintLog : QObject {
    int paints = 0;
    QString lastPainted;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            lastPainted = static_cast<QLabel*>(watched)->text();
        }
        return false;
    }
};

// While names roll they change faster than anyone reads them: their changes
// paint at most 30 times a second (once a frame on a slower screen), and
// after the stop the name on screen is the label's text.
TEST_F(Drawing, WhileRollingTheShownNamePaintsAtMostThirtyTimesASecond) {
    PaintLog log;
    shownName()->installEventFilter(&log);
    random.cycle = true;
    random.values = {fakes::valueFor(1), fakes::valueFor(2), fakes::valueFor(3), fakes::valueFor(4)};

    const double paceMs = platform::qt::textPaceMilliseconds(mainWindow()->screen());
    EXPECT_GE(paceMs, 1000.0 / 30 - 0.01);
    QTest::qWait(100);
    QElapsedTimer rolling;
    rolling.start();
    button(forms::role::kStartStop)->click();
    EXPECT_EQ(timer()->timerType(), Qt::PreciseTimer) << "ticks 10 ms apart, not rounded to the coarse timers' 5%";
    QTest::qWait(400);
    button(forms::role::kStartStop)->click();
    const double rolledMs = static_cast<double>(rolling.elapsed());
    EXPECT_GE(random.reseeds, 20) << "ticks 10 ms apart";
    EXPECT_LE(log.paints, static_cast<int>(rolledMs / paceMs) + 2)
        << random.reseeds << " changes in " << rolledMs << " ms";
    EXPECT_EQ(log.lastPainted, shownName()->text());
    shownName()->removeEventFilter(&log);
}

}  // namespace
