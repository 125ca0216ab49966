// The floor Qt sets: a bare Qt 6 Widgets window with one 72 pt CJK label,
// ending after its first frame.

#include "bench/first_frame.h"

#include <QApplication>
#include <QFont>
#include <QLabel>

int main() {
    int argc = 1;
    char name[] = "minimal";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("抽签"));
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(96);
    label.setFont(font);
    label.resize(665, 456);
    bench::quitAfterFirstFrame(&label);
    label.show();
    return QApplication::exec();
}
