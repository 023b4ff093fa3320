#include <runtime/conversions.h>
#include <runtime/runtime_error.h>

#include <QTest>

#include <cmath>
#include <cstdint>
#include <limits>

using runtime::RuntimeError;

Q_DECLARE_METATYPE(RuntimeError::Code)

// Codes typed into the operation window's text box go through textToLong; drawing coordinates go
// through singleToLong. Both must accept exactly the documented texts and values and report the
// rest with the right error.
class TestConversions : public QObject {
    Q_OBJECT

private slots:
    void textToLongAccepts_data();
    void textToLongAccepts();
    void textToLongRejects_data();
    void textToLongRejects();
    void messageCutsLongTexts();
    void longToTextRoundTrips_data();
    void longToTextRoundTrips();
    void singleToLongRoundsHalfToEven_data();
    void singleToLongRoundsHalfToEven();
    void singleToLongRejects_data();
    void singleToLongRejects();
};

void TestConversions::textToLongAccepts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("expected");

    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("decimal") << "13369376" << 13369376;
    QTest::newRow("leading zeros") << "000000000000000000042" << 42;
    QTest::newRow("plus") << "+7" << 7;
    QTest::newRow("minus") << "-7" << -7;
    QTest::newRow("minus zero") << "-0" << 0;
    QTest::newRow("blanks around") << " \t 12 \t" << 12;
    QTest::newRow("max") << "2147483647" << std::numeric_limits<qint32>::max();
    QTest::newRow("min") << "-2147483648" << std::numeric_limits<qint32>::min();

    // Fractions round half to even; anything past the half decides against the tie.
    QTest::newRow("2.5 to even") << "2.5" << 2;
    QTest::newRow("3.5 to even") << "3.5" << 4;
    QTest::newRow("-2.5 to even") << "-2.5" << -2;
    QTest::newRow("-3.5 to even") << "-3.5" << -4;
    QTest::newRow("0.5 to even") << "0.5" << 0;
    QTest::newRow("just above half") << "2.5000000001" << 3;
    QTest::newRow("just below half") << "2.4999999999" << 2;
    QTest::newRow("long zero tail") << "3.50000000000000000000" << 4;
    QTest::newRow("above half") << "-7.6" << -8;
    QTest::newRow("below half") << "7.49" << 7;
    QTest::newRow("no integer part") << ".75" << 1;
    QTest::newRow("no fraction digits") << "9." << 9;
    QTest::newRow("max with fraction below half") << "2147483647.4" << 2147483647;
    QTest::newRow("min with tie to even") << "-2147483648.5" << std::numeric_limits<qint32>::min();

    // Hexadecimal and octal are 32-bit two's complement patterns.
    QTest::newRow("&H upper") << "&HCC0020" << 0xCC0020;
    QTest::newRow("&h lower") << "&h1f" << 0x1F;
    QTest::newRow("&H mixed case digits") << "&HaBcD" << 0xABCD;
    QTest::newRow("&H one digit") << "&H0" << 0;
    QTest::newRow("&H eight digits") << "&H7FFFFFFF" << std::numeric_limits<qint32>::max();
    QTest::newRow("&HFFFFFFFF is -1") << "&HFFFFFFFF" << -1;
    QTest::newRow("&H80000000 is min") << "&H80000000" << std::numeric_limits<qint32>::min();
    QTest::newRow("&H leading zeros") << "&H0000000001" << 1;
    QTest::newRow("&H with long suffix") << "&HFFFF&" << 0xFFFF;
    QTest::newRow("&H with blanks") << "  &H10\t" << 16;
    QTest::newRow("&O") << "&O17" << 15;
    QTest::newRow("&o lower") << "&o777" << 511;
    QTest::newRow("&O all 32 bits") << "&O37777777777" << -1;
    QTest::newRow("&O top bit") << "&O20000000000" << std::numeric_limits<qint32>::min();
}

void TestConversions::textToLongAccepts()
{
    QFETCH(QString, text);
    QFETCH(qint32, expected);
    try {
        QCOMPARE(runtime::textToLong(text), expected);
    } catch (const RuntimeError& error) {
        QFAIL(error.what());
    }
}

void TestConversions::textToLongRejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<RuntimeError::Code>("code");

    const auto mismatch = RuntimeError::Code::TypeMismatch;
    const auto overflow = RuntimeError::Code::Overflow;
    QTest::newRow("empty") << "" << mismatch;
    QTest::newRow("blanks only") << " \t " << mismatch;
    QTest::newRow("word") << "abc" << mismatch;
    QTest::newRow("trailing letters") << "12abc" << mismatch;
    QTest::newRow("blank inside") << "12 34" << mismatch;
    QTest::newRow("sign only") << "-" << mismatch;
    QTest::newRow("blank after sign") << "- 5" << mismatch;
    QTest::newRow("two signs") << "+-5" << mismatch;
    QTest::newRow("point only") << "." << mismatch;
    QTest::newRow("two points") << "1.2.3" << mismatch;
    QTest::newRow("comma decimal") << "2,5" << mismatch;
    QTest::newRow("exponent") << "1e3" << mismatch;
    QTest::newRow("other blank") << "\n12" << mismatch;
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("\u0661\u0662") << mismatch;
    QTest::newRow("ampersand only") << "&" << mismatch;
    QTest::newRow("&H alone") << "&H" << mismatch;
    QTest::newRow("&H with suffix only") << "&H&" << mismatch;
    QTest::newRow("&HG") << "&HG" << mismatch;
    QTest::newRow("&H signed") << "&H-1" << mismatch;
    QTest::newRow("&X") << "&X10" << mismatch;
    QTest::newRow("&O alone") << "&O" << mismatch;
    QTest::newRow("&O8") << "&O8" << mismatch;
    QTest::newRow("bad digit after many") << "&H1234567890X" << mismatch;

    QTest::newRow("max + 1") << "2147483648" << overflow;
    QTest::newRow("min - 1") << "-2147483649" << overflow;
    QTest::newRow("eleven digits") << "99999999999" << overflow;
    QTest::newRow("very long") << QString(200, u'9') << overflow;
    QTest::newRow("rounds past max") << "2147483647.5" << overflow;
    QTest::newRow("rounds past min") << "-2147483648.6" << overflow;
    QTest::newRow("9 hex digits") << "&H100000000" << overflow;
    QTest::newRow("octal beyond 32 bits") << "&O40000000000" << overflow;
}

void TestConversions::textToLongRejects()
{
    QFETCH(QString, text);
    QFETCH(RuntimeError::Code, code);
    try {
        const qint32 value = runtime::textToLong(text);
        QFAIL(qPrintable(QStringLiteral("accepted as %1").arg(value)));
    } catch (const RuntimeError& error) {
        QCOMPARE(error.code(), code);
        QCOMPARE(error.cause(), RuntimeError::Cause::UserInput);
        // The user sees what they typed, quoted (long texts cut), and what would have been
        // accepted.
        const QString quoted = text.size() <= 40 ? u'"' + text + u'"' : u'"' + text.left(30);
        QVERIFY2(error.message().contains(quoted), qPrintable(error.message()));
        QVERIFY2(error.message().contains(QStringLiteral("-2147483648 to 2147483647")),
                 qPrintable(error.message()));
        QVERIFY2(error.message().contains(QStringLiteral("&H")), qPrintable(error.message()));
        // An empty or blank box is named as such, not only quoted.
        if (!text.isEmpty() && text.trimmed().isEmpty()) {
            QVERIFY2(error.message().startsWith("The code is blank"), qPrintable(error.message()));
        } else if (text.isEmpty()) {
            QVERIFY2(error.message().startsWith("The code is empty"), qPrintable(error.message()));
        }
        QVERIFY2(error.message().contains(code == RuntimeError::Code::Overflow
                                              ? QStringLiteral("beyond 32 bits")
                                              : QStringLiteral("is not a number")),
                 qPrintable(error.message()));
    }
}

void TestConversions::messageCutsLongTexts()
{
    // A pasted paragraph must not turn the message box into a wall of text.
    const QString text = QStringLiteral("the quick brown fox jumps over the lazy dog ").repeated(5);
    try {
        runtime::textToLong(text);
        QFAIL("a sentence was accepted as a number");
    } catch (const RuntimeError& error) {
        QCOMPARE(error.code(), RuntimeError::Code::TypeMismatch);
        QVERIFY2(error.message().startsWith(QStringLiteral("\"the quick brown fox")),
                 qPrintable(error.message()));
        QVERIFY2(error.message().contains(QChar(0x2026)), qPrintable(error.message()));
        QVERIFY2(error.message().size() < text.size(), qPrintable(error.message()));
    }
}

void TestConversions::longToTextRoundTrips_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0 << "0";
    QTest::newRow("positive") << 13369376 << "13369376";
    QTest::newRow("negative") << -42 << "-42";
    QTest::newRow("max") << std::numeric_limits<qint32>::max() << "2147483647";
    QTest::newRow("min") << std::numeric_limits<qint32>::min() << "-2147483648";
}

void TestConversions::longToTextRoundTrips()
{
    QFETCH(qint32, value);
    QFETCH(QString, text);
    QCOMPARE(runtime::longToText(value), text);
    try {
        QCOMPARE(runtime::textToLong(runtime::longToText(value)), value);
    } catch (const RuntimeError& error) {
        QFAIL(error.what());
    }
}

void TestConversions::singleToLongRoundsHalfToEven_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<qint32>("expected");

    QTest::newRow("0.5") << 0.5f << 0;
    QTest::newRow("1.5") << 1.5f << 2;
    QTest::newRow("2.5") << 2.5f << 2;
    QTest::newRow("-0.5") << -0.5f << 0;
    QTest::newRow("-1.5") << -1.5f << -2;
    QTest::newRow("-2.5") << -2.5f << -2;
    QTest::newRow("2.4999998") << std::nextafter(2.5f, 0.0f) << 2;
    QTest::newRow("2.5000002") << std::nextafter(2.5f, 3.0f) << 3;
    QTest::newRow("-7.75") << -7.75f << -8;
    QTest::newRow("large exact") << 16777216.0f << 16777216;
    QTest::newRow("largest below 2^31") << 2147483520.0f << 2147483520;
    QTest::newRow("min") << -2147483648.0f << std::numeric_limits<qint32>::min();
}

void TestConversions::singleToLongRoundsHalfToEven()
{
    QFETCH(float, value);
    QFETCH(qint32, expected);
    try {
        QCOMPARE(runtime::singleToLong(value), expected);
    } catch (const RuntimeError& error) {
        QFAIL(error.what());
    }
}

void TestConversions::singleToLongRejects_data()
{
    QTest::addColumn<float>("value");

    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("+inf") << std::numeric_limits<float>::infinity();
    QTest::newRow("-inf") << -std::numeric_limits<float>::infinity();
    QTest::newRow("1e10") << 1e10f;
    QTest::newRow("-1e10") << -1e10f;
    // 2^31 is the first float beyond the range; the float below it is 2147483520.
    QTest::newRow("2^31") << 2147483648.0f;
    QTest::newRow("below min") << std::nextafter(-2147483648.0f, -3e9f);
}

void TestConversions::singleToLongRejects()
{
    QFETCH(float, value);
    try {
        const qint32 result = runtime::singleToLong(value);
        QFAIL(qPrintable(QStringLiteral("converted to %1").arg(result)));
    } catch (const RuntimeError& error) {
        QCOMPARE(error.code(), RuntimeError::Code::Overflow);
        QCOMPARE(error.cause(), RuntimeError::Cause::Fault);
        QVERIFY(!error.message().isEmpty());
    }
}

QTEST_APPLESS_MAIN(TestConversions)

#include "tst_conversions.moc"
