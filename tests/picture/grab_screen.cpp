// grab_screen OUT.png [--ink X Y W H]...: saves what the X server's screen
// shows, and fails unless each given rectangle (screen pixels) holds some
// dark ink, such as rendered text. The picture test's eyes.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool hasInk(const QImage& image, const QRect& area) {
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 96) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: grab_screen OUT.png [--ink X Y W H]...\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("QT_SCALE_FACTOR");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "grab_screen: could not grab or save the screen\n");
        return 1;
    }
    const QImage image = shot.toImage();
    int status = 0;
    for (int i = 2; i < argc; i += 5) {
        if (std::strcmp(argv[i], "--ink") != 0 || i + 4 >= argc) {
            std::fprintf(stderr, "grab_screen: expected --ink X Y W H\n");
            return 2;
        }
        const QRect area(std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), std::atoi(argv[i + 3]),
                         std::atoi(argv[i + 4]));
        if (!hasInk(image, area)) {
            std::fprintf(stderr, "grab_screen: nothing drawn at %d,%d %dx%d\n", area.x(), area.y(), area.width(),
                         area.height());
            status = 1;
        }
    }
    return status;
}
