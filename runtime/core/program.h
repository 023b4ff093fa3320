// The running program: its windows, events, errors, pictures, device contexts and App.Path.

#pragma once

#include <runtime/core/default_instances.h>
#include <runtime/core/error_reporter.h>
#include <runtime/core/event_boundary.h>
#include <runtime/pictures/embedded_pictures.h>

#include <gdi/device_context_table.h>

#include <QMargins>
#include <QString>

#include <optional>

namespace runtime {

// The running program: everything it holds beyond what its windows hold themselves. The default
// instances of its window classes, whether and how it ended, the event boundary and how errors
// are shown, the embedded pictures it decoded, the engine's device contexts, the folder that
// App.Path names and the frame the window manager puts around its windows.
//
// main() makes one before anything else of the forms runtime and keeps it to the end; a test
// makes one for each case and drops it after, so every case starts from nothing. One exists at a
// time. The statements of the forms language name no program (End, App.Path, a window's default
// instance), so the runtime reaches it through current(); the program's external BitBlt reaches
// its device contexts through gdi::setBitBltDeviceContexts, which the program sets while it
// lives.
class Program {
public:
    Program();
    // Destroys the windows, newest first, then the rest.
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The program that exists now. Callers must not call it when there is none; builds with
    // assertions check.
    static Program& current();

    DefaultInstances& windows() { return m_windows; }
    EventBoundary& events() { return m_events; }
    ErrorReporter& errors() { return m_errors; }
    EmbeddedPictures& embeddedPictures() { return m_embeddedPictures; }
    gdi::DeviceContextTable& deviceContexts() { return m_deviceContexts; }

    // Ends the program at once: every window is hidden, no further handler runs, and the event
    // loop returns `exitCode`. Ending again changes nothing.
    void end(int exitCode = 0);
    bool hasEnded() const { return m_ended; }
    int exitCode() const { return m_exitCode; }

    // A window without an exit button of its own is being closed: the program ends when no other
    // of its windows is on screen, since nothing could bring one back. Called before the window
    // hides, so that a failure here leaves it on screen.
    void windowClosing(const Form& closing);

    // The folder App.Path names: the folder of the executable, unless another was set (tests
    // point the restore picture at a folder of their own). No trailing separator, except for the
    // root.
    QString appPath() const;
    void setAppPath(const QString& folder);

    // The frame the window manager last put around a window of this program; all of them get the
    // same. Empty without a window manager, or before one framed a window.
    QMargins windowFrame() const { return m_windowFrame; }
    void setWindowFrame(QMargins frame) { m_windowFrame = frame; }

    // What every window's help says about the program beyond its name and version (rich text):
    // its licence and where its documentation is.
    const QString& aboutText() const { return m_aboutText; }
    void setAboutText(const QString& text) { m_aboutText = text; }

private:
    // The windows hold device contexts and pictures, so they are declared after them and go
    // first.
    gdi::DeviceContextTable m_deviceContexts;
    EmbeddedPictures m_embeddedPictures;
    ErrorReporter m_errors;
    EventBoundary m_events;
    DefaultInstances m_windows;
    bool m_ended = false;
    int m_exitCode = 0;
    std::optional<QString> m_appPath;
    QMargins m_windowFrame;
    QString m_aboutText;
};

// The statement `End`.
inline void End()
{
    Program::current().end(0);
}

} // namespace runtime
