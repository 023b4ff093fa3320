#pragma once

#include <QLatin1String>
#include <QtGlobal>

namespace testing_support {

// The offscreen platform cannot raise windows or let a menu grab the keyboard, and says so each
// time; those messages are noise. Everything else still reaches the previous handler.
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
                message == QLatin1String("This plugin does not support grabbing the keyboard")) {
                return;
            }
            previous(type, context, message);
        });
}

} // namespace testing_support
