// The rights service on both engines: the option table against the columns,
// rows created whole, refusals that write nothing, the report save, the
// location lists and two workstations giving a new user rights at once.

#include "common/concurrent.h"
#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "platform/procedures/procedures.h"
#include "platform/signin/rightcolumns.h"
#include "settings/userrights.h"

#include <QSet>

using namespace inv;

namespace {

// Every right column of the user's row that holds 1, and the Null ones.
QStringList grantedColumns(Db &db, const QString &user, QStringList *nulls = nullptr)
{
    // The names come out in the order of RightOptions, not in the order they were granted, so
    // expected lists must follow it: options 7 and 28 give isMaster, then isRIV.
    const Row r = db.queryRow(QStringLiteral("SELECT * FROM tbInvUserSettings WHERE UserID = ?"), {user});
    QStringList granted;
    for (const RightOption &o : RightOptions) {
        const QString c = QLatin1String(o.column);
        // Null is gathered apart from the granted names, because a column left Null would
        // otherwise be missing from the result just like one holding 0.
        if (nulls && r.isNull(c))
            *nulls << c;
        if (r.flag(c))
            granted << c;
    }
    return granted;
}

// The query has to name its result n, as in "COUNT(*) AS n", since the value is read by that
// column name.
int count(Db &db, const QString &sql, const Args &args = {})
{
    return int(db.queryRow(sql, args).integer(QStringLiteral("n")));
}

// One location of each kind of Status: 'A', Null and 'I'. The tests expect the Null one to be
// offered like an active one and the 'I' one to be left out.
void seedLocations(Db &db)
{
    db.exec(QStringLiteral("INSERT INTO tbInvLocation (LocationID, Location, Status) VALUES "
                           "('1', 'PHARMACY', 'A'), ('2', 'CENTRAL SUPPLY', NULL), ('3', 'OLD WARD', 'I'), "
                           "('4', 'ANNEX', 'A')"));
}

// Keeps the order of the list it is given, so a comparison with the result also checks the sorting
// by name.
QStringList names(const QList<settings::UserLocation> &locations)
{
    QStringList all;
    for (const auto &l : locations)
        all << l.name;
    return all;
}

}  // namespace

// Qt Test runs the private slots as tests and takes a slot ending in _data as the source of rows
// for its namesake. All but optionTable() run once per row on a database, so what one row stores
// must not be expected by another.
class TestUserRights : public QObject {
    Q_OBJECT
private slots:
    void optionTable()
    {
        // Every right the program reads has a number, and the numbers name
        // distinct columns; the ones the editor's layout makes easy to confuse.
        QSet<QString> columns;
        for (const RightOption &o : RightOptions)
            columns.insert(QLatin1String(o.column));
        // A set drops duplicates, so if two options named the same column the size would fall one
        // short of RightOptionCount.
        QCOMPARE(columns.size(), RightOptionCount);
        QStringList read;
// INV_TRANSACTION_RIGHTS applies the macro it is given to each right in its list. Here each one
// becomes its own name as text, so a right added to that list is checked without touching this
// test.
#define TST_NAME(right) read << QStringLiteral(#right);
        INV_TRANSACTION_RIGHTS(TST_NAME)
#undef TST_NAME
        for (const QString &c : read)
            QVERIFY2(columns.contains(c), qPrintable(c));
        QCOMPARE(QLatin1String(rightOptionColumn(11)), QLatin1String("isMasterAC"));
        QCOMPARE(QLatin1String(rightOptionColumn(12)), QLatin1String("isMasterPacking"));
        QCOMPARE(QLatin1String(rightOptionColumn(30)), QLatin1String("isUpdateLocationTable"));
        QCOMPARE(QLatin1String(rightOptionColumn(31)), QLatin1String("isViewCompanyPrice"));
        QCOMPARE(QLatin1String(rightOptionColumn(32)), QLatin1String("isVerifyInventoryRequest"));
        QCOMPARE(QLatin1String(rightOptionColumn(34)), QLatin1String("isApproveRIV"));
        // The numbers just outside the table give a null pointer rather than a neighbouring
        // column; refusals() relies on the same two numbers, 0 and 44.
        QVERIFY(!rightOptionColumn(0));
        QVERIFY(!rightOptionColumn(44));
    }

    void saveOption_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("column");
        // Six options for each engine. The first pair is written with its type so that the loop
        // can deduce the element type; the other braces are converted to it. newEngineRow() takes
        // care of the engine column, so just the option and the column are streamed.
        for (const QString &engine : testdb::engines())
            for (const auto &[option, column] : {std::pair{11, "isMasterAC"}, {12, "isMasterPacking"},
                                                 {30, "isUpdateLocationTable"}, {31, "isViewCompanyPrice"},
                                                 {32, "isVerifyInventoryRequest"}, {34, "isApproveRIV"}})
                testdb::newEngineRow(engine, column) << option << QString::fromLatin1(column);
    }
    void saveOption()
    {
        QFETCH(int, option);
        QFETCH(QString, column);
        TESTDB_OPEN(db);
        // Through the procedure by name, as a caller naming it does: the
        // first save creates the row whole.
        callProcedure(db, QStringLiteral("sp_Inv_UpdateUserProfile"), {QStringLiteral("00123"), option, 1});
        QStringList nulls;
        // Exactly one name may come back. A neighbouring number mapped wrongly, say 30 setting the
        // column of 31, would show up here as the wrong name.
        QCOMPARE(grantedColumns(db, QStringLiteral("00123"), &nulls), QStringList{column});
        QVERIFY2(nulls.isEmpty(), qPrintable(nulls.join(' ')));
        // One batch takes the right just given and grants option 7, so isMaster alone must remain.
        // This covers clearing a column as well as setting one.
        settings::saveRights(db, QStringLiteral("00123"), {{option, false}, {7, true}});
        QCOMPARE(grantedColumns(db, QStringLiteral("00123")), QStringList{QStringLiteral("isMaster")});
        // The second save has to update the row the first one made; an insert would leave two rows
        // for the user.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) AS n FROM tbInvUserSettings")), 1);
    }

    void refusals_data() { testdb::addEngineRows(); }
    void refusals()
    {
        TESTDB_OPEN(db);
        // A number below the table, one above it, and a valid number without a user.
        const struct {
            QString user;
            int option;
        } refused[] = {{QStringLiteral("00123"), 0}, {QStringLiteral("00123"), 44}, {QString(), 7}};
        // The exception is caught by hand so that a failure can name the user and option that were
        // let through. Another type of exception is not caught here and fails the test as well.
        for (const auto &r : refused) {
            bool threw = false;
            try {
                callProcedure(db, QStringLiteral("sp_Inv_UpdateUserProfile"), {r.user, r.option, 1});
            } catch (const AppError &) {
                threw = true;
            }
            QVERIFY2(threw, qPrintable(QStringLiteral("'%1' option %2").arg(r.user).arg(r.option)));
        }
        // Refused before anything is written, also as part of a batch.
        QVERIFY_THROWS_EXCEPTION(AppError, settings::saveRights(db, QStringLiteral("00123"), {{7, true}, {44, true}}));
        QVERIFY_THROWS_EXCEPTION(AppError, settings::saveSuffix(db, QString(), QStringLiteral("A")));
        // The empty rights are acceptable in themselves; it is the missing user that has to be
        // refused.
        QVERIFY_THROWS_EXCEPTION(AppError, settings::saveReportRights(db, QString(), {}));
        QVERIFY_THROWS_EXCEPTION(AppError, settings::giveLocations(db, QString(), {QStringLiteral("1")}));
        // The batch above starts with the valid option 7 and ends with 44. Had 7 been stored
        // before 44 was looked at, tbInvUserSettings would count 1 here instead of 0.
        for (const char *table : {"tbInvUserSettings", "tbInvUserSettingsReport", "tbInvUserLocation"})
            QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(QLatin1String(table))), 0);
    }

    void suffix_data() { testdb::addEngineRows(); }
    void suffix()
    {
        TESTDB_OPEN(db);
        const QString user = QStringLiteral("O'NEIL");  // an apostrophe is only text
        // Tells three states apart that would all read as an empty text: no row, a row whose
        // suffix is Null, and a stored suffix.
        auto stored = [&] {
            const Row r = db.queryRow(QStringLiteral("SELECT POSuffix FROM tbInvUserSettings WHERE UserID = ?"), {user});
            return r.columnCount() == 0 ? QStringLiteral("<no row>")
                   : r.isNull(QStringLiteral("POSuffix")) ? QStringLiteral("<null>")
                                                          : r.text(QStringLiteral("POSuffix"));
        };
        // The leading blank is trimmed before storing, so " K" becomes "K".
        settings::saveSuffix(db, user, QStringLiteral(" K"));  // a user without a row gets one
        QCOMPARE(stored(), QStringLiteral("K"));
        // The row made for the suffix carries no rights along with it.
        QCOMPARE(grantedColumns(db, user), QStringList{});
        settings::saveSuffix(db, user, QStringLiteral("'"));
        QCOMPARE(stored(), QStringLiteral("'"));
        // A blank trims to nothing, and nothing is stored as Null, not as an empty text. Loading
        // the profile turns that Null back into an empty suffix.
        settings::saveSuffix(db, user, QStringLiteral(" "));
        QCOMPARE(stored(), QStringLiteral("<null>"));
        QCOMPARE(settings::loadUserProfile(db, user).suffix, QString());
    }

    void reportRights_data() { testdb::addEngineRows(); }
    void reportRights()
    {
        TESTDB_OPEN(db);
        // A user without a row reads as having every report right off; loading him is no error.
        QCOMPARE(settings::loadReportRights(db, QStringLiteral("00123")), settings::ReportRights{});
        // By name, values in box order: 0, 13 and 24 granted.
        Args args{QStringLiteral("00123")};
        // The procedure takes the user first and then one value per box, ReportRightCount of them,
        // so a value's position alone decides its column: 0 is isStockCard, 13 isPrintRR and 24
        // isDOHRep.
        for (int i = 0; i < settings::ReportRightCount; ++i)
            args << QString::fromLatin1(i == 0 || i == 13 || i == 24 ? "1" : "0");
        callProcedure(db, QStringLiteral("sp_Inv_InsertUserReportSetting"), args);
        const Row r = db.queryRow(QStringLiteral("SELECT * FROM tbInvUserSettingsReport WHERE UserID = '00123'"));
        QVERIFY(r.flag(QStringLiteral("isStockCard")) && r.flag(QStringLiteral("isPrintRR"))
                && r.flag(QStringLiteral("isDOHRep")) && !r.flag(QStringLiteral("isPrintMRIS")));
        // Saving replaces the whole set instead of adding to it: after this, box 5 is on and 0, 13
        // and 24 are off again, still in the one row.
        settings::ReportRights second{};
        second[5] = true;
        settings::saveReportRights(db, QStringLiteral("00123"), second);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) AS n FROM tbInvUserSettingsReport")), 1);
        QCOMPARE(settings::loadReportRights(db, QStringLiteral("00123")), second);
    }

    void locations_data() { testdb::addEngineRows(); }
    void locations()
    {
        TESTDB_OPEN(db);
        seedLocations(db);
        const QString user = QStringLiteral("00123");
        // Sorted by name, with the Null status included and the inactive OLD WARD missing.
        QCOMPARE(names(settings::availableLocations(db, user)),
                 (QStringList{"ANNEX", "CENTRAL SUPPLY", "PHARMACY"}));
        settings::giveLocations(db, user, {QStringLiteral("4"), QStringLiteral("1")});
        settings::giveLocations(db, user, {QStringLiteral("1")});  // already given: one row, no error
        settings::giveLocations(db, QStringLiteral("OTHER"), {QStringLiteral("2")});
        QCOMPARE(names(settings::assignedLocations(db, user)), (QStringList{"ANNEX", "PHARMACY"}));
        QCOMPARE(names(settings::availableLocations(db, user)), QStringList{"CENTRAL SUPPLY"});
        // Locations 4 and 1 make two rows; the repeated 1 adds none, and the row of OTHER is not
        // counted.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) AS n FROM tbInvUserLocation WHERE UserID = ?"), {user}), 2);
        // Taking a location puts it back among the available ones of this user and leaves the
        // other user's list as it was.
        settings::takeLocations(db, user, {QStringLiteral("4")});
        QCOMPARE(names(settings::assignedLocations(db, user)), QStringList{"PHARMACY"});
        QCOMPARE(names(settings::availableLocations(db, user)), (QStringList{"ANNEX", "CENTRAL SUPPLY"}));
        QCOMPARE(names(settings::assignedLocations(db, QStringLiteral("OTHER"))), QStringList{"CENTRAL SUPPLY"});
    }

    void listUsers_data() { testdb::addEngineRows(); }
    void listUsers()
    {
        TESTDB_OPEN(db);
        // The name "x" must not be listed: this user has an employee record below, and the name
        // built from it, "Dela Cruz, Juan P", takes its place.
        testdb::createUser(db, QStringLiteral("00123"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("x"));
        testdb::createUser(db, QStringLiteral("00200"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("O'HARA, LIZ"));
        // Percent and underscore are LIKE wildcards. This name and the next share the start "50",
        // so a search that fails to escape them finds both.
        testdb::createUser(db, QStringLiteral("00300"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("50%_OFF, A"));
        testdb::createUser(db, QStringLiteral("00400"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("500 SOUTH, B"));
        testdb::insertRow(db, QStringLiteral("tbInvEmployee"),
                          {{"EmployeeID", "00123"}, {"LastName", "Dela Cruz"}, {"FirstName", "Juan"}, {"MiddleName", "P"}});
        auto listed = [&](const QString &text) {
            QStringList rows;
            for (const Row &r : settings::listUsers(db, text))
                rows << r.text(0) + QLatin1Char('|') + r.text(1);
            return rows;
        };
        // Ordered by the name shown, not by the number, which is why 00123 comes third.
        QCOMPARE(listed(QString()), (QStringList{"00300|50%_OFF, A", "00400|500 SOUTH, B", "00123|Dela Cruz, Juan P",
                                                 "00200|O'HARA, LIZ"}));
        QCOMPARE(listed(QStringLiteral("dela")), QStringList{"00123|Dela Cruz, Juan P"});
        QCOMPARE(listed(QStringLiteral("o'h")), QStringList{"00200|O'HARA, LIZ"});
        // Taken literally, "50%" fits one name. As a pattern it would also fit "500 SOUTH, B".
        QCOMPARE(listed(QStringLiteral("50%")), QStringList{"00300|50%_OFF, A"});
        // The text is matched from the start of the name, so a first name standing after the comma
        // finds nobody.
        QCOMPARE(listed(QStringLiteral("juan")), QStringList{});
        const Rows rows = settings::listUsers(db);
        QCOMPARE(rows.first().columnName(0), QStringLiteral("Employee #"));
        QCOMPARE(rows.first().columnName(1), QStringLiteral("Name"));
    }

    void twoWorkstationsOneNewUser_data() { testdb::addEngineRows(); }
    void twoWorkstationsOneNewUser()
    {
        // Two editors give a new user different rights at the same moment:
        // one row holding both.
        TESTDB_OPEN(db);
        const inv::ConnectionSpec spec = db.spec();
        // How the two overlap differs from run to run, so the race is repeated. Each round takes a
        // fresh user, NEW0 to NEW4, because the conflict lies in creating a row that does not
        // exist yet.
        for (int round = 0; round < 5; ++round) {
            const QString user = QStringLiteral("NEW%1").arg(round);
            const QStringList errors = testconcurrent::runAtOnce(2, [&](int n) {
                // Each side opens its own connection, as two workstations have; sharing db would
                // not put the two saves against each other.
                Db mine = Db::open(spec);
                settings::updateUserProfile(mine, user, n == 0 ? 7 : 28, true);
            });
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QStringLiteral(" / "))));
            // If one save overwrote the other, or lost its right to a failed insert, a single name
            // would come back.
            QCOMPARE(grantedColumns(db, user), (QStringList{"isMaster", "isRIV"}));
        }
    }
};

INV_DB_TEST_MAIN(TestUserRights)
#include "tst_userrights.moc"
