// The App object the windows reach: App.Path.

#pragma once

#include <QString>

namespace runtime {

// The application object the windows reach as `App`.
class AppObject {
public:
    // The folder the program considers its own (Program::appPath): the folder of the executable
    // unless the program was told another. No trailing separator, except for the root.
    QString Path() const;
};

inline constexpr AppObject App{};

} // namespace runtime
