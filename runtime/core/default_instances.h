// The window classes by name and their default instances, created on first reference.

#pragma once

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace runtime {

class Form;

// The window classes of a program and their default instances: one instance per class, reached
// by the class's name. The first reference creates it (the window is loaded later, by its first
// Show); it then lives as long as the program (program.h).
class DefaultInstances {
public:
    using Factory = std::function<std::unique_ptr<Form>()>;

    DefaultInstances() = default;
    // Destroys every instance, newest first.
    ~DefaultInstances();
    DefaultInstances(const DefaultInstances&) = delete;
    DefaultInstances& operator=(const DefaultInstances&) = delete;

    // Makes a window class known by name. Registering a name again replaces its factory.
    void registerClass(const QString& name, Factory factory);

    // The default instance of the class, created first if it does not exist. Throws
    // RuntimeError (Fault) for a name that no class was registered under.
    Form& get(const QString& name);

    // The instances that exist, in the order they were created.
    std::vector<Form*> existing() const;

    // Destroys every instance, newest first: later windows may refer to earlier ones while they
    // go.
    void destroyAll();

private:
    std::map<QString, Factory> m_factories;
    std::vector<std::pair<QString, std::unique_ptr<Form>>> m_instances;
};

// The default instance of the window class registered under `className` in the current program,
// for code that only needs what every window offers.
Form& defaultInstance(const QString& className);

// Registers a window class with the current program.
void registerWindowClass(const QString& className, DefaultInstances::Factory factory);

// The default instance of window class T, which must be registered under T::className().
template <class T> T& defaultInstance()
{
    return static_cast<T&>(defaultInstance(T::className()));
}

template <class T> void registerWindowClass()
{
    registerWindowClass(T::className(), [] { return std::make_unique<T>(); });
}

} // namespace runtime
