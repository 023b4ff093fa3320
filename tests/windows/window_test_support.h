#pragma once

// Starting and stopping the program inside a Qt Test case, and recording the errors it reports.

#include <app/form1.h>
#include <app/windows.h>
#include <runtime/application.h>
#include <runtime/default_instances.h>
#include <runtime/error_reporter.h>
#include <runtime/event_boundary.h>
#include <support/quiet_offscreen.h>

#include <QApplication>
#include <QImage>
#include <QRect>
#include <QTest>

#include <vector>

namespace testing_support {

// The errors the program reported since start(), instead of message boxes.
inline std::vector<runtime::RuntimeError>& reportedErrors()
{
    static std::vector<runtime::RuntimeError> errors;
    return errors;
}

// Starts the program as main() does: Form1's default instance is created, loaded and shown.
inline void startProgram()
{
    silenceOffscreenNoise();
    runtime::DefaultInstances::destroyAll();
    runtime::Application::resetForTesting();
    reportedErrors().clear();
    runtime::setErrorPresenter(
        [](const runtime::RuntimeError& error) { reportedErrors().push_back(error); });
    QApplication::setQuitOnLastWindowClosed(false);
    registerWindows();
    runtime::EventBoundary::raise([] { runtime::defaultInstance<Form1>().Show(); });
}

// Destroys every window, so the next case starts from nothing.
inline void stopProgram()
{
    runtime::DefaultInstances::destroyAll();
    runtime::Application::resetForTesting();
}

// The visible windows, by class name.
inline QStringList visibleWindows()
{
    QStringList names;
    for (runtime::Form* form : runtime::DefaultInstances::existing()) {
        if (form->isVisible()) {
            names << form->name();
        }
    }
    return names;
}

// Empty when the two pictures agree pixel for pixel; else how many pixels differ, the box
// around them and the first one, so an off-by-one at an edge names that edge.
inline QString differences(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size()) {
        return QStringLiteral("size %1 x %2, expected %3 x %4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    }
    int count = 0;
    QRect box;
    QString first;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) == expected.pixel(x, y)) {
                continue;
            }
            if (count++ == 0) {
                first = QStringLiteral("(%1, %2) is %3, expected %4")
                            .arg(x)
                            .arg(y)
                            .arg(actual.pixel(x, y), 8, 16, QChar('0'))
                            .arg(expected.pixel(x, y), 8, 16, QChar('0'));
            }
            box |= QRect(x, y, 1, 1);
        }
    }
    if (count == 0) {
        return {};
    }
    return QStringLiteral("%1 of %2 x %3 pixels differ, within (%4, %5)-(%6, %7); first %8")
        .arg(count)
        .arg(actual.width())
        .arg(actual.height())
        .arg(box.left())
        .arg(box.top())
        .arg(box.right())
        .arg(box.bottom())
        .arg(first);
}

} // namespace testing_support
