// The item master record read on both engines: how each column reads
// (Nulls included), the load shortcut and resets, the eleven linked records
// and their failures, the product search, and the generic-name record.

#include "app/frmItemLookup.h"
#include "app/modInventory.h"
#include "common/dataclass.h"
#include "common/itemmasterfixture.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"
#include "products/clsGeneric.h"
#include "products/clsItemMaster.h"
#include "products/productpicks.h"
#include "suppliers_locations/clsSupplier.h"

#include <QPushButton>

using namespace inv;
using itemmasterfixture::today;

namespace {

// A default-constructed QVariant is invalid, and in the cases below it stands for SQL NULL, which
// is not the same as an empty text or a zero.
const QVariant Null;

QString number(double v) { return QString::number(v, 'g', 15); }
QString flag(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

// A copy of tbInvMaster without its constraints, which hides the table from
// this connection: rows written by older programs may hold Nulls where the
// schema now keeps them out, and the record still reads them by its rules.
void shadowMasterTable(Db &db)
{
    // An unqualified tbInvMaster resolves to the temporary table first on both engines, so the
    // record's own SQL reads the copy without being changed. The source must stay qualified (main,
    // inventory) to name the permanent table. CREATE TABLE AS carries over the columns but no NOT
    // NULL and no defaults, and no rows are copied.
    db.exec(db.engine() == Engine::SQLite
                ? QStringLiteral("CREATE TEMP TABLE tbInvMaster AS SELECT * FROM main.tbInvMaster WHERE 0 = 1")
                : QStringLiteral("CREATE TEMP TABLE tbInvMaster AS SELECT * FROM inventory.tbInvMaster WITH NO DATA"));
    // Statements prepared while the name still meant the permanent table must not be used again
    // once the copy hides it.
    db.clearStatementCache();
}

// How one column reads: the value stored (Null or not), the member it lands
// in, and what that member then holds; "raises" for a load that fails.
struct ColumnCase {
    // Becomes part of the test row's name, so it should stay distinct within the list.
    const char *name;
    const char *column;
    QVariant stored;
    // Turns the member into text whatever its type, so one comparison serves strings, numbers and
    // flags. For the linked records it calls the getter, which brings the linked load into the
    // check.
    std::function<QString(clsItemMaster &)> member;
    // Compared as text with what `member` gives, except for "raises": that word is tested for
    // first, and `member` is then not called at all.
    QString expected;
};

// The data function and the test body both index this list. As it is built once and never changed,
// an index stored in a test row still means the same case when the body runs, and the reference
// the body takes stays valid.
const QList<ColumnCase> &columnCases()
{
    // Both Nulls and values are listed because the rules differ by column: a Null text mostly
    // reads as "", but a Null barcode or old code reads as "0" and a Null expiry as today. The
    // rounding cases pin the number of decimals: 12.3456789 gives 12.34568 at five, 2.00005 gives
    // 2.0001 at four, and 0.000004 falls to 0. today() is taken once, when the list is built.
    static const QList<ColumnCase> cases = {
            // Nulls
            {"null text", "ItemName", Null, [](clsItemMaster &m) { return m.ItemName; }, ""},
            {"null drug text", "Storage", Null, [](clsItemMaster &m) { return m.Storage; }, ""},
            {"null barcode", "barcode", Null, [](clsItemMaster &m) { return m.barcode; }, "0"},
            {"null old code", "OldItemID", Null, [](clsItemMaster &m) { return m.OldItemID; }, "0"},
            {"null oral/inject", "OralInject", Null, [](clsItemMaster &m) { return m.EndorseMedicine; }, "X"},
            {"null expiry", "ExpiryDate", Null, [](clsItemMaster &m) { return m.ExpiryDate; }, today()},
            {"null contract date", "ContractDate", Null, [](clsItemMaster &m) { return m.ContractDate; }, ""},
            {"null discount amount", "MacDiscAmount", Null, [](clsItemMaster &m) { return m.MacDiscAmount; }, "0"},
            {"null discount percent", "MacDiscPercent", Null, [](clsItemMaster &m) { return m.MacDiscPercent; }, "0"},
            {"null packing", "Packing", Null, [](clsItemMaster &m) { return number(m.Packing); }, "0"},
            {"null status", "ItemStatus", Null, [](clsItemMaster &m) { return number(m.ItemStatus); }, "0"},
            {"null unit id", "UnitOfMeasureID", Null, [](clsItemMaster &m) { return number(m.UnitOfMeasure().Code); },
             "0"},
            {"null group code", "GroupCode", Null, [](clsItemMaster &m) { return number(m.GroupDescription().Code); },
             "0"},
            {"null mark-up", "MarkupIn", Null, [](clsItemMaster &m) { return number(m.MarkupIn); }, "0"},
            {"null list cost", "ListCost", Null, [](clsItemMaster &m) { return number(m.ListCost); }, "0"},
            {"null quantity", "MacQuantity", Null, [](clsItemMaster &m) { return number(m.Quantity); }, "0"},
            {"null average cost", "AverageCost", Null, [](clsItemMaster &m) { return number(m.AverageCost); }, "0"},
            {"null fixed price", "FixedPrice", Null, [](clsItemMaster &m) { return number(m.FixedPrice); }, "0"},
            {"null flag", "WithLotNumber", Null, [](clsItemMaster &m) { return flag(m.WithLotNumber); }, "false"},
            {"null contract flag", "WithContract", Null, [](clsItemMaster &m) { return flag(m.WithContract); },
             "false"},
            {"null supplier id", "SupplierID", Null, [](clsItemMaster &m) { return m.Supplier().SupplierID; }, ""},
            {"null classification id", "ItemClassificationID", Null,
             [](clsItemMaster &m) { return m.ItemClass().Code; }, ""},
            {"null category", "ItemCategory", Null, [](clsItemMaster &m) { return m.Category; }, ""},
            {"null critical tag", "ItemClass", Null, [](clsItemMaster &m) { return m.ItemClassTag; }, ""},
            // Values
            {"mark-up to 5 decimals", "MarkupIn", 12.3456789, [](clsItemMaster &m) { return number(m.MarkupIn); },
             "12.34568"},
            {"out-patient mark-up to 5 decimals", "MarkupOut", 7.000004,
             [](clsItemMaster &m) { return number(m.MarkupOut); }, "7"},
            {"tiny list cost is 0", "ListCost", 0.000004, [](clsItemMaster &m) { return number(m.ListCost); }, "0"},
            {"list cost to 5 decimals", "ListCost", 1.234567, [](clsItemMaster &m) { return number(m.ListCost); },
             "1.23457"},
            {"money to 4 decimals", "FixedCharge", 2.00005, [](clsItemMaster &m) { return number(m.FixedCharge); },
             "2.0001"},
            {"down time as stored", "DownTime", 1.25, [](clsItemMaster &m) { return number(m.DownTime); }, "1.25"},
            {"discount amount, shortest text", "MacDiscAmount", 12.50, [](clsItemMaster &m) { return m.MacDiscAmount; },
             "12.5"},
            {"whole discount percent", "MacDiscPercent", 7, [](clsItemMaster &m) { return m.MacDiscPercent; }, "7"},
            {"expiry date as mm/dd/yyyy", "ExpiryDate", QDate(2024, 3, 7),
             [](clsItemMaster &m) { return m.ExpiryDate; }, "03/07/2024"},
            {"contract date as mm/dd/yyyy", "ContractDate", QDate(2025, 12, 31),
             [](clsItemMaster &m) { return m.ContractDate; }, "12/31/2025"},
            {"non-zero flag is true", "IsHMO", 2, [](clsItemMaster &m) { return flag(m.HMO); }, "true"},
            {"texts untrimmed", "BrandName", QStringLiteral("  BRAND "), [](clsItemMaster &m) { return m.BrandName; },
             "  BRAND "},
            {"date-like text stays text", "GLCode", QStringLiteral("2024-01-02"),
             [](clsItemMaster &m) { return m.GLCode; }, "2024-01-02"},
            {"critical tag", "ItemClass", QStringLiteral("E"), [](clsItemMaster &m) { return m.ItemClassTag; }, "E"},
            {"packing beyond 16 bits", "Packing", 40000, [](clsItemMaster &m) { return number(m.Packing); }, "raises"},
            {"status beyond 16 bits", "ItemStatus", -40000, [](clsItemMaster &m) { return number(m.ItemStatus); },
             "raises"},
            {"unit id beyond 16 bits", "UnitOfMeasureID", 70000,
             [](clsItemMaster &m) { return number(m.UnitOfMeasure().Code); }, "raises"},
    };
    return cases;
}

// The name each linked record gives for the product loaded.
struct Linked {
    const char *name;
    // Goes through the getter of the linked record, so reading the name is also what makes the
    // record load it.
    std::function<QString(clsItemMaster &)> read;
    // The names expected after loading product A and product B. They differ in each entry, so a
    // linked record left over from A cannot pass for B's.
    QString ofA, ofB;
};

const QList<Linked> &linkedRecords()
{
    // Supplier and manufacturer are the same kind of record, so their names differ too, which
    // shows when one id is used for the other. The plain code tables carry their own table name in
    // the description, so a getter reading the wrong table gives a visibly different text.
    static const QList<Linked> list = {
        {"supplier", [](clsItemMaster &m) { return m.Supplier().SupplierName; }, "ZENITH", "ACME"},
        {"manufacturer", [](clsItemMaster &m) { return m.Manufacturer().SupplierName; }, "MAKER ONE", "MAKER TWO"},
        {"classification", [](clsItemMaster &m) { return m.ItemClass().Description; }, "DRUGS", "SUPPLIES"},
        {"unit of measure", [](clsItemMaster &m) { return m.UnitOfMeasure().Description; }, "TABLET", "BOTTLE"},
        {"group type", [](clsItemMaster &m) { return m.GroupDescription().Description; }, "MEDICINE", "SUPPLY"},
        {"generic", [](clsItemMaster &m) { return m.Generic().GenericName(); }, "AMOXICILLIN", "PARACETAMOL"},
        {"category", [](clsItemMaster &m) { return m.ClassCategory().Description; }, "tbInvCategory 4", "tbInvCategory 5"},
        {"sub-class", [](clsItemMaster &m) { return m.ClassSub().Description; }, "tbInvSubClass 4", "tbInvSubClass 5"},
        {"antibiotic class", [](clsItemMaster &m) { return m.AntibioticClass().Description; },
         "tbInvAntibioticClass 4", "tbInvAntibioticClass 5"},
        {"kit type", [](clsItemMaster &m) { return m.KitType().Description; }, "tbInvKit 4", "tbInvKit 5"},
        {"prescription", [](clsItemMaster &m) { return m.Prescription().Description; },
         "tbInvPrescriptionInMaster 4", "tbInvPrescriptionInMaster 5"},
    };
    return list;
}

// The cast is unchecked: it relies on the name "frmItemLookup" always giving a form of that class.
// The form is asked for at each use, so no pointer to it is kept between dialogs.
frmItemLookup *itemLookup() { return static_cast<frmItemLookup *>(inv::form(QStringLiteral("frmItemLookup"))); }

}  // namespace

// Qt Test runs each slot once for every row its _data twin adds, so each test is repeated per
// engine and, where there is a case list, per case. Tests that only read, or that empty their
// table first, share a database; those that change rows or drop tables open their own.
class TestItemMaster : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every row, also after a failed one. The site code and the signed-in
    // user belong to the whole process, so without this reset one test would decide what the next
    // one sees.
    void cleanup()
    {
        modInventory::ClientName.clear();
        signedin::signOut();
    }

    // One row per rule: a row holding the value in one column (every other
    // column Null) reads into the member as the rule says. The rules share
    // one shadowed table per engine, each emptying it first.
    void columnRules_data()
    {
        // The engine goes into the first column through newEngineRow, so each row below adds only
        // the index of its rule.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("rule");
        for (const QString &engine : testdb::engines())
            for (int i = 0; i < columnCases().size(); ++i)
                testdb::newEngineRow(engine, columnCases()[i].name) << i;
    }
    void columnRules()
    {
        QFETCH(int, rule);
        // Taking a reference is fine here because the list is static and constant.
        const ColumnCase &c = columnCases()[rule];
        // shadowMasterTable is the set-up of the shared database, so it must not be repeated for
        // each rule: creating the temporary table a second time on the same connection would fail.
        TESTDB_SHARED(db, QStringLiteral("shadowed master"), shadowMasterTable);
        // Every rule uses the code 00001, so the row left by the rule before must go. The
        // unqualified name reaches the copy, not the permanent table.
        db.exec(QStringLiteral("DELETE FROM tbInvMaster"));
        const QString column = QLatin1String(c.column);
        testdb::insertRow(db, QStringLiteral("tbInvMaster"), {{"ItemID", "00001"}, {column, c.stored}});
        // Shows that the copy is really in use. No case gives barcode a value, so the one row must
        // hold Null there, which the permanent table would not keep.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvMaster WHERE barcode IS NULL")).toInt(), 1);

        clsItemMaster m;
        m.ActiveConnection = &db;
        // The three overflow cases lie outside a signed 16-bit number (-32768 to 32767): 40000,
        // -40000 and 70000. The load has to fail on them; a silent wrap would turn 40000 into
        // -25536.
        if (c.expected == QLatin1String("raises")) {
            // source runs the call and gives the source text of the error raised, or an empty
            // string when there was none, so a load that wrongly succeeds fails this comparison as
            // well.
            QCOMPARE(testdataclass::source([&] { m.LoadItem(QStringLiteral("00001")); }),
                     QStringLiteral("clsItemMaster:LoadItem Method"));
            QCOMPARE(m.ItemID, QStringLiteral("00001"));  // set before the failure
            return;
        }
        QVERIFY(m.LoadItem(QStringLiteral("00001")));
        QCOMPARE(m.ItemID, QStringLiteral("00001"));
        // Read only after the load, because for unit, group, supplier and classification this call
        // goes on to fetch the linked record over the same connection.
        QCOMPARE(c.member(m), c.expected);
    }

    // The same id answers from memory; a blank id resets; an id without a
    // row resets every value the row gave, whatever was loaded before.
    void shortcutAndResets_data() { testdb::addEngineRows(); }
    void shortcutAndResets()
    {
        TESTDB_OPEN(db);
        clsItemMaster m;
        QVERIFY(m.LoadItem(QString()));  // a new record holds the empty id: true at once, without a connection
        // A record that was never loaded holds the same defaults that Null columns give: "X", "0"
        // and today.
        QCOMPARE(m.EndorseMedicine, QStringLiteral("X"));
        QCOMPARE(m.MacDiscAmount, QStringLiteral("0"));
        QCOMPARE(m.ExpiryDate, today());
        // Any other id needs the connection and raises without one. This failure must not leave
        // the id held, or the load of 00001 below would be answered from memory with an empty
        // name.
        QCOMPARE(testdataclass::source([&] { m.LoadItem(QStringLiteral("00001")); }),
                 QStringLiteral("clsItemMaster:LoadItem Method"));

        // Each value differs from the member's default, so that the reset checks below can tell a
        // cleared member from one that was never filled.
        testdb::insertRow(db, QStringLiteral("tbInvMaster"),
                          {{"ItemID", "00001"}, {"ItemName", "ASPIRIN"}, {"Storage", "DRY"}, {"GroupCode", 10},
                           {"OralInject", "O"}, {"MacDiscAmount", 5}, {"ExpiryDate", QDate(2024, 1, 31)},
                           {"WithContract", 1}, {"OldItemID", "P1"}, {"MacQuantity", 3}, {"ItemClass", "E"}});
        m.ActiveConnection = &db;
        QVERIFY(m.LoadItem(QStringLiteral("00001")));
        // Changes the row behind the record's back. Only a record that skips the database can
        // still say ASPIRIN after the next load.
        db.exec(QStringLiteral("UPDATE tbInvMaster SET ItemName = 'CHANGED'"));
        QVERIFY(m.LoadItem(QStringLiteral("00001")));
        QCOMPARE(m.ItemName, QStringLiteral("ASPIRIN"));  // nothing read again
        // The failed lookup also clears the held id, which is why the next load of 00001 reads the
        // row again and finds CHANGED.
        QVERIFY(!m.LoadItem(QStringLiteral("00001 ")));  // blanks count: no such row
        QCOMPARE(m.ItemID, QString());

        // The old code resets to an empty text here, while a Null in its column reads as "0": a
        // reset and a row of Nulls are not the same state. A failing check inside the lambda is
        // recorded, but it leaves only the lambda and not the test.
        auto expectReset = [&] {
            QCOMPARE(m.ItemID, QString());
            QCOMPARE(m.ItemName, QString());
            QCOMPARE(m.Storage, QString());
            QCOMPARE(m.EndorseMedicine, QStringLiteral("X"));
            QCOMPARE(m.MacDiscAmount, QStringLiteral("0"));
            QCOMPARE(m.ExpiryDate, today());
            QCOMPARE(m.OldItemID, QString());
            QCOMPARE(m.Quantity, 0.0);
            QVERIFY(!m.WithContract);
            QCOMPARE(m.ItemClassTag, QString());
            QCOMPARE(m.GroupDescription().Code, 0);
        };
        QVERIFY(m.LoadItem(QStringLiteral("00001")));
        QCOMPARE(m.ItemName, QStringLiteral("CHANGED"));
        QCOMPARE(m.GroupDescription().Code, 0);  // no group row 10: an empty record
        // An unknown id and a blank id both reset the record, but they answer differently: false
        // here, true for the blanks further down.
        QVERIFY(!m.LoadItem(QStringLiteral("99999")));
        expectReset();
        QVERIFY(m.LoadItem(QStringLiteral("00001")));
        QVERIFY(m.LoadItem(QStringLiteral("   ")));
        expectReset();

        // A failing load: the members before the failure keep their new values.
        db.exec(QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName, Packing) VALUES ('00002', 'BIG', 40000)"));
        // 40000 does not fit the 16-bit Packing. ItemName is taken from the row before Packing, so
        // the record is left half filled, with the new id and name.
        QCOMPARE(testdataclass::source([&] { m.LoadItem(QStringLiteral("00002")); }),
                 QStringLiteral("clsItemMaster:LoadItem Method"));
        QCOMPARE(m.ItemID, QStringLiteral("00002"));
        QCOMPARE(m.ItemName, QStringLiteral("BIG"));
    }

    // Load A and read each linked record, load B and read it again: B's.
    // Reading it twice gives the same record; a fresh record's linked
    // records are empty, without error. Reads only: the records share one
    // database per engine.
    void linkedRecordsFollowTheProduct_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("record");
        for (const QString &engine : testdb::engines())
            for (int i = 0; i < linkedRecords().size(); ++i)
                testdb::newEngineRow(engine, linkedRecords()[i].name) << i;
    }
    void linkedRecordsFollowTheProduct()
    {
        QFETCH(int, record);
        const Linked &l = linkedRecords()[record];
        // Seeded once and then shared by all these rows, so nothing in this test may write to the
        // database.
        TESTDB_SHARED(db, QStringLiteral("references"), itemmasterfixture::seedReferences);
        // Collects the messages the program would show. It stays empty to the end, so neither an
        // empty linked record nor a missing product may bring up a message.
        testdb::MessageLog messages;

        clsItemMaster fresh;
        fresh.ActiveConnection = &db;
        // Two checks in one: the inner comparison wants an empty name, the outer one wants no
        // error raised by the getter.
        QCOMPARE(testdataclass::source([&] { QCOMPARE(l.read(fresh), QString()); }), QString());

        clsItemMaster m;
        m.ActiveConnection = &db;
        QVERIFY(m.LoadItem(QStringLiteral("A")));
        QCOMPARE(l.read(m), l.ofA);
        // The second load of A is answered from memory and must leave the linked record already
        // made as it is.
        QVERIFY(m.LoadItem(QStringLiteral("A")));
        QCOMPARE(l.read(m), l.ofA);
        // A new product must drop the linked record held for A. If the getter kept it, the name of
        // A would come back here.
        QVERIFY(m.LoadItem(QStringLiteral("B")));
        QCOMPARE(l.read(m), l.ofB);
        // There is no product C, so the load is false and the reset has to reach the linked
        // records too, or B's name would remain.
        QVERIFY(!m.LoadItem(QStringLiteral("C")));
        QCOMPARE(l.read(m), QString());
        QVERIFY(messages.shown.isEmpty());
    }

    // A linked record that cannot be loaded raises under the getter's name,
    // or as its own error; the record made stays held.
    void linkedRecordFailures_data() { testdb::addEngineRows(); }
    void linkedRecordFailures()
    {
        // This test drops tables, so it needs a database of its own.
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        // X1 to X5 are texts where the linked tables want numeric codes. The other codes are well
        // formed, so their getters get as far as the query and fail only once their tables are
        // dropped.
        testdb::insertRow(db, QStringLiteral("tbInvMaster"),
                          {{"ItemID", "00001"}, {"ItemCategory", "X1"}, {"SubClass", "X2"}, {"AntibioticClassID", "X3"},
                           {"KitID", "X4"}, {"PrescriptionID", "X5"}, {"GroupCode", 7}, {"UnitOfMeasureID", 7},
                           {"ItemClassificationID", "7"}, {"SupplierID", "0009"}, {"ManufacturerID", "0009"},
                           {"GenericID", "G"}});
        clsItemMaster m;
        m.ActiveConnection = &db;
        // The load succeeds in spite of the bad codes, because linked records are fetched by their
        // getters and not by LoadItem.
        QVERIFY(m.LoadItem(QStringLiteral("00001")));
        // Codes that are no numbers.
        QCOMPARE(testdataclass::source([&] { m.ClassCategory(); }), QStringLiteral("clsItemMaster:ClassCategory Property Get"));
        QCOMPARE(testdataclass::source([&] { m.ClassSub(); }), QStringLiteral("clsItemMaster:ClassSub Property Get"));
        QCOMPARE(testdataclass::source([&] { m.AntibioticClass(); }),
                 QStringLiteral("clsItemMaster:AntibioticClass Property Get"));
        QCOMPARE(testdataclass::source([&] { m.KitType(); }), QStringLiteral("clsItemMaster:KitType Property Get"));
        QCOMPARE(testdataclass::source([&] { m.Prescription(); }), QStringLiteral("clsItemMaster:Prescription Property Get"));
        QCOMPARE(testdataclass::source([&] { m.KitType(); }), QString());  // held since the failure, not loaded again
        // Tables gone.
        for (const char* table :
             {"tbInvGroupType", "tbInvUnitOfMeasure", "tbInvClassification", "tbInvSupplier", "tbforGeneric"})
            db.exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
        // Forces the next queries to be prepared afresh, so that they meet the dropped tables.
        db.clearStatementCache();
        // None of these getters has been called before in this test. That matters: a record
        // already held would be returned without a query and no error would appear. The source
        // differs by getter: some failures carry the getter's name, others the name of the linked
        // class's own loader, and supplier and manufacturer differ although both are supplier
        // records.
        QCOMPARE(testdataclass::source([&] { m.GroupDescription(); }), QStringLiteral("clsGroupType:LoadUOM Method"));
        QCOMPARE(testdataclass::source([&] { m.ItemClass(); }), QStringLiteral("clsItemMaster:ItemClass Property Get"));
        QCOMPARE(testdataclass::source([&] { m.Supplier(); }), QStringLiteral("clsItemMaster:Supplier Property Get"));
        QCOMPARE(testdataclass::source([&] { m.Manufacturer(); }), QStringLiteral("clsSupplier:LoadSupplier Method"));
        QCOMPARE(testdataclass::source([&] { m.Generic(); }), QStringLiteral("clsGeneric:LoadGeneric Method"));
        // The unit's loader keeps its failure and gives its record.
        QCOMPARE(testdataclass::source([&] { QCOMPARE(m.UnitOfMeasure().Code, 0); }), QString());
        // The failure is kept in the record as a word, so a caller that needs to tell "no such
        // unit" from a failed query must look at LoadFailure; the code is 0 either way.
        QCOMPARE(m.UnitOfMeasure().LoadFailure, QStringLiteral("Database"));
        QVERIFY(messages.shown.isEmpty());
    }

    // The product search over the whole master: an exact code shows no
    // dialog; a cancelled dialog leaves the record as it was.
    void searchItem_data() { testdb::addEngineRows(); }
    void searchItem()
    {
        TESTDB_OPEN(db);
        // Two names begin with AM and one does not, and only the third product has status 1, which
        // the search leaves out.
        for (const auto &[id, name, status] : {std::tuple{"00001", "AMOXICILLIN", 0}, {"00002", "AMPICILLIN", 0},
                                                {"00003", "ASPIRIN", 1}})
            testdb::insertRow(db, QStringLiteral("tbInvMaster"), {{"ItemID", id}, {"ItemName", name}, {"ItemStatus", status}});
        QVERIFY(signedin::signInTestUser(db));
        // Counts the dialogs that really opened, so the checks below also catch a dialog that
        // appears where none should, or fails to appear.
        int shown = 0;
        // Gives back an object that keeps the handler armed while it lives, so it must be held in
        // a variable during the search. The default argument is evaluated at the caller, so a
        // problem is reported at the line that expected the dialog.
        auto cancelWhenShown = [&](std::source_location where = std::source_location::current()) {
            return testmodal::whenShown(itemLookup(), [&] {
                ++shown;
                // cmdOptions_0 is the cancelling button and cmdOptions_1, used further down, the
                // accepting one. The handler has to click one of them, as the search returns only
                // when the dialog closes.
                itemLookup()->findChild<QPushButton *>(QStringLiteral("cmdOptions_0"))->click();
            }, where);
        };

        clsItemMaster m;
        m.ActiveConnection = &db;
        QVERIFY(picks::product(m, QStringLiteral("00002")));
        QCOMPARE(shown, 0);
        QCOMPARE(m.ItemName, QStringLiteral("AMPICILLIN"));

        {
            // Armed before the search starts, because the search does not return while the dialog
            // is open. The block ends the handler's life before the next one is set up.
            const auto cancelled = cancelWhenShown();
            QVERIFY(!picks::product(m, QStringLiteral("am")));
        }  // two products: the dialog, then cancelled
        QCOMPARE(shown, 1);
        QCOMPARE(m.ItemID, QStringLiteral("00002"));
        QCOMPARE(m.ItemName, QStringLiteral("AMPICILLIN"));

        {
            const auto cancelled = cancelWhenShown();
            QVERIFY(!picks::product(m, QStringLiteral("00003")));
        }  // inactive: nothing matches, the dialog opens empty
        QCOMPARE(shown, 2);
        QCOMPARE(m.ItemID, QStringLiteral("00002"));

        const auto shown1 = testmodal::whenShown(itemLookup(), [&] {
            ListGrid *grid = itemLookup()->findChild<ListGrid *>(QStringLiteral("grdLookup"));
            // The second product is at row 2, so the products start at row 1 and not at 0.
            grid->setCurrentCell(2, 0);  // AMPICILLIN, below AMOXICILLIN
            itemLookup()->findChild<QPushButton *>(QStringLiteral("cmdOptions_1"))->click();
        });
        // A fresh record, because m already holds 00002 and could not show that the pick was
        // loaded.
        clsItemMaster other;
        other.ActiveConnection = &db;
        QVERIFY(picks::product(other, QStringLiteral("am")));
        QCOMPARE(other.ItemID, QStringLiteral("00002"));
    }

    // The generic-name record: the generic and its class, looked up exactly
    // as given, every time.
    void genericRecord_data() { testdb::addEngineRows(); }
    void genericRecord()
    {
        TESTDB_OPEN(db);
        itemmasterfixture::seedReferences(db);
        clsGeneric g;
        // Without a connection the loader raises, rather than answering false as it does for an
        // unknown code.
        QCOMPARE(testdataclass::source([&] { g.LoadGeneric(QStringLiteral("G1")); }),
                 QStringLiteral("clsGeneric:LoadGeneric Method"));
        g.ActiveConnection = &db;
        QVERIFY(g.LoadGeneric(QStringLiteral("G1")));
        QCOMPARE(g.GenericID(), QStringLiteral("G1"));
        QCOMPARE(g.GenericName(), QStringLiteral("AMOXICILLIN"));
        QCOMPARE(g.Classification(), QStringLiteral("PENICILLINS"));
        db.exec(QStringLiteral("UPDATE tbforGeneric SET GenericName = 'AMOXYCILLIN' WHERE GenericID = 'G1'"));
        QVERIFY(g.LoadGeneric(QStringLiteral("G1")));  // no shortcut: read again
        QCOMPARE(g.GenericName(), QStringLiteral("AMOXYCILLIN"));
        // A class that cannot be found does not make the load fail: the answer is still true, with
        // an empty classification.
        QVERIFY(g.LoadGeneric(QStringLiteral("G2")));  // its class is not in the formulary
        QCOMPARE(g.GenericName(), QStringLiteral("PARACETAMOL"));
        QCOMPARE(g.Classification(), QString());
        QVERIFY(!g.LoadGeneric(QStringLiteral("G1 ")));  // blanks are part of the code
        QCOMPARE(g.GenericID(), QString());
        QCOMPARE(g.GenericName(), QString());
        QVERIFY(g.LoadGeneric(QStringLiteral("G1")));
        // An empty code answers false here, unlike the item master, where a blank id resets the
        // record and answers true.
        QVERIFY(!g.LoadGeneric(QString()));
        QCOMPARE(g.Classification(), QString());

        // Fills the record again, so that there are values to keep when the next load fails.
        QVERIFY(g.LoadGeneric(QStringLiteral("G1")));
        db.exec(QStringLiteral("DROP TABLE tbforClassification"));
        db.clearStatementCache();
        // G2 itself still exists, but its class is looked up as part of the same load, so the
        // dropped table fails the whole load.
        QCOMPARE(testdataclass::source([&] { g.LoadGeneric(QStringLiteral("G2")); }),
                 QStringLiteral("clsGeneric:LoadGeneric Method"));
        QCOMPARE(g.GenericName(), QStringLiteral("AMOXYCILLIN"));  // not cleared by a failure
    }
};

// The test class is declared in this source file, so the moc output has to be included here as
// well, after the class.
INV_TEST_MAIN(TestItemMaster)
#include "tst_itemmaster.moc"
