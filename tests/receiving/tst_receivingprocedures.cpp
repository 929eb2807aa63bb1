// The statements behind a receiving report's save, posting and delete, on
// documents with more than one of everything: the costs of the report's
// location and items only, what counts as received, which order lines a
// save holds and a delete or a dropped line lets go, and the rows that
// wait for a conversion after the posting.

#include "common/docfixture.h"
#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "platform/db/transaction.h"
#include "receiving/rrposting.h"
#include "receiving/rrsave.h"

using namespace inv;
using receiving::PostOutcome;
using receiving::Receipt;
using receiving::ReceiptLine;

namespace {

const receiving::PostingContext ByProduct{QStringLiteral("EMP1"), false};
const receiving::PostingContext BySequence{QStringLiteral("EMP1"), true};  // order lines marked by sequence

using docfixture::newReport;
using docfixture::reportLine;

qint32 saved(Db &db, Receipt r, const receiving::PostingContext &context = ByProduct)
{
    receiving::saveReceipt(db, r, context);
    return r.recordNumber;
}

PostOutcome post(Db &db, const Receipt &r) { return receiving::postDocument(db, saved(db, r), ByProduct); }

// The order's line statuses in sequence order, '-' for none: "CBXPU".
QString lineStatuses(Db &db, qint32 order)
{
    QString out;
    for (const Row &r : db.query("SELECT OrderStatus FROM tbInvPODetails WHERE RecordNumber = ? ORDER BY SequenceNumber", {order}))
        out += r.isNull("OrderStatus") ? QStringLiteral("-") : r.text("OrderStatus");
    return out;
}

QString headerStatus(Db &db, qint32 order)
{
    return db.scalar("SELECT OrderStatus FROM tbInvPOHeader WHERE RecordNumber = ?", {order}).toString();
}

double backOrder(Db &db, qint32 order, int sequence)
{
    return db.scalar("SELECT BackOrder FROM tbInvPODetails WHERE RecordNumber = ? AND SequenceNumber = ?", {order, sequence})
        .toDouble();
}

Row master(Db &db, const QString &item)
{
    return db.queryRow("SELECT AverageCost, ListCost, NetCost, Packing FROM tbInvMaster WHERE ItemID = ?", {item});
}

// An item's row at a location: average, OnHand, list cost and both price
// statuses ("N-": in-patient 'N', out-patient none).
struct StockRow {
    double average, onHand, listCost;
    QString statuses;
};
StockRow stock(Db &db, const QString &location, const QString &item)
{
    const Row r = db.queryRow("SELECT AverageCost, OnHand, ListCost, COALESCE(PriceStatusIn, '-') || COALESCE(PriceStatusOut, '-') "
                              "AS Statuses FROM tbInvent WHERE LocationID = ? AND ItemID = ?",
                              {location, item});
    return {r.number("AverageCost"), r.number("OnHand"), r.number("ListCost"), r.text("Statuses")};
}

}  // namespace

class TestReceivingProcedures : public QObject {
    Q_OBJECT
private slots:
    // A of 1 pack of 10 at 30, posted at the pharmacy, or with C of 1 pack
    // of 10 at 50 at the central supply (a report at the pharmacy cannot
    // take C in: it is not kept there): the moving average takes the
    // OnHand of the report's location only.
    void costsFromTheReportsLocation_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("atCentral");
        QTest::addColumn<double>("averageA");
        QTest::addColumn<double>("averageC");
        QTest::addColumn<double>("listCostC");
        for (const QString &e : testdb::engines()) {
            // (100 x 2 + 30) / 110; C not received stays as it was.
            testdb::newEngineRow(e, "pharmacy") << false << 2.0909 << 2.0 << 20.0;
            // (50 x 2 + 30) / 60; (20 x 2 + 50) / 30.
            testdb::newEngineRow(e, "central supply") << true << 2.1667 << 3.0 << 50.0;
        }
    }
    void costsFromTheReportsLocation()
    {
        QFETCH(bool, atCentral);
        QFETCH(double, averageA);
        QFETCH(double, averageC);
        QFETCH(double, listCostC);
        TESTDB_OPEN(db);
        const docfixture::Documents fx(db);
        const QString here = atCentral ? fx.centralId : fx.pharmacyId;
        QVector<receiving::ReceiptLine> lines{reportLine(fx.itemA, 1, 10, 30)};
        if (atCentral)
            lines << reportLine(fx.itemNotAtPharmacy, 1, 10, 50);
        const Receipt r = newReport(here, 0, lines);
        QCOMPARE(post(db, r), PostOutcome::Posted);
        const Row a = master(db, fx.itemA);
        QCOMPARE(a.number("AverageCost"), averageA);
        QCOMPARE(a.number("ListCost"), 30.0);
        QCOMPARE(a.number("NetCost"), 3.0);
        const Row c = master(db, fx.itemNotAtPharmacy);
        QCOMPARE(c.number("AverageCost"), averageC);
        QCOMPARE(c.number("ListCost"), listCostC);
        QCOMPARE(stock(db, here, fx.itemA).average, averageA);
    }

    // The price statuses 'N' reach the received items at the report's
    // location only: not A elsewhere, not B or D beside it. The new average
    // reaches the received items at every location that keeps them (A at the
    // central supply and the ward), and no other item; 10001, kept at the
    // pharmacy only, gets no row anywhere else.
    void costsOnlyForTheReceivedItems_data() { testdb::addEngineRows(); }
    void costsOnlyForTheReceivedItems()
    {
        TESTDB_OPEN(db);
        const docfixture::Documents fx(db);
        const Receipt r = newReport(fx.pharmacyId, 0, {reportLine(fx.itemA, 1, 10, 30), reportLine(fx.digitsItem, 1, 100, 100)});
        QCOMPARE(post(db, r), PostOutcome::Posted);
        QCOMPARE(stock(db, fx.pharmacyId, fx.itemA).statuses, QStringLiteral("NN"));
        QCOMPARE(stock(db, fx.pharmacyId, fx.itemA).average, 2.0909);
        // (500 x 0.5 + 100) / 600
        QCOMPARE(stock(db, fx.pharmacyId, fx.digitsItem).average, 0.5833);
        QCOMPARE(stock(db, fx.pharmacyId, fx.digitsItem).statuses, QStringLiteral("NN"));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvent WHERE ItemID = ?", {fx.digitsItem}).toInt(), 1);
        QCOMPARE(stock(db, fx.pharmacyId, fx.itemB).statuses, QStringLiteral("-N"));
        QCOMPARE(stock(db, fx.pharmacyId, fx.itemB).average, 3.0);
        QCOMPARE(stock(db, fx.centralId, fx.itemB).average, 5.0);
        QCOMPARE(stock(db, fx.pharmacyId, fx.itemOutside).statuses, QStringLiteral("--"));
        QCOMPARE(stock(db, fx.pharmacyId, fx.itemOutside).average, 4.0);
        QCOMPARE(stock(db, fx.centralId, fx.itemA).statuses, QStringLiteral("--"));
        QCOMPARE(stock(db, fx.centralId, fx.itemA).average, 2.0909);
        QCOMPARE(stock(db, fx.centralId, fx.itemA).onHand, 50.0);
        QCOMPARE(stock(db, fx.wardId, fx.itemA).statuses, QStringLiteral("--"));
        QCOMPARE(stock(db, fx.wardId, fx.itemA).average, 2.0909);
        QCOMPARE(stock(db, fx.centralId, fx.itemOutside).statuses, QStringLiteral("N-"));
        QCOMPARE(stock(db, fx.centralId, fx.itemOutside).average, 8.0);
        QCOMPARE(master(db, fx.itemOutside).number("AverageCost"), 4.0);
        QCOMPARE(master(db, fx.itemB).number("AverageCost"), 3.0);
    }

    // 3 of the held line's 5 packs posted: 2 still owed whatever the pending
    // report beside it holds, however either names the order line.
    void pendingReportsAreNotReceived_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("pendingNamesOrder");
        QTest::addColumn<int>("sequence");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "through the header, by item") << false << 0;
            testdb::newEngineRow(e, "naming the order, by item") << true << 0;
            testdb::newEngineRow(e, "naming the order, by sequence") << true << 3;
        }
    }
    void pendingReportsAreNotReceived()
    {
        QFETCH(bool, pendingNamesOrder);
        QFETCH(int, sequence);
        TESTDB_OPEN(db);
        const docfixture::Documents fx(db);
        if (pendingNamesOrder)
            db.exec("UPDATE tbInvRRDetails SET PORecordNumber = ?, POSequenceNumber = ? WHERE RecordNumber = ?",
                    {fx.mixedOrder, sequence, fx.pendingReport});
        const ReceiptLine held = reportLine(fx.digitsItem, 3, 100, 100, pendingNamesOrder ? fx.mixedOrder : 0, sequence);
        QCOMPARE(post(db, newReport(fx.pharmacyId, fx.mixedOrder, {held})), PostOutcome::Posted);
        QCOMPARE(lineStatuses(db, fx.mixedOrder), QStringLiteral("CBBPU"));
        QCOMPARE(backOrder(db, fx.mixedOrder, fx.heldLine), 2.0);
        QCOMPARE(backOrder(db, fx.mixedOrder, fx.backOrderedLine), 2.0);  // the posted report's 4 of 6
        QCOMPARE(headerStatus(db, fx.mixedOrder), QStringLiteral("B"));
    }

    // The rest of the mixed order received: its cancelled line does not keep
    // it open; its open line does.
    void cancelledLineDoesNotKeepOrderOpen_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("openLineReceived");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("header");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "every line received") << true << "CPPPP" << "P";
            testdb::newEngineRow(e, "the open line left") << false << "CPPPU" << "B";
        }
    }
    void cancelledLineDoesNotKeepOrderOpen()
    {
        QFETCH(bool, openLineReceived);
        TESTDB_OPEN(db);
        const docfixture::Documents fx(db);
        QVector<ReceiptLine> lines{reportLine(fx.itemB, 2, 12, 36), reportLine(fx.digitsItem, 5, 100, 100)};
        if (openLineReceived)
            lines << reportLine(fx.transferItem, 3, 10, 20);
        QCOMPARE(post(db, newReport(fx.pharmacyId, fx.mixedOrder, lines)), PostOutcome::Posted);
        QTEST(lineStatuses(db, fx.mixedOrder), "lines");
        QTEST(headerStatus(db, fx.mixedOrder), "header");
        QCOMPARE(backOrder(db, fx.mixedOrder, fx.backOrderedLine), 0.0);
        QCOMPARE(lineStatuses(db, fx.firstOrder), QStringLiteral("UU"));
        QCOMPARE(lineStatuses(db, fx.secondSupplierOrder), QStringLiteral("U"));
    }

    // A report of A, B, K and 10001 on the mixed order: the save holds the
    // back-ordered B (the cancelled A and the received K are not open, the
    // pending report holds 10001). Neither its dropped line of 10001 nor its
    // delete lets go of the line the pending report still holds; the delete
    // gives B back as back order and leaves the cancelled and received lines.
    void deleteReleasesOnlyItsOwnLines_data() { testdb::addEngineRows(); }
    void deleteReleasesOnlyItsOwnLines()
    {
        TESTDB_OPEN(db);
        const docfixture::Documents fx(db);
        QCOMPARE(lineStatuses(db, fx.mixedOrder), QStringLiteral("CBXPU"));
        Receipt r = newReport(fx.pharmacyId, fx.mixedOrder,
                              {reportLine(fx.itemA, 1, 10, 20), reportLine(fx.itemB, 1, 12, 36),
                               reportLine(fx.kitItem, 1, 10, 20), reportLine(fx.digitsItem, 1, 100, 50)});
        receiving::saveReceipt(db, r, ByProduct);
        QCOMPARE(lineStatuses(db, fx.mixedOrder), QStringLiteral("CXXPU"));
        QCOMPARE(lineStatuses(db, fx.firstOrder), QStringLiteral("UU"));
        QCOMPARE(lineStatuses(db, fx.secondSupplierOrder), QStringLiteral("U"));
        r.lines[3].dropped = true;
        receiving::saveReceipt(db, r, ByProduct);
        QCOMPARE(lineStatuses(db, fx.mixedOrder), QStringLiteral("CXXPU"));
        r.lines[3].dropped = false;
        receiving::saveReceipt(db, r, ByProduct);
        receiving::deleteDocument(db, r.recordNumber, ByProduct);
        QCOMPARE(lineStatuses(db, fx.mixedOrder), QStringLiteral("CBXPU"));
        QCOMPARE(backOrder(db, fx.mixedOrder, fx.backOrderedLine), 2.0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvRRDetails WHERE RecordNumber = ?", {fx.pendingReport}).toInt(), 1);
        // With the pending report gone too, nothing holds it.
        receiving::deleteDocument(db, fx.pendingReport, ByProduct);
        QCOMPARE(lineStatuses(db, fx.mixedOrder), QStringLiteral("CBUPU"));
    }

    // At NAFU each report holds its order lines by sequence number: one
    // holds line 3 of the item, another lines 4 and 5 and B's line 2. The
    // second drops its line 4, which lets go of that order line only, for a
    // code of letters and one of digits.
    void nafuDroppedLineReleasesItsOwnHold_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("item");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "letters") << "A";
            testdb::newEngineRow(e, "digits") << "10001";
        }
    }
    void nafuDroppedLineReleasesItsOwnHold()
    {
        QFETCH(QString, item);
        TESTDB_OPEN(db);
        const docfixture::Documents fx(db);
        for (int sequence : {3, 4, 5})
            testdb::insertRow(db, "tbInvPODetails", {{"RecordNumber", fx.firstOrder}, {"SequenceNumber", sequence}, {"PONumber", "PO1"},
                                                     {"ItemID", item}, {"Quantity", 2}, {"Packing", 10}, {"OrderStatus", "U"}});
        saved(db, newReport(fx.pharmacyId, fx.firstOrder, {reportLine(item, 1, 10, 20, fx.firstOrder, 3)}), BySequence);
        QCOMPARE(lineStatuses(db, fx.firstOrder), QStringLiteral("UUXUU"));
        Receipt r = newReport(fx.pharmacyId, fx.firstOrder,
                            {reportLine(item, 1, 10, 20, fx.firstOrder, 4), reportLine(item, 1, 10, 20, fx.firstOrder, 5),
                             reportLine(fx.itemB, 1, 10, 20, fx.firstOrder, 2)});
        receiving::saveReceipt(db, r, BySequence);
        QCOMPARE(lineStatuses(db, fx.firstOrder), QStringLiteral("UXXXX"));
        r.lines[0].dropped = true;
        receiving::saveReceipt(db, r, BySequence);
        QCOMPARE(lineStatuses(db, fx.firstOrder), QStringLiteral("UXXUX"));
        QCOMPARE(lineStatuses(db, fx.mixedOrder), QStringLiteral("CBXPU"));
        QCOMPARE(lineStatuses(db, fx.secondSupplierOrder), QStringLiteral("U"));
    }

    // A received into its transfer code P: 2 packs of 10 at 30 a pack wait
    // with their list cost 30 and the cost of one piece 3, and P takes 3.
    void transferRowKeepsItsCosts_data() { testdb::addEngineRows(); }
    void transferRowKeepsItsCosts()
    {
        TESTDB_OPEN(db);
        const docfixture::Documents fx(db);
        db.exec("UPDATE tbInvent SET TransCode = ? WHERE LocationID = ? AND ItemID = ?", {fx.transferItem, fx.pharmacyId, fx.itemA});
        Receipt r = newReport(fx.pharmacyId, 0, {reportLine(fx.itemA, 2, 10, 30)});
        r.lines[0].transfer = true;
        const qint32 rec = saved(db, r);
        const Row waiting = db.queryRow("SELECT SourceItem, ReceivingItem, QtyPacks, ListCost, UnitCost FROM tbinvItemTransfer "
                                        "WHERE RecordNumber = ?",
                                        {rec});
        QCOMPARE(waiting.text("SourceItem"), fx.itemA);
        QCOMPARE(waiting.text("ReceivingItem"), fx.transferItem);
        QCOMPARE(waiting.number("QtyPacks"), 2.0);
        QCOMPARE(waiting.number("ListCost"), 30.0);
        QCOMPARE(waiting.number("UnitCost"), 3.0);
        QCOMPARE(receiving::postDocument(db, rec, ByProduct), PostOutcome::Posted);
        const QVector<receiving::TransferConversion> pending = receiving::pendingConversions(db, rec);
        QCOMPARE(pending.size(), 1);
        QCOMPARE(pending.first().pieces, 20.0);
        QCOMPARE(pending.first().unitCost, 3.0);
        QCOMPARE(pending.first().sourceAverageCost, 2.1667);  // (100 x 2 + 60) / 120
        receiving::convertPendingItem(db, rec, pending.first());
        QCOMPARE(stock(db, fx.pharmacyId, fx.transferItem).listCost, 3.0);
        QCOMPARE(stock(db, fx.pharmacyId, fx.transferItem).onHand, 120.0);
        QCOMPARE(stock(db, fx.pharmacyId, fx.itemA).onHand, 100.0);
        QCOMPARE(db.scalar("SELECT NetCost FROM tbInvStockCard WHERE ItemID = ? AND SummaryCode = 'RT'", {fx.transferItem}).toDouble(),
                 3.0);
    }

    // Two kit lines of K (1 and 2 packs of 10) wait as one breakdown of 3
    // packs; posted and broken down, K's 30 pieces become 60 of B.
    void kitLinesOfOneItemAddTheirPacks_data() { testdb::addEngineRows(); }
    void kitLinesOfOneItemAddTheirPacks()
    {
        TESTDB_OPEN(db);
        const docfixture::Documents fx(db);
        db.exec("UPDATE tbInvMaster SET KitID = '1' WHERE ItemID = ?", {fx.kitItem});
        testdb::insertRow(db, "tbInvKit", {{"KitID", "1"}, {"Kit", "Set"}});
        testdb::insertRow(db, "tbInvKitItem", {{"KitID", "1"}, {"ItemID", fx.itemB}, {"Quantity", 2}});
        Receipt r = newReport(fx.pharmacyId, 0, {reportLine(fx.kitItem, 1, 10, 20), reportLine(fx.kitItem, 2, 10, 20)});
        r.lines[0].kit = r.lines[1].kit = true;
        r.lines[1].lotNumber = QStringLiteral("L2");
        const qint32 rec = saved(db, r);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvKitConvert WHERE RecordNumber = ?", {rec}).toInt(), 1);
        QCOMPARE(db.scalar("SELECT QtyPacks FROM tbInvKitConvert WHERE RecordNumber = ?", {rec}).toDouble(), 3.0);
        QCOMPARE(receiving::postDocument(db, rec, ByProduct), PostOutcome::Posted);
        receiving::breakDownKits(db, rec);
        QCOMPARE(stock(db, fx.pharmacyId, fx.kitItem).onHand, 100.0);
        QCOMPARE(stock(db, fx.pharmacyId, fx.itemB).onHand, 160.0);
    }
};

INV_DB_TEST_MAIN(TestReceivingProcedures)
#include "tst_receivingprocedures.moc"
