#pragma once

// The window descriptions as their files hold them, read as plain JSON beside the program's own
// loader: tests take the positions and sizes they expect from the files instead of copying them,
// and convert twips to pixels by the rule the windows follow.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QString>

#include <cmath>
#include <vector>

namespace testing_support {

// The description of a window, by its file name without ".json" ("form1"), from the program's
// resources; an empty object when there is no such file or it holds no JSON object.
inline QJsonObject descriptionFile(const QString& form)
{
    QFile file(QStringLiteral(":/forms/%1.json").arg(form));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The controls of a description, in the order the file lists them.
inline std::vector<QJsonObject> describedControls(const QJsonObject& description)
{
    std::vector<QJsonObject> controls;
    for (const QJsonValue& control : description.value(QLatin1String("controls")).toArray()) {
        controls.push_back(control.toObject());
    }
    return controls;
}

// A control's name, with its index when it is a member of a control array: "Option1(13)".
inline QString controlLabel(const QJsonObject& control)
{
    const QString name = control.value(QLatin1String("name")).toString();
    return control.contains(QLatin1String("index"))
               ? QStringLiteral("%1(%2)").arg(name).arg(
                     control.value(QLatin1String("index")).toInt())
               : name;
}

// Twips as whole pixels at `dpi` logical dots per inch: an inch is 1440 twips, and each value
// rounds to the nearest pixel on its own.
inline int twipsToPixelsAt(double dpi, int twips)
{
    return int(std::lround(twips * dpi / 1440.0));
}

// A control's rectangle in the client area, in pixels at `dpi`.
inline QRect describedRect(const QJsonObject& control, double dpi)
{
    const auto pixels = [&](const char* key) {
        return twipsToPixelsAt(dpi, control.value(QLatin1String(key)).toInt());
    };
    return QRect(pixels("left"), pixels("top"), pixels("width"), pixels("height"));
}

// A window's client size, in pixels at `dpi`.
inline QSize describedClientSize(const QJsonObject& description, double dpi)
{
    return QSize(twipsToPixelsAt(dpi, description.value(QLatin1String("clientWidth")).toInt()),
                 twipsToPixelsAt(dpi, description.value(QLatin1String("clientHeight")).toInt()));
}

} // namespace testing_support
