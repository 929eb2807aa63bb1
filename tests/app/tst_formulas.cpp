// Selling prices and for-order quantities: the rounding rules that stored
// prices and shown quantities rely on, as tables of cases.

#include "app/formulas.h"
#include "app/modInventory.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/dbtestmain.h"

using namespace modInventory;

// Each table function fills the rows that its namesake without _data fetches and checks, so a new
// case needs only a new row. The functions under test read globals such as HospitalVAT,
// PRScheduleDays and ServerDate, which the tests set directly.
class TestFormulas : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each row as well as each test. The VAT rate is set after the
    // reset, so the reset cannot undo it.
    void init()
    {
        ResetProgramState();
        HospitalVAT = 12;
    }

    void sellingPrice_data()
    {
        QTest::addColumn<double>("cost");
        QTest::addColumn<double>("markup");
        QTest::addColumn<double>("step");
        QTest::addColumn<bool>("addVat");
        QTest::addColumn<bool>("fixedFormula");
        QTest::addColumn<double>("price");
        QTest::newRow("mark-up only") << 100.0 << 30.0 << 0.0 << false << false << 130.0;
        // Shows that the marked-up price is rounded before VAT is added: 85.50 + 25 % = 106.875,
        // rounded to 106.88, and 106.88 x 1.12 = 119.7056 gives 119.71. Without the first rounding
        // the result would be 119.70.
        QTest::newRow("half to even, then VAT") << 85.50 << 25.0 << 0.0 << true << false << 119.71;
        QTest::newRow("raised to the quarter") << 101.0 << 30.0 << 0.25 << false << false << 131.50;
        QTest::newRow("no step") << 10.0 << 23.0 << 0.0 << false << false << 12.30;
        // Already on the step: stays (the repeated-addition rule gave 12.35).
        QTest::newRow("on the step stays") << 10.0 << 23.0 << 0.05 << false << false << 12.30;
        // The step comes last: 7.50 + 30 % = 9.75, with VAT 10.92, raised to 10.95. Raising before
        // VAT would leave 9.75 as it is and end at 10.92.
        QTest::newRow("VAT, then raised") << 7.50 << 30.0 << 0.05 << true << false << 10.95;
        // The mark-up of 99 is a decoy: 10 + 99 % is 19.90, or 22.29 with VAT, so 19.20 shows that
        // the fixed formula ignores it.
        QTest::newRow("fixed formula") << 10.0 << 99.0 << 0.0 << true << true << 19.20;
        QTest::newRow("fixed formula, stepped") << 10.0 << 99.0 << 0.25 << true << true << 19.25;
    }
    void sellingPrice()
    {
        QFETCH(double, cost);
        QFETCH(double, markup);
        QFETCH(double, step);
        QFETCH(bool, addVat);
        QFETCH(bool, fixedFormula);
        QFETCH(double, price);
        QCOMPARE(SellingPriceFromCost(cost, markup, step, addVat, fixedFormula), price);
    }

    // The location's flag chooses the fixed formula; an empty location never
    // reads the database.
    void sellingPriceAtALocation_data() { testdb::addEngineRows(); }
    void sellingPriceAtALocation()
    {
        TESTDB_OPEN(db);
        db.exec(QStringLiteral("INSERT INTO tbInvLocation (LocationID, Location, isXantebPrice) "
                               "VALUES ('30', 'FIXED', 1), ('31', 'MARKED UP', 0)"));
        testdb::createUser(db, QStringLiteral("F1"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("F"));
        QVERIFY(signedin::signIn(db, QStringLiteral("F1"), QStringLiteral("pw")));
        // Set again after the sign-in, so the prices below rest on a known rate whatever the
        // sign-in did to the global.
        HospitalVAT = 12;
        QCOMPARE(ComputeSellingPrice(10, 24, 30, 0.25, true, QStringLiteral("30")), 19.25);
        // 13.0 is 10 raised by 30 %; the 24 would have given 12.40.
        QCOMPARE(ComputeSellingPrice(10, 24, 30, 0, false, QStringLiteral("31")), 13.0);
        // The two calls after the sign-out differ only in the location: without one the price
        // still comes out, while naming one raises an error because nobody is signed in.
        signedin::signOut();
        QCOMPARE(ComputeSellingPrice(10, 24, 30, 0, false, QString()), 13.0);
        QVERIFY_THROWS_EXCEPTION(inv::AppError, ComputeSellingPrice(10, 24, 30, 0, false, QStringLiteral("31")));
    }

    void roundUpToStep_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("result");
        // Neither 145.6 nor 0.05 is exact in binary, so a bare ceiling of their quotient risks
        // adding a step to a value that is already 2912 whole steps.
        QTest::newRow("on the step") << 145.6 << 0.05 << 145.6;
        QTest::newRow("7.2 stays") << 7.2 << 0.05 << 7.2;
        QTest::newRow("raised") << 7.21 << 0.05 << 7.25;
        QTest::newRow("below the first step") << 10.01 << 0.25 << 10.25;
        QTest::newRow("whole") << 10.0 << 0.05 << 10.0;
        // Raised means toward the larger number, not away from zero: -2.3 goes to -2.25, not to
        // -2.50.
        QTest::newRow("negative") << -2.3 << 0.25 << -2.25;
        // A step of zero or less means no stepping, and the value comes back unchanged.
        QTest::newRow("step 0") << 7.21 << 0.0 << 7.21;
        QTest::newRow("negative step") << 7.21 << -0.05 << 7.21;
    }
    void roundUpToStep()
    {
        QFETCH(double, value);
        QFETCH(double, step);
        QFETCH(double, result);
        QCOMPARE(RoundUpToStep(value, step), result);
    }

    void round2_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("result");
        QTest::newRow("half up to even") << 106.875 << 106.88;
        QTest::newRow("half down to even") << 0.125 << 0.12;
        // The double nearest to 2.675 lies slightly below it, so rounding the stored binary value
        // would give 2.67. The expected 2.68 treats the number as the decimal that was typed, a
        // true half that goes to the even cent.
        QTest::newRow("typed half") << 2.675 << 2.68;
        QTest::newRow("below half") << 119.7056 << 119.71;
        QTest::newRow("negative half") << -0.125 << -0.12;
        // Near a half but not one: the decimal value decides.
        QTest::newRow("750.03 at 33.33 %") << (750.03 * 33.33) / 100 + 750.03 << 1000.01;     // 1000.014999
        QTest::newRow("673.97 at 97.33 %") << (673.97 * 97.33) / 100 + 673.97 << 1329.95;     // 1329.945001
        // This value is 0.000005 below the half, and the two rows above are 0.000001 away from
        // theirs, so any tolerance used to recognise a half must be smaller than that.
        QTest::newRow("2710.6641 at 95 %") << (2710.6641 * 95.0) / 100 + 2710.6641 << 5285.79;  // 5285.794995
    }
    void round2()
    {
        QFETCH(double, value);
        QFETCH(double, result);
        QCOMPARE(Round2(value), result);
    }

    // Prices of every shape a site types, against the exact decimal price
    // rounded half to even in whole numbers: costs of 2 and 4 decimals,
    // mark-ups of 2 decimals, with and without 12 % VAT.
    void round2AgainstExactDecimals()
    {
        // `units` of 1/`scale`, rounded half to even to a whole number.
        auto halfEven = [](qint64 units, qint64 scale) {
            // Works for units of zero or more only, since the remainder of a negative number is
            // negative. Example: 85.50 at 25 % is 8550 x 12500 = 106,875,000 over 10,000, so whole
            // is 10687 and rest is 5000, exactly half; 10687 is odd, so the result is 10688 cents.
            const qint64 whole = units / scale, rest = units % scale;
            return 2 * rest > scale || (2 * rest == scale && whole % 2 == 1) ? whole + 1 : whole;
        };
        // Costs run up to 20,000 pesos in cents and up to 10,000 pesos in four decimals. The
        // strides share no factor with the scales, so the decimals pass through every ending
        // instead of repeating a few. The largest product, 100,000,000 x 30,000, fits easily in 64
        // bits.
        const struct {
            qint64 costScale;  // cost units per peso
            qint64 last, stride;
        } costs[] = {{100, 2'000'000, 97}, {10'000, 100'000'000, 4'801}};
        for (const auto &c : costs) {
            for (qint64 cost = 1; cost <= c.last; cost += c.stride) {
                for (qint64 markup = 0; markup <= 20'000; markup += 13) {  // hundredths of a percent
                    // cents = cost x (1 + markup / 10000) in cost units, over 100 cents a peso
                    const qint64 cents = halfEven(cost * (10'000 + markup), c.costScale * 100);
                    // Both operands are exact whole numbers, so the division gives the same double
                    // as reading the typed decimal would.
                    const double typedCost = double(cost) / double(c.costScale), typedMarkup = markup / 100.0;
                    const double price = SellingPriceFromCost(typedCost, typedMarkup, 0, false, false);
                    const double withVat = SellingPriceFromCost(typedCost, typedMarkup, 0, true, false);
                    // Compared with != because the price must be the very double nearest to the
                    // exact cents; QCOMPARE allows doubles a small relative difference. VAT is
                    // taken on the rounded cents, as in 10688 x 112 / 100 = 11970.56, which gives
                    // 11971. A plain test also builds the message only on failure, which matters
                    // over some 64 million pairs.
                    if (price != cents / 100.0 || withVat != halfEven(cents * 112, 100) / 100.0)
                        QFAIL(qPrintable(QStringLiteral("cost %1 at %2 %: %3, with VAT %4")
                                             .arg(QString::number(typedCost, 'f', 4), QString::number(typedMarkup, 'f', 2))
                                             .arg(price, 0, 'f', 2)
                                             .arg(withVat, 0, 'f', 2)));
                }
            }
        }
    }

    void forOrder_data()
    {
        QTest::addColumn<double>("BOH");
        QTest::addColumn<long>("mode");
        QTest::addColumn<bool>("isFloor");
        QTest::addColumn<double>("manualFloor");
        QTest::addColumn<bool>("isCeiling");
        QTest::addColumn<double>("manualCeiling");
        QTest::addColumn<double>("result");
        // 100 x 2 months = 200, less 50 on hand and 20 in transit, is 130. The ceiling in the next
        // row is 100 x (2 + 1) = 300, which leaves 230.
        QTest::newRow("to the floor") << 50.0 << 1L << false << 0.0 << false << 0.0 << 130.0;
        QTest::newRow("to the ceiling") << 50.0 << 2L << false << 0.0 << false << 0.0 << 230.0;
        QTest::newRow("no scheme") << 50.0 << 0L << false << 0.0 << false << 0.0 << 0.0;
        // 300 - 0 - 20 = 280; a balance of -30 taken as it stands would ask for 310.
        QTest::newRow("negative balance counts as 0") << -30.0 << 2L << false << 0.0 << false << 0.0 << 280.0;
        // The manual floor replaces the 200, and the ceiling still lies one month above it: 150 +
        // 100 - 70 = 180. A manual ceiling is used as given: 400 - 70 = 330.
        QTest::newRow("manual floor") << 50.0 << 2L << true << 150.0 << false << 0.0 << 180.0;
        QTest::newRow("manual ceiling") << 50.0 << 2L << false << 0.0 << true << 400.0 << 330.0;
    }
    void forOrder()
    {
        QFETCH(double, BOH);
        QFETCH(long, mode);
        QFETCH(bool, isFloor);
        QFETCH(double, manualFloor);
        QFETCH(bool, isCeiling);
        QFETCH(double, manualCeiling);
        QFETCH(double, result);
        // AMC 100, in transit 20, floor of 2 months, ceiling 1 month above it.
        QCOMPARE(ComputeForOrder(100, BOH, 20, 999, 2, 1, mode, isFloor, isCeiling, manualFloor, manualCeiling),
                 result);
    }

    void forOrderByBuffer_data()
    {
        QTest::addColumn<double>("BOH");
        QTest::addColumn<double>("result");
        // Ordering starts below 50 + 30 = 80 on hand. The quantity then fills up to 200 + 50 =
        // 250, so 60 on hand needs 190 and 20 needs 230. At exactly 80 nothing is ordered.
        QTest::newRow("below lead time plus buffer") << 60.0 << 190.0;
        QTest::newRow("equal is not above") << 80.0 << 0.0;
        QTest::newRow("low") << 20.0 << 230.0;
    }
    void forOrderByBuffer()
    {
        QFETCH(double, BOH);
        QFETCH(double, result);
        QCOMPARE(ComputeForOrderByBuffer(50, 30, 200, BOH), result);
    }

    void roundUpToPacks_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<short>("packing");
        QTest::addColumn<double>("packs");
        QTest::newRow("raised") << 230.0 << short(24) << 10.0;
        QTest::newRow("whole") << 240.0 << short(24) << 10.0;
        // Without a pack size there is nothing to divide by, so the quantity itself comes back.
        QTest::newRow("packing 0") << 230.0 << short(0) << 230.0;
        // The quotient is raised, not rounded away from zero: -30 / 24 = -1.25 becomes -1.
        QTest::newRow("negative toward zero") << -30.0 << short(24) << -1.0;
        QTest::newRow("small negative") << -10.0 << short(24) << 0.0;
    }
    void roundUpToPacks()
    {
        QFETCH(double, quantity);
        QFETCH(short, packing);
        QFETCH(double, packs);
        QCOMPARE(RoundUpToPacks(quantity, packing) + 0.0, packs);  // -0 is 0
    }

    void reorderQuantity_data()
    {
        QTest::addColumn<double>("onHand");
        QTest::addColumn<bool>("useMinimum");
        QTest::addColumn<bool>("inPacks");
        QTest::addColumn<double>("result");
        // 12.5 x 3 - 10 = 27.5 pieces, and 27.5 / 6 = 4.58 is raised to 5 packs.
        QTest::newRow("consumption, packs") << 10.0 << false << true << 5.0;
        QTest::newRow("consumption, pieces") << 10.0 << false << false << 27.5;
        QTest::newRow("negative on hand raises the need") << -5.0 << false << false << 42.5;
        // Here a negative stock counts as 0, unlike in the consumption rows: 20 x 3 = 60 pieces
        // make 10 packs. Adding the missing 5 would give 65 pieces and 11 packs.
        QTest::newRow("minimum stock, packs") << -5.0 << true << true << 10.0;
        QTest::newRow("minimum stock, pieces") << -5.0 << true << false << 60.0;
    }
    void reorderQuantity()
    {
        QFETCH(double, onHand);
        QFETCH(bool, useMinimum);
        QFETCH(bool, inPacks);
        QFETCH(double, result);
        // Average consumption 12.5 or minimum stock 20, over 3 months, 6 a pack.
        QCOMPARE(ComputeReorderQuantity(12.5, 20, 3, onHand, 6, inPacks, useMinimum).toDouble(), result);
    }

    void subtractMonths_data()
    {
        QTest::addColumn<QString>("interval");
        QTest::addColumn<short>("count");
        QTest::addColumn<QVariant>("date");
        QTest::addColumn<QDate>("result");
        // February has no day 31, so the result falls back to the last day of the month.
        QTest::newRow("to a shorter month") << "M" << short(6) << QVariant(QDate(2011, 8, 31)) << QDate(2011, 2, 28);
        QTest::newRow("over the year, time dropped")
            << "m" << short(1) << QVariant(QDateTime(QDate(2011, 1, 15), QTime(14, 30))) << QDate(2010, 12, 15);
        QTest::newRow("thirteen months") << "M" << short(13) << QVariant(QDate(2011, 3, 10)) << QDate(2010, 2, 10);
        QTest::newRow("leap day") << "M" << short(12) << QVariant(QDate(2012, 2, 29)) << QDate(2011, 2, 28);
        // An interval other than months leaves the day unchanged whatever the count, but the time
        // is still dropped.
        QTest::newRow("other interval")
            << "D" << short(5) << QVariant(QDateTime(QDate(2011, 3, 10), QTime(9, 0))) << QDate(2011, 3, 10);
        QTest::newRow("count 0") << "M" << short(0) << QVariant(QDate(2011, 3, 10)) << QDate(2011, 3, 10);
    }
    void subtractMonths()
    {
        QFETCH(QString, interval);
        QFETCH(short, count);
        QFETCH(QVariant, date);
        QFETCH(QDate, result);
        QCOMPARE(SubtractMonths(interval, count, date), result);
    }

    // A value that is no date raises a clear error instead of looking for a
    // day forever.
    void subtractMonthsOfNoDate_data()
    {
        QTest::addColumn<QVariant>("date");
        // Even text that reads like a date is refused; only real date values are accepted.
        QTest::newRow("date as text") << QVariant(QStringLiteral("03/10/2011"));
        QTest::newRow("empty text") << QVariant(QString());
        QTest::newRow("no value") << QVariant();
        QTest::newRow("invalid date") << QVariant(QDate());
    }
    void subtractMonthsOfNoDate()
    {
        QFETCH(QVariant, date);
        // Caught by hand because the error's number and text are checked too. QFAIL raises no
        // AppError, so the handler below cannot hide a missing error.
        try {
            SubtractMonths(QStringLiteral("M"), 6, date);
            QFAIL("no error raised");
        } catch (const inv::AppError &e) {
            QCOMPARE(e.number(), 13L);
            QCOMPARE(e.description(), QStringLiteral("Type mismatch: \"%1\" is not a date.").arg(date.toString()));
        }
    }

    void scheduleDay_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("result");
        QTest::newRow("Tuesday") << QDate(2026, 12, 8) << true;
        QTest::newRow("Wednesday") << QDate(2026, 12, 9) << false;
    }
    void scheduleDay()
    {
        QFETCH(QDate, today);
        QFETCH(bool, result);
        // The list starts on Monday, so the second entry is Tuesday. The day comes from
        // ServerDate, which keeps the result independent of the machine's clock.
        PRScheduleDays = {false, true, false, false, false, false, false};
        ServerDate = QDateTime(today, QTime(10, 0));
        QCOMPARE(IsPRScheduleDay(), result);
    }

    void overflowRaises()
    {
        // 1e308 x 10 is beyond the range of a double. The calculation must raise an error rather
        // than return infinity as a quantity.
        QVERIFY_THROWS_EXCEPTION(inv::AppError, ComputeForOrder(1e308, 0, -1e308, 0, 10, 0, 1, false, false, 0, 0));
    }
};

INV_DB_TEST_MAIN(TestFormulas)
#include "tst_formulas.moc"
