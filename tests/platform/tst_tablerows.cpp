// Rows written to one table in the fewest statements each engine needs:
// every value reads back as it was added, on both engines.

#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "platform/db/columnarrays.h"
#include "platform/db/transaction.h"

using namespace inv;

namespace {

// One row's values without its sequence number, which the tests supply from their loop index. Each
// field is a QVariant so that any column can be Null, and so that a Null text stays distinct from
// an empty one.
struct Sample {
    QVariant name, quantity, cost, day, at;
};

// Texts PostgreSQL's array syntax treats specially, Nulls in every type,
// numbers at their column's full scale and beyond a double's shortest text.
const QVector<Sample> Samples{
    {QStringLiteral("O'Brien \"B\""), 1234567.8912, 0.1, QDate(2025, 12, 31), QDateTime({2025, 6, 1}, {23, 59, 59})},
    {QStringLiteral("a,b {c} \\d"), -2.5, 1.0 / 3.0, QDate(2024, 2, 29), QDateTime({2024, 1, 1}, {0, 0, 0})},
    {QStringLiteral("NULL"), 0.0, 12345678901234.0, QDate(1900, 1, 1), QDateTime({1999, 12, 31}, {12, 30, 15})},
    {QString(""), -99999999.9999, -0.0001, QVariant(), QVariant()},
    {QVariant(), QVariant(), QVariant(), QDate(2030, 1, 1), QDateTime({2030, 1, 1}, {6, 0, 0})},
};

void makeTable(Db &db)
{
    // Quantity's four decimals hold every sample as given, so that column is compared unrounded.
    // Cost keeps sixteen, fewer than 1.0 / 3.0 has, so its expected value must be rounded first.
    db.exec(QStringLiteral("CREATE TABLE tRows (Seq integer, Name varchar(30), Quantity numeric(18,4), "
                           "Cost numeric(30,16), Day {date}, At {datetime})"));
}

}  // namespace

// Covers three ways of handing rows to the database: TableRows writes them itself, while JsonRows
// and BoundRows give a source() and args() that a statement reads from. The tests on tRows create
// it right after opening their database; the refused value test uses a table the test database
// already has.
class TestTableRows : public QObject {
    Q_OBJECT

private slots:
    void rowsReadBackAsAdded_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("count");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "no rows") << 0;
            testdb::newEngineRow(engine, "one row") << 1;
            testdb::newEngineRow(engine, "whole statements of rows") << 200;
            // 2503 is no multiple of the five samples: they go round 500 times and the last row,
            // 2502, is Samples[2]. A fill that drops or repeats its last, shorter part shows up in
            // the count.
            testdb::newEngineRow(engine, "many rows") << 2503;
        }
    }
    void rowsReadBackAsAdded()
    {
        QFETCH(int, count);
        TESTDB_OPEN(db);
        makeTable(db);
        // The runner hands back what the work returns, here the number of rows write() reports.
        // With a count of 0 nothing is added, and write() must still succeed and return 0.
        const qsizetype written = runInTransaction(db, [&] {
            // The order of these columns is the order of the values in each add() below. The type
            // is given per column, since a Null value carries none of its own.
            TableRows rows(db, QStringLiteral("tRows"),
                           {{"Seq", "INTEGER"}, {"Name", "TEXT"}, {"Quantity", "NUMERIC"}, {"Cost", "NUMERIC"},
                            {"Day", "DATE"}, {"At", "TIMESTAMP"}});
            for (int i = 0; i < count; ++i) {
                const Sample &s = Samples[i % Samples.size()];
                rows.add({i, s.name, s.quantity, s.cost, s.day, s.at});
            }
            return rows.write();
        });
        QCOMPARE(written, qsizetype(count));
        // Ordering by Seq is what lets back[i] stand for the i-th row added; without it the engine
        // may return rows in any order.
        const Rows back = db.query(QStringLiteral("SELECT Seq, Name, Quantity, Cost, Day, At FROM tRows ORDER BY Seq"));
        QCOMPARE(back.size(), count);
        for (int i = 0; i < count; ++i) {
            const Sample &s = Samples[i % Samples.size()];
            const Row &r = back[i];
            QCOMPARE(r.integer(QStringLiteral("Seq")), qint64(i));
            // Nullness is compared apart from the text, because Null and empty both read as "".
            // Samples[3] has an empty name and Samples[4] a Null one, and only this line tells
            // them apart.
            QCOMPARE(r.isNull(QStringLiteral("Name")), s.name.isNull());
            QCOMPARE(r.text(QStringLiteral("Name")), s.name.toString());
            QCOMPARE(r.isNull(QStringLiteral("Quantity")), s.quantity.isNull());
            QCOMPARE(r.number(QStringLiteral("Quantity")), s.quantity.toDouble());
            QCOMPARE(r.isNull(QStringLiteral("Cost")), s.cost.isNull());
            QCOMPARE(r.number(QStringLiteral("Cost")), roundToScale(s.cost.toDouble(), 16));
            // A Null day becomes an invalid QDate on the expected side, so Samples[3] passes only
            // if the row also gives an invalid date.
            QCOMPARE(r.date(QStringLiteral("Day")), s.day.toDate());
            QCOMPARE(r.dateTime(QStringLiteral("At")), s.at.toDateTime());
        }
    }

    // SQLite's rows of one bound JSON text store every value as binding it
    // stores it: the same value, the same storage class, in the order added;
    // an invalid date is Null.
    void jsonRowsStoreAsBound_data()
    {
        QTest::addColumn<QString>("engine");
        // The one engine here is SQLite, as the test compares storage classes through its typeof()
        // function.
        testdb::newEngineRow(QStringLiteral("sqlite"), "one text");
    }
    // Writes every sample twice into the same table, through JsonRows with Seq from 0 and by plain
    // binding with Seq from 1000, then compares the two halves as text, storage classes included.
    void jsonRowsStoreAsBound()
    {
        TESTDB_OPEN(db);
        makeTable(db);
        QVector<Sample> samples = Samples;
        // The first added sample has digits that must stay text with their leading zeros, and
        // dates that are invalid rather than Null. The second has characters JSON must escape, an
        // integer no double can hold, and a bool for a number.
        samples << Sample{QStringLiteral("00042"), 3, 2.0, QDate(), QDateTime()}
                << Sample{QStringLiteral("\u00e9 \"q\" \\ \t"), qint64(9007199254740993), true, QDate(2026, 2, 28), QVariant()};
        runInTransaction(db, [&] {
            JsonRows rows(db, {"seq", "name", "quantity", "cost", "day", "at"});
            for (int i = 0; i < samples.size(); ++i) {
                const Sample &s = samples[i];
                rows.add({i, s.name, s.quantity, s.cost, s.day, s.at});
                // The bound row gets Null in place of an invalid date, while rows.add() above took
                // the invalid date as it is. The comparison therefore shows that JsonRows itself
                // turns it into Null.
                const QVariant day = s.day.toDate().isValid() || s.day.isNull() ? s.day : QVariant();
                db.exec(QStringLiteral("INSERT INTO tRows (Seq, Name, Quantity, Cost, Day, At) VALUES (?, ?, ?, ?, ?, ?)"),
                        {1000 + i, s.name, s.quantity, s.cost, day, s.at.isNull() || s.at.toDateTime().isValid() ? s.at : QVariant()});
            }
            QCOMPARE(rows.rows(), qsizetype(samples.size()));
            // source() and args() belong together: the text holds the placeholder that the
            // arguments fill. Column n carries the order in which the rows were added.
            db.exec(QStringLiteral("INSERT INTO tRows (Seq, Name, Quantity, Cost, Day, At) SELECT seq, name, quantity, cost, day, at FROM ")
                        + rows.source() + QStringLiteral(" ORDER BY n"),
                    rows.args());
        });
        // Seq % 1000 gives both copies of a sample the same number, 3 for Seq 3 and for 1003, so
        // the two lists line up. Seq itself is left out because it would make every pair differ.
        // This works for up to 1000 samples.
        const auto stored = [&](const QString &where) {
            QStringList out;
            for (const Row &r : db.query(QStringLiteral("SELECT Name, typeof(Name) AS a, Quantity, typeof(Quantity) AS b, Cost, "
                                                        "typeof(Cost) AS c, Day, typeof(Day) AS d, At, typeof(At) AS e, "
                                                        "SampleOrder FROM (SELECT *, Seq % 1000 AS SampleOrder FROM tRows WHERE %1) "
                                                        "ORDER BY SampleOrder")
                                             .arg(where))) {
                QStringList values;
                // A Null prints as "-" and an empty text as nothing, so the two cannot pass for
                // each other.
                for (int c = 0; c < r.columnCount(); ++c)
                    values << (r.value(c).isNull() ? QStringLiteral("-") : r.text(c));
                out << values.join(QLatin1Char('|'));
            }
            return out;
        };
        const QStringList fromJson = stored(QStringLiteral("Seq < 1000")), bound = stored(QStringLiteral("Seq >= 1000"));
        // Checked first because two empty lists would also be equal.
        QCOMPARE(fromJson.size(), samples.size());
        QCOMPARE(fromJson, bound);
        // The first four fields are the name, its storage class, the quantity and its class.
        // 9007199254740993 is 2^53 + 1; passing through a double would make it end in 992. The
        // name must not contain the separator, or the fields would shift.
        QCOMPARE(fromJson.last().section(QLatin1Char('|'), 0, 3), QStringLiteral("\u00e9 \"q\" \\ \t|text|9007199254740993|integer"));
    }

    // Rows bound as a statement's source give back every value as the same
    // value bound alone gives it, in the order added, on either engine.
    void boundRowsAreTheValuesBound_data() { testdb::addEngineRows(); }
    // Inserts each sample by plain binding and also collects it in BoundRows, then joins that
    // source to the table. A value that came through differently finds no partner, so its row is
    // missing from the result.
    void boundRowsAreTheValuesBound()
    {
        TESTDB_OPEN(db);
        makeTable(db);
        BoundRows rows(db, {{"seq", "INTEGER"}, {"name", "TEXT"}, {"quantity", "NUMERIC"}, {"cost", "NUMERIC"},
                            {"day", "DATE"}, {"at", "TIMESTAMP"}});
        runInTransaction(db, [&] {
            for (int i = 0; i < Samples.size(); ++i) {
                const Sample &s = Samples[i];
                rows.add({i, s.name, s.quantity, s.cost, s.day, s.at});
                db.exec(QStringLiteral("INSERT INTO tRows (Seq, Name, Quantity, Cost, Day, At) VALUES (?, ?, ?, ?, ?, ?)"),
                        {i, s.name, s.quantity, s.cost, s.day, s.at});
            }
        });
        QCOMPARE(rows.rows(), qsizetype(Samples.size()));
        const auto texts = [](const QList<Row> &found) {
            QStringList out;
            for (const Row &r : found) {
                QStringList values;
                for (int c = 0; c < r.columnCount(); ++c)
                    values << (r.value(c).isNull() ? QStringLiteral("-") : r.text(c));
                out << values.join(QLatin1Char('|'));
            }
            return out;
        };
        // Read through the table's columns, so that both sides are typed alike.
        const QStringList viaSource = texts(db.query(
            QStringLiteral("SELECT t.Seq, t.Name, t.Quantity, t.Cost, t.Day, t.At FROM ") + rows.source()
                + QStringLiteral(" JOIN tRows t ON t.Seq = v.seq AND (t.Name = v.name OR (t.Name IS NULL AND v.name IS NULL)) "
                                 "AND (t.Quantity = v.quantity OR (t.Quantity IS NULL AND v.quantity IS NULL)) "
                                 "AND (t.Day = v.day OR (t.Day IS NULL AND v.day IS NULL)) ORDER BY v.n"),
            rows.args()));
        const QStringList stored = texts(db.query(QStringLiteral("SELECT Seq, Name, Quantity, Cost, Day, At FROM tRows ORDER BY Seq")));
        QCOMPARE(viaSource.size(), Samples.size());
        QCOMPARE(viaSource, stored);
    }

    // A refused value fails the fill on either engine, with the database's
    // text, and the transaction keeps none of the rows.
    void refusedValueKeepsNoRow_data() { testdb::addEngineRows(); }
    void refusedValueKeepsNoRow()
    {
        TESTDB_OPEN(db);
        QString refusal;
        try {
            runInTransaction(db, [&] {
                TableRows rows(db, QStringLiteral("tbInvRptIssuance"), {{"SessionKey", "TEXT"}, {"ItemID", "TEXT"}});
                // This row is acceptable by itself, so the count of 0 at the end shows that it was
                // undone together with the refused one.
                rows.add({QStringLiteral("S1"), QStringLiteral("00001")});
                rows.add({QStringLiteral("S1"), QString(21, QLatin1Char('9'))});  // ItemID is 20 long
                rows.write();
            });
        } catch (const AppError &e) {
            refusal = e.description();
        }
        QVERIFY2(!refusal.isEmpty(), "the too long text was written");
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvRptIssuance")).toInt(), 0);
    }

    void rowOfTheWrongWidthIsRefused_data() { testdb::addEngineRows(); }
    // A row with one value for two columns is refused by add() itself, before anything is sent.
    // The TableRows object stays usable: the refused row is not kept, and write() counts just the
    // good one.
    void rowOfTheWrongWidthIsRefused()
    {
        TESTDB_OPEN(db);
        makeTable(db);
        runInTransaction(db, [&] {
            TableRows rows(db, QStringLiteral("tRows"), {{"Seq", "INTEGER"}, {"Name", "TEXT"}});
            QVERIFY_THROWS_EXCEPTION(AppError, rows.add({1}));
            rows.add({2, QStringLiteral("two")});
            QCOMPARE(rows.write(), qsizetype(1));
        });
        QCOMPARE(db.scalar(QStringLiteral("SELECT Name FROM tRows")).toString(), QStringLiteral("two"));
    }
};

INV_DB_TEST_MAIN(TestTableRows)
#include "tst_tablerows.moc"
