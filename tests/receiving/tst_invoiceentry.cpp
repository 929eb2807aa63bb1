// The supplier-invoice record: a property bag whose Update and LoadRR do
// nothing.

#include "app/modInventory.h"
#include "common/dbtestmain.h"
#include "receiving/clsInvoiceEntry.h"

#include <QTest>

// Checks a new invoice record's defaults, then that assigned values read back unchanged and that
// both Update and LoadRR return false, using one local object throughout.
class TestInvoiceEntry : public QObject {
    Q_OBJECT

private slots:
    void propertyBag()
    {
        // The default checks must stay ahead of the assignments below. 40000 exceeds the signed
        // 16-bit maximum of 32767, so a PONumber narrowed to short would read back as -25536 and
        // fail.
        clsInvoiceEntry invoice;
        QCOMPARE(invoice.Voucher, QString());
        QCOMPARE(invoice.InvoiceNumber, QString());
        QCOMPARE(invoice.InvoiceStatus, QString());
        QCOMPARE(invoice.RRNumber, 0);
        QCOMPARE(invoice.Amount, 0.0);
        QCOMPARE(invoice.DueDate, modInventory::zeroDate());
        QCOMPARE(invoice.DatePosted, modInventory::zeroDate());
        QVERIFY(!invoice.Supplier && !invoice.Terms && !invoice.ActiveConnection);
        invoice.Voucher = "V-12";
        invoice.RRNumber = 70000;  // beyond 16 bits
        invoice.PONumber = 40000;
        QCOMPARE(invoice.Voucher, QString("V-12"));
        QCOMPARE(invoice.RRNumber, 70000);
        QCOMPARE(invoice.PONumber, 40000);
        QVERIFY(!invoice.Update());
        QVERIFY(!invoice.LoadRR(1, 2));
    }
};

INV_DB_TEST_MAIN(TestInvoiceEntry)
#include "tst_invoiceentry.moc"
