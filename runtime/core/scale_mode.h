// The units a window or picture box draws in, and their conversion to pixels.

#pragma once

#include <QString>

#include <optional>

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

// The scale mode a stored number names, or nothing for numbers that name none and for user
// scales (0) and characters (4), which this runtime does not offer.
std::optional<ScaleMode> scaleModeOf(int number);

// What a stored scale mode may be, for messages: "1 (twips), 2 (points), ...".
QString acceptedScaleModes();

// Converts a stored number to a scale mode. Throws RuntimeError (InvalidPropertyValue) for the
// numbers scaleModeOf refuses.
ScaleMode scaleModeFromNumber(int number);

// How many device pixels one unit of the scale mode spans on the primary screen.
double pixelsPerUnit(ScaleMode mode);

} // namespace runtime
