// How scale units become pixels.

#include <runtime/core/scale_mode.h>

#include <QCoreApplication>

#include <runtime/core/runtime_error.h>
#include <runtime/core/twips.h>

namespace runtime {

namespace {

// The context of this file's messages for translators.
class Messages {
    Q_DECLARE_TR_FUNCTIONS(runtime::ScaleMode)
};

} // namespace

std::optional<ScaleMode> scaleModeOf(int number)
{
    switch (number) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
        // Only the six listed numbers reach this cast, so the result is always a named enumerator;
        // 0 and 4 fall to the default.
        return ScaleMode(number);
    default:
        return std::nullopt;
    }
}

QString acceptedScaleModes()
{
    return Messages::tr("1 (twips), 2 (points), 3 (pixels), 5 (inches), 6 (millimetres), "
                        "7 (centimetres)");
}

ScaleMode scaleModeFromNumber(int number)
{
    if (const std::optional<ScaleMode> mode = scaleModeOf(number)) {
        return *mode;
    }
    // Cause Fault makes isFault() true, so the program ends once this is reported; for 4 the
    // message reads "ScaleMode 4 is not supported. Accepted: 1 (twips), ...".
    throw RuntimeError(RuntimeError::Cause::Fault, RuntimeError::Code::InvalidPropertyValue,
                       Messages::tr("ScaleMode %1 is not supported. Accepted: %2.")
                           .arg(number)
                           .arg(acceptedScaleModes()));
}

double pixelsPerUnit(ScaleMode mode)
{
    // Each unit is first turned into twips, then divided by twips per pixel; if twipsPerPixel()
    // gave 15, an inch would be 1440 / 15 = 96 pixels.
    const double twipsPerUnit = [mode] {
        switch (mode) {
        case ScaleMode::Twips:
            return 1.0;
        case ScaleMode::Points:
            return 20.0;
        case ScaleMode::Pixels:
            // Zero marks pixels, which the check below maps straight to 1.0 without dividing.
            return 0.0;
        case ScaleMode::Inches:
            return 1440.0;
        case ScaleMode::Millimeters:
            return 1440.0 / 25.4;
        case ScaleMode::Centimeters:
            return 1440.0 / 2.54;
        }
        return 1.0;
    }();
    if (twipsPerUnit == 0.0) {
        return 1.0;
    }
    return twipsPerUnit / twipsPerPixel();
}

} // namespace runtime
