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
//     the grid, then painted) against its first batch read bare and its
//     cells drawn bare (FirstRowsTiming in common/benchpaint.h; target:
//     under 100 ms, within 1.5x). The grid here keeps its default widths,
//     so dates and names are cut with "...": a text far too long for its
//     cell is cut before it is laid out, one a little too long is laid
//     out, then cut and laid out again, where the bare side draws the
//     whole text clipped; the grid also draws the current cell's frame,
//     the heading row and the frame around the cells, which the bare side
//     leaves out. With 40 rows these are about a third of the drawing: the
//     figure is near 1.4-1.6 under a load of 30-45, 1.8 before the cells
//     were painted from one visit of their line with their text shaped once.
//
//   bench_transfers [--lines N] [--keep FOLDER]
// Both postings go to targets made dispensing areas for the run, so each
// writes "WD" at the source and "RT" at the target. The bare side is the
// best plan measured on each engine (BareTransfer says which), run through
// the Qt driver on its own connection; the list's bare side is its
// statement's first batch (testbench::FirstBatch).
// --lines sets the size of the data set (default 5,000,000); a 200-line
// transfer needs 200 items at one location, 250,000 lines or more (fewer
// lines post a transfer of every item the source keeps).
//
// The 200-line transfer stood at 1.43 to 1.68 (PostgreSQL) and 1.46 to
// 1.77 (SQLite) in earlier tables, against a bare side that held none of
// the program's rules. The two postings' statements were near each other
// (PostgreSQL's statement log, medians 17.6 against 16.8 ms); the rest was
// the program's checks, two of which cost more than their work and were
// mended: the check that the source keeps every item bound one placeholder
// an item and read every kept item back (planned afresh each save; now one
// bound list, and only the missing come back: the save 5.1 -> 3.5 ms), and
// the posting looked for lines without a row even when every line had found
// its row (1.1 ms of 22 under EXPLAIN ANALYZE; now only when fewer did). The
// bare side now holds the same rules in the statements it already runs
// (BareTransfer). At 250,000 lines: SQLite 1.30, PostgreSQL 1.27.

#include "common/bareread.h"
#include "common/benchdata.h"
#include "common/benchpaint.h"
#include "platform/apperror.h"
#include "platform/db/transaction.h"
#include "platform/kit/listgrid.h"
#include "stock/transferlists.h"
#include "stock/transferpost.h"
#include "stock/transfersave.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cmath>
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

constexpr double UnitCost = 12.5;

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
        line.unitCost = UnitCost;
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

// Whether a location keeps stock (a warehouse or a dispensing area, 0
// meaning yes), as the posting reads it, over the location row L.
const QString KeepsStock = QStringLiteral("(SELECT CASE WHEN L.IsWareHouse = 0 OR L.isDispensingArea = 0 THEN 1 ELSE 0 END "
                                          "FROM tbInvLocation L WHERE L.LocationID = tbInvWithdrawHeader.TargetLocationID)");

// The bare save and posting on the driver's own connection: the best plans
// measured, without the program's layer, holding the program's rules in the
// statements they already run: the save's checks, the posting's check of
// the lines, the rounding to the columns' scale and the count rule.
// Each card line carries the balance after it, as the program writes it
// and the stock card shows it: the row's stock before the document plus
// the document's lines of that row up to it. So the rows are locked before
// the card lines are written, as any posting that records balances must.
// - PostgreSQL: the save is one statement (header numbered by MAX + 1 and
//   every line, one array a column) in its own transaction, one round trip;
//   the posting is the claim returning the header and the target's flags,
//   then one statement that reads the lines, locks the rows in key order
//   (location, item) as they leave the sort, moves the balances and writes
//   the card lines with their balances; four round trips with BEGIN and
//   COMMIT.
// - SQLite (in the process, no round trips): the save's header numbered in
//   its insert and its lines as one JSON array; the posting's claim, then
//   per side one insert of the card lines with their balances (a running
//   sum over the row's stock) and one set-based update of the balances
//   (UPDATE ... FROM the lines summed by item), both reading the document's
//   lines in SQL.
// "RT" lines only for a target that keeps stock, as the program.
class BareTransfer {
public:
    explicit BareTransfer(Db &db) : m_db(db.handle()), m_postgres(db.engine() == Engine::PostgreSQL) {}

    // The lines' own checks (a quantity at its scale, above nothing; a unit
    // cost not below nothing) here, the rest in the header's insert: the
    // user works at the source, both locations exist, the date is not after
    // the server's, the source keeps every item.
    qint32 save(const QString &source, const QString &target, const QString &number, const QVector<Line> &lines,
                const QString &user)
    {
        QStringList items, quantities;
        QJsonArray json;
        for (const Line &l : lines) {
            const double quantity = std::round(l.quantity * 10000) / 10000;
            if (quantity <= 0 || UnitCost < 0 || source == target) {
                std::fprintf(stderr, "bare save refused a line\n");
                std::exit(1);
            }
            items << l.item;
            quantities << QString::number(quantity);
            json.append(QJsonArray{l.item, quantity});
        }
        const QDateTime now = QDateTime::currentDateTime();
        const QString checks = QStringLiteral(
            "EXISTS (SELECT 1 FROM tbInvUserLocation WHERE UserID = ? AND LocationID = ?) "
            "AND EXISTS (SELECT 1 FROM tbInvLocation WHERE LocationID = ?) AND EXISTS (SELECT 1 FROM tbInvLocation WHERE LocationID = ?) "
            "AND ? <= %1 AND NOT EXISTS (SELECT 1 FROM %2 WHERE NOT EXISTS (SELECT 1 FROM tbInvent t WHERE t.LocationID = ? "
            "AND t.ItemID = %3))")
                                   .arg(m_postgres ? QStringLiteral("CAST(statement_timestamp() AS DATE)") : QStringLiteral("date('now','localtime')"),
                                        m_postgres ? QStringLiteral("unnest(CAST(? AS TEXT[])) AS i(item)") : QStringLiteral("json_each(?) AS i"),
                                        m_postgres ? QStringLiteral("i.item") : QStringLiteral("json_extract(i.value, '$[0]')"));
        const QVariantList checkValues{user, source, source, target, m_postgres ? QVariant(now.date()) : QVariant(now.date().toString(Qt::ISODate)),
                                       m_postgres ? QVariant(array(items)) : QVariant(QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact))),
                                       source};
        const QString header = QStringLiteral(
            "INSERT INTO tbInvWithdrawHeader (RecordNumber, LocationID, TargetLocationID, TransDate, TransNum, CorrectionEntry) "
            "SELECT COALESCE(MAX(RecordNumber), 0) + 1, ?, ?, %1, ?, 0 FROM tbInvWithdrawHeader HAVING %2 RETURNING RecordNumber")
                                   .arg(m_postgres ? QStringLiteral("CAST(? AS TIMESTAMP)") : QStringLiteral("?"), checks);
        const QVariantList headerValues = QVariantList{source, target, now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), number}
                                          + checkValues;
        if (m_postgres) {
            QSqlQuery &q = run(QStringLiteral("WITH h AS (") + header + QStringLiteral(
                                   "), d AS (INSERT INTO tbInvWithdrawDetails (RecordNumber, ItemID, Quantity, UnitCost, ForRetail, "
                                   "isADS, isTrans) SELECT h.RecordNumber, v.i, v.q, 12.5, 'N', 0, 0 FROM h CROSS JOIN "
                                   "unnest(CAST(? AS TEXT[]), CAST(? AS NUMERIC[])) WITH ORDINALITY AS v(i, q, n) ORDER BY v.n) "
                                   "SELECT RecordNumber FROM h"),
                               headerValues + QVariantList{array(items), array(quantities)});
            require(q.next(), q);
            const qint32 record = q.value(0).toInt();
            q.finish();
            return record;
        }
        exec(QStringLiteral("BEGIN IMMEDIATE"));
        QSqlQuery &h = run(header, headerValues);
        require(h.next(), h);
        const qint32 record = h.value(0).toInt();
        h.finish();
        run(QStringLiteral("INSERT INTO tbInvWithdrawDetails (RecordNumber, ItemID, Quantity, UnitCost, ForRetail, isADS, isTrans) "
                           "SELECT ?, json_extract(value, '$[0]'), json_extract(value, '$[1]'), 12.5, 'N', 0, 0 FROM json_each(?) ORDER BY key"),
            {record, checkValues[5]});
        exec(QStringLiteral("COMMIT"));
        return record;
    }

    // The claim (with the user's right at the source), then every line "WD"
    // at the source and, for a target that keeps stock, "RT" there:
    // balances and card lines, each line's quantity rounded to its scale,
    // none moving a row whose count is dated after the posting, balances
    // rounded; nothing when a line's quantity or cost is refused or a row is
    // missing. False when the claim found the document posted.
    bool post(qint32 record, const QString &user)
    {
        exec(m_postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
        QSqlQuery &claim = run(QStringLiteral("UPDATE tbInvWithdrawHeader SET Status = 'P' WHERE RecordNumber = ? AND Status IS NULL "
                                              "RETURNING LocationID, TargetLocationID, TransNum, ") + KeepsStock
                                   + QStringLiteral(", EXISTS (SELECT 1 FROM tbInvUserLocation U WHERE U.UserID = ? "
                                                    "AND U.LocationID = tbInvWithdrawHeader.LocationID)"),
                               {record, user});
        if (!claim.next() || claim.value(4).toInt() != 1) {
            claim.finish();
            exec(QStringLiteral("ROLLBACK"));
            return false;
        }
        const QString source = claim.value(0).toString(), target = claim.value(1).toString(), number = claim.value(2).toString();
        const int keepsStock = claim.value(3).toInt();
        claim.finish();
        const QString when = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        bool ok = true;
        if (m_postgres) {
            QSqlQuery &q = run(QStringLiteral(
                    "WITH s(loc, other, sign, code) AS (SELECT * FROM (VALUES (CAST(? AS TEXT), CAST(? AS TEXT), -1, 'WD'), "
                    "(CAST(? AS TEXT), CAST(? AS TEXT), 1, 'RT')) x(loc, other, sign, code) WHERE sign = -1 OR CAST(? AS INTEGER) = 1), "
                    "v AS (SELECT LineNumber, ItemID, ROUND(Quantity, 4) AS Quantity, UnitCost FROM tbInvWithdrawDetails WHERE RecordNumber = ?), "
                    "k AS MATERIALIZED (SELECT t.LocationID, t.ItemID, t.OnHand, t.LastInventoryCount FROM tbInvent t JOIN (SELECT DISTINCT "
                    "s.loc, v.ItemID FROM s CROSS JOIN v) x ON t.LocationID = x.loc AND t.ItemID = x.ItemID "
                    "ORDER BY t.LocationID COLLATE \"C\", t.ItemID COLLATE \"C\" FOR UPDATE OF t), "
                    "l AS (SELECT s.loc, s.other, s.sign, s.code, v.*, k.OnHand, CASE WHEN k.LastInventoryCount > CAST(? AS TIMESTAMP) "
                    "THEN 0 ELSE s.sign * v.Quantity END AS moved FROM s CROSS JOIN v LEFT JOIN k ON k.LocationID = s.loc "
                    "AND k.ItemID = v.ItemID), "
                    "ok AS (SELECT NOT EXISTS (SELECT 1 FROM l WHERE l.OnHand IS NULL OR l.Quantity <= 0 OR l.UnitCost < 0) AS ok), "
                    "b AS (SELECT l.*, ROUND(l.OnHand + SUM(l.moved) OVER (PARTITION BY l.loc, l.ItemID ORDER BY l.LineNumber), 4) "
                    "AS balance FROM l WHERE (SELECT ok FROM ok)), "
                    "moved AS (UPDATE tbInvent t SET OnHand = ROUND(t.OnHand + x.delta, 4) FROM (SELECT loc, ItemID, SUM(moved) "
                    "AS delta FROM b GROUP BY loc, ItemID) x WHERE t.LocationID = x.loc AND t.ItemID = x.ItemID), "
                    "card AS (INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, SummaryCode, NetCost, "
                    "UserID, TargetLocationID, Balance) SELECT loc, ItemID, CAST(? AS TIMESTAMP), Quantity, CAST(? AS TEXT), "
                    "'P', code, UnitCost, CAST(? AS TEXT), other, balance FROM b ORDER BY sign, LineNumber) SELECT ok FROM ok"),
                {source, target, target, source, keepsStock, record, when, when, number, user});
            require(q.next(), q);
            ok = q.value(0).toBool();
            q.finish();
        } else {
            QSqlQuery &check = run(QStringLiteral("SELECT 1 FROM tbInvWithdrawDetails d LEFT JOIN tbInvent t ON t.LocationID = ? "
                                                  "AND t.ItemID = d.ItemID LEFT JOIN tbInvent u ON u.LocationID = ? AND u.ItemID = d.ItemID "
                                                  "WHERE d.RecordNumber = ? AND (t.ItemID IS NULL OR (? = 1 AND u.ItemID IS NULL) "
                                                  "OR ROUND(d.Quantity, 4) <= 0 OR d.UnitCost < 0) LIMIT 1"),
                                   {source, target, record, keepsStock});
            ok = !check.next();
            check.finish();
            for (const auto &[location, other, sign, code] : {std::tuple(source, target, -1, QStringLiteral("WD")),
                                                              std::tuple(target, source, 1, QStringLiteral("RT"))}) {
                if (!ok || (sign == 1 && !keepsStock))
                    break;
                run(QStringLiteral("INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, "
                                   "SummaryCode, NetCost, UserID, TargetLocationID, Balance) SELECT ?, d.ItemID, ?, ROUND(d.Quantity, 4), "
                                   "?, 'P', ?, d.UnitCost, ?, ?, ROUND(t.OnHand + ? * SUM(CASE WHEN t.LastInventoryCount > ? THEN 0 "
                                   "ELSE ROUND(d.Quantity, 4) END) OVER (PARTITION BY d.ItemID ORDER BY d.LineNumber), 4) "
                                   "FROM tbInvWithdrawDetails d LEFT JOIN tbInvent t ON t.LocationID = ? AND "
                                   "t.ItemID = d.ItemID WHERE d.RecordNumber = ? ORDER BY d.LineNumber"),
                    {location, when, number, code, user, other, sign, when, location, record});
                run(QStringLiteral("UPDATE tbInvent SET OnHand = ROUND(OnHand + ? * d.q, 4) FROM (SELECT ItemID, SUM(ROUND(Quantity, 4)) "
                                   "AS q FROM tbInvWithdrawDetails WHERE RecordNumber = ? GROUP BY ItemID) d "
                                   "WHERE tbInvent.LocationID = ? AND tbInvent.ItemID = d.ItemID "
                                   "AND (tbInvent.LastInventoryCount IS NULL OR tbInvent.LastInventoryCount <= ?)"),
                    {sign, record, location, when});
            }
        }
        if (!ok) {
            exec(QStringLiteral("ROLLBACK"));
            std::fprintf(stderr, "bare posting refused the document\n");
            std::exit(1);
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
    QSqlQuery &run(const QString &sql, const QVariantList &values)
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
        return q;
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

// Both sides must leave the card as the program keeps it: the last line of
// every row a run posted carries the row's stock.
void requireBalancesKept(Db &db, const QString &like)
{
    const QVariant wrong = db.scalar(QStringLiteral(
        "SELECT COUNT(*) FROM tbInvStockCard c JOIN tbInvent t ON t.LocationID = c.LocationID AND t.ItemID = c.ItemID "
        "WHERE c.StockCardID IN (SELECT MAX(StockCardID) FROM tbInvStockCard WHERE LocationID IN (SELECT LocationID FROM "
        "tbInvStockCard WHERE RefNum LIKE ?) AND ItemID IN (SELECT ItemID FROM tbInvStockCard WHERE RefNum LIKE ?) "
        "GROUP BY LocationID, ItemID) AND c.RefNum LIKE ? AND ROUND(c.Balance, 4) <> ROUND(t.OnHand, 4)"),
        {like, like, like});
    if (wrong.toLongLong() != 0) {
        std::fprintf(stderr, "%lld rows' last card balance differs from their stock\n", wrong.toLongLong());
        std::exit(1);
    }
}

// SQLite's log written back before each side, so that neither pays for
// the other's pages.
void checkpoint(Db &db)
{
    if (db.engine() == Engine::SQLite)
        db.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

// The targets made dispensing areas while the benchmark runs, so that a
// posting writes both sides ("WD" and "RT"), the heavier road; their flags
// are put back after.
class StockKeepingTargets {
public:
    StockKeepingTargets(Db &db, const QStringList &targets) : db(db)
    {
        for (const QString &t : targets)
            kept << std::pair(t, db.scalar(QStringLiteral("SELECT isDispensingArea FROM tbInvLocation WHERE LocationID = ?"), {t}));
        db.exec(QStringLiteral("UPDATE tbInvLocation SET isDispensingArea = 0 WHERE ") + inList(QStringLiteral("LocationID"), targets).sql,
                inList(QStringLiteral("LocationID"), targets).args);
    }
    ~StockKeepingTargets()
    {
        for (const auto &[target, flag] : kept)
            db.exec(QStringLiteral("UPDATE tbInvLocation SET isDispensingArea = ? WHERE LocationID = ?"), {flag, target});
    }

private:
    Db &db;
    QVector<std::pair<QString, QVariant>> kept;
};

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
        auto viaProgram = [&] {
            checkpoint(db);
            stock::Transfer t = transfer(source, target, QStringLiteral("BTSP%1").arg(round), lines);
            QElapsedTimer clock;
            clock.start();
            runInTransaction(db, [&] { stock::saveTransfer(db, t, {user, false, QDate::currentDate()}); });
            if (stock::postTransferDocument(db, t.recordNumber, {user, false, {}}) != stock::TransferPostOutcome::Posted)
                throw AppError(0, QStringLiteral("bench"), QStringLiteral("The transfer was not posted."));
            program << since(clock);
        };
        auto viaBare = [&] {
            checkpoint(db);
            QElapsedTimer clock;
            clock.start();
            const qint32 record = bareSide.save(source, target, QStringLiteral("BTSB%1").arg(round), lines, user);
            bareSide.post(record, user);
            bare << since(clock);
        };
        testbench::inTurn(round, viaBare, viaProgram);
    }
    requireBalancesKept(db, QStringLiteral("BTS%"));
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
                runInTransaction(db, [&] { stock::saveTransfer(db, t, {user, false, QDate::currentDate()}); });
                records[w] << t.recordNumber;
            }
        return records;
    };
    auto timed = [&](const QVector<QVector<qint32>> &records, const std::function<bool(Db &, qint32)> &post) {
        checkpoint(db);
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
    requireBalancesKept(db, QStringLiteral("BTW_%-%"));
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
    if (!QTest::qWaitForWindowExposed(&grid))
        throw AppError(0, QStringLiteral("bench"), QStringLiteral("The transfer list was not shown."));
    testbench::FirstBatch first(db, s.sql, ListGridModel::Batch);
    QVector<double> read, shown, bare;
    int rows = 0;
    for (int round = 0; round < 9; ++round) {
        grid.bind({});
        QCoreApplication::processEvents();  // idle between two lists, as a user's program is
        QElapsedTimer clock;
        clock.start();
        grid.bindQuery(db, s.sql, s.args);
        read << since(clock);
        grid.viewport()->repaint();
        shown << since(clock);
        bare << first.run(s.args);
    }
    rows = grid.rows() - 1;  // reads the list to its end
    testbench::FirstRowsTiming t;
    t.read = median(read), t.shown = median(shown), t.bare = median(bare), t.drawn = testbench::barePaintMs(grid);
    std::printf("  transfer list, %d pending of %d posted (target under 100 ms): %s\n", rows, posted,
                qPrintable(testbench::firstRowsFigures(t)));
}

void run(const char *label, Db &db, const BenchData &data)
{
    // On the full set the history's million card lines, their analysis and
    // the benchmark's undoing take longer than a statement's usual time-out.
    if (db.engine() == Engine::PostgreSQL)
        db.setCommandTimeout(0);
    testbench::addPostedTransfers(db, data);
    testbench::addPendingTransfers(db, data);
    std::printf("%s: %lld card lines, %d items, %d posted transfers\n", label, qlonglong(data.lines()), data.items,
                testbench::postedTransfers(data));
    {
        const int step = data.locations / data.locationsPerItem;
        const StockKeepingTargets targets(db, {BenchData::locationId(step), BenchData::locationId(1 + step)});
        benchSaveAndPost(db, data);
        benchWorkstations(db, data);
    }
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
