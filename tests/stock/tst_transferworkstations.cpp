// Transfers saved and posted by two or eight workstations at once, and
// what a workstation killed half-way leaves behind.

#include "common/concurrent.h"
#include "common/killedworkstation.h"
#include "common/refusal.h"
#include "common/stockcards.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "common/transferdocs.h"
#include "common/transferfixture.h"
#include "platform/apperror.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "platform/procedures/procedures.h"
#include "stock/transferpost.h"
#include "stock/transfersave.h"

#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <limits>

using namespace inv;
using namespace transferdocs;
using stock::Transfer;
using stock::TransferLine;
using stock::TransferPostOutcome;

// Each test opens and seeds a database for one engine row, saves its transfers through one
// connection and then lets other connections or a child process work on the same records.
// Afterwards it reads the outcomes, the document status, the on-hand figures and the stock cards
// back through the first connection. The arithmetic rests on the seeded stock, such as 30 of A1
// and 12 of B2 at location 10 and 5 of A1 at location 11, so a change to the seed changes the
// expected numbers here.
class TestTransferWorkstations : public QObject {
    Q_OBJECT

private slots:
    // Two workstations posting one transfer: one posts. A save and a
    // posting of it at once: one wins, and the other changes nothing.
    void twoWorkstationsOneTransfer_data() { testdb::addEngineRows(); }
    void twoWorkstationsOneTransfer()
    {
        TESTDB_OPEN(db);
        seed(db);
        const qint32 record = saved(db, transfer("11", "A1 4, 1001 2"));
        QList<TransferPostOutcome> outcomes;
        QMutex m;
        QStringList errors = testconcurrent::runAtOnce(2, [&](int) {
            // Each worker opens its own connection from the shared spec, so the two postings meet
            // in the database and not inside one connection.
            Db mine = Db::open(db.spec());
            const TransferPostOutcome o = post(mine, record);
            // The lock is taken only after the posting has returned. Held any earlier, it would
            // make the workers post one after the other and the race would be gone.
            QMutexLocker lock(&m);
            outcomes << o;
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" / ")));
        // The loser must come back with AlreadyPosted and not with an error, which is why the
        // error list is checked as empty first.
        QCOMPARE(outcomes.count(TransferPostOutcome::Posted), 1);
        QCOMPARE(outcomes.count(TransferPostOutcome::AlreadyPosted), 1);
        // 30 less the 4 of the one posting is 26; a second posting would have left 22.
        QCOMPARE(onHand(db, "10", "A1"), 26.0);
        verifyBalancesMatchCards(db);

        Transfer edited = transfer("11", "B2 1");
        edited.documentNumber = "WD-0200";
        edited.recordNumber = saved(db, edited);
        // Only the copy in memory changes here. The stored line keeps its quantity of 1 until the
        // second worker saves, so the quantity posted tells which worker came first.
        edited.lines[0].quantity = 5;
        errors = testconcurrent::runAtOnce(2, [&](int n) {
            Db mine = Db::open(db.spec());
            if (n == 0)
                post(mine, edited.recordNumber);
            else
                saved(mine, edited);
        });
        // Either the edit came first and 5 was posted, or the posting and the edit was refused.
        const double left = onHand(db, "10", "B2");
        // B2 starts at 12, so posting the edited 5 leaves 7 and posting the stored 1 leaves 11.
        if (errors.isEmpty())
            QCOMPARE(left, 7.0);
        else {
            // The whole list is compared, so there must be exactly one error and it must be the
            // refusal of the edit. A deadlock, or a failure of the posting itself, would fail
            // here.
            QCOMPARE(errors, QStringList{stock::TransferAlreadyPosted});
            QCOMPARE(left, 11.0);
        }
        // The document ends posted in either order, because an edit that wins only changes what is
        // posted.
        QCOMPARE(status(db, edited.recordNumber), QString("P"));
        verifyBalancesMatchCards(db);
    }
    // Eight workstations posting transfers of shared items in random
    // orders, to and from the same locations: no deadlock, balances equal cards.
    void eightWorkstationsPosting_data() { testdb::addEngineRows(); }
    void eightWorkstationsPosting()
    {
        TESTDB_OPEN(db);
        seed(db);
        QVector<qint32> records;
        // Even numbers send A1 and B2 to location 12, numbers 1 and 5 send all four items to 11,
        // and numbers 3 and 7 send from 11 back to 10. Saving is done here one by one, so that
        // only the postings compete.
        for (int i = 0; i < 8; ++i) {
            QStringList lines{"A1 1", "B2 1", "1001 1", "1003 1"};
            // The shuffle gives each document its own line order, so postings that took their rows
            // in line order could block each other crosswise.
            std::shuffle(lines.begin(), lines.end(), *QRandomGenerator::global());
            Transfer t = transfer(i % 2 ? "11" : "12", lines.join(','));
            if (t.targetId == "12")  // the operating room keeps A1 and B2 only
                t.lines.removeIf([](const TransferLine &l) { return l.itemId != "A1" && l.itemId != "B2"; });
            // Such a number is always odd, so its target was 11 and the filter for location 12
            // above has not touched its lines.
            if (i % 4 == 3) {  // the other way round
                t.sourceId = "11";
                t.targetId = "10";
                t.lines.removeIf([](const TransferLine &l) { return l.itemId == "B2"; });
            }
            records << saved(db, t);
        }
        const QStringList errors = testconcurrent::runAtOnce(8, [&](int n) {
            Db mine = Db::open(db.spec());
            // The outcome is turned into an exception so that it reaches the error list, since the
            // worker has no other way to report it.
            if (post(mine, records[n]) != TransferPostOutcome::Posted)
                throw AppError(0, "test", "not posted");
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" / ")));
        // Six transfers take one A1 each from location 10 and two bring one back, which gives 26.
        // At location 11 numbers 1 and 5 add one each and 3 and 7 take one each, so it stays at 5.
        QCOMPARE(onHand(db, "10", "A1"), 30.0 - 6 + 2);
        QCOMPARE(onHand(db, "11", "A1"), 5.0 + 2 - 2);
        verifyBalancesMatchCards(db);
    }
    // Eight workstations at once, each saving a new transfer of the same
    // items, lines in its own order, posting it and then its neighbour's:
    // every document numbered once and posted once with all its lines, and
    // every balance its card's.
    void eightWorkstationsSavingAndPosting_data() { testdb::addEngineRows(); }
    void eightWorkstationsSavingAndPosting()
    {
        TESTDB_OPEN(db);
        seed(db);
        constexpr int Workstations = 8;
        // Zero marks a workstation that has not saved yet; its neighbour reads it that way below.
        QVector<qint32> records(Workstations, 0);
        QList<TransferPostOutcome> outcomes;
        QMutex m;
        const QStringList errors = testconcurrent::runAtOnce(Workstations, [&](int n) {
            Db mine = Db::open(db.spec());
            QStringList lines{"A1 1", "B2 1", "1001 1", "1003 1"};
            std::shuffle(lines.begin(), lines.end(), *QRandomGenerator::global());
            Transfer t = transfer("11", lines.join(','));
            t.documentNumber = "New";
            const qint32 record = saved(mine, t);
            {
                // The lock covers only the shared list and is released before the posting, so that
                // the postings can still overlap.
                QMutexLocker lock(&m);
                records[n] = record;
            }
            QList<TransferPostOutcome> mineOutcomes{post(mine, record)};
            qint32 next = 0;
            {
                QMutexLocker lock(&m);
                // The remainder closes the ring: workstation 7 looks at the record of workstation
                // 0.
                next = records[(n + 1) % Workstations];
            }
            // The neighbour may still be saving, and then there is nothing to post. The number of
            // outcomes therefore varies between 8 and 16 from run to run.
            if (next != 0)
                mineOutcomes << post(mine, next);
            QMutexLocker lock(&m);
            outcomes << mineOutcomes;
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" / ")));
        // The set drops duplicates, so a size of 8 means that no two workstations were given the
        // same record.
        QCOMPARE(QSet<qint32>(records.begin(), records.end()).size(), Workstations);
        QCOMPARE(outcomes.count(TransferPostOutcome::Posted), Workstations);
        // Whatever is not one of the 8 postings must be AlreadyPosted. If five workstations found
        // their neighbour's record, there are 13 outcomes and 5 of them are AlreadyPosted.
        QCOMPARE(outcomes.count(TransferPostOutcome::AlreadyPosted), outcomes.size() - Workstations);
        QSet<QString> numbers;
        for (qint32 record : records) {
            QCOMPARE(status(db, record), QString("P"));
            const QString number = db.scalar("SELECT TransNum FROM tbInvWithdrawHeader WHERE RecordNumber = ?", {record}).toString();
            numbers.insert(number);
            QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawDetails WHERE RecordNumber = ?", {record}).toInt(), 4);
            QCOMPARE(cardLines(db, number).size(), 8);  // one WD and one RT a line
        }
        QCOMPARE(numbers.size(), Workstations);
        QCOMPARE(onHand(db, "10", "A1"), 30.0 - Workstations);
        QCOMPARE(onHand(db, "11", "A1"), 5.0 + Workstations);
        QCOMPARE(onHand(db, "10", "1001"), 50.0 - Workstations);
        QCOMPARE(onHand(db, "10", "1003"), 20.0 - Workstations);
        verifyBalancesMatchCards(db);
    }
    // A failure at the last statement keeps nothing and the document
    // pending; the next posting posts it once.
    void killSafe_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("correction");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("condition");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "last RT line") << false << false << "tbInvStockCard"
                                                    << "NEW.SummaryCode = 'RT' AND NEW.ItemID = 'B2'";
            testdb::newEngineRow(e, "a correction's last RT line") << true << false << "tbInvStockCard"
                                                                   << "NEW.SummaryCode = 'RT' AND NEW.ItemID = 'B2'";
            testdb::newEngineRow(e, "after a conversion") << false << true << "tbInvStockCard"
                                                          << "NEW.SummaryCode = 'RT' AND NEW.ItemID = 'B2'";
        }
    }
    // The posting is tried with the refusal in place, everything is checked to be as before, and
    // then the same record is posted twice without it. The second of those must change nothing.
    void killSafe()
    {
        QFETCH(bool, correction);
        QFETCH(bool, convert);
        QFETCH(QString, table);
        QFETCH(QString, condition);
        TESTDB_OPEN(db);
        seed(db);
        const qint32 record = saved(db, transfer("11", "1001 2 T, A1 4, B2 3", correction));
        // The count is taken after the save and before the refused posting, so the comparison does
        // not depend on how many cards the seed writes.
        const int cardsBefore = db.scalar("SELECT COUNT(*) FROM tbInvStockCard").toInt();
        refuseWhen(db, table, condition, "last statement refused");
        try {
            post(db, record, convert);
            QFAIL("posted");
        } catch (const AppError &e) {
            // The text is checked so that some other failure does not pass for the planted one.
            QVERIFY2(e.description().contains("last statement refused"), qPrintable(e.description()));
        }
        QCOMPARE(status(db, record), QString("-"));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvStockCard").toInt(), cardsBefore);
        QCOMPARE(onHand(db, "10", "A1"), 30.0);
        QCOMPARE(onHand(db, "11", "1001P"), 0.0);
        // Only the 1001 line carries a T, so one row is expected, and its Null status shows that
        // the refused posting has not used it up.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbinvWDItemTransfer WHERE RecordNumber = ? AND Status IS NULL", {record}).toInt(), 1);
        allowAgain(db, table);
        QCOMPARE(post(db, record, convert), TransferPostOutcome::Posted);
        QCOMPARE(post(db, record, convert), TransferPostOutcome::AlreadyPosted);
        // A correction moves the stock the other way: 30 + 4 is 34, where a plain transfer leaves
        // 30 - 4, or 26.
        QCOMPARE(onHand(db, "10", "A1"), correction ? 34.0 : 26.0);
        // Only a posting that converts yields 1001P, 20 of it from the 2 of 1001.
        QCOMPARE(onHand(db, "11", "1001P"), convert && !correction ? 20.0 : 0.0);
        verifyBalancesMatchCards(db);
    }
    // A workstation killed half-way: every statement of a posting or a save
    // run, the process killed before its commit. Nothing of it is kept, the
    // document stays pending with its lines, and the next posting posts it
    // once.
    void killedWorkstation_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("work");  // post, post converting, save
        QTest::addColumn<bool>("correction");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "posting") << "post" << false;
            testdb::newEngineRow(e, "a correction's posting") << "post" << true;
            testdb::newEngineRow(e, "posting with its conversion") << "post converting" << false;
            testdb::newEngineRow(e, "save over the stored lines") << "save" << false;
        }
    }
    // This function runs in two processes. The parent seeds, saves and starts the child; the child
    // enters the same function with the same data row, does the work named there and dies in it.
    // The parent then compares the database with what it noted before.
    void killedWorkstation()
    {
        QFETCH(QString, work);
        QFETCH(bool, correction);
        const QString lines = "1001 2 T, A1 4, B2 3";
        // The edit the killed save makes: other quantities, a line dropped.
        const auto edited = [&](qint32 record) {
            Transfer t = transfer("11", "A1 7, B2 1", correction);
            t.recordNumber = record;
            return t;
        };
        // This has to stand before the database is opened and seeded below: the child works in the
        // parent's database, found by its spec, and must not prepare one of its own.
        if (killedworkstation::inChild()) {
            Db mine = Db::open(killedworkstation::spec());
            const qint32 record = killedworkstation::argument(0).toInt();
            killedworkstation::dieInside(mine, [&] {
                Transfer t = edited(record);
                if (work == "save")
                    stock::saveTransfer(mine, t, context());
                else if (post(mine, record, work == "post converting") != TransferPostOutcome::Posted)
                    throw AppError(0, "test", "not posted");
            });
        }
        TESTDB_OPEN(db);
        seed(db);
        const qint32 record = saved(db, transfer("11", lines, correction));
        Transfer other = transfer("11", "A1 1");
        other.documentNumber = "WD-0101";
        const qint32 neighbour = saved(db, other);
        // The state is row counts, the record's lines and all balances as text. The queries are
        // ordered, because the two lists are compared entry by entry.
        const auto state = [&] {
            QStringList out;
            for (const char *table : {"tbInvWithdrawHeader", "tbInvWithdrawDetails", "tbInvStockCard", "tbinvWDItemTransfer"})
                out << QStringLiteral("%1 %2").arg(table).arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt());
            for (const Row &r : db.query("SELECT ItemID, Quantity FROM tbInvWithdrawDetails WHERE RecordNumber = ? ORDER BY ItemID", {record}))
                out << QStringLiteral("line %1 %2").arg(r.text("ItemID")).arg(r.number("Quantity"));
            for (const Row &r : db.query("SELECT LocationID, ItemID, OnHand, ADSStock FROM tbInvent ORDER BY LocationID, ItemID"))
                out << QStringLiteral("%1 %2 %3/%4").arg(r.text("LocationID"), r.text("ItemID")).arg(r.number("OnHand")).arg(r.number("ADSStock"));
            return out;
        };
        const QStringList before = state();
        QVERIFY(killedworkstation::run(db.spec(), {QString::number(record)}));
        QCOMPARE(state(), before);
        QCOMPARE(status(db, record), QString("-"));
        QCOMPARE(cardLines(db), QStringList{});

        // The work again, now to its end, then the neighbour: each posted once.
        if (work == "save") {
            Transfer again = edited(record);
            // The save gets its own transaction and is committed before the posting below reads
            // the lines.
            runInTransaction(db, [&] { stock::saveTransfer(db, again, context()); });
        }
        QCOMPARE(post(db, record, work == "post converting"), TransferPostOutcome::Posted);
        QCOMPARE(post(db, record), TransferPostOutcome::AlreadyPosted);
        QCOMPARE(post(db, neighbour), TransferPostOutcome::Posted);
        const double a1 = work == "save" ? 7 : 4;
        // The last 1 is the neighbour's A1. A plain posting gives 30 - 4 - 1 = 25, the edited save
        // 30 - 7 - 1 = 22 and a correction 30 + 4 - 1 = 33.
        QCOMPARE(onHand(db, "10", "A1"), 30.0 + (correction ? a1 : -a1) - 1);
        QCOMPARE(onHand(db, "11", "A1"), 5.0 + (correction ? -a1 : a1) + 1);
        QCOMPARE(onHand(db, "11", "1001P"), work == "post converting" ? 20.0 : 0.0);
        // The edited save has two lines and so four cards, the others three lines and six. The
        // neighbour's two cards are not in this count; they are checked next.
        QCOMPARE(cardLines(db).size(), work == "save" ? 4 : 6);  // one WD and one RT a line
        QCOMPARE(cardLines(db, "WD-0101"), (QStringList{"WD 10 A1 1>11", "RT 11 A1 1>10"}));
        verifyBalancesMatchCards(db);
    }
};

INV_TEST_MAIN(TestTransferWorkstations)
#include "tst_transferworkstations.moc"
