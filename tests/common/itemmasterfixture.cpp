/*
 * Fills a test database with the lookup rows an item record refers to, then with two products that
 * use them. The lookup tables come first and the products last, so the codes in a product row
 * already have their rows, apart from the class of G2. The date helper stands apart and touches no
 * database.
 */
#include "common/itemmasterfixture.h"

#include "common/testdb.h"

#include <QDate>
#include <QList>
#include <tuple>

namespace itemmasterfixture {

// Both parts are zero-padded, so 1 March 2024 gives "03/01/2024". The clock is read on each call,
// so calls on either side of midnight differ.
QString today() { return QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")); }

void seedReferences(inv::Db &db)
{
    // The first element alone spells out std::pair: it fixes the list's type, and the bare braces
    // after it convert to that type.
    for (const auto &[id, name] : {std::pair{"0001", "ZENITH"}, {"0002", "MAKER ONE"}, {"0003", "ACME"}, {"0004", "MAKER TWO"}})
        testdb::insertRow(db, QStringLiteral("tbInvSupplier"), {{"SupplierID", id}, {"SupplierName", name}, {"Status", "A"}});
    for (const auto &[id, name] : {std::pair{"C1", "DRUGS"}, {"C2", "SUPPLIES"}})
        testdb::insertRow(db, QStringLiteral("tbInvClassification"),
                          {{"ItemClassificationID", id}, {"ItemClassificationName", name}});
    for (const auto &[id, name] : {std::pair{3, "TABLET"}, {4, "BOTTLE"}})
        testdb::insertRow(db, QStringLiteral("tbInvUnitOfMeasure"), {{"UnitOfMeasureID", id}, {"UnitOfMeasure", name}});
    for (const auto &[id, name] : {std::pair{10, "MEDICINE"}, {11, "SUPPLY"}})
        testdb::insertRow(db, QStringLiteral("tbInvGroupType"), {{"GroupCode", id}, {"GroupDescription", name}});
    // Each entry gives the table, its code column and its name column.
    const QList<std::tuple<QString, QString, QString>> textTables = {
        {"tbInvCategory", "CategoryID", "Category"}, {"tbInvSubClass", "SubClassID", "SubClassDesc"},
        {"tbInvAntibioticClass", "AntibioticClassID", "AntibioticClass"}, {"tbInvKit", "KitID", "Kit"},
        {"tbInvPrescriptionInMaster", "PrescriptionID", "Prescription"}};
    // A name is its table plus its code, such as "tbInvKit 4", so a name taken from the wrong
    // table or row shows at once.
    for (const auto &[table, code, name] : textTables)
        for (const QString &n : {QStringLiteral("4"), QStringLiteral("5")})
            testdb::insertRow(db, table, {{code, n}, {name, table + QLatin1Char(' ') + n}});
    testdb::insertRow(db, QStringLiteral("tbforClassification"),
                      {{"ClassificationID", "T1"}, {"ClassificationName", "PENICILLINS"}});
    testdb::insertRow(db, QStringLiteral("tbforGeneric"),
                      {{"GenericID", "G1"}, {"GenericName", "AMOXICILLIN"}, {"ClassificationID", "T1"}});
    // No tbforClassification row is seeded for T9, which gives the case of a generic whose class
    // cannot be found.
    testdb::insertRow(db, QStringLiteral("tbforGeneric"),
                      {{"GenericID", "G2"}, {"GenericName", "PARACETAMOL"}, {"ClassificationID", "T9"}});
    // ItemCategory and SubClass hold the CategoryID and SubClassID codes under other column names.
    const QVariantMap a{{"ItemID", "A"}, {"ItemName", "PRODUCT A"}, {"SupplierID", "0001"}, {"ManufacturerID", "0002"},
                        {"ItemClassificationID", "C1"}, {"UnitOfMeasureID", 3}, {"GroupCode", 10}, {"ItemCategory", "4"},
                        {"SubClass", "4"}, {"AntibioticClassID", "4"}, {"KitID", "4"}, {"PrescriptionID", "4"},
                        {"GenericID", "G1"}};
    // B differs from A in every column, so a value left over from A can be told apart.
    QVariantMap b{{"ItemID", "B"}, {"ItemName", "PRODUCT B"}, {"SupplierID", "0003"}, {"ManufacturerID", "0004"},
                  {"ItemClassificationID", "C2"}, {"UnitOfMeasureID", 4}, {"GroupCode", 11}, {"ItemCategory", "5"},
                  {"SubClass", "5"}, {"AntibioticClassID", "5"}, {"KitID", "5"}, {"PrescriptionID", "5"},
                  {"GenericID", "G2"}};
    testdb::insertRow(db, QStringLiteral("tbInvMaster"), a);
    testdb::insertRow(db, QStringLiteral("tbInvMaster"), b);
}

}  // namespace itemmasterfixture
