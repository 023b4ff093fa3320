// How screen pixels become the toolkit's logical pixels, and a painter draws in screen pixels.

#include <runtime/core/screen_pixels.h>

#include <runtime/core/twips.h>

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <utility>

namespace runtime {

namespace {

int toLogical(int pixels, double ratio)
{
    return int(std::lround(pixels / ratio));
}

int toScreen(double logical, double ratio)
{
    return int(std::lround(logical * ratio));
}

// The logical start and length that cover `length` screen pixels from the screen pixel where
// painting at the start begins.
std::pair<int, int> covering(int start, int length, double ratio)
{
    const int logicalStart = toLogical(start, ratio);
    const int screenStart = toScreen(logicalStart, ratio);
    // The small allowance keeps an end that falls on a logical pixel's edge from taking one more.
    const int logicalEnd = int(std::ceil((screenStart + length) / ratio - 1e-9));
    return {logicalStart, std::max(0, logicalEnd - logicalStart)};
}

} // namespace

QRect logicalRect(const QRect& pixels)
{
    const double ratio = screenPixelRatio();
    return QRect(toLogical(pixels.x(), ratio), toLogical(pixels.y(), ratio),
                 toLogical(pixels.width(), ratio), toLogical(pixels.height(), ratio));
}

QSize logicalSize(QSize pixels)
{
    const double ratio = screenPixelRatio();
    return QSize(toLogical(pixels.width(), ratio), toLogical(pixels.height(), ratio));
}

QRect coveringLogicalRect(const QRect& pixels)
{
    const double ratio = screenPixelRatio();
    const auto [x, width] = covering(pixels.x(), pixels.width(), ratio);
    const auto [y, height] = covering(pixels.y(), pixels.height(), ratio);
    return QRect(x, y, width, height);
}

QPoint screenPoint(QPoint logical)
{
    const double ratio = screenPixelRatio();
    return QPoint(toScreen(logical.x(), ratio), toScreen(logical.y(), ratio));
}

QSize screenSize(QSize logical)
{
    const double ratio = screenPixelRatio();
    return QSize(toScreen(logical.width(), ratio), toScreen(logical.height(), ratio));
}

void paintInScreenPixels(QPainter& painter)
{
    // The device transform takes logical coordinates to the device's pixels: a scale by the
    // ratio and the widget's offset, which at a fractional ratio may end between two pixels.
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() <= 0.0 || device.m22() <= 0.0) {
        return;
    }
    const double originX = std::round(device.dx());
    const double originY = std::round(device.dy());
    painter.setWorldTransform(QTransform(1.0 / device.m11(), 0, 0, 1.0 / device.m22(),
                                         (originX - device.dx()) / device.m11(),
                                         (originY - device.dy()) / device.m22()),
                              true);
}

} // namespace runtime
