// Suppliers on both engines: the supplier record as every purchasing screen
// uses it (loading and its shortcuts, the pick list, saving with new codes,
// terms and the KRTA delivery days, two workstations at once), and the
// supplier editor as a person uses it (new suppliers, every field saved and
// shown again, retiring, the terms look-up, the print from the main window).

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/asuser.h"
#include "common/commandrights.h"
#include "common/concurrent.h"
#include "common/dataclass.h"
#include "common/editordriver.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "suppliers_locations/clsSupplier.h"
#include "suppliers_locations/recordpicks.h"

#include <QFrame>
#include <optional>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMutex>
#include <QSet>

using namespace inv;

namespace {

const QString Odd = QStringLiteral(" O'Hara \"Q\" 50%_ C:\\x Peñafrancia Ñoño ");

void seedTerms(Db &db)
{
    db.exec(QStringLiteral("INSERT INTO tbInvTerms (TermsID, Terms, NoDays, Status) VALUES "
                           "(1, 'CASH ON DELIVERY', 0, 'A'), (2, '30 DAYS', 30, 'A'), (3, 'OLD TERMS', 60, 'I')"));
}

// Supplier 5 with every column, terms 2 and DTDay 7.5.
void seedSupplier(Db &db, const QVariant &termsID = 2)
{
    db.exec(QStringLiteral("INSERT INTO tbInvSupplier (SupplierID, SupplierName, Status, SupplierType, Address1, "
                           "Address2, Address3, TermsID, TelNum, FreeGoods, isVAT, ContactPerson, SSL, "
                           "POMonthsToDeliver, DOHSupplierCode, DTDay) "
                           "VALUES ('5', 'MERIDIAN PHARMA', 'I', 'O', 'A1', 'A2', 'A3', ?, '555-0101', 1, 1, "
                           "'ANA CRUZ', 1.5, 2, 'DOH-5', 7.5)"),
            {termsID});
}

void insertSupplier(Db &db, const QString &code, const QString &name, const QVariant &status = QStringLiteral("A"))
{
    db.exec(QStringLiteral("INSERT INTO tbInvSupplier (SupplierID, SupplierName, Status) VALUES (?, ?, ?)"),
            {code, name, status});
}

// The row of `code`: every column the record writes, numbers as numbers,
// "<null>" for a Null; empty when there is no row.
QStringList stored(Db &db, const QString &code)
{
    const Row r = db.queryRow(QStringLiteral("SELECT * FROM tbInvSupplier WHERE SupplierID = ?"), {code});
    if (!r.columnCount())
        return {};
    QStringList values;
    for (const char *column : {"SupplierName", "Status", "SupplierType", "Address1", "Address2", "Address3", "TermsID",
                               "TelNum", "FreeGoods", "isVAT", "ContactPerson", "SSL", "POMonthsToDeliver",
                               "DOHSupplierCode", "DTDay"}) {
        const QString c = QLatin1String(column);
        const bool number = QStringList{"TermsID", "FreeGoods", "isVAT", "SSL", "POMonthsToDeliver", "DTDay"}.contains(c);
        values << (r.isNull(c) ? QStringLiteral("<null>") : number ? QString::number(r.number(c)) : r.text(c));
    }
    return values;
}

QStringList supplierCodes(Db &db)
{
    QStringList all;
    for (const Row &r : db.query(QStringLiteral("SELECT SupplierID FROM tbInvSupplier ORDER BY SupplierID")))
        all << r.text(QStringLiteral("SupplierID"));
    return all;
}

// What a load clears, and what it keeps.
QStringList cleared(clsSupplier &s)
{
    return {s.SupplierID, s.SupplierName, s.SupplierType, s.Address1, s.Address2, s.Address3, s.TelNum,
            QString::number(s.Terms().Code)};
}
QStringList kept(const clsSupplier &s)
{
    return {s.Status, s.ContactPerson, s.DOHSupplierCode, QString::number(s.FreeGoods), QString::number(s.VATSupplier),
            QString::number(s.SSL), QString::number(s.DT), QString::number(s.DTDay)};
}

bool signIn(Db &db)
{
    return signedin::signInTestUser(db);
}

// Answers the next pick list: the names it lists go to `listed`; then the
// row named `choose` is selected, or the list cancelled when it is empty.
// The guard fails the test when the list is never shown.
[[nodiscard]] testmodal::Steps answerLookup(QStringList *listed, const QString &choose = {},
                                            std::source_location where = std::source_location::current())
{
    QWidget *lookup = inv::form(QStringLiteral("frmLookup"));
    return testmodal::whenShown(lookup, [lookup, listed, choose] {
        auto *grid = lookup->findChild<ListGrid *>(QStringLiteral("grdLookup"));
        listed->clear();
        for (int r = 1; grid && r < grid->rows(); ++r) {
            *listed << grid->text(r, 0);
            if (grid->text(r, 0) == choose)
                grid->setCurrentCell(r, 0);
        }
        lookup->findChild<QPushButton *>(choose.isEmpty() ? QStringLiteral("cmdOptions_0")
                                                          : QStringLiteral("cmdOptions_1"))
            ->click();
    }, where);
}

EditorDriver supplierEditor() { return EditorDriver{"frmBuildSupplier"}; }

// Clicks into the box, goes to the end of its text and types.
void typeAtEnd(QLineEdit *box, const QString &typed)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, typed);
}

}  // namespace

class TestSuppliers : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { signedin::signOut(); }

    // The code the record holds loads at once, also one only set through
    // SupplierID: with no connection and nobody signed in, a statement would
    // fail. The comparison is exact ("5 " is another code).
    void sameCodeRunsNoStatement_data() { testdb::addEngineRows(); }
    void sameCodeRunsNoStatement()
    {
        TESTDB_OPEN(db);
        seedTerms(db);
        seedSupplier(db);
        clsSupplier set;
        set.SupplierID = QStringLiteral("5");
        QVERIFY(set.LoadSupplier(QStringLiteral("5")));
        QCOMPARE(set.SupplierName, QString());

        clsSupplier loaded;
        loaded.ActiveConnection = &db;
        QVERIFY(loaded.LoadSupplier(QStringLiteral("5")));
        QCOMPARE(loaded.Terms().Description, QStringLiteral("30 DAYS"));
        db.exec(QStringLiteral("UPDATE tbInvSupplier SET SupplierName = 'CHANGED', TermsID = 1"));
        loaded.ActiveConnection = nullptr;
        QVERIFY(loaded.LoadSupplier(QStringLiteral("5")));
        QCOMPARE(loaded.SupplierName, QStringLiteral("MERIDIAN PHARMA"));
        QCOMPARE(loaded.Terms().Code, 2);  // the linked terms stay
        QCOMPARE(testdataclass::source([&] { loaded.LoadSupplier(QStringLiteral("5 ")); }),
                 QStringLiteral("clsSupplier:LoadSupplier Method"));
    }

    // A loaded supplier, then a blank code or one without a row: the code,
    // name, type, addresses, telephone and terms are cleared; the status,
    // contact, health-department code, flags and numbers stay.
    void blankAndMissingCodes_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("result");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "empty") << "" << true;
            testdb::newEngineRow(engine, "blanks") << "   " << true;
            testdb::newEngineRow(engine, "no row") << "99" << false;
        }
    }
    void blankAndMissingCodes()
    {
        QFETCH(QString, code);
        QFETCH(bool, result);
        TESTDB_OPEN(db);
        seedTerms(db);
        seedSupplier(db);
        modInventory::ClientName = QStringLiteral("KRTA");
        clsSupplier s;
        s.ActiveConnection = &db;
        QVERIFY(s.LoadSupplier(QStringLiteral("5")));
        QCOMPARE(cleared(s), (QStringList{"5", "MERIDIAN PHARMA", "O", "A1", "A2", "A3", "555-0101", "2"}));
        const QStringList before{"I", "ANA CRUZ", "DOH-5", "1", "1", "1.5", "2", "7.5"};
        QCOMPARE(kept(s), before);
        QCOMPARE(s.LoadSupplier(code), result);
        QCOMPARE(cleared(s), (QStringList{"", "", "", "", "", "", "", "0"}));
        QCOMPARE(kept(s), before);
    }

    // The terms of a loaded supplier: none for a Null or 0, an empty record
    // for a code without a row.
    void termsOfALoadedSupplier_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QVariant>("termsID");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("description");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "null") << QVariant() << 0 << "";
            testdb::newEngineRow(engine, "zero") << QVariant(0) << 0 << "";
            testdb::newEngineRow(engine, "inactive terms") << QVariant(3) << 3 << "OLD TERMS";
            testdb::newEngineRow(engine, "no such terms") << QVariant(9) << 0 << "";
        }
    }
    void termsOfALoadedSupplier()
    {
        QFETCH(QVariant, termsID);
        QFETCH(int, code);
        QFETCH(QString, description);
        TESTDB_OPEN(db);
        seedTerms(db);
        seedSupplier(db, termsID);
        clsSupplier s;
        s.ActiveConnection = &db;
        QVERIFY(s.LoadSupplier(QStringLiteral("5")));
        QCOMPARE(s.Terms().Code, code);
        QCOMPARE(s.Terms().Description, description);
    }

    // A Null flag cannot be read: the load fails, keeping what it read before.
    void nullFlags_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("column");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "FreeGoods") << "FreeGoods";
            testdb::newEngineRow(engine, "isVAT") << "isVAT";
        }
    }
    void nullFlags()
    {
        QFETCH(QString, column);
        TESTDB_OPEN(db);
        // The program's table refuses Null flags; rows from elsewhere may hold them.
        db.exec(QStringLiteral("DROP TABLE tbInvSupplier"));
        db.exec(QStringLiteral("CREATE TABLE tbInvSupplier (SupplierID varchar(10) NOT NULL PRIMARY KEY, "
                               "SupplierName varchar(100), Status varchar(1), SupplierType varchar(1), "
                               "Address1 varchar(50), Address2 varchar(50), Address3 varchar(50), TermsID integer, "
                               "TelNum varchar(50), FreeGoods integer, isVAT integer, ContactPerson varchar(100), "
                               "SSL numeric(9,2), POMonthsToDeliver numeric(9,2), DOHSupplierCode varchar(50), "
                               "DTDay numeric(9,2))"));
        db.clearStatementCache();
        seedSupplier(db);
        db.exec(QStringLiteral("UPDATE tbInvSupplier SET %1 = NULL").arg(column));
        clsSupplier s;
        s.ActiveConnection = &db;
        QCOMPARE(testdataclass::source([&] { s.LoadSupplier(QStringLiteral("5")); }),
                 QStringLiteral("clsSupplier:LoadSupplier Method"));
        QCOMPARE(s.SupplierName, QStringLiteral("MERIDIAN PHARMA"));
    }

    // New codes: the highest whole-number code plus one, codes that are not
    // whole numbers left aside; a code that would not fit 4 digits is refused
    // and nothing is written. The record keeps its code.
    void newCodes_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("added");  // empty: refused
        QStringList oneToNine;
        for (int i = 1; i <= 9; ++i)
            oneToNine << QString::number(i);
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "empty table") << QStringList{} << "1";
            testdb::newEngineRow(engine, "one to nine") << oneToNine << "10";
            testdb::newEngineRow(engine, "not numbers") << QStringList{"3", "ABC", "P7", "1A", ""} << "4";
            testdb::newEngineRow(engine, "leading zeros") << QStringList{"007"} << "8";
            testdb::newEngineRow(engine, "last that fits") << QStringList{"9998"} << "9999";
            testdb::newEngineRow(engine, "would not fit") << QStringList{"12", "9999"} << "";
        }
    }
    void newCodes()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, added);
        TESTDB_OPEN(db);
        for (const QString &code : existing)
            insertSupplier(db, code, QStringLiteral("S") + code);
        clsSupplier s;
        s.ActiveConnection = &db;
        s.SupplierID = QStringLiteral("New");
        s.SupplierName = QStringLiteral("NEWCOMER");
        QString error;
        try {
            QVERIFY(s.Update());
        } catch (const AppError &e) {
            error = e.description();
        }
        QCOMPARE(s.SupplierID, QStringLiteral("New"));
        if (added.isEmpty()) {
            QCOMPARE(error, QStringLiteral("No new code can be given: the next code (10000) would be longer than 4 digits."));
            QCOMPARE(supplierCodes(db).size(), existing.size());
        } else {
            QCOMPARE(error, QString());
            QCOMPARE(stored(db, added).value(0), QStringLiteral("NEWCOMER"));
            QCOMPARE(supplierCodes(db).size(), existing.size() + 1);
        }
    }

    // Saved without terms, a new supplier stores 0 and an existing one Null.
    void termsOnSave_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<int>("terms");
        QTest::addColumn<QString>("stored");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "new without terms") << false << 0 << "0";
            testdb::newEngineRow(engine, "new with terms") << false << 2 << "2";
            testdb::newEngineRow(engine, "existing without terms") << true << 0 << "<null>";
            testdb::newEngineRow(engine, "existing with terms") << true << 1 << "1";
        }
    }
    void termsOnSave()
    {
        QFETCH(bool, existing);
        QFETCH(int, terms);
        QFETCH(QString, stored);
        TESTDB_OPEN(db);
        seedTerms(db);
        seedSupplier(db);
        clsSupplier s;
        s.ActiveConnection = &db;
        if (existing)
            QVERIFY(s.LoadSupplier(QStringLiteral("5")));
        s.SupplierName = QStringLiteral("SAVED");
        s.Terms().Code = terms;
        QVERIFY(s.Update());
        const QString code = existing ? QStringLiteral("5") : QStringLiteral("6");
        QCOMPARE(::stored(db, code).value(0), QStringLiteral("SAVED"));
        QCOMPARE(::stored(db, code).value(6), stored);
    }

    // The delivery days: read and written at site KRTA only (the site code
    // compared exactly); elsewhere the column keeps what it holds.
    void deliveryDaysBySite_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("krta");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "KRTA") << "KRTA" << true;
            testdb::newEngineRow(engine, "other site") << "WUNE" << false;
            testdb::newEngineRow(engine, "krta in lower case") << "krta" << false;
        }
    }
    void deliveryDaysBySite()
    {
        QFETCH(QString, site);
        QFETCH(bool, krta);
        TESTDB_OPEN(db);
        seedSupplier(db);
        modInventory::ClientName = site;
        clsSupplier s;
        s.ActiveConnection = &db;
        s.DTDay = 99;
        QVERIFY(s.LoadSupplier(QStringLiteral("5")));
        QCOMPARE(s.DTDay, krta ? 7.5 : 99.0);
        s.DTDay = 3;
        QVERIFY(s.Update());
        QCOMPARE(stored(db, QStringLiteral("5")).value(14), krta ? QStringLiteral("3") : QStringLiteral("7.5"));

        clsSupplier added;
        added.ActiveConnection = &db;
        added.SupplierName = QStringLiteral("NEW");
        added.DTDay = 4.25;
        QVERIFY(added.Update());
        QCOMPARE(stored(db, QStringLiteral("6")).value(14), krta ? QStringLiteral("4.25") : QStringLiteral("<null>"));
    }

    // Every column saved and read back exactly: texts with apostrophes,
    // quotes, backslashes and accents, numbers as numbers.
    void everyColumnRoundTrips_data() { testdb::addEngineRows(); }
    void everyColumnRoundTrips()
    {
        TESTDB_OPEN(db);
        seedTerms(db);
        modInventory::ClientName = QStringLiteral("KRTA");
        clsSupplier s;
        s.ActiveConnection = &db;
        s.SupplierName = Odd;
        s.Status = QStringLiteral("A");
        s.SupplierType = QStringLiteral("M");
        s.Address1 = QStringLiteral("12 D'Silva St.");
        s.Address2 = QStringLiteral("Brgy. \"San Roque\"");
        s.Address3 = QStringLiteral("Quezon City\\NCR");
        s.Terms().Code = 2;
        s.TelNum = QStringLiteral("(02) 555-0101 loc. 5");
        s.FreeGoods = true;
        s.VATSupplier = false;
        s.ContactPerson = QStringLiteral("Ma. Niña O'Neil");
        s.SSL = 1.5;
        s.DT = 2.25;
        s.DOHSupplierCode = QStringLiteral("DOH-'77'");
        s.DTDay = 10;
        QVERIFY(s.Update());

        clsSupplier r;
        r.ActiveConnection = &db;
        QVERIFY(r.LoadSupplier(QStringLiteral("1")));
        QCOMPARE(r.SupplierName, Odd);
        QCOMPARE((QStringList{r.Status, r.SupplierType, r.Address1, r.Address2, r.Address3, r.TelNum, r.ContactPerson,
                              r.DOHSupplierCode}),
                 (QStringList{s.Status, s.SupplierType, s.Address1, s.Address2, s.Address3, s.TelNum, s.ContactPerson,
                              s.DOHSupplierCode}));
        QCOMPARE(r.Terms().Description, QStringLiteral("30 DAYS"));
        QCOMPARE(r.FreeGoods, true);
        QCOMPARE(r.VATSupplier, false);
        QCOMPARE((QList<double>{r.SSL, r.DT, r.DTDay}), (QList<double>{1.5, 2.25, 10}));
    }

    // Two workstations adding suppliers at the same moment get codes of their own.
    void twoWorkstationsAtOnce_data() { testdb::addEngineRows(); }
    void twoWorkstationsAtOnce()
    {
        TESTDB_OPEN(db);
        const ConnectionSpec spec = db.spec();
        constexpr int each = 15;
        const QStringList errors = testconcurrent::runAtOnce(2, [&](int n) {
            Db mine = Db::open(spec);
            for (int i = 0; i < each; ++i) {
                clsSupplier s;
                s.ActiveConnection = &mine;
                s.SupplierID = QStringLiteral("New");
                s.SupplierName = QStringLiteral("W%1 %2").arg(n).arg(i);
                s.Update();
            }
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1String(" / "))));
        QSet<int> numbers;
        for (const QString &c : supplierCodes(db))
            numbers.insert(c.toInt());
        QCOMPARE(numbers.size(), 2 * each);
        QCOMPARE(*std::max_element(numbers.begin(), numbers.end()), 2 * each);
    }

    // The pick list offers active suppliers only: a number is a code, other
    // text the start of a name; a single match is taken unseen; nothing
    // chosen leaves the record as it was.
    void searchSupplier_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("listed");  // {"<unseen>"}: not shown
        QTest::addColumn<QString>("choose");
        QTest::addColumn<QString>("loaded");      // the code afterwards; empty: nothing chosen
        const QStringList unseen{"<unseen>"};
        const QStringList both{"MERCURY", "MERIDIAN"};
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "code") << "4" << unseen << "" << "4";
            testdb::newEngineRow(engine, "name with apostrophe") << "o'h" << unseen << "" << "2";
            testdb::newEngineRow(engine, "two names, one chosen") << "mer" << both << "MERIDIAN" << "1";
            testdb::newEngineRow(engine, "two names, cancelled") << "mer" << both << "" << "";
            testdb::newEngineRow(engine, "inactive code") << "3" << QStringList{} << "" << "";
            testdb::newEngineRow(engine, "inactive name") << "old" << QStringList{} << "" << "";
            testdb::newEngineRow(engine, "quoted text") << "x' or '1'='1" << QStringList{} << "" << "";
        }
    }
    void searchSupplier()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, listed);
        QFETCH(QString, choose);
        QFETCH(QString, loaded);
        TESTDB_OPEN(db);
        insertSupplier(db, QStringLiteral("1"), QStringLiteral("MERIDIAN"));
        insertSupplier(db, QStringLiteral("2"), QStringLiteral("O'HARA SURGICAL"), QVariant());
        insertSupplier(db, QStringLiteral("3"), QStringLiteral("OLD SUPPLY"), QStringLiteral("I"));
        insertSupplier(db, QStringLiteral("4"), QStringLiteral("MERCURY"));
        QVERIFY(signIn(db));
        clsSupplier s;
        s.ActiveConnection = &db;
        s.ContactPerson = QStringLiteral("UNTOUCHED");
        QStringList shown{"<unseen>"};
        std::optional<testmodal::Steps> answered;
        if (listed != QStringList{"<unseen>"})
            answered.emplace(answerLookup(&shown, choose));
        QCOMPARE(picks::supplier(s, text), !loaded.isEmpty());
        QCOMPARE(shown, listed);
        QCOMPARE(s.SupplierID, loaded);
        if (loaded.isEmpty())
            QCOMPARE(s.ContactPerson, QStringLiteral("UNTOUCHED"));
    }

    // The editor on an empty table: nothing to list or edit; New shows a
    // blank supplier; the first one saved gets code 1; a blank name is
    // refused; a code that would not fit 4 digits is refused with its reason.
    void newSuppliers_data() { testdb::addEngineRows(); }
    void newSuppliers()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        EditorDriver e = supplierEditor();
        QVERIFY(e.open(db));
        QVERIFY(!e.grid()->isEnabled());
        e.clickNew();
        QCOMPARE(e.box(QStringLiteral("txtCode"))->text(), QStringLiteral("New"));
        for (const char *name : {"txtDescription", "txtContact", "txtAddress1", "txtTermCode", "txtTermDesc",
                                    "txtDelivery", "txtSSL", "txtDTdays", "txtDOHSupplierCode"})
            QCOMPARE(e.box(QLatin1String(name))->text(), QString());
        QVERIFY(e.option(QStringLiteral("optStatus_0"))->isChecked());
        QVERIFY(e.option(QStringLiteral("optSupplierType_0"))->isChecked());
        QVERIFY(!e.check(QStringLiteral("chkFree"))->isChecked() && !e.check(QStringLiteral("chkVAT"))->isChecked());
        QCOMPARE(e.box(QStringLiteral("txtDescription"))->maxLength(), 100);
        e.clickCancel();
        QVERIFY(!e.button(QStringLiteral("cmdOptions_1"))->isEnabled());
        QVERIFY(!e.button(QStringLiteral("cmdOptions_3"))->isEnabled());
        QVERIFY(!e.tabs()->isTabEnabled(1));

        e.clickNew();
        e.box(QStringLiteral("txtDescription"))->setText(QStringLiteral("   "));
        e.clickSave();
        QCOMPARE(messages.texts(), QStringList{"Invalid Supplier Name..."});
        QCOMPARE(messages.shown.first().icon, QMessageBox::Critical);
        e.box(QStringLiteral("txtDescription"))->setText(QStringLiteral("FIRST SUPPLIER"));
        e.clickSave();
        QCOMPARE(supplierCodes(db), QStringList{"1"});
        QCOMPARE(e.tabs()->currentIndex(), 0);
        QCOMPARE(e.column(0), QStringList{"1"});
        QCOMPARE(e.column(2), QStringList{"Regular"});

        insertSupplier(db, QStringLiteral("9999"), QStringLiteral("LAST"));
        e.clickNew();
        e.box(QStringLiteral("txtDescription"))->setText(QStringLiteral("ONE TOO MANY"));
        e.clickSave();
        QCOMPARE(messages.texts().value(1),
                 QStringLiteral("No new code can be given: the next code (10000) would be longer than 4 digits."));
        QCOMPARE(e.tabs()->currentIndex(), 1);
        QCOMPARE(e.box(QStringLiteral("txtDescription"))->text(), QStringLiteral("ONE TOO MANY"));
        QCOMPARE(supplierCodes(db), (QStringList{"1", "9999"}));
    }

    // Every field saved and shown again: the name exactly as entered, the
    // leading number of the month boxes ("2abc" saves 2), the terms, the
    // type, the flags; a blank terms box then saves no terms.
    void fieldsSavedAndShownAgain_data() { testdb::addEngineRows(); }
    void fieldsSavedAndShownAgain()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        seedTerms(db);
        EditorDriver e = supplierEditor();
        QVERIFY(e.open(db));
        e.clickNew();
        const QStringList texts{"txtDescription", "txtContact", "txtAddress1", "txtAddress2", "txtAddress3",
                                "txtTelNum", "txtDOHSupplierCode"};
        const QStringList entered{Odd, "ANA \"ANNIE\" CRUZ", "12 D'SILVA ST.", "BRGY. ÑAÑO", "C:\\TEMP 100%",
                                  "(02) 555-0101", "DOH-'77'"};
        for (int i = 0; i < texts.size(); ++i)
            e.box(texts[i])->setText(entered[i]);
        e.box(QStringLiteral("txtTermCode"))->setText(QStringLiteral("2"));
        e.box(QStringLiteral("txtDelivery"))->setText(QStringLiteral("2abc"));
        e.box(QStringLiteral("txtSSL"))->setText(QStringLiteral("1.5"));
        e.box(QStringLiteral("txtDTdays"))->setText(QStringLiteral("9"));  // not saved away from KRTA
        e.option(QStringLiteral("optSupplierType_1"))->click();
        e.check(QStringLiteral("chkFree"))->click();
        e.check(QStringLiteral("chkVAT"))->click();
        e.clickSave();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        QCOMPARE(stored(db, QStringLiteral("1")),
                 (QStringList{Odd, "A", "O", "12 D'SILVA ST.", "BRGY. ÑAÑO", "C:\\TEMP 100%", "2", "(02) 555-0101",
                              "1", "1", "ANA \"ANNIE\" CRUZ", "1.5", "2", "DOH-'77'", "<null>"}));
        QCOMPARE(e.column(1), QStringList{Odd});
        QCOMPARE(e.column(7), QStringList{"30 DAYS"});

        e.selectCode(QStringLiteral("1"));
        e.clickEdit();
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(e.box(texts[i])->text(), entered[i]);
        QCOMPARE(e.box(QStringLiteral("txtCode"))->text(), QStringLiteral("1"));
        QCOMPARE(e.box(QStringLiteral("txtTermCode"))->text(), QStringLiteral("2"));
        QCOMPARE(e.box(QStringLiteral("txtTermDesc"))->text(), QStringLiteral("30 DAYS"));
        QCOMPARE(e.box(QStringLiteral("txtDelivery"))->text(), QStringLiteral("2"));
        QCOMPARE(e.box(QStringLiteral("txtSSL"))->text(), QStringLiteral("1.5"));
        QCOMPARE(e.box(QStringLiteral("txtDTdays"))->text(), QStringLiteral("0"));
        QVERIFY(e.option(QStringLiteral("optSupplierType_1"))->isChecked());
        QVERIFY(e.check(QStringLiteral("chkFree"))->isChecked() && e.check(QStringLiteral("chkVAT"))->isChecked());

        e.box(QStringLiteral("txtTermCode"))->clear();
        e.box(QStringLiteral("txtDelivery"))->setText(QStringLiteral("abc"));
        e.option(QStringLiteral("optSupplierType_2"))->click();
        e.option(QStringLiteral("optStatus_1"))->click();
        e.clickSave();
        QCOMPARE(stored(db, QStringLiteral("1")).mid(0, 7), (QStringList{Odd, "I", "M", "12 D'SILVA ST.", "BRGY. ÑAÑO",
                                                                         "C:\\TEMP 100%", "<null>"}));
        QCOMPARE(stored(db, QStringLiteral("1")).value(12), QStringLiteral("0"));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    }

    // A supplier saved as inactive leaves the default list and the pick list
    // of every other screen; the inactive list holds it alone.
    void retiredSupplier_data() { testdb::addEngineRows(); }
    void retiredSupplier()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        insertSupplier(db, QStringLiteral("1"), QStringLiteral("MERIDIAN"));
        insertSupplier(db, QStringLiteral("2"), QStringLiteral("NORTHSTAR"), QVariant());
        QVERIFY(signIn(db));
        EditorDriver e = supplierEditor();
        QVERIFY(e.open(modInventory::Conn()));
        QCOMPARE(e.column(1), (QStringList{"MERIDIAN", "NORTHSTAR"}));
        QCOMPARE(e.column(3), (QStringList{"Active", "Active"}));
        e.selectCode(QStringLiteral("1"));
        e.clickEdit();
        e.option(QStringLiteral("optStatus_1"))->click();
        e.clickSave();
        QCOMPARE(e.column(1), QStringList{"NORTHSTAR"});
        e.check(QStringLiteral("chkActive"))->click();
        QCOMPARE(e.column(1), QStringList{"MERIDIAN"});
        QCOMPARE(e.column(3), QStringList{"Inactive"});

        clsSupplier other;
        other.ActiveConnection = &modInventory::Conn();
        for (const QString &text : {QStringLiteral("MERI"), QStringLiteral("1")}) {
            QStringList listed{"<unseen>"};
            const auto answered = answerLookup(&listed);
            QVERIFY(!picks::supplier(other, text));
            QCOMPARE(listed, QStringList{});
        }
        QVERIFY(picks::supplier(other, QStringLiteral("nor")));
        QCOMPARE(other.SupplierID, QStringLiteral("2"));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    }

    // Leaving the terms box looks the terms up: a single match fills code
    // and description; nothing chosen keeps the focus in the box and Save
    // cannot run; a blank box is no terms; "..." offers every active term.
    // Typing on the edit tab gives upper case without apostrophes.
    void termsLookUp_data() { testdb::addEngineRows(); }
    void termsLookUp()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        seedTerms(db);
        QVERIFY(signIn(db));
        EditorDriver e = supplierEditor();
        QVERIFY(e.open(modInventory::Conn()));
        QLineEdit *code = e.box(QStringLiteral("txtTermCode"));
        QLineEdit *desc = e.box(QStringLiteral("txtTermDesc"));
        // A closed pick list gives the window back its activation.
        auto activate = [](QWidget *window) {
            QApplication::setActiveWindow(window);
            QVERIFY(QTest::qWaitForWindowActive(window, testwait::CeilingMs));
        };
        activate(e.form);
        e.clickNew();
        QCOMPARE(QApplication::focusWidget(), e.box(QStringLiteral("txtDescription")));
        QTest::keyClicks(e.box(QStringLiteral("txtDescription")), QStringLiteral("o'neil's drugs"));
        QCOMPARE(e.box(QStringLiteral("txtDescription"))->text(), QStringLiteral("ONEILS DRUGS"));

        code->setFocus();
        QTest::keyClicks(code, QStringLiteral("ca"));
        QTest::keyClick(code, Qt::Key_Tab);
        QCOMPARE(code->text(), QStringLiteral("1"));
        QCOMPARE(desc->text(), QStringLiteral("CASH ON DELIVERY"));
        QVERIFY(QApplication::focusWidget() != code);

        // Nothing found: the empty list is cancelled, the focus stays, Save is not run.
        code->setFocus();
        code->clear();
        QTest::keyClicks(code, QStringLiteral("zz"));
        QStringList listed{"<unseen>"};
        {
            const auto answered = answerLookup(&listed);
            QTest::mouseClick(e.button(QStringLiteral("cmdSave")), Qt::LeftButton);
        }
        QCOMPARE(listed, QStringList{});
        QCOMPARE(e.form->focusWidget(), code);
        QCOMPARE(supplierCodes(db), QStringList{});
        QCOMPARE(e.tabs()->currentIndex(), 1);
        activate(e.form);

        code->clear();
        QTest::keyClick(code, Qt::Key_Tab);
        QCOMPARE(desc->text(), QString());
        QVERIFY(QApplication::focusWidget() != code);

        {
            const auto answered = answerLookup(&listed, QStringLiteral("30 DAYS"));
            QTest::mouseClick(e.button(QStringLiteral("Command1")), Qt::LeftButton);
        }
        QCOMPARE(listed, (QStringList{"30 DAYS", "CASH ON DELIVERY"}));
        QCOMPARE(code->text(), QStringLiteral("2"));
        QCOMPARE(desc->text(), QStringLiteral("30 DAYS"));
        QVERIFY(e.form->focusWidget() != code);
        activate(e.form);

        // Save while the focus is still in a box with an unresolved text:
        // the look-up runs first.
        code->setFocus();
        code->setText(QStringLiteral("CA"));
        e.clickSave();
        QCOMPARE(stored(db, QStringLiteral("1")).mid(0, 1), QStringList{"ONEILS DRUGS"});
        QCOMPARE(stored(db, QStringLiteral("1")).value(6), QStringLiteral("1"));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    }

    // The delivery days box: shown and saved at site KRTA only; elsewhere
    // hidden, and the column keeps what it holds.
    void deliveryDaysOnTheEditor_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "KRTA") << "KRTA";
            testdb::newEngineRow(engine, "other site") << "";
        }
    }
    void deliveryDaysOnTheEditor()
    {
        QFETCH(QString, site);
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        seedTerms(db);
        seedSupplier(db);
        modInventory::ClientName = site;
        const bool krta = site == QLatin1String("KRTA");
        EditorDriver e = supplierEditor();
        QVERIFY(e.open(db));
        e.check(QStringLiteral("chkActive"))->click();
        e.selectCode(QStringLiteral("5"));
        e.clickEdit();
        QCOMPARE(e.child<QFrame>(QStringLiteral("frmCeilingDays"))->isVisible(), krta);
        QCOMPARE(e.box(QStringLiteral("txtDTdays"))->text(), krta ? QStringLiteral("7.5") : QStringLiteral("0"));
        e.box(QStringLiteral("txtDTdays"))->setText(QStringLiteral("12 days"));
        e.clickSave();
        QCOMPARE(stored(db, QStringLiteral("5")).value(14), krta ? QStringLiteral("12") : QStringLiteral("7.5"));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    }

    // Typing after a stored text keeps every character the user did not
    // type (the stored apostrophes and lower case); the typed keys follow the
    // rules. Opened twice from its menu item, the first time left mid-work.
    void typingAfterStoredText_data() { testdb::addEngineRows(); }
    void typingAfterStoredText()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        seedTerms(db);
        db.exec(QStringLiteral("INSERT INTO tbInvSupplier (SupplierID, SupplierName, Status, Address1, ContactPerson, "
                               "TermsID) VALUES ('7', 'O''Hara Surgical & Lab', 'A', '3 Mabini Street', 'Sean O''Hara', 2)"));
        insertSupplier(db, QStringLiteral("8"), QStringLiteral("NORTHSTAR MEDICAL"));
        QVERIFY(signIn(db));
        commandrights::hold({"isSupplierTable"});
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        const QStringList before = stored(db, QStringLiteral("7"));

        for (const bool leftMidWork : {true, false}) {
            QVERIFY(asuser::runFromMenu(*main, "mnuSupplier"));
            EditorDriver e = supplierEditor();
            QVERIFY(e.find());
            QCOMPARE(e.tabs()->currentIndex(), 0);
            e.selectCode(QStringLiteral("7"));
            QTest::mouseClick(e.button(QStringLiteral("cmdOptions_1")), Qt::LeftButton);
            QLineEdit *name = e.box(QStringLiteral("txtDescription"));
            QTRY_VERIFY(name->isVisible());
            QCOMPARE(name->text(), QStringLiteral("O'Hara Surgical & Lab"));
            QCOMPARE(e.box(QStringLiteral("txtContact"))->text(), QStringLiteral("Sean O'Hara"));
            typeAtEnd(name, QStringLiteral(" renamed"));
            QCOMPARE(name->text(), QStringLiteral("O'Hara Surgical & Lab RENAMED"));
            if (leftMidWork) {
                e.form->subWindow()->close();
                QTRY_VERIFY(!e.form->isVisible());
                QCOMPARE(stored(db, QStringLiteral("7")), before);
                continue;
            }
            typeAtEnd(e.box(QStringLiteral("txtContact")), QStringLiteral(" jr"));
            typeAtEnd(e.box(QStringLiteral("txtAddress1")), QStringLiteral(". o'neil"));
            QTest::mouseClick(e.button(QStringLiteral("cmdSave")), Qt::LeftButton);
            QTRY_COMPARE(e.tabs()->currentIndex(), 0);
        }
        const QStringList after = stored(db, QStringLiteral("7"));
        QCOMPARE(after.value(0), QStringLiteral("O'Hara Surgical & Lab RENAMED"));
        QCOMPARE(after.value(3), QStringLiteral("3 Mabini Street. ONEIL"));
        QCOMPARE(after.value(10), QStringLiteral("Sean O'Hara JR"));
        QCOMPARE(after.value(6), QStringLiteral("2"));  // the terms
        QCOMPARE(stored(db, QStringLiteral("8")).value(0), QStringLiteral("NORTHSTAR MEDICAL"));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    }

    // From the main window: the window, its place, one instance, the list
    // with its terms, and the printed supplier table.
    void fromTheMainWindow_data() { testdb::addEngineRows(); }
    void fromTheMainWindow()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        seedTerms(db);
        seedSupplier(db);
        insertSupplier(db, QStringLiteral("6"), QStringLiteral("NORTHSTAR MEDICAL"), QVariant());
        QVERIFY(signIn(db));
        commandrights::hold({"isSupplierTable"});
        frmInvMain main;
        main.setGeometry(0, 0, 1024, 768);  // a screen's width: the window is not narrowed to fit
        main.show();
        main.RunCommand(QStringLiteral("mnuSupplier"));
        EditorDriver e = supplierEditor();
        QVERIFY(e.find());
        QCOMPARE(e.form->windowTitle(), QStringLiteral("Build File (Supplier)"));
        QCOMPARE(e.form->ActiveConnection, &modInventory::Conn());
        QCOMPARE(e.form->size(), QSize(699, 493));
        QTRY_COMPARE(e.form->subWindow()->pos(), QPoint(6, 6));
        QCOMPARE(e.grid()->cols(), 8);
        QCOMPARE(e.column(1), QStringList{"NORTHSTAR MEDICAL"});
        main.RunCommand(QStringLiteral("mnuSupplier"));
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);

        const EditorDriver::Printout printed = e.print(main.mdiArea());
        QCOMPARE(printed.caption, QStringLiteral("Supplier Table"));
        QCOMPARE(printed.file, QStringLiteral("rptSupplierTable.rpt"));
        for (const char *text : {"MERIDIAN PHARMA", "NORTHSTAR MEDICAL", "30 DAYS", "Outside", "SUPPLIER TABLE"})
            QVERIFY2(printed.texts.contains(QLatin1String(text)), text);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    }
};

INV_TEST_MAIN(TestSuppliers)
#include "tst_suppliers.moc"
