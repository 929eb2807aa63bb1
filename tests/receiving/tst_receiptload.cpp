// A saved receiving report read back as the entry shows it: every field of
// the header and the lines as saved, beside the pending and posted reports
// of the same order; the prices shown with a line those of the report's
// location; a report that is not there; a long report's lines.

#include "common/docfixture.h"
#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "receiving/receiptload.h"
#include "receiving/rrsave.h"

using namespace inv;
using receiving::Receipt;
using receiving::ReceiptLine;

namespace {

const receiving::PostingContext ByProduct{QStringLiteral("EMP1"), false};

// A report at `location` of B (regular, against the order's back-ordered
// line, its figures all different) and A (free goods, for the ADS stock,
// with VAT in its cost, no expiry), with every header field given.
Receipt fullReport(const docfixture::Documents &fx, const QString &location, qint32 order)
{
    ReceiptLine b = docfixture::reportLine(fx.itemB, 2, 12, 36, order, order ? fx.backOrderedLine : 0);
    b.kind = LineKind::Regular;
    b.qtyOrdered = 6;
    b.backOrder = 2;
    b.discount = 5;
    b.deal1 = 1;
    b.deal2 = 2;
    b.vat = 12;
    b.addDiscount = 1.5;
    b.averageCost = 3.25;
    b.poNumber = order ? QStringLiteral("PO%1").arg(order) : QString();
    ReceiptLine a = docfixture::reportLine(fx.itemA, 1, 10, 20);
    a.kind = LineKind::Free;
    a.expiry = QDate();
    a.lotNumber.clear();
    a.ads = true;
    a.vatInclusive = true;
    Receipt r = docfixture::newReport(location, order, {b, a});
    r.rivNumber = QStringLiteral("RIV-4");
    r.requisitioner = QStringLiteral("EMP1");
    r.remarks = QStringLiteral("boxes wet");
    r.deliveryNum = QStringLiteral("DR-3");
    r.purchaserCode = QStringLiteral("EMP1");
    r.puId = 2;
    r.termsId = 7;
    r.invoiceDate = QDate(2026, 3, 8);
    r.rivDate = QDate(2026, 3, 1);
    return r;
}

void compareLine(const ReceiptLine &got, const ReceiptLine &want)
{
    QCOMPARE(got.itemId, want.itemId);
    const QList<double> gotFigures{got.listCost, got.packing, got.quantity, got.totalCost, got.netCost, got.qtyOrdered,
                                   got.backOrder, got.discount, got.deal1, got.deal2, got.vat, got.addDiscount, got.averageCost};
    const QList<double> wantFigures{want.listCost, want.packing, want.quantity, want.totalCost, want.netCost, want.qtyOrdered,
                                    want.backOrder, want.discount, want.deal1, want.deal2, want.vat, want.addDiscount,
                                    want.averageCost};
    QCOMPARE(gotFigures, wantFigures);
    QCOMPARE(got.expiry, want.expiry);
    QCOMPARE(got.lotNumber, want.lotNumber);
    QCOMPARE(got.kind, want.kind);
    QCOMPARE(QList<bool>({got.vatInclusive, got.ads, got.transfer, got.kit}),
             QList<bool>({want.vatInclusive, want.ads, want.transfer, want.kit}));
    QCOMPARE(got.poRecordNumber, want.poRecordNumber);
    QCOMPARE(got.poSequence, want.poSequence);
    QCOMPARE(got.poNumber, want.poNumber);
}

}  // namespace

class TestReceiptLoad : public QObject {
    Q_OBJECT
private slots:
    // Saved, then read back: the header and the lines as saved, in their
    // order, with the names and the prices of the report's own location
    // (A and B are priced differently at "19" and "20").
    void savedReportReadBack_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QList<double>>("prices");  // markup in, out, price in, out
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "pharmacy") << "19" << QList<double>{20, 30, 30, 36};
            testdb::newEngineRow(engine, "central supply") << "20" << QList<double>{25, 35, 40, 48};
        }
    }
    void savedReportReadBack()
    {
        QFETCH(QString, location);
        QFETCH(QList<double>, prices);
        TESTDB_OPEN(db);
        const docfixture::Documents fx(db);
        Receipt want = fullReport(fx, location, location == fx.pharmacyId ? fx.mixedOrder : 0);
        receiving::saveReceipt(db, want, ByProduct);
        QVERIFY(want.recordNumber > fx.pendingReport);

        const std::optional<receiving::SavedReceipt> got = receiving::loadReceipt(db, want.recordNumber);
        QVERIFY(got);
        const Receipt &r = got->receipt;
        QCOMPARE(r.recordNumber, want.recordNumber);
        QCOMPARE(r.correction, false);
        QCOMPARE(QStringList({r.locationId, r.supplierCode, r.docNum, r.poNumber, r.rivNumber, r.requisitioner, r.remarks,
                              r.deliveryNum, r.purchaserCode}),
                 QStringList({want.locationId, want.supplierCode, want.docNum, want.poNumber, want.rivNumber,
                              want.requisitioner, want.remarks, want.deliveryNum, want.purchaserCode}));
        QCOMPARE(r.puId, 2);
        QCOMPARE(r.termsId, qint64(7));
        QCOMPARE(r.transDate, want.transDate);
        QCOMPARE(r.invoiceDate, want.invoiceDate);
        QCOMPARE(r.poDate, QDate());  // none saved
        QCOMPARE(r.rivDate, want.rivDate);
        QCOMPARE(r.deliveryDate, want.transDate.date());  // none saved: the report's day
        QCOMPARE(got->locationName, location == fx.pharmacyId ? QString("Pharmacy") : QString("Central Supply"));
        QCOMPARE(got->supplierName.isEmpty(), false);
        QCOMPARE(got->rrNumber, QString("New"));  // numbered at the posting

        QCOMPARE(r.lines.size(), 2);
        QCOMPARE(got->prices.size(), 2);
        for (int i = 0; i < 2; ++i)
            compareLine(r.lines[i], want.lines[i]);
        QVERIFY(r.lines[0].itemName.contains("B"));
        const receiving::ItemPrices &p = got->prices[0];
        QCOMPARE(QList<double>({p.markupIn, p.markupOut, p.priceIn, p.priceOut}), prices);
        QCOMPARE(p.masterListCost, db.scalar("SELECT ListCost FROM tbInvMaster WHERE ItemID = 'B'").toDouble());
    }

    // The fixture's posted report, its number and its one order line each;
    // the pending one beside it; a correction; a report not there.
    void otherReports_data() { testdb::addEngineRows(); }
    void otherReports()
    {
        TESTDB_OPEN(db);
        const docfixture::Documents fx(db);
        db.exec("UPDATE tbInvRRHeader SET RRNumber = 'RR-1' WHERE RecordNumber = ?", {fx.postedReport});
        db.exec("UPDATE tbInvRRHeader SET CorrectionEntry = 1 WHERE RecordNumber = ?", {fx.pendingReport});
        const auto posted = receiving::loadReceipt(db, fx.postedReport);
        const auto pending = receiving::loadReceipt(db, fx.pendingReport);
        QVERIFY(posted && pending);
        QCOMPARE(posted->rrNumber, QString("RR-1"));
        QCOMPARE(posted->receipt.docNum, QString("INV-0"));
        QCOMPARE(posted->receipt.lines.size(), 2);
        QCOMPARE(posted->receipt.lines[0].itemId, fx.itemB);
        QCOMPARE(posted->receipt.lines[1].itemId, fx.kitItem);
        QCOMPARE(posted->receipt.correction, false);
        QCOMPARE(pending->receipt.docNum, QString("INV-P"));
        QCOMPARE(pending->receipt.lines.size(), 1);
        QCOMPARE(pending->receipt.lines[0].itemId, fx.digitsItem);
        QCOMPARE(pending->receipt.lines[0].quantity, 2.0);
        QCOMPARE(pending->receipt.correction, true);
        QVERIFY(!receiving::loadReceipt(db, 99));
        QVERIFY(!receiving::loadReceipt(db, 0));
    }

    // A long report's lines come back in the order typed, more than one
    // statement's worth of them (two hundred a statement on SQLite), with
    // texts the database's own syntax would read otherwise (quotes,
    // backslashes, braces, commas, the word NULL) stored as typed, a lot
    // never given stored Null, and each line's own figures.
    void longReportKeepsItsLines_data() { testdb::addEngineRows(); }
    void longReportKeepsItsLines()
    {
        TESTDB_OPEN(db);
        const docfixture::Documents fx(db);
        const QStringList lots{QStringLiteral("L\"1\""), QStringLiteral("C:\\lot\\"), QStringLiteral("{a,b}"),
                               QStringLiteral("NULL"), QString(), QStringLiteral("")};
        QVector<ReceiptLine> lines;
        for (int i = 0; i < 450; ++i) {
            ReceiptLine l = docfixture::reportLine(i % 3 == 0 ? fx.itemA : fx.itemB, 1 + i % 7, 1 + i % 5, 10 + i * 0.25);
            l.lotNumber = lots[i % lots.size()];
            l.expiry = i % 2 ? QDate() : QDate(2027, 1, 1).addDays(i);
            lines << l;
        }
        Receipt want = docfixture::newReport(fx.pharmacyId, 0, lines);
        receiving::saveReceipt(db, want, ByProduct);

        const Rows stored = db.query("SELECT ItemID, Quantity, Packing, TotalNetCost, LotNumber, ExpirationDate FROM tbInvRRDetails "
                                     "WHERE RecordNumber = ? ORDER BY LineNumber",
                                     {want.recordNumber});
        QCOMPARE(stored.size(), lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            const Row &r = stored[i];
            const ReceiptLine &l = lines[i];
            QCOMPARE(r.text("ItemID"), l.itemId);
            QCOMPARE(QList<double>({r.number("Quantity"), r.number("Packing"), r.number("TotalNetCost")}),
                     QList<double>({l.quantity, double(l.packing), l.totalCost}));
            QCOMPARE(r.isNull("LotNumber"), l.lotNumber.isNull());
            QCOMPARE(r.text("LotNumber"), l.lotNumber);
            QCOMPARE(r.date("ExpirationDate"), l.expiry);
        }
    }

    // The orders a report draws on: the header's (PO2) and a line's (PO1),
    // each once and by number, with their dates, totals and R.I.V.s; a line
    // on another location's order (PO3, at "20") is not listed, nor are the
    // orders of the pending report beside it.
    void ordersOfAReport_data() { testdb::addEngineRows(); }
    void ordersOfAReport()
    {
        TESTDB_OPEN(db);
        const docfixture::Documents fx(db);
        db.exec("UPDATE tbInvPOHeader SET TotalCost = 1234.5, RIVNumber = 'R-1', RIVDate = ? WHERE RecordNumber = ?",
                {QDateTime(QDate(2026, 2, 27), QTime(8, 0)), fx.firstOrder});
        db.exec("UPDATE tbInvPOHeader SET TotalCost = 88, RIVNumber = NULL, RIVDate = NULL WHERE RecordNumber = ?", {fx.mixedOrder});
        ReceiptLine first = docfixture::reportLine(fx.itemA, 1, 10, 20, fx.firstOrder, 1);
        first.poNumber = QStringLiteral("PO1");
        ReceiptLine again = docfixture::reportLine(fx.itemB, 1, 12, 36, fx.firstOrder, 2);
        ReceiptLine elsewhere = docfixture::reportLine(fx.transferItem, 1, 10, 9, fx.secondSupplierOrder, 1);
        Receipt r = docfixture::newReport(fx.pharmacyId, fx.mixedOrder, {first, again, elsewhere});
        receiving::saveReceipt(db, r, ByProduct);

        const QVector<receiving::ReceiptOrder> orders = receiving::loadReceiptOrders(db, r.recordNumber, fx.pharmacyId);
        QCOMPARE(orders.size(), 2);
        QCOMPARE(orders[0].poNumber, QString("PO1"));
        QCOMPARE(orders[0].poDate, QDate(2026, 3, 2));
        QCOMPARE(orders[0].total, 1234.5);
        QCOMPARE(orders[0].rivNumber, QString("R-1"));
        QCOMPARE(orders[0].rivDate, QDate(2026, 2, 27));
        QCOMPARE(orders[1].poNumber, QString("PO2"));
        QCOMPARE(orders[1].total, 88.0);
        QCOMPARE(orders[1].rivNumber, QString());
        QCOMPARE(orders[1].rivDate, QDate());
        // The pending report beside it draws on PO2 only; a report not there on none.
        const QVector<receiving::ReceiptOrder> pending = receiving::loadReceiptOrders(db, fx.pendingReport, fx.pharmacyId);
        QCOMPARE(pending.size(), 1);
        QCOMPARE(pending[0].poNumber, QString("PO2"));
        QVERIFY(receiving::loadReceiptOrders(db, 99, fx.pharmacyId).isEmpty());
    }
};

INV_DB_TEST_MAIN(TestReceiptLoad)
#include "tst_receiptload.moc"
