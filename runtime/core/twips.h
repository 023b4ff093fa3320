// Twips and screen pixels: how many twips a screen pixel is on this screen.

#pragma once

namespace runtime {

// How many screen pixels one of the toolkit's logical pixels spans on the primary screen: 1.5 on
// a 150 % desktop with the toolkit's scaling on, 1 with it off.
double screenPixelRatio();

// Twips per screen pixel of the primary screen: 1440 / its real density, its logical DPI times its
// screen pixel ratio (15 at 96 DPI, 12 at 120 DPI, 10 at 144 DPI or at 96 DPI with a ratio of
// 1.5). Every pixel the forms layer speaks of is a screen pixel.
double twipsPerPixel();

// A position or size in twips as whole screen pixels, rounded to the nearest pixel.
int twipsToPixels(int twips);

} // namespace runtime
