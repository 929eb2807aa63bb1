#pragma once
// One product of the item master (a row of tbInvMaster, keyed by ItemID):
// its names, packing, costs, mark-ups, fixed prices, flags and drug
// information, and the reference records it points to (supplier,
// manufacturer, classification, unit of measure, group type, category,
// sub-class, antibiotic class, kit type, prescription type, generic), each
// made and loaded on its first read and dropped when another product is
// loaded. Screens make one record per product they look up: loading the
// product a record already holds reads nothing.
//
//   clsItemMaster item;
//   item.ActiveConnection = &db;
//   if (item.LoadItem(code))                 // or picks::product(item, typedText), productpicks.h
//       txtSupplier->setText(item.Supplier().SupplierName);
//
// Saving: a fresh record, filled by the product master, with each linked
// record's code set through its getter; Update inserts a new product under
// the next free code (which ItemID then holds) or rewrites the row of
// ItemID, in one transaction:
//
//   clsItemMaster item;
//   item.ActiveConnection = &db;
//   item.ItemID = QStringLiteral("New");
//   item.ItemName = txtName->text();
//   item.Supplier().SupplierID = supplierId;
//   item.UnitOfMeasure().Code = unitId;      // ... and the other eight
//   item.Update();
//
// Failures raise DataClassError ("An unknown error has occurred!") with the
// source "clsItemMaster:<member> ..." (LoadItem, Update, the getters); a
// failed save's error carries the failure's own text
// (modErrorHandling::RefusalText) for the screen to show first.

#include "codetables/records.h"
#include "platform/db/db.h"
#include "products/clsGeneric.h"

#include <QString>
#include <memory>

class clsSupplier;

class clsItemMaster {
public:
    clsItemMaster();
    ~clsItemMaster();
    clsItemMaster(const clsItemMaster &) = delete;
    clsItemMaster &operator=(const clsItemMaster &) = delete;

    // Members in the order of the record's slots. Texts hold what the row
    // holds, untrimmed; amounts (Currency) are kept to 4 decimals.
    QString Storage;
    QString Stability;
    QString Reconstitution;
    QString PrePostAdv;
    QString Preg;
    QString Interaction;
    QString AdvReac;
    QString SpecPrec;
    QString Dosage;
    QString Indication;
    QString NonMedicareType;      // NM_Medicaretype
    QString NonMedicareCategory;  // NM_Medicarecategory
    QString DOHCode;
    QString GLCode;
    qint16 ByProduct = 0;         // no column
    bool WithMedicare = false;    // no column; plays no part in the save
    QString MedicareType;
    QString MedicareCategory;
    bool WithLotNumber = false;
    bool SeniorCitizenDiscount = false;  // IsSeniorDiscounted

    clsSupplier &Manufacturer();  // by ManufacturerID
    void setManufacturer(std::shared_ptr<clsSupplier> record);
    clsGeneric &Generic();        // by GenericID
    void setGeneric(std::shared_ptr<clsGeneric> record);

    double AverageCost = 0;       // Currency
    double FixedPrice = 0;        // Currency
    QString EndorseMedicine;      // OralInject: "O" endorsement medicine, "X" otherwise

    clsGroupType &GroupDescription();  // by GroupCode
    void setGroupDescription(std::shared_ptr<clsGroupType> record);
    clsUnitOfMeasure &UnitOfMeasure(); // by UnitOfMeasureID
    void setUnitOfMeasure(std::shared_ptr<clsUnitOfMeasure> record);

    inv::Db *ActiveConnection = nullptr;

    QString barcode;
    QString OldItemID;
    double Quantity = 0;          // MacQuantity
    bool Tavrosa = false;         // IsTavrosa
    bool HMO = false;             // IsHMO

    // Writes the record (see the top of this file). Its answer is always false.
    // Called inside a transaction it joins it: a failure is raised under
    // UpdateSource with the database's own text and kind.
    bool Update();
    static inline const QString UpdateSource = QStringLiteral("clsItemMaster:Update Method");
    // True when the record holds the product `itemId` afterwards: at once,
    // with nothing read, when it holds that id already (letter case and
    // blanks count); a blank id resets the record and answers true; an id
    // without a row resets it and answers false. The id is looked up exactly
    // as given.
    bool LoadItem(const QString &itemId);

    qint16 VAT = 0;
    qint16 Packing = 0;
    qint16 ItemStatus = 0;        // 0 active, 1 inactive

    clsItemClass &ItemClass();    // by ItemClassificationID
    void setItemClass(std::shared_ptr<clsItemClass> record);

    double SalesTax = 0;
    double Freight = 0;
    double ListCost = 0;          // read rounded to 5 decimals
    double DownTime = 0;
    double MarkupOut = 0;         // read rounded to 5 decimals
    double MarkupIn = 0;          // read rounded to 5 decimals

    clsSupplier &Supplier();      // by SupplierID
    void setSupplier(std::shared_ptr<clsSupplier> record);

    std::shared_ptr<void> PO;     // kept for its holder, never read

    QString ItemDesc;
    QString ItemName;
    QString ItemID;

    QString ItemClassTag;         // ItemClass: "E" essential, "N" non-critical, "C" critical
    QString SubClass;             // the sub-class code ClassSub loads
    QString Category;             // ItemCategory, the code ClassCategory loads
    QString BrandName;

    clsCategory &ClassCategory();
    void setClassCategory(std::shared_ptr<clsCategory> record);
    clsSubClass &ClassSub();
    void setClassSub(std::shared_ptr<clsSubClass> record);
    clsAntibioticClass &AntibioticClass();  // by AntibioticClassID
    void setAntibioticClass(std::shared_ptr<clsAntibioticClass> record);
    clsKit &KitType();                      // by KitID
    clsPrescription &Prescription();        // by PrescriptionID

    QString GroupCode1;           // no column
    QString GroupDescription1;    // no column
    bool WithByProduct = false;
    QString MacDiscPercent;       // the number as its shortest text ("12.5", "0")
    QString MacDiscAmount;        // the same
    QString ExpiryDate;           // "mm/dd/yyyy"; today when the row has none
    double FixedCharge = 0;       // Currency
    double FixedEmp = 0;          // Currency
    bool IncludeInMasterRpt = false;  // stored at site YEP only
    bool WithContract = false;
    QString ContractDate;         // "mm/dd/yyyy", empty when none

private:
    void reset();
    void readRow(const inv::Row &row);
    void ReleaseLinkedRecords();
    template <class Record, class Load>
    Record &linked(std::shared_ptr<Record> &held, const char *source, Load load);

    // The ids the linked records load by (Category and SubClass are members).
    QString supplierId, manufacturerId, itemClassId, genericId, antibioticClassId, kitId, prescriptionId;
    qint16 unitOfMeasureId = 0;
    qint16 groupCode = 0;

    std::shared_ptr<clsSupplier> supplier, manufacturer;
    std::shared_ptr<clsItemClass> itemClass;
    std::shared_ptr<clsUnitOfMeasure> unitOfMeasure;
    std::shared_ptr<clsGroupType> groupType;
    std::shared_ptr<clsGeneric> generic;
    std::shared_ptr<clsCategory> category;
    std::shared_ptr<clsSubClass> subClass;
    std::shared_ptr<clsAntibioticClass> antibioticClass;
    std::shared_ptr<clsKit> kit;
    std::shared_ptr<clsPrescription> prescription;
};
