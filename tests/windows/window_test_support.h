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

} // namespace testing_support
