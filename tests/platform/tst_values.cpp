// Number and date texts: lenient reading, fixed patterns, checked whole numbers.

#include "common/dbtestmain.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/kit/values.h"

#include <limits>

#include <QTest>

using namespace inv;

// Checks how lenient and strict readers turn text into numbers and dates, and how numbers and
// dates are written back as text. Qt Test calls a slot ending in _data first and then runs the
// slot of the same name once per row, so each column must match in name and type what that slot
// fetches. The readers differ in strictness: trailing letters are ignored by Val but refused by
// StrictNumber, IsNumeric and CInt. The formatters are checked against literal text and also
// against each other, because FormatFixed has to give the same text as Format. The class keeps no
// fields, so no slot depends on another having run.
class TestValues : public QObject {
    Q_OBJECT

private slots:
    // The rows describe a reader that drops blanks, takes the longest number at the start of the
    // text and ignores what follows. A text with no number at its start gives 0, not an error.
    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("percent") << "12.5%" << 12.5;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("leading number") << "2abc" << 2.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("blanks inside") << " 1 2 3 " << 123.0;
        QTest::newRow("negative") << "-3.5" << -3.5;
        QTest::newRow("point first") << ".5" << 0.5;
        // The comma ends the number here, so 1,234.50 reads as 1. IsNumeric accepts the same text,
        // and CInt reads " 1,234 " as 1234, so passing IsNumeric does not mean that Val reads the
        // whole text.
        QTest::newRow("comma stops") << "1,234.50" << 1.0;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        // An exponent counts only when digits follow it: 1.5e2x is 1.5 times 100, while 2e and 3e+
        // fall back to the number in front of the letter.
        QTest::newRow("exponent") << "1.5e2x" << 150.0;
        QTest::newRow("exponent without digits") << "2e" << 2.0;
        // &H starts a hexadecimal number: 1F is 1 * 16 + 15 = 31. StrictNumber refuses this form.
        QTest::newRow("hex") << "&H1F" << 31.0;
        QTest::newRow("sign alone") << "-" << 0.0;
        QTest::newRow("apostrophe") << "'5" << 0.0;
        QTest::newRow("sign and point first") << "+.5" << 0.5;
        QTest::newRow("point alone") << "." << 0.0;
        // D is read as an exponent letter just like E, in either case: 1.5 times 10 to the power
        // -2 is 0.015.
        QTest::newRow("D exponent, signed") << "1.5D-2" << 0.015;
        QTest::newRow("exponent sign without digits") << "3e+" << 3.0;
        QTest::newRow("trailing point") << "7." << 7.0;
        QTest::newRow("minus and point first") << "-.25kg" << -0.25;
        QTest::newRow("d exponent") << "2d3" << 2000.0;
        // A one followed by 70 zeros makes 71 characters, and all of them must count, since losing
        // a single zero would already give 1e69.
        QTest::newRow("longer than a short buffer") << QStringLiteral("1") + QString(70, QLatin1Char('0')) << 1e70;
        QTest::newRow("other script's digits") << QStringLiteral("\u0663") << 0.0;
        // A digit of another script is not treated like a trailing letter: 2abc keeps its 2, but
        // here the 12 in front is dropped as well and the result is 0.
        QTest::newRow("ASCII number, then other script's digits") << QStringLiteral("12\u0663") << 0.0;
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // QCOMPARE allows doubles a tiny relative difference, so 0.015 need not match to the last
        // bit. An expected 0.0 has to be met exactly, because a relative tolerance around zero is
        // zero.
        QCOMPARE(Val(text), value);
    }

    void valOfVariants()
    {
        // A Null value counts as 0 here, whereas CLng refuses it.
        QCOMPARE(Val(QVariant()), 0.0);
        QCOMPARE(Val(QVariant(7)), 7.0);
        QCOMPARE(Val(QVariant(QStringLiteral("8 pcs"))), 8.0);
        // A number too small for a double becomes 0, while one too large raises an error. Only the
        // overflow side is refused.
        QCOMPARE(Val(QStringLiteral("1e-400")), 0.0);
    }

    // A number no double holds, and values that are no number, are refused,
    // never read as 0.
    void valRefusesWhatIsNoNumber_data()
    {
        // The column holds a QVariant so that texts and real doubles can share one table; NaN and
        // the infinities reach Val as numbers, not as words.
        QTest::addColumn<QVariant>("value");
        QTest::newRow("1e309") << QVariant(QStringLiteral("1e309"));
        QTest::newRow("-1e309") << QVariant(QStringLiteral("-1e309"));
        // A trailing percent sign is normally ignored, as in 12.5%, but the number in front of it
        // must still fit a double.
        QTest::newRow("1e309 as a discount") << QVariant(QStringLiteral("1e309%"));
        QTest::newRow("NaN") << QVariant(std::numeric_limits<double>::quiet_NaN());
        QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity());
        QTest::newRow("-infinity") << QVariant(-std::numeric_limits<double>::infinity());
    }
    void valRefusesWhatIsNoNumber()
    {
        QFETCH(QVariant, value);
        QVERIFY_THROWS_EXCEPTION(AppError, Val(value));
    }

    // What a save stores: the whole text one number, as Val reads it, or
    // none at all.
    void strictNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << " 12 " << true << 12.0;
        QTest::newRow("fraction") << "2.5" << true << 2.5;
        QTest::newRow("negative") << "-5" << true << -5.0;
        QTest::newRow("exponent") << "1.5e2" << true << 150.0;
        // In the refused rows the 0.0 only fills the column; the slot compares the value only when
        // number is true.
        QTest::newRow("thousands") << "1,234.5" << false << 0.0;
        QTest::newRow("trailing text") << "12abc" << false << 0.0;
        QTest::newRow("percent") << "5%" << false << 0.0;
        QTest::newRow("NaN") << "NaN" << false << 0.0;
        QTest::newRow("infinity") << "inf" << false << 0.0;
        QTest::newRow("beyond a double") << "1e309" << false << 0.0;
        QTest::newRow("hex") << "&H1F" << false << 0.0;
        QTest::newRow("blanks inside") << "1 2" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
    }
    void strictNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(double, value);
        const std::optional<double> read = StrictNumber(text);
        // A failed QCOMPARE returns from the slot, so the dereference below is reached only when
        // the optional holds a value.
        QCOMPARE(read.has_value(), number);
        if (number)
            QCOMPARE(*read, value);
    }

    void isNumeric_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("whole") << "12" << true;
        QTest::newRow("blanks around") << " 12.50 " << true;
        QTest::newRow("thousands") << "1,234.50" << true;
        QTest::newRow("negative") << "-0.5" << true;
        QTest::newRow("point first") << ".5" << true;
        QTest::newRow("exponent") << "1e3" << true;
        QTest::newRow("percent") << "12.5%" << false;
        QTest::newRow("trailing letters") << "2abc" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "  " << false;
        QTest::newRow("point alone") << "." << false;
        QTest::newRow("sign alone") << "-" << false;
        QTest::newRow("two points") << "1.2.3" << false;
        QTest::newRow("beyond a double") << "1e309" << false;
        QTest::newRow("beyond a double, negative") << "-1e309" << false;
        // Underflow still counts as numeric, in line with Val reading 1e-400 as 0, while 1e309 is
        // refused by both.
        QTest::newRow("underflow") << "1e-400" << true;
        QTest::newRow("point last") << "5." << true;
        QTest::newRow("plus, point first") << "+.5" << true;
        // Commas are not checked for groups of three. They may stand anywhere after the first
        // digit and before the point, so 1,,2, passes while ,5 and 1.5,0 do not.
        QTest::newRow("commas anywhere after a digit") << "1,,2," << true;
        QTest::newRow("comma first") << ",5" << false;
        QTest::newRow("comma after the point") << "1.5,0" << false;
        QTest::newRow("old exponent") << "1D2" << true;
        QTest::newRow("exponent with sign and thousands") << "1,234.5e+2" << true;
        QTest::newRow("exponent without digits") << "1e" << false;
        QTest::newRow("exponent sign alone") << "1e+" << false;
        QTest::newRow("exponent alone") << "e5" << false;
        QTest::newRow("point and exponent") << ".e5" << false;
        QTest::newRow("sign and point") << "-." << false;
        // Tabs and line ends around the number are skipped like spaces, but a blank inside it is
        // not, which differs from Val, where " 1 2 3 " is 123.
        QTest::newRow("control blanks around") << "\t7\r\n" << true;
        QTest::newRow("blank before the exponent") << "1 e2" << false;
        // The escape takes exactly four hex digits, so this text is a no-break space followed by
        // the digit 5. That space is not among the blanks that are skipped.
        QTest::newRow("no-break space") << "\u00a05" << false;
        QTest::newRow("other digits") << "\u0663" << false;
        QTest::newRow("two signs") << "+-1" << false;
    }
    void isNumeric()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QCOMPARE(IsNumeric(text), numeric);
    }

    void format_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::newRow("two decimals") << 12.5 << "##0.00" << "12.50";
        QTest::newRow("zero keeps its zero") << 0.0 << "##0.00" << "0.00";
        QTest::newRow("wider than the pattern") << 123456.789 << "##0.00" << "123456.79";
        // The double nearest to 2.675 lies slightly below it, so rounding the binary value would
        // give 2.67. The expected 2.68 requires rounding the decimal form, with halves going away
        // from zero.
        QTest::newRow("half away from zero") << 2.675 << "##0.00" << "2.68";
        QTest::newRow("half away, negative") << -2.675 << "##0.00" << "-2.68";
        QTest::newRow("half up at .5") << 0.125 << "##0.00" << "0.13";
        QTest::newRow("carry into the whole part") << 9.999 << "##0.00" << "10.00";
        // The minus sign is dropped when the rounded digits are all zero, so no "-0.00" appears.
        QTest::newRow("negative rounding to zero") << -0.001 << "##0.00" << "0.00";
        QTest::newRow("five decimals") << 1.234567 << "#######0.00000" << "1.23457";
        QTest::newRow("five decimals, small") << 0.000015 << "#######0.00000" << "0.00002";
        QTest::newRow("whole number") << 2.5 << "########0" << "3";
        QTest::newRow("whole number, negative half") << -2.5 << "########0" << "-3";
        QTest::newRow("whole number, zero") << 0.0 << "########0" << "0";
        // A # shows a digit only where there is one, so zero gives an empty text; a 0 in the
        // pattern is what forces a digit.
        QTest::newRow("optional digits only, zero") << 0.0 << "##########" << "";
        QTest::newRow("optional digits only") << 3.0 << "##########" << "3";
        QTest::newRow("thousands") << 1234567.891 << "#,###,###,##0.0000" << "1,234,567.8910";
        QTest::newRow("thousands, small") << 12.0 << "#,###,###,##0.00" << "12.00";
        // Whole parts that fill their groups exactly take no separator in front.
        QTest::newRow("grouped, 3 digits") << 123.456 << "#,##0.00" << "123.46";
        QTest::newRow("grouped, 6 digits") << 123456.7 << "#,##0.00" << "123,456.70";
        QTest::newRow("grouped, 6 digits, negative") << -654321.0 << "#,##0.00" << "-654,321.00";
        // Grouping has to follow rounding: 999.999 first becomes 1000.00, and only then has a
        // fourth digit that needs a comma.
        QTest::newRow("grouped, carried to 4 digits") << 999.999 << "#,##0.00" << "1,000.00";
        QTest::newRow("grouped, 7 digits") << 1234567.0 << "#,##0.00" << "1,234,567.00";
        QTest::newRow("optional decimals") << 1.5 << "######.####" << "1.5";
        // The point is written whenever the pattern has one, even if no decimals follow it.
        // Likewise 0.25 starts with the point, because no 0 in the pattern asks for a whole digit.
        QTest::newRow("optional decimals, whole") << 1.0 << "######.####" << "1.";
        QTest::newRow("optional decimals, below one") << 0.25 << "######.####" << ".25";
        QTest::newRow("mixed decimals") << 1.5 << "##########0.00###" << "1.50";
        // The pattern allows two fixed and three optional decimals, so at most five are shown:
        // 1.123456 rounds to 1.12346, while 1.5 is padded to 1.50.
        QTest::newRow("mixed decimals, long") << 1.123456 << "##########0.00###" << "1.12346";
        QTest::newRow("money") << 61.2 << "#########0.00" << "61.20";
        QTest::newRow("leading zeros of the pattern") << 7.5 << "000.0" << "007.5";
        QTest::newRow("large") << 1e15 << "########0" << "1000000000000000";
    }
    void format()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QCOMPARE(Format(value, pattern), text);
    }

    // The fixed-decimals writer gives Format's own text: each value at two
    // and four decimals, against Format's patterns and against the text.
    void formatFixed_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << 4 << "0.0000";
        QTest::newRow("negative zero") << -0.0 << 2 << "0.00";
        QTest::newRow("padded") << 12.5 << 4 << "12.5000";
        QTest::newRow("half up") << 0.125 << 2 << "0.13";
        QTest::newRow("half away, negative") << -0.125 << 2 << "-0.13";
        QTest::newRow("half of the binary form below") << 2.675 << 2 << "2.68";
        QTest::newRow("half at the fourth") << 1.00005 << 4 << "1.0001";
        QTest::newRow("below half at the fourth") << 1.000049 << 4 << "1.0000";
        // The carry runs through every digit: 9.99995 is a half at the fourth decimal, and
        // rounding it up turns all the nines over and adds a whole digit.
        QTest::newRow("carry through nines") << 9.99995 << 4 << "10.0000";
        QTest::newRow("carry into a new digit, negative") << -99.995 << 2 << "-100.00";
        QTest::newRow("negative rounding to zero") << -0.00004 << 4 << "0.0000";
        QTest::newRow("sum with binary noise") << 0.1 + 0.2 << 4 << "0.3000";
        QTest::newRow("product, last digit") << 3.0 * 12.3456 << 4 << "37.0368";
        QTest::newRow("more than 15 digits") << 1.0 / 3.0 << 4 << "0.3333";
        QTest::newRow("15 digits then half") << 123456789.00005 << 4 << "123456789.0001";
        QTest::newRow("large") << 987654321012.5 << 2 << "987654321012.50";
        // Only 15 significant digits are kept: 1234567890123456 has 16, so the last one is rounded
        // and a zero holds its place, giving ...3460.
        QTest::newRow("beyond 15 whole digits") << 1234567890123456.0 << 2 << "1234567890123460.00";
        QTest::newRow("tiny") << 1e-20 << 4 << "0.0000";
    }
    void formatFixed()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(FormatFixed(value, decimals), text);
        // For decimals = 2 this is "00", which makes the patterns "#########0.00" and "0.00". Both
        // must agree, since optional places in front add nothing to the text.
        const QString zeros(decimals, QLatin1Char('0'));
        QCOMPARE(FormatFixed(value, decimals), Format(value, QStringLiteral("#########0.") + zeros));
        QCOMPARE(FormatFixed(value, decimals), Format(value, QStringLiteral("0.") + zeros));
    }
    // No decimals: the whole number, rounded as Format rounds, without a point.
    void formatFixedWhole()
    {
        // Kept apart from the table because a count of 0 would build the pattern "0." with a
        // point, while FormatFixed writes none for whole numbers.
        QCOMPARE(FormatFixed(7.0, 0), QString("7"));
        QCOMPARE(FormatFixed(2.5, 0), Format(2.5, QStringLiteral("0")));
        QCOMPARE(FormatFixed(1234.4, 0), QString("1234"));
    }
    // Many values of the kinds a list shows (amounts at four decimals,
    // products of units and costs, halves at the last digit), both signs.
    void formatFixedSweep()
    {
        // 401 units by 101 steps of cents, with six values each, give 243,006 numbers, each
        // checked at two and at four decimals. This proves only that the two functions agree; the
        // literal texts in formatFixed_data fix what the result must be.
        for (int units = 0; units <= 400; ++units)
            for (int cents = 0; cents < 100000; cents += 997) {
                const double cost = cents / 10000.0 + units;
                // Adding 0.00005 to a cost of four decimals puts it on a half at the last digit,
                // for example 1.0997 becomes 1.09975. The very first pass has a cost of 0, so
                // -cost also covers negative zero.
                for (const double v : {cost, -cost, cost * units / 7.0, units / 100.0 * cost, cost + 0.00005, cost / 2}) {
                    QCOMPARE(FormatFixed(v, 4), Format(v, QStringLiteral("#########0.0000")));
                    QCOMPARE(FormatFixed(v, 2), Format(v, QStringLiteral("####0.00")));
                }
            }
    }

    void formatOfVariants()
    {
        QCOMPARE(Format(QVariant(), QStringLiteral("##0.00")), QStringLiteral("0.00"));
        QCOMPARE(Format(QVariant(QStringLiteral("12.5%")), QStringLiteral("##0.00")), QStringLiteral("12.50"));
    }

    // The general number form: as many digits as the value needs.
    void generalForm_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("trailing zeros") << 12.50 << "12.5";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("whole") << 100.0 << "100";
        QTest::newRow("whole, negative") << -42.0 << "-42";
        QTest::newRow("whole, 15 digits") << 999999999999999.0 << "999999999999999";
        // The sum is stored as 0.30000000000000004; limiting the text to 15 significant digits
        // removes the noise.
        QTest::newRow("binary noise") << 0.1 + 0.2 << "0.3";
        QTest::newRow("negative") << -3.25 << "-3.25";
        QTest::newRow("small, no exponent") << 0.00001 << "0.00001";
        QTest::newRow("large, no exponent") << 1e16 << "10000000000000000";
        QTest::newRow("15 digits") << 1234567.12345678 << "1234567.12345678";
    }
    void generalForm()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(CStr(value), text);
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("asInt16");   // -1 stands for Overflow when `overflows`
        QTest::addColumn<bool>("overflows16");
        QTest::addColumn<bool>("overflows32");
        QTest::newRow("fits") << 32767.0 << 32767 << false << false;
        QTest::newRow("lowest") << -32768.0 << -32768 << false << false;
        // Halves go to the even neighbour here, so 2.5 becomes 2, while Format writes the same
        // value as 3. The two must not be swapped where halves matter.
        QTest::newRow("half to even, down") << 2.5 << 2 << false << false;
        QTest::newRow("half to even, up") << 3.5 << 4 << false << false;
        QTest::newRow("forty thousand") << 40000.0 << 0 << true << false;
        // The range is checked after rounding: 32767.5 lies between 32767 and 32768, goes to the
        // even 32768, and that no longer fits 16 bits.
        QTest::newRow("rounds over the top") << 32767.5 << 0 << true << false;
        QTest::newRow("beyond 32 bits") << 3e9 << 0 << true << true;
    }
    void wholeNumbers()
    {
        QFETCH(double, value);
        QFETCH(int, asInt16);
        QFETCH(bool, overflows16);
        QFETCH(bool, overflows32);
        if (overflows16) {
            try {
                CInt(value);
                // Reached only if CInt returned normally. QFAIL records the failure and leaves the
                // slot, so the handler below sees nothing but a real AppError.
                QFAIL("no overflow raised");
            } catch (const AppError &e) {
                QCOMPARE(e.number(), OverflowErrorNumber);
                QCOMPARE(e.description(), QStringLiteral("Overflow"));
            }
        } else {
            QCOMPARE(int(CInt(value)), asInt16);
        }
        // The 32-bit check runs for every row, also those that overflow 16 bits, so 40000 must
        // fail in CInt and pass in CLng. By default std::nearbyint rounds halves to even too,
        // which makes it a fitting reference.
        if (overflows32)
            QVERIFY_THROWS_EXCEPTION(AppError, CLng(value));
        else
            QCOMPARE(double(CLng(value)), std::nearbyint(value));
    }

    void wholeNumbersFromText()
    {
        // Text conversion accepts thousands commas and outer blanks but needs the whole text to be
        // a number: 12abc raises an error where Val would return 12.
        QCOMPARE(int(CInt(QVariant(QStringLiteral(" 1,234 ")))), 1234);
        QVERIFY_THROWS_EXCEPTION(AppError, CInt(QVariant(QStringLiteral("40000"))));
        QVERIFY_THROWS_EXCEPTION(AppError, CInt(QVariant(QStringLiteral("12abc"))));
        QVERIFY_THROWS_EXCEPTION(AppError, CLng(QVariant()));
        QCOMPARE(CLng(QVariant(QStringLiteral("40000"))), 40000);
    }

    void dates()
    {
        QCOMPARE(FormatDate(QDate(2024, 3, 7)), QStringLiteral("03/07/2024"));
        QCOMPARE(FormatDate(QDate()), QString());
        // The order is month, day, year. Reading also takes single digits, though FormatDate pads
        // them, and 13/01/2024 is refused rather than read with the day first.
        QCOMPARE(ParseDate(QStringLiteral("03/07/2024")), QDate(2024, 3, 7));
        QCOMPARE(ParseDate(QStringLiteral("3/7/2024")), QDate(2024, 3, 7));
        QVERIFY(!ParseDate(QStringLiteral("2024-03-07")).isValid());
        QVERIFY(!ParseDate(QStringLiteral("02/30/2024")).isValid());
        QVERIFY(!ParseDate(QStringLiteral("13/01/2024")).isValid());
        QVERIFY(!ParseDate(QString()).isValid());
    }

    // Stored date-times as the engines and other writers leave them.
    void storedDateTimes_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QDateTime>("expected");
        // A default QDateTime is invalid and compares equal to another invalid one, so these rows
        // demand an invalid result, not some fallback date.
        const QDateTime none;
        QTest::newRow("date") << QVariant(QStringLiteral("2024-02-29")) << QDateTime(QDate(2024, 2, 29), QTime(0, 0));
        QTest::newRow("seconds") << QVariant(QStringLiteral("2024-03-07 23:59:58"))
                                 << QDateTime(QDate(2024, 3, 7), QTime(23, 59, 58));
        QTest::newRow("T") << QVariant(QStringLiteral("2024-03-07T08:05:00")) << QDateTime(QDate(2024, 3, 7), QTime(8, 5));
        // The digits after the point are a fraction of a second, so .5 means 500 milliseconds, not
        // 5.
        QTest::newRow("tenths") << QVariant(QStringLiteral("2024-03-07 08:05:00.5"))
                                << QDateTime(QDate(2024, 3, 7), QTime(8, 5, 0, 500));
        QTest::newRow("milliseconds") << QVariant(QStringLiteral("2024-03-07T08:05:00.123"))
                                      << QDateTime(QDate(2024, 3, 7), QTime(8, 5, 0, 123));
        // Digits beyond milliseconds are accepted and cut off, as QTime holds nothing finer:
        // .123456 becomes 123 ms.
        QTest::newRow("microseconds") << QVariant(QStringLiteral("2024-03-07 08:05:00.123456"))
                                      << QDateTime(QDate(2024, 3, 7), QTime(8, 5, 0, 123));
        QTest::newRow("spaces around") << QVariant(QStringLiteral(" 2024-03-07 08:05:00 "))
                                       << QDateTime(QDate(2024, 3, 7), QTime(8, 5));
        // 2023 is not a leap year, so the whole value is refused although its time part is valid;
        // the first row shows the same day accepted for 2024.
        QTest::newRow("no such day") << QVariant(QStringLiteral("2023-02-29 10:00:00")) << none;
        QTest::newRow("no such minute") << QVariant(QStringLiteral("2024-03-07 08:60:00")) << none;
        QTest::newRow("a point without digits") << QVariant(QStringLiteral("2024-03-07 08:05:00.")) << none;
        QTest::newRow("letters") << QVariant(QStringLiteral("2024-03-07 08:05:0x")) << none;
        QTest::newRow("US date") << QVariant(QStringLiteral("03/07/2024")) << none;
        QTest::newRow("empty") << QVariant(QString()) << none;
        QTest::newRow("Null") << QVariant() << none;
        QTest::newRow("typed date") << QVariant(QDate(2024, 3, 7)) << QDateTime(QDate(2024, 3, 7), QTime(0, 0));
    }

    void storedDateTimes()
    {
        QFETCH(QVariant, stored);
        QFETCH(QDateTime, expected);
        QCOMPARE(toDateTime(stored), expected);
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output must be included after
// it, or its meta-object code would be missing at link time.
INV_DB_TEST_MAIN(TestValues)
#include "tst_values.moc"
