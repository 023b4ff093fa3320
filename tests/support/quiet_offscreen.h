#pragma once

#include <QLatin1String>
#include <QtGlobal>

namespace testing_support {

// The offscreen platform cannot raise windows, let a menu grab the keyboard or pass on a window's
// fixed size, and says so each time; those messages are noise. Everything else still reaches the
// previous handler.
inline void silenceOffscreenNoise()
{
    static QtMessageHandler previous = nullptr;
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (message == QLatin1String("This plugin does not support raise()") ||
                message == QLatin1String("This plugin does not support grabbing the keyboard") ||
                message == QLatin1String("This plugin does not support propagateSizeHints()")) {
                return;
            }
            previous(type, context, message);
        });
}

} // namespace testing_support
