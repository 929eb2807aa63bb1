// The supplier document picker: its lists by kind, its two modes, what
// Select and Close hand back, and the list procedures.

#include "app/modInventory.h"
#include "common/modal.h"
#include "common/rrfixture.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"
#include "receiving/frmInvoiceList.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTest>

using namespace inv;
using rrfixture::Line;

namespace {

frmInvoiceList *picker() { return static_cast<frmInvoiceList *>(inv::form(QStringLiteral("frmInvoiceList"))); }
template <class T> T *child(QWidget *w, const char *name) { return w->findChild<T *>(QString::fromLatin1(name)); }
ListGrid *documents(frmInvoiceList *f) { return child<ListGrid>(f, "flexMSHInvoice"); }
ListGrid *lines(frmInvoiceList *f) { return child<ListGrid>(f, "flexInvDetails"); }

// Invoice INV-1 (record 1, two lines, one without expiry), INV-2 (record 2,
// a line of 0 packs), a return CM-1 (record 3) against INV-1, and Beta's
// INV-9 (record 4); a pending report is never listed.
void seedDocuments(Db &db)
{
    rrfixture::seed(db);
    rrfixture::receipt(db, 1, "INV-1", {{"A", 4, 10, 100.0, "L1", QDate(2028, 6, 30)}, {"B", 2, 10, 30.0, "L2", {}}}, "7", false,
                       QDateTime(QDate(2026, 1, 10), QTime(9, 0)));
    rrfixture::receipt(db, 2, "INV-2", {{"A", 0, 10, 50.0, "L3", {}}}, "7", false, QDateTime(QDate(2026, 2, 10), QTime(9, 0)));
    rrfixture::returned(db, 3, "CM-1", "INV-1", {{"A", 5, 1, 12.5, "L1", {}}});
    rrfixture::receipt(db, 4, "INV-9", {{"A", 1, 10, 10.0, "", {}}}, "8");
    rrfixture::receipt(db, 5, "INV-PENDING", {{"A", 1, 10, 10.0, "", {}}}, "7", true);
}

// Opens the picker, runs `steps` while shown (they end it).
void openPicker(const QString &supplier, const QString &kind, const QString &invoiceNum, const std::function<void(frmInvoiceList *)> &steps)
{
    frmInvoiceList *f = picker();
    f->SupplierID = supplier;
    f->LocationID = rrfixture::Loc;
    f->SummaryCode = kind;
    f->InvoiceNum = invoiceNum;
    const auto shown = testmodal::whenShown(f, [f, steps] { steps(f); });
    inv::openForm<frmInvoiceList>(f, inv::ShowAs::Modal);
}

int findRow(ListGrid *g, int col, const QString &text)
{
    for (int r = 1; r < g->rows(); ++r)
        if (g->text(r, col) == text)
            return r;
    return -1;
}

}  // namespace

class TestInvoiceList : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { signedin::signOut(); }

    // A supplier without documents: empty layouts, nothing to select, and
    // Close leaves InvoiceNum empty.
    void noDocuments_data() { testdb::addEngineRows(); }
    void noDocuments()
    {
        TESTDB_OPEN(db);
        rrfixture::seed(db);
        QVERIFY(signedin::signInTestUser(db));
        picker()->InvoiceNum = "OLD";
        picker()->ItemID = "OLD";
        openPicker("8", "PU", "", [](frmInvoiceList *f) {
            QCOMPARE(documents(f)->rows(), 2);
            QCOMPARE(documents(f)->cols(), 4);
            QCOMPARE(lines(f)->cols(), 8);
            QVERIFY(!child<QPushButton>(f, "cmdSelect")->isEnabled());
            QCOMPARE(f->ItemID, QString());
            emit documents(f)->doubleClicked(documents(f)->model()->index(0, 0));
            QVERIFY(f->isVisible());
            child<QPushButton>(f, "cmdCancel")->click();
        });
        QCOMPARE(picker()->InvoiceNum, QString());
    }

    // What Select hands back for each kind and row.
    void selectOutputs_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("pickColumn0");
        QTest::addColumn<QString>("pickColumn3");
        QTest::addColumn<QString>("invoiceNum");
        QTest::addColumn<QString>("docNum");
        QTest::addColumn<double>("recordNumber");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("netCost");
        QTest::addColumn<int>("packing");
        for (const QString &engine : testdb::engines()) {
            // "PU": packs as stored, DocNum untouched.
            testdb::newEngineRow(engine, "PU invoice") << "PU" << "INV-1" << "PO-INV-1" << "INV-1" << "KEPT" << 1.0 << 4.0 << 25.0 << 10;
            // "RS": the invoice in pieces, its order shown; an invoice row leaves DocNum empty.
            testdb::newEngineRow(engine, "RS invoice") << "RS" << "INV-1" << "PO-INV-1" << "INV-1" << "" << 1.0 << 40.0 << 2.5 << 1;
            // A return row: its invoice and its own CM No.
            testdb::newEngineRow(engine, "RS return") << "RS" << "INV-1" << "CM-1" << "INV-1" << "CM-1" << 3.0 << 40.0 << 2.5 << 1;
            // Other kinds: DocNum from column 0, InvoiceNum from column 3.
            testdb::newEngineRow(engine, "other") << "" << "CM-1" << "INV-1" << "INV-1" << "CM-1" << 3.0 << 5.0 << 2.5 << 1;
        }
    }
    void selectOutputs()
    {
        QFETCH(QString, kind);
        QFETCH(QString, pickColumn0);
        QFETCH(QString, pickColumn3);
        QFETCH(QString, invoiceNum);
        QFETCH(QString, docNum);
        QFETCH(double, recordNumber);
        QFETCH(double, quantity);
        QFETCH(double, netCost);
        QFETCH(int, packing);
        TESTDB_OPEN(db);
        seedDocuments(db);
        QVERIFY(signedin::signInTestUser(db));
        picker()->DocNum = "KEPT";
        bool picked = false;
        openPicker("7", kind, "", [&](frmInvoiceList *f) {
            ListGrid *g = documents(f);
            QCOMPARE(g->cols(), 6);
            QCOMPARE(g->colWidth(5), 0);
            QCOMPARE(findRow(g, 0, "INV-9"), -1);        // another supplier's
            QCOMPARE(findRow(g, 0, "INV-PENDING"), -1);  // not posted
            int row = -1;
            for (int r = 1; r < g->rows(); ++r)
                if (g->text(r, 0) == pickColumn0 && g->text(r, 3) == pickColumn3)
                    row = r;
            QVERIFY2(row > 0, "the document is listed");
            g->setCurrentCell(row, 1);
            QCOMPARE(lines(f)->text(1, 3), QString("A"));
            child<QPushButton>(f, "cmdSelect")->click();
            picked = true;
        });
        QVERIFY(picked);
        frmInvoiceList *f = picker();
        QCOMPARE(f->InvoiceNum, invoiceNum);
        QCOMPARE(f->DocNum, docNum);
        QCOMPARE(f->RecordNumber, recordNumber);
        QCOMPARE(f->ItemID, QString("A"));
        QCOMPARE(f->Quantity, quantity);
        QCOMPARE(f->NetCost, netCost);
        QCOMPARE(int(f->Packing), packing);
        QCOMPARE(f->LotNumber, QString("L1"));
        QCOMPARE(f->ExpirationDate, kind == "" ? QString() : QString("06/30/2028"));
    }

    // Line mode: only the given document, its lines chosen by a double
    // click; a line of 0 packs gives its total as NetCost; no expiry gives
    // an empty ExpirationDate. Close then empties InvoiceNum and ItemID but
    // keeps the earlier pick's RecordNumber, Quantity, Packing and DocNum.
    void lineModeAndClose_data() { testdb::addEngineRows(); }
    void lineModeAndClose()
    {
        TESTDB_OPEN(db);
        seedDocuments(db);
        QVERIFY(signedin::signInTestUser(db));
        picker()->DocNum = "D";
        openPicker("7", "PU", "INV-2", [](frmInvoiceList *f) {
            QCOMPARE(documents(f)->rows(), 2);
            QCOMPARE(child<QPushButton>(f, "cmdSelect")->text(), QString("&Select Item"));
            QVERIFY(!child<QGroupBox>(f, "fraInvoice")->isEnabled());
            emit documents(f)->doubleClicked(documents(f)->model()->index(0, 0));
            QVERIFY(f->isVisible());  // the document grid does not select here
            emit lines(f)->doubleClicked(lines(f)->model()->index(0, 0));
        });
        frmInvoiceList *f = picker();
        QCOMPARE(f->NetCost, 50.0);
        QCOMPARE(f->Quantity, 0.0);
        QCOMPARE(f->ExpirationDate, QString());
        QCOMPARE(f->RecordNumber, 2.0);
        openPicker("7", "PU", "", [](frmInvoiceList *f) {
            QCOMPARE(child<QPushButton>(f, "cmdSelect")->text(), QString("&Select Invoice #"));
            QCOMPARE(f->NetCost, 0.0);  // emptied by the opening
            child<QPushButton>(f, "cmdCancel")->click();
        });
        QCOMPARE(f->InvoiceNum, QString());
        QCOMPARE(f->ItemID, QString());
        QCOMPARE(f->RecordNumber, 2.0);
        QCOMPARE(f->Packing, short(10));
        QCOMPARE(f->DocNum, QString("D"));
        // The close box changes nothing.
        openPicker("7", "PU", "INV-1", [](frmInvoiceList *f) { f->reject(); });
        QCOMPARE(f->InvoiceNum, QString("INV-1"));
    }

    // Moving to another document reads its lines.
    void linesFollowTheDocument_data() { testdb::addEngineRows(); }
    void linesFollowTheDocument()
    {
        TESTDB_OPEN(db);
        seedDocuments(db);
        QVERIFY(signedin::signInTestUser(db));
        openPicker("7", "PU", "", [](frmInvoiceList *f) {
            ListGrid *g = documents(f);
            QCOMPARE(g->text(1, 0), QString("INV-2"));  // newest first
            QCOMPARE(lines(f)->rows(), 2);
            g->setCurrentCell(findRow(g, 0, "INV-1"), 0);
            QCOMPARE(lines(f)->rows(), 3);
            QCOMPARE(lines(f)->text(2, 3), QString("B"));
            f->reject();
        });
    }

    // The print dialog's date range narrows the one opening it is given for.
    void dateRangeForOneOpening_data() { testdb::addEngineRows(); }
    void dateRangeForOneOpening()
    {
        TESTDB_OPEN(db);
        seedDocuments(db);
        QVERIFY(signedin::signInTestUser(db));
        frmInvoiceList *f = picker();
        f->InvoiceDateRange = true;
        f->StartDate = "2026/02/01";
        f->EndDate = "2026/02/28";
        openPicker("7", "PU", "", [](frmInvoiceList *f) {
            QCOMPARE(documents(f)->rows(), 2);
            QCOMPARE(documents(f)->text(1, 0), QString("INV-2"));
            f->reject();
        });
        QVERIFY(!f->InvoiceDateRange);
        openPicker("7", "PU", "", [](frmInvoiceList *f) {
            QCOMPARE(documents(f)->rows(), 3);
            f->reject();
        });
    }

    // The procedures return the picker's rows: six columns, the purchase
    // type of site HOB ('0' any), the date range, the lines.
    void procedures_data() { testdb::addEngineRows(); }
    void procedures()
    {
        TESTDB_OPEN(db);
        seedDocuments(db);
        const Rows all = callProcedure(db, "sp_Inv_InvoiceListBasedOnSupplier", {"7", "19", "", "PU"});
        QCOMPARE(all.size(), 2);
        QCOMPARE(all.first().columnCount(), 6);
        QCOMPARE(all.first().text("Invoice #"), QString("INV-2"));
        QCOMPARE(callProcedure(db, "sp_Inv_InvoiceListBasedOnSupplier", {"7", "", "INV-1", "PU"}).size(), 1);
        QCOMPARE(callProcedure(db, "sp_Inv_InvoiceListBasedOnSupplier_New", {"7", "19", "", "PU", "0"}).size(), 2);
        QCOMPARE(callProcedure(db, "sp_Inv_InvoiceListBasedOnSupplier_New", {"7", "19", "", "PU", "3"}).size(), 0);
        QCOMPARE(callProcedure(db, "sp_Inv_InvoiceListBasedOnSupplierWithTransDate",
                               {"7", "19", "", "RS", "2026/01/01", "2026/01/31"}).size(), 1);
        const Rows pieces = callProcedure(db, "sp_Inv_InvoiceListDetails", {"7", "19", "INV-1", "RS"});
        QCOMPARE(pieces.size(), 2);
        QCOMPARE(pieces.first().columnCount(), 8);
        QCOMPARE(pieces.first().number("Quantity"), 40.0);
        QCOMPARE(pieces.first().number("Packing"), 1.0);
    }
};

INV_TEST_MAIN(TestInvoiceList)
#include "tst_invoicelist.moc"
