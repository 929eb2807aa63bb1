// The product master's save on the benchmark data set, for a product kept
// at ten locations: the plain save (record, discount, fixed prices of every
// location) and the save that updates the locations' prices (with one log
// row a location), each against the same statements run bare in one
// transaction straight through the client library (testbench::BareRead: each
// text prepared once, values bound, nothing of the program's layer; the
// Qt driver's statements cost more than the program's own, which keeps its
// statements prepared too). Every statement finds its rows by a key (the
// product by tbInvMaster's ItemID, its locations by tbInvent's index on
// ItemID, a code table's row among a few), so on PostgreSQL each is
// planned once, as the program's are: planning it for each run's values
// cost more than the statement. Medians of 50 saves. SQLite always; PostgreSQL too when
// INVENTORY_TEST_PG names a server.
// The price road's log was an insert a location, after reading the list
// cost and the locations' old prices (twelve statements for ten
// locations); it is one statement on both sides
// now, each row's old prices read where they lie. Quiet, --lines 250000,
// three runs: PostgreSQL 4.50-4.66 -> 1.98-2.28 ms (bare 1.36-1.52,
// ratios 1.30-1.54), SQLite 1.00 -> 0.53-0.60 ms (1.07-1.25). What stays
// above the bare side on PostgreSQL is one statement more, the
// transaction's id asked before its COMMIT (so that a COMMIT whose answer
// was lost can be settled: Db::commit); the rest, 0.5 to 0.7 ms over
// thirteen statements, is the program's own layer and the Qt driver's
// EXECUTE (its values written into the statement's text; the server's log
// shows each), against the C API's bound values.
//   bench_productsave [--lines N] [--keep FOLDER]

#include "common/bareread.h"
#include "common/benchdata.h"
#include "products/productsave.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace inv;
using testbench::BenchData;
using testbench::median;

namespace {

products::ProductEntry entry(int n, int run)
{
    products::ProductEntry e;
    e.code = BenchData::itemId(n);
    e.name = QStringLiteral("BENCH PRODUCT %1").arg(n);
    e.description = QStringLiteral("500MG TAB");
    e.supplierId = QStringLiteral("1");
    e.packing = 10;
    e.markupIn = 20 + run % 5;
    e.markupOut = 30;
    e.listCost = 50 + run;
    e.averageCost = 4.5;
    e.className = QStringLiteral("CLASS 1");
    e.categoryName = QStringLiteral("TABLETS");
    e.fixedPrice = 7;
    e.discountValue = 5;
    e.discountExpiry = QDate(2030, 1, 1);
    return e;
}

// The columns the record's update writes, in its order.
const QStringList MasterColumns{
    "ItemName", "ItemDesc", "SupplierID", "DOHCode", "MarkupIn", "MarkupOut", "DownTime", "ListCost",
    "ItemClassificationID", "ItemStatus", "UnitOfMeasureID", "Packing", "AverageCost", "barcode", "OralInject",
    "ManufacturerID", "IsSeniorDiscounted", "WithLotNumber", "MedicareType", "MedicareCategory", "GLCode", "ItemClass",
    "SubClass", "ItemCategory", "BrandName", "WithByProduct", "GroupCode", "FixedPrice", "FixedCharge", "FixedEmp",
    "OldItemID", "MacQuantity", "IsTavrosa", "IsHMO", "NM_Medicaretype", "NM_Medicarecategory", "AntibioticClassID",
    "KitID", "WithContract", "ContractDate", "Indication", "Dosage", "SpecPrec", "AdvReac", "Interaction", "Preg",
    "PrePostAdv", "Reconstitution", "Stability", "Storage", "PrescriptionID"};

const QStringList IntegerColumns{"ItemStatus", "UnitOfMeasureID", "Packing", "IsSeniorDiscounted", "WithLotNumber",
                                  "WithByProduct", "GroupCode", "IsTavrosa", "IsHMO", "WithContract"};
const QStringList NumberColumns{"MarkupIn", "MarkupOut", "DownTime", "ListCost", "AverageCost", "FixedPrice",
                                "FixedCharge", "FixedEmp", "MacQuantity"};

// The save's statements written out bare, in one transaction.
void bareSave(Db &db, testbench::BareRead &bare, const products::ProductEntry &e, bool updateLocations)
{
    bare.exec(db.engine() == Engine::SQLite ? "BEGIN IMMEDIATE" : "BEGIN");
    for (const auto &[sql, name] : {std::pair{"SELECT ItemClassificationID FROM tbInvClassification WHERE ItemClassificationName = ? LIMIT 1", e.className},
                                    {"SELECT SubClassID FROM tbInvSubClass WHERE SubClassDesc = ? LIMIT 1", e.subClassName},
                                    {"SELECT CategoryID FROM tbInvCategory WHERE Category = ? LIMIT 1", e.categoryName},
                                    {"SELECT AntibioticClassID FROM tbInvAntibioticClass WHERE AntibioticClass = ? LIMIT 1", e.antibioticName},
                                    {"SELECT KitID FROM tbInvKit WHERE Kit = ? LIMIT 1", e.kitName},
                                    {"SELECT PrescriptionID FROM tbInvPrescriptionInMaster WHERE Prescription = ? LIMIT 1", e.prescriptionName}})
        bare.run(QLatin1String(sql), {name});
    bare.run(QStringLiteral("SELECT ItemID FROM tbInvMaster WHERE ItemID = ?"), {e.code});
    Args values;
    for (const QString &column : MasterColumns) {
        if (IntegerColumns.contains(column))
            values << 0;
        else if (NumberColumns.contains(column))
            values << 1.5;
        else if (column == QLatin1String("ContractDate"))
            values << QVariant(QMetaType(QMetaType::QDate));
        else
            values << QStringLiteral("");  // texts are never Null
    }
    values[0] = e.name;
    bare.run(QStringLiteral("UPDATE tbInvMaster SET %1 = ? WHERE ItemID = ?").arg(MasterColumns.join(QStringLiteral(" = ?, "))),
             values << e.code);
    bare.run(QStringLiteral("UPDATE tbInvMaster SET MacDiscAmount = ?, MacDiscPercent = ?, ExpiryDate = ? WHERE ItemID = ?"),
             {0.0, e.discountValue, e.discountExpiry, e.code});
    if (!updateLocations) {
        bare.run(QStringLiteral("UPDATE tbInvent SET FixedPrice = ?, FixedCharge = ?, FixedEmp = ? WHERE ItemID = ?"),
                 {e.fixedPrice, e.fixedCharge, e.fixedEmp, e.code});
        bare.exec("COMMIT");
        return;
    }
    const QString now = bare.first(QStringLiteral("SELECT {now} AS Now"));
    const QString priced = QStringLiteral(
        "ItemID = ? AND LocationID NOT IN (SELECT LocationID FROM tbInvLocation WHERE ExcludePriceUpdate = 1)");
    // One log row a location, its old prices read where they lie.
    bare.run(QStringLiteral("INSERT INTO tbInvChangePrice (ChangeDate, UserID, Source, PriceKind, LocationID, ItemID, ListCost, "
                            "Packing, AverageCost, MarkupIn, MarkupOut, OldPriceIn, NewPriceIn, OldPriceOut, NewPriceOut) "
                            "SELECT ?, ?, 'M', 'B', LocationID, ?, (SELECT ListCost FROM tbInvMaster WHERE ItemID = ?), ?, ?, "
                            "?, ?, SellingPriceIn, ?, SellingPriceOut, ? FROM tbInvent WHERE ") + priced,
             {now, QStringLiteral("BENCH"), e.code, e.code, 10, e.averageCost, e.markupIn, e.markupOut, 70.0, 65.0, e.code});
    bare.run(QStringLiteral("UPDATE tbInvent SET Markup_Out = ?, Markup_In = ?, SellingPriceOut = ?, SellingPriceIn = ? WHERE ") +
                 priced,
             {e.markupOut, e.markupIn, 65.0, 70.0, e.code});
    bare.exec("COMMIT");
}

void bench(const char *label, Db &db, const BenchData &data)
{
    const int kept = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvent WHERE ItemID = ?"), {BenchData::itemId(0)}).toInt();
    std::printf("%s: %d products, each kept at %d locations\n", label, data.items, kept);
    testbench::BareRead bare(db);
    // Every statement finds its rows by a key, whose plan no value changes:
    // PostgreSQL plans each once, as the program's own statements are planned.
    if (db.engine() == Engine::PostgreSQL)
        bare.exec("SET plan_cache_mode = force_generic_plan");
    for (const bool updateLocations : {false, true}) {
        const products::Road road = updateLocations ? products::Road::UpdateLocations : products::Road::Plain;
        QVector<double> saves, bares;
        for (int run = 0; run < 50; ++run) {
            const int n = run * 37 % data.items;
            QElapsedTimer t;
            t.start();
            products::saveProduct(db, entry(n, run), road, {70, 65}, QStringLiteral("BENCH"));
            saves << t.nsecsElapsed() / 1e6;
            t.restart();
            bareSave(db, bare, entry((run * 41 + 7) % data.items, run), updateLocations);
            bares << t.nsecsElapsed() / 1e6;
        }
        std::printf("  %-18s save %.2f ms, bare statements %.2f ms, ratio %.2f (median of 50)\n",
                    updateLocations ? "update locations:" : "plain:", median(saves), median(bares),
                    median(saves) / median(bares));
    }
    std::fflush(stdout);
}

}  // namespace

const char *const Usage =
    "bench_productsave [--lines N] [--keep FOLDER]\n"
    "  The product master's save on the benchmark data set, for a product kept\n"
    "  at ten locations: the plain save (record, discount, fixed prices of every\n"
    "  location) and the save that updates the locations' prices (with one log\n"
    "  row a location), each against the same statements run bare in one\n"
    "  transaction. Medians of 50 saves. SQLite always; PostgreSQL too when\n"
    "  INVENTORY_TEST_PG names a server.\n";

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage, true))
        return 0;
    QApplication app(argc, argv);
    return testbench::runOnBenchData(argc, argv, bench);
}
