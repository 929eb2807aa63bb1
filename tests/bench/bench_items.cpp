// The item records at hospital scale, on SQLite and (when INVENTORY_TEST_PG
// names a server) PostgreSQL:
//  1. clsItem.LoadItem for 1,000 random (item, location) pairs, a new record
//     each as the screens make them, against the bare indexed statement of
//     sp_Inv_SearchItem_In_Invent run straight through the client library
//     (testbench::BareRead: prepared once, values bound, the row read in its
//     stored types; no Qt driver, no row of the program's layer; on
//     PostgreSQL planned once, as the program plans a key looked up), the
//     pair's row found by tbInvent's key (LocationID, ItemID) on both engines
//     (target: within 1.2x). Both sides run the same statement, so no plan is
//     less: what the record adds is the program's layer around it, the whole
//     of the ratio above 1. The record reads the statement straight
//     (products::readItemAtLocation: no procedure registry, the statement
//     kept prepared, its one row's values by position, read as a row stream
//     reads a key looked up, through the client library on both engines:
//     on PostgreSQL, through the driver's kept statement before, 1.17 to
//     1.95 in seven quiet runs, 1.03 to 1.23 in four since); what is left
//     is making the row's QVariants and the record's members from them
//     (texts, the dates and the "mm/dd/yyyy" period the callers take).
//     Counted with callgrind (instructions, SQLite, --lines 250000, 10,000
//     look-ups of each side): the record took 1,255 million against the bare
//     statement's 646 million (1.94), of which naming the statement's 34
//     columns for each look-up 250 million, which it never asked for, and
//     hashing its long text to find the kept statement 93 million. A row
//     stream now names its columns when asked, and the cache finds the
//     statement last found by its text's storage: 893 million (1.38); wall
//     time, quiet, SQLite 1.17 to 1.20 in four runs (1.65 in the last
//     quiet table). What is left is making the record's members (its dates
//     through QDateTime: 9,000 instructions a look-up);
//  2. clsItemMaster.LoadItem of 1,000 random items with each of its eleven
//     linked records read once (the reference rows are added for the run in
//     a transaction that is rolled back, so the data set stays as it was).
//
//   bench_items [--lines N] [--keep FOLDER]
// --lines sets the size of the data set (default 5,000,000); --keep keeps
// the data sets and reuses them (see tests/common/benchdata.h).

#include "common/bareread.h"
#include "common/benchdata.h"
#include "products/clsItem.h"
#include "products/clsItemMaster.h"
#include "products/searchitem.h"
#include "suppliers_locations/clsSupplier.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>

using namespace inv;
using testbench::BenchData;
using testbench::median;

namespace {

constexpr int Lookups = 1000;
constexpr int Rounds = 9;

struct Pair {
    QString item, location;
};

QVector<Pair> randomPairs(const BenchData &data)
{
    QRandomGenerator rng(16);
    QVector<Pair> pairs;
    for (int n = 0; n < Lookups; ++n) {
        const int item = int(rng.bounded(data.items));
        pairs.append({BenchData::itemId(item),
                      BenchData::locationId(data.locationOf(item, int(rng.bounded(data.locationsPerItem))))});
    }
    return pairs;
}

void benchItemAtLocation(Db &db, const BenchData &data)
{
    const QVector<Pair> pairs = randomPairs(data);
    const QString &statement = products::searchItemInInventStatement(db);
    double checksum[2] = {0, 0};
    testbench::BareRead direct(db);
    // A key looked up: the plan is the same for any pair, so PostgreSQL
    // plans it once, as the program's look-up is planned.
    if (db.engine() == Engine::PostgreSQL)
        direct.exec("SET plan_cache_mode = force_generic_plan");
    const int onHand = db.query(statement, {pairs.first().item, pairs.first().location}).first().columnIndex(QStringLiteral("OnHand"));
    auto bare = [&] {
        for (const Pair &p : pairs)
            checksum[0] += direct.first(statement, {p.item, p.location}, onHand).toDouble();
    };
    auto record = [&] {
        for (const Pair &p : pairs) {
            clsItem item;
            item.ActiveConnection = &db;
            if (!item.LoadItem(p.item, p.location))
                throw AppError(0, QStringLiteral("bench"), QStringLiteral("pair not found"));
            checksum[1] += item.OnHand;
        }
    };
    bare();  // warm the caches and the prepared statement
    record();
    QVector<double> bareTimes, recordTimes;
    for (int round = 0; round < Rounds; ++round) {
        // Alternate which goes first, so neither always meets a warmer cache.
        for (int k = 0; k < 2; ++k) {
            const bool recordNow = (round + k) % 2 == 1;
            QElapsedTimer t;
            t.start();
            recordNow ? record() : bare();
            (recordNow ? recordTimes : bareTimes).append(t.nsecsElapsed() / 1e6);
        }
    }
    const double b = median(bareTimes), r = median(recordTimes);
    std::printf("  clsItem.LoadItem, %d random pairs: %.1f ms (%.0f us each); bare statement %.1f ms; "
                "ratio %.2f (target 1.2)%s\n",
                Lookups, r, r * 1000 / Lookups, b, r / b,
                checksum[0] == checksum[1] ? "" : "  ANSWERS DIFFER");
}

void benchItemMaster(Db &db, const BenchData &data)
{
    QRandomGenerator rng(17);
    QStringList items;
    for (int n = 0; n < Lookups; ++n)
        items << BenchData::itemId(int(rng.bounded(data.items)));

    Transaction t(db);  // rolled back: the data set stays as it was
    db.exec(QStringLiteral(
            "INSERT INTO tbInvSupplier (SupplierID, SupplierName, Status) VALUES ('BSUP1', 'BENCH SUPPLIER', 'A'), "
            "('BSUP2', 'BENCH MAKER', 'A')"));
    db.exec(QStringLiteral(
            "INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName) VALUES ('90', 'BENCH')"));
    db.exec(QStringLiteral("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES (90, 'BENCH')"));
    db.exec(QStringLiteral("INSERT INTO tbInvGroupType (GroupCode, GroupDescription) VALUES (90, 'BENCH')"));
    db.exec(QStringLiteral("INSERT INTO tbInvCategory (CategoryID, Category) VALUES ('90', 'BENCH')"));
    db.exec(QStringLiteral("INSERT INTO tbInvSubClass (SubClassID, SubClassDesc) VALUES ('90', 'BENCH')"));
    db.exec(QStringLiteral("INSERT INTO tbInvAntibioticClass (AntibioticClassID, AntibioticClass) VALUES ('90', 'BENCH')"));
    db.exec(QStringLiteral("INSERT INTO tbInvKit (KitID, Kit) VALUES ('90', 'BENCH')"));
    db.exec(QStringLiteral("INSERT INTO tbInvPrescriptionInMaster (PrescriptionID, Prescription) VALUES ('90', 'BENCH')"));
    db.exec(QStringLiteral("INSERT INTO tbforClassification (ClassificationID, ClassificationName) VALUES ('90', 'BENCH')"));
    db.exec(QStringLiteral("INSERT INTO tbforGeneric (GenericID, GenericName, ClassificationID) VALUES ('90', 'BENCH', '90')"));
    const InList sampled = inList(QStringLiteral("ItemID"), items);
    db.exec(QStringLiteral("UPDATE tbInvMaster SET SupplierID = 'BSUP1', ManufacturerID = 'BSUP2', ItemClassificationID = '90', "
                           "UnitOfMeasureID = 90, GroupCode = 90, ItemCategory = '90', SubClass = '90', "
                           "AntibioticClassID = '90', KitID = '90', PrescriptionID = '90', GenericID = '90' WHERE ")
                + sampled.sql,
            sampled.args);

    int named = 0;
    auto loadAll = [&](bool linked) {
        for (const QString &id : items) {
            clsItemMaster item;
            item.ActiveConnection = &db;
            item.LoadItem(id);
            if (!linked)
                continue;
            const QString names[] = {item.Supplier().SupplierName, item.Manufacturer().SupplierName,
                                     item.ItemClass().Description, item.UnitOfMeasure().Description,
                                     item.GroupDescription().Description, item.Generic().GenericName(),
                                     item.ClassCategory().Description, item.ClassSub().Description,
                                     item.AntibioticClass().Description, item.KitType().Description,
                                     item.Prescription().Description};
            for (const QString &n : names)
                named += !n.isEmpty();
        }
    };
    loadAll(true);
    if (named != 11 * Lookups)
        std::printf("  LINKED RECORDS MISSING: %d of %d named\n", named, 11 * Lookups);
    QVector<double> alone, withLinked;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        loadAll(false);
        alone.append(timer.nsecsElapsed() / 1e6);
        timer.restart();
        loadAll(true);
        withLinked.append(timer.nsecsElapsed() / 1e6);
    }
    const double a = median(alone), w = median(withLinked);
    std::printf("  clsItemMaster.LoadItem, %d random items: %.1f ms (%.0f us each); with its 11 linked records "
                "read once: %.1f ms (%.0f us each, %.0f us per linked record)\n",
                Lookups, a, a * 1000 / Lookups, w, w * 1000 / Lookups, (w - a) * 1000 / Lookups / 11);
}

void bench(const char *, Db &db, const BenchData &data)
{
    benchItemAtLocation(db, data);
    benchItemMaster(db, data);
}

}  // namespace

const char *const Usage =
    "bench_items [--lines N] [--keep FOLDER] [--only sqlite|postgres]\n  item-at-location and item-master loads against their bare statements\n";

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage, true))
        return 0;
    return testbench::runOnBenchData(argc, argv, bench);
}
