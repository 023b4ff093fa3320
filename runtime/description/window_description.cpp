// The loader of window descriptions: one table of keys per kind of control.

#include <runtime/description/window_description.h>

#include <runtime/core/runtime_error.h>
#include <runtime/core/scale_mode.h>

#include <QCoreApplication>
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
#include <functional>
#include <limits>
#include <vector>

namespace runtime {

namespace {

// The context of the loader's messages for translators.
class Messages {
    Q_DECLARE_TR_FUNCTIONS(runtime::WindowDescription)
};

// Every message names the file, then the control (when there is one), then what is wrong.
[[noreturn]] void fail(const QString& where, const QString& what,
                       RuntimeError::Code code = RuntimeError::Code::InvalidFileFormat)
{
    throw RuntimeError(RuntimeError::Cause::Description, code, where + QStringLiteral(": ") + what);
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// What a value is, for "must be ..., not <this>".
QString describeType(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return Messages::tr("null");
    case QJsonValue::Bool:
        return Messages::tr("a boolean");
    case QJsonValue::Double:
        return Messages::tr("a number");
    case QJsonValue::String:
        return Messages::tr("a string");
    case QJsonValue::Array:
        return Messages::tr("an array");
    case QJsonValue::Object:
        return Messages::tr("an object");
    case QJsonValue::Undefined:
        break;
    }
    return Messages::tr("undefined");
}

// The shortest text that reads back as the same number: 12.5, 1e+300, 16777216.
QString numberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The values a key may hold. Each reader checks the value's type and range and says what is
// wrong in the terms of the description file; `key` names the key in messages.

// Integers arrive as JSON numbers; 12.0 counts as an integer, 12.5 does not.
int integerValue(const QJsonValue& value, const QString& key, int minimum, int maximum,
                 const QString& where)
{
    if (!value.isDouble()) {
        fail(where,
             Messages::tr("%1 must be an integer, not %2").arg(quoted(key), describeType(value)));
    }
    const double number = value.toDouble();
    if (std::isfinite(number) && number != std::floor(number)) {
        fail(where,
             Messages::tr("%1 must be an integer, not %2").arg(quoted(key), numberText(number)));
    }
    if (!(number >= minimum && number <= maximum)) {
        fail(where, Messages::tr("%1 must be from %2 to %3, not %4")
                        .arg(quoted(key), QString::number(minimum), QString::number(maximum),
                             numberText(number)));
    }
    return static_cast<int>(number);
}

// A number greater than 0, fractions allowed.
double positiveNumberValue(const QJsonValue& value, const QString& key, const QString& where)
{
    if (!value.isDouble()) {
        fail(where,
             Messages::tr("%1 must be a number, not %2").arg(quoted(key), describeType(value)));
    }
    const double number = value.toDouble();
    if (!(number > 0) || !std::isfinite(number)) {
        fail(where, Messages::tr("%1 must be a number greater than 0, not %2")
                        .arg(quoted(key), numberText(number)));
    }
    return number;
}

// Taken as stored: a caption may end in a blank, and that blank shows.
QString stringValue(const QJsonValue& value, const QString& key, const QString& where)
{
    if (!value.isString()) {
        fail(where,
             Messages::tr("%1 must be a string, not %2").arg(quoted(key), describeType(value)));
    }
    return value.toString();
}

bool boolValue(const QJsonValue& value, const QString& key, const QString& where)
{
    if (!value.isBool()) {
        fail(
            where,
            Messages::tr("%1 must be true or false, not %2").arg(quoted(key), describeType(value)));
    }
    return value.toBool();
}

// A letter, then letters, digits and underscores, as the handlers' code names controls.
bool isIdentifier(const QString& name)
{
    if (name.isEmpty()) {
        return false;
    }
    const auto isLetter = [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    };
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    if (!isLetter(name.front())) {
        return false;
    }
    return std::all_of(name.begin(), name.end(),
                       [&](QChar c) { return isLetter(c) || isDigit(c) || c == QLatin1Char('_'); });
}

QString identifierValue(const QJsonValue& value, const QString& key, const QString& where)
{
    const QString name = stringValue(value, key, where);
    if (!isIdentifier(name)) {
        fail(where, Messages::tr("%1 must be an identifier (a letter, then letters, digits or "
                                 "underscores), not %2")
                        .arg(quoted(key), quoted(name)));
    }
    return name;
}

// The schema of a description: one row per key of an object, saying what the key holds (type and
// range, by its reader) and where the value goes (the field of the description it sets). The
// same rows reject the keys they do not list and read the values of those they do, so a new
// property of a kind of control is one row in that kind's table.

enum class Presence { Required, Optional };

template <class Target> struct Key {
    QString name;
    Presence presence;
    // Checks the value and stores it into the target; `where` names the object in messages.
    std::function<void(Target& target, const QJsonValue& value, const QString& where)> read;
};

template <class Target> using Schema = std::vector<Key<Target>>;

template <class Target, class Field>
Key<Target> integer(const char* name, Field Target::*field, int minimum, int maximum,
                    Presence presence = Presence::Optional)
{
    const QString key = QLatin1String(name);
    return {key, presence, [=](Target& target, const QJsonValue& value, const QString& where) {
                target.*field = Field(integerValue(value, key, minimum, maximum, where));
            }};
}

// A scale mode the runtime offers: user scales (0) and characters (4) are refused here, where the
// message can name the file and the control, rather than when the window is built.
template <class Target, class Field> Key<Target> scaleMode(const char* name, Field Target::*field)
{
    const QString key = QLatin1String(name);
    return {key, Presence::Optional,
            [=](Target& target, const QJsonValue& value, const QString& where) {
                const int number = integerValue(value, key, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max(), where);
                if (!scaleModeOf(number)) {
                    fail(where, Messages::tr("%1 must be one of %2, not %3")
                                    .arg(quoted(key), acceptedScaleModes())
                                    .arg(number));
                }
                target.*field = Field(number);
            }};
}

template <class Target>
Key<Target> positiveNumber(const char* name, double Target::*field,
                           Presence presence = Presence::Optional)
{
    const QString key = QLatin1String(name);
    return {key, presence, [=](Target& target, const QJsonValue& value, const QString& where) {
                target.*field = positiveNumberValue(value, key, where);
            }};
}

template <class Target>
Key<Target> string(const char* name, QString Target::*field, Presence presence = Presence::Optional)
{
    const QString key = QLatin1String(name);
    return {key, presence, [=](Target& target, const QJsonValue& value, const QString& where) {
                target.*field = stringValue(value, key, where);
            }};
}

template <class Target, class Field> Key<Target> boolean(const char* name, Field Target::*field)
{
    const QString key = QLatin1String(name);
    return {key, Presence::Optional,
            [=](Target& target, const QJsonValue& value, const QString& where) {
                target.*field = boolValue(value, key, where);
            }};
}

template <class Target> Key<Target> identifier(const char* name, QString Target::*field)
{
    const QString key = QLatin1String(name);
    return {key, Presence::Required,
            [=](Target& target, const QJsonValue& value, const QString& where) {
                target.*field = identifierValue(value, key, where);
            }};
}

template <class Target>
void readKey(const QJsonObject& object, Target& target, const Key<Target>& key,
             const QString& where)
{
    const auto found = object.constFind(key.name);
    if (found == object.constEnd()) {
        if (key.presence == Presence::Required) {
            fail(where, Messages::tr("%1 is missing").arg(quoted(key.name)));
        }
        return;
    }
    key.read(target, found.value(), where);
}

// Reads the keys in the order of the schema; absent optional keys leave the target's defaults.
template <class Target>
void readKeys(const QJsonObject& object, Target& target, const Schema<Target>& schema,
              const QString& where)
{
    for (const Key<Target>& key : schema) {
        readKey(object, target, key, where);
    }
}

template <class Target> bool lists(const Schema<Target>& schema, const QString& name)
{
    return std::any_of(schema.begin(), schema.end(),
                       [&](const Key<Target>& key) { return key.name == name; });
}

template <class Target>
void rejectUnknownKeys(const QJsonObject& object, const Schema<Target>& schema,
                       const QString& where)
{
    for (const QString& key : object.keys()) {
        if (!lists(schema, key)) {
            fail(where, Messages::tr("unknown key %1").arg(quoted(key)));
        }
    }
}

const Schema<FontDescription> kFontKeys = {
    string("name", &FontDescription::name, Presence::Required),
    positiveNumber("size", &FontDescription::size, Presence::Required),
    integer("weight", &FontDescription::weight, 1, 1000),
    integer("charset", &FontDescription::charset, 0, 255),
    boolean("italic", &FontDescription::italic),
    boolean("underline", &FontDescription::underline),
    boolean("strikethrough", &FontDescription::strikethrough),
};

// A font is an object of its own; messages name it after the object that holds it.
template <class Target, class Field>
Key<Target> font(const char* name, Field Target::*field, Presence presence = Presence::Optional)
{
    const QString key = QLatin1String(name);
    return {key, presence, [=](Target& target, const QJsonValue& value, const QString& where) {
                if (!value.isObject()) {
                    fail(where, Messages::tr("%1 must be an object, not %2")
                                    .arg(quoted(key), describeType(value)));
                }
                const QJsonObject object = value.toObject();
                const QString fontWhere = where + QStringLiteral(": ") + quoted(key);
                rejectUnknownKeys(object, kFontKeys, fontWhere);
                FontDescription described;
                readKeys(object, described, kFontKeys, fontWhere);
                target.*field = described;
            }};
}

constexpr int kCoordinateLimit = 1000000;
constexpr int kIndexLimit = 32767;

// The keys of each kind of control beside those every control has.
struct KindOfControl {
    ControlKind kind;
    QString name;
    Schema<ControlDescription> keys;
};

const std::vector<KindOfControl> kKinds = {
    {ControlKind::CommandButton,
     QStringLiteral("CommandButton"),
     {string("caption", &ControlDescription::caption)}},
    {ControlKind::PictureBox,
     QStringLiteral("PictureBox"),
     {
         string("picture", &ControlDescription::picture),
         scaleMode("scaleMode", &ControlDescription::scaleMode),
         integer("fillStyle", &ControlDescription::fillStyle, 0, 7),
         integer("fillColor", &ControlDescription::fillColor, 0, 0xFFFFFF),
         boolean("autoRedraw", &ControlDescription::autoRedraw),
     }},
    {ControlKind::OptionButton,
     QStringLiteral("OptionButton"),
     {string("caption", &ControlDescription::caption)}},
    {ControlKind::TextBox, QStringLiteral("TextBox"), {string("text", &ControlDescription::text)}},
};

const KindOfControl& kindOf(ControlKind kind)
{
    return *std::find_if(kKinds.begin(), kKinds.end(),
                         [&](const KindOfControl& candidate) { return candidate.kind == kind; });
}

void readKind(ControlDescription& control, const QJsonValue& value, const QString& where)
{
    const QString name = stringValue(value, QStringLiteral("kind"), where);
    QStringList known;
    for (const KindOfControl& kind : kKinds) {
        if (kind.name == name) {
            control.kind = kind.kind;
            return;
        }
        known << kind.name;
    }
    fail(where, Messages::tr("unknown kind %1 (known: %2)")
                    .arg(quoted(name), known.join(QStringLiteral(", "))));
}

// The keys that name a control and say what it is. They are read first, one after the other:
// messages name the control by them, and the kind decides which other keys apply.
const Schema<ControlDescription> kControlIdentityKeys = {
    identifier("name", &ControlDescription::name),
    integer("index", &ControlDescription::index, 0, kIndexLimit),
    {QStringLiteral("kind"), Presence::Required, readKind},
};

// The keys every control has besides those.
const Schema<ControlDescription> kControlKeys = {
    integer("left", &ControlDescription::left, -kCoordinateLimit, kCoordinateLimit,
            Presence::Required),
    integer("top", &ControlDescription::top, -kCoordinateLimit, kCoordinateLimit,
            Presence::Required),
    integer("width", &ControlDescription::width, 0, kCoordinateLimit, Presence::Required),
    integer("height", &ControlDescription::height, 0, kCoordinateLimit, Presence::Required),
    integer("tabIndex", &ControlDescription::tabIndex, 0, kIndexLimit, Presence::Required),
    font("font", &ControlDescription::font),
    string("toolTip", &ControlDescription::toolTip),
};

QString controlLabel(const ControlDescription& control)
{
    if (control.index) {
        return control.name + QStringLiteral("(%1)").arg(*control.index);
    }
    return control.name;
}

// A key that another kind of control takes gets a message that says so, since it is most likely
// a control described as the wrong kind rather than a misspelling.
void rejectForeignKeys(const QJsonObject& object, const KindOfControl& kind, const QString& where)
{
    for (const QString& key : object.keys()) {
        if (lists(kControlIdentityKeys, key) || lists(kControlKeys, key) || lists(kind.keys, key)) {
            continue;
        }
        const bool ofAnotherKind =
            std::any_of(kKinds.begin(), kKinds.end(),
                        [&](const KindOfControl& other) { return lists(other.keys, key); });
        if (ofAnotherKind) {
            const bool vowel = QStringLiteral("AEIOU").contains(kind.name.front());
            fail(where, (vowel ? Messages::tr("%1 does not apply to an %2")
                               : Messages::tr("%1 does not apply to a %2"))
                            .arg(quoted(key), kind.name));
        }
        fail(where, Messages::tr("unknown key %1").arg(quoted(key)));
    }
}

ControlDescription parseControl(const QJsonValue& value, qsizetype position, const QString& file)
{
    // Until the control's name is known, it is named by its place in the array.
    QString where = file + QStringLiteral(": controls[%1]").arg(position);
    if (!value.isObject()) {
        fail(where, Messages::tr("must be an object, not %1").arg(describeType(value)));
    }
    const QJsonObject object = value.toObject();

    ControlDescription control;
    for (const Key<ControlDescription>& key : kControlIdentityKeys) {
        readKey(object, control, key, where);
        where = file + QStringLiteral(": ") + controlLabel(control);
    }
    const KindOfControl& kind = kindOf(control.kind);
    rejectForeignKeys(object, kind, where);
    readKeys(object, control, kControlKeys, where);
    readKeys(object, control, kind.keys, where);
    return control;
}

void readControls(WindowDescription& window, const QJsonValue& value, const QString& file)
{
    if (!value.isArray()) {
        fail(file, Messages::tr("%1 must be an array, not %2")
                       .arg(quoted(QStringLiteral("controls")), describeType(value)));
    }
    const QJsonArray array = value.toArray();
    window.controls.reserve(static_cast<std::size_t>(array.size()));
    for (qsizetype position = 0; position < array.size(); ++position) {
        window.controls.push_back(parseControl(array.at(position), position, file));
    }
}

// The window's own keys; messages name the file alone.
const Schema<WindowDescription> kWindowKeys = {
    identifier("name", &WindowDescription::name),
    string("caption", &WindowDescription::caption, Presence::Required),
    integer("clientWidth", &WindowDescription::clientWidth, 1, kCoordinateLimit,
            Presence::Required),
    integer("clientHeight", &WindowDescription::clientHeight, 1, kCoordinateLimit,
            Presence::Required),
    integer("startUpPosition", &WindowDescription::startUpPosition, 0, 3),
    font("font", &WindowDescription::font, Presence::Required),
    string("picture", &WindowDescription::picture),
    scaleMode("scaleMode", &WindowDescription::scaleMode),
    // Checked against the controls once they are read.
    string("closeControl", &WindowDescription::closeControl),
    {QStringLiteral("controls"), Presence::Required, readControls},
};

// Names are unique, except that the members of one control array share theirs: every member
// carries an index, no index repeats, and all are of one kind. Tab indices are unique.
void checkUniqueness(const std::vector<ControlDescription>& controls, const QString& file)
{
    QHash<QString, const ControlDescription*> firstByName;
    QHash<QString, QSet<int>> indicesByName;
    QHash<int, const ControlDescription*> byTabIndex;
    for (const ControlDescription& control : controls) {
        const QString where = file + QStringLiteral(": ") + controlLabel(control);
        if (const ControlDescription* first = firstByName.value(control.name)) {
            if (!control.index || !first->index) {
                fail(where, Messages::tr("the name is already used by another control"));
            }
            if (control.kind != first->kind) {
                fail(
                    where,
                    Messages::tr("the members of the array %1 must all be of one kind (%2, not %3)")
                        .arg(control.name, kindOf(first->kind).name, kindOf(control.kind).name));
            }
            if (indicesByName[control.name].contains(*control.index)) {
                fail(where, Messages::tr("%1 %2 is used twice in the array %3")
                                .arg(quoted(QStringLiteral("index")),
                                     QString::number(*control.index), control.name));
            }
        } else {
            firstByName.insert(control.name, &control);
        }
        if (control.index) {
            indicesByName[control.name].insert(*control.index);
        }

        if (const ControlDescription* other = byTabIndex.value(control.tabIndex)) {
            fail(where, Messages::tr("%1 %2 is also the tab index of %3")
                            .arg(quoted(QStringLiteral("tabIndex")),
                                 QString::number(control.tabIndex), controlLabel(*other)));
        }
        byTabIndex.insert(control.tabIndex, &control);
    }
}

// The close control is a command button of the window, not a member of an array.
void checkCloseControl(const WindowDescription& window, const QString& file)
{
    const bool found = std::any_of(
        window.controls.begin(), window.controls.end(), [&](const ControlDescription& control) {
            return control.name == window.closeControl && !control.index &&
                   control.kind == ControlKind::CommandButton;
        });
    if (!found) {
        fail(file, Messages::tr("%1 names no command button: %2")
                       .arg(quoted(QStringLiteral("closeControl")), quoted(window.closeControl)));
    }
}

} // namespace

WindowDescription parseWindowDescription(const QByteArray& json, const QString& file)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        fail(file, Messages::tr("malformed JSON at offset %1: %2")
                       .arg(QString::number(parseError.offset), parseError.errorString()));
    }
    if (!document.isObject()) {
        fail(file, Messages::tr("the top level must be a JSON object, not an array"));
    }
    const QJsonObject object = document.object();
    rejectUnknownKeys(object, kWindowKeys, file);

    WindowDescription window;
    window.file = file;
    readKeys(object, window, kWindowKeys, file);
    checkUniqueness(window.controls, file);
    if (object.contains(QStringLiteral("closeControl"))) {
        checkCloseControl(window, file);
    }

    std::stable_sort(window.controls.begin(), window.controls.end(),
                     [](const ControlDescription& a, const ControlDescription& b) {
                         return a.tabIndex < b.tabIndex;
                     });
    return window;
}

WindowDescription loadWindowDescription(const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        fail(name, Messages::tr("cannot read: %1").arg(input.errorString()),
             RuntimeError::Code::PathFileAccessError);
    }
    const QByteArray json = input.readAll();
    if (input.error() != QFileDevice::NoError) {
        fail(name, Messages::tr("cannot read: %1").arg(input.errorString()),
             RuntimeError::Code::PathFileAccessError);
    }
    return parseWindowDescription(json, name);
}

} // namespace runtime
