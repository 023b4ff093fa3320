#pragma once

// The three windows as their descriptions lay them out, written out here: each window's client
// size and every control's rectangle in twips and its caption. Tests compare what the program
// loads and shows with these values instead of reading the description files again, so a number
// changed in a file fails a test until it is changed here too. Twips become pixels by the rule
// the windows follow.

#include <QRect>
#include <QSize>
#include <QString>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace testing_support {

struct DescribedControl {
    const char* label; // the name, with the index of a member of a control array: "Option1(13)"
    int left, top, width, height;
    const char* caption; // nullptr: the control has none
};

struct DescribedWindow {
    const char* name;
    int clientWidth, clientHeight;
    std::vector<DescribedControl> controls; // in the order of their tab indices
};

// The window named `name` ("Form1"); throws for a name the program has no window of.
inline const DescribedWindow& describedWindow(const QString& name)
{
    static const std::vector<DescribedWindow> windows = {
        {"Form1",
         4056,
         2436,
         {
             {"Command1", 240, 360, 1452, 612, "Copy"},
             {"Command2", 2280, 360, 1452, 612, "Copy & OpCode"},
             {"Command3", 1440, 1440, 1212, 492, "Exit"},
         }},
        {"Form2",
         5880,
         5820,
         {
             {"Picture1", 120, 120, 2412, 2532, nullptr},
             {"Picture2", 3120, 120, 2532, 2532, nullptr},
             {"Command1", 720, 2880, 1452, 612, "Copy"},
             {"Command2", 3600, 3840, 1452, 612, "Flip horizontally "},
             {"Command3", 720, 4920, 1452, 612, "Flip vertically "},
             {"Command4", 3600, 4920, 1452, 612, "Exit"},
             {"Command5", 3600, 2880, 1452, 612, "Reduced copy "},
             {"Command6", 720, 3840, 1452, 612, "Enlarged copy "},
         }},
        {"Form3",
         8652,
         6768,
         {
             {"Picture1", 120, 120, 2412, 2532, nullptr},
             {"Picture2", 2880, 120, 3612, 3012, nullptr},
             {"Option1(0)", 120, 3480, 1692, 372, "vbDstInvert "},
             {"Option1(1)", 2160, 3480, 1812, 372, "vbMergeCopy"},
             {"Option1(2)", 4200, 3480, 1932, 372, "vbMergePaint"},
             {"Option1(3)", 6480, 3480, 1932, 372, "vbNotSrcErase"},
             {"Option1(4)", 120, 4200, 1572, 372, "vbPatCopy "},
             {"Option1(5)", 2160, 4200, 1692, 372, "vbPatInvert "},
             {"Option1(6)", 4200, 4200, 1692, 372, "vbPatPaint"},
             {"Option1(7)", 6480, 4200, 1332, 372, "vbSrcAnd"},
             {"Option1(8)", 120, 4920, 1572, 372, "vbSrcCopy"},
             {"Option1(9)", 2160, 4920, 1692, 372, "vbSrcErase"},
             {"Option1(10)", 4200, 4920, 1812, 372, "vbNotSrcCopy"},
             {"Option1(11)", 6480, 4920, 1572, 372, "vbSrcInvert"},
             {"Option1(12)", 120, 5640, 1692, 372, "vbSrcPaint"},
             {"Command1", 6960, 240, 1212, 492, "Copy"},
             {"Command2", 6960, 2760, 1332, 492, "Exit"},
             {"Command3", 6960, 1800, 1332, 732, "Restore image"},
             {"Option1(13)", 2160, 5640, 252, 372, nullptr},
             {"Text1", 2760, 5640, 1812, 396, nullptr},
             {"Command4", 6960, 960, 1212, 492, "Copy 2"},
         }},
    };
    for (const DescribedWindow& window : windows) {
        if (name == QLatin1String(window.name)) {
            return window;
        }
    }
    throw std::invalid_argument("no described window " + name.toStdString());
}

// Twips as whole pixels at `dpi` logical dots per inch: an inch is 1440 twips, and each value
// rounds to the nearest pixel on its own.
inline int twipsToPixelsAt(double dpi, int twips)
{
    return int(std::lround(twips * dpi / 1440.0));
}

// A control's rectangle in the client area, in pixels at `dpi`.
inline QRect describedRect(const DescribedControl& control, double dpi)
{
    return QRect(twipsToPixelsAt(dpi, control.left), twipsToPixelsAt(dpi, control.top),
                 twipsToPixelsAt(dpi, control.width), twipsToPixelsAt(dpi, control.height));
}

// A window's client size, in pixels at `dpi`.
inline QSize describedClientSize(const DescribedWindow& window, double dpi)
{
    return QSize(twipsToPixelsAt(dpi, window.clientWidth),
                 twipsToPixelsAt(dpi, window.clientHeight));
}

} // namespace testing_support
