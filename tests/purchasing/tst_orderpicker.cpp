// The purchase-order picker receiving uses: PO mode and line mode, the
// choose button following the current order's lines, the results and what
// each opening resets, the search, the refresh, the double-click rules and
// Escape.

#include "app/modInventory.h"
#include "common/docfixture.h"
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

// The shared documents with their order kinds: Acme's regular orders at
// the pharmacy open for receiving are PO8 (1 March, back-ordered line B of
// 12), PO1 (2 March, lines A, B and C of 10) and PO2 (2 March, its
// back-ordered B of 12 and open P of 10; its cancelled, held, received and
// re-ordered lines are not open). Not listed for them: the emergency PO4,
// PO5 cancelled, PO6 processed, PO7 without an open line, and Beta's PO3 at
// Central Supply. Here Beta also has PO40000 (record 40,000) at Central
// Supply, a line of C of 40.
docfixture::Documents seedOrders(Db &db)
{
    const docfixture::Documents fx(db);
    docfixture::addForOrderFigures(db, fx);
    docfixture::addOrderKinds(db, fx);
    testdb::insertRow(db, "tbInvPOHeader", {{"RecordNumber", 40000}, {"PONumber", "PO40000"}, {"SupplierID", fx.secondSupplierId},
                                            {"LocationID", fx.centralId}, {"isEP", 0}, {"OrderStatus", "U"},
                                            {"OrderDate", QDateTime(QDate(2026, 3, 3), QTime(8, 0))}});
    testdb::insertRow(db, "tbInvPODetails", {{"RecordNumber", 40000}, {"SequenceNumber", 1}, {"PONumber", "PO40000"},
                                             {"ItemID", fx.itemNotAtPharmacy}, {"Quantity", 5}, {"Packing", 40},
                                             {"OrderStatus", "U"}});
    return fx;
}

frmListPO *prepared(bool ep = false, const QString &number = {})
{
    frmListPO *f = picker();
    f->EP = ep;
    f->PONumber = number;
    f->LocationID = QStringLiteral("19");
    f->SupplierID = QStringLiteral("7");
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

    // PO mode: the supplier's open orders at the location, the open lines
    // of the current one, the choose button off for an order whose lines
    // were received meanwhile; the choice taken.
    void poMode_data() { testdb::addEngineRows(); }
    void poMode()
    {
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        const docfixture::Documents fx = seedOrders(db);
        frmListPO *f = prepared();
        f->Packing = 99;
        f->AllItems = true;
        openWith(f, [&] {
            QCOMPARE(f->cmdOK->text(), QStringLiteral("&Select Invoice #"));
            QVERIFY(f->fraPO->isEnabled());
            QVERIFY(!f->chkAll->isChecked());
            QVERIFY(f->AllItems);
            QCOMPARE(column(f->flexMSHList, 0), QStringList({"PO8", "PO1", "PO2"}));
            QCOMPARE(column(f->flexMSHDetails, 3), QStringList({"B"}));
            QVERIFY(f->cmdOK->isEnabled());
            // PO1's lines received by someone else while the list is shown.
            db.exec("UPDATE tbInvPODetails SET OrderStatus = 'P' WHERE RecordNumber = ?", {fx.firstOrder});
            f->flexMSHList->setCurrentCell(2, 1);
            QVERIFY(!f->flexMSHDetails->isEnabled());
            QVERIFY(!f->cmdOK->isEnabled());
            clickRow(f->flexMSHList, 2, true);  // no choice without a line
            QVERIFY(f->isVisible());
            f->flexMSHList->setCurrentCell(3, 1);
            QCOMPARE(column(f->flexMSHDetails, 3), QStringList({"B", "P"}));
            QCOMPARE(column(f->flexMSHDetails, 4), QStringList({"12", "10"}));
            QVERIFY(f->cmdOK->isEnabled());
            f->flexMSHDetails->setCurrentCell(2, 0);
            clickRow(f->flexMSHDetails, 2, true);  // the lines' double-click is line mode's
            QVERIFY(f->isVisible());
            f->chkAll->click();
            QVERIFY(f->AllItems);
            f->chkAll->click();
            f->cmdOK->click();
        });
        QCOMPARE(f->InvoiceNumber, QStringLiteral("PO2"));
        QCOMPARE(f->RecordNumber, fx.mixedOrder);
        QCOMPARE(f->ItemID, fx.transferItem);
        QCOMPARE(f->Packing, 10.0);
        QCOMPARE(f->SequenceNumber, double(fx.openLine));
        QVERIFY(!f->AllItems);

        // Another opening resets the choice but keeps packing, sequence and
        // AllItems; Escape closes without a choice.
        f->AllItems = true;
        openWith(f, [&] {
            QCOMPARE(f->RecordNumber, 0);
            QCOMPARE(f->InvoiceNumber, QString());
            QVERIFY(!f->chkAll->isChecked());
            QCOMPARE(column(f->flexMSHList, 0), QStringList({"PO8", "PO2"}));
            QTest::keyClick(f->flexMSHList, Qt::Key_Escape);
        });
        QCOMPARE(f->InvoiceNumber, QString());
        QCOMPARE(f->RecordNumber, 0);
        QCOMPARE(f->ItemID, QString());
        QCOMPARE(f->Packing, 10.0);
        QCOMPARE(f->SequenceNumber, double(fx.openLine));
        QVERIFY(f->AllItems);
    }

    // The texts the two lists show: the order date and the requisition's
    // date "mm/dd/yyyy" (Null empty), the total at two decimals (Null as
    // 0.00, a third decimal rounded half away from zero on both engines),
    // Null texts empty; the open lines of the order under the cursor with
    // their product names, figures as stored, a cancelled or received line
    // left out.
    void shownTexts_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("listed");  // the columns but the hidden record number
        QTest::addColumn<QStringList>("lines");   // "name|qty|amount|code|packing" a line
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "Null values") << "PO8" << QStringList{"PO8", "03/01/2026", "0.00", "", "", "", ""}
                                                    << QStringList{"Item B|2.5|37.125|B|12"};
            testdb::newEngineRow(e, "every value") << "PO1"
                << QStringList{"PO1", "03/02/2026", "1234.50", "RIV-1", "02/27/2026", "INV 7", "rush"}
                << QStringList{"Item A|5|0|A|10", "Item B|3|0|B|10", "Item C|5|0|C|10"};
            testdb::newEngineRow(e, "a third decimal") << "PO2" << QStringList{"PO2", "03/02/2026", "2.68", "", "", "", ""}
                                                        << QStringList{"Item B|6|100|B|12", "Item P|3|0|P|10"};
        }
    }
    void shownTexts()
    {
        QFETCH(QString, order);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, lines);
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        seedOrders(db);
        db.exec("UPDATE tbInvPOHeader SET TotalCost = NULL, RIVNumber = NULL, RIVDate = NULL, InvoiceNumber = NULL, "
                "Remarks = NULL WHERE PONumber IN ('PO8', 'PO2')");
        db.exec("UPDATE tbInvPOHeader SET TotalCost = 2.675 WHERE PONumber = 'PO2'");
        db.exec("UPDATE tbInvPODetails SET Quantity = 2.5, Amount = 37.125 WHERE PONumber = 'PO8' AND ItemID = 'B'");
        db.exec("UPDATE tbInvPOHeader SET TotalCost = 1234.5, RIVNumber = 'RIV-1', RIVDate = ?, InvoiceNumber = 'INV 7', "
                "Remarks = 'rush' WHERE PONumber = 'PO1'",
                {QDateTime(QDate(2026, 2, 27), QTime(8, 30))});
        frmListPO *f = prepared();
        QStringList shown, shownLines;
        openWith(f, [&] {
            ListGrid *list = f->flexMSHList;
            int row = 1;
            while (row < list->rows() && list->text(row, 0) != order)
                ++row;
            QVERIFY2(row < list->rows(), qPrintable(order + " is not listed"));
            clickRow(list, row);
            for (int col : {0, 1, 2, 3, 4, 6, 7})
                shown << list->shownText(row, col);
            ListGrid *details = f->flexMSHDetails;
            for (int r = 1; r < details->rows() && details->isEnabled(); ++r) {
                QStringList cells;
                for (int col = 0; col < 5; ++col)
                    cells << details->shownText(r, col);
                shownLines << cells.join('|');
            }
            f->cmdCancel->click();
        });
        QCOMPARE(shown, listed);
        QCOMPARE(shownLines, lines);
    }

    // Emergency orders are listed apart: the supplier's one emergency order
    // at the location and its line.
    void emergencyMode_data() { testdb::addEngineRows(); }
    void emergencyMode()
    {
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        const docfixture::Documents fx = seedOrders(db);
        frmListPO *f = prepared(true);
        openWith(f, [&] {
            QCOMPARE(column(f->flexMSHList, 0), QStringList({"PO4"}));
            QCOMPARE(column(f->flexMSHDetails, 3), QStringList({"A"}));
            QTest::keyClick(f->flexMSHList, Qt::Key_Return);
        });
        QCOMPARE(f->InvoiceNumber, QStringLiteral("PO4"));
        QCOMPARE(f->RecordNumber, 4);
        QCOMPARE(f->ItemID, fx.itemA);
        QCOMPARE(f->Packing, 10.0);
        f->EP = false;
    }

    // Line mode: the one order, its lines to choose from; the list frame
    // disabled and its double-click doing nothing.
    void lineMode_data() { testdb::addEngineRows(); }
    void lineMode()
    {
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        const docfixture::Documents fx = seedOrders(db);
        frmListPO *f = prepared(false, "PO2");
        openWith(f, [&] {
            QCOMPARE(f->cmdOK->text(), QStringLiteral("&Select Item"));
            QVERIFY(!f->fraPO->isEnabled());
            QCOMPARE(column(f->flexMSHList, 0), QStringList());  // disabled with its frame
            QCOMPARE(f->flexMSHList->text(1, 0), QStringLiteral("PO2"));
            QCOMPARE(f->flexMSHList->rows(), 2);
            QCOMPARE(column(f->flexMSHDetails, 3), QStringList({"B", "P"}));
            QTest::keyClick(f->flexMSHDetails, Qt::Key_Return);  // Enter in the lines does nothing
            QVERIFY(f->isVisible());
            clickRow(f->flexMSHDetails, 1, true);
        });
        QCOMPARE(f->InvoiceNumber, QStringLiteral("PO2"));
        QCOMPARE(f->RecordNumber, fx.mixedOrder);
        QCOMPARE(f->ItemID, fx.itemB);
        QCOMPARE(f->Packing, 12.0);
        QCOMPARE(f->SequenceNumber, double(fx.backOrderedLine));
    }

    // The search: the text in its stored form, any supplier, location and
    // kind, a record number past 16 bits; Enter in an empty box and
    // "&Refresh List" list the caller's orders.
    void search_data() { testdb::addEngineRows(); }
    void search()
    {
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        const docfixture::Documents fx = seedOrders(db);
        frmListPO *f = prepared();
        openWith(f, [&] {
            f->txtSearch->setText("po4");
            QTest::keyClick(f->txtSearch, Qt::Key_Return);
            QCOMPARE(f->txtSearch->text(), QStringLiteral("PO4"));
            QCOMPARE(column(f->flexMSHList, 0), QStringList({"PO4", "PO40000"}));
            QVERIFY(f->flexMSHList->hasFocus());
            f->cmdRefresh->click();
            QCOMPARE(f->txtSearch->text(), QStringLiteral("PO4"));
            QCOMPARE(column(f->flexMSHList, 0), QStringList({"PO8", "PO1", "PO2"}));
            f->txtSearch->setText("PO");
            QTest::keyClick(f->txtSearch, Qt::Key_Return);
            QCOMPARE(column(f->flexMSHList, 0), QStringList({"PO8", "PO4", "PO1", "PO2", "PO3", "PO40000"}));
            f->txtSearch->clear();
            QTest::keyClick(f->txtSearch, Qt::Key_Return);
            QCOMPARE(column(f->flexMSHList, 0), QStringList({"PO8", "PO1", "PO2"}));
            f->txtSearch->setText("'");
            QTest::keyClick(f->txtSearch, Qt::Key_Return);
            QVERIFY(!f->flexMSHList->isEnabled());
            QVERIFY(!f->cmdOK->isEnabled());
            f->txtSearch->setText("PO40000");
            QTest::keyClick(f->txtSearch, Qt::Key_Return);
            QTest::keyClick(f->flexMSHList, Qt::Key_Return);
        });
        QCOMPARE(f->InvoiceNumber, QStringLiteral("PO40000"));
        QCOMPARE(f->RecordNumber, 40000);
        QCOMPARE(f->ItemID, fx.itemNotAtPharmacy);
        QCOMPARE(f->Packing, 40.0);
    }

    // No order for the supplier at the location (each has orders elsewhere,
    // or another supplier here): a disabled list of one empty row, and
    // nothing to choose.
    void noOrders_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("location");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "Acme at Central Supply") << QStringLiteral("7") << QStringLiteral("20");
            testdb::newEngineRow(e, "Beta at the pharmacy") << QStringLiteral("8") << QStringLiteral("19");
        }
    }
    void noOrders()
    {
        QFETCH(QString, supplier);
        QFETCH(QString, location);
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        seedOrders(db);
        frmListPO *f = prepared();
        f->SupplierID = supplier;
        f->LocationID = location;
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
