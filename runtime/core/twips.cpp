// How twips become pixels on the primary screen.

#include <runtime/core/twips.h>

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace runtime {

double twipsPerPixel()
{
    double dpi = 96.0;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        dpi = screen->logicalDotsPerInch();
    }
    if (!(dpi >= 1.0)) {
        dpi = 96.0;
    }
    return 1440.0 / dpi;
}

int twipsToPixels(int twips)
{
    return int(std::lround(twips / twipsPerPixel()));
}

} // namespace runtime
