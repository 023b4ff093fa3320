// The one error type of the forms runtime, with its cause and message.

#pragma once

#include <QString>

#include <exception>

namespace runtime {

// The one error type of the forms runtime. Handlers trap nothing: a failing step throws, the
// handler stops there, and the event boundary reports the error (see event_boundary.h).
class RuntimeError : public std::exception {
public:
    enum class Cause {
        // Caused by what the user typed or by a picture file. Reported; the program runs on.
        UserInput,
        // Memory ran out before the action changed anything. Reported; the program runs on. The
        // event boundary makes it a fault when the event had changed something before.
        OutOfMemory,
        // Anything else. Reported; then the program ends with a non-zero status.
        Fault,
        // A window description that cannot be used: the program was built or installed with a
        // broken one. A fault as any other: reported, then the program ends.
        Description,
    };

    // Numbers as the forms runtime has always numbered its errors.
    enum class Code {
        InvalidProcedureCall = 5,
        Overflow = 6,
        OutOfMemory = 7,
        SubscriptOutOfRange = 9,
        TypeMismatch = 13,
        FileNotFound = 53,
        PathFileAccessError = 75,
        InvalidFileFormat = 321,
        InvalidPropertyValue = 380,
        InvalidPicture = 481,
    };

    RuntimeError(Cause cause, Code code, QString message)
        : m_cause(cause), m_code(code), m_message(std::move(message)), m_utf8(m_message.toUtf8())
    {
    }

    Cause cause() const { return m_cause; }
    // Whether the program ends once the error is reported.
    bool isFault() const { return m_cause == Cause::Fault || m_cause == Cause::Description; }
    Code code() const { return m_code; }
    // A full sentence for the user: what failed, the value or file involved, and what is accepted.
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    Cause m_cause;
    Code m_code;
    QString m_message;
    QByteArray m_utf8;
};

} // namespace runtime
