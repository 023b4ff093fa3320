#pragma once

#include <QString>

namespace runtime {

// The application object the windows reach as `App`.
class AppObject {
public:
    // The folder of the executable, without a trailing separator (unless it is the root).
    QString Path() const;
};

inline constexpr AppObject App{};

} // namespace runtime
