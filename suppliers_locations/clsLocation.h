#pragma once
// One location (department) of the hospital: a row of tbInvLocation. The
// location editor creates and changes rows through it; the item-at-location
// record and the transfer screens load one to show its name and flags.
//
//   clsLocation location;
//   location.ActiveConnection = &db;
//   if (location.LoadLocation("19"))
//       txtTarget->setText(location.Description);
//
//   clsLocation fresh;
//   fresh.ActiveConnection = &db;
//   fresh.Code = "New";                 // or empty: a location not stored yet
//   fresh.Description = "PHARMACY";
//   fresh.IsWareHouse = 0;              // 0: it IS a warehouse
//   fresh.Update();                     // fresh.Code now holds the new id ("13")
//
// The two warehouse flags are inverted as the table keeps them: 0 means the
// location is a warehouse (a dispensing area), 1 that it is not. Two sites
// carry more: at "KRTA" the three inventory-day figures are read and
// written, at "ZEKTI" the load also gives the division's code and name.
// Elsewhere those members are neither read nor written.
//
// Update never touches InventoryType, WDCounter, LocationTypeID or
// BusinessTypeID: other screens own them.

#include "codetables/coderecord.h"

namespace locations {
// The location table as the code-table editor sees it.
inline const codetables::CodeTable Table{"clsLocation", "tbInvLocation", "LocationID", "Location", "Status",
                                         codetables::CodeTable::Text, 4};
}  // namespace locations

class clsLocation : public codetables::CodeRecord {
public:
    clsLocation() : CodeRecord(locations::Table) { Status = QStringLiteral("A"); }

    QString DivID;                 // DivisionID (site ZEKTI)
    bool AllowedForPO = false;     // AllowOrder
    qint16 isDispensingArea = 1;   // 0: it is a dispensing area
    qint16 IsWareHouse = 1;        // 0: it is a warehouse
    bool IsXantebPrice = false;    // the supply price formula
    double MarkUp = 0;
    QString Code;                  // LocationID; empty or "New" for a location not stored yet
    QString POPrefix;
    QString RRPrefix;
    bool ExcludePriceUpdate = false;
    double CeilingDays = 0;        // site KRTA
    double FloorDays = 0;          // site KRTA
    double LTDays = 0;             // site KRTA (column LTDay)
    QString DivName;               // the division's name (site ZEKTI)
    QString WDPrefix;
    // Description and Status come from CodeRecord; Status is "A" or "I".

    // Reads the location of `LocationID` (exactly as given) through the
    // site's load procedure; true when it exists. A missing location empties
    // Code and Description, sets Status "A" and both flags 1, and gives false.
    // Null columns read as empty text, 0, false, flags 1, Status "A". A
    // failure raises DataClassError ("clsLocation:LoadLocation Method").
    bool LoadLocation(const QString &LocationID);

    // Updates the row of Code or, when there is none (a new location),
    // inserts one under the next free id, which Code then holds. An empty
    // DivID keeps the division a stored row has ("0" on a new row). Runs in
    // one transaction. A failure shows the database's text and raises
    // DataClassError ("clsLocation:Update Method"); inside a caller's
    // transaction it reaches the caller as it is, for the caller to roll
    // back (and retry) before showing it.
    bool Update() override;

    bool loadListCode(const QString &code) override { return LoadLocation(code); }
    QString codeText() const override { return Code; }
    void setCodeText(const QString &code) override { Code = code; }
    bool isNewCode(const QString &code) const override { return code.trimmed().isEmpty(); }

private:
    QString writeRow(inv::Db &db) const;
};
