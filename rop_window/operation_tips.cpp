#include "operation_tips.h"

#include <gdi/raster_op.h>
#include <gdi/rop_formula.h>
#include <runtime/core/program.h>
#include <runtime/core/runtime_error.h>
#include <runtime/text/conversions.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

namespace {

// The context of the tool tips' text for translators.
class Messages {
    Q_DECLARE_TR_FUNCTIONS(OperationTips)
};

// The full 32-bit code, eight digits, so that the bytes line up: &H00CC0020.
QString fullHex(std::uint32_t code)
{
    return QStringLiteral("&H%1").arg(code, 8, 16, QChar(u'0')).toUpper();
}

// A code as a person types it, without leading zeros: &HCC0020.
QString typedHex(std::uint32_t code)
{
    return QStringLiteral("&H%1").arg(code, 0, 16).toUpper();
}

QString indexHex(std::uint8_t index)
{
    return QStringLiteral("%1").arg(index, 2, 16, QChar(u'0')).toUpper();
}

// "SRCCOPY: S" for a named operation, the bare formula otherwise.
QString namedFormula(std::uint8_t index)
{
    const QString formula = QString::fromStdString(gdi::ropFormula(index));
    const gdi::NamedRop* named = gdi::namedRop(index);
    return named ? QString::fromLatin1(named->name) + QStringLiteral(": ") + formula : formula;
}

// A tool tip that looks like markup is shown as markup; typed text must show as typed.
QString plainToolTip(const QString& text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

QString explainCode(std::int32_t value)
{
    const std::uint32_t code = std::uint32_t(value);
    const std::uint8_t index = gdi::ropIndex(code);
    QStringList lines;
    lines << Messages::tr("Code %1 = %2, operation %3 (bits 16 to 23)")
                 .arg(fullHex(code), runtime::longToText(value), indexHex(index));
    // A code whose operation byte is empty but whose low byte is not was probably meant with
    // that byte as the operation ("&HCC" for "&HCC0020"), unless it is BLACKNESS's published
    // code, which is just that.
    const std::uint8_t lowByte = std::uint8_t(code & 0xFF);
    const gdi::NamedRop* named = gdi::namedRop(index);
    const bool published = named && named->code == code;
    const bool operationInLowByte = (code & 0x00FF0000) == 0 && lowByte != 0 && !published;
    QString operation = namedFormula(index);
    if (named && named->code != code && !operationInLowByte) {
        operation += Messages::tr(" (published code %1)").arg(typedHex(named->code));
    }
    lines << operation;
    if (operationInLowByte) {
        const gdi::NamedRop* meant = gdi::namedRop(lowByte);
        const std::uint32_t meantCode = meant ? meant->code : std::uint32_t(lowByte) << 16;
        lines << Messages::tr(
                     "The operation is in bits 16 to 23, so you probably meant %1 = %2, %3")
                     .arg(typedHex(meantCode), runtime::longToText(std::int32_t(meantCode)),
                          namedFormula(lowByte));
    }
    return lines.join(u'\n');
}

// What the text means as a code, or what is wrong with it and every form a code may take.
QString explainText(const QString& text)
{
    try {
        return explainCode(runtime::textToLong(text, codeName()));
    } catch (const runtime::RuntimeError& error) {
        return error.message() + u'\n' + runtime::numberRules();
    }
}

// In a sentence for a screen reader: the code as typed and what it does, or what is wrong.
QString speakText(const QString& text)
{
    try {
        const std::int32_t value = runtime::textToLong(text, codeName());
        //: %1 is the code as typed, %2 its operation (a name and a formula, or a formula).
        return Messages::tr("%1 — %2").arg(text.trimmed(),
                                           namedFormula(gdi::ropIndex(std::uint32_t(value))));
    } catch (const runtime::RuntimeError& error) {
        return error.message();
    }
}

} // namespace

QString codeName()
{
    //: What the user types into the box to choose a raster operation.
    return Messages::tr("code");
}

void explainCatalogueCode(QWidget* option, const QString& code)
{
    // Asks for the text when the tip is about to show, so it says what the code holds then.
    // What explaining throws (memory running out, the first time the formulas are computed) is
    // reported by the program's event boundary, not thrown into the toolkit's event loop.
    class Explainer : public QObject {
    public:
        Explainer(QWidget* option, const QString& code)
            : QObject(option), m_events(runtime::Program::current().events()), m_code(code)
        {
        }

        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::ToolTip) {
                m_events.enter(
                    [&] { static_cast<QWidget*>(watched)->setToolTip(plainToolTip(explain())); });
            }
            return false;
        }

    private:
        QString explain() const
        {
            try {
                const auto value = std::uint32_t(runtime::textToLong(m_code, codeName()));
                return Messages::tr("%1 (code %2)")
                    .arg(namedFormula(gdi::ropIndex(value)), fullHex(value));
            } catch (const runtime::RuntimeError& error) {
                return error.message();
            }
        }

        runtime::EventBoundary& m_events;
        const QString& m_code;
    };
    option->installEventFilter(new Explainer(option, code));
}

void explainTypedCodes(QLineEdit* box, QWidget* option)
{
    const auto explain = [box, option](const QString& text) {
        const QString explanation = explainText(text);
        box->setToolTip(plainToolTip(explanation));
        option->setToolTip(plainToolTip(Messages::tr("The code typed in the box to the right:") +
                                        u'\n' + explanation + u'\n' +
                                        Messages::tr("Ctrl+E shows all 256 operations at once.")));
        option->setAccessibleDescription(speakText(text));
    };
    // The option is the context: once it is gone, nothing is left to explain to. What explaining
    // throws (memory running out, the first time the formulas are computed) is reported by the
    // program's event boundary, not thrown into the toolkit.
    QObject::connect(box, &QLineEdit::textChanged, option,
                     runtime::Program::current().events().entry(explain));
    explain(box->text());
}
