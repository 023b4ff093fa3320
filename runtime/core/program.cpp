// The program's context and how it ends.

#include <runtime/core/program.h>

#include <runtime/core/form.h>
#include <runtime/core/runtime_call.h>

#include <gdi/bitblt_api.h>

#include <QCoreApplication>

#include <algorithm>
#include <cassert>

namespace runtime {

namespace {

// The one program of the process while it exists; see Program::current().
Program* g_current = nullptr;

} // namespace

Program::Program() : m_events(*this)
{
    assert(!g_current && "one program at a time");
    g_current = this;
    gdi::setBitBltDeviceContexts(&m_deviceContexts);
}

Program::~Program()
{
    m_windows.destroyAll();
    gdi::setBitBltDeviceContexts(nullptr);
    g_current = nullptr;
}

Program& Program::current()
{
    assert(g_current && "no program exists");
    return *g_current;
}

void Program::end(int exitCode)
{
    if (m_ended) {
        return;
    }
    const RuntimeCall call(m_events);
    m_ended = true;
    m_exitCode = exitCode;
    // The event loop is told first: should hiding the windows fail, the program still ends.
    QCoreApplication::exit(exitCode);
    for (Form* form : m_windows.existing()) {
        form->hide();
    }
}

void Program::windowClosing(const Form& closing)
{
    const std::vector<Form*> forms = m_windows.existing();
    if (std::none_of(forms.begin(), forms.end(),
                     [&closing](Form* form) { return form != &closing && form->isVisible(); })) {
        end(0);
    }
}

QString Program::appPath() const
{
    // On Linux this is the folder of /proc/self/exe, so a program started through a symbolic
    // link still finds the files installed beside the real executable.
    return m_appPath ? *m_appPath : QCoreApplication::applicationDirPath();
}

void Program::setAppPath(const QString& folder)
{
    m_appPath = folder;
}

} // namespace runtime
