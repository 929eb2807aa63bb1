// The transfer posting: the stock each kind of target receives, refusals
// where an item is not kept, the request answered, counts recorded before,
// the date, and conversions. The save is tested in tst_transfersave, two or
// eight workstations at once and a failure half-way in
// tst_transferworkstations.

#include "common/concurrent.h"
#include "common/dbtestmain.h"
#include "common/killedworkstation.h"
#include "common/refusal.h"
#include "common/stockcards.h"
#include "common/testdb.h"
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

// Each test runs once for every row its _data function adds, and those rows are built per database
// engine. A test seeds the fixture, saves a document from a compact line text, posts it, and then
// compares three things: the posting outcome, the header status ("-" while pending, "P" once
// posted) and the stock cards with the balances they explain. Where a posting must fail, the same
// figures are read again to show that no part of it stayed. Saving always comes before posting,
// because posting works from the record number of a stored document.
class TestTransferPosting : public QObject {
    Q_OBJECT

private slots:
    // What each kind of document leaves on the cards and the balances.
    void postingTable_data()
    {
        // The rows below stream their values from the target onwards, so newEngineRow has to
        // supply this first column itself. The order of the columns must match the order of the
        // streamed values.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("target");
        // Lines are separated by commas, each an item and a quantity, with an optional "A" for an
        // ADS line or "T" for one tagged for conversion.
        QTest::addColumn<QString>("lines");
        QTest::addColumn<bool>("correction");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<QStringList>("balances");  // "location item OnHand[/ADSStock]"
        // A card reads code, location, item, quantity, then the other location after ">". The list
        // is compared as a whole, so the order of the cards counts too: in the plain cases all
        // "WD" lines come before the "RT" lines.
        QTest::addColumn<QStringList>("cards");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "warehouse") << "11" << "A1 4, 1001 2" << false << false
                                                 << QStringList{"10 A1 26", "10 1001 48", "11 A1 9", "11 1001 2"}
                                                 << QStringList{"WD 10 A1 4>11", "WD 10 1001 2>11", "RT 11 A1 4>10", "RT 11 1001 2>10"};
            testdb::newEngineRow(e, "dispensing area") << "12" << "A1 1, B2 2" << false << false
                                                       << QStringList{"10 A1 29", "10 B2 10", "12 A1 2", "12 B2 2"}
                                                       << QStringList{"WD 10 A1 1>12", "WD 10 B2 2>12", "RT 12 A1 1>10", "RT 12 B2 2>10"};
            // A ward keeps no stock here, so only the source's "WD" cards are expected and no "RT"
            // follows.
            testdb::newEngineRow(e, "ward") << "20" << "A1 5, 1002 1" << false << false
                                            << QStringList{"10 A1 25", "10 1002 7"} << QStringList{"WD 10 A1 5>20", "WD 10 1002 1>20"};
            // A correction turns the signs round at both ends: the source goes from 30 up to 34,
            // the target from 5 down to 1, and both cards carry -4.
            testdb::newEngineRow(e, "correction") << "11" << "A1 4" << true << false << QStringList{"10 A1 34", "11 A1 1"}
                                                  << QStringList{"WD 10 A1 -4>11", "RT 11 A1 -4>10"};
            // The figure after the slash is ADSStock. The source is expected to show OnHand 20
            // with ADSStock 4, while the target takes the 2 into OnHand and nothing into ADSStock.
            // The cards carry the 2 on both sides like those of any other line.
            testdb::newEngineRow(e, "ADS") << "11" << "1003 2 A, A1 1" << false << false
                                           << QStringList{"10 1003 20/4", "11 1003 2/0", "10 A1 29", "11 A1 6"}
                                           << QStringList{"WD 10 1003 2>11", "WD 10 A1 1>11", "RT 11 1003 2>10", "RT 11 A1 1>10"};
            // Two of 1001 leave the source and arrive as 20 of 1001P, ten pieces to each. The
            // converted line's two cards come together, ahead of the cards of the remaining lines,
            // and 1001 itself never reaches the target.
            testdb::newEngineRow(e, "tagged, converted") << "11" << "1001 2 T, A1 1" << false << true
                                                         << QStringList{"10 1001 48", "11 1001 0", "11 1001P 20", "10 A1 29", "11 A1 6"}
                                                         << QStringList{"WD 10 1001 2>11", "RT 11 1001P 20>10", "WD 10 A1 1>11", "RT 11 A1 1>10"};
            testdb::newEngineRow(e, "tagged, declined") << "11" << "1001 2 T, A1 1" << false << false
                                                        << QStringList{"10 1001 48", "11 1001 2", "11 1001P 0", "10 A1 29", "11 A1 6"}
                                                        << QStringList{"WD 10 1001 2>11", "WD 10 A1 1>11", "RT 11 1001 2>10", "RT 11 A1 1>10"};
            // Agreeing to convert changes nothing on the cards when the target is a ward: 1001
            // leaves as itself and there is no receiving side to hold pieces.
            testdb::newEngineRow(e, "tagged, converted for a ward") << "20" << "1001 2 T" << false << true
                                                                    << QStringList{"10 1001 48"} << QStringList{"WD 10 1001 2>20"};
            // A correction is never converted, even when the caller agrees to it: 1001 returns to
            // the source as 52 and the target goes to -2, with 1001P left at 0.
            testdb::newEngineRow(e, "tagged in a correction") << "11" << "1001 2 T" << true << true
                                                              << QStringList{"10 1001 52", "11 1001 -2", "11 1001P 0"}
                                                              << QStringList{"WD 10 1001 -2>11", "RT 11 1001 -2>10"};
        }
    }
    void postingTable()
    {
        QFETCH(QString, target);
        QFETCH(QString, lines);
        QFETCH(bool, correction);
        QFETCH(bool, convert);
        QFETCH(QStringList, balances);
        QFETCH(QStringList, cards);
        TESTDB_OPEN(db);
        seed(db);
        const qint32 neighbour = saved(db, transfer("11", "A1 7"));  // a pending neighbour stays so
        const qint32 record = saved(db, transfer(target, lines, correction));
        // This must be read before the posting, while the rows are still pending. A tag counts
        // only outside a correction, so "tagged in a correction" expects false here.
        QCOMPARE(stock::hasPendingTaggedRows(db, record), lines.contains('T') && !correction);
        QCOMPARE(post(db, record, convert), TransferPostOutcome::Posted);
        QCOMPARE(status(db, record), QString("P"));
        QCOMPARE(status(db, neighbour), QString("-"));
        QCOMPARE(cardLines(db).mid(0), cards);  // the neighbour bears the same number but posted nothing
        for (const QString &b : balances) {
            // "10 1003 20/4" splits into location 10, item 1003 and the figures 20 and 4; without
            // a slash only OnHand is compared.
            const QStringList p = b.split(' ');
            const QStringList figures = p[2].split('/');
            QCOMPARE(onHand(db, p[0], p[1]), figures[0].toDouble());
            if (figures.size() > 1)
                QCOMPARE(onHand(db, p[0], p[1], "ADSStock"), figures[1].toDouble());
        }
        // The conversion row is marked "P" exactly when the tag was acted on. That includes the
        // ward case, where the mark is set although no pieces appear on a card; declined
        // conversions and corrections leave it unmarked.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbinvWDItemTransfer WHERE RecordNumber = ? AND Status = 'P'", {record}).toInt(),
                 convert && !correction && lines.contains('T') ? 1 : 0);
        verifyBalancesMatchCards(db);
        // Posted once: a second posting is refused and moves nothing.
        QCOMPARE(post(db, record, convert), TransferPostOutcome::AlreadyPosted);
        QCOMPARE(cardLines(db), cards);
    }
    // A line whose item has no row at a location that keeps stock refuses
    // the posting, whichever road its lines take (set-based, line by line
    // for an ADS line, after a conversion), at the target or at the source:
    // nothing is posted, converted or created, and the document stays
    // pending. The store keeps no 1004; the operating room no 1001.
    void refusedWhereNotKept_data()
    {
        // In each row the line that can be posted comes before the one that cannot, so a posting
        // that stopped half-way would show up in the balances of the first.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<QString>("refused");  // "location item"
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "at the target") << "10" << "A1 1, 1004 3" << false << "11 1004";
            testdb::newEngineRow(e, "at the target, an ADS line") << "10" << "1003 1 A, 1004 3" << false << "11 1004";
            testdb::newEngineRow(e, "at the target, after a conversion") << "10" << "1001 2 T, 1004 3" << true << "11 1004";
            // Document 12 to 11: A1 is kept at both ends, but 1001 has no row at 12, so the
            // refusal names the source instead of the target.
            testdb::newEngineRow(e, "at the source") << "12" << "A1 1, 1001 2" << false << "12 1001";
        }
    }
    void refusedWhereNotKept()
    {
        QFETCH(QString, source);
        QFETCH(QString, lines);
        QFETCH(bool, convert);
        QFETCH(QString, refused);
        TESTDB_OPEN(db);
        seed(db);
        // Saved at the pharmacy, which keeps every item; the source as
        // stored by another road.
        const qint32 record = saved(db, transfer("11", lines));
        // For the rows whose source is "10" this writes the value already there; only the "at the
        // source" row really moves the document to another source.
        db.exec("UPDATE tbInvWithdrawHeader SET LocationID = ? WHERE RecordNumber = ?", {source, record});
        // The exception is caught by its own type because its locationId and itemId are compared;
        // another kind of exception would leave the test instead of passing for the expected
        // refusal.
        try {
            post(db, record, convert);
            QFAIL("posted");
        } catch (const ItemNotKept &e) {
            QCOMPARE(e.locationId + ' ' + e.itemId, refused);
        }
        QCOMPARE(status(db, record), QString("-"));
        QCOMPARE(cardLines(db), QStringList{});
        // The refusal must not create the missing row: a balance of 0 would not tell an absent row
        // from a new empty one, so the rows are counted.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvent WHERE LocationID = '11' AND ItemID = '1004'").toInt(), 0);
        QCOMPARE(onHand(db, "10", "1004"), 40.0);
        QCOMPARE(onHand(db, "10", "1001"), 50.0);
        // A1 is the first line of the document leaving 12, and its balance stays at 1 because the
        // refusal of 1001 holds for the whole document.
        QCOMPARE(onHand(db, "12", "A1"), 1.0);
        // In the conversion row 1001 could have become 20 pieces before 1004 was refused; 0 here
        // and 50 at the source show that the conversion does not outlive the refusal.
        QCOMPARE(onHand(db, "11", "1001P"), 0.0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbinvWDItemTransfer WHERE RecordNumber = ? AND Status = 'P'", {record}).toInt(), 0);
        verifyBalancesMatchCards(db);
    }
    // A withdrawal request is answered by one transfer: the second
    // workstation's save, made after the first committed or at the same
    // moment, is refused with who answered it and keeps nothing, the
    // request keeping its first answer; a request gone refuses too.
    void requestAnsweredOnce_data() { testdb::addEngineRows(); }
    void requestAnsweredOnce()
    {
        TESTDB_OPEN(db);
        seed(db);
        // The request number serves as the document number as well, which lets the headers
        // answering a request be counted by TransNum below.
        const auto answering = [](const QString &request, const QString &source) {
            Transfer t = transfer("20", "A1 1");
            t.sourceId = source;
            t.requestNumber = request;
            t.documentNumber = request;
            return t;
        };
        // The transfer is taken by value because saving writes the record number into it; the
        // caller's copy stays as it was and can be a temporary.
        const auto saveAs = [&](Db &on, Transfer t, const QString &user) {
            runInTransaction(on, [&] { stock::saveTransfer(on, t, {user, false, Today}); });
        };
        // Turns the outcome into text, either "saved" or the refusal's description, so that both
        // can be compared in one line.
        const auto refusal = [&](Db &on, const Transfer &t, const QString &user) {
            try {
                saveAs(on, t, user);
            } catch (const AppError &e) {
                return e.description();
            }
            return QString("saved");
        };
        const auto headers = [&] { return db.scalar("SELECT COUNT(*) FROM tbInvWithdrawHeader").toInt(); };
        const auto answer = [&](const QString &request) {
            const Row r = db.queryRow("SELECT Status, ProcessBy FROM tbInvWithDrawRequest WHERE DocumentNumber = ?", {request});
            return r.text("Status") + ' ' + r.text("ProcessBy");
        };
        // U2 saves from sources 10 and 12 below, so both locations are given to that user first.
        testdb::giveLocations(db, "U2", {"10", "12"});
        {
            // Both connections are open before either one saves, so the second save meets an
            // answer committed through a connection other than its own.
            Db first = Db::open(db.spec());
            Db second = Db::open(db.spec());
            QCOMPARE(refusal(first, answering("R-001", "10"), "U1"), QString("saved"));
            QCOMPARE(refusal(second, answering("R-001", "10"), "U2"), stock::RequestAlreadyAnswered.arg("R-001", "U1"));
        }
        // One more than before the first save: the refused save left no header behind. The deleted
        // request below leaves the count at 14, and the race raises it by one to 15.
        QCOMPARE(headers(), 14);
        QCOMPARE(answer("R-001"), QString("P U1"));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawHeader WHERE TransNum = 'R-001'").toInt(), 1);

        db.exec("DELETE FROM tbInvWithDrawRequest WHERE DocumentNumber = 'R-002'");
        QCOMPARE(refusal(db, answering("R-002", "10"), "U1"), stock::RequestGone.arg("R-002"));
        QCOMPARE(headers(), 14);

        QMutex m;
        QStringList users;
        // Each worker opens its own connection, so two separate transactions compete for R-003. A
        // user is added only after the save has returned, so a refused worker throws past that
        // line and the list holds winners alone; the mutex guards it because both threads may
        // append.
        const QStringList errors = testconcurrent::runAtOnce(2, [&](int n) {
            Db mine = Db::open(db.spec());
            const QString user = n ? "U2" : "U1";
            saveAs(mine, answering("R-003", "12"), user);
            QMutexLocker lock(&m);
            users << user;
        });
        // Either user may win, so the expected texts below are built from the winner. This check
        // has to come first: it ends the test if the list is empty, before first() is called on
        // it.
        QCOMPARE(users.size(), 1);
        QCOMPARE(errors, QStringList{stock::RequestAlreadyAnswered.arg("R-003", users.first())});
        QCOMPARE(answer("R-003"), "P " + users.first());
        QCOMPARE(headers(), 15);
    }
    // A document dated before a count recorded at its source: its "WD"
    // line goes on the card before the count, which holds it, so OnHand
    // stays; the target, never counted since, moves. Both paths.
    void beforeARecordedCount_data() { testdb::addEngineRows(); }
    void beforeARecordedCount()
    {
        TESTDB_OPEN(db);
        seed(db);
        Transfer t = transfer("11", "A1 4, B2 1");
        // The count is on the card before the transfer is posted but dated 1800 seconds after it,
        // so the posting has to place its line behind a count that already exists.
        runInTransaction(db, [&] {
            StockMovement count;
            count.locationId = "10";
            count.itemId = "A1";
            count.code = movement::Count;
            count.quantity = 30;
            count.transDate = t.transDate.addSecs(1800);
            postMovement(db, count);
        });
        QCOMPARE(post(db, saved(db, t)), TransferPostOutcome::Posted);
        // The 4 taken out are dated before the count of 30 and are already part of it, so the
        // balance stays 30 and does not drop to 26. B2 has no such count and goes from 12 to 11.
        QCOMPARE(onHand(db, "10", "A1"), 30.0);
        QCOMPARE(onHand(db, "10", "B2"), 11.0);
        QCOMPARE(onHand(db, "11", "A1"), 9.0);
        verifyBalancesMatchCards(db);
        // A count after the transfer takes its line in: 20 counted then, 4 out before.
        runInTransaction(db, [&] {
            StockMovement count;
            count.locationId = "11";
            count.itemId = "A1";
            count.code = movement::Count;
            count.quantity = 20;
            // This count is recorded after the posting but dated 60 seconds before the transfer,
            // so the 4 received come on top of it: 20 + 4 = 24.
            count.transDate = t.transDate.addSecs(-60);
            postMovement(db, count);
        });
        QCOMPARE(onHand(db, "11", "A1"), 24.0);
        verifyBalancesMatchCards(db);
    }
    // Nothing to post, and a posting date: the server's time when the
    // document bears the server date to the second.
    void refusalsAndDate_data() { testdb::addEngineRows(); }
    void refusalsAndDate()
    {
        TESTDB_OPEN(db);
        seed(db);
        // A document without lines can be saved; it is the posting that turns it down, with an
        // outcome instead of an exception, and leaves it pending.
        Transfer empty = transfer("11", "");
        const qint32 none = saved(db, empty);
        QVERIFY(!stock::transferHasLines(db, none));
        QCOMPARE(post(db, none), TransferPostOutcome::NoLines);
        QCOMPARE(status(db, none), QString("-"));
        // No document has this record number, which gives an outcome of its own, apart from
        // NoLines and AlreadyPosted.
        QCOMPARE(post(db, 999), TransferPostOutcome::Gone);
        const qint32 gone = saved(db, transfer("11", "A1 1"));
        // With the target's location row gone the posting throws an AppError, and the document
        // stays pending.
        db.exec("DELETE FROM tbInvLocation WHERE LocationID = '11'");
        QVERIFY_THROWS_EXCEPTION(AppError, post(db, gone));
        QCOMPARE(status(db, gone), QString("-"));

        Transfer t = transfer("20", "A1 1");
        const QDateTime serverDate = QDateTime(QDate(2026, 1, 5), QTime(9, 0, 7));
        t.transDate = serverDate;
        const qint32 record = saved(db, t);
        // The document's date equals the server date passed in, so the card gets the time of
        // posting instead. The check that follows needs a database clock at least one day past
        // serverDate.
        QCOMPARE(stock::postTransferDocument(db, record, {User, false, serverDate}), TransferPostOutcome::Posted);
        // The earlier documents were refused and left no cards, and a ward target gives a "WD"
        // card alone, so this query finds a single row.
        const QDateTime posted = db.scalar("SELECT TransDate FROM tbInvStockCard WHERE RefNum = 'WD-0100'").toDateTime();
        QVERIFY2(posted.date() > serverDate.date(), qPrintable(posted.toString()));
        // One second of difference is enough for the document to keep its own date. The new number
        // separates its card from the one just read.
        t.transDate = serverDate.addSecs(1);
        t.documentNumber = "WD-0101";
        QCOMPARE(stock::postTransferDocument(db, saved(db, t), {User, false, serverDate}), TransferPostOutcome::Posted);
        QCOMPARE(db.scalar("SELECT TransDate FROM tbInvStockCard WHERE RefNum = 'WD-0101'").toDateTime(), serverDate.addSecs(1));
    }
    // A failing conversion mark fails the posting: nothing converted or posted.
    void conversionMarkFails_data() { testdb::addEngineRows(); }
    void conversionMarkFails()
    {
        TESTDB_OPEN(db);
        seed(db);
        const qint32 record = saved(db, transfer("11", "1001 2 T, A1 4"));
        // Updates of the conversion rows now fail, so the posting breaks at the moment it marks
        // the tagged line as converted. A1, the untagged line, must not be posted on its own
        // either.
        refusal::refuse(db, "tbinvWDItemTransfer", "UPDATE", "mark refused");
        QVERIFY_THROWS_EXCEPTION(AppError, post(db, record, true));
        QCOMPARE(status(db, record), QString("-"));
        QCOMPARE(onHand(db, "10", "1001"), 50.0);
        QCOMPARE(onHand(db, "11", "1001P"), 0.0);
        QCOMPARE(cardLines(db), QStringList{});
        refusal::allow(db, "tbinvWDItemTransfer", "UPDATE");
        // The same record posts once updates are allowed again, which shows that the failure left
        // nothing that blocks a second attempt.
        QCOMPARE(post(db, record, true), TransferPostOutcome::Posted);
        QCOMPARE(onHand(db, "11", "1001P"), 20.0);
        verifyBalancesMatchCards(db);
    }
    // The converted item's cost of a piece is the line's cost over the
    // source's packing, exactly: 25.00 over 10 is 2.50, not 2.
    void convertedCostOfAPiece_data() { testdb::addEngineRows(); }
    void convertedCostOfAPiece()
    {
        TESTDB_OPEN(db);
        seed(db);
        const qint32 record = saved(db, transfer("11", "1001 2 T"));
        db.exec("UPDATE tbInvWithdrawDetails SET UnitCost = 25 WHERE RecordNumber = ? AND ItemID = '1001'", {record});
        // The record number is passed as text with a leading blank, and the procedure has to find
        // the document all the same.
        const Rows rows = callProcedure(db, "sp_Inv_GetWDTransDetails", {" " + QString::number(record)});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].number("ListCostRec"), 2.5);
        QCOMPARE(rows[0].number("AveCostRec"), 2.5);
    }
    // The procedures by name post what the typed posting posts.
    void proceduresByName_data() { testdb::addEngineRows(); }
    void proceduresByName()
    {
        TESTDB_OPEN(db);
        seed(db);
        const qint32 record = saved(db, transfer("11", "1001 2 T, A1 4"));
        const QString rec = " " + QString::number(record);
        // The three procedures share one transaction, so the conversion and the remaining lines
        // are committed together or not at all.
        runInTransaction(db, [&] {
            const Rows rows = callProcedure(db, "sp_Inv_GetWDTransDetails", {rec});
            QCOMPARE(rows.size(), 1);
            const Row &r = rows[0];
            Args args;
            // The arguments are passed by position, so this list gives the parameter order of
            // sp_Inv_WithdrawalPosting_Auto; moving a name would hand a value to the wrong
            // parameter.
            for (const char *c : {"SourceItem", "ReceivingItem", "SourceLocation", "DocumentNo", "TransDate", "QtyTransferred",
                                  "QtyReceived", "AveCostSource", "AveCostRec", "ListCostSource", "ListCostRec", "UserID",
                                  "TargetLocation"})
                args << r.value(c);
            callProcedure(db, "sp_Inv_WithdrawalPosting_Auto", args);
            // The converted line is posted first; these two calls then post what remains. Their
            // argument orders differ: "WD" takes source, target, date, number and user, while "RT"
            // takes date, target, source, user and number.
            callProcedure(db, "sp_Inv_Insert_Withdrawal_WD", {"10", "11", documentDate(), "WD-0100", "U1", record, "0"});
            callProcedure(db, "sp_Inv_Insert_Withdrawal_RT", {documentDate(), "11", "10", "U1", "WD-0100", record, "0"});
        });
        // 1001 falls from 50 to 48 once only: the "WD" and "RT" calls pass over the line that was
        // already converted, and so 1001 stays at 0 at the target.
        QCOMPARE(onHand(db, "10", "1001"), 48.0);
        QCOMPARE(onHand(db, "11", "1001P"), 20.0);
        QCOMPARE(onHand(db, "11", "1001"), 0.0);
        QCOMPARE(onHand(db, "10", "A1"), 26.0);
        QCOMPARE(onHand(db, "11", "A1"), 9.0);
        verifyBalancesMatchCards(db);
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so the moc output
// has to be included here, after the declaration.
INV_DB_TEST_MAIN(TestTransferPosting)
#include "tst_transferposting.moc"
