// A window as its description file states it, and the loader that reads and checks one.

#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace runtime {

// A window as its description file states it. Positions and sizes are in twips, as stored;
// the window converts them to pixels when it builds itself.
struct FontDescription {
    QString name;
    double size = 0;  // points
    int weight = 400; // 400 regular, 700 bold
    int charset = 0;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
};

enum class ControlKind { CommandButton, PictureBox, OptionButton, TextBox };

struct ControlDescription {
    ControlKind kind = ControlKind::CommandButton;
    QString name;
    std::optional<int> index; // members of a control array carry their index
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int tabIndex = 0;
    QString caption;                // CommandButton, OptionButton
    QString text;                   // TextBox
    QString picture;                // PictureBox: resource name of the stored picture, or empty
    std::optional<int> scaleMode;   // PictureBox
    std::optional<int> fillStyle;   // PictureBox
    std::optional<int> fillColor;   // PictureBox, as 0x00BBGGRR
    std::optional<bool> autoRedraw; // PictureBox
    std::optional<FontDescription> font; // absent: the window's font
    QString toolTip;
};

enum class StartUpPosition { Manual = 0, CenterOwner = 1, CenterScreen = 2, WindowsDefault = 3 };

struct WindowDescription {
    QString file; // where it was read from, for messages
    QString name; // the window class, e.g. "Form1"
    QString caption;
    int clientWidth = 0;  // twips
    int clientHeight = 0; // twips
    StartUpPosition startUpPosition = StartUpPosition::WindowsDefault;
    FontDescription font;
    QString picture;   // resource name of the background picture, or empty
    int scaleMode = 1; // twips
    // The command button whose Click the title bar's close button performs; empty: closing hides
    // the window and ends the program when no window is left visible.
    QString closeControl;
    std::vector<ControlDescription> controls; // in tab order
};

// Parses a description from JSON text. `file` only names the source in messages.
// Throws RuntimeError (Cause::Description, Code::InvalidFileFormat) for malformed JSON, unknown
// keys or control kinds, values of the wrong type or out of range, missing required values,
// duplicate names or tab indices, and a close control that does not exist. The message reads
// "file: control: what is wrong" (or "file: what is wrong" for the window's own settings).
WindowDescription parseWindowDescription(const QByteArray& json, const QString& file);

// Reads and parses a description file (a resource path such as ":/forms/form1.json" works).
// Throws as parseWindowDescription does, and with Code::PathFileAccessError when the file cannot
// be read.
WindowDescription loadWindowDescription(const QString& file);

} // namespace runtime
