// The push buttons as Qt paints them, grabbed from the real widgets: a white
// face beside the caption, an edge, the focus and a press that show.

#include "tests/qt/program.h"

#include <QFontMetrics>
#include <QImage>

namespace {

using Buttons = Program;

int darkness(QRgb c) { return 3 * 255 - qRed(c) - qGreen(c) - qBlue(c); }

// The face left and right of the caption, clear of the edge: its colour
// where it is one colour, and how many of its pixels are not.
struct Face {
    QRgb colour;
    int others;
};
Face faceBesideCaption(QPushButton* button) {
    const QImage image = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int dpr = static_cast<int>(image.devicePixelRatio());
    const int caption = QFontMetrics(button->font()).horizontalAdvance(button->text()) * dpr;
    const int left = (image.width() - caption) / 2 - 3 * dpr, right = (image.width() + caption) / 2 + 3 * dpr;
    const int inset = 3 * dpr;
    const QRgb first = image.pixel(inset, image.height() / 2);
    int others = 0;
    for (int y = inset; y < image.height() - inset; ++y)
        for (int x = inset; x < image.width() - inset; ++x)
            if ((x < left || x >= right) && image.pixel(x, y) != first) ++others;
    return {first, others};
}

QRgb edgeOf(QPushButton* button) {
    const QImage image = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return image.pixel(0, image.height() / 2);
}

TEST_F(Buttons, EveryFaceIsWhiteBesideItsCaptionWithAnEdge) {
    const auto buttons = mainWindow()->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 9);
    for (QPushButton* b : buttons) {
        const Face face = faceBesideCaption(b);
        EXPECT_EQ(face.colour, qRgb(255, 255, 255)) << b->text().toStdString() << ": " << std::hex << face.colour;
        EXPECT_EQ(face.others, 0) << b->text().toStdString() << ": not one colour beside the caption";
        EXPECT_GT(darkness(edgeOf(b)), 3 * 60) << b->text().toStdString() << ": no edge";
    }
}

TEST_F(Buttons, APressAndTheFocusShow) {
    QPushButton* draw = button(forms::role::kDraw);
    QPushButton* startStop = button(forms::role::kStartStop);
    ASSERT_TRUE(draw->hasFocus());
    EXPECT_NE(edgeOf(draw), edgeOf(startStop)) << "the focused button looks like the others";

    startStop->setDown(true);
    const Face pressed = faceBesideCaption(startStop);
    startStop->setDown(false);
    EXPECT_NE(pressed.colour, qRgb(255, 255, 255)) << "a press does not show";
    EXPECT_EQ(pressed.others, 0);
    EXPECT_EQ(faceBesideCaption(startStop).colour, qRgb(255, 255, 255)) << "white again after the press";
}

}  // namespace
