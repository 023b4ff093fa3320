#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace runtime {

class Form;

// One instance per window class, reached by the class's name. The first reference creates it
// (the window is loaded later, by its first Show); it then lives until the program ends.
class DefaultInstances {
public:
    using Factory = std::function<std::unique_ptr<Form>()>;

    // Makes a window class known by name. Registering a name again replaces its factory.
    static void registerClass(const QString& name, Factory factory);

    // The default instance of the class, created first if it does not exist. Throws
    // RuntimeError (Fault) for a name that no class was registered under.
    static Form& get(const QString& name);

    // The instances that exist, in the order they were created.
    static std::vector<Form*> existing();

    // Destroys every instance (at the end of the program, and between test cases).
    static void destroyAll();
};

// The default instance of window class T, which must be registered under T::className().
template <class T> T& defaultInstance()
{
    return static_cast<T&>(DefaultInstances::get(T::className()));
}

// The default instance of the window class registered under `className`, for code that only
// needs what every window offers.
inline Form& defaultInstance(const QString& className)
{
    return DefaultInstances::get(className);
}

template <class T> void registerWindowClass()
{
    DefaultInstances::registerClass(T::className(), [] { return std::make_unique<T>(); });
}

} // namespace runtime
