/*
 * Data-driven Qt Test cases for the runtime's number conversions. textToLong reads a typed text as
 * a 32-bit signed value. longToText writes one back. singleToLong rounds a float. quotedText cuts
 * and quotes a text for messages. Each `_data` slot fills a table, and its partner slot runs once
 * per row, fetching the columns with QFETCH, calling the conversion and catching RuntimeError.
 * Rejections are checked by error code, by cause (user input for text, fault for floats) and by
 * fragments of the one-line message. Messages must quote the text with invisible characters made
 * visible, cut long texts, and give the error before the rule.
 */
#include <runtime/core/runtime_error.h>
#include <runtime/text/conversions.h>
#include <runtime/text/quoted_text.h>

#include <QTest>

#include <cmath>
#include <cstdint>
#include <limits>

using runtime::RuntimeError;

// Registers the enum as a Qt metatype so it can be a QTest column type in addColumn and QFETCH;
// without it, textToLongRejects_data would not compile.
Q_DECLARE_METATYPE(RuntimeError::Code)

// Codes typed into the operation window's text box go through textToLong; drawing coordinates go
// through singleToLong. Both must accept exactly the documented texts and values and report the
// rest with the right error.
class TestConversions : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs each private slot as a test function; a slot named X_data builds the rows that X
    // then runs once each.
    void textToLongAccepts_data();
    void textToLongAccepts();
    void textToLongRejects_data();
    void textToLongRejects();
    void messagesUseTheCallersWord();
    void whiteSpaceAroundTheNumber_data();
    void whiteSpaceAroundTheNumber();
    void messageShowsInvisibleCharacters_data();
    void messageShowsInvisibleCharacters();
    void messageCutsLongTexts();
    void cutKeepsCharactersWhole_data();
    void cutKeepsCharactersWhole();
    void longToTextRoundTrips_data();
    void longToTextRoundTrips();
    void singleToLongRoundsHalfToEven_data();
    void singleToLongRoundsHalfToEven();
    void singleToLongRejects_data();
    void singleToLongRejects();
};

// Each row pairs an accepted text with the 32-bit value textToLong must return for it.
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
    // Both ends of the qint32 range are accepted as decimal text; the rows one past them are
    // rejected as overflow in textToLongRejects_data.
    QTest::newRow("max") << "2147483647" << std::numeric_limits<qint32>::max();
    QTest::newRow("min") << "-2147483648" << std::numeric_limits<qint32>::min();

    // Fractions round half to even; anything past the half decides against the tie.
    QTest::newRow("2.5 to even") << "2.5" << 2;
    // 3.5 lies halfway between 3 and 4 and goes to the even 4, while 2.5 goes to 2, so plain
    // rounding up would fail one of each pair.
    QTest::newRow("3.5 to even") << "3.5" << 4;
    QTest::newRow("-2.5 to even") << "-2.5" << -2;
    QTest::newRow("-3.5 to even") << "-3.5" << -4;
    QTest::newRow("0.5 to even") << "0.5" << 0;
    // Only an exact half counts as a tie: one more nonzero digit pushes 2.5000000001 up to 3.
    QTest::newRow("just above half") << "2.5000000001" << 3;
    QTest::newRow("just below half") << "2.4999999999" << 2;
    // Trailing zeros keep an exact half a tie, so this still goes to the even 4.
    QTest::newRow("long zero tail") << "3.50000000000000000000" << 4;
    QTest::newRow("above half") << "-7.6" << -8;
    QTest::newRow("below half") << "7.49" << 7;
    // A leading point with no integer digits is accepted: 0.75 rounds to 1.
    QTest::newRow("no integer part") << ".75" << 1;
    QTest::newRow("no fraction digits") << "9." << 9;
    QTest::newRow("max with fraction below half") << "2147483647.4" << 2147483647;
    // -2147483648.5 ties to the even -2147483648, which is in range; -2147483648.6 rounds to
    // -2147483649 and is rejected as overflow.
    QTest::newRow("min with tie to even") << "-2147483648.5" << std::numeric_limits<qint32>::min();

    // Hexadecimal and octal are 32-bit two's complement patterns.
    QTest::newRow("&H upper") << "&HCC0020" << 0xCC0020;
    QTest::newRow("&h lower") << "&h1f" << 0x1F;
    QTest::newRow("&H mixed case digits") << "&HaBcD" << 0xABCD;
    QTest::newRow("&H one digit") << "&H0" << 0;
    QTest::newRow("&H eight digits") << "&H7FFFFFFF" << std::numeric_limits<qint32>::max();
    // Eight hex digits are read as a raw bit pattern, so all ones gives -1, not 4294967295.
    QTest::newRow("&HFFFFFFFF is -1") << "&HFFFFFFFF" << -1;
    QTest::newRow("&H80000000 is min") << "&H80000000" << std::numeric_limits<qint32>::min();
    // Ten digits are accepted here because the leading zeros carry no value, whereas &H100000000
    // overflows.
    QTest::newRow("&H leading zeros") << "&H0000000001" << 1;
    // A trailing & after the hex digits is allowed and ignored.
    QTest::newRow("&H with long suffix") << "&HFFFF&" << 0xFFFF;
    QTest::newRow("&H with blanks") << "  &H10\t" << 16;
    QTest::newRow("&O") << "&O17" << 15;
    QTest::newRow("&o lower") << "&o777" << 511;
    // 37777777777 octal is 2^32 - 1, all 32 bits set, hence -1; 20000000000 octal is 2^31, the
    // sign bit alone, hence the minimum.
    QTest::newRow("&O all 32 bits") << "&O37777777777" << -1;
    QTest::newRow("&O top bit") << "&O20000000000" << std::numeric_limits<qint32>::min();
}

// Catching turns an unexpected RuntimeError into a failure of this row that shows the error's
// what() text.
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

// Each row gives a rejected text, the error code expected and two fragments the message must hold.
void TestConversions::textToLongRejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<RuntimeError::Code>("code");
    // What the message says is wrong with this text, and the one rule it gives.
    QTest::addColumn<QString>("wrong");
    QTest::addColumn<QString>("rule");

    // Shared fragments are substrings, checked with contains, not whole messages.
    const auto mismatch = RuntimeError::Code::TypeMismatch;
    const auto overflow = RuntimeError::Code::Overflow;
    const QString notNumber = QStringLiteral("is not a number.");
    const QString anyNumber = QStringLiteral("Type a number such as 13369376, or hexadecimal");
    const QString hexDigits = QStringLiteral("After &H come the hexadecimal digits 0 to 9 and A");
    const QString octalDigits = QStringLiteral("After &O come the octal digits 0 to 7");
    const QString ordinaryDigits = QStringLiteral("Type the ordinary digits 0 to 9.");
    const QString beyond = QStringLiteral("is beyond 32 bits.");
    const QString decimalRange = QStringLiteral("A number runs from -2147483648 to 2147483647.");
    // Empty and blank-only texts are not quoted, so only their wording and rule are checked.
    QTest::newRow("empty") << "" << mismatch << "The text is empty." << anyNumber;
    QTest::newRow("blanks only") << " \t " << mismatch << "holds only white space" << anyNumber;
    QTest::newRow("word") << "abc" << mismatch << notNumber << anyNumber;
    QTest::newRow("trailing letters") << "12abc" << mismatch << notNumber << anyNumber;
    // A blank between digits gets its own wording and a rule about writing without blanks, not the
    // generic list of forms.
    QTest::newRow("blank inside") << "12 34" << mismatch << "has white space inside the number"
                                  << "without blanks";
    QTest::newRow("sign only") << "-" << mismatch << notNumber << anyNumber;
    QTest::newRow("blank after sign") << "- 5" << mismatch << "has white space inside the number"
                                      << "without blanks";
    QTest::newRow("two signs") << "+-5" << mismatch << notNumber << anyNumber;
    QTest::newRow("point only") << "." << mismatch << notNumber << anyNumber;
    QTest::newRow("two points") << "1.2.3" << mismatch << notNumber << anyNumber;
    // A comma is taken as a decimal comma, and the rule shows the same number written with a
    // point.
    QTest::newRow("comma decimal") << "2,5" << mismatch << "has a comma"
                                   << "with a point: 2.5";
    QTest::newRow("exponent") << "1e3" << mismatch << "has an exponent"
                              << "Exponents are not accepted";
    QTest::newRow("exponent with sign and fraction") << "-2.5E+4" << mismatch << "has an exponent"
                                                     << "Exponents are not accepted";
    // Full-width digits get wording that names their code range, while other scripts' digits get a
    // generic one; both point to the ordinary digits.
    QTest::newRow("full-width digits")
        << QString::fromUtf8("\uFF11\uFF12\uFF13") << mismatch
        << "is written in full-width digits (U+FF10 to U+FF19)" << ordinaryDigits;
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("\u0661\u0662") << mismatch
                                      << "holds digits of another script" << ordinaryDigits;
    // A bare & and an unknown letter after it share the rule naming H.
    QTest::newRow("ampersand only") << "&" << mismatch << notNumber << "After & comes H";
    QTest::newRow("&H alone") << "&H" << mismatch << notNumber << hexDigits;
    QTest::newRow("&H with suffix only") << "&H&" << mismatch << notNumber << hexDigits;
    QTest::newRow("&HG") << "&HG" << mismatch << notNumber << hexDigits;
    // Hex and octal forms take no sign; only decimal text does.
    QTest::newRow("&H signed") << "&H-1" << mismatch << notNumber << hexDigits;
    QTest::newRow("&X") << "&X10" << mismatch << notNumber << "After & comes H";
    QTest::newRow("&O alone") << "&O" << mismatch << notNumber << octalDigits;
    QTest::newRow("&O8") << "&O8" << mismatch << notNumber << octalDigits;
    // An invalid character is reported as not a number even though the ten digits before it would
    // also overflow.
    QTest::newRow("bad digit after many") << "&H1234567890X" << mismatch << notNumber << hexDigits;

    // Values outside the range are Overflow, not TypeMismatch, with the decimal range given as the
    // rule.
    QTest::newRow("max + 1") << "2147483648" << overflow << beyond << decimalRange;
    QTest::newRow("min - 1") << "-2147483649" << overflow << beyond << decimalRange;
    QTest::newRow("eleven digits") << "99999999999" << overflow << beyond << decimalRange;
    QTest::newRow("very long") << QString(200, u'9') << overflow << beyond << decimalRange;
    // 2147483647.5 is a tie and goes to the even 2147483648, one past the maximum, so it
    // overflows.
    QTest::newRow("rounds past max") << "2147483647.5" << overflow << beyond << decimalRange;
    QTest::newRow("rounds past min") << "-2147483648.6" << overflow << beyond << decimalRange;
    // &H100000000 is 2^32, which needs nine significant hex digits.
    QTest::newRow("9 hex digits") << "&H100000000" << overflow << beyond
                                  << "After &H come at most 8 hexadecimal digits";
    QTest::newRow("octal beyond 32 bits")
        << "&O40000000000" << overflow << beyond << "The largest octal number is &O37777777777";
}

// Every row must throw; the checks in the catch block pin down code, cause and message shape.
void TestConversions::textToLongRejects()
{
    QFETCH(QString, text);
    QFETCH(RuntimeError::Code, code);
    QFETCH(QString, wrong);
    QFETCH(QString, rule);
    try {
        const qint32 value = runtime::textToLong(text);
        // Reaching this line means the text was accepted, and the row fails with the value
        // produced.
        QFAIL(qPrintable(QStringLiteral("accepted as %1").arg(value)));
    } catch (const RuntimeError& error) {
        QCOMPARE(error.code(), code);
        // Text conversions blame the user's input; singleToLongRejects expects Fault for float
        // overflow instead.
        QCOMPARE(error.cause(), RuntimeError::Cause::UserInput);
        // One line: the text quoted (long texts cut), what is wrong with it, and the one rule
        // that applies, not the whole list of accepted forms.
        const QString message = error.message();
        // Only texts with something besides blanks are quoted, so the prefix check is skipped for
        // empty and blank-only rows.
        if (!text.trimmed().isEmpty()) {
            // Up to 40 characters the whole quoted text, closing quote included, must follow "The
            // text "; for longer ones only the opening quote and first 30 characters are checked.
            // The 200-nine row, for example, expects a quote followed by 30 nines.
            const QString quoted = text.size() <= 40 ? u'"' + text + u'"' : u'"' + text.left(30);
            QVERIFY2(message.startsWith("The text " + quoted), qPrintable(message));
        }
        QVERIFY2(message.contains(wrong), qPrintable(message));
        QVERIFY2(message.contains(rule), qPrintable(message));
        // The fault with the text comes before the rule that fixes it.
        QVERIFY2(message.indexOf(wrong) < message.indexOf(rule), qPrintable(message));
        QVERIFY2(!message.contains(u'\n'), qPrintable(message));
        // Rejections must not mention rounding.
        QVERIFY2(!message.contains(QStringLiteral("rounded")), qPrintable(message));
    }
}

// The caller's word for the text opens the message, with a capital.
void TestConversions::messagesUseTheCallersWord()
{
    // Returns the message of the thrown error, or an empty string if the text was accepted, which
    // then fails the comparison.
    const auto messageFor = [](const QString& text) {
        try {
            // The second argument replaces "text" as the word that opens the message.
            runtime::textToLong(text, QStringLiteral("code"));
        } catch (const RuntimeError& error) {
            return error.message();
        }
        return QString();
    };
    // Whole messages are compared here, so any change of wording breaks these two rows.
    QCOMPARE(messageFor(QString()),
             QStringLiteral("The code is empty. Type a number such as 13369376, or hexadecimal "
                            "after &H such as &HCC0020."));
    QCOMPARE(messageFor(QStringLiteral("1e3")),
             QStringLiteral("The code \"1e3\" has an exponent. Exponents are not accepted: write "
                            "all the digits, as 1000 for 1e3."));
    // numberRules holds the full description of accepted forms, including tie rounding and octal,
    // that single messages leave out.
    QVERIFY(runtime::numberRules().contains(QStringLiteral("an exact half to the even one")));
    QVERIFY(runtime::numberRules().contains(QStringLiteral("&O377")));
}

// A line copied with its line break, or a number typed with a no-break or thin space beside it,
// is the number it shows: any Unicode white space around the number is a blank. Inside the
// number it is still an error, as is an invisible character that is no white space.
void TestConversions::whiteSpaceAroundTheNumber_data()
{
    // accepted tells whether textToLong must take the text or reject it.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    // Line breaks, no-break, thin and ideographic spaces at either end all count as blanks around
    // the number.
    QTest::newRow("pasted line, LF") << QStringLiteral("13369376\n") << true;
    QTest::newRow("pasted line, CR LF") << QStringLiteral("&HCC0020\r\n") << true;
    QTest::newRow("CR before") << QStringLiteral("\r13369376") << true;
    QTest::newRow("no-break spaces") << QStringLiteral("\u00A013369376\u00A0") << true;
    QTest::newRow("thin and narrow no-break space") << QStringLiteral("\u2009-1\u202F") << true;
    QTest::newRow("tab, ideographic space, line separator")
        << QStringLiteral("\t\u3000&O17\u2028") << true;
    QTest::newRow("next line, form feed, vertical tab") << QStringLiteral("\u0085\f12.5\v") << true;
    QTest::newRow("only white space") << QStringLiteral("\r\n\u00A0\t") << false;
    // The same characters between digits, after a sign or after &H make the text invalid.
    QTest::newRow("line break inside") << QStringLiteral("1336\n9376") << false;
    QTest::newRow("no-break space inside") << QStringLiteral("13\u00A0369376") << false;
    QTest::newRow("thin space after the sign") << QStringLiteral("-\u20091") << false;
    QTest::newRow("white space inside &H") << QStringLiteral("&H\u2009CC0020") << false;
    // Zero-width space and the byte-order mark fail QChar::isSpace, so they are not trimmed and
    // the text is rejected.
    QTest::newRow("zero-width space is no white space")
        << QStringLiteral("\u200B13369376") << false;
    QTest::newRow("byte-order mark is no white space") << QStringLiteral("\uFEFF13369376") << false;
}

void TestConversions::whiteSpaceAroundTheNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    // Without the white space around it, the text is its number.
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text.at(first).isSpace()) {
        ++first;
    }
    while (end > first && text.at(end - 1).isSpace()) {
        --end;
    }
    const QString bare = text.mid(first, end - first);
    try {
        const qint32 value = runtime::textToLong(text);
        QVERIFY2(accepted, qPrintable(QStringLiteral("accepted as %1").arg(value)));
        // An accepted text must give the same value as its trimmed form, so trimming never changes
        // the number.
        QCOMPARE(value, runtime::textToLong(bare));
    } catch (const RuntimeError& error) {
        QVERIFY2(!accepted, qPrintable(error.message()));
        // Every rejection in this table is TypeMismatch, never Overflow.
        QCOMPARE(error.code(), RuntimeError::Code::TypeMismatch);
    }
}

// Where a message quotes a text it stays on one line and shows what cannot be seen: line breaks
// as ⏎ (a CR LF pair as one), tabs as ⇥, other white space as ·, other invisible characters by
// their number; the marks used are explained after the quote.
void TestConversions::messageShowsInvisibleCharacters_data()
{
    // quote is the quoted text expected in the message; explained is the legend for the marks,
    // empty when no legend may appear.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quote");
    QTest::addColumn<QString>("explained");

    QTest::newRow("LF inside") << QStringLiteral("1336\n9376") << QStringLiteral("\"1336⏎9376\"")
                               << QStringLiteral("(⏎ is a line break)");
    // A CR LF pair is shown as a single ⏎, not two.
    QTest::newRow("CR LF after a word") << QStringLiteral("copy\r\n") << QStringLiteral("\"copy⏎\"")
                                        << QStringLiteral("(⏎ is a line break)");
    // A lone CR and U+2029 each become their own ⏎.
    QTest::newRow("lone CR, paragraph separator")
        << QStringLiteral("a\rb\u2029") << QStringLiteral("\"a⏎b⏎\"")
        << QStringLiteral("(⏎ is a line break)");
    QTest::newRow("tab and no-break space")
        << QStringLiteral("1\t2\u00A03") << QStringLiteral("\"1⇥2·3\"")
        << QStringLiteral("(⇥ is a tab, · a space other than the blank)");
    // Ordinary blanks are shown as they are and need no legend.
    QTest::newRow("blanks stay blanks")
        << QStringLiteral("12 34") << QStringLiteral("\"12 34\"") << QString();
    QTest::newRow("only white space")
        << QStringLiteral(" \n\u2009") << QStringLiteral("\" ⏎·\"")
        << QStringLiteral("(⏎ is a line break, · a space other than the blank)");
    // Invisible characters that are not white space are shown by code point in brackets, and no
    // legend is given for them.
    QTest::newRow("zero-width space, right-to-left override")
        << QStringLiteral("\u200B12\u202Ex") << QStringLiteral("\"[U+200B]12[U+202E]x\"")
        << QString();
    // A control character and an unpaired surrogate unit are shown the same way.
    QTest::newRow("control character, lone surrogate")
        << QStringLiteral("\u0007x\xD800") << QStringLiteral("\"[U+0007]x[U+D800]\"") << QString();
    // Overflow messages quote the text with the same marks.
    QTest::newRow("beyond 32 bits, white space after")
        << QStringLiteral("99999999999\u00A0\n") << QStringLiteral("\"99999999999·⏎\"")
        << QStringLiteral("(⏎ is a line break, · a space other than the blank)");
}

// Checks the quoted form, the legend or its absence, and that the message holds only printable
// characters.
void TestConversions::messageShowsInvisibleCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, quote);
    QFETCH(QString, explained);
    try {
        runtime::textToLong(text);
        QFAIL("accepted");
    } catch (const RuntimeError& error) {
        const QString message = error.message();
        QVERIFY2(message.contains(quote), qPrintable(message));
        // With no legend expected, none of the legend phrases may appear anywhere in the message.
        if (explained.isEmpty()) {
            for (const char* meaning : {"a line break", "a tab", "a space other than"}) {
                QVERIFY2(!message.contains(QLatin1String(meaning)), qPrintable(message));
            }
        } else {
            // The legend is preceded by a space and ends with a period.
            QVERIFY2(message.contains(u' ' + explained + u'.'), qPrintable(message));
        }
        // Every character must pass QChar::isPrint, which rules out raw tabs, line breaks and
        // control characters in the message.
        for (QChar c : message) {
            QVERIFY2(c.isPrint(), qPrintable(QStringLiteral("U+%1 in: %2")
                                                 .arg(c.unicode(), 4, 16, QChar(u'0'))
                                                 .arg(message)));
        }
    }
}

// The text is 44 characters repeated 5 times, 220 in all, so it must be cut.
void TestConversions::messageCutsLongTexts()
{
    // A pasted paragraph must not turn the message box into a wall of text.
    const QString text = QStringLiteral("the quick brown fox jumps over the lazy dog ").repeated(5);
    try {
        runtime::textToLong(text);
        QFAIL("a sentence was accepted as a number");
    } catch (const RuntimeError& error) {
        QCOMPARE(error.code(), RuntimeError::Code::TypeMismatch);
        QVERIFY2(error.message().contains(QStringLiteral("\"the quick brown fox")),
                 qPrintable(error.message()));
        // U+2026, the ellipsis, marks where the quote was cut.
        QVERIFY2(error.message().contains(QChar(0x2026)), qPrintable(error.message()));
        // The quote must not reach the 40th character, so the cut comes before it.
        QVERIFY2(!error.message().contains(text.left(40)), qPrintable(error.message()));
    }
}

void TestConversions::cutKeepsCharactersWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quote");

    // A long text keeps its first 39 UTF-16 units. An emoji takes two, a surrogate pair.
    const QString emoji = QStringLiteral("\U0001F600");
    const QString tail = QStringLiteral("1234567890");
    // Units 39 and 40 are the emoji's surrogate pair; keeping 39 units would split it, so the
    // quote drops the emoji and ends after the 38 sevens.
    QTest::newRow("emoji across the cut")
        << QString(38, u'7') + emoji + tail << u'"' + QString(38, u'7') + QChar(0x2026) + u'"';
    // Here 37 sevens and the two-unit emoji fill exactly 39 units, so the emoji stays whole before
    // the ellipsis.
    QTest::newRow("emoji just before the cut")
        << QString(37, u'7') + emoji + tail
        << u'"' + QString(37, u'7') + emoji + QChar(0x2026) + u'"';
}

// Where the cut falls between the two halves of an emoji, the emoji goes whole: half of it would
// show as garbage.
void TestConversions::cutKeepsCharactersWhole()
{
    QFETCH(QString, text);
    QFETCH(QString, quote);
    // quotedText is checked directly, with both quotes and the ellipsis added.
    QCOMPARE(runtime::quotedText(text), quote);
}

// The rows cover zero, a typical code, a negative value and both extremes.
void TestConversions::longToTextRoundTrips_data()
{
    QTest::addColumn<qint32>("value");

    QTest::newRow("zero") << 0;
    QTest::newRow("a code") << 13369376;
    QTest::newRow("negative") << -42;
    QTest::newRow("max") << std::numeric_limits<qint32>::max();
    QTest::newRow("min") << std::numeric_limits<qint32>::min();
}

// The decimal text the raster operation window keeps for a code reads back as that code, the
// extremes included: -2147483648 has no positive counterpart in 32 bits.
void TestConversions::longToTextRoundTrips()
{
    QFETCH(qint32, value);
    try {
        // longToText's output is fed back through textToLong, so both directions must agree for
        // every row.
        QCOMPARE(runtime::textToLong(runtime::longToText(value)), value);
    } catch (const RuntimeError& error) {
        QFAIL(error.what());
    }
}

// Each row gives a float and the 32-bit value singleToLong must round it to, ties going to the
// even neighbour.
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
    // nextafter gives the floats just below and just above 2.5, which are not ties and round to 2
    // and 3.
    QTest::newRow("2.4999998") << std::nextafter(2.5f, 0.0f) << 2;
    QTest::newRow("2.5000002") << std::nextafter(2.5f, 3.0f) << 3;
    QTest::newRow("-7.75") << -7.75f << -8;
    // 2^24 is the last point where every integer is an exact float.
    QTest::newRow("large exact") << 16777216.0f << 16777216;
    // 2147483520 is 2^31 - 128, the largest float below 2^31, since floats there are 128 apart.
    QTest::newRow("largest below 2^31") << 2147483520.0f << 2147483520;
    // -2^31 is exactly representable and is the one in-range value with no positive counterpart.
    QTest::newRow("min") << -2147483648.0f << std::numeric_limits<qint32>::min();
}

// Any RuntimeError is turned into a failure of the row that shows its text.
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

// Each row is a float that cannot become a 32-bit value: not a number, infinite or out of range.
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
    // Below -2^31 floats are 256 apart, so this is -2147483904, the first float past the minimum.
    QTest::newRow("below min") << std::nextafter(-2147483648.0f, -3e9f);
}

// Every row must throw Overflow with a nonempty message.
void TestConversions::singleToLongRejects()
{
    QFETCH(float, value);
    try {
        const qint32 result = runtime::singleToLong(value);
        QFAIL(qPrintable(QStringLiteral("converted to %1").arg(result)));
    } catch (const RuntimeError& error) {
        QCOMPARE(error.code(), RuntimeError::Code::Overflow);
        // Float overflow is a Fault, unlike the UserInput cause of rejected text.
        QCOMPARE(error.cause(), RuntimeError::Cause::Fault);
        QVERIFY(!error.message().isEmpty());
    }
}

// QTEST_APPLESS_MAIN supplies main without creating an application object, which these tests do
// not need.
QTEST_APPLESS_MAIN(TestConversions)

#include "tst_conversions.moc"
