/*
 * Proposes new selling prices for an edited product and saves the product to the master.
 * proposePrices only computes; its result, passed to saveProduct, is used on the road that updates
 * the locations. saveProduct does its work in one transaction: it checks the barcode, fills a
 * clsItemMaster from the entry, calls its Update, and then writes the discount again with its own
 * statement. After that the road decides whether the fixed prices are copied to the item's
 * location rows or a price change is logged and applied.
 */
#include "products/productsave.h"

#include "app/documentchecks.h"
#include "app/formulas.h"
#include "app/modInventory.h"
#include "codetables/records.h"
#include "platform/db/transaction.h"
#include "platform/kit/values.h"
#include "products/clsItemMaster.h"
#include "suppliers_locations/clsSupplier.h"

#include <memory>

using inv::Db;

namespace products {

namespace {

// The code of the first row whose name is `name`; empty when none.
QString codeByName(Db &db, const char *sql, const QString &name)
{
    // An unknown name gives an empty code and raises nothing, so the save goes on with a blank.
    // The value is read by position, so the column's name in the statement does not matter.
    const inv::Row row = db.queryRow(QLatin1String(sql), {name});
    return row.columnCount() ? row.value(0).toString() : QString();
}

qint16 wholeOrZero(double value) { return value == 0 ? 0 : inv::CInt(value); }

// The record as the edit tab fills it; the discount on the plain road only.
void fillRecord(Db &db, clsItemMaster &item, const ProductEntry &e, Road road)
{
    // On the plain road the entry's flag is not copied, and WithMedicare stays as the new record
    // has it.
    if (road != Road::Plain)
        item.WithMedicare = e.withMedicare;
    item.ItemID = e.code;
    item.ItemName = e.name;
    item.ItemDesc = e.description;
    // The linked record carries just the id and no supplier row is read; the unit, classes,
    // category and group below are likewise filled with a code alone.
    auto supplier = std::make_shared<clsSupplier>();
    supplier->SupplierID = e.supplierId;
    item.setSupplier(supplier);
    item.Packing = inv::CInt(e.packing);
    item.MarkupIn = e.markupIn;
    item.MarkupOut = e.markupOut;
    item.ListCost = e.listCost;
    auto unit = std::make_shared<clsUnitOfMeasure>();
    unit->Code = wholeOrZero(e.unitCode);
    item.setUnitOfMeasure(unit);
    item.barcode = e.barcode;
    auto itemClass = std::make_shared<clsItemClass>();
    itemClass->Code = codeByName(db, "SELECT ItemClassificationID FROM tbInvClassification "
                                     "WHERE ItemClassificationName = ? LIMIT 1", e.className);
    item.setItemClass(itemClass);
    item.DownTime = e.downTime;
    item.ItemStatus = e.active ? 0 : 1;
    item.EndorseMedicine = e.endorse ? QStringLiteral("O") : QStringLiteral("X");
    item.AverageCost = e.averageCost;
    auto manufacturer = std::make_shared<clsSupplier>();
    manufacturer->SupplierID = e.manufacturerId;
    item.setManufacturer(manufacturer);
    item.SeniorCitizenDiscount = e.seniorDiscount;
    item.WithLotNumber = e.withLot;
    // The entry has one type and one category, and the choice decides which pair of fields takes
    // them. For a non-Medicare item MedicareType itself becomes N. If neither branch is taken,
    // these fields stay as the new record has them.
    if (e.medicare == ProductEntry::Medicare::Medicare) {
        item.MedicareType = e.medicareType;
        item.MedicareCategory = e.medicareCategory;
    } else if (e.medicare == ProductEntry::Medicare::NonMedicare) {
        item.MedicareType = QStringLiteral("N");
        item.NonMedicareType = e.medicareType;
        item.NonMedicareCategory = e.medicareCategory;
    }
    // Apostrophes in the code are stored as back-ticks.
    item.GLCode = e.glCode.trimmed().replace(QLatin1Char('\''), QLatin1Char('`'));
    item.ItemClassTag = e.classTag;
    auto subClass = std::make_shared<clsSubClass>();
    // COALESCE makes a Null id look the same as a name that is not found: both give an empty code.
    subClass->Code = codeByName(db, "SELECT COALESCE(SubClassID, '') AS SubClassID FROM tbInvSubClass "
                                    "WHERE SubClassDesc = ? LIMIT 1", e.subClassName);
    item.setClassSub(subClass);
    auto category = std::make_shared<clsCategory>();
    category->Code = codeByName(db, "SELECT COALESCE(CategoryID, '') AS CategoryID FROM tbInvCategory "
                                    "WHERE Category = ? LIMIT 1", e.categoryName.trimmed());
    item.setClassCategory(category);
    item.BrandName = e.brandName;
    item.WithByProduct = e.byProduct;
    auto group = std::make_shared<clsGroupType>();
    group->Code = wholeOrZero(e.groupCode);
    item.setGroupDescription(group);
    // Both figures are set, the one not chosen to 0: a discount of 10 percent gives amount 0 and
    // percent 10. On the other roads the discount is written by saveProduct's own statement alone.
    if (road == Road::Plain) {
        item.MacDiscAmount = inv::CStr(e.discount == ProductEntry::Discount::Amount ? e.discountValue : 0);
        item.MacDiscPercent = inv::CStr(e.discount == ProductEntry::Discount::Percent ? e.discountValue : 0);
        item.ExpiryDate = inv::FormatDate(e.discountExpiry);
    }
    item.FixedPrice = e.fixedPrice;
    item.FixedCharge = e.fixedCharge;
    item.FixedEmp = e.fixedEmp;
    item.OldItemID = e.oldItemId.trimmed();
    item.Quantity = e.quantity;
    item.Tavrosa = e.tavrosa;
    item.HMO = e.hmo;
    item.DOHCode = e.dohCode;
    item.IncludeInMasterRpt = e.includeInMaster;
    auto antibiotic = std::make_shared<clsAntibioticClass>();
    antibiotic->Code = codeByName(db, "SELECT AntibioticClassID FROM tbInvAntibioticClass "
                                      "WHERE AntibioticClass = ? LIMIT 1", e.antibioticName);
    item.setAntibioticClass(antibiotic);
    item.KitType().Code = codeByName(db, "SELECT KitID FROM tbInvKit WHERE Kit = ? LIMIT 1", e.kitName);
    item.WithContract = e.withContract;
    item.ContractDate = e.contractDate;
    // The pointers pair with e.drugInfo by position, so their order must match the order in which
    // the entry's texts are filled.
    QString *drug[10] = {&item.Indication, &item.Dosage, &item.SpecPrec, &item.AdvReac, &item.Interaction,
                         &item.Preg, &item.PrePostAdv, &item.Reconstitution, &item.Stability, &item.Storage};
    for (int i = 0; i < 10; ++i)
        *drug[i] = e.drugInfo[i];
    item.Prescription().Code = codeByName(db, "SELECT PrescriptionID FROM tbInvPrescriptionInMaster "
                                              "WHERE Prescription = ? LIMIT 1", e.prescriptionName);
}

}  // namespace

// Starts from the old prices and replaces only what a change calls for. With an old in-patient
// price of 100, a new list cost that brings the out-patient price to 110 also recomputes the
// in-patient one; if it comes to 90, the in-patient price stays at 100 unless its own mark-up
// changed. Changes are found by exact comparison, so the smallest difference counts.
Prices proposePrices(const ProductEntry &e, double oldListCost, double oldMarkupIn, double oldMarkupOut,
                     const Prices &old)
{
    using modInventory::ComputeSellingPrice;
    // Converted as in fillRecord, so the price is computed from the same packing that is stored.
    const short packing = inv::CInt(e.packing);
    auto priceIn = [&] {
        return ComputeSellingPrice(e.listCost, packing, e.markupIn, modInventory::InPatientRounding, false, {});
    };
    Prices proposed = old;
    if (e.listCost != oldListCost || e.markupOut != oldMarkupOut) {
        proposed.out =
            ComputeSellingPrice(e.listCost, packing, e.markupOut, modInventory::OutPatientRounding, false, {});
        if (proposed.out >= old.in)
            proposed.in = priceIn();
    }
    // May repeat the step above, with the same result, since priceIn works from the entry alone.
    if (e.markupIn != oldMarkupIn)
        proposed.in = priceIn();
    return proposed;
}

QString saveProduct(Db &db, const ProductEntry &e, Road road, const Prices &proposed, const QString &user)
{
    // Both discount options are read as the road reads them: the plain road
    // stores 0 for an option not chosen, the price road takes the value as an
    // amount unless it is a percent.
    const bool percent = e.discount == ProductEntry::Discount::Percent;
    // With a value of 50 and neither option chosen, the plain road stores amount 0, the others
    // amount 50.
    const bool amount = road == Road::Plain ? e.discount == ProductEntry::Discount::Amount : !percent;
    return inv::runInTransaction(db, [&] {
        // A barcode another workstation took since the box was left is refused,
        // not retried: running again would meet it again.
        const QString taken = modInventory::BarcodeTakenMessage(db, e.barcode.trimmed(), e.code.trimmed());
        // An empty message means the save may go on; the check stands before the first write.
        if (!taken.isEmpty())
            throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("frmBuildProduct"), taken);
        clsItemMaster item;
        item.ActiveConnection = &db;
        fillRecord(db, item, e, road);
        item.Update();
        // Read back from the record after Update and not taken from the entry; the statements
        // below and the caller use this code.
        const QString id = item.ItemID;
        // Runs after Update, so these rounded figures are the ones that stay. At most one of the
        // two is not 0, as percent and amount are never both true.
        db.exec(QStringLiteral("UPDATE tbInvMaster SET MacDiscAmount = ?, MacDiscPercent = ?, ExpiryDate = ? "
                               "WHERE ItemID = ?"),
                {inv::roundToScale(amount ? e.discountValue : 0, inv::MoneyScale),
                 inv::roundToScale(percent ? e.discountValue : 0, inv::PctScale), e.discountExpiry, id});
        // There is no location filter: the item's rows at all locations take the same fixed
        // prices.
        if (road == Road::Plain)
            db.exec(QStringLiteral("UPDATE tbInvent SET FixedPrice = ?, FixedCharge = ?, FixedEmp = ? WHERE ItemID = ?"),
                    {inv::roundToScale(e.fixedPrice, inv::MoneyScale), inv::roundToScale(e.fixedCharge, inv::MoneyScale),
                     inv::roundToScale(e.fixedEmp, inv::MoneyScale), id});
        if (road == Road::UpdateLocations) {
            // Filled by position with the out-patient figure before the in-patient one, for
            // mark-ups and prices alike. A swap would still compile.
            const MasterPriceChange change{id.trimmed(), e.markupOut, e.markupIn, e.packing, proposed.out, proposed.in,
                                           e.averageCost};
            const QDateTime now = db.queryRow(QStringLiteral("SELECT {now} AS Now")).dateTime(QStringLiteral("Now"));
            // Logged while the change is not yet applied, with the time taken from the database
            // instead of the workstation.
            logMasterPriceChange(db, change, now, user);
            applyMasterPriceChange(db, change);
        }
        return id;
    });
}

// Answers false, without raising an error, when no master row has the code.
bool changeItemSupplier(Db &db, const QString &itemId, const QString &supplierId)
{
    return inv::runInTransaction(db, [&] {
        return db.exec(QStringLiteral("UPDATE tbInvMaster SET SupplierID = ? WHERE ItemID = ?"),
                       {supplierId.trimmed(), itemId.trimmed()}) > 0;
    });
}

// PARACETAMOL with description 500MG gives "Save Item : PARACETAMOL/500MG"; the slash stays when
// the description is empty.
QString saveLogText(const ProductEntry &e)
{
    return QStringLiteral("Save Item : ") + e.name + QLatin1Char('/') + e.description;
}

}  // namespace products
