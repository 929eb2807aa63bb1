// The for-order figure of a purchase-order line: the line's item, the order
// figures by average and by minimum stock, the default period, the chart of
// the period and "No data.", the Free box, what Apply and Close hand back;
// and the order's free goods edited in its grid and handed back, never written.

#include "app/modInventory.h"
#include "common/docfixture.h"
#include "common/gridtyping.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "fororder/frmGraphCons.h"
#include "platform/apperror.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/valuechart.h"
#include "platform/kit/values.h"
#include "platform/procedures/procedures.h"

#include <QAbstractSeries>
#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace inv;

namespace {

// Drives the for-order dialog through its public properties, widgets and fields, against a seeded
// database with a test user signed in. A test seeds, opens the dialog with openLine, types or
// clicks, then reads the labels and, after Apply or Close, the fields the dialog hands back. Those
// fields are read while the form is hidden, so the form has to outlive its closing. Procedure
// overrides replace single queries where a test needs fixed, empty or failing results, and must be
// in place before the dialog loads. Sign-in and the delivery time are shared state that cleanup
// resets.
frmGraphCons *dialog() { return static_cast<frmGraphCons *>(inv::form(QStringLiteral("frmGraphCons"))); }

// The documents with the pharmacy's figures and needs, signed in; the
// hospital delivers in 3 months.
void seedSignedIn(Db &db)
{
    const docfixture::Documents fx(db);
    docfixture::addForOrderFigures(db, fx);
    docfixture::addPharmacyNeeds(db, fx);
    if (!signedin::signInTestUser(db))
        throw AppError(0, QStringLiteral("test"), QStringLiteral("sign-in failed"));
    modInventory::POMonthsToDeliver = 3;
}

// Builds a free-goods line with the same five keys the dialog hands back, so whole lists can be
// compared. The total follows from the cost: 4 at 5.0 gives 20. A null unit cost gives a null
// total and not 0, which keeps "no cost known" apart from "costs nothing".
QVariantMap freeLine(const QString &code, const QString &description, double quantity, const QVariant &unitCost)
{
    return {{"Code", code}, {"Description", description}, {"Quantity", quantity}, {"UnitCost", unitCost},
            {"TotalCost", unitCost.isNull() ? QVariant() : QVariant(unitCost.toDouble() * quantity)}};
}

// What the caller sets before opening, with defaults for item 20002 at the pharmacy, ordered by
// average. Tests name only the fields they change, and designated initializers must follow the
// order of declaration, so moving a field here can stop the calls from compiling.
struct Opening {
    QString item = QStringLiteral("20002");
    // Dates as MM/dd/yyyy text. Left empty, they leave the period to the dialog, which works it
    // out from today.
    QString start{}, end{};
    // The default period: 28 August 2025 to 28 February 2026.
    QDate today{2026, 3, 10};
    QString locationId = QStringLiteral("19");
    // 0 leaves the item's own minimum stock in the box, as lineItem finds 1 for 20002; another
    // figure replaces it, as the 7 in closeKeepsTheCallers does.
    double minStock = 0;
    bool byMinimum = false;
    qint16 free = 0;
    QVariantList freeGoods{};
    bool noUpdate = false;
};

// Sets every input on each opening, so a second opening in one test does not depend on what the
// first one left. The properties are set by name and the result is not checked: a misspelt name
// would only add a dynamic property to the object and leave the real one as it was.
frmGraphCons *openLine(const Opening &o)
{
    frmGraphCons *f = dialog();
    f->setProperty("PORecordNumber", 0);
    f->setProperty("PONumber", QStringLiteral("New"));
    f->setProperty("NoUpdate", o.noUpdate);
    f->setProperty("ItemCode", o.item);
    f->setProperty("MinStock", o.minStock);
    f->setProperty("LocationID", o.locationId);
    f->setProperty("Location", o.locationId == QLatin1String("19") ? QStringLiteral("Pharmacy") : QStringLiteral("Central Supply"));
    f->setProperty("StartDate", o.start);
    f->setProperty("EndDate", o.end);
    f->setProperty("Free", o.free);
    f->setProperty("MinStockOrAvg", o.byMinimum);
    f->setProperty("FreeGoods", o.freeGoods);
    // Has to be set before the form loads, since the default period is counted back from this
    // date. Fixing it keeps the expected months independent of the day the tests run.
    f->Today = o.today;
    f->ensureLoaded();
    f->show();
    return f;
}

// Gives the grid's rows as "code|description|quantity". Row 0 holds the headings, so the lines
// start at 1, and an empty row reads "||".
QStringList freeRows(const frmGraphCons *f)
{
    QStringList rows;
    for (int r = 1; r < f->geFree->Rows(); ++r)
        rows << QStringList{f->geFree->TextMatrix(r, 0), f->geFree->TextMatrix(r, 1), f->geFree->TextMatrix(r, 2)}.join('|');
    return rows;
}

}  // namespace

// Qt Test finds the private slots, pairs each test with the function of the same name ending in
// _data, and runs it once for each row given there. Rows written out in this class are repeated
// for each database engine.
class TestGraphCons : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every data row, also after a failed one, so neither the delivery
    // time nor the sign-in reaches the next run.
    void cleanup()
    {
        modInventory::POMonthsToDeliver = 0;
        signedin::signOut();
    }

    // The line's item at the location: its figures, delivery time and
    // minimum-stock option.
    void lineItem_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QStringList>("shown");  // name, packing, stock, list cost, months, min. stock
        QTest::addColumn<bool>("minimumOption");
        for (const QString &engine : testdb::engines()) {
            // The item has a delivery time of its own, 2 months, which goes before the hospital's
            // 3. Without a minimum stock the box stays empty and the option is disabled.
            testdb::newEngineRow(engine, "supplier's delivery time")
                    << "10001" << "19" << QStringList{"ITEM 10001 TAB", "100", "500", "50.0000", "2.00", ""} << false;
            testdb::newEngineRow(engine, "hospital's delivery time, a minimum stock of 1")
                    << "20002" << "19" << QStringList{"ITEM 20002 TAB", "10", "0", "30.0000", "3.00", "1"} << true;
            // The same item as the row above, but stock and minimum stock come from location 20:
            // 30 and 500 in place of 0 and 1. A lookup by item alone would mix up the two.
            testdb::newEngineRow(engine, "another location's row")
                    << "20002" << "20" << QStringList{"ITEM 20002 TAB", "10", "30", "30.0000", "3.00", "500"} << true;
        }
    }
    void lineItem()
    {
        QFETCH(QString, item);
        QFETCH(QString, location);
        QFETCH(QStringList, shown);
        QFETCH(bool, minimumOption);
        TESTDB_OPEN(db);
        seedSignedIn(db);
        // Set beforehand so that the check below proves that opening the dialog clears it.
        modInventory::SearchClicked = true;
        frmGraphCons *f = openLine({.item = item, .locationId = location});
        QCOMPARE(f->lblProdCode->text(), item);
        QCOMPARE((QStringList{f->lblProdName->text(), f->lblPacking->text(), f->lblOnHand->text(), f->lblAveCost->text(),
                              f->txtMonths->text(), f->txtMinStock->text()}),
                 shown);
        QCOMPARE(f->optMinStock->isEnabled(), minimumOption);
        QVERIFY(f->optAveCons->isChecked());  // the caller's choice, after the item's
        QVERIFY(!modInventory::SearchClicked);
        QVERIFY(!f->HaveEntry);
        f->close();
    }

    // The order figures from the boxes shown, and what Apply hands back.
    void orderFigures_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("byMinimum");
        QTest::addColumn<QStringList>("inputs");    // A, M, T, H, P, list cost
        QTest::addColumn<QStringList>("expected");  // Actual Order, Order/Pack, For Order, Total Cost
        QTest::addColumn<bool>("haveEntry");
        for (const QString &engine : testdb::engines()) {
            // 12.5 x 2 - 4 = 21 pieces; 21 / 10 rounds up to 3 packs, which are 30 pieces and cost
            // 3 x 150 = 450. The cost is per pack, not per piece.
            testdb::newEngineRow(engine, "by average")
                    << false << QStringList{"12.5000", "", "2", "4", "10", "150.0000"}
                    << QStringList{"21", "3", "30", "450.0000"} << true;
            // 30 x 1.5 = 45 with nothing taken off, since the stock of -4 counts as 0 here; 45 /
            // 12 = 3.75 gives 4 packs, 48 pieces.
            testdb::newEngineRow(engine, "by minimum stock, negative stock counts 0")
                    << true << QStringList{"0.0000", "30", "1.5", "-4", "12", "0.0000"}
                    << QStringList{"45", "4", "48", "0.0000"} << true;
            // By average the negative stock is kept: 10 x 1 + 5 = 15 pieces, hence 2 packs of 10.
            testdb::newEngineRow(engine, "by average, negative stock raises the need")
                    << false << QStringList{"10.0000", "", "1", "-5", "10", "2.0000"}
                    << QStringList{"15", "2", "20", "4.0000"} << true;
            // 5 x 1 - 20 = -15 pieces. Rounding goes up for negative figures too, so -1.5 becomes
            // -1 pack and not -2. Nothing is needed, so Apply reports no entry although the
            // negative figure is handed back.
            testdb::newEngineRow(engine, "stock above the need")
                    << false << QStringList{"5.0000", "", "1", "20", "10", "1.0000"}
                    << QStringList{"-15", "-1", "-10", "-1.0000"} << false;
            // With no packing to divide by, the 21 pieces stand as 21 packs and are priced as
            // such. For Order stays empty and Apply reports no entry, yet ForOrder still carries
            // 21.
            testdb::newEngineRow(engine, "packing 0")
                    << false << QStringList{"12.5000", "", "2", "4", "0", "1.0000"}
                    << QStringList{"21", "21", "", "21.0000"} << false;
        }
    }
    void orderFigures()
    {
        QFETCH(bool, byMinimum);
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, expected);
        QFETCH(bool, haveEntry);
        TESTDB_OPEN(db);
        seedSignedIn(db);
        frmGraphCons *f = openLine({});
        // A QLabel sends no signal when its text changes, so filling the labels recomputes
        // nothing. They are filled before the two edit boxes, and the option is clicked last so
        // that the figures are worked out with all six inputs in place.
        f->lblAveCons->setText(inputs.at(0));
        f->lblOnHand->setText(inputs.at(3));
        f->lblPacking->setText(inputs.at(4));
        f->lblAveCost->setText(inputs.at(5));
        f->txtMinStock->setText(inputs.at(1));
        f->txtMonths->setText(inputs.at(2));
        (byMinimum ? f->optMinStock : f->optAveCons)->click();
        QCOMPARE((QStringList{f->lblQuantity->text(), f->lblWithdraw->text(), f->lblForOrder->text(), f->lblTotalCost->text()}),
                 expected);
        f->cmdOK->click();
        QVERIFY(!f->isVisible());
        QCOMPARE(f->HaveEntry, haveEntry);
        // ForOrder is handed back in packs (Order/Pack), not in the pieces the For Order label
        // shows: 3 and not 30 in the first row.
        QCOMPARE(f->ForOrder, Val(expected.at(1)));
        QCOMPARE(f->MinStockOrAvg, byMinimum);
        QCOMPARE(f->DownTime, Val(inputs.at(2)));
        QCOMPARE(f->AvgCons, Val(inputs.at(0)));
    }

    // The period: the end always the last day of the previous month, the
    // start six months before it unless the caller gave one.
    void period_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("handedBack");
        for (const QString &engine : testdb::engines()) {
            // The end is 29 February, a leap year's last day, and the start is the same day six
            // months earlier, 29 August, not the first or last day of that month.
            testdb::newEngineRow(engine, "15 March 2024") << QDate(2024, 3, 15) << QString() << QString()
                                                          << QStringList{"08/29/2023", "02/29/2024"};
            // Six months before 31 March would be 31 September, so the start falls back to the
            // 30th.
            testdb::newEngineRow(engine, "10 April 2024") << QDate(2024, 4, 10) << QString() << QString()
                                                          << QStringList{"09/30/2023", "03/31/2024"};
            // Only the caller's start is kept. The end of 10 February gives way to 31 March, the
            // last day of the month before today.
            testdb::newEngineRow(engine, "the caller's period") << QDate(2024, 4, 10) << "01/15/2024" << "02/10/2024"
                                                                << QStringList{"01/15/2024", "03/31/2024"};
        }
    }
    void period()
    {
        QFETCH(QDate, today);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QStringList, handedBack);
        TESTDB_OPEN(db);
        seedSignedIn(db);
        frmGraphCons *f = openLine({.start = start, .end = end, .today = today});
        // Equal limits pin the end date to a single day, while the start may move but not past the
        // end.
        QCOMPARE(f->dpEnd->minimumDate(), f->dpEnd->maximumDate());
        QCOMPARE(f->dpStart->maximumDate(), f->dpEnd->date());
        f->cmdOK->click();
        QCOMPARE((QStringList{f->StartDate, f->EndDate}), handedBack);
    }

    // The chart of the period: 20002's withdrawals at the pharmacy by
    // month, not another location's (500 in December) nor a receipt (400 in
    // January); the average over the period's whole months, its last day
    // whole (60 late on 28 February) and the next day out (200 on 1 March).
    void chart_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("shown");  // months, total, average, footnote
        QTest::addColumn<QList<double>>("values");
        for (const QString &engine : testdb::engines()) {
            // 28 August to 28 February touches seven calendar months, so there are seven points
            // and "7" is shown, but it spans six whole months: the average is 480 / 6 = 80, not
            // 480 / 7.
            testdb::newEngineRow(engine, "six months back")
                    << QString() << QStringList{"7", "480", "80.0000", "A total of 480 for 7 months."}
                    << QList<double>{300, 0, 0, 120, 0, 0, 60};
            // From the 1st to the 28th of February counts as one month, so the average equals the
            // total of 60. The footnote then says "month" in the singular.
            testdb::newEngineRow(engine, "one month") << "02/01/2026"
                                                      << QStringList{"1", "60", "60.0000", "A total of 60 for 1 month."}
                                                      << QList<double>{60};
        }
    }
    void chart()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, shown);
        QFETCH(QList<double>, values);
        TESTDB_OPEN(db);
        seedSignedIn(db);
        frmGraphCons *f = openLine({.start = start});
        ValueChart *chart = f->MSChart1;
        QCOMPARE((QStringList{f->lblMonths->text(), f->lblTotalCons->text(), f->lblAveCons->text(), chart->footnote()}),
                 shown);
        QCOMPARE(chart->seriesName(), QStringLiteral("Months"));
        QCOMPARE(chart->title(), QString());
        QCOMPARE(chart->labels().first(), start.isEmpty() ? QStringLiteral("Aug 2025") : QStringLiteral("Feb 2026"));
        QCOMPARE(chart->labels().last(), QStringLiteral("Feb 2026"));
        QCOMPARE(chart->values(), values);
        QVERIFY(f->txtMonths->isEnabled() && f->txtMinStock->isEnabled());
        f->close();
    }

    // "Bar" and "Line" redraw the points held, without a new query.
    void chartType_data() { testdb::addEngineRows(); }
    void chartType()
    {
        TESTDB_OPEN(db);
        seedSignedIn(db);
        int calls = 0;
        // Returns two fixed months whatever the period, with a total of 12.5 + 7.5 = 20, and
        // counts its calls. The count stays at 1 after both switches of the chart type, which
        // proves that the points are kept between drawings.
        ProcedureOverride months(QStringLiteral("sp_Inv_ConsumptionPerMonth"), [&](Db &d, const ProcArgs &) {
            ++calls;
            return d.query(QStringLiteral("SELECT 12.5 AS Qty, 'Jan 2024' AS MonthLabel UNION ALL "
                                          "SELECT 7.5, 'Feb 2024'"));
        });
        frmGraphCons *f = openLine({});
        QCOMPARE(calls, 1);
        QCOMPARE(f->MSChart1->type(), ValueChart::Bar);
        QCOMPARE(f->MSChart1->chart()->series().first()->type(), QAbstractSeries::SeriesTypeBar);
        QCOMPARE(f->MSChart1->footnote(), QStringLiteral("A total of 20 for 2 months."));
        f->cboGraph->setCurrentText(QStringLiteral("Line"));
        QCOMPARE(f->MSChart1->chart()->series().first()->type(), QAbstractSeries::SeriesTypeLine);
        QCOMPARE(f->MSChart1->values(), (QList<double>{12.5, 7.5}));
        f->cboGraph->setCurrentText(QStringLiteral("Bar"));
        QCOMPARE(f->MSChart1->chart()->series().first()->type(), QAbstractSeries::SeriesTypeBar);
        QCOMPARE(calls, 1);
        f->close();
    }

    // No consumption rows: "No data.", the boxes disabled, Apply still works.
    void noData_data() { testdb::addEngineRows(); }
    void noData()
    {
        TESTDB_OPEN(db);
        seedSignedIn(db);
        ProcedureOverride months(QStringLiteral("sp_Inv_ConsumptionPerMonth"), [](Db &, const ProcArgs &) { return Rows{}; });
        // The seeded stock of 500 would give 0 x 2 - 500, a negative order and so no entry. A
        // stock of -5 leaves something to order, so that Apply can be seen to work without a
        // chart. The change has to come before the dialog reads the item.
        db.exec(QStringLiteral("UPDATE tbInvent SET OnHand = -5 WHERE LocationID = '19' AND ItemID = '10001'"));
        frmGraphCons *f = openLine({.item = "10001"});
        QCOMPARE(f->MSChart1->title(), QStringLiteral("No data."));
        QVERIFY(!f->MSChart1->hasSeries());
        QVERIFY(f->MSChart1->chart()->series().isEmpty());
        QCOMPARE(f->lblMonths->text(), QString());
        QCOMPARE(f->lblTotalCons->text(), QString());
        QVERIFY(!f->txtMonths->isEnabled() && !f->txtMinStock->isEnabled());
        // None used: AMC 0 over 2 months less a stock of -5: 5 pieces, 1 pack of 100.
        QCOMPARE(f->lblForOrder->text(), QStringLiteral("100"));
        f->cmdOK->click();
        QVERIFY(!f->isVisible());
        QVERIFY(f->HaveEntry);
        QCOMPARE(f->ForOrder, 1.0);
    }

    // Emptying the minimum stock disables its option and recomputes nothing.
    void emptiedMinimumStock_data() { testdb::addEngineRows(); }
    void emptiedMinimumStock()
    {
        TESTDB_OPEN(db);
        seedSignedIn(db);
        frmGraphCons *f = openLine({.item = "10001", .byMinimum = true});
        f->txtMinStock->setText(QStringLiteral("600"));
        QCOMPARE(f->lblWithdraw->text(), QStringLiteral("7"));  // 600 x 2 - 500 = 700 pieces
        // Changes an input without a recompute, so that the next check can tell: had emptying the
        // box worked the figures out again, the 7 packs would be gone.
        f->lblOnHand->setText(QStringLiteral("0"));
        f->txtMinStock->clear();
        QVERIFY(!f->optMinStock->isEnabled());
        // The option stays chosen while disabled, so the next figure typed is again ordered by
        // minimum stock: 50 x 2 - 0 = 100 pieces, 1 pack.
        QVERIFY(f->optMinStock->isChecked());
        QCOMPARE(f->lblWithdraw->text(), QStringLiteral("7"));
        f->txtMinStock->setText(QStringLiteral("50"));
        QVERIFY(f->optMinStock->isEnabled());
        QCOMPARE(f->lblWithdraw->text(), QStringLiteral("1"));  // 100 pieces
        f->close();
    }

    // The Free box: its up-down, and what Apply makes of it.
    void freeBox_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("step");  // 1 up, -1 down, 0 none
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("applied");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "up from empty") << QString() << 1 << "1" << 1;
            testdb::newEngineRow(engine, "up") << "4" << 1 << "5" << 5;
            testdb::newEngineRow(engine, "down") << "2" << -1 << "1" << 1;
            // A step down to below 0 empties the box and does not show -1, and an empty box is
            // applied as 0.
            testdb::newEngineRow(engine, "down from 0 empties") << "0" << -1 << "" << 0;
            testdb::newEngineRow(engine, "empty box") << QString() << 0 << "" << 0;
            testdb::newEngineRow(engine, "no number") << "." << 0 << "." << 0;
            // The box keeps the 4.5, but Free is a whole number and the half goes to the even
            // neighbour, 4; rounding halves up would give 5.
            testdb::newEngineRow(engine, "a half to even") << "3.5" << 1 << "4.5" << 4;
        }
    }
    void freeBox()
    {
        QFETCH(QString, typed);
        QFETCH(int, step);
        QFETCH(QString, shown);
        QFETCH(int, applied);
        TESTDB_OPEN(db);
        seedSignedIn(db);
        // Opened with 9, a figure no row expects, so an empty or unreadable box that fell back to
        // the caller's value would show up in the check of Free.
        frmGraphCons *f = openLine({.free = 9});
        QCOMPARE(f->txtFree->text(), QStringLiteral("9"));
        f->txtFree->setText(typed);
        if (step)
            (step > 0 ? f->udFreeUp : f->udFreeDown)->click();
        QCOMPARE(f->txtFree->text(), shown);
        f->cmdOK->click();
        QVERIFY(!f->isVisible());
        QCOMPARE(int(f->Free), applied);
    }

    // "&Close" hands back what the caller set.
    void closeKeepsTheCallers_data() { testdb::addEngineRows(); }
    void closeKeepsTheCallers()
    {
        TESTDB_OPEN(db);
        seedSignedIn(db);
        const QVariantList lines{freeLine("B", "ITEM B TAB", 2, 5.0)};
        frmGraphCons *f = openLine({.minStock = 7, .free = 3, .freeGoods = lines});
        QCOMPARE(f->txtMinStock->text(), QStringLiteral("7"));
        // Changes the Free box, the minimum stock and the free goods in turn. The edits live in
        // the controls until Apply, so Close has to leave the caller's 3, 7 and one line
        // untouched.
        f->txtFree->setText(QStringLiteral("8"));
        f->txtMinStock->setText(QStringLiteral("90"));
        f->cmdDelete->click();
        f->cmdClose->click();
        QVERIFY(!f->isVisible());
        QVERIFY(!f->HaveEntry);
        QCOMPARE(int(f->Free), 3);
        QCOMPARE(f->MinStock, 7.0);
        QCOMPARE(f->FreeGoods, lines);
    }

    // The free goods: the lookup, a repeated item, "&Add Item", Enter in
    // Quantity, the lines handed back with their costs, nothing written.
    void freeGoods_data() { testdb::addEngineRows(); }
    void freeGoods()
    {
        TESTDB_OPEN(db);
        seedSignedIn(db);
        // A stored line under record number 0, the number a new order also carries here. It must
        // survive Apply unchanged; the last two checks count the rows and read its "OLD" again.
        testdb::insertRow(db, QStringLiteral("tbInvPOFree"),
                          {{"PORecordNumber", 0}, {"ItemID", "K"}, {"Quantity", 1}, {"PONumber", "OLD"}});
        frmGraphCons *f = openLine({.freeGoods = {freeLine("10001", "ITEM 10001 TAB", 2, 5.0)}});
        GridEntry *g = f->geFree;
        QCOMPARE(g->FormatString(), QStringLiteral("<Code |<Description |<Quantity"));
        QCOMPARE(freeRows(f), QStringList{"10001|ITEM 10001 TAB|2"});
        f->cmdAdd->click();
        QCOMPARE(g->Rows(), 3);
        QCOMPARE(g->Row(), 2);
        f->cmdAdd->click();  // under an empty row: no row
        QCOMPARE(g->Rows(), 3);

        g->setRow(2);
        g->setCol(0);
        QTest::keyClicks(g, QStringLiteral("B000000000X"));
        QCOMPARE(g->Text(), QStringLiteral("B000000000"));  // at most 10 characters
        // Drops the text being typed, so the next entry starts from the empty cell.
        QTest::keyClick(g, Qt::Key_Escape);
        {
            // The log lives only for this block, which expects exactly one message. The repeated
            // code is then refused: the row stays empty and the cursor stays on Code.
            testdb::MessageLog log;
            gridtyping::typeIntoCell(g, 2, 0, QStringLiteral("10001"));
            QCOMPARE(log.texts(), QStringList{"Item is already in the list."});
            QCOMPARE(log.shown.first().title, QStringLiteral("MESSAGE"));
        }
        QCOMPARE(freeRows(f).last(), QStringLiteral("||"));
        QCOMPARE(g->Col(), 0);
        // A code found by the lookup brings its description and moves the cursor past that column,
        // straight to Quantity.
        gridtyping::typeIntoCell(g, 2, 0, QStringLiteral("20002"));
        QCOMPARE(freeRows(f).last(), QStringLiteral("20002|ITEM 20002 TAB|"));
        QCOMPARE(g->Col(), 2);
        gridtyping::typeIntoCell(g, 1, 2, QStringLiteral("4"));
        QCOMPARE(g->Row(), 2);  // Enter in Quantity moved on
        QCOMPARE(g->Col(), 0);
        gridtyping::typeIntoCell(g, 2, 2, QStringLiteral("5"));
        f->cmdAdd->click();
        // Written straight into the cell, so no lookup runs and the description stays empty. Such
        // a row is not handed back: the result below has two lines, not three.
        g->setTextMatrix(3, 0, QStringLiteral("A"));  // a code without its lookup
        f->cmdOK->click();
        QVERIFY(!f->isVisible());
        // The first line keeps its unit cost of 5.0 and its total follows the new quantity, 4 x 5
        // = 20, not the 10 it came with. The typed line has no known cost, so its costs are null.
        QCOMPARE(f->FreeGoods, (QVariantList{freeLine("10001", "ITEM 10001 TAB", 4, 5.0), freeLine("20002", "ITEM 20002 TAB", 5, {})}));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvPOFree")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT PONumber FROM tbInvPOFree WHERE PORecordNumber = 0")).toString(),
                 QStringLiteral("OLD"));
    }

    // A step down on the quantity being typed.
    void stepDown_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "3") << "3" << "2";
            testdb::newEngineRow(engine, "2.5") << "2.5" << "1.5";
            // A result of 0 or less empties the cell, so 1 and 0.5 end alike.
            testdb::newEngineRow(engine, "1") << "1" << "";
            testdb::newEngineRow(engine, "0.5") << "0.5" << "";
        }
    }
    void stepDown()
    {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        TESTDB_OPEN(db);
        seedSignedIn(db);
        // The cell starts at 9, so a step taken from the stored quantity would give 8. The
        // expected results follow only from the text still being typed, which Enter then commits.
        frmGraphCons *f = openLine({.freeGoods = {freeLine("B", "ITEM B TAB", 9, 5.0)}});
        GridEntry *g = f->geFree;
        g->setRow(1);
        g->setCol(2);
        for (const QChar c : typed)
            QTest::keyClick(g, c.toLatin1());
        QTest::keyClick(g, Qt::Key_Down, Qt::ControlModifier);
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(g->TextMatrix(1, 2), result);
        f->close();
    }

    // "&Delete": the only row keeps its code and is no longer a line; of
    // several rows the current one goes, with its cost.
    void deleteRows_data() { testdb::addEngineRows(); }
    void deleteRows()
    {
        TESTDB_OPEN(db);
        seedSignedIn(db);
        frmGraphCons *f = openLine({.freeGoods = {freeLine("B", "ITEM B TAB", 2, 5.0), freeLine("D", "ITEM D TAB", 3, 7.0)}});
        f->geFree->setRow(1);
        f->cmdDelete->click();
        QCOMPARE(freeRows(f), QStringList{"D|ITEM D TAB|3"});
        // Deleting the last remaining row clears its description and quantity but leaves the row
        // in the grid. Having no description, it blocks "&Add Item" and is left out of what Apply
        // hands back.
        f->cmdDelete->click();
        QCOMPARE(freeRows(f), QStringList{"D||"});
        f->cmdAdd->click();  // the row has no description: no row
        QCOMPARE(f->geFree->Rows(), 2);
        f->cmdOK->click();
        QCOMPARE(f->FreeGoods, QVariantList{});

        // Opened again with both lines to check the costs, which the grid does not show. Once B is
        // gone, D must come back with its own 7.0 and a total of 21, not with B's 5.0.
        f = openLine({.freeGoods = {freeLine("B", "ITEM B TAB", 2, 5.0), freeLine("D", "ITEM D TAB", 3, 7.0)}});
        f->geFree->setRow(1);
        f->cmdDelete->click();
        f->cmdOK->click();
        QCOMPARE(f->FreeGoods, QVariantList{freeLine("D", "ITEM D TAB", 3, 7.0)});
    }

    // An order that can no longer change shows its free goods read-only.
    void noUpdate_data() { testdb::addEngineRows(); }
    void noUpdate()
    {
        TESTDB_OPEN(db);
        seedSignedIn(db);
        const QVariantList lines{freeLine("B", "ITEM B TAB", 2, 5.0)};
        frmGraphCons *f = openLine({.freeGoods = lines, .noUpdate = true});
        QVERIFY(!f->cmdAdd->isEnabled() && !f->cmdDelete->isEnabled());
        // Tries a quantity, a code the lookup knows and the F4 key, so the row stays as it was
        // because the grid is locked and not because the input was bad. Apply still closes the
        // dialog and returns the caller's lines.
        gridtyping::typeIntoCell(f->geFree, 1, 2, QStringLiteral("7"));
        gridtyping::typeIntoCell(f->geFree, 1, 0, QStringLiteral("20002"));
        QTest::keyClick(f->geFree, Qt::Key_F4);
        QCOMPARE(freeRows(f), QStringList{"B|ITEM B TAB|2"});
        f->cmdOK->click();
        QCOMPARE(f->FreeGoods, lines);
    }

    // A failing query shows its text, gives the pointer back and leaves the
    // dialog usable.
    void failingQuery_data() { testdb::addEngineRows(); }
    void failingQuery()
    {
        TESTDB_OPEN(db);
        seedSignedIn(db);
        // Only the average fails; the query for the months runs as usual, which is why the chart
        // below still has its seven labels. The return type is spelled out because a lambda that
        // only throws would be deduced as void.
        ProcedureOverride average(QStringLiteral("sp_Inv_AverageConsumptionPerMonth"), [](Db &, const ProcArgs &) -> Rows {
            throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("Database"), QStringLiteral("average failed"));
        });
        // Created before the dialog opens, because the message appears during loading.
        testdb::MessageLog log;
        frmGraphCons *f = openLine({});
        QCOMPARE(log.texts(), QStringList{"average failed"});
        // Qt returns null here when no override cursor is set, so a wait cursor left behind by the
        // exception would fail this check.
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(f->MSChart1->labels().size(), 7);
        f->cmdOK->click();
        QVERIFY(!f->isVisible());
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so the generated moc
// code has to be included after it, or the test does not link.
INV_TEST_MAIN(TestGraphCons)
#include "tst_graphcons.moc"
