// Both windows fit their screen: at the screen's scale where they fit, and
// otherwise laid out smaller, geometry and fonts together, so that nothing
// is cut off (scale 2 on a small screen). Run at scale 1 and at scale 2.

#include "tests/qt/program.h"

#include <QScreen>
#include <QStyle>

namespace {

using Layout = Program;

TEST_F(Layout, BothWindowsLieOnTheirScreenLaidOutAtOneScale) {
    click(button(forms::role::kOpenSettings));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settingsWindow()));
    for (const platform::Window* description : {&forms::mainWindow(), &forms::settingsWindow()}) {
        SCOPED_TRACE(std::string(description->name));
        QWidget* window = form(description->name);
        const QRect work = window->screen()->availableGeometry();
        // The frame is the window manager's; the client area is the program's.
        EXPECT_TRUE(work.contains(window->geometry())) << "on a screen of " << work.width() << "x" << work.height();

        const QSize natural(platform::pixels(description->rect.width), platform::pixels(description->rect.height));
        const double scale = window->width() / static_cast<double>(natural.width());
        if (natural.width() <= work.width() && natural.height() <= work.height()) {
            EXPECT_EQ(window->size(), natural) << "a window that fits keeps its size";
        } else {
            EXPECT_LT(scale, 1.0);
            // A title bar is allowed for until the window has been framed.
            const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
            EXPECT_LE(std::min(work.width() - window->width(), work.height() - window->height()), titleBar + 2)
                << "as large as fits";
        }
        EXPECT_NEAR(window->height(), natural.height() * scale, 1.0);
        for (const platform::Control& c : description->controls) {
            if (c.kind == platform::ControlKind::Timer) continue;
            SCOPED_TRACE(std::string(c.name));
            QWidget* w = window->findChild<QWidget*>(qt(c.name));
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(window->rect().contains(w->geometry()));
            EXPECT_NEAR(w->width(), platform::pixels(c.rect.width, scale), 1.0);
            EXPECT_NEAR(w->font().pixelSize(), platform::pixelsForPoints(c.font.points, scale), 1.0);
        }
    }
}

}  // namespace
