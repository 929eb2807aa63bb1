// The item master record on both engines: how each column reads (Nulls
// included), the load shortcut and resets, the eleven linked records, the
// product search, new item codes, the save's round trip and statements, the
// site YEP, the error path, two workstations adding items at once; and the
// generic-name record.

#include "app/frmItemLookup.h"
#include "app/modErrorHandling.h"
#include "app/modInventory.h"
#include "common/concurrent.h"
#include "common/dataclass.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"
#include "products/clsGeneric.h"
#include "products/clsItemMaster.h"
#include "products/productpicks.h"
#include "suppliers_locations/clsSupplier.h"

#include <QMutex>
#include <QPushButton>
#include <QSet>

using namespace inv;

namespace {

const QVariant Null;

QString today() { return QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")); }
QString number(double v) { return QString::number(v, 'g', 15); }
QString flag(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

// A copy of tbInvMaster without its constraints, which hides the table from
// this connection: rows written by older programs may hold Nulls where the
// schema now keeps them out, and the record still reads them by its rules.
void shadowMasterTable(Db &db)
{
    db.exec(db.engine() == Engine::SQLite
                ? QStringLiteral("CREATE TEMP TABLE tbInvMaster AS SELECT * FROM main.tbInvMaster WHERE 0 = 1")
                : QStringLiteral("CREATE TEMP TABLE tbInvMaster AS SELECT * FROM inventory.tbInvMaster WITH NO DATA"));
    db.clearStatementCache();
}

// How one column reads: the value stored (Null or not), the member it lands
// in, and what that member then holds; "raises" for a load that fails.
struct ColumnCase {
    const char *name;
    const char *column;
    QVariant stored;
    std::function<QString(clsItemMaster &)> member;
    QString expected;
};

const QList<ColumnCase> &columnCases()
{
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

// A product with every reference and most values set, as the product
// master fills a record to save it.
void fillProduct(clsItemMaster &m)
{
    m.ItemName = QStringLiteral("  AMOXICILLIN ");
    m.ItemDesc = QStringLiteral(" 500MG CAP");
    m.MarkupIn = 25;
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
    m.GLCode = QStringLiteral("GL`01");
    m.BrandName = QStringLiteral("AMOXIL's");
    m.WithByProduct = true;
    m.MacDiscAmount = QStringLiteral("12.50");
    m.MacDiscPercent = QStringLiteral("0");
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
    m.Supplier().SupplierID = QStringLiteral("0001");
    m.Manufacturer().SupplierID = QStringLiteral("0002");
    m.ItemClass().Code = QStringLiteral("C1");
    m.UnitOfMeasure().Code = 3;
    m.GroupDescription().Code = 10;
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

// The reference rows of two products A and B, each with its own codes.
void seedReferences(Db &db)
{
    for (const auto &[id, name] : {std::pair{"0001", "ZENITH"}, {"0002", "MAKER ONE"}, {"0003", "ACME"}, {"0004", "MAKER TWO"}})
        testdb::insertRow(db, QStringLiteral("tbInvSupplier"), {{"SupplierID", id}, {"SupplierName", name}, {"Status", "A"}});
    for (const auto &[id, name] : {std::pair{"C1", "DRUGS"}, {"C2", "SUPPLIES"}})
        testdb::insertRow(db, QStringLiteral("tbInvClassification"),
                          {{"ItemClassificationID", id}, {"ItemClassificationName", name}});
    for (const auto &[id, name] : {std::pair{3, "TABLET"}, {4, "BOTTLE"}})
        testdb::insertRow(db, QStringLiteral("tbInvUnitOfMeasure"), {{"UnitOfMeasureID", id}, {"UnitOfMeasure", name}});
    for (const auto &[id, name] : {std::pair{10, "MEDICINE"}, {11, "SUPPLY"}})
        testdb::insertRow(db, QStringLiteral("tbInvGroupType"), {{"GroupCode", id}, {"GroupDescription", name}});
    const QList<std::tuple<QString, QString, QString>> textTables = {
        {"tbInvCategory", "CategoryID", "Category"}, {"tbInvSubClass", "SubClassID", "SubClassDesc"},
        {"tbInvAntibioticClass", "AntibioticClassID", "AntibioticClass"}, {"tbInvKit", "KitID", "Kit"},
        {"tbInvPrescriptionInMaster", "PrescriptionID", "Prescription"}};
    for (const auto &[table, code, name] : textTables)
        for (const QString &n : {QStringLiteral("4"), QStringLiteral("5")})
            testdb::insertRow(db, table, {{code, n}, {name, table + QLatin1Char(' ') + n}});
    testdb::insertRow(db, QStringLiteral("tbforClassification"),
                      {{"ClassificationID", "T1"}, {"ClassificationName", "PENICILLINS"}});
    testdb::insertRow(db, QStringLiteral("tbforGeneric"),
                      {{"GenericID", "G1"}, {"GenericName", "AMOXICILLIN"}, {"ClassificationID", "T1"}});
    testdb::insertRow(db, QStringLiteral("tbforGeneric"),
                      {{"GenericID", "G2"}, {"GenericName", "PARACETAMOL"}, {"ClassificationID", "T9"}});
    const QVariantMap a{{"ItemID", "A"}, {"ItemName", "PRODUCT A"}, {"SupplierID", "0001"}, {"ManufacturerID", "0002"},
                        {"ItemClassificationID", "C1"}, {"UnitOfMeasureID", 3}, {"GroupCode", 10}, {"ItemCategory", "4"},
                        {"SubClass", "4"}, {"AntibioticClassID", "4"}, {"KitID", "4"}, {"PrescriptionID", "4"},
                        {"GenericID", "G1"}};
    QVariantMap b{{"ItemID", "B"}, {"ItemName", "PRODUCT B"}, {"SupplierID", "0003"}, {"ManufacturerID", "0004"},
                  {"ItemClassificationID", "C2"}, {"UnitOfMeasureID", 4}, {"GroupCode", 11}, {"ItemCategory", "5"},
                  {"SubClass", "5"}, {"AntibioticClassID", "5"}, {"KitID", "5"}, {"PrescriptionID", "5"},
                  {"GenericID", "G2"}};
    testdb::insertRow(db, QStringLiteral("tbInvMaster"), a);
    testdb::insertRow(db, QStringLiteral("tbInvMaster"), b);
}

// The name each linked record gives for the product loaded.
struct Linked {
    const char *name;
    std::function<QString(clsItemMaster &)> read;
    QString ofA, ofB;
};

const QList<Linked> &linkedRecords()
{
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

// Every value of the row of `id`, by column.
QVariantMap storedRow(Db &db, const QString &id)
{
    const Row r = db.queryRow(QStringLiteral("SELECT * FROM tbInvMaster WHERE ItemID = ?"), {id});
    QVariantMap values;
    for (int i = 0; i < r.columnCount(); ++i)
        values.insert(r.columnName(i).toLower(), r.value(i));
    return values;
}

frmItemLookup *itemLookup() { return static_cast<frmItemLookup *>(inv::form(QStringLiteral("frmItemLookup"))); }

}  // namespace

class TestItemMaster : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        modInventory::ClientName.clear();
        signedin::signOut();
    }

    // One row per rule: a row holding the value in one column (every other
    // column Null) reads into the member as the rule says.
    void columnRules_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("rule");
        for (const QString &engine : testdb::engines())
            for (int i = 0; i < columnCases().size(); ++i)
                testdb::newEngineRow(engine, columnCases()[i].name) << i;
    }
    void columnRules()
    {
        QFETCH(int, rule);
        const ColumnCase &c = columnCases()[rule];
        TESTDB_OPEN(db);
        shadowMasterTable(db);
        const QString column = QLatin1String(c.column);
        testdb::insertRow(db, QStringLiteral("tbInvMaster"), {{"ItemID", "00001"}, {column, c.stored}});
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvMaster WHERE barcode IS NULL")).toInt(), 1);

        clsItemMaster m;
        m.ActiveConnection = &db;
        if (c.expected == QLatin1String("raises")) {
            QCOMPARE(testdataclass::source([&] { m.LoadItem(QStringLiteral("00001")); }),
                     QStringLiteral("clsItemMaster:LoadItem Method"));
            QCOMPARE(m.ItemID, QStringLiteral("00001"));  // set before the failure
            return;
        }
        QVERIFY(m.LoadItem(QStringLiteral("00001")));
        QCOMPARE(m.ItemID, QStringLiteral("00001"));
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
        QCOMPARE(m.EndorseMedicine, QStringLiteral("X"));
        QCOMPARE(m.MacDiscAmount, QStringLiteral("0"));
        QCOMPARE(m.ExpiryDate, today());
        QCOMPARE(testdataclass::source([&] { m.LoadItem(QStringLiteral("00001")); }),
                 QStringLiteral("clsItemMaster:LoadItem Method"));

        testdb::insertRow(db, QStringLiteral("tbInvMaster"),
                          {{"ItemID", "00001"}, {"ItemName", "ASPIRIN"}, {"Storage", "DRY"}, {"GroupCode", 10},
                           {"OralInject", "O"}, {"MacDiscAmount", 5}, {"ExpiryDate", QDate(2024, 1, 31)},
                           {"WithContract", 1}, {"OldItemID", "P1"}, {"MacQuantity", 3}, {"ItemClass", "E"}});
        m.ActiveConnection = &db;
        QVERIFY(m.LoadItem(QStringLiteral("00001")));
        db.exec(QStringLiteral("UPDATE tbInvMaster SET ItemName = 'CHANGED'"));
        QVERIFY(m.LoadItem(QStringLiteral("00001")));
        QCOMPARE(m.ItemName, QStringLiteral("ASPIRIN"));  // nothing read again
        QVERIFY(!m.LoadItem(QStringLiteral("00001 ")));  // blanks count: no such row
        QCOMPARE(m.ItemID, QString());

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
        QVERIFY(!m.LoadItem(QStringLiteral("99999")));
        expectReset();
        QVERIFY(m.LoadItem(QStringLiteral("00001")));
        QVERIFY(m.LoadItem(QStringLiteral("   ")));
        expectReset();

        // A failing load: the members before the failure keep their new values.
        db.exec(QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName, Packing) VALUES ('00002', 'BIG', 40000)"));
        QCOMPARE(testdataclass::source([&] { m.LoadItem(QStringLiteral("00002")); }),
                 QStringLiteral("clsItemMaster:LoadItem Method"));
        QCOMPARE(m.ItemID, QStringLiteral("00002"));
        QCOMPARE(m.ItemName, QStringLiteral("BIG"));
    }

    // Load A and read each linked record, load B and read it again: B's.
    // Reading it twice gives the same record; a fresh record's linked
    // records are empty, without error.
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
        TESTDB_OPEN(db);
        seedReferences(db);
        testdb::MessageLog messages;

        clsItemMaster fresh;
        fresh.ActiveConnection = &db;
        QCOMPARE(testdataclass::source([&] { QCOMPARE(l.read(fresh), QString()); }), QString());

        clsItemMaster m;
        m.ActiveConnection = &db;
        QVERIFY(m.LoadItem(QStringLiteral("A")));
        QCOMPARE(l.read(m), l.ofA);
        QVERIFY(m.LoadItem(QStringLiteral("A")));
        QCOMPARE(l.read(m), l.ofA);
        QVERIFY(m.LoadItem(QStringLiteral("B")));
        QCOMPARE(l.read(m), l.ofB);
        QVERIFY(!m.LoadItem(QStringLiteral("C")));
        QCOMPARE(l.read(m), QString());
        QVERIFY(messages.shown.isEmpty());
    }

    // A linked record that cannot be loaded raises under the getter's name,
    // or as its own error; the record made stays held.
    void linkedRecordFailures_data() { testdb::addEngineRows(); }
    void linkedRecordFailures()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        testdb::insertRow(db, QStringLiteral("tbInvMaster"),
                          {{"ItemID", "00001"}, {"ItemCategory", "X1"}, {"SubClass", "X2"}, {"AntibioticClassID", "X3"},
                           {"KitID", "X4"}, {"PrescriptionID", "X5"}, {"GroupCode", 7}, {"UnitOfMeasureID", 7},
                           {"ItemClassificationID", "7"}, {"SupplierID", "0009"}, {"ManufacturerID", "0009"},
                           {"GenericID", "G"}});
        clsItemMaster m;
        m.ActiveConnection = &db;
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
        db.clearStatementCache();
        QCOMPARE(testdataclass::source([&] { m.GroupDescription(); }), QStringLiteral("clsGroupType:LoadUOM Method"));
        QCOMPARE(testdataclass::source([&] { m.ItemClass(); }), QStringLiteral("clsItemMaster:ItemClass Property Get"));
        QCOMPARE(testdataclass::source([&] { m.Supplier(); }), QStringLiteral("clsItemMaster:Supplier Property Get"));
        QCOMPARE(testdataclass::source([&] { m.Manufacturer(); }), QStringLiteral("clsSupplier:LoadSupplier Method"));
        QCOMPARE(testdataclass::source([&] { m.Generic(); }), QStringLiteral("clsGeneric:LoadGeneric Method"));
        // The unit's loader keeps its failure and gives its record.
        QCOMPARE(testdataclass::source([&] { QCOMPARE(m.UnitOfMeasure().Code, 0); }), QString());
        QCOMPARE(m.UnitOfMeasure().LoadFailure, QStringLiteral("Database"));
        QVERIFY(messages.shown.isEmpty());
    }

    // The product search over the whole master: an exact code shows no
    // dialog; a cancelled dialog leaves the record as it was.
    void searchItem_data() { testdb::addEngineRows(); }
    void searchItem()
    {
        TESTDB_OPEN(db);
        for (const auto &[id, name, status] : {std::tuple{"00001", "AMOXICILLIN", 0}, {"00002", "AMPICILLIN", 0},
                                                {"00003", "ASPIRIN", 1}})
            testdb::insertRow(db, QStringLiteral("tbInvMaster"), {{"ItemID", id}, {"ItemName", name}, {"ItemStatus", status}});
        QVERIFY(signedin::signInTestUser(db));
        int shown = 0;
        auto cancelWhenShown = [&](std::source_location where = std::source_location::current()) {
            return testmodal::whenShown(itemLookup(), [&] {
                ++shown;
                itemLookup()->findChild<QPushButton *>(QStringLiteral("cmdOptions_0"))->click();
            }, where);
        };

        clsItemMaster m;
        m.ActiveConnection = &db;
        QVERIFY(picks::product(m, QStringLiteral("00002")));
        QCOMPARE(shown, 0);
        QCOMPARE(m.ItemName, QStringLiteral("AMPICILLIN"));

        {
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
            grid->setCurrentCell(2, 0);  // AMPICILLIN, below AMOXICILLIN
            itemLookup()->findChild<QPushButton *>(QStringLiteral("cmdOptions_1"))->click();
        });
        clsItemMaster other;
        other.ActiveConnection = &db;
        QVERIFY(picks::product(other, QStringLiteral("am")));
        QCOMPARE(other.ItemID, QStringLiteral("00002"));
    }

    // New products take the highest whole-number code (every P ignored)
    // plus one, without leading zeros; a code that would not fit five digits
    // is refused.
    void newCodes_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");  // empty: refused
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
            const QString source = testdataclass::source([&] { m.Update(); });
            QCOMPARE(testdataclass::lastRefusal(),
                     QStringLiteral("No new code can be given: the next code (100000) would be longer than 5 digits."));
            QCOMPARE(source, QStringLiteral("clsItemMaster:Update Method") + testdataclass::lastRefusal());
            QVERIFY(messages.shown.isEmpty());
            QCOMPARE(m.ItemID, QStringLiteral("ABC"));
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvMaster")).toInt(), existing.size());
            return;
        }
        QCOMPARE(testdataclass::source([&] { QVERIFY(!m.Update()); }), QString());
        QCOMPARE(m.ItemID, expected);
        QCOMPARE(db.scalar(QStringLiteral("SELECT ItemName FROM tbInvMaster WHERE ItemID = ?"), {expected}).toString(),
                 QStringLiteral("NEW"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvMaster WHERE ItemID = 'ABC'")).toInt(), 0);
        QVERIFY(messages.shown.isEmpty());
    }

    // Save a new product, load it into a new record: every value as saved.
    // Save that record again: the same row, the same values.
    void roundTrip_data() { testdb::addEngineRows(); }
    void roundTrip()
    {
        TESTDB_OPEN(db);
        seedReferences(db);
        clsItemMaster saved;
        saved.ActiveConnection = &db;
        fillProduct(saved);
        saved.ItemID = QStringLiteral("New");
        saved.Update();
        const QString id = saved.ItemID;
        QCOMPARE(id, QStringLiteral("1"));  // "A" and "B" are no numbers

        const QVariantMap row = storedRow(db, id);
        // Insert forms: names, description, supplier and health-department codes trimmed; flags 1; dates as dates.
        QCOMPARE(row.value("itemname").toString(), QStringLiteral("AMOXICILLIN"));
        QCOMPARE(row.value("itemdesc").toString(), QStringLiteral("500MG CAP"));
        QCOMPARE(row.value("dohcode").toString(), QStringLiteral("DOH-9"));
        QCOMPARE(row.value("includeinstatement").toInt(), 1);
        QCOMPARE(row.value("itemclass").toString(), QStringLiteral("C"));  // the critical tag from the first save on
        QCOMPARE(row.value("includeinmasterrpt").toInt(), 0);
        for (const char *f : {"isseniordiscounted", "withlotnumber", "withbyproduct", "istavrosa", "ishmo", "withcontract"})
            QCOMPARE(row.value(QLatin1String(f)).toInt(), 1);
        QCOMPARE(row.value("expirydate").toDate(), QDate(2027, 3, 7));
        QCOMPARE(row.value("contractdate").toDate(), QDate(2026, 12, 31));
        QCOMPARE(row.value("macdiscamount").toDouble(), 12.5);
        QCOMPARE(row.value("markupout").toDouble(), 12.34568);
        QCOMPARE(row.value("storage").toString(), QStringLiteral("DRY \"COOL\" \\ PLACE"));
        QCOMPARE(row.value("brandname").toString(), QStringLiteral("AMOXIL's"));
        QVERIFY(row.value("genericid").isNull());

        clsItemMaster loaded;
        loaded.ActiveConnection = &db;
        QVERIFY(loaded.LoadItem(id));
        QCOMPARE(loaded.ItemName, QStringLiteral("AMOXICILLIN"));
        QCOMPARE(loaded.ItemDesc, QStringLiteral("500MG CAP"));
        QCOMPARE(loaded.MarkupIn, 25.0);
        QCOMPARE(loaded.MarkupOut, 12.34568);
        QCOMPARE(loaded.DownTime, 3.0);
        QCOMPARE(loaded.ListCost, 80.12346);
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
        QCOMPARE(QStringList({loaded.Indication, loaded.Dosage, loaded.SpecPrec, loaded.AdvReac, loaded.Interaction,
                              loaded.Preg, loaded.PrePostAdv, loaded.Reconstitution, loaded.Stability, loaded.Storage}),
                 QStringList({"INFECTIONS", "1 CAP TID", "RENAL", "RASH", "NONE", "B", "AFTER MEALS", "N/A", "2 YEARS",
                              "DRY \"COOL\" \\ PLACE"}));
        QCOMPARE(loaded.ItemClassTag, QStringLiteral("C"));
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
        QCOMPARE(loaded.ItemID, id);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvMaster")).toInt(), 3);
        QCOMPARE(storedRow(db, id), row);
    }

    // An edit writes names as held and leaves the discount, its expiry and
    // IncludeInStatement to their own writers.
    void editForms_data() { testdb::addEngineRows(); }
    void editForms()
    {
        TESTDB_OPEN(db);
        testdb::insertRow(db, QStringLiteral("tbInvMaster"),
                          {{"ItemID", "00007"}, {"ItemName", "OLD"}, {"MacDiscAmount", 3}, {"MacDiscPercent", 4},
                           {"ExpiryDate", QDate(2024, 5, 6)}, {"IncludeInStatement", 0}, {"ItemClass", "E"}});
        clsItemMaster m;
        attach(m, db);
        m.ItemID = QStringLiteral("00007");
        m.ItemName = QStringLiteral("  EDITED ");
        m.DOHCode = QStringLiteral(" D ");
        m.MacDiscAmount = QStringLiteral("99");
        m.ExpiryDate = QStringLiteral("01/01/2030");
        m.ItemClassTag = QStringLiteral("N");
        m.WithContract = true;
        m.Update();
        QCOMPARE(m.ItemID, QStringLiteral("00007"));
        const QVariantMap row = storedRow(db, QStringLiteral("00007"));
        QCOMPARE(row.value("itemname").toString(), QStringLiteral("  EDITED "));
        QCOMPARE(row.value("dohcode").toString(), QStringLiteral(" D "));
        QCOMPARE(row.value("macdiscamount").toDouble(), 3.0);
        QCOMPARE(row.value("macdiscpercent").toDouble(), 4.0);
        QCOMPARE(row.value("expirydate").toDate(), QDate(2024, 5, 6));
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
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvMaster")).toInt(), 1);

        // A trigger of the site that skips the row: the edit found it, changed nothing, and says so.
        if (db.engine() == Engine::SQLite) {
            db.exec(QStringLiteral("CREATE TRIGGER keepMaster BEFORE UPDATE ON tbInvMaster BEGIN SELECT RAISE(IGNORE); END"));
        } else {
            db.exec(QStringLiteral("CREATE FUNCTION keepRow() RETURNS trigger AS $$ BEGIN RETURN NULL; END $$ LANGUAGE plpgsql"));
            db.exec(QStringLiteral("CREATE TRIGGER keepMaster BEFORE UPDATE ON tbInvMaster FOR EACH ROW EXECUTE FUNCTION keepRow()"));
        }
        db.clearStatementCache();
        m.ItemName = QStringLiteral("LOST");
        const QString unchanged = QStringLiteral("The item \"00007  \" was not saved: 0 rows changed.");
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
        m.Update();
        auto stored = [&] {
            return db.scalar(QStringLiteral("SELECT IncludeInMasterRpt FROM tbInvMaster WHERE ItemID = ?"), {m.ItemID}).toInt();
        };
        QCOMPARE(stored(), written ? 1 : 0);
        db.exec(QStringLiteral("UPDATE tbInvMaster SET IncludeInMasterRpt = 0"));
        m.Update();
        QCOMPARE(stored(), written ? 1 : 0);
        m.IncludeInMasterRpt = false;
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
        auto expectFailure = [&](clsItemMaster &m, const QString &text) {
            const QString source = testdataclass::source([&] { m.Update(); });
            const QString refusal = testdataclass::lastRefusal();
            QVERIFY2(refusal.contains(text, Qt::CaseInsensitive), qPrintable(refusal));
            QCOMPARE(source, QStringLiteral("clsItemMaster:Update Method") + refusal);
            QVERIFY(messages.shown.isEmpty());
        };

        clsItemMaster lacking;  // no linked records set
        lacking.ActiveConnection = &db;
        lacking.ItemName = QStringLiteral("LACKING");
        expectFailure(lacking, QStringLiteral("no supplier record"));

        clsItemMaster badDate;
        attach(badDate, db);
        badDate.ExpiryDate = QStringLiteral("31/12/2024");
        expectFailure(badDate, QStringLiteral("expiry date \"31/12/2024\" is not a date"));
        badDate.ExpiryDate = today();
        badDate.MacDiscAmount = QStringLiteral("ten");
        expectFailure(badDate, QStringLiteral("discount amount \"ten\" is not a number"));

        // The server refuses the statement.
        db.exec(QStringLiteral("ALTER TABLE tbInvMaster DROP COLUMN Storage"));
        db.clearStatementCache();
        clsItemMaster refused;
        attach(refused, db);
        refused.ItemID = QStringLiteral("New");
        expectFailure(refused, QStringLiteral("storage"));
        QCOMPARE(refused.ItemID, QStringLiteral("New"));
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
        db.exec(QStringLiteral("ALTER TABLE tbInvMaster DROP COLUMN IncludeInMasterRpt"));
        db.clearStatementCache();
        modInventory::ClientName = QStringLiteral("YEP");
        testdb::MessageLog messages;
        clsItemMaster m;
        attach(m, db);
        m.ItemID = QStringLiteral("00005");
        m.ItemName = QStringLiteral("CHANGED");
        QCOMPARE(testdataclass::source([&] { m.Update(); }).left(27), QStringLiteral("clsItemMaster:Update Method"));
        QVERIFY(!testdataclass::lastRefusal().isEmpty());
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(db.scalar(QStringLiteral("SELECT ItemName FROM tbInvMaster WHERE ItemID = '00005'")).toString(),
                 QStringLiteral("KEEP"));
    }

    // Two workstations adding products at the same moment get two codes.
    void twoWorkstationsAtOnce_data() { testdb::addEngineRows(); }
    void twoWorkstationsAtOnce()
    {
        TESTDB_OPEN(db);
        testdb::insertRow(db, QStringLiteral("tbInvMaster"), {{"ItemID", "P0040"}});
        const ConnectionSpec spec = db.spec();
        constexpr int each = 10;
        QMutex lock;
        QStringList codes;
        const QStringList errors = testconcurrent::runAtOnce(2, [&](int n) {
            Db mine = Db::open(spec);
            for (int i = 0; i < each; ++i) {
                clsItemMaster m;
                attach(m, mine);
                m.ItemName = QStringLiteral("W%1 %2").arg(n).arg(i);
                m.Update();
                QMutexLocker hold(&lock);
                codes << m.ItemID;
            }
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1String(" / "))));
        QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), 2 * each);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvMaster")).toInt(), 2 * each + 1);
        QCOMPARE(db.scalar(QStringLiteral(
                                   "SELECT MAX(CAST(ItemID AS INTEGER)) FROM tbInvMaster WHERE ItemID <> 'P0040'"))
                         .toInt(),
                 40 + 2 * each);
    }

    // The generic-name record: the generic and its class, looked up exactly
    // as given, every time.
    void genericRecord_data() { testdb::addEngineRows(); }
    void genericRecord()
    {
        TESTDB_OPEN(db);
        seedReferences(db);
        clsGeneric g;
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
        QVERIFY(g.LoadGeneric(QStringLiteral("G2")));  // its class is not in the formulary
        QCOMPARE(g.GenericName(), QStringLiteral("PARACETAMOL"));
        QCOMPARE(g.Classification(), QString());
        QVERIFY(!g.LoadGeneric(QStringLiteral("G1 ")));  // blanks are part of the code
        QCOMPARE(g.GenericID(), QString());
        QCOMPARE(g.GenericName(), QString());
        QVERIFY(g.LoadGeneric(QStringLiteral("G1")));
        QVERIFY(!g.LoadGeneric(QString()));
        QCOMPARE(g.Classification(), QString());

        QVERIFY(g.LoadGeneric(QStringLiteral("G1")));
        db.exec(QStringLiteral("DROP TABLE tbforClassification"));
        db.clearStatementCache();
        QCOMPARE(testdataclass::source([&] { g.LoadGeneric(QStringLiteral("G2")); }),
                 QStringLiteral("clsGeneric:LoadGeneric Method"));
        QCOMPARE(g.GenericName(), QStringLiteral("AMOXYCILLIN"));  // not cleared by a failure
    }
};

INV_TEST_MAIN(TestItemMaster)
#include "tst_itemmaster.moc"
