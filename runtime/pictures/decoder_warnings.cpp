// How the warnings of the toolkit's picture decoders are heard while a picture decodes.

#include <runtime/pictures/decoder_warnings.h>

#include <QLatin1StringView>
#include <QString>

#include <cstring>

namespace runtime {

namespace {

// The listener of the thread that decodes now, if any.
thread_local DecoderWarnings* t_listener = nullptr;
// The handler in place before the first listener, for every message a listener does not take.
QtMessageHandler g_previous = nullptr;

// The JPEG decoder's warnings for a file that ends inside the picture's data: the toolkit hands
// the decoder an end marker where the file ends, which it meets inside the compressed data.
bool isJpegDataEnded(const QMessageLogContext& context, const QString& message)
{
    return context.category && std::strcmp(context.category, "qt.gui.imageio.jpeg") == 0 &&
           (message.startsWith(QLatin1StringView("Premature end of JPEG file")) ||
            message.startsWith(
                QLatin1StringView("Corrupt JPEG data: premature end of data segment")));
}

} // namespace

DecoderWarnings::DecoderWarnings()
{
    t_listener = this;
    m_previous = qInstallMessageHandler(&DecoderWarnings::handle);
    g_previous = m_previous;
}

DecoderWarnings::~DecoderWarnings()
{
    qInstallMessageHandler(m_previous);
    t_listener = nullptr;
}

void DecoderWarnings::handle(QtMsgType type, const QMessageLogContext& context,
                             const QString& message)
{
    if (t_listener && type == QtWarningMsg && isJpegDataEnded(context, message)) {
        t_listener->m_dataEndedEarly = true;
        return;
    }
    // Qt gives its default handler as the previous one when none was installed.
    if (g_previous) {
        g_previous(type, context, message);
    }
}

} // namespace runtime
