/*
 * Loads and saves one product's row of tbInvMaster. LoadItem fills the members through readRow and
 * keeps the codes of the related records; each accessor turns its code into a record on first use,
 * through linked. Update goes the other way: it takes those codes from the records held, not from
 * the kept keys, so the records it needs must have been read or set before the call. ItemID steers
 * all of it: it lets LoadItem skip the query, decides between update and insert, and receives the
 * new code after an insert.
 */
#include "products/clsItemMaster.h"

#include "app/modErrorHandling.h"
#include "app/modInventory.h"
#include "app/siteprofile.h"
#include "platform/db/keys.h"
#include "platform/db/transaction.h"
#include "platform/kit/values.h"
#include "products/rowvalues.h"
#include "suppliers_locations/clsSupplier.h"

#include <QStringList>

using inv::AppError;
using inv::Args;
using inv::Db;
using namespace products;

namespace {

// The columns LoadItem reads, in the order of its statement: every column of
// tbInvMaster but IncludeInStatement and NetCost, which nothing reads back.
#define MASTER_COLUMNS(X)                                                                                     \
    X(ItemID) X(ItemName) X(ItemDesc) X(SupplierID) X(ManufacturerID) X(MarkupIn) X(MarkupOut) X(DownTime)    \
    X(ListCost) X(AverageCost) X(Packing) X(ItemClassificationID) X(ItemStatus) X(UnitOfMeasureID)            \
    X(GroupCode) X(ItemCategory) X(SubClass) X(AntibioticClassID) X(KitID) X(PrescriptionID) X(GenericID)     \
    X(barcode) X(OldItemID) X(GLCode) X(BrandName) X(DOHCode) X(MedicareType) X(NM_Medicaretype)              \
    X(MedicareCategory) X(NM_Medicarecategory) X(OralInject) X(ItemClass) X(IncludeInMasterRpt)               \
    X(IsSeniorDiscounted) X(WithLotNumber) X(WithByProduct) X(IsTavrosa) X(IsHMO) X(WithContract)             \
    X(ContractDate) X(FixedPrice) X(FixedCharge) X(FixedEmp) X(MacDiscAmount) X(MacDiscPercent) X(ExpiryDate) \
    X(MacQuantity) X(Freight) X(SalesTax) X(VAT) X(Indication) X(Dosage) X(SpecPrec) X(AdvReac)              \
    X(Interaction) X(Preg) X(PrePostAdv) X(Reconstitution) X(Stability) X(Storage)

// One list makes the enum, the names and, through them, the SELECT, so a column's index and its
// place in the row cannot drift apart. An added column still needs its own line in readRow and in
// reset.
#define AS_ENUM(name) col##name,
#define AS_NAME(name) #name,
enum MasterColumn { MASTER_COLUMNS(AS_ENUM) MasterColumnCount };
const char *const MasterColumnNames[] = {MASTER_COLUMNS(AS_NAME)};
#undef AS_ENUM
#undef AS_NAME
static_assert(std::size(MasterColumnNames) == MasterColumnCount);

// Built on the first call and kept. The names come from the fixed list above, so the item id is
// the one value that has to be bound.
const QString &selectStatement()
{
    static const QString sql = [] {
        QStringList names;
        for (const char *name : MasterColumnNames)
            names << QLatin1String(name);
        return QStringLiteral("SELECT %1 FROM tbInvMaster WHERE ItemID = ?").arg(names.join(QStringLiteral(", ")));
    }();
    return sql;
}

constexpr int MarkupScale = 5;  // mark-ups and list cost are read and written to 5 decimals
// Applied on writing only; readRow takes DownTime as stored.
constexpr int DownTimeScale = 2;

// A function rather than a constant, so a program left running past midnight gives new records the
// new date.
QString today() { return inv::FormatDate(QDate::currentDate()); }

// A 16-bit whole number; Null reads as 0, a value beyond 16 bits raises "Overflow".
qint16 wholeOf(const QVariant &value) { return value.isNull() ? 0 : inv::CInt(value); }

// A number held as text: its leading number, written as briefly as it goes.
QString numberTextOf(const QVariant &value) { return inv::CStr(inv::Val(value)); }

// Meant for use inside a catch. Being noreturn, it lets LoadItem and linked end there without a
// value to return.
[[noreturn]] void raiseAs(const QString &member)
{
    modErrorHandling::RaiseAppError(modErrorHandling::DataClassError, QStringLiteral("clsItemMaster:") + member);
}

// For values and results the save refuses. Update's own catch receives it and decides how it goes
// on to the caller.
AppError saveError(const QString &text)
{
    return AppError(AppError::DatabaseErrorNumber, QStringLiteral("clsItemMaster"), text);
}

// A date held as "mm/dd/yyyy" text, bound as a date; empty text is no date.
QVariant boundDate(const QString &text, const char *what)
{
    // A null of the date type, so the column is bound as Null instead of as some stand-by date.
    if (text.trimmed().isEmpty())
        return QVariant(QMetaType(QMetaType::QDate));
    const QDate date = inv::ParseDate(text);
    if (!date.isValid())
        throw saveError(QStringLiteral("The %1 \"%2\" is not a date (mm/dd/yyyy).").arg(QLatin1String(what), text));
    return date;
}

// A number held as text, bound as a number; empty text is 0.
QVariant boundNumber(const QString &text, int scale, const char *what)
{
    // Works on a copy, so the message below can quote the text as it was typed.
    QString plain = text.trimmed();
    if (plain.isEmpty())
        return 0.0;
    if (!inv::IsNumeric(plain))
        throw saveError(QStringLiteral("The %1 \"%2\" is not a number.").arg(QLatin1String(what), text));
    // The commas come out first because Val reads only the leading number: "1,250.5" gives 1250.5,
    // where Val alone would stop at 1.
    return inv::roundToScale(inv::Val(plain.remove(QLatin1Char(','))), scale);
}

// The linked record the save takes a code from: the caller has set it.
template <class Record>
const Record &heldRecord(const std::shared_ptr<Record> &held, const char *what)
{
    // Never loads the record itself; a null pointer means that neither the accessor nor the setter
    // was used since the last release.
    if (!held)
        throw saveError(QStringLiteral("The item has no %1 record to save its code from.").arg(QLatin1String(what)));
    return *held;
}

}  // namespace

// Beyond the plain defaults, a new record needs today as its expiry date, "X" in EndorseMedicine
// and "0" in the two discount texts.
clsItemMaster::clsItemMaster() { reset(); }

// The connection is the caller's and is only forgotten here. A linked record that someone else
// also holds outlives this one.
clsItemMaster::~clsItemMaster()
{
    ActiveConnection = nullptr;
    ReleaseLinkedRecords();
}

// ---------------------------------------------------------------- loading

bool clsItemMaster::LoadItem(const QString &itemId)
{
    // Nothing is read for the id already held, so changed members and linked records stay as they
    // are. To read the row afresh, load an empty id first, then this one.
    if (itemId == ItemID)
        return true;
    try {
        // The linked records belong to the former product's codes; kept, they would be handed out
        // for the new product and their codes saved into its row.
        ReleaseLinkedRecords();
        if (itemId.trimmed().isEmpty()) {
            reset();
            return true;
        }
        if (!ActiveConnection)
            throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("clsItemMaster"),
                           QStringLiteral("Operation is not allowed when the object is closed."));
        const inv::Row row = ActiveConnection->queryRow(selectStatement(), {itemId});
        // A row without columns means nothing matched. reset() empties ItemID too, so asking again
        // for the same id runs the query again.
        if (row.columnCount() == 0) {
            reset();
            return false;
        }
        readRow(row);
        return true;
    } catch (const AppError &) {
        raiseAs(QStringLiteral("LoadItem Method"));
    }
}

// Member by member in the statement's order, ItemID first; a value that does
// not fit stops the reading with the members before it set.
void clsItemMaster::readRow(const inv::Row &row)
{
    auto at = [&row](MasterColumn c) { return columnValue(row, c, MasterColumnNames[c]); };
    ItemID = textOf(at(colItemID));
    ItemName = textOf(at(colItemName));
    ItemDesc = textOf(at(colItemDesc));
    // Only the code is kept here and for the other linked records; no related table is read until
    // an accessor is called.
    supplierId = textOf(at(colSupplierID));
    manufacturerId = textOf(at(colManufacturerID));
    // A stored 12.3456789 is held as 12.34568.
    MarkupIn = inv::roundToScale(numberOf(at(colMarkupIn)), MarkupScale);
    MarkupOut = inv::roundToScale(numberOf(at(colMarkupOut)), MarkupScale);
    DownTime = numberOf(at(colDownTime));
    ListCost = inv::roundToScale(numberOf(at(colListCost)), MarkupScale);
    AverageCost = inv::roundToScale(numberOf(at(colAverageCost)), inv::MoneyScale);
    Packing = wholeOf(at(colPacking));
    itemClassId = textOf(at(colItemClassificationID));
    ItemStatus = wholeOf(at(colItemStatus));
    unitOfMeasureId = wholeOf(at(colUnitOfMeasureID));
    groupCode = wholeOf(at(colGroupCode));
    // Category and SubClass are also the keys ClassCategory() and ClassSub() load by. Changing
    // them once those records are held does not alter the records, and Update writes the records'
    // codes, not these texts.
    Category = textOf(at(colItemCategory));
    SubClass = textOf(at(colSubClass));
    antibioticClassId = textOf(at(colAntibioticClassID));
    kitId = textOf(at(colKitID));
    prescriptionId = textOf(at(colPrescriptionID));
    genericId = textOf(at(colGenericID));
    // A Null barcode or old code reads as "0", so the next save writes "0" where the Null was.
    // EndorseMedicine does the same with "X".
    barcode = textOf(at(colbarcode), QStringLiteral("0"));
    OldItemID = textOf(at(colOldItemID), QStringLiteral("0"));
    GLCode = textOf(at(colGLCode));
    BrandName = textOf(at(colBrandName));
    DOHCode = textOf(at(colDOHCode));
    MedicareType = textOf(at(colMedicareType));
    NonMedicareType = textOf(at(colNM_Medicaretype));
    MedicareCategory = textOf(at(colMedicareCategory));
    NonMedicareCategory = textOf(at(colNM_Medicarecategory));
    EndorseMedicine = textOf(at(colOralInject), QStringLiteral("X"));
    ItemClassTag = textOf(at(colItemClass));
    IncludeInMasterRpt = flagOf(at(colIncludeInMasterRpt));
    SeniorCitizenDiscount = flagOf(at(colIsSeniorDiscounted));
    WithLotNumber = flagOf(at(colWithLotNumber));
    WithByProduct = flagOf(at(colWithByProduct));
    Tavrosa = flagOf(at(colIsTavrosa));
    HMO = flagOf(at(colIsHMO));
    WithContract = flagOf(at(colWithContract));
    ContractDate = dateTextOf(at(colContractDate));
    FixedPrice = inv::roundToScale(numberOf(at(colFixedPrice)), inv::MoneyScale);
    FixedCharge = inv::roundToScale(numberOf(at(colFixedCharge)), inv::MoneyScale);
    FixedEmp = inv::roundToScale(numberOf(at(colFixedEmp)), inv::MoneyScale);
    MacDiscAmount = numberTextOf(at(colMacDiscAmount));
    MacDiscPercent = numberTextOf(at(colMacDiscPercent));
    // A Null expiry shows as today's date. Saving an existing item does not store that date, as
    // the update leaves ExpiryDate alone.
    const QVariant expiry = at(colExpiryDate);
    ExpiryDate = expiry.isNull() ? today() : dateTextOf(expiry);
    Quantity = numberOf(at(colMacQuantity));
    // Freight, SalesTax and VAT are read here but are not among the columns Update writes, so a
    // change to these members does not reach the table through it.
    Freight = numberOf(at(colFreight));
    SalesTax = numberOf(at(colSalesTax));
    VAT = wholeOf(at(colVAT));
    Indication = textOf(at(colIndication));
    Dosage = textOf(at(colDosage));
    SpecPrec = textOf(at(colSpecPrec));
    AdvReac = textOf(at(colAdvReac));
    Interaction = textOf(at(colInteraction));
    Preg = textOf(at(colPreg));
    PrePostAdv = textOf(at(colPrePostAdv));
    Reconstitution = textOf(at(colReconstitution));
    Stability = textOf(at(colStability));
    Storage = textOf(at(colStorage));
}

// A new record, and one whose load found nothing: every value a row gives
// goes back to its initial value, so nothing of the product shown before
// remains. The members no column feeds (ByProduct, WithMedicare, GroupCode1,
// GroupDescription1, PO) are the holder's and stay.
void clsItemMaster::reset()
{
    // Leaves the linked records alone: LoadItem releases them before it comes here, and a new
    // record has none.
    ItemID.clear();
    ItemName.clear();
    ItemDesc.clear();
    supplierId.clear();
    manufacturerId.clear();
    MarkupIn = MarkupOut = DownTime = ListCost = Freight = SalesTax = Quantity = 0;
    AverageCost = FixedPrice = FixedCharge = FixedEmp = 0;
    Packing = ItemStatus = VAT = 0;
    itemClassId.clear();
    unitOfMeasureId = groupCode = 0;
    Category.clear();
    SubClass.clear();
    antibioticClassId.clear();
    kitId.clear();
    prescriptionId.clear();
    genericId.clear();
    barcode.clear();
    OldItemID.clear();
    GLCode.clear();
    BrandName.clear();
    DOHCode.clear();
    MedicareType.clear();
    NonMedicareType.clear();
    MedicareCategory.clear();
    NonMedicareCategory.clear();
    EndorseMedicine = QStringLiteral("X");
    ItemClassTag.clear();
    IncludeInMasterRpt = SeniorCitizenDiscount = WithLotNumber = WithByProduct = Tavrosa = HMO = WithContract = false;
    ContractDate.clear();
    // The same text a Null discount gives through numberTextOf, so an empty record and a row
    // without discounts read alike.
    MacDiscAmount = MacDiscPercent = QStringLiteral("0");
    ExpiryDate = today();
    // The list holds pointers because the elements of an initializer list are constant copies;
    // clearing needs the members themselves.
    for (QString *text : {&Indication, &Dosage, &SpecPrec, &AdvReac, &Interaction, &Preg, &PrePostAdv,
                          &Reconstitution, &Stability, &Storage})
        text->clear();
}

// Gives up this record's share of each one. The next accessor call loads anew from the key held
// then, and references handed out earlier must not be used unless someone else still holds the
// record.
void clsItemMaster::ReleaseLinkedRecords()
{
    supplier.reset();
    manufacturer.reset();
    itemClass.reset();
    unitOfMeasure.reset();
    groupType.reset();
    generic.reset();
    category.reset();
    subClass.reset();
    antibioticClass.reset();
    kit.reset();
    prescription.reset();
}

// ---------------------------------------------------------------- linked records

// The held record, or a new one on the record's connection, loaded with its
// kept key (whatever the load answers) and held even when the load fails.
// A failure is raised under `source`, or passes as the load's own when there
// is none.
template <class Record, class Load>
Record &clsItemMaster::linked(std::shared_ptr<Record> &held, const char *source, Load load)
{
    // The key is not compared, so a held record is returned even if its code has changed since.
    // After a failed load the half-made record is what comes back, with no second try until it is
    // released or replaced.
    if (held)
        return *held;
    try {
        held = std::make_shared<Record>();
        // Copied when the record is made and before its load, which needs it; giving the item
        // another connection later does not reach the records already held.
        held->ActiveConnection = ActiveConnection;
        load(*held);
    } catch (const AppError &) {
        // A bare throw passes on the load's own error object with its number, source and kind
        // untouched.
        if (!source)
            throw;
        raiseAs(QLatin1String(source));
    }
    return *held;
}

clsSupplier &clsItemMaster::Supplier()
{
    return linked(supplier, "Supplier Property Get", [this](clsSupplier &r) { r.LoadSupplier(supplierId); });
}

// A manufacturer is looked up among the suppliers, under its own key, and held apart from the
// supplier even when both codes are the same.
clsSupplier &clsItemMaster::Manufacturer()
{
    return linked(manufacturer, nullptr, [this](clsSupplier &r) { r.LoadSupplier(manufacturerId); });
}

clsItemClass &clsItemMaster::ItemClass()
{
    return linked(itemClass, "ItemClass Property Get", [this](clsItemClass &r) { r.LoadItemClass(itemClassId); });
}

clsUnitOfMeasure &clsItemMaster::UnitOfMeasure()
{
    return linked(unitOfMeasure, nullptr, [this](clsUnitOfMeasure &r) { r.LoadUOM(unitOfMeasureId); });
}

// The group type's loader is also called LoadUOM, but the key here is groupCode, not the unit of
// measure.
clsGroupType &clsItemMaster::GroupDescription()
{
    return linked(groupType, nullptr, [this](clsGroupType &r) { r.LoadUOM(groupCode); });
}

// LoadGeneric's false is not passed on: a product without a generic gets a record with empty
// texts, not an error.
clsGeneric &clsItemMaster::Generic()
{
    return linked(generic, nullptr, [this](clsGeneric &r) { r.LoadGeneric(genericId); });
}

clsCategory &clsItemMaster::ClassCategory()
{
    return linked(category, "ClassCategory Property Get", [this](clsCategory &r) { r.Load(Category); });
}

clsSubClass &clsItemMaster::ClassSub()
{
    return linked(subClass, "ClassSub Property Get", [this](clsSubClass &r) { r.Load(SubClass); });
}

clsAntibioticClass &clsItemMaster::AntibioticClass()
{
    return linked(antibioticClass, "AntibioticClass Property Get",
                  [this](clsAntibioticClass &r) { r.Load(antibioticClassId); });
}

clsKit &clsItemMaster::KitType()
{
    return linked(kit, "KitType Property Get", [this](clsKit &r) { r.Load(kitId); });
}

clsPrescription &clsItemMaster::Prescription()
{
    return linked(prescription, "Prescription Property Get", [this](clsPrescription &r) { r.Load(prescriptionId); });
}

// The setters replace the held record and leave the kept key, such as supplierId, as it was. Since
// Update reads its codes from the records, setting one is how a product is given another supplier,
// class or unit. A null record makes the accessor load from the kept key again, and makes Update
// refuse if it needs that record.
void clsItemMaster::setSupplier(std::shared_ptr<clsSupplier> record) { supplier = std::move(record); }
void clsItemMaster::setManufacturer(std::shared_ptr<clsSupplier> record) { manufacturer = std::move(record); }
void clsItemMaster::setItemClass(std::shared_ptr<clsItemClass> record) { itemClass = std::move(record); }
void clsItemMaster::setUnitOfMeasure(std::shared_ptr<clsUnitOfMeasure> record) { unitOfMeasure = std::move(record); }
void clsItemMaster::setGroupDescription(std::shared_ptr<clsGroupType> record) { groupType = std::move(record); }
void clsItemMaster::setGeneric(std::shared_ptr<clsGeneric> record) { generic = std::move(record); }
void clsItemMaster::setClassCategory(std::shared_ptr<clsCategory> record) { category = std::move(record); }
void clsItemMaster::setClassSub(std::shared_ptr<clsSubClass> record) { subClass = std::move(record); }
void clsItemMaster::setAntibioticClass(std::shared_ptr<clsAntibioticClass> record) { antibioticClass = std::move(record); }

// ---------------------------------------------------------------- saving

// The row of ItemID, or a new row under the next free item code, in one
// transaction. Every value is bound: texts as held (the names, the
// description, the supplier codes and the health-department code of a new
// row trimmed), numbers at their columns' scales, flags as 1 or 0, dates as
// dates. The reference columns take the codes of the linked records held.
bool clsItemMaster::Update()
{
    // Inside a caller's transaction the failure goes up as it is (a retryable
    // one stays retryable) and the caller shows it once the work is rolled back.
    const bool joined = ActiveConnection && ActiveConnection->inTransaction();
    // joined has to be known before the work begins, because inside runInTransaction the
    // connection is in a transaction either way.
    try {
        if (!ActiveConnection)
            throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("clsItemMaster"),
                           QStringLiteral("Operation is not allowed when the object is closed."));
        Db &db = *ActiveConnection;
        // All ten codes are collected before anything is written, so a missing record stops the
        // save with the table untouched. The generic is not asked for, as its code is not written.
        const QString supplierCode = heldRecord(supplier, "supplier").SupplierID;
        // Trimmed here for both statements, while the supplier code is trimmed only for a new row.
        const QString manufacturerCode = heldRecord(manufacturer, "manufacturer").SupplierID.trimmed();
        const QString itemClassCode = heldRecord(itemClass, "classification").Code;
        const qint32 unitCode = heldRecord(unitOfMeasure, "unit of measure").Code;
        const QString subClassCode = heldRecord(subClass, "sub-class").Code;
        const QString categoryCode = heldRecord(category, "category").Code;
        const qint32 groupTypeCode = heldRecord(groupType, "group type").Code;
        const QString antibioticCode = heldRecord(antibioticClass, "antibiotic class").Code;
        const QString kitCode = heldRecord(kit, "kit type").Code;
        const QString prescriptionCode = heldRecord(prescription, "prescription").Code;
        // Dates and discounts are checked for every save, so a bad expiry text also stops the
        // update of an existing item, which does not write that column.
        const QVariant expiry = boundDate(ExpiryDate, "expiry date");
        const QVariant contract = boundDate(ContractDate, "contract date");
        const QVariant discountAmount = boundNumber(MacDiscAmount, inv::MoneyScale, "discount amount");
        const QVariant discountPercent = boundNumber(MacDiscPercent, inv::PctScale, "discount percentage");
        const bool masterReportChoice = site().choosesProductsForMasterReport;

        // Columns both statements write alike, in the order of the update.
        const QList<QPair<const char *, QVariant>> shared = {
            {"MarkupIn", inv::roundToScale(MarkupIn, MarkupScale)},
            {"MarkupOut", inv::roundToScale(MarkupOut, MarkupScale)},
            {"DownTime", inv::roundToScale(DownTime, DownTimeScale)},
            {"ListCost", inv::roundToScale(ListCost, MarkupScale)},
            {"ItemClassificationID", boundText(itemClassCode)},
            {"ItemStatus", ItemStatus},
            {"UnitOfMeasureID", unitCode},
            {"Packing", Packing},
            {"AverageCost", inv::roundToScale(AverageCost, inv::MoneyScale)},
            {"barcode", boundText(barcode)},
            {"OralInject", boundText(EndorseMedicine)},
            {"ManufacturerID", boundText(manufacturerCode)},
            {"IsSeniorDiscounted", SeniorCitizenDiscount},
            {"WithLotNumber", WithLotNumber},
            {"MedicareType", boundText(MedicareType)},
            {"MedicareCategory", boundText(MedicareCategory)},
            {"GLCode", boundText(GLCode)},
            {"ItemClass", boundText(ItemClassTag)},
            {"SubClass", boundText(subClassCode)},
            {"ItemCategory", boundText(categoryCode)},
            {"BrandName", boundText(BrandName)},
            {"WithByProduct", WithByProduct},
            {"GroupCode", groupTypeCode},
            {"FixedPrice", inv::roundToScale(FixedPrice, inv::MoneyScale)},
            {"FixedCharge", inv::roundToScale(FixedCharge, inv::MoneyScale)},
            {"FixedEmp", inv::roundToScale(FixedEmp, inv::MoneyScale)},
            {"OldItemID", boundText(OldItemID)},
            {"MacQuantity", inv::roundToScale(Quantity, inv::QtyScale)},
            {"IsTavrosa", Tavrosa},
            {"IsHMO", HMO},
            {"NM_Medicaretype", boundText(NonMedicareType)},
            {"NM_Medicarecategory", boundText(NonMedicareCategory)},
            {"AntibioticClassID", boundText(antibioticCode)},
            {"KitID", boundText(kitCode)},
            {"WithContract", WithContract},
            {"ContractDate", contract},
            {"Indication", boundText(Indication)},
            {"Dosage", boundText(Dosage)},
            {"SpecPrec", boundText(SpecPrec)},
            {"AdvReac", boundText(AdvReac)},
            {"Interaction", boundText(Interaction)},
            {"Preg", boundText(Preg)},
            {"PrePostAdv", boundText(PrePostAdv)},
            {"Reconstitution", boundText(Reconstitution)},
            {"Stability", boundText(Stability)},
            {"Storage", boundText(Storage)},
            {"PrescriptionID", boundText(prescriptionCode)},
        };

        // The check for the row, the new code and the write share one transaction. The work
        // returns the code the row is stored under.
        const QString saved = inv::runInTransaction(db, [&]() -> QString {
            QStringList columns;
            Args values;
            // Adds name and value together, so the nth placeholder takes the nth value. The names
            // are literals of this function; anything a user typed goes in as a bound value.
            auto add = [&](const char *column, const QVariant &value) {
                columns << QLatin1String(column);
                values << value;
            };
            // Decides between the two statements. A new record, whose ItemID is still empty, finds
            // no row and goes on to the insert.
            if (db.queryRow(QStringLiteral("SELECT ItemID FROM tbInvMaster WHERE ItemID = ?"), {ItemID}).columnCount()) {
                // Names and codes as held; the discount and its expiry are the product screen's to write.
                add("ItemName", boundText(ItemName));
                add("ItemDesc", boundText(ItemDesc));
                add("SupplierID", boundText(supplierCode));
                add("DOHCode", boundText(DOHCode));
                // The values must follow the order of the columns, with ItemID bound last for the
                // WHERE. Columns A and B, for instance, give "SET A = ?, B = ? WHERE ItemID = ?"
                // with three values.
                for (const auto &[column, value] : shared)
                    add(column, value);
                // Written by the code it was found by, blanks and all; an edit
                // that reaches no row is an error, never a quiet success.
                const int changed = db.exec(QStringLiteral("UPDATE tbInvMaster SET %1 = ? WHERE ItemID = ?")
                                                .arg(columns.join(QStringLiteral(" = ?, "))),
                                            values << ItemID);
                // More than one changed row is refused as well. Thrown inside the work, the error
                // takes the change back with the rest.
                if (changed != 1)
                    throw saveError(QStringLiteral("The item \"%1\" was not saved: %2 rows changed.").arg(ItemID).arg(changed));
                // A statement of its own, run only at sites that choose products for the report;
                // elsewhere the stored flag stays as it is.
                if (masterReportChoice)
                    db.exec(QStringLiteral("UPDATE tbInvMaster SET IncludeInMasterRpt = ? WHERE ItemID = ?"),
                            {IncludeInMasterRpt, ItemID});
                return ItemID;
            }
            // A code that names no row is never stored: the product gets the next free code.
            const QString code = inv::nextCode(db, inv::codes::Item);
            // Used for the row and returned below; an ItemID the caller had set is dropped in its
            // favour.
            add("ItemID", code);
            add("ItemName", boundText(ItemName.trimmed()));
            add("ItemDesc", boundText(ItemDesc.trimmed()));
            add("SupplierID", boundText(supplierCode.trimmed()));
            add("DOHCode", boundText(DOHCode.trimmed()));
            // Set once, for the new row. The update does not touch it and LoadItem does not read
            // it.
            add("IncludeInStatement", 1);
            add("MacDiscAmount", discountAmount);
            add("MacDiscPercent", discountPercent);
            add("ExpiryDate", expiry);
            for (const auto &[column, value] : shared)
                add(column, value);
            if (masterReportChoice)
                add("IncludeInMasterRpt", IncludeInMasterRpt);
            // The first placeholder stands in the text and the others are repeated: three columns
            // give "VALUES (?, ?, ?)".
            db.exec(QStringLiteral("INSERT INTO tbInvMaster (%1) VALUES (?%2)")
                        .arg(columns.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(columns.size() - 1)),
                    values);
            return code;
        });
        // Set only after the work has succeeded, so a failed insert leaves the record under its
        // former id. Loading the new code now reads nothing, so the members keep their blanks
        // although the new row holds the trimmed texts.
        ItemID = saved;
    } catch (const AppError &e) {
        // The kind is carried over so the owner of the outer transaction can still tell a
        // retryable failure; the number and source become this class's.
        if (joined)
            throw AppError(modErrorHandling::ObjectErrorBase + modErrorHandling::DataClassError, UpdateSource,
                           e.description(), e.kind());
        modErrorHandling::RaiseRefusedSave(UpdateSource + e.description(), e, true);
    }
    // A save that went through ends here too, so false does not mean that it failed.
    return false;
}
