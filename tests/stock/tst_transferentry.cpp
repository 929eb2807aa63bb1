// What the transfer entry reads: a saved transfer with its lines, a
// withdrawal request as a new transfer, and the posted documents already
// bearing a number.

#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "common/transferfixture.h"
#include "platform/procedures/procedures.h"
#include "stock/transferentry.h"

#include <QTest>

using namespace inv;

namespace {

// code:quantity:unitCost:total:retail:ads:convert:expiry ("-" none)
QStringList describedLines(const QVector<stock::TransferLine> &lines)
{
    QStringList out;
    for (const stock::TransferLine &l : lines)
        out << QStringLiteral("%1:%2:%3:%4:%5:%6:%7:%8")
                   .arg(l.itemId)
                   .arg(l.quantity)
                   .arg(l.unitCost)
                   .arg(l.total())
                   .arg(l.forRetail ? "Y" : "N")
                   .arg(l.ads ? "Y" : "N")
                   .arg(l.convert ? "Y" : "N")
                   .arg(l.expiry.isValid() ? l.expiry.toString("yyyy-MM-dd") : QStringLiteral("-"));
    return out;
}

// Gives record 1's second line a retail, ADS and convert mark and an expiry.
void markSecondLine(Db &db)
{
    db.exec("UPDATE tbInvWithdrawDetails SET ForRetail = 'Y', isADS = 1, isTrans = 1, ExpiryDate = ? "
            "WHERE RecordNumber = 1 AND ItemID = 'B2'",
            {QDate(2027, 6, 30)});
}

}  // namespace

class TestTransferEntry : public QObject {
    Q_OBJECT

private slots:
    // A saved document: its header with both location names, its lines in
    // order with their marks; a correction's quantities come back as typed
    // (positive); an item off the master keeps its code with no name.
    void loadsSaved_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("record");
        QTest::addColumn<QStringList>("header");  // source, target, number, date, correction
        QTest::addColumn<QStringList>("lines");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "pending with marks")
                << 1 << QStringList{"10 PHARMACY", "20 WARD 3", "WD-0001", "2026-12-12 10:01", "no"}
                << QStringList{"A1:10:2.5:25:N:N:N:-", "B2:4:1.25:5:Y:Y:Y:2027-06-30"};
            testdb::newEngineRow(engine, "posted correction")
                << 8 << QStringList{"10 PHARMACY", "20 WARD 3", "WD-0004", "2026-12-02 09:15", "yes"}
                << QStringList{"A1:4:2.5:10:N:N:N:-"};
            testdb::newEngineRow(engine, "item off the master")
                << 2 << QStringList{"10 PHARMACY", "21 EMERGENCY ROOM", "WD-0002", "2026-12-12 10:02", "no"}
                << QStringList{"A1:2:2.5:5:N:N:N:-", "Z9:3:7:21:N:N:N:-"};
            testdb::newEngineRow(engine, "no lines")
                << 7 << QStringList{"10 PHARMACY", "20 WARD 3", "WD-0005", "2026-12-12 10:07", "no"} << QStringList{};
        }
    }
    void loadsSaved()
    {
        QFETCH(int, record);
        QFETCH(QStringList, header);
        QFETCH(QStringList, lines);
        TESTDB_OPEN(db);
        transferfixture::seed(db);
        markSecondLine(db);
        const std::optional<stock::Transfer> t = stock::loadTransfer(db, record);
        QVERIFY(t);
        QCOMPARE(t->recordNumber, record);
        QVERIFY(t->requestNumber.isEmpty());
        QCOMPARE((QStringList{t->sourceId + ' ' + t->sourceName, t->targetId + ' ' + t->targetName, t->documentNumber,
                              t->transDate.toString("yyyy-MM-dd HH:mm"), t->correction ? "yes" : "no"}),
                 header);
        QCOMPARE(describedLines(t->lines), lines);
        if (record == 1) {
            QCOMPARE(t->lines.at(0).name, QStringLiteral("AMOXICILLIN 500MG CAP"));
            QCOMPARE(t->total(), 30.0);
        }
    }

    // The line procedure gives the grid's nine columns in its order; a
    // record that does not exist, or whose target has no location row, is
    // no document.
    void lineColumnsAndMissing_data() { testdb::addEngineRows(); }
    void lineColumnsAndMissing()
    {
        TESTDB_OPEN(db);
        transferfixture::seed(db);
        const Rows rows = callProcedure(db, "sp_Inv_Load_WithdrawalDetails", {1});
        QCOMPARE(rows.size(), 2);
        QStringList columns;
        for (int c = 0; c < rows.first().columnCount(); ++c)
            columns << rows.first().columnName(c).toLower();
        QCOMPARE(columns, (QStringList{"code", "description", "quantity", "unitcost", "totalcost", "retail", "ads", "expdate",
                                       "transfer"}));
        QCOMPARE(rows.first().date("ExpDate"), stock::NoTransferExpiry);
        QVERIFY(!stock::loadTransfer(db, 0));
        QVERIFY(!stock::loadTransfer(db, 5));
    }

    // A request becomes a new document: the issuing location as source, the
    // requesting one as target, its number, the server's time, its lines
    // without ADS, convert or expiry.
    void loadsRequest_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("lines");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "with lines") << "R-001" << QStringList{"10 PHARMACY", "20 WARD 3", "R-001"}
                                                       << QStringList{"A1:5:2.5:12.5:N:N:N:-", "B2:3:1.25:3.75:Y:N:N:-"};
            testdb::newEngineRow(engine, "no lines")
                << "R-002" << QStringList{"10 PHARMACY", "21 EMERGENCY ROOM", "R-002"} << QStringList{};
        }
    }
    void loadsRequest()
    {
        QFETCH(QString, request);
        QFETCH(QStringList, header);
        QFETCH(QStringList, lines);
        TESTDB_OPEN(db);
        transferfixture::seed(db);
        const QDateTime before = db.scalar("SELECT {now}").toDateTime();
        const std::optional<stock::Transfer> t = stock::loadRequestTransfer(db, request);
        QVERIFY(t);
        QCOMPARE(t->recordNumber, 0);
        QCOMPARE(t->requestNumber, request);
        QCOMPARE((QStringList{t->sourceId + ' ' + t->sourceName, t->targetId + ' ' + t->targetName, t->documentNumber}),
                 header);
        QVERIFY2(t->transDate.isValid() && qAbs(t->transDate.secsTo(before)) <= 5, qPrintable(t->transDate.toString()));
        QVERIFY(!t->correction);
        QCOMPARE(describedLines(t->lines), lines);
        QVERIFY(!stock::loadRequestTransfer(db, "R-999"));
    }

    // A number already used: the posted documents only (pending and other
    // numbers do not count), the newest first, the number trimmed.
    void documentsBearingNumber_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("found");  // date, source, target of each row
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "three posted")
                << "WD-0004"
                << QStringList{"2026-12-03 11:00 11 CSR STORE 20 WARD 3", "2026-12-02 09:15 10 PHARMACY 20 WARD 3",
                               "2026-12-01 08:30 10 PHARMACY 20 WARD 3"};
            testdb::newEngineRow(engine, "blanks around") << " WD-0006 " << QStringList{"2026-12-05 14:00 10 PHARMACY 21 EMERGENCY ROOM"};
            testdb::newEngineRow(engine, "pending only") << "WD-0001" << QStringList{};
            testdb::newEngineRow(engine, "unknown") << "XX-1" << QStringList{};
        }
    }
    void documentsBearingNumber()
    {
        QFETCH(QString, number);
        QFETCH(QStringList, found);
        TESTDB_OPEN(db);
        transferfixture::seed(db);
        QStringList rows;
        for (const Row &r : callProcedure(db, "sp_Inv_GetWithdrawHeader", {number}))
            rows << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(r.dateTime("TransDate").toString("yyyy-MM-dd HH:mm"), r.text("LocationID"), r.text("Location"),
                             r.text("TargetLocationID"), r.text("TargetLocation"));
        QCOMPARE(rows, found);
        const std::optional<stock::UsedDocument> newest = stock::newestDocumentBearing(db, number);
        QCOMPARE(bool(newest), !found.isEmpty());
        if (newest)
            QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(newest->transDate.toString("yyyy-MM-dd HH:mm"), newest->sourceId, newest->sourceName,
                              newest->targetId, newest->targetName),
                     found.first());
    }

    // A typed item's unit cost: the fixed formula for a fixed-price target,
    // per piece where the site prices so, never divided by a packing of 0;
    // the average cost for any other target.
    void typedItemCost_data()
    {
        QTest::addColumn<double>("packing");
        QTest::addColumn<bool>("fixedPrice");
        QTest::addColumn<bool>("perPiece");
        QTest::addColumn<QString>("cost");
        QTest::newRow("fixed price") << 10.0 << true << false << "19.2000";
        QTest::newRow("fixed price per piece") << 10.0 << true << true << "1.9200";
        QTest::newRow("per piece, packing 0") << 0.0 << true << true << "19.2000";
        QTest::newRow("per piece, packing -2") << -2.0 << true << true << "19.2000";
        QTest::newRow("other target") << 10.0 << false << false << "7.3500";
        QTest::newRow("other target, per-piece site") << 10.0 << false << true << "7.3500";
    }
    void typedItemCost()
    {
        QFETCH(double, packing);
        QFETCH(bool, fixedPrice);
        QFETCH(bool, perPiece);
        QFETCH(QString, cost);
        QCOMPARE(QString::number(stock::typedItemUnitCost(10, packing, 7.35, fixedPrice, perPiece), 'f', 4), cost);
    }
};

INV_DB_TEST_MAIN(TestTransferEntry)
#include "tst_transferentry.moc"
