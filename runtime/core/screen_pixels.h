// Placing widgets by screen pixels, and painting in whole screen pixels.

#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QPainter;

namespace runtime {

// The forms layer measures in screen pixels (twips.h); the toolkit places widgets at whole logical
// pixels, each screenPixelRatio() screen pixels wide. These turn one into the other.

// A rectangle in screen pixels as logical pixels: each number divided by the ratio and rounded,
// so the widget lands and measures within one screen pixel of the rectangle.
QRect logicalRect(const QRect& pixels);
QSize logicalSize(QSize pixels);

// A logical rectangle of a window's client area that covers `pixels` from the screen pixel
// paintInScreenPixels starts at: its top-left is within one screen pixel of the rectangle's and
// its bottom-right at or beyond the rectangle's.
QRect coveringLogicalRect(const QRect& pixels);

// A logical point of a window's client area as the screen pixel painting there starts at.
QPoint screenPoint(QPoint logical);
// What a logical size covers on the screen, in whole screen pixels (rounded).
QSize screenSize(QSize logical);

// Makes `painter` draw in whole screen pixels: one unit is one screen pixel, from the screen pixel
// nearest its device's origin, so an image drawn through it shows each of its pixels on one screen
// pixel. A painter on a device that is turned or sheared is left as it is.
void paintInScreenPixels(QPainter& painter);

} // namespace runtime
