// Twips and screen pixels: how many twips a pixel is on this screen.

#pragma once

namespace runtime {

// Twips per pixel of the primary screen: 1440 / its logical DPI (15 at 96 DPI, 12 at 120 DPI).
double twipsPerPixel();

// A position or size in twips as whole pixels, rounded to the nearest pixel.
int twipsToPixels(int twips);

} // namespace runtime
