// The window description files and their parser: the three real windows load and say what the
// windows need, and every kind of broken description is refused with a message that names the
// file, the control and what is wrong.

#include "runtime/core/runtime_error.h"
#include "runtime/description/window_description.h"

#include <support/described_layout.h>

#include <QFile>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <stdexcept>

using runtime::ControlDescription;
using runtime::ControlKind;
using runtime::RuntimeError;
using runtime::StartUpPosition;
using runtime::WindowDescription;

// Registers the enum with Qt's meta-type system, which QTest::addColumn and QFETCH need to keep a
// StartUpPosition in a data row.
Q_DECLARE_METATYPE(runtime::StartUpPosition)

namespace {

// Builds the label the tests use to find a control: the bare name, or the name with its array
// index in parentheses. For example, name "Option1" with index 13 gives "Option1(13)", which is
// the form DescribedControl::label uses.
QString labelOf(const ControlDescription& control)
{
    // The index is optional, so it is dereferenced only when set; a control with no index keeps
    // its plain name.
    return control.index ? QStringLiteral("%1(%2)").arg(control.name).arg(*control.index)
                         : control.name;
}

// Finds a control by its label ("Command2", "Option1(13)"); fails the test when there is none.
const ControlDescription& findControl(const WindowDescription& window, const QString& label)
{
    // A linear search in which the first match wins. The parser refuses duplicate names and
    // duplicate array indices (see brokenDescriptions), so at most one control should carry a
    // given label.
    const auto found =
        std::find_if(window.controls.begin(), window.controls.end(),
                     [&](const ControlDescription& control) { return labelOf(control) == label; });
    // QFAIL cannot be used in a function that returns a reference, so a missing control leaves the
    // test slot as an exception, and QTest reports that as a failure.
    if (found == window.controls.end())
        throw std::runtime_error(("test: no control " + label).toStdString());
    return *found;
}

// Reads from the Qt resource system, so `form` must be the lower-case base name ("form2"); the
// loader is expected to record only "form2.json" as the file, not the resource path.
WindowDescription load(const QString& form)
{
    return runtime::loadWindowDescription(QStringLiteral(":/forms/%1.json").arg(form));
}

// A small valid window around the given controls, with extra window keys put in front.
QByteArray window(const QByteArray& controls, const QByteArray& extraKeys = {})
{
    // The extra keys land right after the opening brace, so a caller's text must end with ", ", as
    // in "\"colour\": 3, ". The literal client size, caption and font text are what the broken
    // cases later rewrite with QByteArray::replace, so those cases depend on this exact spelling.
    return "{" + extraKeys +
           R"("name": "Form9", "caption": "Test", "clientWidth": 1200, "clientHeight": 900,
              "font": {"name": "Serif", "size": 12}, "controls": [)" +
           controls + "]}";
}

// Every control gets the same 120 by 120 rectangle at the origin; the parser itself does not
// refuse overlap, which only layoutFitsTheWindow checks on the real files. tabIndex comes last, so
// extra keys must begin with ", ".
QByteArray control(const QByteArray& kind, const QByteArray& name, int tabIndex,
                   const QByteArray& extraKeys = {})
{
    return R"({"kind": ")" + kind + R"(", "name": ")" + name +
           R"(", "left": 0, "top": 0, "width": 120, "height": 120, "tabIndex": )" +
           QByteArray::number(tabIndex) + extraKeys + "}";
}

// Shorthand for the most common kind in the broken cases.
QByteArray button(const QByteArray& name, int tabIndex, const QByteArray& extraKeys = {})
{
    return control("CommandButton", name, tabIndex, extraKeys);
}

} // namespace

// QTest runs the private slots in the order they are declared, and feeds each slot ending in _data
// as the row source for the slot of the same name without that suffix.
class tst_WindowDescription : public QObject {
    Q_OBJECT

private slots:
    void realWindows_data();
    void realWindows();
    void pictureBoxSettings_data();
    void pictureBoxSettings();
    void layoutFitsTheWindow_data();
    void layoutFitsTheWindow();
    void form3OptionGrid();
    void defaultsAndTabOrder();
    void brokenDescriptions_data();
    void brokenDescriptions();
    void fileErrorsNameTheFileOnly();
};

// An empty picture means the window has no picture of its own; the tab order lists labels as
// labelOf builds them.
void tst_WindowDescription::realWindows_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<StartUpPosition>("startUpPosition");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("closeControl");
    QTest::addColumn<QStringList>("tabOrder");

    // Form1 has no close key beyond its Exit button, and the default start-up position.
    QTest::newRow("Form1") << "form1"
                           << "Form1" << StartUpPosition::WindowsDefault << ""
                           << "Command3" << QStringList{"Command1", "Command2", "Command3"};
    QTest::newRow("Form2") << "form2"
                           << "Copy" << StartUpPosition::CenterScreen << "alarm_clock.jpg"
                           << "Command4"
                           << QStringList{"Picture1", "Picture2", "Command1", "Command2",
                                          "Command3", "Command4", "Command5", "Command6"};
    // Form3's 21 controls come in tab order: the two boxes, options 0 to 12, three buttons, option
    // 13, the text box and the last button. That matches the count in described_layout.h.
    QStringList form3Order{"Picture1", "Picture2"};
    // The bound is inclusive and gives 13 members; option 13 is placed later, after Command3.
    for (int index = 0; index <= 12; ++index)
        form3Order << QStringLiteral("Option1(%1)").arg(index);
    form3Order << "Command1"
               << "Command2"
               << "Command3"
               << "Option1(13)"
               << "Text1"
               << "Command4";
    QTest::newRow("Form3") << "form3"
                           << "Copy & OpCode" << StartUpPosition::CenterScreen << ""
                           << "Command2" << form3Order;
}

// Guards the window's own settings, its control count and the tab order; on Form3 the tab
// order runs from the option grid through the buttons back to Option1(13) and Text1. The client
// size, every control's position and size, and every caption with its blanks are the values of
// the descriptions, written out in described_layout.h.
void tst_WindowDescription::realWindows()
{
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QFETCH(StartUpPosition, startUpPosition);
    QFETCH(QString, picture);
    QFETCH(QString, closeControl);
    QFETCH(QStringList, tabOrder);

    // Each check below reads the parsed result, so a parse failure throws here and fails the whole
    // row.
    const WindowDescription window = load(form);
    // The loader keeps only the file name: ":/forms/form2.json" gives "form2.json".
    QCOMPARE(window.file, form + ".json");
    // The window name is derived from the last character of the row's file name: "form3" gives
    // "3", which gives "Form3". This works only for single-digit forms.
    QCOMPARE(window.name, "Form" + form.right(1));
    QCOMPARE(window.caption, caption);
    // describedWindow throws for a name it does not know; the name was checked on the line above,
    // so a throw here means the expected table lacks this window.
    const testing_support::DescribedWindow& described =
        testing_support::describedWindow(window.name);
    QCOMPARE(window.clientWidth, described.clientWidth);
    QCOMPARE(window.clientHeight, described.clientHeight);
    QCOMPARE(window.startUpPosition, startUpPosition);
    QCOMPARE(window.picture, picture);
    // All three windows use scale mode 1, which the parser's own message lists as twips.
    QCOMPARE(window.scaleMode, 1);
    QCOMPARE(window.closeControl, closeControl);

    // The window font is the same in all three files, so it is checked outside the data table.
    QCOMPARE(window.font.name, "Times New Roman");
    QCOMPARE(window.font.size, 12.0);
    QCOMPARE(window.font.weight, 700);
    QCOMPARE(window.font.charset, 204);
    QVERIFY(!window.font.italic && !window.font.underline && !window.font.strikethrough);

    // The loop relies on the parser returning controls sorted by tab index: the first control must
    // have index 0, then 1, and so on, so a gap or an unsorted result fails.
    QStringList order;
    for (const ControlDescription& control : window.controls) {
        order << labelOf(control);
        QCOMPARE(control.tabIndex, order.size() - 1); // tab indices run without gaps
    }
    QCOMPARE(order, tabOrder);
    // The close control must be an existing control whose caption is "Exit"; findControl throws if
    // the label is absent.
    QCOMPARE(findControl(window, closeControl).caption, "Exit");

    // Comparing counts first catches a parsed control that the expected list does not mention,
    // which the loop below alone would miss.
    QCOMPARE(described.controls.size(), window.controls.size());
    for (const testing_support::DescribedControl& expected : described.controls) {
        const QString label = QString::fromLatin1(expected.label);
        const ControlDescription& control = findControl(window, label);
        // The rectangles are compared as QRect values, which compare x, y, width and height, so
        // one check covers all four numbers.
        const QRect rect(control.left, control.top, control.width, control.height);
        const QRect wanted(expected.left, expected.top, expected.width, expected.height);
        QVERIFY2(rect == wanted, qPrintable(label));
        // A nullptr caption in the table becomes a null QString, which compares equal to an empty
        // caption. The failure message quotes the caption so that trailing blanks show.
        QVERIFY2(control.caption == QString::fromUtf8(expected.caption),
                 qPrintable(label + QStringLiteral(": \"%1\"").arg(control.caption)));
    }
}

// An empty font name means the box carries no font of its own.
void tst_WindowDescription::pictureBoxSettings_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("fillStyle");    // -1: not stored
    QTest::addColumn<QString>("fontName"); // empty: the window's font

    QTest::newRow("Form2 Picture1") << "form2"
                                    << "Picture1"
                                    << "alarm_clock.jpg" << -1 << "MS Sans Serif";
    QTest::newRow("Form2 Picture2") << "form2"
                                    << "Picture2"
                                    << "" << -1 << "MS Sans Serif";
    QTest::newRow("Form3 Picture1") << "form3"
                                    << "Picture1"
                                    << "alarm_clock.jpg" << -1 << "";
    QTest::newRow("Form3 Picture2") << "form3"
                                    << "Picture2"
                                    << "sea_shells.jpg" << 4 << "";
}

// Every picture box stores pixels as its scale unit and no persistent drawing (Load switches
// that on); only Form2's boxes carry a font of their own.
void tst_WindowDescription::pictureBoxSettings()
{
    QFETCH(QString, form);
    QFETCH(QString, control);
    QFETCH(QString, picture);
    QFETCH(int, fillStyle);
    QFETCH(QString, fontName);

    const WindowDescription window = load(form);
    const ControlDescription& box = findControl(window, control);
    QCOMPARE(box.kind, ControlKind::PictureBox);
    QCOMPARE(box.picture, picture);
    // Scale mode 3, which the parser's message lists as pixels, is stored on every real picture
    // box; the window itself uses 1.
    QCOMPARE(box.scaleMode, std::optional<int>(3));
    // An absent fill style maps to -1 here so it can be compared with the data column.
    QCOMPARE(box.fillStyle.value_or(-1), fillStyle);
    QVERIFY(!box.fillColor);
    QVERIFY(!box.autoRedraw);
    // The box has a font exactly when the row names one, so Form3's boxes must come back without a
    // font.
    QCOMPARE(box.font.has_value(), !fontName.isEmpty());
    if (box.font) {
        QCOMPARE(box.font->name, fontName);
        // QCOMPARE on doubles compares with qFuzzyCompare, so 7.8 read from JSON matches the
        // literal.
        QCOMPARE(box.font->size, 7.8);
        QCOMPARE(box.font->weight, 400);
        QCOMPARE(box.font->charset, 204);
    }
}

void tst_WindowDescription::layoutFitsTheWindow_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("Form1") << "form1";
    QTest::newRow("Form2") << "form2";
    QTest::newRow("Form3") << "form3";
}

// Catches a mistyped number in a file: every position and size is a whole pixel at 120 dots
// per inch (12 twips), every control lies inside the client area, and no two overlap.
void tst_WindowDescription::layoutFitsTheWindow()
{
    QFETCH(QString, form);
    const WindowDescription window = load(form);
    // At 120 dots per inch a pixel is 1440 / 120 = 12 twips. Form1's width of 4056 gives 338 whole
    // pixels; a stray 4050 would fail here.
    QCOMPARE(window.clientWidth % 12, 0);
    QCOMPARE(window.clientHeight % 12, 0);
    for (const ControlDescription& control : window.controls) {
        const QString label = labelOf(control);
        for (int value : {control.left, control.top, control.width, control.height})
            QVERIFY2(value % 12 == 0, qPrintable(label));
        QVERIFY2(control.left >= 0 && control.top >= 0, qPrintable(label));
        // The right edge must not pass the client width: Form1's Command2 ends at 2280 + 1452 =
        // 3732, which is no more than 4056.
        QVERIFY2(control.left + control.width <= window.clientWidth, qPrintable(label));
        QVERIFY2(control.top + control.height <= window.clientHeight, qPrintable(label));
        // Only Form2's controls may carry their own font; on any other window a control with a
        // font fails.
        QVERIFY2(!control.font || window.name == "Form2", qPrintable(label));
        // Every pair is checked in both directions; comparing addresses skips the control against
        // itself without relying on labels.
        for (const ControlDescription& other : window.controls) {
            if (&other == &control)
                continue;
            // Two rectangles are apart when one lies wholly to one side of the other on either
            // axis. Touching edges count as apart because of <=, so a control may end exactly
            // where its neighbour starts.
            const bool apart = control.left + control.width <= other.left ||
                               other.left + other.width <= control.left ||
                               control.top + control.height <= other.top ||
                               other.top + other.height <= control.top;
            QVERIFY2(apart, qPrintable(label + " overlaps " + labelOf(other)));
        }
    }
}

// The fourteen options fill four columns row by row in index order, all of one height: the
// members of a column share their left edge and those of a row their top edge, columns and rows
// in order without overlap; option 13 is the bare button in the last row, with Text1 to its right
// on the same line. The description holds no tool tips: the window explains each operation from
// the raster engine's names and formulas.
void tst_WindowDescription::form3OptionGrid()
{
    const WindowDescription form3 = load("form3");
    int options = 0;
    for (const ControlDescription& control : form3.controls) {
        // Adding the bool counts every control named Option1, whether or not it has an index.
        options += control.name == "Option1";
        QVERIFY2(control.toolTip.isEmpty(), qPrintable(labelOf(control)));
    }
    // Indices 0 to 13 give 14 members.
    QCOMPARE(options, 14);

    // Each call searches anew; findControl throws if any index from 0 to 13 is absent.
    const auto option = [&form3](int index) -> const ControlDescription& {
        return findControl(form3, QStringLiteral("Option1(%1)").arg(index));
    };
    // Index i sits in column i % 4 and row i / 4. Option 5, for example, is checked against option
    // 1 above it and option 4 to its left.
    for (int index = 0; index <= 13; ++index) {
        const ControlDescription& member = option(index);
        const QString label = labelOf(member);
        QCOMPARE(member.kind, ControlKind::OptionButton);
        // Every option has the height of option 0: 372 twips in the expected table.
        QCOMPARE(member.height, option(0).height);
        // Same column as the option above, same row as the one to the left.
        if (index >= 4) {
            QVERIFY2(member.left == option(index - 4).left, qPrintable(label));
            // A member must start at least one full height below the option above it: option 4 at
            // 4200 is at least 3480 + 372 = 3852.
            QVERIFY2(member.top >= option(index - 4).top + member.height, qPrintable(label));
        }
        // Only a member that is not first in its row has a left neighbour. Option 13 has 13 % 4 =
        // 1, so it must start right of option 12: 2160 is at least 120 + 1692 = 1812.
        if (index % 4 != 0) {
            const ControlDescription& left = option(index - 1);
            QVERIFY2(member.top == left.top, qPrintable(label));
            QVERIFY2(member.left >= left.left + left.width, qPrintable(label));
        }
    }
    QVERIFY(option(13).caption.isEmpty());

    const ControlDescription& text1 = findControl(form3, "Text1");
    QCOMPARE(text1.kind, ControlKind::TextBox);
    // The text is compared as the literal string, so the parser must keep it as text and not
    // convert it.
    QCOMPARE(text1.text, "&H10289");
    QCOMPARE(text1.top, option(13).top);
    QVERIFY(text1.left >= option(13).left + option(13).width);
}

// Absent optional keys take their documented defaults, and controls come back in tab order
// whatever order the file lists them in; array members keep their indices.
void tst_WindowDescription::defaultsAndTabOrder()
{
    // The file order is Option1(1), Text1, Picture1, Option1(0), with tab indices 2, 0, 3, 1. The
    // window and its font leave out every optional key, so each default below comes from the
    // parser.
    const QByteArray json =
        window(control("OptionButton", "Option1", 2, R"(, "index": 1)") + "," +
               control("TextBox", "Text1", 0, R"(, "text": "x ", "toolTip": "a tip")") + "," +
               control("PictureBox", "Picture1", 3,
                       R"(, "fillColor": 16711935, "autoRedraw": true,)"
                       R"( "font": {"name": "Sans", "size": 7.8, "italic": true})") +
               "," + control("OptionButton", "Option1", 1, R"(, "index": 0, "caption": "a ")"));
    // The second argument is the name used both in the result's file field and in every error
    // message.
    const WindowDescription parsed = runtime::parseWindowDescription(json, "t.json");

    QCOMPARE(parsed.file, "t.json");
    QCOMPARE(parsed.startUpPosition, StartUpPosition::WindowsDefault);
    QCOMPARE(parsed.scaleMode, 1);
    QVERIFY(parsed.picture.isEmpty());
    QVERIFY(parsed.closeControl.isEmpty());
    // A font without weight or charset keys gets weight 400 and charset 0; the real files give 700
    // and 204 explicitly.
    QCOMPARE(parsed.font.weight, 400);
    QCOMPARE(parsed.font.charset, 0);
    QVERIFY(!parsed.font.italic && !parsed.font.underline && !parsed.font.strikethrough);

    QStringList order;
    for (const ControlDescription& control : parsed.controls)
        order << labelOf(control);
    // The list is wrapped in parentheses because its commas would otherwise split the QCOMPARE
    // macro's arguments.
    QCOMPARE(order, (QStringList{"Text1", "Option1(0)", "Option1(1)", "Picture1"}));

    // The trailing blank in "x " survives, so the parser does not trim text, tool tips or
    // captions.
    QCOMPARE(parsed.controls[0].text, "x ");
    QCOMPARE(parsed.controls[0].toolTip, "a tip");
    QVERIFY(parsed.controls[1].toolTip.isEmpty());
    QCOMPARE(parsed.controls[1].caption, "a ");
    // Option1(1) has no caption key and comes back with an empty caption.
    QCOMPARE(parsed.controls[2].caption, "");
    // A control without a font key stays without one; the window font is not copied into it.
    QVERIFY(!parsed.controls[2].font);
    const ControlDescription& picture = parsed.controls[3];
    // 16711935 written in decimal equals 0xFF00FF; the colour is kept as the given number.
    QCOMPARE(picture.fillColor, std::optional<int>(0xFF00FF));
    QCOMPARE(picture.autoRedraw, std::optional<bool>(true));
    // Unlike the window's scale mode, which defaults to 1, a picture box's scale mode and fill
    // style stay unset when absent.
    QVERIFY(!picture.scaleMode && !picture.fillStyle);
    QVERIFY(picture.font && picture.font->italic);
    QCOMPARE(picture.font->size, 7.8);
    // The weight default of 400 applies inside a control's font as well.
    QCOMPARE(picture.font->weight, 400);
}

// Each message is a prefix: brokenDescriptions checks startsWith, so trailing detail such as the
// JSON library's own reason or the rest of a list goes unchecked.
void tst_WindowDescription::brokenDescriptions_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");

    // A valid button, for the cases where the fault lies elsewhere in the window.
    const QByteArray ok = button("Command1", 0);

    // The comma after "Form9" is absent; only the reported offset is pinned, not the reason text
    // that follows it.
    QTest::newRow("malformed JSON") << QByteArray(R"({"name": "Form9" "caption": "x"})")
                                    << "t.json: malformed JSON at offset 18: ";
    QTest::newRow("top level not an object")
        << QByteArray("[1, 2]") << "t.json: the top level must be a JSON object, not an array";
    // Unknown keys are refused rather than ignored, at window, control and font level alike.
    QTest::newRow("unknown window key")
        << window(ok, R"("colour": 3, )") << R"(t.json: unknown key "colour")";
    QTest::newRow("unknown control key") << window(button("Command1", 0, R"(, "colour": 3)"))
                                         << R"(t.json: Command1: unknown key "colour")";
    QTest::newRow("unknown font key")
        << window(button("Command1", 0, R"(, "font": {"name": "Sans", "size": 9, "bold": true})"))
        << R"(t.json: Command1: "font": unknown key "bold")";
    // Keys are checked against the control's kind, not just against the list of all known keys.
    QTest::newRow("text on a picture box")
        << window(control("PictureBox", "Picture1", 0, R"(, "text": "x")"))
        << R"(t.json: Picture1: "text" does not apply to a PictureBox)";
    QTest::newRow("caption on a text box")
        << window(control("TextBox", "Text1", 0, R"(, "caption": "x")"))
        << R"(t.json: Text1: "caption" does not apply to a TextBox)";
    // The control is named with its index, Option1(2), because the index itself is valid.
    QTest::newRow("fillStyle on an option")
        << window(control("OptionButton", "Option1", 0, R"(, "index": 2, "fillStyle": 4)"))
        << R"(t.json: Option1(2): "fillStyle" does not apply to an OptionButton)";
    QTest::newRow("unknown kind") << window(control("Label", "Label1", 0))
                                  << R"(t.json: Label1: unknown kind "Label")";
    // "1200" occurs only as the client width in window(), so quoting it turns just that value into
    // a string.
    QTest::newRow("string for an integer")
        << QByteArray(window(ok).replace("1200", "\"1200\""))
        << R"(t.json: "clientWidth" must be an integer, not a string)";
    QTest::newRow("number for a string")
        << window(button("Command1", 0, R"(, "caption": 5)"))
        << R"(t.json: Command1: "caption" must be a string, not a number)";
    QTest::newRow("number for a bool")
        << window(control("PictureBox", "Picture1", 0, R"(, "autoRedraw": 1)"))
        << R"(t.json: Picture1: "autoRedraw" must be true or false, not a number)";
    // replace changes every occurrence, but window(ok) holds exactly one '[' and one ']', so
    // "controls" becomes the object {"a": {...}}.
    QTest::newRow("controls not an array")
        << QByteArray(window(ok).replace("[", "{\"a\": ").replace("]", "}"))
        << R"(t.json: "controls" must be an array, not an object)";
    // The bad element has no name, so the message names it by its position in the array.
    QTest::newRow("control not an object")
        << window(ok + ", 7") << "t.json: controls[1]: must be an object, not a number";
    QTest::newRow("fraction for an integer")
        << window(button("Command1", 0).replace(R"("left": 0)", R"("left": 12.5)"))
        << R"(t.json: Command1: "left" must be an integer, not 12.5)";
    // With the index itself invalid, the message falls back to the bare name.
    QTest::newRow("fraction for an index")
        << window(control("OptionButton", "Option1", 0, R"(, "index": 1.5)"))
        << R"(t.json: Option1: "index" must be an integer, not 1.5)";
    // The client width must be at least 1, while a control's width may be 0 (see the negative
    // width case).
    QTest::newRow("client width 0") << QByteArray(window(ok).replace("1200", "0"))
                                    << R"(t.json: "clientWidth" must be from 1 to 1000000, not 0)";
    QTest::newRow("start-up position 4")
        << window(ok, R"("startUpPosition": 4, )")
        << R"(t.json: "startUpPosition" must be from 0 to 3, not 4)";
    // Scale mode 0 is not in the allowed list, and neither is 4 (see the picture box cases below).
    QTest::newRow("user scale on a window")
        << window(ok, R"("scaleMode": 0, )")
        << R"(t.json: "scaleMode" must be one of 1 (twips), 2 (points), 3 (pixels), 5 (inches), )"
           R"(6 (millimetres), 7 (centimetres), not 0)";
    // Only the start of the list is pinned, so the same prefix serves both picture box cases.
    QTest::newRow("characters on a picture box")
        << window(control("PictureBox", "Picture1", 0, R"(, "scaleMode": 4)"))
        << R"(t.json: Picture1: "scaleMode" must be one of 1 (twips), )";
    QTest::newRow("scale mode beyond the list")
        << window(control("PictureBox", "Picture1", 0, R"(, "scaleMode": 8)"))
        << R"(t.json: Picture1: "scaleMode" must be one of 1 (twips), )";
    QTest::newRow("negative width")
        << window(button("Command1", 0).replace(R"("width": 120)", R"("width": -12)"))
        << R"(t.json: Command1: "width" must be from 0 to 1000000, not -12)";
    // The index must fit in 0 to 32767, so 32768 is the first value refused.
    QTest::newRow("index 32768")
        << window(control("OptionButton", "Option1", 0, R"(, "index": 32768)"))
        << R"(t.json: Option1: "index" must be from 0 to 32767, not 32768)";
    // The colour must fit in 24 bits: 16777215 is 0xFFFFFF.
    QTest::newRow("fill colour beyond 24 bits")
        << window(control("PictureBox", "Picture1", 0, R"(, "fillColor": 16777216)"))
        << R"(t.json: Picture1: "fillColor" must be from 0 to 16777215, not 16777216)";
    // The message shows the value as a double, 1e+300, so an out-of-range value is reported as
    // given rather than after conversion to an integer.
    QTest::newRow("huge number")
        << window(
               button("Command1", 0, R"(, "font": {"name": "Sans", "size": 9, "weight": 1e300})"))
        << R"(t.json: Command1: "font": "weight" must be from 1 to 1000, not 1e+300)";
    // The text `"size": 12` occurs only in the window font, so this empties that font's size
    // alone.
    QTest::newRow("font size 0")
        << QByteArray(window(ok).replace(R"("size": 12)", R"("size": 0)"))
        << R"(t.json: "font": "size" must be a number greater than 0, not 0)";
    QTest::newRow("missing caption") << QByteArray(window(ok).replace(R"("caption": "Test",)", ""))
                                     << R"(t.json: "caption" is missing)";
    QTest::newRow("missing font") << QByteArray(window(ok).replace(
                                         R"("font": {"name": "Serif", "size": 12},)", ""))
                                  << R"(t.json: "font" is missing)";
    QTest::newRow("missing tab index")
        << window(button("Command1", 0).replace(R"(, "tabIndex": 0)", ""))
        << R"(t.json: Command1: "tabIndex" is missing)";
    QTest::newRow("missing kind")
        << window(button("Command1", 0).replace(R"("kind": "CommandButton", )", ""))
        << R"(t.json: Command1: "kind" is missing)";
    // Without a name the control can only be identified by its position, here controls[1].
    QTest::newRow("missing name")
        << window(ok + "," + button("Command2", 1).replace(R"("name": "Command2", )", ""))
        << R"(t.json: controls[1]: "name" is missing)";
    // A name starting with a digit is not an identifier.
    QTest::newRow("name not an identifier")
        << window(button("2nd", 0)) << R"(t.json: controls[0]: "name" must be an identifier)";
    QTest::newRow("duplicate name")
        << window(ok + "," + button("Command1", 1))
        << "t.json: Command1: the name is already used by another control";
    // An array member and a plain control may not share a name, in either order.
    QTest::newRow("array member and plain control")
        << window(control("OptionButton", "Option1", 0, R"(, "index": 0)") + "," +
                  control("OptionButton", "Option1", 1))
        << "t.json: Option1: the name is already used by another control";
    // The fault is reported at the second member, whose kind differs from the first.
    QTest::newRow("array of two kinds")
        << window(control("OptionButton", "Option1", 0, R"(, "index": 0)") + "," +
                  control("CommandButton", "Option1", 1, R"(, "index": 1)"))
        << "t.json: Option1(1): the members of the array Option1 must all be of one kind";
    QTest::newRow("duplicate array index")
        << window(control("OptionButton", "Option1", 0, R"(, "index": 3)") + "," +
                  control("OptionButton", "Option1", 1, R"(, "index": 3)"))
        << R"(t.json: Option1(3): "index" 3 is used twice in the array Option1)";
    // The message names the control that already holds the index.
    QTest::newRow("duplicate tab index")
        << window(ok + "," + button("Command2", 0))
        << R"(t.json: Command2: "tabIndex" 0 is also the tab index of Command1)";
    QTest::newRow("close control names nothing")
        << window(ok, R"("closeControl": "Command9", )")
        << R"(t.json: "closeControl" names no command button: "Command9")";
    // An existing control that is not a command button is refused the same way as a name that
    // matches nothing.
    QTest::newRow("close control is no button")
        << window(control("TextBox", "Text1", 0, ""), R"("closeControl": "Text1", )")
        << R"(t.json: "closeControl" names no command button: "Text1")";
}

// Every broken row must throw a RuntimeError. Any other exception type escapes the slot, and QTest
// reports it as a failure.
void tst_WindowDescription::brokenDescriptions()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    try {
        runtime::parseWindowDescription(json, "t.json");
        // QFAIL records the failure and returns from the slot, so it is reached only if parsing
        // succeeded.
        QFAIL("accepted");
    } catch (const RuntimeError& error) {
        // On a mismatch the whole actual message is printed, which shows the wording to compare.
        QVERIFY2(error.message().startsWith(message), qPrintable(error.message()));
        QCOMPARE(error.cause(), RuntimeError::Cause::Description);
        // Description errors are also classed as faults.
        QVERIFY(error.isFault());
    }
}

// Messages name the file without its folder, whether it cannot be read or holds bad JSON.
void tst_WindowDescription::fileErrorsNameTheFileOnly()
{
    // QTemporaryDir makes a unique folder and removes it when it goes out of scope, so both files
    // live in a real folder whose path the message must leave out.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    try {
        // The full path includes the folder; only "missing.json" may appear at the start of the
        // message.
        runtime::loadWindowDescription(folder.filePath("missing.json"));
        QFAIL("a missing file was accepted");
    } catch (const RuntimeError& error) {
        QCOMPARE(error.cause(), RuntimeError::Cause::Description);
        const QString what = error.message();
        QVERIFY2(what.startsWith("missing.json: cannot read: "), qPrintable(what));
        // Something must follow the prefix, so the reason for the failed read is not empty.
        QVERIFY2(what.size() > QStringLiteral("missing.json: cannot read: ").size(),
                 qPrintable(what));
    }

    QFile broken(folder.filePath("broken.json"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // The truncated object makes the file readable but not valid JSON, which tests the second kind
    // of file error.
    broken.write("{\"name\": ");
    broken.close();
    try {
        // fileName returns the full path given to QFile, again including the folder.
        runtime::loadWindowDescription(broken.fileName());
        QFAIL("a broken file was accepted");
    } catch (const RuntimeError& error) {
        const QString what = error.message();
        // The offset and reason are left unchecked; only the bare file name and the kind of error
        // are pinned.
        QVERIFY2(what.startsWith("broken.json: malformed JSON at offset"), qPrintable(what));
    }
}

// The test runs with a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(tst_WindowDescription)
#include "tst_window_description.moc"
