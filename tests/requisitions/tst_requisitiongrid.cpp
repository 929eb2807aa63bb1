// The requisition line grid by typed keys (Enter's moves, the item look-up,
// the line total, the packing action, Delete) and the lines added from the
// for-order chart.

#include "app/modInventory.h"
#include "common/fororderseed.h"
#include "common/gridtyping.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "fororder/colGeneric.h"
#include "fororder/frmForOrderInfo.h"
#include "fororder/frmGLCode.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/listgrid.h"
#include "requisitions/frmRIVDetails.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace inv;
using namespace rivcol;

namespace {

// Signs U1 in at `site` and opens a blank entry. It returns null when the sign-in fails or the
// window does not appear in time, so callers check the pointer first. The wait matters because the
// tests send real key presses to the grid.
frmRIVDetails *openNew(Db &db, const QString &site)
{
    fororderseed::seed(db);
    if (!signedin::signInTestUser(db))
        return nullptr;
    testdb::insertRow(modInventory::Conn(), "tbInvUserLocation", {{"UserID", "U1"}, {"LocationID", "19"}});
    modInventory::ClientName = site;
    modInventory::DefaultLocation = "19";
    modInventory::InventoryTypeAccess = "A";
    auto *e = static_cast<frmRIVDetails *>(inv::form("frmRIVDetails"));
    e->Options = 1;
    e->setRecordNumber(0);
    e->ensureLoaded();
    e->show();
    if (!QTest::qWaitForWindowExposed(e, testwait::CeilingMs))
        return nullptr;
    return e;
}

// Runs `steps` in the modal dialog named `name` that `action` opens.
void inDialog(const QString &name, const std::function<void()> &action, const std::function<void(QWidget *)> &steps)
{
    // The steps are registered before `action` runs, because `action` does not return until the
    // dialog is closed. For the same reason `steps` must end by closing it.
    QWidget *dialog = inv::form(name);
    QVERIFY(dialog);
    const auto run = testmodal::whenShown(dialog, [&] { steps(dialog); });
    action();
}

}  // namespace

class TestRequisitionGrid : public QObject {
    Q_OBJECT
private slots:
    // The site, the sign-in and the forms all outlive a single test, so all three are cleared
    // after each data row.
    void cleanup()
    {
        modInventory::ClientName.clear();
        signedin::signOut();
        inv::releaseForms();
    }

    void typedKeys_data() { testdb::addEngineRows(); }
    // One line is taken through look-up, typing, a duplicate and a change of packing. The parts
    // build on each other: the packing part starts from the quantity 2 and the price 25.50 left by
    // the typing.
    void typedKeys()
    {
        TESTDB_OPEN(db);
        frmRIVDetails *e = openNew(db, "");
        QVERIFY(e);
        GridEntry *g = e->grid();
        // Row 0 is the heading, so a new entry starts with one blank line.
        QCOMPARE(g->Rows(), 2);
        // Enter on Item Code looks the typed code up and lands on Qty.
        g->setTextMatrix(1, ItemCode, "00001");
        g->setFocus();
        g->setRow(1);
        g->setCol(ItemCode);
        QTest::keyClick(g, Qt::Key_Return);
        // The cells are filled from the seeded item. The trailing space belongs to the expected
        // text.
        QCOMPARE(g->TextMatrix(1, Description), QString("AMOXIL 500 "));
        QCOMPARE(g->TextMatrix(1, Packing), QString("10"));
        QCOMPARE(g->TextMatrix(1, UOM), QString("BOX"));
        QCOMPARE(g->TextMatrix(1, Price1), QString("25.5"));
        QCOMPARE(g->TextMatrix(1, BOH), QString("5"));
        QCOMPARE(g->TextMatrix(1, StockUsed), QString("0.00"));   // written at every site
        // QCOMPARE needs the same type on both sides, hence the cast of the column constant.
        QCOMPARE(g->Col(), int(Qty));
        // Enter on Qty. lands on Price 1; the total follows.
        gridtyping::typeIntoCell(g, 1, Qty, "4");
        QCOMPARE(g->Col(), int(Price1));
        // 4 packs at 25.50 make 102.00.
        QCOMPARE(g->TextMatrix(1, Total), QString("102.00"));
        gridtyping::typeIntoCell(g, 1, Qty, "0");
        // A typed quantity of 0 empties the total instead of showing 0.00.
        QCOMPARE(g->TextMatrix(1, Total), QString());
        gridtyping::typeIntoCell(g, 1, Qty, "2");
        // The sum under the grid is read after a click on it: 2 packs at 25.50 make 51.00.
        g->Click();
        QCOMPARE(e->lblTotal->text(), QString("51.00"));

        // The same item on a second line is refused.
        g->setRows(3);
        g->setTextMatrix(2, ItemCode, "00001");
        g->setRow(2);
        g->setCol(ItemCode);
        {
            testdb::MessageLog messages;
            QTest::keyClick(g, Qt::Key_Return);
            QCOMPARE(messages.texts(), QStringList{"Item is already in the list."});
        }
        // The refused code is taken out again, so the second line is blank and adds nothing to the
        // sums below.
        QCOMPARE(g->TextMatrix(2, ItemCode), QString());

        // The packing action through the packing dialog: 2 packs of 10 at 25.50 become 4 packs of 5.
        g->setRow(1);
        // LookupRequest() goes by the current column: here Packing opens the packing dialog, while
        // the AMC column opens the item profile.
        g->setCol(Packing);
        inDialog("frmChangePacking", [e] { e->LookupRequest(); }, [](QWidget *dialog) {
            auto *box = dialog->findChild<QLineEdit *>("txtPacking");
            QCOMPARE(box->text(), QString("10"));
            // Selecting the old text makes the typed 5 replace the 10 instead of joining it.
            box->selectAll();
            QTest::keyClicks(box, "5");
            QTest::keyClick(box, Qt::Key_Return);
            dialog->findChild<QPushButton *>("cmdApply")->click();
        });
        // The amount ordered and its value stay the same: 2 packs of 10 are 20 units, or 4 packs
        // of 5, and half a pack costs 12.75, so 4 times 12.75 is still 51.00.
        QCOMPARE(g->TextMatrix(1, Packing), QString("5"));
        QCOMPARE(g->TextMatrix(1, Qty), QString("4"));
        QCOMPARE(g->TextMatrix(1, Price1), QString("12.75"));
        QCOMPARE(g->TextMatrix(1, Total), QString("51.00"));
        QCOMPARE(e->lblTotal->text(), QString("51.00"));
        // Cancelled, it changes nothing.
        inDialog("frmChangePacking", [e] { e->LookupRequest(); }, [](QWidget *dialog) {
            dialog->findChild<QPushButton *>("cmdCancel")->click();
        });
        QCOMPARE(g->TextMatrix(1, Packing), QString("5"));
        QCOMPARE(g->TextMatrix(1, Qty), QString("4"));
    }

    // The profile action through the item profile: a line never profiled
    // opens on the item's own consumption period; "&Use For Order" writes
    // the A.M.C., the packs and the period; "&Close" changes nothing.
    void profileAction_data() { testdb::addEngineRows(); }
    void profileAction()
    {
        TESTDB_OPEN(db);
        frmRIVDetails *e = openNew(db, "");
        QVERIFY(e);
        // Gives the item a period of its own, January to March 2024, which the dialog has to pick
        // up below.
        db.exec("UPDATE tbInvent SET StartDate = ?, EndDate = ? WHERE ItemID = '00001' AND LocationID = '19'",
                {QDate(2024, 1, 1), QDate(2024, 3, 31)});
        modInventory::ROPScheme = 2;
        modInventory::MinimumOrAverage = true;
        GridEntry *g = e->grid();
        g->setTextMatrix(1, ItemCode, "00001");
        g->setFocus();
        g->setRow(1);
        g->setCol(ItemCode);
        QTest::keyClick(g, Qt::Key_Return);
        // The look-up leaves the line's period blank. That blank is what makes the profile fall
        // back on the item's dates.
        QCOMPARE(g->TextMatrix(1, ProfileStart), QString());
        g->setCol(AMC);
        inDialog("frmForOrderInfo", [e] { e->LookupRequest(); }, [](QWidget *dialog) {
            auto *f = static_cast<frmForOrderInfo *>(dialog);
            QCOMPARE(f->dpStart->date(), QDate(2024, 1, 1));
            QCOMPARE(f->dpEnd->date(), QDate(2024, 3, 31));
            QCOMPARE(f->flexMSH->text(frmForOrderInfo::RowPacks, 1), QString("8.00"));
            f->cmdUse->click();
        });
        QCOMPARE(g->TextMatrix(1, AMC), QString("30.00"));
        // The profile shows 8.00 packs; the quantity cell takes it as 8.
        QCOMPARE(g->TextMatrix(1, Qty), QString("8"));
        QCOMPARE(g->TextMatrix(1, ProfileStart), QString("01/01/2024"));
        QCOMPARE(g->TextMatrix(1, ProfileEnd), QString("03/31/2024"));
        // Opened again, the line's own period; closed, nothing changes.
        g->setTextMatrix(1, ProfileStart, "02/01/2024");
        // 3 differs from the 8 that the profile worked out, so a dialog that wrote its result on
        // closing would be noticed.
        g->setTextMatrix(1, Qty, "3");
        inDialog("frmForOrderInfo", [e] { e->LookupRequest(); }, [](QWidget *dialog) {
            auto *f = static_cast<frmForOrderInfo *>(dialog);
            // The start now comes from the line and not from the item, whose period begins on
            // January 1; the end is the one stored by the first visit.
            QCOMPARE(f->dpStart->date(), QDate(2024, 2, 1));
            QCOMPARE(f->dpEnd->date(), QDate(2024, 3, 31));
            f->cmdClose->click();
        });
        QCOMPARE(g->TextMatrix(1, Qty), QString("3"));
        QCOMPARE(g->TextMatrix(1, AMC), QString("30.00"));
        QCOMPARE(g->TextMatrix(1, ProfileStart), QString("02/01/2024"));
    }

    void deleteLines_data() { testdb::addEngineRows(); }
    void deleteLines()
    {
        TESTDB_OPEN(db);
        frmRIVDetails *e = openNew(db, "");
        QVERIFY(e);
        GridEntry *g = e->grid();
        // This log answers Yes to questions, so a deletion that asks goes ahead, and the question
        // is kept for checking.
        testdb::MessageLog messages(QMessageBox::Yes);
        g->setTextMatrix(1, ItemCode, "A");
        e->DeleteLine();                       // the only line: emptied, still one line
        QCOMPARE(g->Rows(), 2);
        QCOMPARE(g->TextMatrix(1, ItemCode), QString());
        // Room for three lines, L1 to L3, under the heading.
        g->setRows(4);
        for (int r = 1; r <= 3; ++r)
            g->setTextMatrix(r, ItemCode, QString("L%1").arg(r));
        g->setRow(3);
        e->DeleteLine();                       // the last line
        QCOMPARE(g->Rows(), 3);
        g->setRow(1);
        e->DeleteLine();                       // a middle line: the later ones move up
        QCOMPARE(g->Rows(), 2);
        QCOMPARE(g->TextMatrix(1, ItemCode), QString("L2"));
        QVERIFY(messages.shown.isEmpty());     // incomplete lines go without the question
        // Filling the columns up to two past SSL completes the line. OKRow() then returns 0,
        // meaning nothing is missing, and a complete line is deleted only after the question.
        for (int col = 0; col <= SSL + 2; ++col)
            g->setTextMatrix(1, col, "x");
        QCOMPARE(e->OKRow(1), 0);
        e->DeleteLine();
        QCOMPARE(messages.texts(), QStringList{"Are you sure to delete the current row?"});
    }

    void chartLines_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        // The three sites differ in what a chart line writes: KRTA gives the quantity two
        // decimals, WUNE fills StockUsed, and HOB does neither.
        for (const QString &engine : testdb::engines())
            for (const char *site : {"KRTA", "WUNE", "HOB"})
                testdb::newEngineRow(engine, site) << QString(site);
    }
    void chartLines()
    {
        QFETCH(QString, site);
        TESTDB_OPEN(db);
        frmRIVDetails *e = openNew(db, site);
        QVERIFY(e);
        GridEntry *g = e->grid();
        g->setTextMatrix(1, Price2, "9");              // kept on the reused first line
        fororder::GenericObject generic;
        generic.GLCode = "G1";
        generic.GenericName = "AMOXICILLIN";
        // True marks a generic, which gets "*" in the Generic column; the brand line below leaves
        // that cell empty.
        generic.GenericOrBrand = true;
        generic.Packing = 10;
        generic.ForOrderQuantity = 3;
        generic.UOM = "BOX";
        generic.UOM_ID = "3";
        generic.ListCost = 2.5;
        generic.BOH = 4;
        // Zero and the date 01/01/1900 both mean no value here: the AMC cell stays blank, and the
        // last delivery shows "/5", with nothing before the slash.
        generic.AMC = 0;
        generic.LastDeliveryDate = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
        generic.LastDeliveryQuantity = 5;
        generic.DT = 1.5;
        generic.SSL = 2;
        generic.StockUsed = 7;
        // The first line has no item code yet, so it is reused and its Price 2 of 9 survives. The
        // second call finds it taken and adds a line, which gives three rows with the heading.
        e->appendForOrderLine(generic);
        // A copy of the generic with the edge values changed, so differences between the two lines
        // come from the fields set here.
        fororder::GenericObject brand = generic;
        brand.GLCode = "00001";
        brand.GenericOrBrand = false;
        brand.ForOrderQuantity = 0;
        brand.AMC = 12.345;
        brand.Packing = 0;
        e->appendForOrderLine(brand);
        QCOMPARE(g->Rows(), 3);
        const bool krta = site == "KRTA", wune = site == "WUNE";
        QCOMPARE(g->TextMatrix(1, ItemCode), QString("G1"));
        QCOMPARE(g->TextMatrix(1, Price2), QString("9"));
        QCOMPARE(g->TextMatrix(1, Qty), QString(krta ? "3.00" : "3"));
        // 3 packs at 2.50 make 7.50.
        QCOMPARE(g->TextMatrix(1, Total), QString("7.50"));
        QCOMPARE(g->TextMatrix(1, AMC), QString());
        QCOMPARE(g->TextMatrix(1, LastDelivery), QString("/5"));
        QCOMPARE(g->TextMatrix(1, DDate), QString("01/01/1900"));
        QCOMPARE(g->TextMatrix(1, Generic), QString("*"));
        QCOMPARE(g->TextMatrix(1, DT), QString("1.50"));
        QCOMPARE(g->TextMatrix(1, StockUsed), QString(wune ? "7.00" : ""));
        // A quantity of 0 shows as 0.00 at KRTA and as a blank elsewhere, but the total is written
        // as 0.00 at all three sites, unlike a 0 typed by hand, which empties it.
        QCOMPARE(g->TextMatrix(2, Qty), QString(krta ? "0.00" : ""));
        QCOMPARE(g->TextMatrix(2, Total), QString("0.00"));
        QCOMPARE(g->TextMatrix(2, Packing), QString());
        // 12.345 is rounded to 12.35.
        QCOMPARE(g->TextMatrix(2, AMC), QString("12.35"));
        QCOMPARE(g->TextMatrix(2, Generic), QString());
    }

    // A chart closed without ordering changes nothing.
    void chartClosedWithoutOrdering_data() { testdb::addEngineRows(); }
    void chartClosedWithoutOrdering()
    {
        TESTDB_OPEN(db);
        frmRIVDetails *e = openNew(db, "");
        QVERIFY(e);
        GridEntry *g = e->grid();
        g->setTextMatrix(1, ItemCode, "00001");
        g->setRow(1);
        // Any move of the cursor by the chart would show against this column, which is checked
        // again at the end.
        g->setCol(Price1);
        auto *chart = static_cast<frmGLCode *>(inv::form("frmGLCode"));
        // Rejecting is the way to close the chart without an order. It is set up first, since
        // AddFromForOrder() waits for the chart.
        const auto steps = testmodal::whenShown(chart, [chart] { chart->reject(); });
        e->AddFromForOrder();
        // The chart was given the entry's ward before it opened, even though nothing was ordered.
        QCOMPARE(chart->LocationID, QString("19"));
        QCOMPARE(g->Rows(), 2);
        QCOMPARE(g->Col(), int(Price1));
        QCOMPARE(g->TextMatrix(1, ItemCode), QString("00001"));
    }
};

INV_TEST_MAIN(TestRequisitionGrid)
#include "tst_requisitiongrid.moc"
