// The item master record saved on both engines: new item codes, the save's
// round trip and statements, the edit of a code as stored, the site YEP,
// the error path, and two workstations adding items at once.

#include "app/modInventory.h"
#include "common/concurrent.h"
#include "common/dataclass.h"
#include "common/itemmasterfixture.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "products/clsItemMaster.h"
#include "suppliers_locations/clsSupplier.h"

#include <QMutex>
#include <QSet>

using namespace inv;
using itemmasterfixture::today;

namespace {

// A product with every reference and most values set, as the product
// master fills a record to save it.
void fillProduct(clsItemMaster &m)
{
    // The blanks around the name, the description and the health-department code are there to show
    // which save trims them: an insert does, an edit does not.
    m.ItemName = QStringLiteral("  AMOXICILLIN ");
    m.ItemDesc = QStringLiteral(" 500MG CAP");
    m.MarkupIn = 25;
    // More decimals than are kept: the save rounds this to 12.34568, and the list cost below from
    // 80.123456 to 80.12346.
    m.MarkupOut = 12.345678;
    m.DownTime = 3;
    m.ListCost = 80.123456;
    m.ItemStatus = 1;
    m.Packing = 10;
    m.barcode = QStringLiteral("4800001");
    m.MedicareType = QStringLiteral("2");
    m.EndorseMedicine = QStringLiteral("O");
    m.AverageCost = 7.5;
    m.SeniorCitizenDiscount = true;
    m.WithLotNumber = true;
    m.MedicareCategory = QStringLiteral("B");
    // The backquote here, the apostrophe in the brand name and the quotes and backslash in the
    // storage text would break or alter a statement built by careless quoting. All of them must
    // come back unchanged.
    m.GLCode = QStringLiteral("GL`01");
    m.BrandName = QStringLiteral("AMOXIL's");
    m.WithByProduct = true;
    // The discount is held as text but stored as a number, so "12.50" comes back as "12.5".
    m.MacDiscAmount = QStringLiteral("12.50");
    m.MacDiscPercent = QStringLiteral("0");
    // Dates are held as mm/dd/yyyy text, so this is 7 March and not 3 July. The round trip checks
    // the stored date for exactly that.
    m.ExpiryDate = QStringLiteral("03/07/2027");
    m.FixedPrice = 12.5;
    m.FixedCharge = 13.25;
    m.FixedEmp = 11;
    m.OldItemID = QStringLiteral("OLD-1");
    m.Quantity = 2.5;
    m.Tavrosa = true;
    m.HMO = true;
    m.DOHCode = QStringLiteral(" DOH-9 ");
    m.NonMedicareType = QStringLiteral("N");
    m.NonMedicareCategory = QStringLiteral("C");
    m.WithContract = true;
    m.ContractDate = QStringLiteral("12/31/2026");
    m.Indication = QStringLiteral("INFECTIONS");
    m.Dosage = QStringLiteral("1 CAP TID");
    m.SpecPrec = QStringLiteral("RENAL");
    m.AdvReac = QStringLiteral("RASH");
    m.Interaction = QStringLiteral("NONE");
    m.Preg = QStringLiteral("B");
    m.PrePostAdv = QStringLiteral("AFTER MEALS");
    m.Reconstitution = QStringLiteral("N/A");
    m.Stability = QStringLiteral("2 YEARS");
    m.Storage = QStringLiteral("DRY \"COOL\" \\ PLACE");
    m.ItemClassTag = QStringLiteral("C");
    // The getter makes the linked record on its first call and gives it by reference, so assigning
    // the code changes what will be saved. Only codes are set here; names such as ZENITH can
    // appear later only through a lookup. The generic is left alone, so its column is saved as
    // Null.
    m.Supplier().SupplierID = QStringLiteral("0001");
    m.Manufacturer().SupplierID = QStringLiteral("0002");
    m.ItemClass().Code = QStringLiteral("C1");
    m.UnitOfMeasure().Code = 3;
    m.GroupDescription().Code = 10;
    // The codes alternate between 4 and 5, so two neighbouring columns swapped in the statement
    // would show.
    m.ClassCategory().Code = QStringLiteral("4");
    m.ClassSub().Code = QStringLiteral("5");
    m.AntibioticClass().Code = QStringLiteral("4");
    m.KitType().Code = QStringLiteral("5");
    m.Prescription().Code = QStringLiteral("4");
}

// A fresh record on `db` with every linked record present and empty, as
// the product master starts one for a new product.
void attach(clsItemMaster &m, Db &db)
{
    // The getters are called only for their side effect: each makes its record if there is none
    // yet. Update raises when one is lacking, for example with "no supplier record", so a record
    // that was not loaded has to pass through here or through fillProduct before it is saved.
    m.ActiveConnection = &db;
    m.Supplier();
    m.Manufacturer();
    m.ItemClass();
    m.UnitOfMeasure();
    m.GroupDescription();
    m.ClassCategory();
    m.ClassSub();
    m.AntibioticClass();
    m.KitType();
    m.Prescription();
}

// Every value of the row of `id`, by column.
QVariantMap storedRow(Db &db, const QString &id)
{
    const Row r = db.queryRow(QStringLiteral("SELECT * FROM tbInvMaster WHERE ItemID = ?"), {id});
    QVariantMap values;
    // PostgreSQL gives unquoted column names in lower case and SQLite gives them as declared.
    // Lower-case keys let the tests use one spelling for both.
    for (int i = 0; i < r.columnCount(); ++i)
        values.insert(r.columnName(i).toLower(), r.value(i));
    return values;
}

}  // namespace

// The tests rest on how Update chooses its path: an ItemID that names a stored row makes it an
// edit, any other text makes it an insert under a new code, which is then put back into ItemID.
// Failures arrive as raised errors, so the tests catch the error and then look at the table to see
// what was kept.
class TestItemMasterSave : public QObject {
    Q_OBJECT

private slots:
    // Runs after every row, failed ones included. The site code decides whether IncludeInMasterRpt
    // is written, so a YEP left behind would change the saves of later tests.
    void cleanup()
    {
        modInventory::ClientName.clear();
        signedin::signOut();
    }

    // New products take the highest whole-number code (every P ignored)
    // plus one, without leading zeros; a code that would not fit five digits
    // is refused.
    void newCodes_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");  // empty: refused
        // Worked through: P0099 and 105 count as 99 and 105, so the next code is 106; P0123 and P7
        // count as 123 and 7 and give 124; A12 is no number even without a P and is passed over,
        // so 7 gives 8. After 99999 comes 100000, which has six digits and is refused.
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "empty table") << QStringList() << QStringLiteral("1");
            testdb::newEngineRow(engine, "old P code") << QStringList{"P0099", "105"} << QStringLiteral("106");
            testdb::newEngineRow(engine, "leading zeros") << QStringList{"00099"} << QStringLiteral("100");
            testdb::newEngineRow(engine, "P codes only") << QStringList{"P0123", "P7"} << QStringLiteral("124");
            testdb::newEngineRow(engine, "a code that is no number") << QStringList{"A12", "7"} << QStringLiteral("8");
            testdb::newEngineRow(engine, "five digits full") << QStringList{"99999"} << QString();
        }
    }
    void newCodes()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        TESTDB_OPEN(db);
        for (const QString &id : existing)
            testdb::insertRow(db, QStringLiteral("tbInvMaster"), {{"ItemID", id}});
        testdb::MessageLog messages;
        clsItemMaster m;
        attach(m, db);
        m.ItemID = QStringLiteral("ABC");  // names no row: never stored
        m.ItemName = QStringLiteral("NEW");
        if (expected.isEmpty()) {
            // source has to run before lastRefusal is read, as the refusal belongs to the error
            // just caught. The source text carries the refusal appended, hence the joined
            // comparison below.
            const QString source = testdataclass::source([&] { m.Update(); });
            QCOMPARE(testdataclass::lastRefusal(),
                     QStringLiteral("No new code can be given: the next code (100000) would be longer than 5 digits."));
            QCOMPARE(source, QStringLiteral("clsItemMaster:Update Method") + testdataclass::lastRefusal());
            QVERIFY(messages.shown.isEmpty());
            // A refused save must leave the record as the user had it, with the code typed and not
            // a half-given new one.
            QCOMPARE(m.ItemID, QStringLiteral("ABC"));
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvMaster")).toInt(), existing.size());
            return;
        }
        // The answer is false although the row was stored, so a caller must not read it as a
        // failure. The outer comparison is the real test of success: no error was raised.
        QCOMPARE(testdataclass::source([&] { QVERIFY(!m.Update()); }), QString());
        QCOMPARE(m.ItemID, expected);
        QCOMPARE(db.scalar(QStringLiteral("SELECT ItemName FROM tbInvMaster WHERE ItemID = ?"), {expected}).toString(),
                 QStringLiteral("NEW"));
        // The typed ABC was replaced by the new code, so it may not turn up as a row of its own.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvMaster WHERE ItemID = 'ABC'")).toInt(), 0);
        QVERIFY(messages.shown.isEmpty());
    }

    // Save a new product, load it into a new record: every value as saved.
    // Save that record again: the same row, the same values.
    void roundTrip_data() { testdb::addEngineRows(); }
    void roundTrip()
    {
        TESTDB_OPEN(db);
        // Besides the linked tables this puts in the products A and B, which matter twice below:
        // neither counts towards the new code, and both count in the number of rows.
        itemmasterfixture::seedReferences(db);
        clsItemMaster saved;
        saved.ActiveConnection = &db;
        fillProduct(saved);
        // Names no row, so the save takes the insert path.
        saved.ItemID = QStringLiteral("New");
        saved.Update();
        // Update has put the new code into the record, and everything below finds the row by it.
        const QString id = saved.ItemID;
        QCOMPARE(id, QStringLiteral("1"));  // "A" and "B" are no numbers

        // Read straight from the table, so the stored forms are checked apart from what LoadItem
        // makes of them. It is also kept to compare with the row after the second save.
        const QVariantMap row = storedRow(db, id);
        // Insert forms: names, description, supplier and health-department codes trimmed; flags 1; dates as dates.
        QCOMPARE(row.value("itemname").toString(), QStringLiteral("AMOXICILLIN"));
        QCOMPARE(row.value("itemdesc").toString(), QStringLiteral("500MG CAP"));
        QCOMPARE(row.value("dohcode").toString(), QStringLiteral("DOH-9"));
        // fillProduct never sets this flag: the insert itself writes 1.
        QCOMPARE(row.value("includeinstatement").toInt(), 1);
        QCOMPARE(row.value("itemclass").toString(), QStringLiteral("C"));  // the critical tag from the first save on
        // No site code is set in this test, so the flag stays 0.
        QCOMPARE(row.value("includeinmasterrpt").toInt(), 0);
        for (const char *f : {"isseniordiscounted", "withlotnumber", "withbyproduct", "istavrosa", "ishmo", "withcontract"})
            QCOMPARE(row.value(QLatin1String(f)).toInt(), 1);
        QCOMPARE(row.value("expirydate").toDate(), QDate(2027, 3, 7));
        QCOMPARE(row.value("contractdate").toDate(), QDate(2026, 12, 31));
        QCOMPARE(row.value("macdiscamount").toDouble(), 12.5);
        QCOMPARE(row.value("markupout").toDouble(), 12.34568);
        QCOMPARE(row.value("storage").toString(), QStringLiteral("DRY \"COOL\" \\ PLACE"));
        QCOMPARE(row.value("brandname").toString(), QStringLiteral("AMOXIL's"));
        // No generic was given, and the column must then hold Null and not an empty text.
        QVERIFY(row.value("genericid").isNull());

        // A second record is needed: `saved` already holds this id and would answer the load from
        // memory.
        clsItemMaster loaded;
        loaded.ActiveConnection = &db;
        QVERIFY(loaded.LoadItem(id));
        QCOMPARE(loaded.ItemName, QStringLiteral("AMOXICILLIN"));
        QCOMPARE(loaded.ItemDesc, QStringLiteral("500MG CAP"));
        QCOMPARE(loaded.MarkupIn, 25.0);
        QCOMPARE(loaded.MarkupOut, 12.34568);
        QCOMPARE(loaded.DownTime, 3.0);
        QCOMPARE(loaded.ListCost, 80.12346);
        // The cast gives both sides the same type, which QCOMPARE asks for.
        QCOMPARE(loaded.ItemStatus, qint16(1));
        QCOMPARE(loaded.Packing, qint16(10));
        QCOMPARE(loaded.barcode, QStringLiteral("4800001"));
        QCOMPARE(loaded.MedicareType, QStringLiteral("2"));
        QCOMPARE(loaded.EndorseMedicine, QStringLiteral("O"));
        QCOMPARE(loaded.AverageCost, 7.5);
        QVERIFY(loaded.SeniorCitizenDiscount && loaded.WithLotNumber && loaded.WithByProduct && loaded.Tavrosa
                && loaded.HMO && loaded.WithContract);
        QCOMPARE(loaded.MedicareCategory, QStringLiteral("B"));
        QCOMPARE(loaded.GLCode, QStringLiteral("GL`01"));
        QCOMPARE(loaded.BrandName, QStringLiteral("AMOXIL's"));
        QCOMPARE(loaded.MacDiscAmount, QStringLiteral("12.5"));
        QCOMPARE(loaded.MacDiscPercent, QStringLiteral("0"));
        QCOMPARE(loaded.ExpiryDate, QStringLiteral("03/07/2027"));
        QCOMPARE(loaded.FixedPrice, 12.5);
        QCOMPARE(loaded.FixedCharge, 13.25);
        QCOMPARE(loaded.FixedEmp, 11.0);
        QCOMPARE(loaded.OldItemID, QStringLiteral("OLD-1"));
        QCOMPARE(loaded.Quantity, 2.5);
        QCOMPARE(loaded.DOHCode, QStringLiteral("DOH-9"));
        QCOMPARE(loaded.NonMedicareType, QStringLiteral("N"));
        QCOMPARE(loaded.NonMedicareCategory, QStringLiteral("C"));
        QCOMPARE(loaded.ContractDate, QStringLiteral("12/31/2026"));
        // Compared as lists, so a failure names the index of the text that differs.
        QCOMPARE(QStringList({loaded.Indication, loaded.Dosage, loaded.SpecPrec, loaded.AdvReac, loaded.Interaction,
                              loaded.Preg, loaded.PrePostAdv, loaded.Reconstitution, loaded.Stability, loaded.Storage}),
                 QStringList({"INFECTIONS", "1 CAP TID", "RENAL", "RASH", "NONE", "B", "AFTER MEALS", "N/A", "2 YEARS",
                              "DRY \"COOL\" \\ PLACE"}));
        QCOMPARE(loaded.ItemClassTag, QStringLiteral("C"));
        // Only the code 0001 was saved, so this name proves that the code was stored and that the
        // getter followed it to the supplier's row.
        QCOMPARE(loaded.Supplier().SupplierName, QStringLiteral("ZENITH"));
        QCOMPARE(loaded.Manufacturer().SupplierName, QStringLiteral("MAKER ONE"));
        QCOMPARE(loaded.ItemClass().Description, QStringLiteral("DRUGS"));
        QCOMPARE(loaded.UnitOfMeasure().Description, QStringLiteral("TABLET"));
        QCOMPARE(loaded.GroupDescription().Description, QStringLiteral("MEDICINE"));
        QCOMPARE(loaded.ClassCategory().Code, QStringLiteral("4"));
        QCOMPARE(loaded.ClassSub().Code, QStringLiteral("5"));
        QCOMPARE(loaded.AntibioticClass().Code, QStringLiteral("4"));
        QCOMPARE(loaded.KitType().Description, QStringLiteral("tbInvKit 5"));
        QCOMPARE(loaded.Prescription().Code, QStringLiteral("4"));

        // Saved again unchanged: the same row with the same values.
        loaded.Update();
        // The code now names a row, so this save was an edit and had to keep the code instead of
        // taking the next one.
        QCOMPARE(loaded.ItemID, id);
        // Products A and B and the one saved: a second insert would make it four.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvMaster")).toInt(), 3);
        // The whole row is compared, including columns the edit leaves alone. The edit does not
        // trim, but the names were loaded already trimmed, so nothing may differ.
        QCOMPARE(storedRow(db, id), row);
    }

    // An edit writes names as held and leaves the discount, its expiry and
    // IncludeInStatement to their own writers.
    void editForms_data() { testdb::addEngineRows(); }
    void editForms()
    {
        TESTDB_OPEN(db);
        // The stored discount, expiry and flag differ both from what the record will hold and from
        // what an insert would write, so an edit that touched them would show.
        testdb::insertRow(db, QStringLiteral("tbInvMaster"),
                          {{"ItemID", "00007"}, {"ItemName", "OLD"}, {"MacDiscAmount", 3}, {"MacDiscPercent", 4},
                           {"ExpiryDate", QDate(2024, 5, 6)}, {"IncludeInStatement", 0}, {"ItemClass", "E"}});
        clsItemMaster m;
        // The record is never loaded: setting ItemID to a stored code is enough for the save to be
        // an edit.
        attach(m, db);
        m.ItemID = QStringLiteral("00007");
        m.ItemName = QStringLiteral("  EDITED ");
        m.DOHCode = QStringLiteral(" D ");
        // This amount and the expiry below must be ignored, so the row keeps 3 and 6 May 2024.
        m.MacDiscAmount = QStringLiteral("99");
        m.ExpiryDate = QStringLiteral("01/01/2030");
        m.ItemClassTag = QStringLiteral("N");
        m.WithContract = true;
        m.Update();
        QCOMPARE(m.ItemID, QStringLiteral("00007"));
        const QVariantMap row = storedRow(db, QStringLiteral("00007"));
        // Here the blanks survive, where an insert of the same text would store "EDITED".
        QCOMPARE(row.value("itemname").toString(), QStringLiteral("  EDITED "));
        QCOMPARE(row.value("dohcode").toString(), QStringLiteral(" D "));
        QCOMPARE(row.value("macdiscamount").toDouble(), 3.0);
        QCOMPARE(row.value("macdiscpercent").toDouble(), 4.0);
        QCOMPARE(row.value("expirydate").toDate(), QDate(2024, 5, 6));
        // An insert writes 1 into this column; the edit must leave the 0.
        QCOMPARE(row.value("includeinstatement").toInt(), 0);
        QCOMPARE(row.value("itemclass").toString(), QStringLiteral("N"));
        QCOMPARE(row.value("withcontract").toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvMaster")).toInt(), 1);
    }

    // A code stored with trailing blanks is found and written by that code;
    // an edit that changes no row is an error, not a quiet success.
    void editOfTheCodeAsStored_data() { testdb::addEngineRows(); }
    void editOfTheCodeAsStored()
    {
        TESTDB_OPEN(db);
        // Two trailing blanks belong to the stored code. A save that trimmed the code would not
        // find this row and would add a new product instead.
        testdb::insertRow(db, QStringLiteral("tbInvMaster"), {{"ItemID", "00007  "}, {"ItemName", "OLD"}});
        testdb::MessageLog messages;
        clsItemMaster m;
        attach(m, db);
        m.ItemID = QStringLiteral("00007  ");
        m.ItemName = QStringLiteral("EDITED");
        QCOMPARE(testdataclass::source([&] { m.Update(); }), QString());
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(m.ItemID, QStringLiteral("00007  "));
        QCOMPARE(storedRow(db, QStringLiteral("00007  ")).value("itemname").toString(), QStringLiteral("EDITED"));
        // Still one row, so the save did not fall through to an insert.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvMaster")).toInt(), 1);

        // A trigger of the site that skips the row: the edit found it, changed nothing, and says so.
        if (db.engine() == Engine::SQLite) {
            // RAISE(IGNORE) drops the update of the row without an error, so the statement
            // succeeds with 0 rows changed.
            db.exec(QStringLiteral("CREATE TRIGGER keepMaster BEFORE UPDATE ON tbInvMaster BEGIN SELECT RAISE(IGNORE); END"));
        } else {
            // In PostgreSQL a row trigger that returns NULL before the update skips the row in the
            // same quiet way, but the trigger needs a function to call.
            db.exec(QStringLiteral("CREATE FUNCTION keepRow() RETURNS trigger AS $$ BEGIN RETURN NULL; END $$ LANGUAGE plpgsql"));
            db.exec(QStringLiteral("CREATE TRIGGER keepMaster BEFORE UPDATE ON tbInvMaster FOR EACH ROW EXECUTE FUNCTION keepRow()"));
        }
        db.clearStatementCache();
        m.ItemName = QStringLiteral("LOST");
        const QString unchanged = QStringLiteral("The item \"00007  \" was not saved: 0 rows changed.");
        // The database reports no error here, so only a check of the number of rows changed can
        // raise this one. Without it the user would believe that LOST had been saved.
        QCOMPARE(testdataclass::source([&] { m.Update(); }), QStringLiteral("clsItemMaster:Update Method") + unchanged);
        QCOMPARE(testdataclass::lastRefusal(), unchanged);
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(storedRow(db, QStringLiteral("00007  ")).value("itemname").toString(), QStringLiteral("EDITED"));
    }

    // IncludeInMasterRpt is written at site YEP only (the site code compared
    // exactly), by the insert and by the edit.
    void masterReportFlagBySite_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("written");
        // The small-letter "yep" is there because the site code is compared exactly: it must
        // behave like any other site.
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "YEP") << QStringLiteral("YEP") << true;
            testdb::newEngineRow(engine, "yep") << QStringLiteral("yep") << false;
            testdb::newEngineRow(engine, "other site") << QStringLiteral("HOB") << false;
        }
    }
    void masterReportFlagBySite()
    {
        QFETCH(QString, site);
        QFETCH(bool, written);
        TESTDB_OPEN(db);
        modInventory::ClientName = site;
        clsItemMaster m;
        attach(m, db);
        m.IncludeInMasterRpt = true;
        // The record has no code yet, so this first save is the insert.
        m.Update();
        // Reads the code from the record at each call, since the insert has only just given it.
        auto stored = [&] {
            return db.scalar(QStringLiteral("SELECT IncludeInMasterRpt FROM tbInvMaster WHERE ItemID = ?"), {m.ItemID}).toInt();
        };
        QCOMPARE(stored(), written ? 1 : 0);
        // Puts the column back to 0, so a 1 found after the edit can only have been written by the
        // edit.
        db.exec(QStringLiteral("UPDATE tbInvMaster SET IncludeInMasterRpt = 0"));
        m.Update();
        QCOMPARE(stored(), written ? 1 : 0);
        m.IncludeInMasterRpt = false;
        // The opposite direction: the record now says false and the row says 1. Site YEP must
        // write the 0, and elsewhere the 1 must stay, so the expected value turns round. Testing
        // only for 1 would miss an edit that never clears the flag.
        db.exec(QStringLiteral("UPDATE tbInvMaster SET IncludeInMasterRpt = 1"));
        m.Update();
        QCOMPARE(stored(), written ? 0 : 1);
    }

    // A failure raises DataClassError with the source and the failure's text,
    // and carries that text for the screen to show; the record shows nothing,
    // and nothing of the save stays.
    void errorPath_data() { testdb::addEngineRows(); }
    void errorPath()
    {
        TESTDB_OPEN(db);
        testdb::insertRow(db, QStringLiteral("tbInvMaster"), {{"ItemID", "00005"}, {"ItemName", "KEEP"}});
        testdb::MessageLog messages;
        // Checks what all failures share: the wording, the source with that wording appended, and
        // no message shown by the record itself. The text is looked for without regard to case,
        // because the last failure is worded by the database, which may spell the column either
        // way.
        auto expectFailure = [&](clsItemMaster &m, const QString &text) {
            const QString source = testdataclass::source([&] { m.Update(); });
            const QString refusal = testdataclass::lastRefusal();
            QVERIFY2(refusal.contains(text, Qt::CaseInsensitive), qPrintable(refusal));
            QCOMPARE(source, QStringLiteral("clsItemMaster:Update Method") + refusal);
            QVERIFY(messages.shown.isEmpty());
        };

        // Left without attach on purpose: the save must refuse a record whose supplier was never
        // set up instead of storing a row without one.
        clsItemMaster lacking;  // no linked records set
        lacking.ActiveConnection = &db;
        lacking.ItemName = QStringLiteral("LACKING");
        expectFailure(lacking, QStringLiteral("no supplier record"));

        clsItemMaster badDate;
        attach(badDate, db);
        // Day first: read as mm/dd/yyyy it would be month 31, so it must be refused and not turned
        // round.
        badDate.ExpiryDate = QStringLiteral("31/12/2024");
        expectFailure(badDate, QStringLiteral("expiry date \"31/12/2024\" is not a date"));
        // The date is put right first, so that the bad amount is the only thing left to refuse.
        badDate.ExpiryDate = today();
        badDate.MacDiscAmount = QStringLiteral("ten");
        expectFailure(badDate, QStringLiteral("discount amount \"ten\" is not a number"));

        // The server refuses the statement.
        db.exec(QStringLiteral("ALTER TABLE tbInvMaster DROP COLUMN Storage"));
        // Without this a statement prepared before the column was dropped might be used again.
        db.clearStatementCache();
        clsItemMaster refused;
        attach(refused, db);
        refused.ItemID = QStringLiteral("New");
        expectFailure(refused, QStringLiteral("storage"));
        // The insert failed after the record was ready to be given a code, yet the record must
        // still hold "New", so a second try is again an insert.
        QCOMPARE(refused.ItemID, QStringLiteral("New"));
        // Only the KEEP row: none of the failed saves left anything behind.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvMaster")).toInt(), 1);
        QCOMPARE(lacking.ItemID, QString());
    }

    // At site YEP the edit and its second statement are one save: when the
    // second fails, the first is undone too.
    void yepSaveIsOneTransaction_data() { testdb::addEngineRows(); }
    void yepSaveIsOneTransaction()
    {
        TESTDB_OPEN(db);
        testdb::insertRow(db, QStringLiteral("tbInvMaster"), {{"ItemID", "00005"}, {"ItemName", "KEEP"}});
        // Only the second statement at site YEP names this column. The edit before it therefore
        // goes through and the failure comes after it, which is the moment the test needs.
        db.exec(QStringLiteral("ALTER TABLE tbInvMaster DROP COLUMN IncludeInMasterRpt"));
        db.clearStatementCache();
        // At any other site the second statement would not run and the save would succeed.
        modInventory::ClientName = QStringLiteral("YEP");
        testdb::MessageLog messages;
        clsItemMaster m;
        attach(m, db);
        m.ItemID = QStringLiteral("00005");
        m.ItemName = QStringLiteral("CHANGED");
        // The first 27 characters are exactly "clsItemMaster:Update Method". The rest is the
        // database's own wording, which differs by engine, so it is only checked for not being
        // empty.
        QCOMPARE(testdataclass::source([&] { m.Update(); }).left(27), QStringLiteral("clsItemMaster:Update Method"));
        QVERIFY(!testdataclass::lastRefusal().isEmpty());
        QVERIFY(messages.shown.isEmpty());
        // CHANGED had already been written when the second statement failed, so finding KEEP shows
        // that the rollback covered both.
        QCOMPARE(db.scalar(QStringLiteral("SELECT ItemName FROM tbInvMaster WHERE ItemID = '00005'")).toString(),
                 QStringLiteral("KEEP"));
    }

    // Two workstations adding products at the same moment get two codes.
    void twoWorkstationsAtOnce_data() { testdb::addEngineRows(); }
    void twoWorkstationsAtOnce()
    {
        TESTDB_OPEN(db);
        // Counts as 40, so the twenty new products should take the codes 41 to 60.
        testdb::insertRow(db, QStringLiteral("tbInvMaster"), {{"ItemID", "P0040"}});
        // Each thread opens its own connection from this, as two workstations would; the
        // connection of the test is not shared between threads.
        const ConnectionSpec spec = db.spec();
        constexpr int each = 10;
        QMutex lock;
        QStringList codes;
        const QStringList errors = testconcurrent::runAtOnce(2, [&](int n) {
            Db mine = Db::open(spec);
            for (int i = 0; i < each; ++i) {
                // A new record each time: one kept from the round before would hold a stored code,
                // and its save would be an edit.
                clsItemMaster m;
                attach(m, mine);
                m.ItemName = QStringLiteral("W%1 %2").arg(n).arg(i);
                m.Update();
                // Taken only after the save, so the saves of both threads can overlap and compete
                // for the next code. The lock guards nothing but the shared list.
                QMutexLocker hold(&lock);
                codes << m.ItemID;
            }
        });
        // Looked at first, because a failed save in a thread would also spoil the counts below and
        // hide the cause.
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1String(" / "))));
        // A code given twice would fall together in the set and leave fewer than 20.
        QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), 2 * each);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvMaster")).toInt(), 2 * each + 1);
        // With 20 different codes above 40, a highest code of 60 means that none was skipped.
        // P0040 is left out because PostgreSQL refuses to cast it to a number.
        QCOMPARE(db.scalar(QStringLiteral(
                                   "SELECT MAX(CAST(ItemID AS INTEGER)) FROM tbInvMaster WHERE ItemID <> 'P0040'"))
                         .toInt(),
                 40 + 2 * each);
    }
};

// As in any Qt test whose class is declared in the source file, the moc output is included after
// the class.
INV_TEST_MAIN(TestItemMasterSave)
#include "tst_itemmastersave.moc"
