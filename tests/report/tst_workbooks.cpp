// The workbooks a user exports from the report viewer, on both engines: the
// purchase order printed from the order list holds its free goods and its
// remarks, the price list of all locations its grand total, each as the
// printed report shows them.

#include "app/documentlist.h"
#include "app/frmReportViewer.h"
#include "app/modInventory.h"
#include "common/reporttexts.h"
#include "common/mainwindow.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "common/workbook.h"
#include "platform/kit/listgrid.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Fills a test database with a small hospital's items, prices and orders, signs a user in, runs a
// report from the main window's menu, exports it from its viewer and compares the written workbook
// row by row. A test seeds first, with seedItems() ahead of the orders or prices that name its
// items and locations, then calls signIn() and openMain(). The report is checked in the viewer
// before the export, which tells a wrong document from a wrong workbook. The main window is a
// member shared by the helpers and the tests, and cleanup() destroys it after each run.
void seedItems(inv::Db &db)
{
    testdb::insertRow(db, "tbInvLocation", {{"LocationID", "101"}, {"Location", "CENTRAL SUPPLY"}});
    testdb::insertRow(db, "tbInvLocation", {{"LocationID", "102"}, {"Location", "PHARMACY"}});
    // Status "I" closes this location. seedPrices() still gives it a priced item, so the price
    // list has to leave it out by itself.
    testdb::insertRow(db, "tbInvLocation", {{"LocationID", "103"}, {"Location", "OLD WARD"}, {"Status", "I"}});
    testdb::insertRow(db, "tbInvUnitOfMeasure", {{"UnitOfMeasureID", 1}, {"UnitOfMeasure", "BOX"}});
    testdb::insertRow(db, "tbInvClassification", {{"ItemClassificationID", "C1"}, {"ItemClassificationName", "DRUGS"}});
    const auto item = [&](const char *id, const char *name, const char *desc, int status = 0) {
        testdb::insertRow(db, "tbInvMaster", {{"ItemID", id}, {"ItemName", name}, {"ItemDesc", desc},
                                              {"ItemClassificationID", "C1"}, {"ItemStatus", status}});
    };
    item("A1", "AMOXICILLIN", "500MG CAP");
    item("B2", "BETADINE", "120ML");
    item("C3", "CEFALEXIN", "250MG");
    item("Z9", "ZINC", "OLD", 1);  // retired: never priced
}

// Order PO-0007 of CENTRAL SUPPLY with two lines, two free goods, remarks
// and a footer; PO-0008 beside it with a free good of its own.
void seedOrders(inv::Db &db)
{
    testdb::insertRow(db, "tbInvUserLocation", {{"UserID", "U1"}, {"LocationID", "101"}});
    testdb::insertRow(db, "tbInvSupplier", {{"SupplierID", "S1"}, {"SupplierName", "ALPHA DRUG"}});
    // The record number also makes the PO number and the day in March: 7 gives PO-0007 of
    // 03/07/2026, so it has to stay between 1 and 31. TotalCost is 1000 whatever the lines add up
    // to, while the test expects 450, so a total taken from the header would show.
    const auto order = [&](int rec, const char *remarks, const char *footer) {
        testdb::insertRow(db, "tbInvPOHeader",
                          {{"RecordNumber", rec}, {"PONumber", QString("PO-%1").arg(rec, 4, 10, QChar('0'))},
                           {"SupplierID", "S1"}, {"LocationID", "101"}, {"OrderDate", QDateTime(QDate(2026, 3, rec), QTime(8, 0))},
                           {"TotalCost", 1000}, {"OrderStatus", "U"}, {"Remarks", remarks}, {"Footer", footer}});
    };
    // With no discount the net amount equals the amount: 10 at 25 gives 250 and 4 at 50 gives 200,
    // together the 450 expected under both columns.
    const auto line = [&](int rec, int seq, const char *item, double qty, double cost) {
        testdb::insertRow(db, "tbInvPODetails",
                          {{"RecordNumber", rec}, {"SequenceNumber", seq}, {"ItemID", item}, {"Quantity", qty},
                           {"ListCost", cost}, {"Amount", qty * cost}, {"Discount", 0}, {"NetAmount", qty * cost},
                           {"UnitOfMeasureID", 1}, {"OrderStatus", "U"}, {"LocationID", "101"}});
    };
    // Takes the total, not a unit cost. The printed unit cost is the total divided by the
    // quantity: 30 for 2 pieces is expected as 15.
    const auto free = [&](int rec, const char *item, double qty, double total) {
        testdb::insertRow(db, "tbInvPOFree", {{"PORecordNumber", rec}, {"ItemID", item}, {"Quantity", qty}, {"TotalCost", total}});
    };
    order(7, "DELIVER BEFORE NOON", "THANK YOU");
    line(7, 1, "A1", 10, 25);
    line(7, 2, "B2", 4, 50);
    // C3 goes in before A1, and the test expects the free goods in this order, not sorted by item.
    free(7, "C3", 2, 30);
    free(7, "A1", 1, 25);
    order(8, "", "");
    line(8, 1, "C3", 1, 15);
    // If the free goods were not limited to the printed order, this row would appear under PO-0007
    // and raise its total of 55 to 305.
    free(8, "B2", 5, 250);
}

void seedPrices(inv::Db &db)
{
    // The status here belongs to the item at one location and is separate from the retired status
    // in the item master. Either one set to 1 keeps the row off the price list.
    const auto price = [&](const char *location, const char *item, double onHand, double in, double out, int status = 0) {
        testdb::insertRow(db, "tbInvent", {{"LocationID", location}, {"ItemID", item}, {"OnHand", onHand},
                                           {"SellingPriceIn", in}, {"SellingPriceOut", out}, {"ItemStatus", status}});
    };
    // Of the six rows three are to be listed: A1 and B2 at location 101, with 10 + 3 = 13 on hand,
    // and A1 at 102 with 5.
    price("101", "A1", 10, 12.5, 11);
    price("101", "B2", 3, 80, 75);
    price("101", "C3", 7, 9, 8, 1);  // not sold here any more
    price("102", "A1", 5, 13, 12);
    price("102", "Z9", 1, 1, 1);     // a retired item
    price("103", "B2", 2, 70, 70);   // a closed location
}

// Returns a bool instead of using QVERIFY, which can only return from a void function; the tests
// wrap the call in QVERIFY themselves. The hospital name and address set here are the first two
// rows expected in both workbooks.
bool signIn(inv::Db &db)
{
    testdb::createUser(db, "U1", "pw", "4", "U", {"isPOTransaction", "isPriceList"});
    if (!signedin::signIn(db, "U1", "pw"))
        return false;
    modInventory::HospitalName = "ST. ANNE HOSPITAL";
    modInventory::HospitalAddress = "12 RIVER ROAD";
    return true;
}

}  // namespace

class TestWorkbooks : public QObject {
    Q_OBJECT

    std::unique_ptr<frmInvMain> main;

    bool openMain()
    {
        main = mainwindow::openActive();
        return bool(main);
    }
    // Null stands both for no active window and for an active window that is not a report viewer,
    // so a test has to check the result before it reads the document.
    frmReportViewer *activeViewer() const
    {
        QMdiSubWindow *active = main->mdiArea()->activeSubWindow();
        return active ? qobject_cast<frmReportViewer *>(active->widget()) : nullptr;
    }

private slots:
    // Qt Test calls this after every data row, a failed one too. The window goes first, while its
    // user is still signed in.
    void cleanup()
    {
        main.reset();
        signedin::signOut();
    }
    void cleanupTestCase() { testdb::dropDatabasesMade(); }

    // Printed from the order list, exported from its viewer: the lines and
    // their total, then the free goods under their own headings with their
    // total, then the remarks and the footer.
    void purchaseOrderHoldsFreeGoodsAndRemarks_data() { testdb::addEngineRows(); }
    void purchaseOrderHoldsFreeGoodsAndRemarks()
    {
        TESTDB_OPEN(db);
        seedItems(db);
        seedOrders(db);
        QVERIFY(signIn(db));
        QVERIFY(openMain());
        // Collects from here to the end of the test. The later comparison wants the export's
        // message and nothing else, so a message from opening or printing the order fails it too.
        testdb::MessageLog messages;
        main->RunCommand("mnuPO");
        auto *list = qobject_cast<DocumentList *>(inv::form("frmPOHeader"));
        // PO-0007 stands in the second row, so printing it depends on the click below and not on
        // the first row being current. The cell read as (2, 4) here is model index (1, 3) there.
        QCOMPARE(list->grid()->text(2, 4), QString("PO-0007"));
        // visualRect() answers in viewport coordinates, which is why the click goes to the
        // viewport and not to the grid.
        const QRect row = list->grid()->visualRect(list->grid()->model()->index(1, 3));
        QTest::mouseClick(list->grid()->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseClick(list->button(2), Qt::LeftButton);  // "&Print"
        frmReportViewer *viewer = activeViewer();
        QVERIFY(viewer);
        // The free goods are filled in once the order list has named the order.
        QTRY_VERIFY(testreport::documentTexts(*viewer->CRViewer1->document()).contains("CEFALEXIN 250MG"));
        // Read afresh once the free goods are in. contains() on a list matches whole entries, so
        // each text has to be printed exactly as written here.
        const QStringList printed = testreport::documentTexts(*viewer->CRViewer1->document());
        for (const char *text : {"Free Goods ( Other Items )", "Total free goods", "Remarks: DELIVER BEFORE NOON", "THANK YOU"})
            QVERIFY2(printed.contains(QLatin1String(text)), text);

        // The folder is deleted when this object goes out of scope, so the workbook has to be read
        // before the test ends.
        QTemporaryDir dir;
        const QString path = dir.filePath("PO-0007.xlsx");
        QVERIFY(workbook::exportFromViewer(viewer->CRViewer1, path));
        QCOMPARE(messages.texts(), QStringList{"The report was written to " + path});
        const QStringList lines = workbook::lines(path);
        // The order's record number groups the lines but is printed nowhere:
        // the table holds the columns of the page only.
        const qsizetype headings =
            lines.indexOf("Code | Item & Description | UOM | Qty | Free | Unit Cost | Amount | Disc % | Net Amount");
        // indexOf() gives -1 when the headings are missing, and 0 would mean that no title rows
        // stand above them.
        QVERIFY2(headings > 0, qPrintable(lines.join('\n')));
        QCOMPARE(lines.mid(0, 4), (QStringList{"ST. ANNE HOSPITAL", "12 RIVER ROAD", "PURCHASE ORDER",
                                               "P.O. #: PO-0007   Date: 03/07/2026"}));
        // mid() runs to the last row, so an extra row fails as well as a missing one. Empty cells
        // keep their place: the two 450s fall in the seventh and ninth cells, under Amount and Net
        // Amount.
        QCOMPARE(lines.mid(headings + 1),
                 (QStringList{"A1 | AMOXICILLIN 500MG CAP | BOX | 10 | 0 | 25 | 250 | 0 | 250",
                              "B2 | BETADINE 120ML | BOX | 4 | 0 | 50 | 200 | 0 | 200",
                              "Total |  |  |  |  |  | 450 |  | 450",
                              "",
                              "Free Goods ( Other Items )",
                              "Code | Item & Description | Qty | Unit Cost | Total Cost",
                              "C3 | CEFALEXIN 250MG | 2 | 15 | 30",
                              "A1 | AMOXICILLIN 500MG CAP | 1 | 25 | 25",
                              "Total free goods |  |  |  | 55",
                              "Remarks: DELIVER BEFORE NOON",
                              "THANK YOU"}));
        QString xml;
        // The headings index counts from 0 and sheet rows from 1. With the headings at index 5 the
        // filter is A6:I9: the headings, two order lines and the total.
        workbook::readSheet(path, &xml);
        // The filter covers the order's lines and total, not the free goods.
        QVERIFY2(xml.contains(QString("<autoFilter ref=\"A%1:I%2\"").arg(headings + 1).arg(headings + 4)), qPrintable(xml.right(600)));
    }

    // The price list of all locations: each location's items and count, and
    // the grand total of item lines under them.
    void priceListHoldsItsGrandTotal_data() { testdb::addEngineRows(); }
    void priceListHoldsItsGrandTotal()
    {
        TESTDB_OPEN(db);
        seedItems(db);
        seedPrices(db);
        QVERIFY(signIn(db));
        QVERIFY(openMain());
        testdb::MessageLog messages;
        main->RunCommand("mnuPriceAll");
        frmReportViewer *viewer = activeViewer();
        QVERIFY(viewer);
        QVERIFY(testreport::documentTexts(*viewer->CRViewer1->document()).contains("Total item lines, all locations: 3"));

        QTemporaryDir dir;
        const QString path = dir.filePath("prices.xlsx");
        QVERIFY(workbook::exportFromViewer(viewer->CRViewer1, path));
        QCOMPARE(messages.texts(), QStringList{"The report was written to " + path});
        const QStringList lines = workbook::lines(path);
        const qsizetype headings = lines.indexOf("LOCATION | Code | Item Name | Description | Classification | On Hand | In-Patient | Out-Patient");
        QVERIFY2(headings > 0, qPrintable(lines.join('\n')));
        QCOMPARE(lines.mid(0, 3), (QStringList{"ST. ANNE HOSPITAL", "12 RIVER ROAD", "PRICE LIST - ALL LOCATIONS"}));
        // The subtotals sit in the sixth cell, under On Hand. C3, Z9 and the row of OLD WARD must
        // be absent: C3 alone would turn the first subtotal from 13 into 20 and the grand total
        // from 3 into 4.
        QCOMPARE(lines.mid(headings + 1),
                 (QStringList{"CENTRAL SUPPLY | A1 | AMOXICILLIN | 500MG CAP | DRUGS | 10 | 12.5 | 11",
                              "CENTRAL SUPPLY | B2 | BETADINE | 120ML | DRUGS | 3 | 80 | 75",
                              "Items at CENTRAL SUPPLY: 2 |  |  |  |  | 13",
                              "PHARMACY | A1 | AMOXICILLIN | 500MG CAP | DRUGS | 5 | 13 | 12",
                              "Items at PHARMACY: 1 |  |  |  |  | 5",
                              "Total item lines, all locations: 3"}));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included below
// it.
INV_TEST_MAIN(TestWorkbooks)
#include "tst_workbooks.moc"
