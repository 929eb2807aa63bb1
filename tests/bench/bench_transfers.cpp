// The stock transfer's save, posting and list at hospital scale, on SQLite
// and (when INVENTORY_TEST_PG names a server) PostgreSQL, beside the data
// set's posted transfers (testbench::addPostedTransfers: 200,000 on the full
// set) and a few pending ones:
//  1. a 200-line transfer saved (stock::saveTransfer in one transaction) and
//     posted (stock::postTransferDocument) against the bare statements of
//     the same save and posting (target: within 1.5x);
//  2. eight workstations posting saved transfers of 20 lines on 60 shared
//     items, each document's lines in a random order, through the posting
//     against the bare posting: postings per second of each;
//  3. the transfer list's first rows ("Stock Transfer", its statement into
//     the grid and painted) against its first batch read bare (target: under
//     100 ms).
//
//   bench_transfers [--lines N] [--keep FOLDER]
// The bare side is the best plan found on both engines: statements prepared
// once and run through the Qt driver on its own connection, without the
// program's layer, checks, rounding, count rule or balance read back; on
// SQLite one statement a change (in the process, no round trips), on
// PostgreSQL one statement of every line a step, its values one array a
// column (one round trip a step); the claim by the primary key; the rows
// updated in key order (location, item) among workstations. The list's bare
// side is its statement's first batch (testbench::FirstBatch).
// --lines sets the size of the data set (default 5,000,000); a 200-line
// transfer needs 200 items at one location, 250,000 lines or more (fewer
// lines post a transfer of every item the source keeps).

#include "common/benchdata.h"
#include "platform/apperror.h"
#include "platform/db/transaction.h"
#include "platform/kit/listgrid.h"
#include "stock/transferlists.h"
#include "stock/transferpost.h"
#include "stock/transfersave.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

using namespace inv;
using testbench::BenchData;
using testbench::median;

namespace {

const char Usage[] = "bench_transfers [--lines N] [--keep FOLDER]\n"
                     "  a 200-line transfer saved and posted, eight workstations posting and the transfer list's\n"
                     "  first rows, each against its bare statements\n";

struct Line {
    QString item;
    double quantity;
};

// A pending transfer as the entry hands it to the save.
stock::Transfer transfer(const QString &source, const QString &target, const QString &number, const QVector<Line> &lines)
{
    stock::Transfer t;
    t.sourceId = source;
    t.targetId = target;
    t.documentNumber = number;
    t.transDate = QDateTime::currentDateTime();
    for (const Line &l : lines) {
        stock::TransferLine line;
        line.itemId = l.item;
        line.quantity = l.quantity;
        line.unitCost = 12.5;
        t.lines << line;
    }
    return t;
}

void require(bool ok, const QSqlQuery &q)
{
    if (!ok) {
        std::fprintf(stderr, "bare statement failed: %s\n", qPrintable(q.lastError().text()));
        std::exit(1);
    }
}

QString array(const QStringList &values) { return QStringLiteral("{\"") + values.join(QLatin1String("\",\"")) + QStringLiteral("\"}"); }

// The bare save and posting on the driver's own connection.
class BareTransfer {
public:
    explicit BareTransfer(Db &db) : m_db(db.handle()), m_postgres(db.engine() == Engine::PostgreSQL) {}

    qint32 save(const QString &source, const QString &target, const QString &number, const QVector<Line> &lines)
    {
        exec(m_postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
        QSqlQuery &next = prepared(QStringLiteral("SELECT COALESCE(MAX(RecordNumber), 0) + 1 FROM tbInvWithdrawHeader"));
        require(next.exec() && next.next(), next);
        const qint32 record = next.value(0).toInt();
        next.finish();
        run(QStringLiteral("INSERT INTO tbInvWithdrawHeader (RecordNumber, LocationID, TargetLocationID, TransDate, TransNum, "
                           "CorrectionEntry) VALUES (?, ?, ?, ?, ?, 0)"),
            {record, source, target, QDateTime::currentDateTime(), number});
        if (!m_postgres) {
            for (const Line &l : lines)
                run(QStringLiteral("INSERT INTO tbInvWithdrawDetails (RecordNumber, ItemID, Quantity, UnitCost, ForRetail, isADS, "
                                   "isTrans) VALUES (?, ?, ?, 12.5, 'N', 0, 0)"),
                    {record, l.item, l.quantity});
        } else {
            QStringList items, quantities;
            for (const Line &l : lines) {
                items << l.item;
                quantities << QString::number(l.quantity);
            }
            run(QStringLiteral("INSERT INTO tbInvWithdrawDetails (RecordNumber, ItemID, Quantity, UnitCost, ForRetail, isADS, "
                               "isTrans) SELECT ?, i, q, 12.5, 'N', 0, 0 FROM unnest(CAST(? AS TEXT[]), CAST(? AS NUMERIC[])) "
                               "WITH ORDINALITY AS v(i, q, n) ORDER BY n"),
                {record, array(items), array(quantities)});
        }
        exec(QStringLiteral("COMMIT"));
        return record;
    }

    // The claim, the header and lines read, every line "WD" at the source
    // and "RT" at the target: balances and card lines. False when the claim
    // found the document posted.
    bool post(qint32 record, const QString &user)
    {
        exec(m_postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
        QSqlQuery &claim = prepared(QStringLiteral("UPDATE tbInvWithdrawHeader SET Status = 'P' WHERE RecordNumber = ? AND Status IS NULL"));
        claim.bindValue(0, record);
        require(claim.exec(), claim);
        if (claim.numRowsAffected() != 1) {
            exec(QStringLiteral("ROLLBACK"));
            return false;
        }
        QSqlQuery &header = prepared(QStringLiteral("SELECT LocationID, TargetLocationID, TransNum FROM tbInvWithdrawHeader WHERE RecordNumber = ?"));
        header.bindValue(0, record);
        require(header.exec() && header.next(), header);
        const QString source = header.value(0).toString(), target = header.value(1).toString(), number = header.value(2).toString();
        header.finish();
        QSqlQuery &read = prepared(QStringLiteral("SELECT ItemID, Quantity FROM tbInvWithdrawDetails WHERE RecordNumber = ?"));
        read.bindValue(0, record);
        require(read.exec(), read);
        QVector<Line> lines;
        while (read.next())
            lines.append({read.value(0).toString(), read.value(1).toDouble()});
        read.finish();
        // Key order, so that workstations meet the shared rows in one order.
        std::sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) { return a.item < b.item; });
        const QDateTime when = QDateTime::currentDateTime();
        if (!m_postgres) {
            for (const auto &[location, other, sign, code] : {std::tuple(source, target, -1, QStringLiteral("WD")),
                                                              std::tuple(target, source, 1, QStringLiteral("RT"))})
                for (const Line &l : lines) {
                    run(QStringLiteral("UPDATE tbInvent SET OnHand = OnHand + ? WHERE LocationID = ? AND ItemID = ?"),
                        {sign * l.quantity, location, l.item});
                    run(QStringLiteral("INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, "
                                       "SummaryCode, NetCost, UserID, TargetLocationID, Balance) VALUES (?, ?, ?, ?, ?, 'P', ?, 12.5, ?, ?, 0)"),
                        {location, l.item, when, l.quantity, number, code, user, other});
                }
        } else {
            QStringList items, quantities;
            for (const Line &l : lines) {
                items << l.item;
                quantities << QString::number(l.quantity);
            }
            // The rows locked first in key order: an UPDATE ... FROM locks
            // them in the order of its join, which workstations do not share.
            run(QStringLiteral("SELECT 1 FROM tbInvent WHERE LocationID IN (CAST(? AS TEXT), CAST(? AS TEXT)) "
                               "AND ItemID = ANY (CAST(? AS TEXT[])) ORDER BY LocationID, ItemID FOR UPDATE"),
                {source, target, array(items)});
            run(QStringLiteral(
                    "WITH v(item, q) AS (SELECT * FROM unnest(CAST(? AS TEXT[]), CAST(? AS NUMERIC[]))), "
                    "s(loc, other, sign, code) AS (VALUES (CAST(? AS TEXT), CAST(? AS TEXT), -1, 'WD'), (CAST(? AS TEXT), CAST(? AS TEXT), 1, 'RT')), "
                    "moved AS (UPDATE tbInvent t SET OnHand = t.OnHand + s.sign * v.q FROM v CROSS JOIN s "
                    "WHERE t.LocationID = s.loc AND t.ItemID = v.item) "
                    "INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, SummaryCode, NetCost, "
                    "UserID, TargetLocationID, Balance) SELECT s.loc, v.item, CAST(? AS TIMESTAMP), v.q, CAST(? AS TEXT), 'P', s.code, 12.5, "
                    "CAST(? AS TEXT), s.other, 0 FROM s CROSS JOIN v ORDER BY s.sign, v.item"),
                {array(items), array(quantities), source, target, target, source, when, number, user});
        }
        exec(QStringLiteral("COMMIT"));
        return true;
    }

private:
    QSqlQuery &prepared(const QString &sql)
    {
        auto it = m_queries.find(sql);
        if (it == m_queries.end()) {
            it = m_queries.emplace(sql, QSqlQuery(m_db)).first;
            require(it->second.prepare(sql), it->second);
        }
        return it->second;
    }
    void run(const QString &sql, const QVariantList &values)
    {
        QSqlQuery &q = prepared(sql);
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (!q.exec()) {
            const QString error = q.lastError().text();
            QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
            std::fprintf(stderr, "bare statement failed: %s\n", qPrintable(error));
            std::exit(1);
        }
    }
    void exec(const QString &sql)
    {
        QSqlQuery q(m_db);
        require(q.exec(sql), q);
    }

    QSqlDatabase m_db;
    bool m_postgres;
    std::map<QString, QSqlQuery> m_queries;
};

double since(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// Takes back the documents numbered `like` (their lines, card lines and the
// balances they moved).
void undo(Db &db, const QString &like)
{
    runInTransaction(db, [&] {
        const Rows moved = db.query(QStringLiteral("SELECT LocationID, ItemID, SUM(CASE WHEN SummaryCode = 'WD' THEN Quantity ELSE -Quantity END) "
                                                   "FROM tbInvStockCard WHERE RefNum LIKE ? GROUP BY LocationID, ItemID"),
                                    {like});
        for (const Row &r : moved)
            db.exec(QStringLiteral("UPDATE tbInvent SET OnHand = ROUND(OnHand + ?, 4) WHERE LocationID = ? AND ItemID = ?"),
                    {r.value(2).toDouble(), r.text(0), r.text(1)});
        db.exec(QStringLiteral("DELETE FROM tbInvStockCard WHERE RefNum LIKE ?"), {like});
        db.exec(QStringLiteral("DELETE FROM tbInvWithdrawDetails WHERE RecordNumber IN (SELECT RecordNumber FROM tbInvWithdrawHeader "
                               "WHERE TransNum LIKE ?)"),
                {like});
        db.exec(QStringLiteral("DELETE FROM tbInvWithdrawHeader WHERE TransNum LIKE ?"), {like});
    });
}

void benchSaveAndPost(Db &db, const BenchData &data)
{
    // The items of the source's first place: every fifth item.
    const int step = data.locations / data.locationsPerItem;
    const QString source = BenchData::locationId(0), target = BenchData::locationId(step);
    QVector<Line> lines;
    for (int item = 0; item < data.items && lines.size() < 200; item += step)
        lines.append({BenchData::itemId(item), double(1 + lines.size() % 5)});
    const QString user = testbench::TransferUser;
    QVector<double> program, bare;
    BareTransfer bareSide(db);
    constexpr int rounds = 11;
    for (int round = 0; round < rounds; ++round) {
        if (db.engine() == Engine::SQLite)
            db.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        auto viaProgram = [&] {
            stock::Transfer t = transfer(source, target, QStringLiteral("BTSP%1").arg(round), lines);
            QElapsedTimer clock;
            clock.start();
            runInTransaction(db, [&] { stock::saveTransfer(db, t, {user, false, {}}); });
            if (stock::postTransferDocument(db, t.recordNumber, {user, false, {}}) != stock::TransferPostOutcome::Posted)
                throw AppError(0, QStringLiteral("bench"), QStringLiteral("The transfer was not posted."));
            program << since(clock);
        };
        auto viaBare = [&] {
            QElapsedTimer clock;
            clock.start();
            const qint32 record = bareSide.save(source, target, QStringLiteral("BTSB%1").arg(round), lines);
            bareSide.post(record, user);
            bare << since(clock);
        };
        if (round % 2) {
            viaBare();
            viaProgram();
        } else {
            viaProgram();
            viaBare();
        }
    }
    undo(db, QStringLiteral("BTS%"));
    testbench::refreshStatistics(db);
    const double p = median(program), b = median(bare);
    std::printf("  %lld-line transfer saved and posted: program %.1f ms, bare %.1f ms, ratio %.2f (target 1.5)\n",
                qlonglong(lines.size()), p, b, p / b);
}

void benchWorkstations(Db &db, const BenchData &data)
{
    constexpr int workstations = 8, documentsEach = 10, linesEach = 20, sharedItems = 60;
    const int step = data.locations / data.locationsPerItem;
    const QString source = BenchData::locationId(1), target = BenchData::locationId(1 + step);
    QVector<QString> shared;
    for (int item = 1; item < data.items && shared.size() < sharedItems; item += step)
        shared << BenchData::itemId(item);
    const QString user = testbench::TransferUser;
    const ConnectionSpec spec = db.spec();
    QRandomGenerator random(53);
    // The documents of each workstation, saved before the clock starts.
    auto saveAll = [&](const QString &prefix) {
        QVector<QVector<qint32>> records(workstations);
        for (int w = 0; w < workstations; ++w)
            for (int d = 0; d < documentsEach; ++d) {
                QVector<QString> items = shared;
                std::shuffle(items.begin(), items.end(), random);
                QVector<Line> lines;
                for (int n = 0; n < linesEach; ++n)
                    lines.append({items[n], double(1 + n % 3)});
                stock::Transfer t = transfer(source, target, QStringLiteral("%1%2-%3").arg(prefix).arg(w).arg(d), lines);
                runInTransaction(db, [&] { stock::saveTransfer(db, t, {user, false, {}}); });
                records[w] << t.recordNumber;
            }
        return records;
    };
    auto timed = [&](const QVector<QVector<qint32>> &records, const std::function<bool(Db &, qint32)> &post) {
        if (db.engine() == Engine::SQLite)
            db.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        std::atomic<int> failures = 0, posted = 0;
        QElapsedTimer clock;
        clock.start();
        std::vector<std::unique_ptr<QThread>> threads;
        for (int w = 0; w < workstations; ++w) {
            threads.emplace_back(QThread::create([&, w] {
                try {
                    Db mine = Db::open(spec);
                    for (qint32 record : records[w])
                        posted += post(mine, record) ? 1 : 0;
                } catch (const AppError &e) {
                    if (failures++ == 0)
                        std::fprintf(stderr, "  a workstation failed: %s\n", qPrintable(e.description()));
                }
            }));
            threads.back()->start();
        }
        for (auto &thread : threads)
            thread->wait();
        return std::tuple(clock.nsecsElapsed() / 1e9, posted.load(), failures.load());
    };
    QVector<double> program, bare;
    int failed = 0, missing = 0;
    for (int round = 0; round < 3; ++round) {
        const auto mineP = saveAll(QStringLiteral("BTWP%1-").arg(round));
        const auto [p, pp, pf] = timed(mineP, [&](Db &mine, qint32 record) {
            return stock::postTransferDocument(mine, record, {user, false, {}}) == stock::TransferPostOutcome::Posted;
        });
        const auto mineB = saveAll(QStringLiteral("BTWB%1-").arg(round));
        const auto [b, bp, bf] = timed(mineB, [&](Db &mine, qint32 record) { return BareTransfer(mine).post(record, user); });
        program << pp / p;
        bare << bp / b;
        failed += pf + bf;
        missing += 2 * workstations * documentsEach - pp - bp;
    }
    undo(db, QStringLiteral("BTW_%-%"));
    testbench::refreshStatistics(db);
    const double p = median(program), b = median(bare);
    std::printf("  %d workstations posting %d transfers of %d lines on %d shared items: program %.1f postings/s, bare %.1f "
                "postings/s, ratio %.2f, failed workstations %d, unposted %d\n",
                workstations, workstations * documentsEach, linesEach, sharedItems, p, b, b / p, failed, missing);
}

void benchList(Db &db, int posted)
{
    const stock::TransferStatement s = stock::pendingTransfers(testbench::TransferUser, QStringLiteral("A"));
    ListGrid grid;
    grid.resize(900, 500);
    grid.show();
    testbench::FirstBatch first(db, s.sql, ListGridModel::Batch);
    QVector<double> shown, bare;
    int rows = 0;
    for (int round = 0; round < 9; ++round) {
        grid.bind({});
        QElapsedTimer clock;
        clock.start();
        grid.bindQuery(db, s.sql, s.args);
        grid.viewport()->repaint();
        shown << since(clock);
        rows = grid.rows() - 1;
        bare << first.run(s.args);
    }
    const double l = median(shown), b = median(bare);
    std::printf("  transfer list, %d pending of %d posted: first rows shown %.2f ms (target under 100), bare first batch "
                "%.2f ms (%d rows), ratio %.2f\n",
                rows, posted, l, b, first.rowsRead(), l / b);
}

void run(const char *label, Db &db, const BenchData &data)
{
    testbench::addPostedTransfers(db, data);
    testbench::addPendingTransfers(db, data);
    std::printf("%s: %lld card lines, %d items, %d posted transfers\n", label, qlonglong(data.lines()), data.items,
                testbench::postedTransfers(data));
    benchSaveAndPost(db, data);
    benchWorkstations(db, data);
    benchList(db, testbench::postedTransfers(data));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (testbench::helpAsked(argc, argv, Usage, true))
        return 0;
    return testbench::runOnBenchData(argc, argv, run);
}
