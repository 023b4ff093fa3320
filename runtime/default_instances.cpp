/*
 * Holds one window instance per registered class name in a registry built on first use: get
 * returns the instance made earlier under that name, or calls that name's factory once and keeps
 * the result. Instances stay in creation order, which existing reports and destroyAll undoes
 * newest first.
 */
#include "default_instances.h"

#include "form.h"
#include "runtime_error.h"

#include <map>

namespace runtime {

namespace {

struct Registry {
    std::map<QString, DefaultInstances::Factory> factories;
    std::vector<std::pair<QString, std::unique_ptr<Form>>> instances;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

} // namespace

void DefaultInstances::registerClass(const QString& name, Factory factory)
{
    registry().factories[name] = std::move(factory);
}

Form& DefaultInstances::get(const QString& name)
{
    Registry& r = registry();
    for (auto& [instanceName, form] : r.instances) {
        if (instanceName == name) {
            return *form;
        }
    }
    const auto factory = r.factories.find(name);
    if (factory == r.factories.end()) {
        throw RuntimeError(RuntimeError::Cause::Fault, RuntimeError::Code::InvalidProcedureCall,
                           QStringLiteral("There is no window class named %1.").arg(name));
    }
    std::unique_ptr<Form> form = factory->second();
    // The reference is taken before the pointer moves into the vector; reallocation moves only the
    // pointers, never the Form.
    Form& created = *form;
    r.instances.emplace_back(name, std::move(form));
    return created;
}

std::vector<Form*> DefaultInstances::existing()
{
    std::vector<Form*> forms;
    for (auto& [name, form] : registry().instances) {
        forms.push_back(form.get());
    }
    return forms;
}

void DefaultInstances::destroyAll()
{
    // Later windows may refer to earlier ones while they go; destroy in reverse order.
    auto& instances = registry().instances;
    while (!instances.empty()) {
        // The form is destroyed after pop_back, so anything it calls while going no longer finds
        // it among the instances.
        std::unique_ptr<Form> last = std::move(instances.back().second);
        instances.pop_back();
    }
}

} // namespace runtime
