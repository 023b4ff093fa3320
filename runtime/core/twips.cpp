// How twips become screen pixels on the primary screen.

#include <runtime/core/twips.h>

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace runtime {

double screenPixelRatio()
{
    double ratio = 1.0;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        ratio = screen->devicePixelRatio();
    }
    // No screen, or a zero, negative, infinite or NaN ratio, gives 1, so callers can always divide
    // by the result.
    return ratio > 0.0 && std::isfinite(ratio) ? ratio : 1.0;
}

double twipsPerPixel()
{
    double dpi = 96.0;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        dpi = screen->logicalDotsPerInch();
    }
    // Written as !(dpi >= 1.0) so that NaN also falls back to 96.
    if (!(dpi >= 1.0) || !std::isfinite(dpi)) {
        dpi = 96.0;
    }
    // At 120 DPI with a ratio of 2 this is 1440 / 240 = 6 twips per screen pixel.
    return 1440.0 / (dpi * screenPixelRatio());
}

int twipsToPixels(int twips)
{
    // lround takes halves away from zero: at 10 twips per pixel, 15 twips gives 2 and -15 gives
    // -2.
    return int(std::lround(twips / twipsPerPixel()));
}

} // namespace runtime
