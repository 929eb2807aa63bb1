#pragma once
// Location types and business types: two small code tables of the same
// shape (a text code holding a whole number, a description, a status) that
// the location editor offers in its two combo boxes. Their records and
// editors (locationtypeeditors.cpp) are one implementation given each table.
//
//   clsBusinessType type;
//   type.ActiveConnection = &db;
//   type.Code = "0";                 // a new business type
//   type.Description = "RETAIL";
//   type.Status = "A";
//   type.Update();                   // under the next free code

#include "codetables/coderecord.h"

namespace locations {
// Codes have at most 5 digits: the location editor's combo entries hold five.
inline const codetables::CodeTable LocationType{"clsLocationType", "tbInvLocationType", "LocationTypeID", "LocationType",
                                                "Status", codetables::CodeTable::Text, 5};
inline const codetables::CodeTable BusinessType{"clsBusinessType", "tbInvBusinessType", "BusinessTypeID", "BusinessType",
                                                "Status", codetables::CodeTable::Text, 5};
}  // namespace locations

// The records of the two tables load and save as every text-key code table
// does (a save that fails raises DataClassError "<class>:Update Method",
// carrying the failure's own text for the editor to show first).
class clsLocationType : public codetables::TextCodeRecord {
public:
    clsLocationType() : TextCodeRecord(locations::LocationType) {}
};

class clsBusinessType : public codetables::TextCodeRecord {
public:
    clsBusinessType() : TextCodeRecord(locations::BusinessType) {}
};
