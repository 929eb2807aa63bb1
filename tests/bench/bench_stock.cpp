// The database layer at hospital scale, on SQLite and (when INVENTORY_TEST_PG
// names a server) PostgreSQL:
//  1. postings of 10, 100 and 1,000 lines through the stock-movement
//     service (postMovements) against the same updates and inserts run
//     bare in one transaction, as
//     one statement each on SQLite and as one statement of every line on
//     PostgreSQL, each card line with the balance after it as the service
//     writes it (target: within 1.5x);
//  2. one item's stock card at one location through Db::query against the
//     bare indexed query (target: within 1.2x);
//  3. rows per second and memory of a streaming read over 1,000,000 lines;
//  4. documents of 100 lines posted by 8 workstations at once on 300 shared
//     item-at-location rows, each document's lines in a random order,
//     through postMovements, against the same lines run bare in key order
//     (on PostgreSQL each document's rows locked in key order before they
//     are moved, so the workstations queue and never deadlock; target:
//     within 1.5x); the bare side writes each line's balance
//     after it, on PostgreSQL read under its row's lock, as a posting
//     must, and there the bare writing without balances is printed beside
//     it;
//  5. a count dated a year back, a credit memo and an item-to-item
//     conversion on an item with 50,000 lines that year, each through its
//     save against its bare statements in one transaction (target: within
//     1.5x). The conversion's save also reads what it must check and the
//     bare side does not (the user's right to the location and the
//     server's day, two statements besides the bare side's seven), and on
//     PostgreSQL asks for the transaction's id before its COMMIT (so that a
//     COMMIT whose answer was lost can be settled: Db::commit), three
//     round trips more than the bare side's nine: there it reads 1.43 to
//     1.65 (1.0 to 1.1 ms bare). At 0.2 to 0.3 ms a conversion on SQLite
//     was 1.40 to 1.64 in runs of fifteen rounds; a short case now takes
//     forty-one (1.17 to 1.43 in three runs).
//
//   bench_stock [--lines N] [--keep FOLDER]
// The bare postings are the service's own statements without its checks,
// prepared once and run straight through the C API on SQLite (the driver's
// binding of each value costs more than SQLite's work on a row) and through
// the Qt driver on PostgreSQL (one statement of arrays a posting, so the
// driver's cost is one call), not the program's layer;
// the bare stock card reads the (LocationID, ItemID, TransDate) index, the
// best plan on both engines for one card.
// --lines sets the size of the data set (default 5,000,000; 100,000 runs in
// seconds); --keep keeps the SQLite data set in FOLDER and the PostgreSQL one
// in database bench_N, and reuses them on the next run.

#include "common/bareread.h"
#include "common/benchdata.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "stock/adjustment.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPair>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <vector>
#include <functional>
#include <cstdio>

using namespace inv;
using testbench::BenchData;
using testbench::median;

namespace {

// The lines of one posting: `size` items, each at one of its locations.
struct Line {
    QString location, item;
};

QVector<Line> postingLines(const BenchData &data, int posting, int size = 100)
{
    QVector<Line> lines;
    for (int n = 0; n < size; ++n) {
        const int item = (posting * size + n) % data.items;
        lines.append({BenchData::locationId(data.locationOf(item, posting % data.locationsPerItem)), BenchData::itemId(item)});
    }
    return lines;
}

// The benchmark's receipt of 12 of a line, under `ref`.
StockMovement receipt(const Line &l, const QDateTime &when, const QString &ref)
{
    StockMovement m;
    m.locationId = l.location;
    m.itemId = l.item;
    m.code = movement::Receipt;
    m.quantity = 12;
    m.transDate = when;
    m.refNum = ref;
    m.userId = QStringLiteral("BENCH");
    m.netCost = 12.5;
    return m;
}

// The same receipts as bare statements, prepared once on the program's own
// connection and run in a transaction of their own: the balance update and
// the card line, without the program's layer, the lock, the rounding and the
// count rule. SQLite: through the C API (testbench::BareRead).
class BareReceipts
{
public:
    explicit BareReceipts(Db &db)
        : m_db(db.handle()), m_postgres(db.engine() == Engine::PostgreSQL)
    {
        if (!m_postgres)
            m_lite = std::make_unique<testbench::BareRead>(db);
    }

    // What a bare posting writes into each line's balance.
    enum class Balances {
        // Nothing (0): the least writing there is, but no workstation may
        // post so, since each line records the balance after it.
        Left,
        // The balance after the line, read from its row once moved (on
        // PostgreSQL under the row's lock: the rows are locked and moved
        // first, in key order, and the lines written after, while their
        // rows are held).
        AfterEachLine,
    };

    // One transaction of `lines`: on SQLite, in the process, one statement
    // per change; on PostgreSQL, where each statement is a round trip, one
    // statement updating every row and inserting every line, its values one
    // array a column (the lines of a posting are distinct rows).
    void post(const QVector<Line> &lines, const QDateTime &when, const QString &ref, Balances balances = Balances::Left)
    {
        // SQLite: the write lock at the start, as every writer here takes it,
        // so that eight workstations queue instead of retrying.
        if (!m_postgres) {
            m_lite->exec("BEGIN IMMEDIATE");
            for (const Line &l : lines) {
                m_lite->run(LiteUpdate, {12, l.location, l.item});
                if (balances == Balances::Left)
                    m_lite->run(LiteInsert, {l.location, l.item, when, 12, ref, 12.5, QStringLiteral("BENCH"), 0});
                else
                    m_lite->run(LiteInsertBalanced, {when, 12, ref, 12.5, QStringLiteral("BENCH"), l.location, l.item});
            }
            m_lite->exec("COMMIT");
            return;
        }
        QSqlQuery begin(m_db);
        require(begin.exec(QStringLiteral("BEGIN")), begin.lastError().text());
        {
            // One array a column, as the service sends a document's lines.
            QStringList order, locations, items, quantities, dates, refs, costs, users;
            for (const Line &l : lines) {
                order << QString::number(order.size());
                locations << l.location;
                items << l.item;
                quantities << QStringLiteral("12");
                dates << when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                refs << ref;
                costs << QStringLiteral("12.5");
                users << QStringLiteral("BENCH");
            }
            const auto array = [](const QStringList &values) {
                return QStringLiteral("{\"") + values.join(QLatin1String("\",\"")) + QStringLiteral("\"}");
            };
            const QString values = QStringLiteral(
                "WITH v(ord, loc, item, q, at, ref, cost, userid) AS (SELECT * FROM unnest(CAST(? AS INTEGER[]), "
                "CAST(? AS TEXT[]), CAST(? AS TEXT[]), CAST(? AS NUMERIC[]), CAST(? AS TIMESTAMP[]), "
                "CAST(? AS TEXT[]), CAST(? AS NUMERIC[]), CAST(? AS TEXT[]))), ");
            // The rows are locked first, in key order (the lock is taken as
            // the sorted rows come out), whatever join the update is planned
            // with: an update joined by hash locks them in the table's
            // physical order, which differs between workstations once rows
            // have moved, and eight of them then deadlock.
            const QString locked = QStringLiteral(
                "locked AS (SELECT t.LocationID, t.ItemID FROM tbInvent t WHERE (t.LocationID, t.ItemID) IN "
                "(SELECT loc, item FROM v) ORDER BY t.LocationID, t.ItemID FOR UPDATE OF t), ");
            // Left: the update is referenced by nothing, so the server runs
            // it after the insert and holds the rows only from then on.
            // AfterEachLine: the insert reads the update's rows, so they are
            // moved (and held) first; each line's balance is its row's new
            // on-hand less the lines after it on that row.
            const QString statement = balances == Balances::Left
                ? values + locked + QStringLiteral(
                      "moved AS (UPDATE tbInvent t SET OnHand = t.OnHand + v.q FROM v JOIN locked k "
                      "ON k.LocationID = v.loc AND k.ItemID = v.item "
                      "WHERE t.LocationID = v.loc AND t.ItemID = v.item) "
                      "INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, "
                      "SummaryCode, NetCost, UserID, Balance) SELECT loc, item, at, q, ref, 'P', 'PU', cost, userid, 0 "
                      "FROM v")
                : values + locked + QStringLiteral(
                      "moved AS (UPDATE tbInvent t SET OnHand = t.OnHand + k.total FROM (SELECT loc, item, SUM(q) "
                      "AS total FROM v GROUP BY loc, item) k JOIN locked l ON l.LocationID = k.loc AND l.ItemID = k.item "
                      "WHERE t.LocationID = k.loc AND t.ItemID = k.item RETURNING t.LocationID, t.ItemID, t.OnHand) "
                      "INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, "
                      "SummaryCode, NetCost, UserID, Balance) SELECT v.loc, v.item, v.at, v.q, v.ref, 'P', 'PU', "
                      "v.cost, v.userid, m.OnHand - COALESCE(SUM(v.q) OVER (PARTITION BY v.loc, v.item ORDER BY v.ord "
                      "DESC ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) "
                      "FROM v JOIN moved m ON m.LocationID = v.loc AND m.ItemID = v.item");
            run(preparedOnce(statement), {array(order), array(locations), array(items), array(quantities), array(dates),
                                          array(refs), array(costs), array(users)});
        }
        QSqlQuery commit(m_db);
        require(commit.exec(QStringLiteral("COMMIT")), commit.lastError().text());
    }

private:
    // A statement prepared on its first run and kept: a posting of the same
    // number of lines runs it again without parsing it.
    QSqlQuery &preparedOnce(const QString &sql)
    {
        auto it = m_batched.find(sql);
        if (it == m_batched.end()) {
            it = m_batched.emplace(sql, QSqlQuery(m_db)).first;
            require(it->second.prepare(sql), it->second.lastError().text());
        }
        return it->second;
    }
    static void require(bool ok, const QString &error)
    {
        if (!ok) {
            std::fprintf(stderr, "bare statement failed: %s\n", qPrintable(error));
            std::exit(1);
        }
    }
    void run(QSqlQuery &q, const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (!q.exec()) {
            const QString error = q.lastError().text();
            QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
            require(false, error);
        }
    }

    const QString LiteUpdate = QStringLiteral("UPDATE tbInvent SET OnHand = OnHand + ? WHERE LocationID = ? AND ItemID = ?");
    const QString LiteInsert = QStringLiteral(
        "INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, SummaryCode, "
        "NetCost, UserID, Balance) VALUES (?, ?, ?, ?, ?, 'P', 'PU', ?, ?, ?)");
    const QString LiteInsertBalanced = QStringLiteral(
        "INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, SummaryCode, "
        "NetCost, UserID, Balance) SELECT LocationID, ItemID, ?, ?, ?, 'P', 'PU', ?, ?, OnHand FROM tbInvent "
        "WHERE LocationID = ? AND ItemID = ?");
    QSqlDatabase m_db;
    bool m_postgres;
    std::unique_ptr<testbench::BareRead> m_lite;  // SQLite
    std::map<QString, QSqlQuery> m_batched;
};

// Postings of `size` lines, `rounds` of them.
void benchPosting(Db &db, const BenchData &data, int size, int rounds)
{
    const QDateTime when = QDateTime::currentDateTime();
    QVector<double> service, bare;
    auto viaService = [&](const QVector<Line> &lines) {
        QVector<StockMovement> moves;
        for (const Line &l : lines)
            moves << receipt(l, when, QStringLiteral("BENCH"));
        runInTransaction(db, [&] { postMovements(db, moves); });
    };
    BareReceipts bareSide(db);
    auto bareStatements = [&](const QVector<Line> &lines) {
        bareSide.post(lines, when, QStringLiteral("BENCH"), BareReceipts::Balances::AfterEachLine);
    };
    auto timed = [&](const std::function<void()> &f) {
        // SQLite copies its write-ahead log into the file every 1,000 pages;
        // empty it first so that neither side pays for the other's pages.
        if (db.engine() == Engine::SQLite)
            db.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        QElapsedTimer t;
        t.start();
        f();
        return t.nsecsElapsed() / 1e6;
    };
    for (int round = 0; round < rounds; ++round) {
        const QVector<Line> lines = postingLines(data, round, size);
        // Pages of these items are read once first, so neither side pays
        // for the first touch; the order alternates between rounds.
        for (const Line &l : lines)
            db.query(QStringLiteral("SELECT StockCardID, OnHand FROM tbInvStockCard S JOIN tbInvent I ON I.LocationID = S.LocationID "
                                    "AND I.ItemID = S.ItemID WHERE S.LocationID = ? AND S.ItemID = ?"), {l.location, l.item});
        if (round % 2) {
            bare << timed([&] { bareStatements(lines); });
            service << timed([&] { viaService(lines); });
        } else {
            service << timed([&] { viaService(lines); });
            bare << timed([&] { bareStatements(lines); });
        }
    }
    // Leave the data set as it was, for the next run.
    QHash<QPair<QString, QString>, double> added;
    for (int round = 0; round < rounds; ++round)
        for (const Line &l : postingLines(data, round, size))
            added[{l.location, l.item}] += 24;
    runInTransaction(db, [&] {
        db.exec(QStringLiteral("DELETE FROM tbInvStockCard WHERE RefNum = ?"), {QStringLiteral("BENCH")});
        for (auto it = added.cbegin(); it != added.cend(); ++it)
            db.exec(QStringLiteral("UPDATE tbInvent SET OnHand = ROUND(OnHand - ?, 4) WHERE LocationID = ? AND ItemID = ?"),
                    {it.value(), it.key().first, it.key().second});
    });
    testbench::refreshStatistics(db);
    const double s = median(service), b = median(bare);
    std::printf("  %d-line posting: service %.1f ms (%.0f lines/s), bare %.1f ms (%.0f lines/s), ratio %.2f\n",
                size, s, size / s * 1000, b, size / b * 1000, s / b);
}

// Eight workstations, ten documents each, every document 100 of the 300
// shared rows in a random order.
void benchConcurrentDocuments(Db &db, const BenchData &data)
{
    constexpr int workstations = 8, documentsEach = 10, linesEach = 100, sharedRows = 300;
    QVector<Line> shared;
    for (int i = 0; i < sharedRows; ++i)
        shared.append({BenchData::locationId(data.locationOf(i, 0)), BenchData::itemId(i)});
    QVector<QVector<QVector<Line>>> documents(workstations);
    QRandomGenerator random(42);
    for (auto &mine : documents)
        for (int d = 0; d < documentsEach; ++d) {
            QVector<Line> lines = shared;
            std::shuffle(lines.begin(), lines.end(), random);
            lines.resize(linesEach);
            mine.append(lines);
        }
    const QDateTime when = QDateTime::currentDateTime();
    const ConnectionSpec spec = db.spec();
    auto viaService = [&](Db &mine, const QVector<Line> &lines) {
        QVector<StockMovement> moves;
        for (const Line &l : lines)
            moves << receipt(l, when, QStringLiteral("BENCHDOC"));
        runInTransaction(mine, [&] { postMovements(mine, moves); });
    };
    const auto bareInKeyOrder = [&](BareReceipts::Balances balances) {
        return [&, balances](Db &mine, QVector<Line> lines) {
            std::sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
                return std::pair(a.location, a.item) < std::pair(b.location, b.item);
            });
            BareReceipts(mine).post(lines, when, QStringLiteral("BENCHDOC"), balances);
        };
    };
    auto timed = [&](const std::function<void(Db &, const QVector<Line> &)> &post) {
        if (db.engine() == Engine::SQLite)
            db.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        std::atomic<int> failures = 0;
        QElapsedTimer t;
        t.start();
        std::vector<std::unique_ptr<QThread>> threads;
        for (int w = 0; w < workstations; ++w) {
            threads.emplace_back(QThread::create([&, w] {
                try {
                    Db mine = Db::open(spec);
                    for (const QVector<Line> &lines : documents[w])
                        post(mine, lines);
                } catch (const AppError &e) {
                    if (failures++ == 0)
                        std::fprintf(stderr, "  a workstation failed: %s\n", qPrintable(e.description()));
                }
            }));
            threads.back()->start();
        }
        for (auto &thread : threads)
            thread->wait();
        return std::pair(t.nsecsElapsed() / 1e9, failures.load());
    };
    // On PostgreSQL rows are locked row by row, so the lower bound for a
    // posting that records each line's balance holds its rows while it
    // writes its lines; the bare writing that leaves balances out holds
    // them only for its update, and is shown beside it. On SQLite one
    // writer holds the whole database either way.
    const bool rowLocks = db.engine() == Engine::PostgreSQL;
    QVector<double> service, bare, bareWithoutBalances;
    int failed = 0;
    constexpr int Rounds = 3;
    for (int round = 0; round < Rounds; ++round) {
        const auto [s, sf] = timed(viaService);
        const auto [b, bf] = timed(bareInKeyOrder(BareReceipts::Balances::AfterEachLine));
        service << s;
        bare << b;
        failed += sf + bf;
        if (rowLocks) {
            const auto [w, wf] = timed(bareInKeyOrder(BareReceipts::Balances::Left));
            bareWithoutBalances << w;
            failed += wf;
        }
    }
    const int sidesRun = rowLocks ? 3 : 2;
    // Leave the data set as it was.
    runInTransaction(db, [&] {
        db.exec(QStringLiteral("DELETE FROM tbInvStockCard WHERE RefNum = ?"), {QStringLiteral("BENCHDOC")});
        QHash<QPair<QString, QString>, double> added;
        for (const auto &mine : documents)
            for (const auto &lines : mine)
                for (const Line &l : lines)
                    added[{l.location, l.item}] += 12 * sidesRun * Rounds;
        for (auto it = added.cbegin(); it != added.cend(); ++it)
            db.exec(QStringLiteral("UPDATE tbInvent SET OnHand = ROUND(OnHand - ?, 4) WHERE LocationID = ? AND ItemID = ?"),
                    {it.value(), it.key().first, it.key().second});
    });
    testbench::refreshStatistics(db);
    const double sv = median(service), b = median(bare);
    constexpr int total = workstations * documentsEach;
    std::printf("  %d workstations, %d documents of %d lines on %d shared rows: service %.2f s (%.1f documents/s, %.0f lines/s), "
                "bare in key order%s %.2f s (%.1f documents/s), ratio %.2f, failed workstations %d\n",
                workstations, total, linesEach, sharedRows, sv, total / sv, total * linesEach / sv,
                rowLocks ? ", each line's balance written under its row's lock," : ", each line's balance written,", b,
                total / b, sv / b, failed);
    if (rowLocks) {
        const double w = median(bareWithoutBalances);
        std::printf("    beside it, bare without balances (the rows held only for the update) %.2f s (%.1f documents/s), "
                    "the service %.2f times it\n", w, total / w, sv / w);
    }
}

void benchStockCard(Db &db, const BenchData &data)
{
    const QString sql = QStringLiteral(
        "SELECT TransDate, SummaryCode, RefNum, Quantity, Balance, TargetLocationID, UserID FROM tbInvStockCard "
        "WHERE LocationID = ? AND ItemID = ? ORDER BY TransDate, StockCardID");
    QVector<double> layer, bare;
    int rows = 0;
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer t;
        t.start();
        for (int n = 0; n < 300; ++n) {
            const int item = (n * 37) % data.items;
            rows += db.query(sql, {BenchData::locationId(data.locationOf(item, n % data.locationsPerItem)),
                                   BenchData::itemId(item)}).size();
        }
        layer << t.nsecsElapsed() / 1e6;
        t.restart();
        for (int n = 0; n < 300; ++n) {
            const int item = (n * 37) % data.items;
            q.bindValue(0, BenchData::locationId(data.locationOf(item, n % data.locationsPerItem)));
            q.bindValue(1, BenchData::itemId(item));
            q.exec();
            while (q.next())
                for (int c = 0; c < 7; ++c)
                    q.value(c);
            q.finish();
        }
        bare << t.nsecsElapsed() / 1e6;
    }
    const double l = median(layer), b = median(bare);
    std::printf("  stock card of one item at one location (%d lines each): Db::query %.3f ms, bare %.3f ms, ratio %.2f\n",
                rows / 7 / 300, l / 300, b / 300, l / b);
}

void benchStreaming(Db &db, const BenchData &data)
{
    const qint64 wanted = qMin<qint64>(1000000, data.lines());
    const long before = testbench::currentMemoryKiB();
    long highest = before;
    qint64 rows = 0;
    double sum = 0;
    QElapsedTimer t;
    t.start();
    db.forEach(QStringLiteral("SELECT LocationID, ItemID, TransDate, SummaryCode, Quantity, Balance FROM tbInvStockCard "
                              "WHERE StockCardID <= ?"),
               {wanted}, [&](const Row &r) {
                   sum += r.number(QStringLiteral("Quantity"));
                   if (++rows % 50000 == 0)
                       highest = std::max(highest, testbench::currentMemoryKiB());
               });
    const double secs = t.nsecsElapsed() / 1e9;
    highest = std::max(highest, testbench::currentMemoryKiB());
    std::printf("  streaming read: %lld lines in %.2f s, %.0f lines/s, memory grew by %.1f MB while reading\n",
                static_cast<long long>(rows), secs, rows / secs, (highest - before) / 1024.0);
    // For comparison: 40,000 lines kept as rows.
    const long keptBefore = testbench::currentMemoryKiB();
    t.restart();
    const Rows kept = db.query(QStringLiteral("SELECT LocationID, ItemID, TransDate, SummaryCode, Quantity, Balance "
                                              "FROM tbInvStockCard WHERE StockCardID <= ?"), {40000});
    std::printf("  the same read kept as rows: %lld lines in %.2f s, memory grew by %.1f MB\n",
                static_cast<long long>(kept.size()), t.nsecsElapsed() / 1e9,
                (testbench::currentMemoryKiB() - keptBefore) / 1024.0);
}

// Look-ups that the indexes of the stock card serve.
void benchLookups(Db &db)
{
    const DayRange month = dayRange(QStringLiteral("TransDate"), QDate(2025, 6, 1), QDate(2025, 6, 30));
    const struct {
        const char *what;
        QString sql;
        Args args;
    } lookups[] = {
        {"withdrawals of one month by item, all locations",
         QStringLiteral("SELECT ItemID, SUM(Quantity), SUM(Quantity * NetCost) FROM tbInvStockCard WHERE SummaryCode = ? AND ")
             + month.sql + QStringLiteral(" GROUP BY ItemID"),
         Args{QStringLiteral("WD")} + month.args},
        {"withdrawals of one month by item, one location",
         QStringLiteral("SELECT ItemID, SUM(Quantity) FROM tbInvStockCard WHERE LocationID = ? AND SummaryCode = ? AND ")
             + month.sql + QStringLiteral(" GROUP BY ItemID"),
         Args{QStringLiteral("101"), QStringLiteral("WD")} + month.args},
        {"lines of one receiving report", QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RRecordNumber = ?"), {400}},
        {"lines of one document number", QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = ?"), {QStringLiteral("WD401")}},
    };
    for (const auto &l : lookups) {
        QVector<double> times;
        for (int round = 0; round < 5; ++round) {
            QElapsedTimer t;
            t.start();
            db.query(l.sql, l.args);
            times << t.nsecsElapsed() / 1e6;
        }
        std::printf("  %s: %.2f ms\n", l.what, median(times));
    }
}


// A count dated a year back, a credit memo and an item-to-item conversion on
// the busy item of location "100" (50,000 lines that year), each through its
// save against its bare statements run through the driver in one
// transaction: the row read (locked on PostgreSQL), the adjustment row, the
// balance update over the lines after the date, the card line and, for the
// count, the user log; the conversion's two balance updates, two lines and
// the receiving item's cost (target: within 1.5x).
class BareAdjustments
{
public:
    explicit BareAdjustments(Db &db) : m_db(db.handle()), m_postgres(db.engine() == Engine::PostgreSQL) {}

    void count(const QString &loc, const QString &item, const QDateTime &at, double counted)
    {
        inTransaction([&] {
            run(QStringLiteral("SELECT A.OnHand, B.AverageCost FROM tbInvent A LEFT JOIN tbInvMaster B ON A.ItemID = B.ItemID "
                               "WHERE A.LocationID = ? AND A.ItemID = ?") + lockClause(),
                {loc, item});
            run(QStringLiteral("INSERT INTO tbInvAdjustment (LocationID, ItemID, TransNum, TransDate, OldBalance, NewBalance, "
                               "AverageCost, CorrectionDate, UserID, ExpiryDate, Purpose) VALUES (?, ?, 'B', ?, ?, ?, ?, ?, 'BENCH', ?, 'B')"),
                {loc, item, at, m_old, counted, m_cost, QDateTime::currentDateTime(), QVariant(QDate(2027, 1, 1))});
            run(QStringLiteral("UPDATE tbInvent SET OnHand = ? + (SELECT COALESCE(SUM(CASE WHEN S.isADS = 1 THEN 0 "
                               "WHEN S.SummaryCode IN ('PU','RT','PC','CC') THEN S.Quantity WHEN S.SummaryCode IN "
                               "('WD','RS','PH','CS') THEN -S.Quantity ELSE 0 END), 0) FROM tbInvStockCard S WHERE "
                               "S.LocationID = tbInvent.LocationID AND S.ItemID = tbInvent.ItemID AND S.TransDate > ?), "
                               "ManualCount = ?, LastInventoryCount = ?, ExpiryDate = ? WHERE LocationID = ? AND ItemID = ?"),
                {counted, at, counted, at, QVariant(QDate(2027, 1, 1)), loc, item});
            line(loc, item, at, QStringLiteral("AD"), counted, counted, {});
            run(QStringLiteral("INSERT INTO tbInvUserLog (UserID, AppName, LogText, LogDate) VALUES ('BENCH', 'Inventory', ?, ?)"),
                {QStringLiteral("Update Physical Count"), QDateTime::currentDateTime()});
        });
    }

    void creditMemo(const QString &loc, const QString &item, const QDateTime &at, double returned)
    {
        inTransaction([&] {
            run(QStringLiteral("SELECT A.OnHand, B.AverageCost FROM tbInvent A LEFT JOIN tbInvMaster B ON A.ItemID = B.ItemID "
                               "WHERE A.LocationID = ? AND A.ItemID = ?") + lockClause(),
                {loc, item});
            const QVariant q = run(QStringLiteral("SELECT OnHand - (SELECT COALESCE(SUM(CASE WHEN S.isADS = 1 THEN 0 "
                                                  "WHEN S.SummaryCode IN ('PU','RT','PC','CC') THEN S.Quantity WHEN S.SummaryCode IN "
                                                  "('WD','RS','PH','CS') THEN -S.Quantity ELSE 0 END), 0) FROM tbInvStockCard S WHERE "
                                                  "S.LocationID = tbInvent.LocationID AND S.ItemID = tbInvent.ItemID AND S.TransDate > ?) + ? "
                                                  "FROM tbInvent WHERE LocationID = ? AND ItemID = ?"),
                                   {at, returned, loc, item});
            run(QStringLiteral("UPDATE tbInvent SET OnHand = OnHand + ?, ManualCount = ?, LastInventoryCount = ?, ExpiryDate = NULL "
                               "WHERE LocationID = ? AND ItemID = ?"),
                {returned, q, at, loc, item});
            line(loc, item, at, QStringLiteral("CM"), returned, q, m_cost);
            run(QStringLiteral("INSERT INTO tbInvAdjustment (LocationID, ItemID, TransNum, TransDate, OldBalance, NewBalance, "
                               "AverageCost, CorrectionDate, UserID) VALUES (?, ?, 'B', ?, ?, ?, ?, ?, 'BENCH')"),
                {loc, item, at, m_old, q, m_cost, QDateTime::currentDateTime()});
        });
    }

    void conversion(const QString &loc, const QString &source, const QString &target, const QDateTime &at)
    {
        inTransaction([&] {
            run(QStringLiteral("SELECT 1 FROM tbInvent WHERE LocationID = ? AND ItemID = ?"), {loc, source});
            run(QStringLiteral("SELECT 1 FROM tbInvent WHERE LocationID = ? AND ItemID = ?"), {loc, target});
            const QVariant out = run(QStringLiteral("UPDATE tbInvent SET OnHand = OnHand - 1 WHERE LocationID = ? AND ItemID = ?")
                                         + (m_postgres ? QStringLiteral(" RETURNING OnHand") : QString()),
                                     {loc, source});
            const QVariant in = run(QStringLiteral("UPDATE tbInvent SET OnHand = OnHand + 10 WHERE LocationID = ? AND ItemID = ?")
                                        + (m_postgres ? QStringLiteral(" RETURNING OnHand") : QString()),
                                    {loc, target});
            line(loc, source, at, QStringLiteral("WD"), 1, out, 12.5);
            line(loc, target, at, QStringLiteral("RT"), 10, in, 1.25);
            run(QStringLiteral("UPDATE tbInvent SET ListCost = 1.25 WHERE LocationID = ? AND ItemID = ?"), {loc, target});
        });
    }

private:
    QString lockClause() const { return m_postgres ? QStringLiteral(" FOR UPDATE OF A") : QString(); }
    void line(const QString &loc, const QString &item, const QDateTime &at, const QString &code, double quantity,
              const QVariant &balance, const QVariant &cost)
    {
        run(QStringLiteral("INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, SummaryCode, "
                           "NetCost, UserID, Balance) VALUES (?, ?, ?, ?, 'B', 'P', ?, ?, 'BENCH', ?)"),
            {loc, item, at, quantity, code, cost, balance});
    }
    void inTransaction(const std::function<void()> &work)
    {
        QSqlQuery(m_db).exec(m_postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
        work();
        QSqlQuery(m_db).exec(QStringLiteral("COMMIT"));
    }
    // Runs a statement prepared once; gives the first column of its first row.
    QVariant run(const QString &sql, const QVariantList &values)
    {
        auto it = m_prepared.find(sql);
        if (it == m_prepared.end()) {
            it = m_prepared.emplace(sql, QSqlQuery(m_db)).first;
            it->second.prepare(sql);
        }
        QSqlQuery &q = it->second;
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (!q.exec()) {
            std::fprintf(stderr, "bare statement failed: %s\n", qPrintable(q.lastError().text()));
            std::exit(1);
        }
        QVariant first;
        if (q.isSelect() && q.next()) {
            first = q.value(0);
            if (q.record().count() > 1) {
                m_old = q.value(0);
                m_cost = q.value(1);
            }
        }
        q.finish();
        return first;
    }

    QSqlDatabase m_db;
    bool m_postgres;
    QVariant m_old, m_cost;
    std::map<QString, QSqlQuery> m_prepared;
};

void benchAdjustments(Db &db, const BenchData &data)
{
    data.addFullLocation(db);
    data.addStockCardYear(db);
    const QString loc = BenchData::fullLocationId(), busy = BenchData::itemId(0), target = BenchData::itemId(1);
    const QDateTime yearBack(QDate(2025, 1, 1), QTime(0, 0, 1));  // before every line of the year
    BareAdjustments bare(db);
    db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) SELECT 'BENCH', ? WHERE NOT EXISTS "
                           "(SELECT 1 FROM tbInvUserLocation WHERE UserID = 'BENCH' AND LocationID = ?)"),
            {loc, loc});
    // The busy item converts into the next one, its transfer code.
    db.exec(QStringLiteral("UPDATE tbInvent SET TransCode = ? WHERE LocationID = ? AND ItemID = ?"), {target, loc, busy});
    struct Case {
        const char *what;
        std::function<void()> save, statements;
    };
    const Case cases[] = {
        {"a count dated a year back",
         [&] {
             stock::Count c;
             c.locationId = loc, c.itemId = busy, c.documentNo = QStringLiteral("B"), c.purpose = QStringLiteral("B");
             c.userId = QStringLiteral("BENCH"), c.transDate = yearBack, c.expiry = QDate(2027, 1, 1), c.counted = 500;
             stock::saveCount(db, c);
         },
         [&] { bare.count(loc, busy, yearBack, 500); }},
        {"a credit memo dated a year back",
         [&] {
             stock::CreditMemoAdjustment m;
             m.locationId = loc, m.itemId = busy, m.creditMemoNo = QStringLiteral("B"), m.userId = QStringLiteral("BENCH");
             m.transDate = yearBack, m.returned = 5;
             stock::saveCreditMemo(db, m);
         },
         [&] { bare.creditMemo(loc, busy, yearBack, 5); }},
        {"an item-to-item conversion",
         [&] {
             stock::convertItem(db, {busy, target, loc, QStringLiteral("B"), QStringLiteral("BENCH"), QDateTime::currentDateTime(),
                                     1, 10, 12.5, 1.25});
         },
         [&] { bare.conversion(loc, busy, target, QDateTime::currentDateTime()); }},
    };
    for (const Case &c : cases) {
        QVector<double> service, statements;
        // A first save, untimed, tells a short case (41 rounds) from a long one.
        const int rounds = testbench::roundsFor(testbench::timedMs(c.save), 15);
        for (int round = 0; round < rounds; ++round) {
            for (int side = 0; side < 2; ++side) {
                // Alternate which side runs first, so neither always meets a warm cache.
                const bool viaService = (round + side) % 2 == 0;
                // Each side meets the item uncounted, so both take in the year.
                db.exec(QStringLiteral("UPDATE tbInvent SET LastInventoryCount = NULL WHERE LocationID = ? AND ItemID = ?"),
                        {loc, busy});
                QElapsedTimer t;
                t.start();
                (viaService ? c.save : c.statements)();
                (viaService ? service : statements) << t.nsecsElapsed() / 1e6;
            }
        }
        const double s = median(service), b = median(statements);
        std::printf("  %s (%d lines that year): save %.2f ms, bare statements %.2f ms, ratio %.2f\n", c.what,
                    BenchData::BusyItemLines, s, b, s / b);
    }
}

void run(const char *, Db &db, const BenchData &data)
{
    benchPosting(db, data, 10, 25);
    benchPosting(db, data, 100, 25);
    benchPosting(db, data, 1000, 9);
    benchConcurrentDocuments(db, data);
    benchStockCard(db, data);
    benchStreaming(db, data);
    benchLookups(db);
    benchAdjustments(db, data);
}

}  // namespace

const char *const Usage =
    "bench_stock [--lines N] [--keep FOLDER] [--only sqlite|postgres]\n  postings (one and eight workstations), one stock card, a streaming read the stock-card look-ups, and a count, a credit memo and a conversion on a busy item, each against its bare statements\n";

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage, true))
        return 0;
    return testbench::runOnBenchData(argc, argv, run);
}
