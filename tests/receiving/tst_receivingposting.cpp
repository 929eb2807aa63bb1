// Receiving reports and returns: the save over a report value, the posting
// in one transaction (card lines and balances, costs, numbers, order
// lines), its refusals and failures, several workstations at once, delete,
// the conversions after posting and the line costs.

#include "app/siteprofile.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/concurrent.h"
#include "common/docfixture.h"
#include "common/reporttexts.h"
#include "common/signedin.h"
#include "common/stockcards.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "platform/kit/lineentry.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"
#include "receiving/rrlines.h"
#include "receiving/postingprompts.h"
#include "receiving/rrposting.h"
#include "receiving/frmRRHeader.h"
#include "receiving/receiptcolumns.h"
#include "receiving/rrsave.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <QMutex>
#include <QRandomGenerator>
#include <algorithm>
#include <QSet>

using namespace inv;
using receiving::PostOutcome;
using receiving::Receipt;
namespace col = receiving::col;

namespace {

const receiving::PostingContext Ctx{QStringLiteral("EMP1"), SiteProfile::of(QStringLiteral("KRTA")).marksOrderLinesBySequence};
const QString Loc = QStringLiteral("19");

// The documents fixture at the pharmacy "19": A and B kept there with 100
// on hand (a credit memo on the card), A at an average of 2 (6 at the
// central supply, 2.5 at the ward); C has no row there. Order PO1: A 5
// packs, B 3; PO2 has a pending report beside a posted one (records 1 and
// 2: the reports the tests save come after them).
void seed(Db &db, const QVariant &countDate = {}) { docfixture::Documents(db, countDate); }

receiving::ReceiptLine line(const QString &item, double packs, double cost, bool ads = false, const QString &lot = "L1")
{
    receiving::ReceiptLine l;
    l.itemId = item;
    l.listCost = cost * 10;
    l.packing = 10;
    l.quantity = packs;
    l.totalCost = packs * cost * 10;
    l.netCost = cost;
    l.expiry = QDate(2028, 6, 30);
    l.lotNumber = lot;
    l.poRecordNumber = 1;
    l.ads = ads;
    l.poNumber = "PO1";
    return l;
}

Receipt receipt(const QVector<receiving::ReceiptLine> &lines)
{
    Receipt r;
    r.locationId = Loc;
    r.supplierCode = "7";
    r.docNum = "INV-1";
    r.poNumber = "PO1";
    r.poRecordNumber = 1;
    r.transDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
    r.lines = lines;
    return r;
}

qint32 saved(Db &db, Receipt r)
{
    receiving::saveReceipt(db, r, Ctx);
    return r.recordNumber;
}

QString orderStatus(Db &db, int sequence)
{
    return db.scalar("SELECT OrderStatus FROM tbInvPODetails WHERE RecordNumber = 1 AND SequenceNumber = ?", {sequence}).toString();
}

double backOrder(Db &db, int sequence)
{
    return db.scalar("SELECT BackOrder FROM tbInvPODetails WHERE RecordNumber = 1 AND SequenceNumber = ?", {sequence}).toDouble();
}

QString orderHeaderStatus(Db &db) { return db.scalar("SELECT OrderStatus FROM tbInvPOHeader WHERE RecordNumber = 1").toString(); }

double onHand(Db &db, const QString &item, const char *column = "OnHand")
{
    return db.scalar(QStringLiteral("SELECT %1 FROM tbInvent WHERE LocationID = ? AND ItemID = ?").arg(QLatin1String(column)),
                     {Loc, item})
        .toDouble();
}

// Every balance equals what its card lines add up to.
void verifyBalancesMatchCards(Db &db) { stockcards::verifyBalancesMatchCards(db, Loc); }

QVariantList cardBalances(Db &db, qint32 record)
{
    QVariantList out;
    for (const Row &r : db.query("SELECT Balance FROM tbInvStockCard WHERE RRecordNumber = ? ORDER BY StockCardID", {record}))
        out << (r.isNull("Balance") ? QVariant() : QVariant(r.number("Balance")));
    return out;
}

// A return of `pieces` of A, as the return screen saves it.
qint32 savedReturn(Db &db, qint32 record, double pieces, bool correction)
{
    testdb::insertRow(db, "tbInvRRHeader", {{"RecordNumber", record}, {"SummaryCode", "RS"}, {"LocationID", Loc}, {"SupplierID", "7"},
                                            {"TransNum", "CM-1"}, {"PONumber", "INV-1"}, {"CorrectionEntry", correction ? 1 : 0}});
    testdb::insertRow(db, "tbInvRRDetails", {{"RecordNumber", record}, {"ItemID", "A"}, {"Quantity", correction ? -pieces : pieces},
                                             {"NetCost", 3}, {"TotalNetCost", pieces * 3}});
    return record;
}

}  // namespace

class TestReceivingPosting : public QObject {
    Q_OBJECT
private slots:
    void posting_data() { testdb::addEngineRows(); }
    // Two lines of one item, an ADS line: each card line carries the
    // balance after it; costs, number, statuses. A report holding an item
    // the location does not keep is refused whole.
    void posting()
    {
        TESTDB_OPEN(db);
        seed(db);
        const qint32 rec = saved(db, receipt({line("A", 2, 3), line("A", 3, 3, false, "L2"), line("B", 1, 4, true)}));
        QCOMPARE(orderStatus(db, 1), QStringLiteral("X"));
        QCOMPARE(receiving::postDocument(db, rec, Ctx), PostOutcome::Posted);
        QCOMPARE(cardBalances(db, rec), (QVariantList{120.0, 150.0, 100.0}));
        QCOMPARE(db.scalar("SELECT SUM(Quantity) FROM tbInvStockCard WHERE RRecordNumber = ?", {rec}).toDouble(), 60.0);
        QCOMPARE(onHand(db, "A"), 150.0);
        QCOMPARE(onHand(db, "B"), 100.0);
        QCOMPARE(onHand(db, "B", "ADSStock"), 10.0);
        QCOMPARE(db.scalar("SELECT PriceStatusIn || PriceStatusOut FROM tbInvent WHERE LocationID = ? AND ItemID = 'A'", {Loc}).toString(),
                 QStringLiteral("NN"));
        // (100 x 2 + 150) / (100 + 50), once for the item's two lines.
        QCOMPARE(db.scalar("SELECT AverageCost FROM tbInvMaster WHERE ItemID = 'A'").toDouble(), 2.3333);
        QCOMPARE(onHand(db, "A", "AverageCost"), 2.3333);
        // A at the central supply takes the master's new average too (every
        // location that keeps it does); its price statuses stay as they were.
        QCOMPARE(db.scalar("SELECT AverageCost FROM tbInvent WHERE LocationID = '20' AND ItemID = 'A'").toDouble(), 2.3333);
        QCOMPARE(db.scalar("SELECT COALESCE(PriceStatusIn, '-') || COALESCE(PriceStatusOut, '-') FROM tbInvent "
                           "WHERE LocationID = '20' AND ItemID = 'A'").toString(),
                 QStringLiteral("--"));
        const Row h = db.queryRow("SELECT Status, RRNumber FROM tbInvRRHeader WHERE RecordNumber = ?", {rec});
        QCOMPARE(h.text("Status"), QStringLiteral("P"));
        QCOMPARE(h.text("RRNumber"), QStringLiteral("RR00001"));
        QCOMPARE(orderStatus(db, 1), QStringLiteral("P"));
        QCOMPARE(orderStatus(db, 2), QStringLiteral("B"));  // 1 of 3 packs came
        QCOMPARE(backOrder(db, 2), 2.0);
        QCOMPARE(orderHeaderStatus(db), QStringLiteral("B"));  // with back order
        verifyBalancesMatchCards(db);

        // The rest of B completes the order; the next number follows.
        const qint32 rest = saved(db, receipt({line("B", 2, 4)}));
        QCOMPARE(receiving::postDocument(db, rest, Ctx), PostOutcome::Posted);
        QCOMPARE(orderStatus(db, 2), QStringLiteral("P"));
        QCOMPARE(orderHeaderStatus(db), QStringLiteral("P"));
        QCOMPARE(db.scalar("SELECT RRNumber FROM tbInvRRHeader WHERE RecordNumber = ?", {rest}).toString(), QStringLiteral("RR00002"));

        // C, kept only at the central supply, refuses the report it is on:
        // A beside it, its costs, the number and the claim all stay as they were.
        Receipt withC = receipt({line("A", 1, 3), line("C", 1, 5)});
        withC.poRecordNumber = 0;
        for (receiving::ReceiptLine &l : withC.lines)
            l.poRecordNumber = 0;
        const qint32 refused = saved(db, withC);
        const auto state = [&] {
            return QVariantList{onHand(db, "A"), db.scalar("SELECT COUNT(*) FROM tbInvStockCard WHERE RRecordNumber = ?", {refused}),
                                db.scalar("SELECT AverageCost FROM tbInvMaster WHERE ItemID = 'A'"),
                                db.scalar("SELECT AverageCost FROM tbInvMaster WHERE ItemID = 'C'"),
                                db.scalar("SELECT COALESCE(Status, '-') || RRNumber FROM tbInvRRHeader WHERE RecordNumber = ?", {refused})};
        };
        const QVariantList before = state();
        QCOMPARE(before.last().toString(), QStringLiteral("-New"));
        try {
            receiving::postDocument(db, refused, Ctx);
            QFAIL("a report holding C was posted");
        } catch (const AppError &e) {
            QCOMPARE(e.description(), inv::notKeptMessage(db, Loc, {"C"}));
            QVERIFY2(e.description().contains(" C ") && e.description().contains("Pharmacy"), qPrintable(e.description()));
        }
        QCOMPARE(state(), before);
        verifyBalancesMatchCards(db);
    }

    // How a line names its order line: by sequence, by item, or (without an
    // order of its own) through the report's order. Each posted receipt of
    // the line counts, across reports: 3 of A's 5 packs, then 2 more.
    void orderLinesReceivedAcrossReports_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("bySequence");
        QTest::addColumn<bool>("ownOrder");
        for (const char *engine : {"sqlite", "postgres"}) {
            const QByteArray e(engine);
            QTest::newRow(e + " by sequence") << QString::fromLatin1(engine) << true << true;
            QTest::newRow(e + " by item") << QString::fromLatin1(engine) << false << true;
            QTest::newRow(e + " through the report's order") << QString::fromLatin1(engine) << false << false;
        }
    }
    void orderLinesReceivedAcrossReports()
    {
        QFETCH(bool, bySequence);
        QFETCH(bool, ownOrder);
        TESTDB_OPEN(db);
        seed(db);
        auto named = [&](receiving::ReceiptLine l) {
            if (bySequence)
                l.poSequence = l.itemId == QLatin1String("A") ? 1 : 2;
            if (!ownOrder)
                l.poRecordNumber = 0;
            return l;
        };
        const qint32 first = saved(db, receipt({named(line("A", 2, 3)), named(line("A", 1, 3, false, "L2")), named(line("B", 3, 4))}));
        QCOMPARE(receiving::postDocument(db, first, Ctx), PostOutcome::Posted);
        QCOMPARE(orderStatus(db, 1), QStringLiteral("B"));
        QCOMPARE(backOrder(db, 1), 2.0);
        QCOMPARE(orderStatus(db, 2), QStringLiteral("P"));
        const qint32 rest = saved(db, receipt({named(line("A", 2, 3))}));
        QCOMPARE(receiving::postDocument(db, rest, Ctx), PostOutcome::Posted);
        QCOMPARE(orderStatus(db, 1), QStringLiteral("P"));
        QCOMPARE(backOrder(db, 1), 0.0);
        QCOMPARE(orderHeaderStatus(db), QStringLiteral("P"));
    }

    void countAfterNow_data() { testdb::addEngineRows(); }
    // A count dated after now keeps OnHand; the card says so.
    void countAfterNow()
    {
        TESTDB_OPEN(db);
        seed(db, QDateTime::currentDateTime().addDays(1));
        const qint32 rec = saved(db, receipt({line("A", 2, 3)}));
        QCOMPARE(receiving::postDocument(db, rec, Ctx), PostOutcome::Posted);
        QCOMPARE(onHand(db, "A"), 100.0);
        QCOMPARE(cardBalances(db, rec), (QVariantList{100.0}));
    }

    void correction_data() { testdb::addEngineRows(); }
    // A correction of 10 packs at 5.00 stores -10 and -5, keeps the number it
    // corrects, moves stock back and leaves the master costs.
    void correction()
    {
        TESTDB_OPEN(db);
        seed(db);
        const qint32 original = saved(db, receipt({line("A", 10, 5)}));
        QCOMPARE(receiving::postDocument(db, original, Ctx), PostOutcome::Posted);
        const double average = db.scalar("SELECT AverageCost FROM tbInvMaster WHERE ItemID = 'A'").toDouble();

        Receipt c = receipt({line("A", 10, 5)});
        c.correction = true;
        c.correctedRecordNumber = original + 100;  // no such posted report
        QVERIFY_THROWS_EXCEPTION(AppError, receiving::saveReceipt(db, c, Ctx));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvRRHeader WHERE RecordNumber > 2").toInt(), 1);

        c.correctedRecordNumber = original;
        c.lines[0].quantity = -10;  // a typed sign changes nothing
        receiving::saveReceipt(db, c, Ctx);
        const Row d = db.queryRow("SELECT Quantity, NetCost, TotalNetCost FROM tbInvRRDetails WHERE RecordNumber = ?", {c.recordNumber});
        QCOMPARE(d.number("Quantity"), -10.0);
        QCOMPARE(d.number("NetCost"), -5.0);
        QCOMPARE(d.number("TotalNetCost"), -500.0);
        const Row h = db.queryRow("SELECT RRNumber, OldRecordNumber, CorrectionEntry FROM tbInvRRHeader WHERE RecordNumber = ?",
                                  {c.recordNumber});
        QCOMPARE(h.text("RRNumber"), QStringLiteral("RR00001"));
        QCOMPARE(h.integer("OldRecordNumber"), qint64(original));
        QCOMPARE(h.integer("CorrectionEntry"), 1);

        db.exec("UPDATE tbInvent SET PriceStatusIn = NULL, PriceStatusOut = NULL");
        QCOMPARE(receiving::postDocument(db, c.recordNumber, Ctx), PostOutcome::Posted);
        QCOMPARE(onHand(db, "A"), 100.0);
        QCOMPARE(db.scalar("SELECT PriceStatusIn || PriceStatusOut FROM tbInvent WHERE LocationID = ? AND ItemID = 'A'", {Loc}).toString(),
                 QStringLiteral("NN"));
        QCOMPARE(db.scalar("SELECT AverageCost FROM tbInvMaster WHERE ItemID = 'A'").toDouble(), average);
        QCOMPARE(db.scalar("SELECT RRNumber FROM tbInvRRHeader WHERE RecordNumber = ?", {c.recordNumber}).toString(),
                 QStringLiteral("RR00001"));
        QCOMPARE(db.scalar("SELECT LastNumber FROM tbInvDocCounter WHERE DocKind = 'RR'").toInt(), 1);
        // Nothing of the order is received any more.
        QCOMPARE(orderStatus(db, 1), QStringLiteral("B"));
        verifyBalancesMatchCards(db);
    }

    void returns_data() { testdb::addEngineRows(); }
    // A return takes pieces off OnHand; its correction puts them back.
    void returns()
    {
        TESTDB_OPEN(db);
        seed(db);
        // Invoice INV-1 delivered the 30 pieces of A the return gives back.
        testdb::insertRow(db, "tbInvRRHeader", {{"RecordNumber", 40}, {"SummaryCode", "PU"}, {"Status", "P"}, {"LocationID", Loc},
                                                {"SupplierID", "7"}, {"TransNum", "INV-1"}});
        testdb::insertRow(db, "tbInvRRDetails", {{"RecordNumber", 40}, {"ItemID", "A"}, {"Quantity", 3}, {"Packing", 10}});
        QCOMPARE(receiving::postDocument(db, savedReturn(db, 50, 30, false), Ctx), PostOutcome::Posted);
        QCOMPARE(onHand(db, "A"), 70.0);
        QCOMPARE(db.scalar("SELECT SummaryCode FROM tbInvStockCard WHERE RRecordNumber = 50").toString(), QStringLiteral("RS"));
        QCOMPARE(receiving::postDocument(db, savedReturn(db, 51, 30, true), Ctx), PostOutcome::Posted);
        QCOMPARE(onHand(db, "A"), 100.0);
        QCOMPARE(orderStatus(db, 1), QStringLiteral("U"));
        verifyBalancesMatchCards(db);
    }

    void failureAtTheLastStatement_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("correction");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "report") << false;
            testdb::newEngineRow(e, "correction") << true;
        }
    }
    // The last write fails: nothing changed, the report still pending and
    // listed, the error shown.
    void failureAtTheLastStatement()
    {
        QFETCH(bool, correction);
        TESTDB_OPEN(db);
        seed(db);
        qint32 rec = saved(db, receipt({line("A", 2, 3), line("B", 1, 4, true)}));
        if (correction) {
            QCOMPARE(receiving::postDocument(db, rec, Ctx), PostOutcome::Posted);
            Receipt c = receipt({line("A", 1, 3)});
            c.correction = true;
            c.correctedRecordNumber = rec;
            receiving::saveReceipt(db, c, Ctx);
            rec = c.recordNumber;
        }
        const double a = onHand(db, "A"), ads = onHand(db, "B", "ADSStock");
        const int cards = db.scalar("SELECT COUNT(*) FROM tbInvStockCard").toInt();
        const QString statusA = orderStatus(db, 1);
        // The last write: the number (a report), the order lines (a correction).
        receiving::PostingStepHook failing(correction ? receiving::PostingStep::OrderLines : receiving::PostingStep::ReportNumber,
                                           [] { throw AppError(AppError::DatabaseErrorNumber, "test", "disk full"); });
        testdb::MessageLog log(QMessageBox::Yes);
        QVERIFY(!receiving::PostDocument(db, rec, Ctx));
        QCOMPARE(log.texts().last(), QStringLiteral("disk full"));
        QVERIFY(db.scalar("SELECT Status FROM tbInvRRHeader WHERE RecordNumber = ?", {rec}).isNull());
        QCOMPARE(onHand(db, "A"), a);
        QCOMPARE(onHand(db, "B", "ADSStock"), ads);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvStockCard").toInt(), cards);
        QCOMPARE(orderStatus(db, 1), statusA);
        verifyBalancesMatchCards(db);
    }

    void refusals_data() { testdb::addEngineRows(); }
    // Posted elsewhere meanwhile: posting and delete refused; a document
    // gone posts nothing; No to the question writes nothing.
    void refusals()
    {
        TESTDB_OPEN(db);
        seed(db);
        const qint32 rec = saved(db, receipt({line("A", 2, 3)}));
        {
            testdb::MessageLog no(QMessageBox::No);
            QVERIFY(!receiving::PostDocument(db, rec, Ctx));
            QVERIFY(db.scalar("SELECT Status FROM tbInvRRHeader WHERE RecordNumber = ?", {rec}).isNull());
        }
        QCOMPARE(receiving::postDocument(db, rec, Ctx), PostOutcome::Posted);
        QCOMPARE(receiving::postDocument(db, rec, Ctx), PostOutcome::AlreadyPosted);
        QCOMPARE(receiving::postDocument(db, rec + 1, Ctx), PostOutcome::Gone);
        testdb::MessageLog log(QMessageBox::Yes);
        QVERIFY(!receiving::PostDocument(db, rec, Ctx));
        QCOMPARE(log.shown.last().text, QStringLiteral("The selected RR has already been posted."));
        QCOMPARE(log.shown.last().title, QStringLiteral("Message"));
        QVERIFY_THROWS_EXCEPTION(AppError, receiving::deleteDocument(db, rec, Ctx));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvRRDetails WHERE RecordNumber = ?", {rec}).toInt(), 1);
        QCOMPARE(orderStatus(db, 1), QStringLiteral("B"));
    }

    void twoWorkstationsPostOneReport_data() { testdb::addEngineRows(); }
    void twoWorkstationsPostOneReport()
    {
        TESTDB_OPEN(db);
        seed(db);
        const qint32 rec = saved(db, receipt({line("A", 2, 3), line("B", 1, 4)}));
        QList<PostOutcome> outcomes;
        QMutex m;
        const QStringList errors = testconcurrent::runAtOnce(2, [&](int) {
            Db mine = Db::open(db.spec());
            const PostOutcome o = receiving::postDocument(mine, rec, Ctx);
            QMutexLocker lock(&m);
            outcomes << o;
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" / ")));
        QCOMPARE(outcomes.count(PostOutcome::Posted), 1);
        QCOMPARE(outcomes.count(PostOutcome::AlreadyPosted), 1);
        QCOMPARE(onHand(db, "A"), 120.0);
        verifyBalancesMatchCards(db);
    }

    void eightReportsAtOnce_data() { testdb::addEngineRows(); }
    // Shared items in random orders: no deadlock, balances equal card sums.
    void eightReportsAtOnce()
    {
        TESTDB_OPEN(db);
        seed(db);
        QVector<qint32> records;
        for (int i = 0; i < 8; ++i) {
            QVector<receiving::ReceiptLine> lines{line("A", 1, 3), line("B", 1, 3), line("K", 1, 3), line("P", 1, 3, i % 2 == 1)};
            std::shuffle(lines.begin(), lines.end(), *QRandomGenerator::global());
            records << saved(db, receipt(lines));
        }
        const QStringList errors = testconcurrent::runAtOnce(8, [&](int n) {
            Db mine = Db::open(db.spec());
            if (receiving::postDocument(mine, records[n], Ctx) != PostOutcome::Posted)
                throw AppError(0, "test", "not posted");
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" / ")));
        QCOMPARE(onHand(db, "A"), 180.0);
        QSet<QString> numbers;
        for (const Row &r : db.query("SELECT RRNumber FROM tbInvRRHeader WHERE RecordNumber > 2"))
            numbers.insert(r.text("RRNumber"));
        QCOMPARE(numbers.size(), 8);
        verifyBalancesMatchCards(db);
    }

    void stockRowsHeldBeforeTheCosts_data() { testdb::addEngineRows(); }
    // The costs write the master and stock rows of the report's items: by
    // then the posting holds them all, taken in key order, so a workstation
    // posting the same items in another order waits instead of deadlocking.
    void stockRowsHeldBeforeTheCosts()
    {
        TESTDB_OPEN(db);
        if (db.engine() != Engine::PostgreSQL)
            QSKIP("SQLite's writer holds the whole database from the transaction's start.");
        seed(db);
        const qint32 rec = saved(db, receipt({line("B", 1, 3), line("A", 2, 3)}));
        QStringList free;
        bool asked = false;
        receiving::PostingStepHook whileCosting(receiving::PostingStep::Costs, [&] {
            asked = true;
            Db other = Db::open(db.spec());
            for (const char *item : {"A", "B", "C"}) {
                Transaction t(other);
                try {
                    other.query("SELECT ItemID FROM tbInvMaster WHERE ItemID = ? FOR UPDATE NOWAIT", {item});
                    free << QString("master ") + item;
                } catch (const AppError &) {
                }
            }
            for (const auto &[location, item] : {std::pair{Loc, "A"}, {Loc, "B"}, {QString("20"), "A"}, {QString("20"), "B"},
                                                 {QString("30"), "A"}, {QString("20"), "C"}}) {
                Transaction t(other);
                try {
                    other.query("SELECT ItemID FROM tbInvent WHERE LocationID = ? AND ItemID = ? FOR UPDATE NOWAIT", {location, item});
                    free << location + " " + item;
                } catch (const AppError &) {
                }
            }
        });
        QCOMPARE(receiving::postDocument(db, rec, Ctx), PostOutcome::Posted);
        QVERIFY(asked);
        // The report's items in the master and at every location that keeps
        // them (their averages are written too); C, not on the report, stays
        // free.
        QCOMPARE(free, (QStringList{"master C", "20 C"}));
    }

    void reportsAtTwoLocationsAtOnce_data() { testdb::addEngineRows(); }
    // Receipts of the same items at two locations at once, each writing the
    // items' averages at both: every posting takes the rows in one key order,
    // so none deadlocks; every location ends at the master's average.
    void reportsAtTwoLocationsAtOnce()
    {
        TESTDB_OPEN(db);
        seed(db);
        QVector<qint32> records;
        for (int i = 0; i < 8; ++i) {
            QVector<receiving::ReceiptLine> lines{line("A", 1, 3 + i), line("B", 1, 3)};
            std::shuffle(lines.begin(), lines.end(), *QRandomGenerator::global());
            Receipt r = receipt(lines);
            if (i % 2 == 1) {
                r.locationId = "20";
                r.poRecordNumber = 0;
                for (receiving::ReceiptLine &l : r.lines)
                    l.poRecordNumber = 0;
            }
            records << saved(db, r);
        }
        const QStringList errors = testconcurrent::runAtOnce(8, [&](int n) {
            Db mine = Db::open(db.spec());
            if (receiving::postDocument(mine, records[n], Ctx) != PostOutcome::Posted)
                throw AppError(0, "test", "not posted");
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" / ")));
        QCOMPARE(onHand(db, "A"), 140.0);
        QCOMPARE(db.scalar("SELECT OnHand FROM tbInvent WHERE LocationID = '20' AND ItemID = 'A'").toDouble(), 90.0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvent t JOIN tbInvMaster m ON m.ItemID = t.ItemID "
                           "WHERE t.ItemID IN ('A', 'B') AND t.AverageCost <> m.AverageCost")
                     .toInt(),
                 0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvent WHERE ItemID IN ('A', 'B')").toInt(), 5);
        verifyBalancesMatchCards(db);
    }

    void saves_data() { testdb::addEngineRows(); }
    // A failure at the tenth line keeps nothing; a re-save keeps the number,
    // replaces lines, holds and kit rows; a dropped line releases its order
    // line only when no kept line holds it.
    void saves()
    {
        TESTDB_OPEN(db);
        seed(db);
        QVector<receiving::ReceiptLine> ten;
        for (int i = 0; i < 10; ++i)
            ten << line("A", 1, 3, false, QStringLiteral("L%1").arg(i));
        ten[9].listCost = qQNaN();
        Receipt bad = receipt(ten);
        try {
            receiving::saveReceipt(db, bad, Ctx);
            QFAIL("a line without a list cost was saved");
        } catch (const AppError &e) {
            QVERIFY2(e.description().contains(QStringLiteral("Line 10")), qPrintable(e.description()));
        }
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvRRHeader WHERE RecordNumber > 2").toInt(), 0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvRRDetails WHERE RecordNumber > 2").toInt(), 0);
        QCOMPARE(orderStatus(db, 1), QStringLiteral("U"));

        Receipt r = receipt({line("A", 1, 3), line("A", 2, 3, false, "L2"), line("B", 1, 3)});
        r.lines[0].kit = true;
        receiving::saveReceipt(db, r, Ctx);
        const qint32 rec = r.recordNumber;
        QCOMPARE(orderStatus(db, 2), QStringLiteral("X"));
        // Second save: B dropped, one lot of A dropped while the other keeps it.
        r.lines[1].dropped = true;
        r.lines[2].dropped = true;
        r.lines[0].quantity = 4;
        receiving::saveReceipt(db, r, Ctx);
        QCOMPARE(r.recordNumber, rec);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvRRHeader WHERE RecordNumber > 2").toInt(), 1);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvRRDetails WHERE RecordNumber = ?", {rec}).toInt(), 1);
        QCOMPARE(orderStatus(db, 1), QStringLiteral("X"));
        QCOMPARE(orderStatus(db, 2), QStringLiteral("U"));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvKitConvert WHERE RecordNumber = ?", {rec}).toInt(), 1);
        QCOMPARE(db.scalar("SELECT QtyPacks FROM tbInvKitConvert WHERE RecordNumber = ?", {rec}).toDouble(), 4.0);
        // Delete: lines released, kit rows gone.
        receiving::deleteDocument(db, rec, Ctx);
        QCOMPARE(orderStatus(db, 1), QStringLiteral("U"));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvKitConvert").toInt(), 0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvRRDetails WHERE RecordNumber > 2").toInt(), 0);

        // A new report's dropped line held nothing: the line another report
        // holds stays held.
        saved(db, receipt({line("A", 1, 3)}));
        Receipt other = receipt({line("A", 1, 3), line("B", 1, 3)});
        other.lines[0].dropped = true;
        receiving::saveReceipt(db, other, Ctx);
        QCOMPARE(orderStatus(db, 1), QStringLiteral("X"));
        QCOMPARE(orderStatus(db, 2), QStringLiteral("X"));
    }

    void nafuHoldsBySequence_data() { testdb::addEngineRows(); }
    // At NAFU a line naming its order line by sequence holds that line only;
    // a line without one holds every open line of its item. Posting marks
    // the line by its sequence.
    void nafuHoldsBySequence()
    {
        TESTDB_OPEN(db);
        seed(db);
        testdb::insertRow(db, "tbInvPODetails", {{"RecordNumber", 1}, {"SequenceNumber", 3}, {"PONumber", "PO1"}, {"ItemID", "A"},
                                                 {"Quantity", 2}, {"Packing", 10}, {"OrderStatus", "U"}});
        const receiving::PostingContext nafu{QStringLiteral("EMP1"), SiteProfile::of(QStringLiteral("NAFU")).marksOrderLinesBySequence};
        Receipt r = receipt({line("A", 2, 3)});
        r.lines[0].poSequence = 3;
        receiving::saveReceipt(db, r, nafu);
        QCOMPARE(orderStatus(db, 3), QStringLiteral("X"));
        QCOMPARE(orderStatus(db, 1), QStringLiteral("U"));
        QCOMPARE(receiving::postDocument(db, r.recordNumber, nafu), PostOutcome::Posted);
        QCOMPARE(orderStatus(db, 3), QStringLiteral("P"));
        QCOMPARE(orderStatus(db, 1), QStringLiteral("U"));

        Receipt any = receipt({line("B", 1, 3)});
        any.lines[0].poSequence = 0;
        receiving::saveReceipt(db, any, nafu);
        QCOMPARE(orderStatus(db, 2), QStringLiteral("X"));
    }

    void eightWorkstationsSaving_data() { testdb::addEngineRows(); }
    void eightWorkstationsSaving()
    {
        TESTDB_OPEN(db);
        seed(db);
        QList<qint32> numbers;
        QMutex m;
        const QStringList errors = testconcurrent::runAtOnce(8, [&](int) {
            Db mine = Db::open(db.spec());
            Receipt r = receipt({line("A", 1, 3)});
            receiving::saveReceipt(mine, r, Ctx);
            QMutexLocker lock(&m);
            numbers << r.recordNumber;
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" / ")));
        QCOMPARE(QSet<qint32>(numbers.begin(), numbers.end()).size(), 8);
    }

    void afterPosting_data() { testdb::addEngineRows(); }
    // A failing conversion stays pending and says why (the list's side
    // says it: the conversion itself shows nothing); a kit breaks once.
    void afterPosting()
    {
        TESTDB_OPEN(db);
        seed(db);
        db.exec("UPDATE tbInvent SET TransCode = 'P' WHERE LocationID = ? AND ItemID = 'A'", {Loc});
        db.exec("UPDATE tbInvMaster SET KitID = '1' WHERE ItemID = 'K'");
        testdb::insertRow(db, "tbInvKit", {{"KitID", "1"}, {"Kit", "Set"}});
        testdb::insertRow(db, "tbInvKitItem", {{"KitID", "1"}, {"ItemID", "B"}, {"Quantity", 2}});
        Receipt r = receipt({line("A", 1, 3), line("K", 1, 3)});
        r.lines[0].transfer = true;
        r.lines[1].kit = true;
        receiving::saveReceipt(db, r, Ctx);
        QCOMPARE(receiving::postDocument(db, r.recordNumber, Ctx), PostOutcome::Posted);
        {
            receiving::PostingStepHook failing(receiving::PostingStep::Conversion, [] {
                throw AppError(AppError::DatabaseErrorNumber, "test", "conversion refused");
            });
            testdb::MessageLog log(QMessageBox::Yes);
            const QVector<receiving::TransferConversion> pending = receiving::pendingConversions(db, r.recordNumber);
            QCOMPARE(pending.size(), 1);
            QCOMPARE(pending.first().pieces, 10.0);  // 1 pack of 10
            QVERIFY_THROWS_EXCEPTION(AppError, receiving::convertPendingItem(db, r.recordNumber, pending.first()));
            QVERIFY(log.shown.isEmpty());
            receiving::ConvertTransferItems(db, r.recordNumber);
            QCOMPARE(log.texts().last(), QStringLiteral("conversion refused"));
            QVERIFY(db.scalar("SELECT Status FROM tbinvItemTransfer").isNull());
        }
        testdb::MessageLog log(QMessageBox::Yes);
        receiving::ConvertTransferItems(db, r.recordNumber);
        QCOMPARE(log.texts().last(), QStringLiteral("Items transferred successfully!"));
        QCOMPARE(db.scalar("SELECT Status FROM tbinvItemTransfer").toString(), QStringLiteral("P"));
        QCOMPARE(onHand(db, "A"), 100.0);
        QCOMPARE(onHand(db, "P"), 110.0);
        QVERIFY(receiving::SaveKit(db, r.recordNumber));
        QVERIFY(receiving::SaveKit(db, r.recordNumber));
        QCOMPARE(onHand(db, "K"), 100.0);
        QCOMPARE(onHand(db, "B"), 120.0);
        verifyBalancesMatchCards(db);
    }

    // A kit's list cost of a pack is spread over its members' pieces
    // exactly: 30.00 over 7 is 4.2857..., not 4.
    void kitCostSpread_data() { testdb::addEngineRows(); }
    void kitCostSpread()
    {
        TESTDB_OPEN(db);
        seed(db);
        db.exec("UPDATE tbInvMaster SET KitID = '1' WHERE ItemID = 'K'");
        testdb::insertRow(db, "tbInvKit", {{"KitID", "1"}, {"Kit", "Set"}});
        testdb::insertRow(db, "tbInvKitItem", {{"KitID", "1"}, {"ItemID", "B"}, {"Quantity", 7}});
        Receipt r = receipt({line("K", 1, 3)});
        r.lines[0].kit = true;
        receiving::saveReceipt(db, r, Ctx);
        QCOMPARE(receiving::postDocument(db, r.recordNumber, Ctx), PostOutcome::Posted);
        testdb::MessageLog log(QMessageBox::Yes);
        QVERIFY(receiving::SaveKit(db, r.recordNumber));
        const double listCost = db.scalar("SELECT ListCost FROM tbInvent WHERE LocationID = ? AND ItemID = 'B'", {Loc}).toDouble();
        QCOMPARE(qRound64(listCost * 1e6), qRound64(30.0 / 7 * 1e6));
    }

    void lineCost_data()
    {
        QTest::addColumn<QStringList>("boxes");  // list cost, qty, packing, disc, add disc, VAT, deal 1, deal 2
        QTest::addColumn<bool>("vatInclusive");
        QTest::addColumn<bool>("gexo");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("net");
        QTest::newRow("worked example") << QStringList{"100", "22", "10", "10", "5", "12", "10", "1"} << false << false
                                        << "2011.00000" << "9.16363636363636";
        // A discount alone: the net of one piece is the discounted cost.
        QTest::newRow("discount") << QStringList{"25.50", "5", "1", "5", "", "", "", ""} << false << false << "121.12500"
                                  << "24.225";
        QTest::newRow("deal below one group") << QStringList{"10", "5", "1", "", "", "", "10", "1"} << false << false
                                              << "50.00000" << "10.00";
        QTest::newRow("deal adding to 0") << QStringList{"10", "5", "1", "", "", "", "-1", "1"} << false << false << "0.00000"
                                          << "0.00";
        QTest::newRow("VAT inclusive") << QStringList{"100", "2", "10", "", "", "12", "", ""} << true << false << "200.00000"
                                       << "10.00";
        QTest::newRow("GEXO") << QStringList{"100", "2", "10", "", "", "", "", ""} << false << true << "200.0000000000" << "10.00";
        QTest::newRow("empty boxes") << QStringList{"", "", "", "", "", "", "", ""} << false << false << "0.00000" << "0.00";
        QTest::newRow("text") << QStringList{"12abc", "3", "0", "", "", "", "", ""} << false << false << "0.00000" << "0.00";
    }
    void lineCost()
    {
        QFETCH(QStringList, boxes);
        QFETCH(bool, vatInclusive);
        QFETCH(bool, gexo);
        const receiving::LineCost c = receiving::ComputeLineCost(
            {boxes[0], boxes[1], boxes[2], boxes[3], boxes[4], boxes[5], boxes[6], boxes[7], vatInclusive, gexo});
        QTEST(c.totalCost, "total");
        QTEST(c.netCost, "net");
    }

    void lineChecks_data() { testdb::addEngineRows(); }
    // Dropped lines leave the total, the lot check and the duplicate check;
    // they still count as entries.
    void lineChecks()
    {
        TESTDB_OPEN(db);
        seed(db);
        db.exec("UPDATE tbInvMaster SET WithLotNumber = 1");
        ListGrid grid;
        const auto &columns = receiving::receiptColumns();
        columns.applyTo(grid);
        inv::LineEntry lines(&grid);
        lines.setDeletedMark(col::Dropped);
        QLineEdit total;
        lines.addTotal(&total, col::TotalCost, receiving::GrandTotalFormat);
        receiving::ReceiptLine dropped = line("A", 1, 3, false, "");
        dropped.dropped = true;
        columns.append(grid, dropped);
        lines.refresh();
        QVERIFY(receiving::TheresEntry(grid));
        QCOMPARE(total.text(), QStringLiteral("0.00000"));
        QCOMPARE(receiving::CheckLotAndExpiry(db, grid), 0);
        columns.append(grid, line("B", 1, 3, false, ""));
        columns.append(grid, line("A", 100, 30));
        grid.setCurrentCell(3, 0);
        lines.refresh();
        QCOMPARE(total.text(), QStringLiteral("30,030.00000"));
        QCOMPARE(receiving::ShowLineCounter(grid), QStringLiteral("3/3"));
        testdb::MessageLog log;
        QCOMPARE(receiving::CheckLotAndExpiry(db, grid), 2);
        QCOMPARE(log.texts(), QStringList{"No LOT # for item # 2."});
        QVERIFY(!receiving::IsDuplicateLine(grid, "A", col::Item));
        QVERIFY(receiving::IsDuplicateLine(grid, "B", col::Item));
    }
    // Print from the list: the template by kind (the short form when "Print
    // Short" is ticked), filled for the selected document only.
    void printByKind_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("shortForm");
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("listed");  // the fixture's pending report is listed with the receipts
        for (const QString &e : testdb::engines()) {
            const QByteArray en = e.toLatin1();
            QTest::newRow(en + " receipt") << e << "PU" << false << "RRFormNew.rpt" << "INV-2" << "INV-1" << 3;
            QTest::newRow(en + " receipt, short") << e << "PU" << true << "RRFormNew_Short.rpt" << "INV-2" << "INV-1" << 3;
            QTest::newRow(en + " return") << e << "RS" << false << "rptReturnByDocument.rpt" << "CM-2" << "CM-1" << 2;
        }
    }
    void printByKind()
    {
        QFETCH(QString, kind);
        QFETCH(bool, shortForm);
        QFETCH(QString, templateName);
        QFETCH(QString, shown);
        QFETCH(QString, other);
        QFETCH(int, listed);
        TESTDB_OPEN(db);
        seed(db);
        QVERIFY(signedin::signInTestUser(db));
        const auto cleanup = qScopeGuard([] { signedin::signOut(); });
        modInventory::LoadInventoryTypeAccess();  // as start-up does: an inventory user sees every type
        db.exec("INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES (?, ?)", {modInventory::CurrentUser->EmployeeCode, Loc});
        saved(db, receipt({line("A", 2, 3)}));
        Receipt second = receipt({line("B", 1, 4)});
        second.docNum = "INV-2";
        saved(db, second);
        savedReturn(db, 50, 4, false);
        savedReturn(db, 51, 6, false);
        db.exec("UPDATE tbInvRRHeader SET TransNum = 'CM-2' WHERE RecordNumber = 51");
        db.exec("UPDATE tbInvRRDetails SET ItemID = 'B' WHERE RecordNumber = 51");

        frmRRHeader list;
        list.setSummaryCode(kind);
        list.ensureLoaded();
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list, testwait::CeilingMs));
        list.loadList();
        QCOMPARE(list.grid()->rows(), 1 + listed);
        int row = 1;
        while (row < list.grid()->rows() && list.grid()->text(row, 3) != shown)
            ++row;
        QVERIFY2(row < list.grid()->rows(), qPrintable(shown + " is not listed"));
        list.grid()->setCurrentCell(row, 1);
        QCOMPARE(list.currentText(3), shown);
        list.check("chkShort")->setChecked(shortForm);
        testdb::MessageLog log;
        list.button(2)->click();
        QVERIFY2(log.shown.isEmpty(), qPrintable(log.texts().join(" / ")));
        QVERIFY(modInventory::CurrentReport);
        QCOMPARE(QFileInfo(modInventory::CurrentReport->name()).fileName(), templateName);
        const auto doc = modInventory::CurrentReport->fill(modInventory::Conn());
        QVERIFY(doc);
        const QString texts = testreport::documentTexts(*doc).join("|");
        QVERIFY2(texts.contains(shown) && texts.contains("Item B"), qPrintable(texts));
        QVERIFY2(!texts.contains(other) && !texts.contains("INV-P") && !texts.contains("Item A"), qPrintable(texts));
    }
};

INV_TEST_MAIN(TestReceivingPosting)
#include "tst_receivingposting.moc"
