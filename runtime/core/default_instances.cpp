// How default instances are created, loaded and shown.

#include <runtime/core/default_instances.h>

#include <QCoreApplication>

#include <runtime/core/form.h>
#include <runtime/core/program.h>
#include <runtime/core/runtime_error.h>

namespace runtime {

namespace {

// The context of this file's messages for translators.
class Messages {
    Q_DECLARE_TR_FUNCTIONS(runtime::DefaultInstances)
};

} // namespace

DefaultInstances::~DefaultInstances()
{
    destroyAll();
}

// The name is stored as given, so names that differ only in case are different classes.
void DefaultInstances::registerClass(const QString& name, Factory factory)
{
    m_factories[name] = std::move(factory);
}

Form& DefaultInstances::get(const QString& name)
{
    // Instances are found by a linear scan over those already created; none has been made for the
    // name until its first get().
    for (auto& [instanceName, form] : m_instances) {
        if (instanceName == name) {
            return *form;
        }
    }
    const auto factory = m_factories.find(name);
    if (factory == m_factories.end()) {
        // A Fault, so the outermost event's report ends the program.
        throw RuntimeError(RuntimeError::Cause::Fault, RuntimeError::Code::InvalidProcedureCall,
                           Messages::tr("There is no window class named %1.").arg(name));
    }
    std::unique_ptr<Form> form = factory->second();
    // The reference is taken before the pointer moves into the list; the Form itself stays where
    // it is when the vector grows.
    Form& created = *form;
    m_instances.emplace_back(name, std::move(form));
    return created;
}

std::vector<Form*> DefaultInstances::existing() const
{
    std::vector<Form*> forms;
    for (const auto& [name, form] : m_instances) {
        forms.push_back(form.get());
    }
    return forms;
}

void DefaultInstances::destroyAll()
{
    while (!m_instances.empty()) {
        // The form leaves the list before it is destroyed at the end of the iteration, so
        // existing() no longer lists it while its destructor runs.
        std::unique_ptr<Form> last = std::move(m_instances.back().second);
        m_instances.pop_back();
    }
}

Form& defaultInstance(const QString& className)
{
    return Program::current().windows().get(className);
}

void registerWindowClass(const QString& className, DefaultInstances::Factory factory)
{
    Program::current().windows().registerClass(className, std::move(factory));
}

} // namespace runtime
