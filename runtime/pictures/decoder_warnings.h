// What the toolkit's picture decoders say while a picture decodes: whether its data ended early.

#pragma once

#include <QtGlobal>

namespace runtime {

// Listens, while it lives, to the warnings of the toolkit's picture decoders on this thread. A
// decoder that runs out of data before the picture is done fills in the rest and reports
// success; only its warning tells. The warnings it recognises are kept from the log; every
// other message goes on to the handler that was in place. One at a time, on the thread that
// decodes.
class DecoderWarnings {
public:
    DecoderWarnings();
    ~DecoderWarnings();
    DecoderWarnings(const DecoderWarnings&) = delete;
    DecoderWarnings& operator=(const DecoderWarnings&) = delete;

    // Whether a decoder said that the data ended before the picture did.
    bool dataEndedEarly() const { return m_dataEndedEarly; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QtMessageHandler m_previous = nullptr;
    bool m_dataEndedEarly = false;
};

} // namespace runtime
