// The real program, built from the same windows and backend, that ends after
// its main window's first frame.

#include "app/program.h"
#include "bench/first_frame.h"
#include "forms/layout.h"

#include <QApplication>
#include <QWidget>

int main() {
    return app::run([] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(forms::role::kMainWindow)) bench::quitAfterFirstFrame(w);
    });
}
