#pragma once
// One purchase requisition as a record: its header and its lines, numbers as
// numbers, dates as dates, marks as bools. The entry screen fills one and
// hands it to saveRequisition; tests and tools build one directly:
//
//   requisitions::Requisition r;
//   r.date = QDateTime::currentDateTime();
//   r.locationId = "19";
//   r.requisitionerId = "U1";
//   r.lines.append({.itemId = "00001", .description = "AMOXIL 500", .packing = 10, .quantity = 4, .price1 = 25.5});
//   const qint32 record = requisitions::saveRequisition(db, r, {.userId = "U1"});
//
// The save runs in one transaction (joining the caller's): a new header
// takes the next record number and the year's next RIV number
// (requisitionnumbers.h); a saved one is claimed first, so a requisition
// deleted on another workstation is refused before any line is touched;
// then every line is written again, one addRequisitionLine each. Each
// line's values are checked before anything is written, with texts that
// name the line ("Line 2: the quantity must be above 0."), so a line that
// does not check refuses the whole save. (The screen leaves out lines
// without an item code.) A verification ("&Verify / Save" where the site
// approves requisitions) stamps Approvedby and ApprovedDate on the
// requisition just saved, new or not, in the same transaction. An edited
// justification keeps its apostrophes as backticks.

#include "platform/db/db.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace requisitions {

struct RequisitionLine {
    QString itemId;  // an item, or the GL code of a generic line
    QString description;
    double packing = 1;   // pieces per pack: a whole number from 1 to 32767
    double quantity = 0;  // packs requested, above 0
    int unitId = 0;
    QString unitName;  // read back with the line; the unit is saved by its id
    double price1 = 0;  // the cost of one pack
    double price2 = 0, price3 = 0, price4 = 0;
    double onHand = 0;          // B.O.H. at the requisition's location
    double monthlyAverage = 0;  // A.M.C.
    QDate lastDelivery;         // none: a null date
    double lastDeliveryQuantity = 0;
    bool generic = false;
    double leadTime = 0;  // DT
    double ssl = 0;
    QString remarks;
    // Saved where the site keeps them (RequisitionSave::consumptionFigures).
    double stockUsed = 0, interval = 0, consumption = 0, reorderLevel = 0;

    bool operator==(const RequisitionLine &) const = default;
};

struct Requisition {
    qint32 recordNumber = 0;  // 0: not saved yet
    QString number;           // the RIV number; a new one's comes from the save
    QDateTime date;
    QString locationId;
    QString locationName;  // read back with the header
    QString purpose;       // the justification
    QString requisitionerId;
    bool emergency = false;
    std::optional<bool> approved;  // read back: approved, disapproved, or neither yet
    QList<RequisitionLine> lines;

    bool operator==(const Requisition &) const = default;
};

// What a save does beyond the record.
struct RequisitionSave {
    QString userId;  // the one saving
    // The site approves requisitions: a new header carries the approval
    // mark (empty unless verifying).
    bool approvals = false;
    // The site keeps each line's four consumption figures.
    bool consumptionFigures = false;
    // A verification: the verifier's id, or "D" for a disapproval, stamped
    // with the time on the requisition saved.
    std::optional<QString> verification;
};

// The header of a saved requisition; none when it is not there.
std::optional<Requisition> readRequisitionHeader(inv::Db &db, qint32 recordNumber);
// Its lines in their order.
QList<RequisitionLine> readRequisitionLines(inv::Db &db, qint32 recordNumber);

// Saves the requisition with every line; returns its record number (the new
// one for a new requisition). Throws AppError, having kept nothing, for a
// line that does not check, a requisition gone from the database, or a
// location the saving user does not have (app/userlocations.h).
qint32 saveRequisition(inv::Db &db, const Requisition &requisition, const RequisitionSave &how);

// The save's statements, each inside the caller's transaction (the registry
// keeps their old names, sp_Inv_SaveRIVHeader_New, sp_Inv_SaveEditRIVHeader_New
// and sp_Inv_SaveRIVDetails, as adapters).
//
// A new header under the highest record number plus one and the year's next
// RIV number (requisitionnumbers.h), with the approval mark when one is
// given (stamped with the time); the header's record number and RIV number
// are ignored.
struct NewRequisition {
    qint32 recordNumber = 0;
    QString number;
};
NewRequisition addRequisitionHeader(inv::Db &db, const Requisition &header, const QString &userId, const QString &approval);
// The stored header rewritten from the record as given; false when it is gone.
bool updateRequisitionHeader(inv::Db &db, const Requisition &header, const QString &userId);
// One line under the next sequence number, as given (unchecked); a delivery
// on 1 January 1900 or before is stored as none, the four consumption
// figures only when asked.
void addRequisitionLine(inv::Db &db, qint32 recordNumber, const RequisitionLine &line, bool consumptionFigures);

// The item's average monthly consumption with the movement code at the
// location over its consumption period there (products::consumptionPeriod);
// none when the location does not keep the item.
std::optional<double> monthlyAverageConsumption(inv::Db &db, const QString &itemId, const QString &locationId,
                                                const QString &code);

// Deletes the requisition and its lines in one transaction (joining the
// caller's). A requisition with an order may be deleted; the order lines
// keep naming it.
void deleteRequisition(inv::Db &db, qint32 recordNumber);

}  // namespace requisitions
