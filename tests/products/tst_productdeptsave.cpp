// The per-location product screen's save on both engines: its formats,
// price-update mark, change log and user log, its refusals and failures,
// and two workstations at once.

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/asuser.h"
#include "common/concurrent.h"
#include "common/editordriver.h"
#include "common/productdeptscreen.h"
#include "common/refusal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"
#include "products/productdept.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>

using namespace inv;
using namespace productdeptscreen;

// Qt Test pairs each test slot with the slot of the same name plus _data and runs it once per row.
// A new test therefore needs its own _data slot that adds the engine rows.
class TestProductDeptSave : public QObject {
    Q_OBJECT

private slots:
    // Runs after each row, also when a failed QCOMPARE has returned from the test early, so the
    // signed-in user does not carry over into the next row.
    void cleanup() { signedin::signOut(); }

    // A new row inserted, then updated, per site: the numbers' decimals,
    // empty boxes as 0, the company list cost, the cabinet, the fixed prices,
    // the one price-update row, the change log and the user log; the stock
    // on hand never written.
    void insertThenUpdate_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("cabinet");  // index chosen, -1 none
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "other site") << QString() << -1;
            testdb::newEngineRow(e, "KRTA") << QStringLiteral("KRTA") << -1;
            testdb::newEngineRow(e, "SUVA with a cabinet") << QStringLiteral("SUVA") << 1;
            testdb::newEngineRow(e, "SUVA without a cabinet") << QStringLiteral("SUVA") << -1;
        }
    }
    void insertThenUpdate()
    {
        QFETCH(QString, site);
        QFETCH(int, cabinet);
        TESTDB_OPEN(db);
        Screen s;
        QVERIFY(openScreen(db, s, site));
        // Among these rows only KRTA types a list cost and keeps five decimals of the markup on
        // insert, so the expectations below branch on this flag.
        const bool krta = site == QLatin1String("KRTA");
        testdb::MessageLog log;
        s.clickNew();
        // No cost is typed in this test, yet AverageCost is expected at 1250. The code goes in
        // first, and the markups are worked out on the item's cost after it.
        s.type("txtCode", QStringLiteral("00006"));
        s.type("txtMarkupIn", QStringLiteral("12.345678"));  // 1250 plus 12.34568 %: 1404.32
        s.type("txtMarkupOut", QStringLiteral("20"));        // 1500
        s.box(QStringLiteral("txtMinimumStockLevel"))->setText(QStringLiteral("7.25"));
        s.box(QStringLiteral("txtAverageConsumption"))->setText(QStringLiteral("3.5"));
        s.box(QStringLiteral("txtGLCode"))->setText(QStringLiteral(" GL9 "));
        if (krta)
            s.type("txtLC", QStringLiteral("12.3"));
        s.cabinet()->setCurrentIndex(cabinet);
        s.clickSave();
        QCOMPARE(log.texts(), QStringList{});
        QCOMPARE(s.tabs()->currentIndex(), 0);
        // Queries afresh at each call. A Row read before the second save would still hold the
        // values of the first.
        auto stored = [&] {
            return db.queryRow(QStringLiteral("SELECT * FROM tbInvent WHERE LocationID = '20' AND ItemID = '00006'"));
        };
        Row r = stored();
        QVERIFY(r.columnCount() > 0);
        QCOMPARE(r.number(QStringLiteral("Markup_In")), krta ? 12.34568 : 12.35);
        QCOMPARE(r.number(QStringLiteral("Markup_Out")), 20.0);
        // Shows that the price comes from the unrounded markup even where Markup_In is stored as
        // 12.35: 1250 x 1.1234568 is 1404.321, stored as 1404.32, while 12.35 % would give
        // 1404.375.
        QCOMPARE(r.number(QStringLiteral("SellingPriceIn")), 1404.32);
        QCOMPARE(r.number(QStringLiteral("SellingPriceOut")), 1500.0);
        QCOMPARE(r.number(QStringLiteral("AverageCost")), 1250.0);
        // An insert stores these two as whole numbers, 7.25 as 7 and 3.5 as 4. The update further
        // down keeps 7.25 and 3.5, so the two paths need separate expectations.
        QCOMPARE(r.number(QStringLiteral("MinStockLevel")), 7.0);
        QCOMPARE(r.number(QStringLiteral("AveConsumption")), 4.0);
        QCOMPARE(r.text(QStringLiteral("GLCode")), QStringLiteral("GL9"));
        QCOMPARE(r.number(QStringLiteral("Floor")), 0.0);
        QCOMPARE(r.number(QStringLiteral("Ceiling")), 0.0);
        QCOMPARE(r.number(QStringLiteral("ADSStock")), 0.0);
        QCOMPARE(r.number(QStringLiteral("FixedPrice")), 10.0);
        QCOMPARE(r.number(QStringLiteral("FixedEmp")), 12.0);
        QCOMPARE(r.integer(QStringLiteral("ItemStatus")), 0);
        // Outside KRTA the column has to stay Null, not 0, so the number is compared for KRTA
        // alone.
        QCOMPARE(r.isNull(QStringLiteral("ListCost")), !krta);
        if (krta)
            QCOMPARE(r.number(QStringLiteral("ListCost")), 12.3);
        QCOMPARE(r.text(QStringLiteral("CabinetID")), cabinet == 1 ? QStringLiteral("1") : QString());  // "SHELF A" after "DRAWER B"
        QCOMPARE(r.number(QStringLiteral("OnHand")), 0.0);

        // Saved again from the list: an update, with decimals kept and the stock on hand left alone.
        s.option(QStringLiteral("optSorting_0"))->click();
        s.editCode(QStringLiteral("00006"));
        QCOMPARE(s.tabs()->currentIndex(), 1);
        s.box(QStringLiteral("txtMinimumStockLevel"))->setText(QStringLiteral("7.25"));
        s.box(QStringLiteral("txtAverageConsumption"))->setText(QStringLiteral("3.5"));
        // Without a value that differs from the stored 0, the OnHand check after this save would
        // pass even if the save wrote the box.
        s.box(QStringLiteral("txtOnHand"))->setText(QStringLiteral("999"));
        // 1500 is 20 % over 1250, but Markup_In is still expected at 12.35 afterwards: typing a
        // price does not work the markup back.
        s.type("txtSellingPriceIn", QStringLiteral("1500"));
        s.clickSave();
        QCOMPARE(log.texts(), QStringList{});
        r = stored();
        QCOMPARE(r.number(QStringLiteral("MinStockLevel")), 7.25);
        QCOMPARE(r.number(QStringLiteral("AveConsumption")), 3.5);
        QCOMPARE(r.number(QStringLiteral("Markup_In")), 12.35);  // an update keeps two decimals of it, KRTA too
        QCOMPARE(r.number(QStringLiteral("SellingPriceIn")), 1500.0);
        QCOMPARE(r.number(QStringLiteral("OnHand")), 0.0);

        // Two saves have run by now, so a single row means that the second save did not add
        // another mark for the item.
        const Rows marks = db.query(QStringLiteral("SELECT UserID, UpdateType FROM tbInvUpdatePrice WHERE ItemID = '00006'"));
        QCOMPARE(marks.size(), 1);
        QCOMPARE(marks.first().text(QStringLiteral("UserID")), QStringLiteral("U1"));
        QCOMPARE(marks.first().text(QStringLiteral("UpdateType")), QStringLiteral("Y"));
        // Ordered by ChangeID so that the first row is the insert and the second the update. The
        // old price tells them apart: 0 when the item had no row here, then 1404.32, the new price
        // of the first save.
        const Rows changes = db.query(QStringLiteral("SELECT * FROM tbInvChangePrice ORDER BY ChangeID"));
        QCOMPARE(changes.size(), 2);
        const Row &first = changes[0], &second = changes[1];
        QCOMPARE(first.text(QStringLiteral("ItemID")), QStringLiteral("00006"));
        QCOMPARE(first.text(QStringLiteral("LocationID")), QStringLiteral("20"));
        QCOMPARE(first.text(QStringLiteral("UserID")), QStringLiteral("U1"));
        QCOMPARE(first.text(QStringLiteral("Source")), QStringLiteral("L"));
        QCOMPARE(first.text(QStringLiteral("PriceKind")), QStringLiteral("B"));
        QCOMPARE(first.number(QStringLiteral("MarkupIn")), 12.34568);
        QCOMPARE(first.number(QStringLiteral("MarkupOut")), 20.0);
        QCOMPARE(first.number(QStringLiteral("OldPriceIn")), 0.0);
        QCOMPARE(first.number(QStringLiteral("NewPriceIn")), 1404.32);
        QCOMPARE(first.number(QStringLiteral("NewPriceOut")), 1500.0);
        // This is the 1250 that the prices start from, not the 12.3 that KRTA stores in the
        // ListCost of tbInvent.
        QCOMPARE(first.number(QStringLiteral("ListCost")), 1250.0);
        QCOMPARE(first.integer(QStringLiteral("Packing")), 30);
        QCOMPARE(second.number(QStringLiteral("OldPriceIn")), 1404.32);
        QCOMPARE(second.number(QStringLiteral("NewPriceIn")), 1500.0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE LogText = ?"),
                           {QStringLiteral("Save Add/Edit Inventory Location, Item:ZINC SULFATE-20MG TAB")})
                     .toInt(),
                 2);
    }
    // A failing change log leaves nothing written, shows its text and keeps the edit tab.
    void failingLogWritesNothing_data() { testdb::addEngineRows(); }
    void failingLogWritesNothing()
    {
        TESTDB_OPEN(db);
        Screen s;
        QVERIFY(openScreen(db, s));
        // Only the insert into the change log is made to fail, and only once the screen is open.
        // The other tables still accept writes, so the zero counts at the end require the stock
        // row, the price mark and the user log to stand or fall with the change log.
        refusal::refuse(db, QStringLiteral("tbInvChangePrice"), QStringLiteral("INSERT"), QStringLiteral("change log refused"));
        s.clickNew();
        s.type("txtCode", QStringLiteral("00006"));
        testdb::MessageLog log;
        s.clickSave();
        QCOMPARE(log.texts().size(), 1);
        QVERIFY2(log.texts().first().contains(QLatin1String("change log refused")), qPrintable(log.texts().first()));
        // Still on the edit tab with the code in its box: the person can try again without
        // retyping.
        QCOMPARE(s.tabs()->currentIndex(), 1);
        QCOMPARE(s.code()->text(), QStringLiteral("00006"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvent WHERE ItemID = '00006'")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUpdatePrice")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE LogText LIKE 'Save Add/Edit%'")).toInt(), 0);
    }
    // Two workstations adding one item at one location at once: one row, both saved.
    void twoWorkstationsOneNewRow_data() { testdb::addEngineRows(); }
    void twoWorkstationsOneNewRow()
    {
        TESTDB_OPEN(db);
        seed(db);
        const ConnectionSpec spec = db.spec();
        const QStringList errors = testconcurrent::runAtOnce(2, [&](int n) {
            // Each workstation opens a connection of its own from the copied spec, under its own
            // name. Through the shared db the two saves would not compete as separate sessions.
            Db mine = Db::open(spec, QStringLiteral("ws%1").arg(n));
            products::InventEntry e;
            e.LocationID = QStringLiteral("30");
            e.ItemID = QStringLiteral("00006");
            e.MarkupIn = 10 + n;
            e.UserID = QStringLiteral("W%1").arg(n);
            products::saveInventEntry(mine, e, false, false);
        });
        // The save that comes second must not fail on the row that the first one has just added,
        // so an error from either run fails the test.
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QStringLiteral(" / "))));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvent WHERE LocationID = '30' AND ItemID = '00006'")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUpdatePrice WHERE ItemID = '00006'")).toInt(), 1);
        // Both saves are logged although they share one stock row and one price mark. One change
        // row would mean that a save had been lost.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvChangePrice WHERE ItemID = '00006'")).toInt(), 2);
    }
};

// Q_OBJECT stands in a .cpp here, so the moc output is included after the class that it describes.
INV_TEST_MAIN(TestProductDeptSave)
#include "tst_productdeptsave.moc"
