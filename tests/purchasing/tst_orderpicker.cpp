// The purchase-order picker receiving uses: PO mode and line mode, the
// choose button following the current order's lines, the results and what
// each opening resets, the search, the refresh, the double-click rules and
// Escape.

#include "app/modInventory.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"
#include "purchasing/frmListPO.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace inv;

namespace {

frmListPO *picker() { return static_cast<frmListPO *>(inv::form(QStringLiteral("frmListPO"))); }

// Open regular orders of S1 at 101: PO-1 (record 1, lines A1 and A2,
// packing 10 and 20) and PO-2 (record 2, line B1); an emergency order of S1
// at 101, PO-EP4; a regular order of S9 at 102, "PO-40000" (record 40,000,
// line C1); PO-3 of S1 at 101, all its lines received (not open).
void seedOrders(Db &db)
{
    const auto order = [&](int rec, const char *number, const char *supplier, const char *location, int ep,
                           const QList<std::pair<const char *, int>> &lines, const char *lineStatus = "U") {
        testdb::insertRow(db, "tbInvPOHeader",
                          {{"RecordNumber", rec}, {"PONumber", number}, {"SupplierID", supplier}, {"LocationID", location},
                           {"isEP", ep}, {"OrderStatus", "U"}, {"InvoiceNumber", "INV"},
                           {"OrderDate", QDateTime(QDate(2026, 3, rec % 28 + 1), QTime(8, 0))}});
        int seq = 0;
        for (const auto &[item, packing] : lines)
            testdb::insertRow(db, "tbInvPODetails",
                              {{"RecordNumber", rec}, {"SequenceNumber", ++seq}, {"PONumber", number}, {"ItemID", item},
                               {"Quantity", 5}, {"Packing", packing}, {"Amount", 50}, {"OrderStatus", lineStatus}});
    };
    order(1, "PO-1", "S1", "101", 0, {{"A1", 10}, {"A2", 20}});
    order(2, "PO-2", "S1", "101", 0, {{"B1", 30}});
    order(3, "PO-3", "S1", "101", 0, {{"D1", 1}}, "P");
    order(4, "PO-EP4", "S1", "101", 1, {{"E1", 1}});
    order(40000, "PO-40000", "S9", "102", 0, {{"C1", 40}});
}

frmListPO *prepared(bool ep = false, const QString &number = {})
{
    frmListPO *f = picker();
    f->EP = ep;
    f->PONumber = number;
    f->LocationID = "101";
    f->SupplierID = "S1";
    return f;
}

// Opens the picker modally and runs `steps` while it is shown.
void openWith(frmListPO *f, const std::function<void()> &steps)
{
    const auto ran = testmodal::whenShown(f, steps);
    inv::openForm<frmListPO>(f, ShowAs::Modal);
}

QStringList column(ListGrid *grid, int col)
{
    QStringList out;
    if (!grid->isEnabled())
        return out;
    for (int r = 1; r < grid->rows(); ++r)
        out << grid->text(r, col);
    return out;
}

void clickRow(ListGrid *grid, int row, bool twice = false)
{
    const QPoint at = grid->visualRect(grid->model()->index(row - 1, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

class TestOrderPicker : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { signedin::signOut(); }
    void cleanupTestCase() { testdb::dropDatabasesMade(); }

    // PO mode: the supplier's open orders, the lines of the current one,
    // the choose button off for an order without lines; the choice taken.
    void poMode_data() { testdb::addEngineRows(); }
    void poMode()
    {
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        seedOrders(db);
        ProcedureOverride noLinesFor2("sp_Inv_ListPODetails", [](Db &db, const ProcArgs &args) {
            return args.integer(0) == 2 ? Rows{} : db.query("SELECT 'ITEM ' || ItemID AS \"Product Name\", Quantity AS \"Qty.\", "
                                                            "Amount, ItemID AS Code, Packing, SequenceNumber FROM tbInvPODetails "
                                                            "WHERE RecordNumber = ? ORDER BY SequenceNumber", {args.integer(0)});
        });
        frmListPO *f = prepared();
        f->Packing = 99;
        f->AllItems = true;
        openWith(f, [&] {
            QCOMPARE(f->cmdOK->text(), QStringLiteral("&Select Invoice #"));
            QVERIFY(f->fraPO->isEnabled());
            QVERIFY(!f->chkAll->isChecked());
            QVERIFY(f->AllItems);
            QCOMPARE(column(f->flexMSHList, 0), QStringList({"PO-1", "PO-2"}));
            QCOMPARE(column(f->flexMSHDetails, 3), QStringList({"A1", "A2"}));
            QVERIFY(f->cmdOK->isEnabled());
            f->flexMSHList->setCurrentCell(2, 1);
            QVERIFY(!f->flexMSHDetails->isEnabled());
            QVERIFY(!f->cmdOK->isEnabled());
            clickRow(f->flexMSHList, 2, true);  // no choice without a line
            QVERIFY(f->isVisible());
            f->flexMSHList->setCurrentCell(1, 1);
            QVERIFY(f->cmdOK->isEnabled());
            f->flexMSHDetails->setCurrentCell(2, 0);
            clickRow(f->flexMSHDetails, 2, true);  // the lines' double-click is line mode's
            QVERIFY(f->isVisible());
            f->chkAll->click();
            QVERIFY(f->AllItems);
            f->chkAll->click();
            f->cmdOK->click();
        });
        QCOMPARE(f->InvoiceNumber, QStringLiteral("PO-1"));
        QCOMPARE(f->RecordNumber, 1);
        QCOMPARE(f->ItemID, QStringLiteral("A2"));
        QCOMPARE(f->Packing, 20.0);
        QCOMPARE(f->SequenceNumber, 2.0);
        QVERIFY(!f->AllItems);

        // Another opening resets the choice but keeps packing, sequence and
        // AllItems; Escape closes without a choice.
        f->AllItems = true;
        openWith(f, [&] {
            QCOMPARE(f->RecordNumber, 0);
            QCOMPARE(f->InvoiceNumber, QString());
            QVERIFY(!f->chkAll->isChecked());
            QTest::keyClick(f->flexMSHList, Qt::Key_Escape);
        });
        QCOMPARE(f->InvoiceNumber, QString());
        QCOMPARE(f->RecordNumber, 0);
        QCOMPARE(f->ItemID, QString());
        QCOMPARE(f->Packing, 20.0);
        QCOMPARE(f->SequenceNumber, 2.0);
        QVERIFY(f->AllItems);
    }

    // Line mode: the one order, its lines to choose from; the list frame
    // disabled and its double-click doing nothing.
    void lineMode_data() { testdb::addEngineRows(); }
    void lineMode()
    {
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        seedOrders(db);
        frmListPO *f = prepared(false, "PO-2");
        openWith(f, [&] {
            QCOMPARE(f->cmdOK->text(), QStringLiteral("&Select Item"));
            QVERIFY(!f->fraPO->isEnabled());
            QCOMPARE(column(f->flexMSHList, 0), QStringList());  // disabled with its frame
            QCOMPARE(f->flexMSHList->text(1, 0), QStringLiteral("PO-2"));
            QCOMPARE(column(f->flexMSHDetails, 3), QStringList({"B1"}));
            QTest::keyClick(f->flexMSHDetails, Qt::Key_Return);  // Enter in the lines does nothing
            QVERIFY(f->isVisible());
            clickRow(f->flexMSHDetails, 1, true);
        });
        QCOMPARE(f->InvoiceNumber, QStringLiteral("PO-2"));
        QCOMPARE(f->RecordNumber, 2);
        QCOMPARE(f->ItemID, QStringLiteral("B1"));
        QCOMPARE(f->Packing, 30.0);
        QCOMPARE(f->SequenceNumber, 1.0);
    }

    // The search: the text in its stored form, any supplier, location and
    // kind, a record number past 16 bits; Enter in an empty box and
    // "&Refresh List" list the caller's orders.
    void search_data() { testdb::addEngineRows(); }
    void search()
    {
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        seedOrders(db);
        frmListPO *f = prepared();
        openWith(f, [&] {
            f->txtSearch->setText("po-40000");
            QTest::keyClick(f->txtSearch, Qt::Key_Return);
            QCOMPARE(f->txtSearch->text(), QStringLiteral("PO-40000"));
            QCOMPARE(column(f->flexMSHList, 0), QStringList({"PO-40000"}));
            QVERIFY(f->flexMSHList->hasFocus());
            f->cmdRefresh->click();
            QCOMPARE(f->txtSearch->text(), QStringLiteral("PO-40000"));
            QCOMPARE(column(f->flexMSHList, 0), QStringList({"PO-1", "PO-2"}));
            f->txtSearch->setText("-");
            QTest::keyClick(f->txtSearch, Qt::Key_Return);
            QCOMPARE(column(f->flexMSHList, 0), QStringList({"PO-1", "PO-2", "PO-EP4", "PO-40000"}));
            f->txtSearch->clear();
            QTest::keyClick(f->txtSearch, Qt::Key_Return);
            QCOMPARE(column(f->flexMSHList, 0), QStringList({"PO-1", "PO-2"}));
            f->txtSearch->setText("'");
            QTest::keyClick(f->txtSearch, Qt::Key_Return);
            QVERIFY(!f->flexMSHList->isEnabled());
            QVERIFY(!f->cmdOK->isEnabled());
            f->txtSearch->setText("PO-40000");
            QTest::keyClick(f->txtSearch, Qt::Key_Return);
            QTest::keyClick(f->flexMSHList, Qt::Key_Return);
        });
        QCOMPARE(f->InvoiceNumber, QStringLiteral("PO-40000"));
        QCOMPARE(f->RecordNumber, 40000);
        QCOMPARE(f->ItemID, QStringLiteral("C1"));
        QCOMPARE(f->Packing, 40.0);
    }

    // No order for the supplier and location: a disabled list of one empty
    // row, and nothing to choose.
    void noOrders_data() { testdb::addEngineRows(); }
    void noOrders()
    {
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        seedOrders(db);
        frmListPO *f = prepared();
        f->SupplierID = "S2";
        openWith(f, [&] {
            QVERIFY(!f->flexMSHList->isEnabled());
            QCOMPARE(f->flexMSHList->rows(), 2);
            QCOMPARE(f->flexMSHList->text(1, 0), QString());
            QVERIFY(!f->cmdOK->isEnabled());
            QTest::mouseDClick(f, Qt::LeftButton);
            QVERIFY(f->isVisible());
            f->cmdCancel->click();
        });
        QCOMPARE(f->InvoiceNumber, QString());
        QCOMPARE(f->RecordNumber, 0);
    }
};

INV_TEST_MAIN(TestOrderPicker)
#include "tst_orderpicker.moc"
