/*
 * Turns a window's JSON text into a WindowDescription, or throws DescriptionError whose message
 * starts with the file name and, once known, the control's label. loadWindowDescription reads the
 * file and passes its bytes and bare file name to parseWindowDescription. That function checks the
 * top-level keys and reads the window's fields through the typed readers, which all go through
 * lookUp. It then parses each "controls" entry with parseControl, checks names and tab indices
 * across all controls, verifies closeControl, and sorts the controls into tab order. Every check
 * throws on the first problem, so a message reports one error and no partial description is ever
 * returned.
 */
#include "runtime/window_description.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLocale>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace runtime {

namespace {

// Every message names the file, then the control (when there is one), then what is wrong.
[[noreturn]] void fail(const QString& where, const QString& what)
{
    // The location and the complaint are joined by ": ". With nested locations a message reads
    // like: form.json: Button1: "font": "size" must be a number, not a string.
    throw DescriptionError((where + QStringLiteral(": ") + what).toStdString());
}

// Wraps keys, names and kinds in double quotes so they stand out in messages.
QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// What a value is, for "must be ..., not <this>".
QString describeType(const QJsonValue& value)
{
    // Undefined falls out of the switch to the trailing return, so every value type yields some
    // text.
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("undefined");
}

// The shortest text that reads back as the same number: 12.5, 1e+300, 16777216.
QString numberText(double value)
{
    // Rejected numbers show their exact value, rather than the six significant digits
    // QString::number uses by default.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Required makes an absent key an error. Optional makes it yield std::nullopt, which callers turn
// into defaults with value_or.
enum class Presence { Required, Optional };

// Looks a key up; a required key that is absent is an error, an optional one gives nothing.
std::optional<QJsonValue> lookUp(const QJsonObject& object, const QString& key, Presence presence,
                                 const QString& where)
{
    // constFind keeps "absent" apart from "present but null": a JSON null is returned as a Null
    // value, and the typed readers then reject it by type.
    const auto found = object.constFind(key);
    if (found == object.constEnd()) {
        if (presence == Presence::Required)
            fail(where, quoted(key) + QStringLiteral(" is missing"));
        return std::nullopt;
    }
    return found.value();
}

// Integers arrive as JSON numbers; 12.0 counts as an integer, 12.5 does not.
std::optional<int> readInteger(const QJsonObject& object, const QString& key, int minimum,
                               int maximum, Presence presence, const QString& where)
{
    // An absent optional key passes through as nullopt; a required one has already thrown inside
    // lookUp.
    const std::optional<QJsonValue> value = lookUp(object, key, presence, where);
    if (!value)
        return std::nullopt;
    if (!value->isDouble())
        fail(where,
             quoted(key) + QStringLiteral(" must be an integer, not ") + describeType(*value));
    const double number = value->toDouble();
    // Infinite values skip this test and fail the range check below instead. Example: 12.5 fails
    // here; 12.0 passes and becomes 12.
    if (std::isfinite(number) && number != std::floor(number))
        fail(where, quoted(key) + QStringLiteral(" must be an integer, not ") + numberText(number));
    // The check is written as a negated range test so that NaN, which compares false with
    // everything, also fails. Example: with 0 to 7, the value 8 gives "must be from 0 to 7, not
    // 8".
    if (!(number >= minimum && number <= maximum))
        fail(where, quoted(key) + QStringLiteral(" must be from %1 to %2, not %3")
                                      .arg(minimum)
                                      .arg(maximum)
                                      .arg(numberText(number)));
    // The value is integral and within [minimum, maximum], both ints, so the cast keeps it
    // exactly.
    return static_cast<int>(number);
}

std::optional<QString> readString(const QJsonObject& object, const QString& key, Presence presence,
                                  const QString& where)
{
    const std::optional<QJsonValue> value = lookUp(object, key, presence, where);
    if (!value)
        return std::nullopt;
    // Numbers and booleans are not converted; anything but a JSON string is an error.
    if (!value->isString())
        fail(where, quoted(key) + QStringLiteral(" must be a string, not ") + describeType(*value));
    return value->toString();
}

std::optional<bool> readBool(const QJsonObject& object, const QString& key, Presence presence,
                             const QString& where)
{
    const std::optional<QJsonValue> value = lookUp(object, key, presence, where);
    if (!value)
        return std::nullopt;
    // Only JSON true or false is accepted; 0 and 1 are rejected as numbers.
    if (!value->isBool())
        fail(where,
             quoted(key) + QStringLiteral(" must be true or false, not ") + describeType(*value));
    return value->toBool();
}

// Unlike the other readers, this one takes a value the caller has already looked up, so the caller
// decides whether the key is required; key is used only in the message.
QJsonObject readObject(const QJsonValue& value, const QString& key, const QString& where)
{
    if (!value.isObject())
        fail(where, quoted(key) + QStringLiteral(" must be an object, not ") + describeType(value));
    return value.toObject();
}

// A letter, then letters, digits and underscores, as the handlers' code names controls.
bool isIdentifier(const QString& name)
{
    // front() below needs a non-empty string, so the empty name is rejected first.
    if (name.isEmpty())
        return false;
    // Only ASCII letters count: these are code-unit range checks, so accented or other non-ASCII
    // letters fail.
    const auto isLetter = [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    };
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    if (!isLetter(name.front()))
        return false;
    // The first character was already checked as a letter; the scan re-tests it along with the
    // rest.
    return std::all_of(name.begin(), name.end(),
                       [&](QChar c) { return isLetter(c) || isDigit(c) || c == QLatin1Char('_'); });
}

QString identifier(const QJsonObject& object, const QString& key, Presence presence,
                   const QString& where)
{
    const std::optional<QString> name = readString(object, key, presence, where);
    // An absent optional key yields an empty QString. With Required, a missing key throws instead,
    // so the result is always a valid identifier.
    if (!name)
        return {};
    if (!isIdentifier(*name))
        fail(where, quoted(key) +
                        QStringLiteral(" must be an identifier (a letter, then letters, digits "
                                       "or underscores), not ") +
                        quoted(*name));
    return *name;
}

// Exact, case-sensitive comparison against each entry of a short key list.
bool contains(std::initializer_list<const char*> keys, const QString& key)
{
    return std::any_of(keys.begin(), keys.end(),
                       [&](const char* candidate) { return key == QLatin1String(candidate); });
}

// The first key not in allowed ends parsing with an "unknown key" message.
void rejectUnknownKeys(const QJsonObject& object, std::initializer_list<const char*> allowed,
                       const QString& where)
{
    for (const QString& key : object.keys()) {
        if (!contains(allowed, key))
            fail(where, QStringLiteral("unknown key ") + quoted(key));
    }
}

// The complete set of top-level keys; parseWindowDescription reads every one of them.
constexpr std::initializer_list<const char*> windowKeys = {
    "name", "caption", "clientWidth", "clientHeight", "startUpPosition",
    "font", "picture", "scaleMode",   "closeControl", "controls"};
constexpr std::initializer_list<const char*> fontKeys = {
    "name", "size", "weight", "charset", "italic", "underline", "strikethrough"};
// Keys every control kind accepts; kind-specific keys come from kindKeys.
constexpr std::initializer_list<const char*> commonControlKeys = {
    "kind", "name", "index", "left", "top", "width", "height", "tabIndex", "font", "toolTip"};
constexpr std::initializer_list<const char*> captionKeys = {"caption"};
constexpr std::initializer_list<const char*> textBoxKeys = {"text"};
constexpr std::initializer_list<const char*> pictureBoxKeys = {"picture", "scaleMode", "fillStyle",
                                                               "fillColor", "autoRedraw"};

// These names are used both in messages and as the "kind" strings that parseKind matches.
QString kindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::CommandButton:
        return QStringLiteral("CommandButton");
    case ControlKind::PictureBox:
        return QStringLiteral("PictureBox");
    case ControlKind::OptionButton:
        return QStringLiteral("OptionButton");
    case ControlKind::TextBox:
        return QStringLiteral("TextBox");
    }
    return {};
}

// CommandButton and OptionButton share captionKeys, so "caption" is never foreign to either of
// them.
std::initializer_list<const char*> kindKeys(ControlKind kind)
{
    switch (kind) {
    case ControlKind::CommandButton:
    case ControlKind::OptionButton:
        return captionKeys;
    case ControlKind::TextBox:
        return textBoxKeys;
    case ControlKind::PictureBox:
        return pictureBoxKeys;
    }
    return {};
}

// A key that some other kind of control takes gets a message that says so, since it is most
// likely a control described as the wrong kind rather than a misspelling.
void rejectForeignKeys(const QJsonObject& object, ControlKind kind, const QString& where)
{
    // A key passes if it is common or belongs to this control's own kind. Example: "text" on a
    // CommandButton gives "\"text\" does not apply to a CommandButton"; a misspelt "captoin" gives
    // "unknown key".
    for (const QString& key : object.keys()) {
        if (contains(commonControlKeys, key) || contains(kindKeys(kind), key))
            continue;
        if (contains(captionKeys, key) || contains(textBoxKeys, key) ||
            contains(pictureBoxKeys, key))
            fail(where, quoted(key) + QStringLiteral(" does not apply to ") +
                            (kind == ControlKind::OptionButton ? QStringLiteral("an ")
                                                               : QStringLiteral("a ")) +
                            kindName(kind));
        fail(where, QStringLiteral("unknown key ") + quoted(key));
    }
}

FontDescription parseFont(const QJsonValue& value, const QString& where)
{
    const QJsonObject object = readObject(value, QStringLiteral("font"), where);
    // Messages about the font's own keys name the font inside its owner, e.g. file: Button1:
    // "font".
    const QString fontWhere = where + QStringLiteral(": \"font\"");
    rejectUnknownKeys(object, fontKeys, fontWhere);

    FontDescription font;
    font.name = *readString(object, QStringLiteral("name"), Presence::Required, fontWhere);

    // "size" is read by hand because, unlike the other numeric fields, it may be fractional.
    const QJsonValue size = *lookUp(object, QStringLiteral("size"), Presence::Required, fontWhere);
    if (!size.isDouble())
        fail(fontWhere, QStringLiteral("\"size\" must be a number, not ") + describeType(size));
    font.size = size.toDouble();
    // The negated test also catches NaN. Example: 0 gives "\"size\" must be a number greater than
    // 0, not 0".
    if (!(font.size > 0) || !std::isfinite(font.size))
        fail(fontWhere, QStringLiteral("\"size\" must be a number greater than 0, not ") +
                            numberText(font.size));

    // An absent weight (allowed range 1 to 1000) or charset (0 to 255) keeps FontDescription's
    // default.
    font.weight =
        readInteger(object, QStringLiteral("weight"), 1, 1000, Presence::Optional, fontWhere)
            .value_or(font.weight);
    font.charset =
        readInteger(object, QStringLiteral("charset"), 0, 255, Presence::Optional, fontWhere)
            .value_or(font.charset);
    // Absent style flags become false.
    font.italic =
        readBool(object, QStringLiteral("italic"), Presence::Optional, fontWhere).value_or(false);
    font.underline = readBool(object, QStringLiteral("underline"), Presence::Optional, fontWhere)
                         .value_or(false);
    font.strikethrough =
        readBool(object, QStringLiteral("strikethrough"), Presence::Optional, fontWhere)
            .value_or(false);
    return font;
}

QString controlLabel(const ControlDescription& control)
{
    // Example: name Option1 with index 2 gives Option1(2); a control without an index is labelled
    // by its name alone.
    if (control.index)
        return control.name + QStringLiteral("(%1)").arg(*control.index);
    return control.name;
}

ControlKind parseKind(const QJsonObject& object, const QString& where)
{
    // The kind must match one of the four names exactly, including case.
    const QString kind = *readString(object, QStringLiteral("kind"), Presence::Required, where);
    for (ControlKind candidate : {ControlKind::CommandButton, ControlKind::PictureBox,
                                  ControlKind::OptionButton, ControlKind::TextBox}) {
        if (kind == kindName(candidate))
            return candidate;
    }
    // fail never returns, so the function needs no return after the loop.
    fail(where, QStringLiteral("unknown kind ") + quoted(kind) +
                    QStringLiteral(" (known: CommandButton, PictureBox, OptionButton, TextBox)"));
}

// Positions may be negative down to -coordinateLimit, while sizes start at 0. Array indices and
// tab indices share the 0 to 32767 range.
constexpr int coordinateLimit = 1000000;
constexpr int indexLimit = 32767;

ControlDescription parseControl(const QJsonValue& value, qsizetype position, const QString& file)
{
    // Until the control's name is known, it is named by its place in the array.
    QString where = file + QStringLiteral(": controls[%1]").arg(position);
    if (!value.isObject())
        fail(where, QStringLiteral("must be an object, not ") + describeType(value));
    const QJsonObject object = value.toObject();

    ControlDescription control;
    // The name is read before anything else so later messages can identify the control. A bad
    // index is reported under the bare name, since the label is only extended once the index is
    // valid.
    control.name = identifier(object, QStringLiteral("name"), Presence::Required, where);
    where = file + QStringLiteral(": ") + control.name;
    control.index =
        readInteger(object, QStringLiteral("index"), 0, indexLimit, Presence::Optional, where);
    where = file + QStringLiteral(": ") + controlLabel(control);

    // The kind is needed first, because which keys count as foreign depends on it. Errors in name,
    // index or kind are therefore reported before any unknown key.
    control.kind = parseKind(object, where);
    rejectForeignKeys(object, control.kind, where);

    // Dereferencing is sound because a Required read either yields a value or throws.
    const auto required = [&](const char* key, int minimum, int maximum) {
        return *readInteger(object, QLatin1String(key), minimum, maximum, Presence::Required,
                            where);
    };
    control.left = required("left", -coordinateLimit, coordinateLimit);
    control.top = required("top", -coordinateLimit, coordinateLimit);
    control.width = required("width", 0, coordinateLimit);
    control.height = required("height", 0, coordinateLimit);
    control.tabIndex = required("tabIndex", 0, indexLimit);

    // A control's font is optional, unlike the window's; when absent, control.font keeps
    // ControlDescription's default.
    if (const auto font = object.constFind(QStringLiteral("font")); font != object.constEnd())
        control.font = parseFont(font.value(), where);
    control.toolTip = readString(object, QStringLiteral("toolTip"), Presence::Optional, where)
                          .value_or(QString());

    // Only the kind's own keys are read here; rejectForeignKeys has already refused the others.
    switch (control.kind) {
    case ControlKind::CommandButton:
    case ControlKind::OptionButton:
        // Taken as stored: a caption may end in a blank, and that blank shows.
        control.caption = readString(object, QStringLiteral("caption"), Presence::Optional, where)
                              .value_or(QString());
        break;
    case ControlKind::TextBox:
        control.text = readString(object, QStringLiteral("text"), Presence::Optional, where)
                           .value_or(QString());
        break;
    case ControlKind::PictureBox:
        control.picture = readString(object, QStringLiteral("picture"), Presence::Optional, where)
                              .value_or(QString());
        // The PictureBox settings stay as optionals, so "not given" remains distinguishable,
        // unlike the window's scaleMode, which falls back to a default. fillColor is limited to a
        // 24-bit value.
        control.scaleMode =
            readInteger(object, QStringLiteral("scaleMode"), 0, 7, Presence::Optional, where);
        control.fillStyle =
            readInteger(object, QStringLiteral("fillStyle"), 0, 7, Presence::Optional, where);
        control.fillColor = readInteger(object, QStringLiteral("fillColor"), 0, 0xFFFFFF,
                                        Presence::Optional, where);
        control.autoRedraw =
            readBool(object, QStringLiteral("autoRedraw"), Presence::Optional, where);
        break;
    }
    return control;
}

// Names are unique, except that the members of one control array share theirs: every member
// carries an index, no index repeats, and all are of one kind. Tab indices are unique.
void checkUniqueness(const std::vector<ControlDescription>& controls, const QString& file)
{
    // These maps hold pointers into controls, which stays unchanged for the whole call, so the
    // pointers stay valid.
    QHash<QString, const ControlDescription*> firstByName;
    QHash<QString, QSet<int>> indicesByName;
    QHash<int, const ControlDescription*> byTabIndex;
    for (const ControlDescription& control : controls) {
        const QString where = file + QStringLiteral(": ") + controlLabel(control);
        // value() gives nullptr for a name not seen yet, which takes the else branch.
        if (const ControlDescription* first = firstByName.value(control.name)) {
            // A repeated name is allowed only when both the first holder and this control carry an
            // index. Example: Option1(0) then Option1(1) pass; Option1 then Option1(0) fail on the
            // second.
            if (!control.index || !first->index)
                fail(where, QStringLiteral("the name is already used by another control"));
            if (control.kind != first->kind)
                fail(where, QStringLiteral("the members of the array %1 must all be of one kind "
                                           "(%2, not %3)")
                                .arg(control.name, kindName(first->kind), kindName(control.kind)));
            // operator[] creates an empty set for a name that has none yet.
            if (indicesByName[control.name].contains(*control.index))
                fail(where, QStringLiteral("\"index\" %1 is used twice in the array %2")
                                .arg(*control.index)
                                .arg(control.name));
        } else {
            firstByName.insert(control.name, &control);
        }
        // The first member's index is recorded as well, so a later member repeating it is caught.
        if (control.index)
            indicesByName[control.name].insert(*control.index);

        // Tab indices must be unique across all controls, including members of the same array.
        if (const ControlDescription* other = byTabIndex.value(control.tabIndex))
            fail(where, QStringLiteral("\"tabIndex\" %1 is also the tab index of %2")
                            .arg(control.tabIndex)
                            .arg(controlLabel(*other)));
        byTabIndex.insert(control.tabIndex, &control);
    }
}

} // namespace

WindowDescription parseWindowDescription(const QByteArray& json, const QString& file)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // The offset from QJsonParseError points into the raw bytes, which lets the reader find the
    // fault.
    if (parseError.error != QJsonParseError::NoError)
        fail(file, QStringLiteral("malformed JSON at offset %1: %2")
                       .arg(parseError.offset)
                       .arg(parseError.errorString()));
    // A document whose top level is not an object is refused here.
    if (!document.isObject())
        fail(file, QStringLiteral("the top level must be a JSON object, not an array"));
    const QJsonObject object = document.object();
    // Unknown keys are checked before any value is read, so a misspelt key is reported ahead of
    // the required key it was meant to be.
    rejectUnknownKeys(object, windowKeys, file);

    WindowDescription window;
    window.file = file;
    window.name = identifier(object, QStringLiteral("name"), Presence::Required, file);
    window.caption = *readString(object, QStringLiteral("caption"), Presence::Required, file);
    window.clientWidth = *readInteger(object, QStringLiteral("clientWidth"), 1, coordinateLimit,
                                      Presence::Required, file);
    window.clientHeight = *readInteger(object, QStringLiteral("clientHeight"), 1, coordinateLimit,
                                       Presence::Required, file);
    // startUpPosition is only assigned when present; values 0 to 3 are cast straight onto
    // StartUpPosition.
    if (const auto position =
            readInteger(object, QStringLiteral("startUpPosition"), 0, 3, Presence::Optional, file))
        window.startUpPosition = static_cast<StartUpPosition>(*position);
    // Unlike a control's font, the window's font is required.
    window.font =
        parseFont(*lookUp(object, QStringLiteral("font"), Presence::Required, file), file);
    window.picture =
        readString(object, QStringLiteral("picture"), Presence::Optional, file).value_or(QString());
    window.scaleMode =
        readInteger(object, QStringLiteral("scaleMode"), 0, 7, Presence::Optional, file)
            .value_or(window.scaleMode);
    // closeControl is read now but can only be verified once the controls are parsed.
    const std::optional<QString> closeControl =
        readString(object, QStringLiteral("closeControl"), Presence::Optional, file);

    const QJsonValue controls =
        *lookUp(object, QStringLiteral("controls"), Presence::Required, file);
    if (!controls.isArray())
        fail(file, QStringLiteral("\"controls\" must be an array, not ") + describeType(controls));
    const QJsonArray array = controls.toArray();
    window.controls.reserve(static_cast<std::size_t>(array.size()));
    // The position is passed so that a control without a valid name can still be located, as
    // controls[n].
    for (qsizetype position = 0; position < array.size(); ++position)
        window.controls.push_back(parseControl(array.at(position), position, file));
    // Uniqueness is checked in file order, before sorting, so the "already used" message falls on
    // the later control in the file.
    checkUniqueness(window.controls, file);

    if (closeControl) {
        // The close control must be a CommandButton without an index. Example: if "Quit" is an
        // OptionButton, or only exists as Quit(0), the window is rejected.
        const bool found = std::any_of(window.controls.begin(), window.controls.end(),
                                       [&](const ControlDescription& control) {
                                           return control.name == *closeControl && !control.index &&
                                                  control.kind == ControlKind::CommandButton;
                                       });
        if (!found)
            fail(file, QStringLiteral("\"closeControl\" names no command button: ") +
                           quoted(*closeControl));
        window.closeControl = *closeControl;
    }

    // Controls end up in tab order. Example: tab indices 2, 0, 1 in the file come out as 0, 1, 2.
    // They were checked unique above, so the order is fully determined.
    std::stable_sort(window.controls.begin(), window.controls.end(),
                     [](const ControlDescription& a, const ControlDescription& b) {
                         return a.tabIndex < b.tabIndex;
                     });
    return window;
}

WindowDescription loadWindowDescription(const QString& file)
{
    // Messages carry only the file name, not its directory.
    const QString name = QFileInfo(file).fileName();
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        fail(name, QStringLiteral("cannot read: ") + input.errorString());
    const QByteArray json = input.readAll();
    // readAll can stop early on a device error, so the error state is checked after reading as
    // well as after opening.
    if (input.error() != QFileDevice::NoError)
        fail(name, QStringLiteral("cannot read: ") + input.errorString());
    return parseWindowDescription(json, name);
}

} // namespace runtime
