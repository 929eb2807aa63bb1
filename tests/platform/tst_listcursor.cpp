// Lists read forward as they are asked for: a list's rows through its
// cursor (PostgreSQL) or its own connection (SQLite), the one list reader a
// connection has, saves beside a half-read list, several lists half-read at
// once, and the keys that read a list on.

#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/apperror.h"
#include "platform/db/transaction.h"
#include "platform/kit/listgrid.h"

#include <QSqlDriver>
#include <QTemporaryFile>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>
#include <unistd.h>

using namespace inv;

namespace {

constexpr int Batch = ListGridModel::Batch;

const QString Listed = QStringLiteral("SELECT n, label FROM listed WHERE n >= ? ORDER BY n");

// `rows` rows numbered 1 .. rows, labelled "ROW n".
void seed(Db &db, int rows)
{
    db.exec(QStringLiteral("CREATE TABLE listed (n integer PRIMARY KEY, label varchar(20))"));
    if (rows > 0)
        db.exec(QStringLiteral("INSERT INTO listed (n, label) WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                               "FROM c WHERE i < ?) SELECT i, 'ROW ' || i FROM c"),
                {rows});
}

// The list cursors open on the connection's list reader (PostgreSQL).
int openCursors(Db &db) { return db.listReader().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_cursors")).toInt(); }

// What the list reader's session is doing, as the server sees it: "idle"
// once no list holds its read transaction open.
QString readerState(Db &db)
{
    const qint64 pid = db.listReader().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    return db.scalar(QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = ?"), {pid}).toString();
}

// The round trips the list reader makes while `work` runs: the times it
// waits for the server's answer after sending, read from libpq's trace of
// its messages (a line per message, "F" sent, "B" received).
int roundTrips(Db &db, const std::function<void()> &work)
{
    const QVariant handle = db.listReader().handle().driver()->handle();
    PGconn *conn = *static_cast<PGconn *const *>(handle.data());
    QTemporaryFile file;
    if (!file.open())
        throw AppError(0, QStringLiteral("test"), QStringLiteral("No file for the trace."));
    FILE *trace = fdopen(dup(file.handle()), "w");
    PQtrace(conn, trace);
    PQsetTraceFlags(conn, PQTRACE_SUPPRESS_TIMESTAMPS);
    work();
    PQuntrace(conn);
    std::fclose(trace);
    int trips = 0;
    char last = 0;
    file.seek(0);
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        if (line[0] == 'B' && last == 'F')
            ++trips;
        last = line[0];
    }
    return trips;
}

}  // namespace

class TestListCursor : public QObject {
    Q_OBJECT

private slots:
    // A list read to its end gives exactly the statement's rows, in its
    // order, whatever their count against the batch, also when its unique
    // order lets SQLite read its first batch apart from the rest; it reads
    // its first batch only until more is asked for, and holds nothing open
    // once read.
    void readToItsEndGivesTheStatementsRows_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("uniqueOrder");
        for (const QString &engine : testdb::engines())
            for (bool unique : {false, true})
                for (int count : {0, 1, Batch, Batch + 1, 2 * Batch + 500})
                    testdb::newEngineRow(engine, qPrintable(QStringLiteral("%1 rows%2").arg(count).arg(
                                                     unique ? QStringLiteral(", unique order") : QString())))
                        << count << unique;
    }
    void readToItsEndGivesTheStatementsRows()
    {
        QFETCH(int, count);
        QFETCH(bool, uniqueOrder);
        TESTDB_OPEN(db);
        const bool pg = db.engine() == Engine::PostgreSQL;
        seed(db, count);
        const Rows expected = db.query(QStringLiteral("SELECT n, label FROM listed ORDER BY n"));
        QCOMPARE(expected.size(), count);
        ListGrid grid;
        grid.bindQuery(db, Listed, {0}, StatementPlan::ForEachRun, {},
                       uniqueOrder ? RowOrder::Unique : RowOrder::AsWritten);
        QCOMPARE(grid.gridModel()->linesRead(), std::min(count, Batch));
        testwait::settle();
        QCOMPARE(grid.gridModel()->linesRead(), std::min(count, Batch));  // nothing more while idle
        if (pg)
            QCOMPARE(openCursors(db), count >= Batch ? 1 : 0);  // a full batch cannot tell it was the last
        QCOMPARE(grid.rows(), count + 1);
        QVERIFY(grid.gridModel()->readWhole());
        QCOMPARE(grid.text(0, 1).toLower(), QStringLiteral("label"));
        for (int i = 0; i < count; ++i) {
            QCOMPARE(grid.text(i + 1, 0), expected[i].text(QStringLiteral("n")));
            QCOMPARE(grid.text(i + 1, 1), expected[i].text(QStringLiteral("label")));
        }
        if (pg) {
            QCOMPARE(openCursors(db), 0);
            QCOMPARE(readerState(db), QStringLiteral("idle"));
        }
    }

    // A stream gives each value as the driver does, past the end of a batch
    // (and of the first part of a statement read in two): whole numbers,
    // reals, texts (an empty one too) and Nulls, on SQLite of the driver's
    // own types.
    void streamGivesTheDriversValues_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("uniqueOrder");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "values") << false;
            testdb::newEngineRow(engine, "values, unique order") << true;
        }
    }
    void streamGivesTheDriversValues()
    {
        QFETCH(bool, uniqueOrder);
        TESTDB_OPEN(db);
        const bool lite = db.engine() == Engine::SQLite;
        seed(db, Batch + 5);
        const QString sql = QStringLiteral("SELECT n, label, n * 0.5 AS half, CASE WHEN n % 3 = 0 THEN NULL ELSE "
                                           "'\u00e9' || label END AS odd, '' AS blank FROM listed WHERE n >= ? ORDER BY n");
        const Rows rows = db.query(sql, {2});
        QCOMPARE(rows.size(), Batch + 4);
        RowStream stream(db.listReader(), sql, {2}, StatementPlan::ForEachRun,
                         uniqueOrder ? RowOrder::Unique : RowOrder::AsWritten);
        QVector<QVariant> values;
        int i = 0;
        for (; stream.next(values); ++i) {
            QVERIFY(i < rows.size());
            QCOMPARE(values.size(), 5);
            for (int c = 0; c < values.size(); ++c) {
                const QVariant expected = rows.at(i).value(c);
                QCOMPARE(values[c].isNull(), expected.isNull());
                if (lite)
                    QCOMPARE(values[c].typeId(), expected.typeId());
                if (lite || c != 2)  // PostgreSQL's driver gives a numeric as its own text
                    QCOMPARE(values[c].toString(), expected.toString());
            }
        }
        QCOMPARE(i, rows.size());
        QCOMPARE(values.size(), 0);
    }

    // A stream sharing its repeated texts gives the values a plain one gives:
    // a column repeating a few texts (one with a character beyond ASCII, one
    // empty, Nulls) hands out one copy of each, and a column of texts that do
    // not repeat, past the rows after which it stops looking, stays right.
    void sharedTextsAreTheValues_data() { testdb::addEngineRows(); }
    void sharedTextsAreTheValues()
    {
        TESTDB_OPEN(db);
        constexpr int rows = 6000;
        seed(db, rows);
        const QString sql = QStringLiteral(
            "SELECT n, label, CASE WHEN n % 5 = 0 THEN NULL WHEN n % 5 = 1 THEN '' WHEN n % 5 = 2 THEN 'WARD \u00e9' "
            "ELSE 'ROOM ' || (n % 3) END AS place, n * 0.25 AS quarter FROM listed ORDER BY n");
        RowStream plain(db, sql, {});
        RowStream shared(db, sql, {});
        shared.shareRepeatedTexts();
        QVector<QVariant> a, b;
        QHash<QString, QString> first;  // each place text as first handed out
        int read = 0;
        while (plain.next(a)) {
            QVERIFY(shared.next(b));
            ++read;
            QCOMPARE(b.size(), a.size());
            for (int c = 0; c < a.size(); ++c) {
                QCOMPARE(b[c].isNull(), a[c].isNull());
                QCOMPARE(b[c].typeId(), a[c].typeId());
                QCOMPARE(b[c].toString(), a[c].toString());
            }
            if (!b[2].isNull() && !b[2].toString().isEmpty()) {
                const QString place = b[2].toString();
                const auto seen = first.constFind(place);
                if (seen == first.constEnd())
                    first.insert(place, place);
                else
                    QVERIFY(seen->isSharedWith(place));
            }
        }
        QVERIFY(!shared.next(b));
        QCOMPARE(read, rows);
        QCOMPARE(first.size(), 4);  // "WARD é" and three rooms
    }

    // The first rows show without making every line of the first batch, on
    // both engines: rows are kept as the database gave them and made into
    // lines as the view shows them (or a cell is read). A list read to its
    // end by Ctrl+End makes only the lines it paints; a sort makes them all.
    // A line made late holds the statement's values.
    void linesAreMadeAsShown_data()
    {
        QTest::addColumn<QString>("engine");
        for (const QString &engine : testdb::engines())
            testdb::newEngineRow(engine, "2500 rows");
    }
    void linesAreMadeAsShown()
    {
        TESTDB_OPEN(db);
        seed(db, 2500);
        int made = 0;
        ListGrid grid;
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid, testwait::CeilingMs));
        grid.bindQuery(db, Listed, {1}, StatementPlan::ForEachRun, [&made](QVector<QVariant> &) { ++made; });
        QCOMPARE(grid.gridModel()->rowCount(), Batch);
        QCOMPARE(grid.gridModel()->linesRead(), Batch);
        grid.viewport()->repaint();
        const int shown = grid.rowAt(grid.viewport()->height() - 1) + 1;
        QVERIFY(shown > 3);
        QCOMPARE(made, shown);
        QCOMPARE(grid.text(Batch, 1), QStringLiteral("ROW %1").arg(Batch));
        QCOMPARE(made, shown + 1);
        QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
        grid.viewport()->repaint();
        QCOMPARE(grid.rows(), 2501);
        QCOMPARE(grid.row(), 2500);
        QVERIFY2(made <= 2 * shown + 2, qPrintable(QStringLiteral("%1 lines made").arg(made)));
        QCOMPARE(grid.text(2500, 0), QStringLiteral("2500"));
        QCOMPARE(grid.text(1800, 1), QStringLiteral("ROW 1800"));
        grid.sortByColumn(0, Qt::DescendingOrder);
        QCOMPARE(made, 2500);
        QCOMPARE(grid.text(1, 0), QStringLiteral("2500"));
    }

    // Lists listed again while half-read, in one grid and in another, read
    // on the connection's one list reader: no connection is opened, and
    // each list's cursor is closed when the list is bound again.
    void reListingOpensNoConnection_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("postgres") << QStringLiteral("postgres");
    }
    void reListingOpensNoConnection()
    {
        TESTDB_OPEN(db);
        seed(db, 2500);
        const auto backends = [&db] {
            return db.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()")).toInt();
        };
        ListGrid first;
        first.bindQuery(db, Listed, {1});
        const QVariant reader = db.listReader().scalar(QStringLiteral("SELECT pg_backend_pid()"));
        const int before = backends();
        for (int from : {2, 3, 4}) {
            first.bindQuery(db, Listed, {from});
            QCOMPARE(first.text(1, 0), QString::number(from));
            QCOMPARE(first.gridModel()->linesRead(), Batch);
        }
        ListGrid second;
        second.bindQuery(db, Listed, {100});
        second.bindQuery(db, Listed, {200});
        QCOMPARE(backends(), before);
        QCOMPARE(db.listReader().scalar(QStringLiteral("SELECT pg_backend_pid()")), reader);
        QCOMPARE(openCursors(db), 2);
        first.bind({});
        QCOMPARE(openCursors(db), 1);
        QCOMPARE(second.rows(), 2302);
        QCOMPARE(second.text(2301, 0), QStringLiteral("2500"));
        QCOMPARE(openCursors(db), 0);
        QCOMPARE(readerState(db), QStringLiteral("idle"));
        QCOMPARE(backends(), before);
    }

    // A save on the caller's connection right after a list showed its first
    // rows reads nothing of the list, also after another workstation saved
    // and deleted a row the list has shown; the list then reads on in the
    // state it started from (a list read in two parts too: no row after the
    // seam is skipped or repeated), and listed again shows the changes.
    void saveRightAfterAHalfReadListReadsNothingOfIt_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("uniqueOrder");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "order as written") << false;
            testdb::newEngineRow(engine, "unique order") << true;
        }
    }
    void saveRightAfterAHalfReadListReadsNothingOfIt()
    {
        QFETCH(bool, uniqueOrder);
        TESTDB_OPEN(db);
        seed(db, 2500);
        ListGrid grid;
        const RowOrder order = uniqueOrder ? RowOrder::Unique : RowOrder::AsWritten;
        grid.bindQuery(db, Listed, {1}, StatementPlan::ForEachRun, {}, order);
        QCOMPARE(grid.gridModel()->linesRead(), Batch);
        Db other = Db::open(db.spec());
        other.exec(QStringLiteral("INSERT INTO listed (n, label) VALUES (3000, 'OTHER')"));
        other.exec(QStringLiteral("DELETE FROM listed WHERE n = 10"));
        runInTransaction(db, [&] { db.exec(QStringLiteral("INSERT INTO listed (n, label) VALUES (3001, 'SAVED')")); }, 1);
        QCOMPARE(grid.gridModel()->linesRead(), Batch);
        QVERIFY(!grid.gridModel()->readWhole());
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM listed")).toInt(), 2501);
        QCOMPARE(grid.rows(), 2501);
        QCOMPARE(grid.text(Batch + 1, 1), QStringLiteral("ROW %1").arg(Batch + 1));
        QCOMPARE(grid.text(2500, 1), QStringLiteral("ROW 2500"));
        grid.bindQuery(db, Listed, {1}, StatementPlan::ForEachRun, {}, order);
        QCOMPARE(grid.rows(), 2502);
        QCOMPARE(grid.text(10, 1), QStringLiteral("ROW 11"));
        QCOMPARE(grid.text(2500, 1), QStringLiteral("OTHER"));
        QCOMPARE(grid.text(2501, 1), QStringLiteral("SAVED"));
    }

    // A list opens in one round trip: the read transaction (or its
    // savepoint beside other half-read lists), the plan setting, the
    // statement's preparation on its first run, the cursor and its first
    // batch go together, and a closing cursor's answer is read with them
    // (a half-read list bound again, a list shorter than a batch). Reading
    // on is one trip a batch.
    void aListStartsInOneRoundTrip_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("trips");
        const QString pg = QStringLiteral("postgres");
        testdb::newEngineRow(pg, "alone, its first run") << QStringLiteral("first run") << 1;
        testdb::newEngineRow(pg, "alone, run again") << QStringLiteral("again") << 1;
        testdb::newEngineRow(pg, "beside half-read lists") << QStringLiteral("beside") << 1;
        testdb::newEngineRow(pg, "a half-read list bound again") << QStringLiteral("rebound") << 1;
        testdb::newEngineRow(pg, "shorter than a batch") << QStringLiteral("short") << 1;
        testdb::newEngineRow(pg, "a key looked up") << QStringLiteral("key") << 1;
        testdb::newEngineRow(pg, "the next batch") << QStringLiteral("next batch") << 1;
    }
    void aListStartsInOneRoundTrip()
    {
        QFETCH(QString, step);
        QFETCH(int, trips);
        TESTDB_OPEN(db);
        seed(db, 2500);
        ListGrid warm, a, b, grid;
        warm.bindQuery(db, Listed, {0});
        warm.bind({});
        const auto is = [&step](const char *name) { return step == QLatin1String(name); };
        if (is("beside")) {
            a.bindQuery(db, Listed, {1});
            b.bindQuery(db, QStringLiteral("SELECT n FROM listed WHERE n > ? ORDER BY n DESC"), {0});
            QCOMPARE(openCursors(db), 2);
        }
        if (is("rebound") || is("next batch"))
            grid.bindQuery(db, Listed, {1});
        QCOMPARE(roundTrips(db, [&] {
                     if (is("first run"))
                         grid.bindQuery(db, Listed + QStringLiteral(" "), {5});
                     else if (is("key"))
                         grid.bindQuery(db, QStringLiteral("SELECT label FROM listed WHERE n = ?"), {7}, StatementPlan::Once);
                     else if (is("short"))
                         grid.bindQuery(db, Listed, {2491});
                     else if (is("next batch"))
                         grid.model()->fetchMore({});
                     else
                         grid.bindQuery(db, Listed, {5});
                 }),
                 trips);
        if (is("key"))
            QCOMPARE(grid.text(1, 0), QStringLiteral("ROW 7"));
        else if (is("short"))
            QCOMPARE(grid.text(10, 0), QStringLiteral("2500"));
        else
            QCOMPARE(grid.text(1, 0), is("next batch") ? QStringLiteral("1") : QStringLiteral("5"));
        QCOMPARE(grid.gridModel()->linesRead(), is("key") ? 1 : is("short") ? 10 : is("next batch") ? 2 * Batch : Batch);
        QCOMPARE(openCursors(db), is("key") || is("short") ? 0 : is("beside") ? 3 : 1);
    }

    // Lists half-read at once, two of them the same statement, read on
    // correctly in turns, each in the state it started from; a list started
    // after a save sees it. A list failing, at its start or part-way,
    // leaves the others reading on.
    void twoListsHalfReadReadOn_data() { testdb::addEngineRows(); }
    void twoListsHalfReadReadOn()
    {
        TESTDB_OPEN(db);
        seed(db, 2500);
        ListGrid a, b, c;
        a.bindQuery(db, Listed, {1});
        b.bindQuery(db, Listed, {501});
        db.exec(QStringLiteral("INSERT INTO listed (n, label) WITH RECURSIVE c(i) AS (SELECT 2501 UNION ALL SELECT i + 1 "
                               "FROM c WHERE i < 2600) SELECT i, 'NEW ' || i FROM c"));
        c.bindQuery(db, QStringLiteral("SELECT n, label FROM listed WHERE n > ? ORDER BY n DESC"), {0});
        QCOMPARE(c.text(1, 1), QStringLiteral("NEW 2600"));
        QCOMPARE(a.text(1500, 0), QStringLiteral("1500"));
        QCOMPARE(b.text(1500, 0), QStringLiteral("2000"));
        QCOMPARE(c.text(1500, 0), QStringLiteral("1101"));
        QCOMPARE(a.rows(), 2501);
        QCOMPARE(b.rows(), 2001);
        QCOMPARE(b.text(2000, 1), QStringLiteral("ROW 2500"));
        QCOMPARE(c.rows(), 2601);
        QCOMPARE(c.text(2600, 0), QStringLiteral("1"));

        a.bindQuery(db, Listed, {1});
        b.bindQuery(db, Listed, {101});
        // Fails on row `?` only: abs() of the smallest integer on SQLite, a
        // division by zero on PostgreSQL.
        const QString failing = QStringLiteral("SELECT n, %1 AS big FROM listed ORDER BY n")
                                    .arg(db.engine() == Engine::SQLite ? QStringLiteral("abs(-9223372036854775807 - (n = ?))")
                                                                       : QStringLiteral("1 / (n - ?)"));
        ListGrid failed;
        QVERIFY_THROWS_EXCEPTION(AppError, failed.bindQuery(db, QStringLiteral("SELECT nothing FROM nowhere")));
        QVERIFY_THROWS_EXCEPTION(AppError, failed.bindQuery(db, failing, {10}));
        QCOMPARE(failed.rows(), 1);
        failed.bindQuery(db, failing, {1500});
        QCOMPARE(failed.gridModel()->linesRead(), Batch);
        failed.model()->fetchMore({});  // fails, keeping what was read
        QVERIFY(failed.gridModel()->readWhole());
        QCOMPARE(failed.rows() - 1, db.engine() == Engine::SQLite ? 1499 : Batch);  // SQLite reads row by row
        QCOMPARE(a.rows(), 2601);
        QCOMPARE(a.text(2600, 1), QStringLiteral("NEW 2600"));
        QCOMPARE(b.rows(), 2501);
        QCOMPARE(b.text(2500, 0), QStringLiteral("2600"));
    }

    // A statement run again and again from one string is the connection's
    // kept statement while it is free and one of its own while another
    // stream still reads it, from a literal text and from one made at run
    // time alike; the connection's statements cleared, it is prepared
    // again. A stream names its columns when asked, also after its last row.
    void oneTextRunAgainReadsItsOwnRows_data() { testdb::addEngineRows(); }
    void oneTextRunAgainReadsItsOwnRows()
    {
        TESTDB_OPEN(db);
        seed(db, 5);
        const QString made = QStringLiteral("SELECT n, label FROM listed WHERE n >= %1 ORDER BY n").arg(QLatin1Char('?'));
        const QStringList names{QStringLiteral("n"), QStringLiteral("label")};
        for (const QString &sql : {Listed, made, Listed}) {
            QVector<QVariant> row;
            RowStream first(db, sql, {2});
            QVERIFY(first.next(row));
            QCOMPARE(row.at(0).toInt(), 2);
            {
                RowStream second(db, sql, {4});
                QVERIFY(second.next(row));
                QCOMPARE(row.at(1).toString(), QStringLiteral("ROW 4"));
                QVERIFY(second.next(row));
                QVERIFY(!second.next(row));
                QCOMPARE(second.columns(), names);
            }
            QVERIFY(first.next(row));
            QCOMPARE(row.at(0).toInt(), 3);
            QCOMPARE(first.columns(), names);
            QCOMPARE(db.query(sql, {5}).size(), 1);
        }
        for (int run = 0; run < 2; ++run) {
            db.clearStatementCache();
            for (const QString &sql : {Listed, made}) {
                QCOMPARE(db.query(sql, {4}).size(), 2);
                RowStream again(db, sql, {5});
                QVector<QVariant> row;
                QVERIFY(again.next(row));
                QCOMPARE(row.at(1).toString(), QStringLiteral("ROW 5"));
                QVERIFY(!again.next(row));
                QCOMPARE(again.columns(), names);
            }
        }
    }

    // Ctrl+End goes to the list's last row, and a search typed into the
    // grid finds a row not read yet; nothing else reads a list on.
    void keysReadTheListOn_data() { testdb::addEngineRows(); }
    void keysReadTheListOn()
    {
        TESTDB_OPEN(db);
        seed(db, 2500);
        ListGrid grid;
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid, testwait::CeilingMs));
        grid.bindQuery(db, Listed, {1});
        grid.setFocus();
        testwait::settle();
        QCOMPARE(grid.gridModel()->linesRead(), Batch);
        QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid.row(), 2500);
        QCOMPARE(grid.text(grid.row(), 1), QStringLiteral("ROW 2500"));
        QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(grid.row(), 1);

        grid.bindQuery(db, Listed, {1});
        QCOMPARE(grid.gridModel()->linesRead(), Batch);
        QTest::keyClicks(&grid, QStringLiteral("1999"));
        QCOMPARE(grid.row(), 1999);
        QCOMPARE(grid.text(grid.row(), 1), QStringLiteral("ROW 1999"));
    }
};

INV_TEST_MAIN(TestListCursor)
#include "tst_listcursor.moc"
