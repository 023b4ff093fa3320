// The units a window or picture box draws in, and their conversion to pixels.

#pragma once

namespace runtime {

// The units a window or picture box draws in, by their stored numbers.
enum class ScaleMode {
    Twips = 1,
    Points = 2,
    Pixels = 3,
    Inches = 5,
    Millimeters = 6,
    Centimeters = 7,
};

// Converts a stored number to a scale mode. Throws RuntimeError (InvalidPropertyValue) for
// numbers that name none, and for user scales (0) and characters (4), which this runtime
// does not offer.
ScaleMode scaleModeFromNumber(int number);

// How many device pixels one unit of the scale mode spans on the primary screen.
double pixelsPerUnit(ScaleMode mode);

} // namespace runtime
