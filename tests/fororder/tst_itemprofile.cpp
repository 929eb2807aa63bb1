// The item profile: its figures under the for-order schemes, packs from the
// pieces as shown, the chart of the period, a change of either month, and
// what "&Use For Order", "&Close" and Escape hand back; with the monthly
// consumption procedures behind it.

#include "app/modInventory.h"
#include "common/docfixture.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "fororder/chartrows.h"
#include "fororder/frmForOrderInfo.h"
#include "fororder/frmGLCode.h"
#include "platform/apperror.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/valuechart.h"
#include "platform/kit/values.h"
#include "platform/procedures/procedures.h"

#include <QApplication>
#include <QChart>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

using namespace inv;
using F = frmForOrderInfo;

namespace {

frmForOrderInfo *profile() { return static_cast<frmForOrderInfo *>(inv::form(QStringLiteral("frmForOrderInfo"))); }

// The documents with the pharmacy's figures and needs, signed in. A's
// withdrawals at the pharmacy: 900 on 31 August 2025, 60 on 10 October, 30
// late on 28 February 2026, 500 on 1 March; beside them 700 at Central
// Supply in November and a receipt of 400 in December.
void seed(Db &db)
{
    const docfixture::Documents fx(db);
    docfixture::addForOrderFigures(db, fx);
    docfixture::addPharmacyNeeds(db, fx);
}

void seedSignedIn(Db &db)
{
    seed(db);
    if (!signedin::signInTestUser(db))
        throw AppError(0, QStringLiteral("test"), QStringLiteral("sign-in failed"));
    modInventory::ROPScheme = 2;
    modInventory::MinimumOrAverage = true;
}

// A's stored consumption period.
const QDate ownStart(2025, 9, 1), ownEnd(2026, 2, 28);

frmForOrderInfo *openProfile(const QString &item, const QDate &start, const QDate &end)
{
    frmForOrderInfo *f = profile();
    f->setProperty("ItemID", item);
    f->setProperty("Location", QStringLiteral("Pharmacy"));
    f->setProperty("LocationID", QStringLiteral("19"));
    f->setProperty("StartDate", start);
    f->setProperty("EndDate", end);
    f->ensureLoaded();
    f->show();
    return f;
}

QString figure(const frmForOrderInfo *f, int row) { return f->flexMSH->text(row, 1); }

// One for-order figures row of literal values, as the procedure gives it.
Rows figuresRow(Db &db, const QVariantMap &changes)
{
    QVariantMap v{{"AMC", 0.0}, {"BOH", 0.0}, {"IsCeiling", 0}, {"ManualCeiling", 0.0}, {"Ceiling", 0.0}, {"IsFloor", 0},
                  {"ManualFloor", 0.0}, {"Floor", 0.0}, {"IT", 0.0}, {"Packing", 10}, {"SSL", 0.0}, {"LT", 1.0},
                  {"SSLMonths", 1.0}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        v.insert(it.key(), it.value());
    QStringList select;
    Args args;
    for (auto it = v.begin(); it != v.end(); ++it) {
        select << QStringLiteral("? AS %1").arg(it.key());
        args << it.value();
    }
    return db.query(QStringLiteral("SELECT ") + select.join(", "), args);
}

}  // namespace

class TestItemProfile : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        modInventory::ROPScheme = 0;
        modInventory::MinimumOrAverage = false;
        signedin::signOut();
    }

    void monthlyConsumption_data() { testdb::addEngineRows(); }
    void monthlyConsumption()
    {
        TESTDB_OPEN(db);
        seed(db);
        const Args period{"A", "19", "WD", ownStart, ownEnd};
        const Rows two = callProcedure(db, QStringLiteral("sp_Inv_ConsumptionPerMonth_Two"), period);
        QCOMPARE(two.size(), 6);
        QCOMPARE(two.at(0).columnName(0), QStringLiteral("MonthLabel"));
        QStringList shown;
        for (const Row &r : two)
            shown << r.text("MonthLabel") + "=" + CStr(r.number("Qty"));
        QCOMPARE(shown, (QStringList{"Sep 2025=0", "Oct 2025=60", "Nov 2025=0", "Dec 2025=0", "Jan 2026=0", "Feb 2026=30"}));
        const Rows one = callProcedure(db, QStringLiteral("sp_Inv_ConsumptionPerMonth"), period);
        QCOMPARE(one.size(), 6);
        QCOMPARE(one.at(5).value(0).toDouble(), 30.0);  // the quantity first
        QCOMPARE(one.at(5).value(1).toString(), QStringLiteral("Feb 2026"));
        const Rows total = callProcedure(db, QStringLiteral("Fn_Inventory_Item_Consumption"), {"A", "19", ownStart, ownEnd});
        QCOMPARE(total.first().number("Qty"), 90.0);
        // Dates as the screens send them, and a period that ends before it starts.
        QCOMPARE(callProcedure(db, QStringLiteral("sp_Inv_ConsumptionPerMonth_Two"),
                               {"A", "19", "WD", "12/15/2025", "01/02/2026"}).size(), 2);
        QVERIFY(callProcedure(db, QStringLiteral("sp_Inv_ConsumptionPerMonth"),
                              {"A", "19", "WD", QDate(2026, 2, 1), QDate(2026, 1, 1)}).isEmpty());
        const Rows info = callProcedure(db, QStringLiteral("sp_Inv_ForOrder_Item_Info"), {"A"});
        QCOMPARE(info.first().text("Item Name"), QStringLiteral("ITEM A"));
        QCOMPARE(info.first().text("Generic"), QStringLiteral("PARACETAMOL"));
    }

    // The figures under the schemes; the packs come from the pieces as shown.
    void figures_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<long>("scheme");
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<QStringList>("expected");  // ceiling caption, floor caption, pieces, packs
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "no scheme") << 0L << QVariantMap{{"AMC", 10.0}, {"LT", 2.0}}
                                                      << QStringList{"Ceiling", "Floor", "0.00", "0.00"};
            testdb::newEngineRow(engine, "manual ceiling and floor")
                    << 2L << QVariantMap{{"IsCeiling", 1}, {"ManualCeiling", 55.0}, {"Ceiling", 9.0}, {"IsFloor", 1}, {"ManualFloor", 40.0}}
                    << QStringList{"Ceiling (Manual)", "Floor (Manual)", "55.00", "6.00"};
            testdb::newEngineRow(engine, "negative stock counts 0")
                    << 1L << QVariantMap{{"AMC", 50.0}, {"LT", 2.0}, {"Floor", 100.0}, {"IT", 30.0}, {"BOH", -20.0}}
                    << QStringList{"Ceiling", "Floor", "70.00", "7.00"};
            testdb::newEngineRow(engine, "stock above the floor")
                    << 1L << QVariantMap{{"AMC", 10.0}, {"LT", 1.0}, {"IT", 45.0}}
                    << QStringList{"Ceiling", "Floor", "-35.00", "-3.00"};
            testdb::newEngineRow(engine, "packing 0")
                    << 1L << QVariantMap{{"IsFloor", 1}, {"ManualFloor", 12.4}, {"Packing", 0}}
                    << QStringList{"Ceiling", "Floor (Manual)", "12.40", "13.00"};
            testdb::newEngineRow(engine, "120.004 pieces shown as 120.00")
                    << 1L << QVariantMap{{"IsFloor", 1}, {"ManualFloor", 120.004}}
                    << QStringList{"Ceiling", "Floor (Manual)", "120.00", "12.00"};
            testdb::newEngineRow(engine, "120.01 pieces")
                    << 1L << QVariantMap{{"IsFloor", 1}, {"ManualFloor", 120.01}}
                    << QStringList{"Ceiling", "Floor (Manual)", "120.01", "13.00"};
        }
    }
    void figures()
    {
        QFETCH(long, scheme);
        QFETCH(QVariantMap, row);
        QFETCH(QStringList, expected);
        TESTDB_OPEN(db);
        seedSignedIn(db);
        modInventory::ROPScheme = scheme;
        const Rows rows = figuresRow(db, row);
        ProcedureOverride figures(QStringLiteral("sp_Inv_Item_ForOrder"), [&](Db &, const ProcArgs &) { return rows; });
        frmForOrderInfo *f = openProfile("A", ownStart, ownEnd);
        QCOMPARE(f->flexMSH->text(F::RowCeiling, 0), expected.at(0));
        QCOMPARE(f->flexMSH->text(F::RowFloor, 0), expected.at(1));
        QCOMPARE(figure(f, F::RowPieces), expected.at(2));
        QCOMPARE(figure(f, F::RowPacks), expected.at(3));
        f->cmdUse->click();
        QCOMPARE(f->QuantityForOrder, Val(expected.at(3)));
    }

    void labelsAndScheme_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("minimumOrAverage");
        QTest::addColumn<QString>("scheme");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "floor-ceiling") << true << "Floor-Ceiling Computation";
            testdb::newEngineRow(engine, "min-stock") << false << "Min-Stock Computation";
        }
    }
    void labelsAndScheme()
    {
        QFETCH(bool, minimumOrAverage);
        QFETCH(QString, scheme);
        TESTDB_OPEN(db);
        seedSignedIn(db);
        modInventory::MinimumOrAverage = minimumOrAverage;
        frmForOrderInfo *f = openProfile("A", ownStart, ownEnd);
        QCOMPARE(f->lblScheme->text(), scheme);
        QCOMPARE(f->lblItemName->text(), QStringLiteral("ITEM A"));
        QCOMPARE(f->lblGeneric->text(), QStringLiteral("PARACETAMOL"));
        QCOMPARE(f->lblLocation->text(), QStringLiteral("( Pharmacy )"));
        QVERIFY(f->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(f->dpStart->displayFormat(), QStringLiteral("MM/yyyy"));
        // The From month goes no later than the end the caller passed.
        f->dpStart->setDate(QDate(2026, 6, 1));
        QCOMPARE(f->dpStart->date(), ownEnd);
        f->close();
    }

    // The chart of A's own period, with its stored AMC 60, whether the
    // period is the caller's or, with none given, the item's own; and its
    // figures equal to the chart row's.
    void chartOfThePeriod_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("given");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "the caller's period") << true;
            testdb::newEngineRow(engine, "the item's own period") << false;
        }
    }
    void chartOfThePeriod()
    {
        QFETCH(bool, given);
        TESTDB_OPEN(db);
        seedSignedIn(db);
        frmForOrderInfo *f = given ? openProfile("A", ownStart, ownEnd) : openProfile("A", QDate(), QDate());
        QCOMPARE(f->dpStart->date(), ownStart);
        QCOMPARE(f->dpEnd->date(), ownEnd);
        ValueChart *chart = f->MSChart;
        QVERIFY(chart->isVisibleTo(f));
        QCOMPARE(chart->title(), QStringLiteral("CONSUMPTION GRAPH"));
        QCOMPARE(chart->labels(), (QStringList{"Sep 2025", "Oct 2025", "Nov 2025", "Dec 2025", "Jan 2026", "Feb 2026"}));
        QCOMPARE(chart->values(), (QList<double>{0, 60, 0, 0, 0, 30}));
        QCOMPARE(chart->footnote(), QStringLiteral("Total Consumption: 90"));
        QCOMPARE(chart->chart()->series().size(), 1);
        // Ceiling 2 x 60 + 60 = 180, less 100 on hand and 50 in transit: 30 pieces.
        QCOMPARE(figure(f, F::RowAMC), QStringLiteral("60.00"));
        QCOMPARE(figure(f, F::RowPieces), QStringLiteral("30.00"));
        QCOMPARE(figure(f, F::RowPacks), QStringLiteral("3.00"));
        f->close();

        // The chart row of A and the profile over that row's period.
        modInventory::InventoryTypeAccess = QStringLiteral("A");
        auto *chartForm = static_cast<frmGLCode *>(inv::form(QStringLiteral("frmGLCode")));
        chartForm->Location = QStringLiteral("Pharmacy");
        chartForm->LocationID = QStringLiteral("19");
        chartForm->ensureLoaded();
        chartForm->show();
        chartForm->Form_Activate();
        ListGrid &g = *chartForm->flexMSH;
        int row = 0;
        for (int r = 1; r < g.rows(); ++r)
            if (g.text(r, fororder::ColItemID) == QLatin1String("A"))
                row = r;
        QVERIFY(row > 0);
        f = openProfile("A", ParseDate(g.text(row, fororder::ColStart)), ParseDate(g.text(row, fororder::ColEnd)));
        QCOMPARE(Val(figure(f, F::RowAMC)), Val(g.text(row, fororder::ColAMC)));
        QCOMPARE(Val(figure(f, F::RowBOH)), Val(g.text(row, fororder::ColBOH)));
        QCOMPARE(Val(figure(f, F::RowPacks)), Val(g.text(row, fororder::ColForOrder)));
        QCOMPARE(figure(f, F::RowPacks), QStringLiteral("3.00"));
        f->close();
        chartForm->close();
    }

    // A change of either month reloads, and the AMC of any other period is
    // its withdrawals per month; "&Use For Order" hands back that period;
    // "&Close" and Escape hand back nothing, also after a use.
    void periodAndHandBack_data() { testdb::addEngineRows(); }
    void periodAndHandBack()
    {
        TESTDB_OPEN(db);
        seedSignedIn(db);
        frmForOrderInfo *f = openProfile("A", ownStart, ownEnd);
        f->dpStart->setDate(QDate(2025, 10, 1));
        QCOMPARE(f->MSChart->labels().first(), QStringLiteral("Oct 2025"));
        QCOMPARE(figure(f, F::RowAMC), QStringLiteral("18.00"));  // 90 over 5 months
        f->dpEnd->setDate(QDate(2026, 3, 31));
        QCOMPARE(f->MSChart->footnote(), QStringLiteral("Total Consumption: 590"));
        QCOMPARE(figure(f, F::RowAMC), QStringLiteral("98.33"));  // 590 over 6 months
        // 3 x 98.33 less 100 on hand and 50 in transit: 145 pieces, 15 packs.
        QCOMPARE(figure(f, F::RowPacks), QStringLiteral("15.00"));
        f->cmdUse->click();
        QVERIFY(!f->isVisible());
        QVERIFY(f->TheresEntry);
        QCOMPARE(f->QuantityForOrder, 15.0);
        QCOMPARE(f->AMC, 98.33);
        QCOMPARE(f->StartDate, QDate(2025, 10, 1));
        QCOMPARE(f->EndDate, QDate(2026, 3, 31));

        f = openProfile("A", ownStart, ownEnd);
        QTest::keyClick(f, Qt::Key_Escape);
        QVERIFY(!f->isVisible());
        QVERIFY(!f->TheresEntry);
        QCOMPARE(f->QuantityForOrder, 0.0);

        f = openProfile("A", ownStart, ownEnd);
        f->cmdUse->click();
        f = openProfile("A", ownStart, ownEnd);
        f->cmdClose->click();
        QVERIFY(!f->TheresEntry);
        QCOMPARE(f->QuantityForOrder, 0.0);
    }

    // A period without months hides the chart and a later one shows it; a
    // period without figures clears them, so nothing of another is handed back.
    void emptyPeriodsAndFailures_data() { testdb::addEngineRows(); }
    void emptyPeriodsAndFailures()
    {
        TESTDB_OPEN(db);
        seedSignedIn(db);
        const QDate emptyFrom(2024, 2, 1);
        ProcedureOverride months(QStringLiteral("sp_Inv_ConsumptionPerMonth_Two"), [&](Db &d, const ProcArgs &a) {
            return a.date(3) == emptyFrom ? Rows{} : d.query(QStringLiteral("SELECT 'Mar 2024' AS MonthLabel, 25.5 AS Qty"));
        });
        ProcedureOverride figures(QStringLiteral("sp_Inv_Item_ForOrder"), [&](Db &d, const ProcArgs &a) {
            return a.date(2) == emptyFrom ? Rows{} : figuresRow(d, {{"AMC", 30.0}, {"LT", 2.0}});
        });
        modInventory::ROPScheme = 1;
        frmForOrderInfo *f = openProfile("A", QDate(2024, 1, 1), QDate(2024, 3, 31));
        QCOMPARE(figure(f, F::RowPacks), QStringLiteral("6.00"));
        f->dpStart->setDate(emptyFrom);
        QVERIFY(!f->MSChart->isVisibleTo(f));
        QCOMPARE(figure(f, F::RowPacks), QString());
        QCOMPARE(figure(f, F::RowAMC), QString());
        f->dpStart->setDate(QDate(2024, 3, 1));
        QVERIFY(f->MSChart->isVisibleTo(f));
        f->dpStart->setDate(emptyFrom);
        f->cmdUse->click();
        QCOMPARE(f->QuantityForOrder, 0.0);
        QCOMPARE(f->AMC, 0.0);

        // A failing query shows its text and gives the pointer back.
        ProcedureOverride failing(QStringLiteral("sp_Inv_Item_ForOrder"), [](Db &, const ProcArgs &) -> Rows {
            throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("Database"), QStringLiteral("figures failed"));
        });
        testdb::MessageLog log;
        f = openProfile("A", QDate(2024, 1, 1), QDate(2024, 3, 31));
        f->dpStart->setDate(QDate(2024, 3, 1));
        QCOMPARE(log.texts(), (QStringList{"figures failed", "figures failed"}));
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(f->MSChart->labels(), QStringList{"Mar 2024"});
        f->close();
    }
};

INV_TEST_MAIN(TestItemProfile)
#include "tst_itemprofile.moc"
