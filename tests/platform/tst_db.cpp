// The database layer on both engines: schema, bound values, dialect,
// transactions and concurrent writers.

#include "common/dataclass.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/db/schema.h"
#include "products/clsItemMaster.h"
#include "platform/procedures/procedures.h"

#include <QThread>
#include <atomic>
#include <limits>

using namespace inv;

// Runs the same statements on each engine and expects the same results and, for refused values,
// the same words. A test that needs a database gets its engine from the data function of the same
// name and opens it with TESTDB_OPEN; its row counts rely on the tables it writes to starting
// empty. Parsing of connection specs and of procedure dates is checked without a database. The
// last test uses its first connection just to obtain a spec, from which each writer thread and the
// final check open their own.
class TestDb : public QObject {
    Q_OBJECT

    static QStringList schemaFingerprint(Db &db)
    {
        // The lines come in a fixed order, so two calls on an unchanged schema give equal lists.
        // The two engines describe themselves differently, so a fingerprint can be compared only
        // with another from the same engine.
        QStringList lines;
        // On SQLite each attached database has its own sqlite_master, so all three are read. The
        // schema name is put into the text because an identifier cannot be a bound value. The sql
        // column holds the whole CREATE statement, so a changed column shows up too.
        if (db.engine() == Engine::SQLite) {
            for (const char *schema : {"main", "Password", "FixedAsset"})
                for (const Row &r : db.query(QStringLiteral("SELECT type, name, sql FROM %1.sqlite_master "
                                                            "ORDER BY name").arg(QLatin1String(schema))))
                    lines << r.text(QStringLiteral("type")) + r.text(QStringLiteral("name")) + r.text(QStringLiteral("sql"));
        } else {
            // Ordering by ordinal_position makes the order of a table's columns part of the
            // fingerprint.
            for (const Row &r : db.query(QStringLiteral(
                     "SELECT table_schema, table_name, column_name, data_type, column_default "
                     "FROM information_schema.columns WHERE table_schema IN ('inventory','password','fixedasset') "
                     "ORDER BY table_schema, table_name, ordinal_position")))
                lines << QStringList{r.text(QStringLiteral("table_schema")), r.text(QStringLiteral("table_name")),
                                     r.text(QStringLiteral("column_name")), r.text(QStringLiteral("data_type")),
                                     r.text(QStringLiteral("column_default"))}.join(QLatin1Char('|'));
            // information_schema.columns says nothing of indexes, so their definitions are added
            // from pg_indexes, which also lists those behind primary keys and unique constraints.
            for (const Row &r : db.query(QStringLiteral(
                     "SELECT indexname, indexdef FROM pg_indexes WHERE schemaname IN "
                     "('inventory','password','fixedasset') ORDER BY indexname")))
                lines << r.text(QStringLiteral("indexdef"));
        }
        return lines;
    }

private slots:
    // The text before the colon picks the engine; what follows is a folder for SQLite and a list
    // of key=value pairs for PostgreSQL.
    void connectionSpecParsing()
    {
        const ConnectionSpec lite = ConnectionSpec::parse(QStringLiteral("sqlite:/tmp/x"));
        QCOMPARE(lite.engine, Engine::SQLite);
        QCOMPARE(lite.sqliteFolder, QStringLiteral("/tmp/x"));
        const ConnectionSpec pg = ConnectionSpec::parse(
            QStringLiteral("postgres:host=/tmp/s port=5444 dbname=hosp user=inv"));
        QCOMPARE(pg.engine, Engine::PostgreSQL);
        QCOMPARE(pg.pgPort, 5444);
        QCOMPARE(pg.pgDatabase, QStringLiteral("hosp"));
        // A round trip: the text a spec writes must parse back to a spec that writes the same
        // text.
        QCOMPARE(ConnectionSpec::parse(pg.toString()).toString(), pg.toString());
        // An unknown key is an error, so a misspelt option does not pass unnoticed.
        QVERIFY_THROWS_EXCEPTION(AppError, ConnectionSpec::parse(QStringLiteral("postgres:bogus=1")));
    }

    void schemaTwiceIsUnchanged_data() { testdb::addEngineRows(); }
    void schemaTwiceIsUnchanged()
    {
        TESTDB_OPEN(db);
        // The opened database is already at the latest version, so the upgradeSchema call below
        // has nothing left to apply.
        QCOMPARE(schemaVersion(db), latestSchemaVersion());
        db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID, Saying) VALUES (1, 'kept')"));
        const QStringList before = schemaFingerprint(db);
        // Guards the comparison below: two empty fingerprints would be equal as well and prove
        // nothing.
        QVERIFY(before.size() > 50);
        upgradeSchema(db);
        QCOMPARE(schemaFingerprint(db), before);
        QCOMPARE(schemaVersion(db), latestSchemaVersion());
        // tbInvSchemaVersion holds one row for each known migration; a second upgrade that
        // recorded them again would raise the count.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvSchemaVersion")).toInt(), knownMigrationCount());
        QCOMPARE(db.scalar(QStringLiteral("SELECT Saying FROM tbInvSaying")).toString(), QStringLiteral("kept"));
    }

    void boundTextIsStoredAsTyped_data()
    {
        testdb::addEngineRows();
    }
    void boundTextIsStoredAsTyped()
    {
        TESTDB_OPEN(db);
        // The texts hold what would break a statement built by joining strings: quotes, a
        // backslash, a percent sign, a closing bracket followed by a second statement, and
        // characters beyond ASCII. The last one is a null QString.
        const QStringList texts = {QStringLiteral("O'Brien's \"best\" \\ 100%"),
                                   QStringLiteral("'); DROP TABLE tbInvUserLog; --"),
                                   QStringLiteral("Ñiño – ½ tab"), QString()};
        // The null text is bound as an empty QVariant, so that it is stored as NULL and not as a
        // string of no characters.
        for (const QString &t : texts)
            db.exec(QStringLiteral("INSERT INTO tbInvUserLog (UserID, AppName, LogText, LogDate) VALUES (?, ?, ?, ?)"),
                    {QStringLiteral("U1"), QStringLiteral("Inventory"), t.isNull() ? QVariant() : QVariant(t),
                     QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))});
        // The rows are matched to texts by index, which relies on LogID rising in the order of the
        // inserts.
        const Rows rows = db.query(QStringLiteral("SELECT LogText, LogDate FROM tbInvUserLog ORDER BY LogID"));
        QCOMPARE(rows.size(), texts.size());
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(rows[i].text(QStringLiteral("LOGTEXT")), texts[i].isNull() ? QString() : texts[i]);
            QCOMPARE(rows[i].dateTime(QStringLiteral("logdate")), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        }
        // The loop cannot show this, because a null QString and an empty one compare equal; the
        // NULL has to be asked for by itself.
        QVERIFY(rows[3].isNull(QStringLiteral("LogText")));
        // Dates bound as dates compare correctly with stored ones.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE LogDate > ?"),
                           {QDate(2026, 3, 4)}).toInt(), texts.size());
        // A bound date counts as its midnight. The stored 4 March 05:06:07 is later than 4 March,
        // which gave all four rows above, but earlier than 5 March, which gives none.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE LogDate > ?"),
                           {QDate(2026, 3, 5)}).toInt(), 0);
    }

    // A value beyond its column's width or precision is refused with the
    // same words on both engines, on insert and on update; one that fits is
    // kept. NaN, infinities and a NUL in a text are refused before the
    // statement runs.
    void valuesBeyondTheirColumn_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("column");  // of tbInvent
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("refusal");  // empty: stored
        const QString fits;
        const QString tooLong = QStringLiteral("The value does not fit its column: value too long for type character varying(20).");
        // The limit is ten to the power of precision less scale: 19 - 4 = 15 digits before the
        // point here, 18 - 4 = 14 for the quantity and 12 - 5 = 7 for the mark-up.
        const QString money = QStringLiteral("The value does not fit its column: numeric field overflow: a field with precision 19, "
                                             "scale 4 must round to an absolute value less than 10^15.");
        const QString quantity = QStringLiteral("The value does not fit its column: numeric field overflow: a field with precision 18, "
                                                "scale 4 must round to an absolute value less than 10^14.");
        const QString markup = QStringLiteral("The value does not fit its column: numeric field overflow: a field with precision 12, "
                                              "scale 5 must round to an absolute value less than 10^7.");
        const QString integer = QStringLiteral("The value does not fit its column: integer out of range.");
        const QString notFinite = QStringLiteral("The value is not a number that can be stored (%1).");
        // Both engines get the same expected text for a case, which is what holds them to the same
        // words.
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "text at its width") << "GLCode" << QVariant(QString(20, u'x')) << fits;
            testdb::newEngineRow(engine, "text one too long") << "GLCode" << QVariant(QString(21, u'x')) << tooLong;
            testdb::newEngineRow(engine, "text of 10,000") << "GLCode" << QVariant(QString(10000, u'x')) << tooLong;
            // Ñ takes two bytes in UTF-8, so this text has 20 characters but 40 bytes: the width
            // counts characters.
            testdb::newEngineRow(engine, "accented text at its width") << "GLCode" << QVariant(QString(20, u'Ñ')) << fits;
            testdb::newEngineRow(engine, "money at its precision") << "AverageCost" << QVariant(999999999999.99) << fits;
            testdb::newEngineRow(engine, "money of 10^15") << "AverageCost" << QVariant(1e15) << money;
            testdb::newEngineRow(engine, "money of 1e308") << "AverageCost" << QVariant(1e308) << money;
            testdb::newEngineRow(engine, "negative money of 1e308") << "AverageCost" << QVariant(-1e308) << money;
            testdb::newEngineRow(engine, "quantity of 10^14") << "OnHand" << QVariant(1e14) << quantity;
            testdb::newEngineRow(engine, "quantity below 10^14") << "OnHand" << QVariant(99999999999999.0) << fits;
            testdb::newEngineRow(engine, "mark-up at the prefilter's bound") << "Markup_In" << QVariant(5000000.5) << fits;
            testdb::newEngineRow(engine, "mark-up just below 10^7") << "Markup_In" << QVariant(9999999.99999) << fits;
            // The limit applies after rounding to the column's five decimals. 9999999.99999 has
            // five already and stays below 10^7, while 9999999.999996 becomes 10000000.00000 and
            // is refused.
            testdb::newEngineRow(engine, "mark-up rounding up to 10^7") << "Markup_In" << QVariant(9999999.999996) << markup;
            testdb::newEngineRow(engine, "negative mark-up rounding up to 10^7") << "Markup_In" << QVariant(-9999999.999996)
                                                                                  << markup;
            // The values are bound as 64-bit integers, so 2147483648 arrives whole and is refused
            // for its size instead of wrapping round to a negative number that fits. The range is
            // uneven: -2147483648 still fits.
            testdb::newEngineRow(engine, "integer of 32 bits") << "ItemStatus" << QVariant(qint64(2147483647)) << fits;
            testdb::newEngineRow(engine, "lowest integer") << "ItemStatus" << QVariant(qint64(-2147483648LL)) << fits;
            testdb::newEngineRow(engine, "integer beyond 32 bits") << "ItemStatus" << QVariant(qint64(2147483648LL)) << integer;
            testdb::newEngineRow(engine, "NaN") << "AverageCost" << QVariant(std::numeric_limits<double>::quiet_NaN())
                                                << notFinite.arg(QStringLiteral("NaN"));
            testdb::newEngineRow(engine, "infinity") << "OnHand" << QVariant(std::numeric_limits<double>::infinity())
                                                     << notFinite.arg(QStringLiteral("infinity"));
            testdb::newEngineRow(engine, "-infinity") << "AverageCost" << QVariant(-std::numeric_limits<double>::infinity())
                                                      << notFinite.arg(QStringLiteral("-infinity"));
            testdb::newEngineRow(engine, "NUL in a text") << "GLCode" << QVariant(QStringLiteral("A\u0000B"))
                                                          << QStringLiteral("A text holding a NUL character cannot be stored.");
        }
    }
    void valuesBeyondTheirColumn()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, refusal);
        TESTDB_OPEN(db);
        db.exec(QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID) VALUES ('19', 'KEPT')"));
        // The column's value before any write under test; a refused update must leave it as it
        // was. The column name comes from the data table and goes into the text, as a name cannot
        // be bound.
        const QVariant kept = db.scalar(QStringLiteral("SELECT %1 FROM tbInvent").arg(column));
        // Gives the error's words, or an empty string when the write went through, so the result
        // compares directly with the refusal column.
        auto refusedText = [&](const std::function<void()> &write) {
            try {
                write();
            } catch (const AppError &e) {
                return e.description();
            }
            return QString();
        };
        const QString onInsert = refusedText([&] {
            db.exec(QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, %1) VALUES ('19', 'NEW', ?)").arg(column), {value});
        });
        // Runs whether or not the insert was refused, and touches just the KEPT row, so each way
        // of writing is judged by itself.
        const QString onUpdate = refusedText([&] {
            db.exec(QStringLiteral("UPDATE tbInvent SET %1 = ? WHERE ItemID = 'KEPT'").arg(column), {value});
        });
        QCOMPARE(onInsert, refusal);
        QCOMPARE(onUpdate, refusal);
        // A value that fits is now in both rows, KEPT and NEW. After a refusal there is one row,
        // KEPT, with its earlier value. The comparison is made on text because the cases mix
        // strings, integers and doubles.
        const Rows stored = db.query(QStringLiteral("SELECT %1 FROM tbInvent ORDER BY ItemID").arg(column));
        QCOMPARE(stored.size(), refusal.isEmpty() ? 2 : 1);
        for (const Row &r : stored)
            QCOMPARE(r.value(column).toString(), refusal.isEmpty() ? value.toString() : kept.toString());
    }

    // A record's save with a number that is no number stores nothing and
    // says why.
    void recordSaveRefusesNonFiniteNumbers_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<double>("cost");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "NaN") << std::numeric_limits<double>::quiet_NaN();
            testdb::newEngineRow(engine, "infinity") << std::numeric_limits<double>::infinity();
        }
    }
    void recordSaveRefusesNonFiniteNumbers()
    {
        QFETCH(double, cost);
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        clsItemMaster item;
        // The record is handed a pointer to the connection; db is declared before item and so
        // outlives it.
        item.ActiveConnection = &db;
        // Every linked record present and empty, as for a new product.
        item.Supplier(), item.Manufacturer(), item.ItemClass(), item.UnitOfMeasure(), item.GroupDescription();
        item.ClassCategory(), item.ClassSub(), item.AntibioticClass(), item.KitType(), item.Prescription();
        item.ItemName = QStringLiteral("GAUZE");
        item.ListCost = cost;
        // The expected text is 27 characters long, so anything the source carries after it is left
        // out of the comparison.
        QCOMPARE(testdataclass::source([&] { item.Update(); }).left(27), QStringLiteral("clsItemMaster:Update Method"));
        // Just the start is compared, because the words end with the kind of number, which differs
        // between the two data rows.
        QVERIFY2(testdataclass::lastRefusal().startsWith(QLatin1String("The value is not a number that can be stored")),
                 qPrintable(testdataclass::lastRefusal()));
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvMaster")).toInt(), 0);
    }

    void columnsReadWithoutRegardToCase_data() { testdb::addEngineRows(); }
    void columnsReadWithoutRegardToCase()
    {
        TESTDB_OPEN(db);
        // PostgreSQL folds the unquoted alias OnHand to onhand while SQLite keeps it as written,
        // so the row must find it in whatever case it is asked for. The quoted alias keeps its
        // blank.
        const Row r = db.queryRow(QStringLiteral("SELECT 5 AS OnHand, 'x' AS \"Employee Name\""));
        QCOMPARE(r.integer(QStringLiteral("onhand")), 5);
        QCOMPARE(r.integer(QStringLiteral("ONHAND")), 5);
        QCOMPARE(r.text(QStringLiteral("Employee Name")), QStringLiteral("x"));
        // Reading an unknown column throws, so a misspelt name does not pass for a NULL; has(),
        // used at the end of this test, asks without throwing.
        QVERIFY_THROWS_EXCEPTION(AppError, r.value(QStringLiteral("NoSuchColumn")));
        // Every row of a result reads by name; of two alike the first wins.
        const Rows rows = db.query(QStringLiteral("SELECT ? AS Qty, ? AS qty UNION ALL SELECT 3, 4"), {1, 2});
        // A UNION takes its column names from the first SELECT, so the row 3, 4 also has the
        // columns Qty and qty. The first of the two wins in both rows, giving 1 and 3.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].integer(QStringLiteral("QTY")), 1);
        QCOMPARE(rows[1].integer(QStringLiteral("qty")), 3);
        QVERIFY(!rows[1].has(QStringLiteral("Quantity")));
    }

    void dialect_data() { testdb::addEngineRows(); }
    void dialect()
    {
        TESTDB_OPEN(db);
        // The words in braces are not SQL; the layer replaces them with the engine's own form
        // before the statement runs. The result must be local time, within two minutes either way.
        const QDateTime now = db.queryRow(QStringLiteral("SELECT {now} AS N")).dateTime(QStringLiteral("N"));
        QVERIFY(qAbs(now.secsTo(QDateTime::currentDateTime())) < 120);
        QCOMPARE(db.queryRow(QStringLiteral("SELECT {today} AS D")).date(QStringLiteral("D")), QDate::currentDate());

        db.exec(QStringLiteral("INSERT INTO tbInvEmployee (EmployeeID, LastName) VALUES ('1', 'Garcia'), ('2', 'GARCIA'), ('3', 'Reyes')"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvEmployee WHERE LastName {ilike} ?"),
                           {QStringLiteral("gar%")}).toInt(), 2);
        // LIMIT cuts the rows of the result, not the rows counted: the one row that comes back
        // still says 3.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvEmployee LIMIT 1")).toInt(), 3);
        // Positions start at 1, so the first dot of 12.3.4 is at 3, and 0 means there is none.
        const Row at = db.queryRow(QStringLiteral("SELECT {strpos}(?, '.') AS Dot, {strpos}(?, '.') AS NoDot"),
                                   {QStringLiteral("12.3.4"), QStringLiteral("1234")});
        QCOMPARE(at.integer(QStringLiteral("Dot")), 3);
        QCOMPARE(at.integer(QStringLiteral("NoDot")), 0);
        // The values travel in args beside the condition in sql, so the quote in the second one is
        // plain data. It matches no employee, which leaves one row.
        const InList some = inList(QStringLiteral("EmployeeID"), {QStringLiteral("1"), QStringLiteral("3'")});
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvEmployee WHERE ") + some.sql, some.args).toInt(), 1);
        // An empty list must still give a condition that can run, since PostgreSQL does not accept
        // IN with empty brackets. It matches no row.
        const InList none = inList(QStringLiteral("EmployeeID"), {});
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvEmployee WHERE ") + none.sql, none.args).toInt(), 0);

        // addDays takes two SQL expressions and returns a third. With placeholders for both, the
        // date is bound first and the number of days second. February 2026 has 28 days, so the
        // 27th and 3 days give 2 March.
        const QString plus = db.addDays(QStringLiteral("?"), QStringLiteral("?"));
        QCOMPARE(db.queryRow(QStringLiteral("SELECT %1 AS D").arg(plus), {QDate(2026, 2, 27), 3}).date(QStringLiteral("D")),
                 QDate(2026, 3, 2));
        QCOMPARE(db.queryRow(QStringLiteral("SELECT %1 AS D").arg(plus), {QDate(2026, 1, 1), -1}).date(QStringLiteral("D")),
                 QDate(2025, 12, 31));
        // The earlier date comes first, and the time of day does not count: 30 January to 28
        // February is 29 days, and 1 March at 13:00 makes it 30.
        QCOMPARE(db.scalar(QStringLiteral("SELECT %1").arg(db.daysBetween(QStringLiteral("?"), QStringLiteral("?"))),
                           {QDate(2026, 1, 30), QDateTime(QDate(2026, 3, 1), QTime(13, 0))}).toInt(), 30);

        // Upsert in the one form both engines take.
        for (const char *who : {"E1", "E2"})
            db.exec(QStringLiteral("INSERT INTO tbInvSignatory (SignatoryType, EmployeeID) VALUES (1, ?) "
                                   "ON CONFLICT (SignatoryType) DO UPDATE SET EmployeeID = excluded.EmployeeID"),
                    {QString::fromLatin1(who)});
        // E2 met the row E1 had made for type 1 and replaced its employee instead of failing on
        // the key.
        QCOMPARE(db.scalar(QStringLiteral("SELECT EmployeeID FROM tbInvSignatory")).toString(), QStringLiteral("E2"));
    }

    void transactions_data() { testdb::addEngineRows(); }
    void transactions()
    {
        TESTDB_OPEN(db);
        auto count = [&] { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvSaying")).toInt(); };
        {
            // Both levels commit, the inner one first, and both rows stay.
            Transaction outer(db);
            db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (1)"));
            {
                Transaction inner(db);  // joins the outer one
                db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (2)"));
                inner.commit();
            }
            outer.commit();
        }
        QCOMPARE(count(), 2);
        // The duplicate key throws before commit() is reached, and t is destroyed uncommitted as
        // the error leaves the block. Row 3 was accepted by itself but goes with it, so the count
        // stays 2.
        try {
            Transaction t(db);
            db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (3)"));
            db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (1)"));  // duplicate key
            t.commit();
            QFAIL("a duplicate key must fail");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), AppError::DatabaseErrorNumber);
            QVERIFY(!e.description().isEmpty());
        }
        QCOMPARE(count(), 2);
        // The rollback must also end the transaction on the connection, or the next Transaction
        // would join a dead one.
        QVERIFY(!db.inTransaction());
        // An inner failure keeps the outer transaction from committing.
        {
            Transaction outer(db);
            db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (4)"));
            { Transaction inner(db); }
            // The inner one went out of scope without a commit, which counts as a failure. The
            // outer commit must then throw instead of keeping half the work, and row 4 is gone
            // afterwards.
            QVERIFY_THROWS_EXCEPTION(AppError, outer.commit());
        }
        QCOMPARE(count(), 2);
    }

    void procedures_data() { testdb::addEngineRows(); }
    void procedures()
    {
        TESTDB_OPEN(db);
        // An unknown procedure name is an error, and so is a wrong number of arguments: the user
        // log procedure gets one here and three in the writers' test below.
        QVERIFY_THROWS_EXCEPTION(AppError, callProcedure(db, QStringLiteral("sp_Inv_NoSuchThing")));
        QVERIFY_THROWS_EXCEPTION(AppError, callProcedure(db, QStringLiteral("sp_Inv_SaveUserLog"), {QStringLiteral("U")}));
        // Procedure names are found in any case. With no signatory of type 1 the result is empty,
        // not an error.
        QVERIFY(callProcedure(db, QStringLiteral("SP_INV_GETDEFAULTEMPLOYEE"), {1}).isEmpty());
        db.exec(QStringLiteral("INSERT INTO tbInvEmployee (EmployeeID, LastName, FirstName, MiddleName) "
                               "VALUES ('E9', 'O''Neil', 'Rosa', NULL)"));
        db.exec(QStringLiteral("INSERT INTO tbInvSignatory (SignatoryType, EmployeeID) VALUES (2, 'E9')"));
        const Rows rows = callProcedure(db, QStringLiteral("sp_Inv_GetDefaultEmployee"), {2});
        QCOMPARE(rows.size(), 1);
        // The name is put together as last name, comma, first name, blank, middle name. A NULL
        // middle name must count as empty, or joining it in SQL would make the whole name NULL;
        // the blank before it stays.
        QCOMPARE(rows[0].text(QStringLiteral("Employee Name")), QStringLiteral("O'Neil, Rosa "));
        QCOMPARE(rows[0].text(QStringLiteral("Employee ID")), QStringLiteral("E9"));
    }

    void procedureDates_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QDate>("expected");
        // With slashes the month comes first, so 03/04/2026 is 4 March, unless the text begins
        // with the year. A time after the date is dropped.
        QTest::newRow("mm/dd/yyyy") << QVariant(QStringLiteral("03/04/2026")) << QDate(2026, 3, 4);
        QTest::newRow("m/d/yyyy") << QVariant(QStringLiteral("3/4/2026")) << QDate(2026, 3, 4);
        QTest::newRow("mm/dd/yyyy with time") << QVariant(QStringLiteral("12/31/2026 10:00:00")) << QDate(2026, 12, 31);
        // A day the calendar does not have gives an invalid date; it neither throws nor rolls over
        // into March.
        QTest::newRow("no such day") << QVariant(QStringLiteral("02/30/2026")) << QDate();
        QTest::newRow("yyyy/mm/dd") << QVariant(QStringLiteral("2026/03/04")) << QDate(2026, 3, 4);
        QTest::newRow("iso with time") << QVariant(QStringLiteral("2026-03-04 10:00:00")) << QDate(2026, 3, 4);
        QTest::newRow("date") << QVariant(QDate(2026, 3, 4)) << QDate(2026, 3, 4);
        QTest::newRow("garbage") << QVariant(QStringLiteral("13/45/2026")) << QDate();
        QTest::newRow("m/d/yyyy") << QVariant(QStringLiteral("3/4/2026")) << QDate(2026, 3, 4);
        QTest::newRow("mm/dd/yyyy with time") << QVariant(QStringLiteral("12/31/2026 23:59:00")) << QDate(2026, 12, 31);
        // A plain conversion to a number would take +3 as 3, so this row holds the parser to
        // digits.
        QTest::newRow("sign in the month") << QVariant(QStringLiteral("+3/04/2026")) << QDate();
        QTest::newRow("29 February of no leap year") << QVariant(QStringLiteral("02/29/2025")) << QDate();
        QTest::newRow("null") << QVariant() << QDate();
    }
    void procedureDates()
    {
        QFETCH(QVariant, value);
        QFETCH(QDate, expected);
        // Two invalid QDates compare equal, so an expected QDate() checks that the value was
        // refused.
        QCOMPARE(parseProcedureDate(value), expected);
    }

    // Two workstations writing the user log at once: every row arrives.
    void concurrentWritersLoseNothing_data() { testdb::addEngineRows(); }
    void concurrentWritersLoseNothing()
    {
        ConnectionSpec spec;
        {
            // Opened to get a database with its schema in place and to copy its spec. The block
            // closes this connection before the writers start.
            TESTDB_OPEN(db);
            spec = db.spec();
        }
        constexpr int perWriter = 150;
        // Both threads count here, hence the atomic. The one that finds the count at zero is alone
        // in writing firstError, and the test reads that after both threads have ended, so the
        // string needs no lock.
        std::atomic<int> failures{0};
        QString firstError;
        // Each writer opens a connection of its own inside its thread. Errors are caught here
        // because an exception that leaves a thread's function ends the whole program.
        auto writer = [&](int id) {
            try {
                Db db = Db::open(spec);
                for (int i = 0; i < perWriter; ++i) {
                    // Every tenth line, 15 of the 150, is written inside an explicit transaction,
                    // so both ways of writing compete for the same table.
                    if (i % 10 == 0) {
                        Transaction t(db);  // some inside transactions, some not
                        callProcedure(db, QStringLiteral("sp_Inv_SaveUserLog"),
                                      {QStringLiteral("W%1").arg(id), QStringLiteral("Inventory"), QStringLiteral("line %1").arg(i)});
                        t.commit();
                    } else {
                        callProcedure(db, QStringLiteral("sp_Inv_SaveUserLog"),
                                      {QStringLiteral("W%1").arg(id), QStringLiteral("Inventory"), QStringLiteral("line %1").arg(i)});
                    }
                }
            } catch (const AppError &e) {
                if (failures++ == 0)
                    firstError = e.description();
            }
        };
        // QThread::create returns a thread that is not yet started and belongs to the caller. The
        // writer holds references to this function's locals, so both threads must be waited for
        // before the function returns, and before the deletes, as a running QThread must not be
        // destroyed.
        QThread *a = QThread::create(writer, 1);
        QThread *b = QThread::create(writer, 2);
        a->start();
        b->start();
        a->wait();
        b->wait();
        delete a;
        delete b;
        QVERIFY2(failures == 0, qPrintable(firstError));
        // A new connection sees just what was committed: 2 * 150 = 300 rows, if neither writer
        // lost one.
        Db check = Db::open(spec);
        QCOMPARE(check.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog")).toInt(), 2 * perWriter);
    }
};

INV_TEST_MAIN(TestDb)
#include "tst_db.moc"
