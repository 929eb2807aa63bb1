#pragma once
// One division: a group of locations (tbInvDivision; each location keeps its
// division's code). Codes are text holding a whole number of at most four
// digits; a division is retired by its status, never deleted.
//
//   clsDivision division;
//   division.ActiveConnection = &db;
//   division.Code = "New";
//   division.Description = "NURSING SERVICES";
//   division.Status = "A";
//   division.Update();                 // inserted under the next free code

#include "codetables/coderecord.h"

namespace locations {
inline const codetables::CodeTable Division{"clsDivision", "tbInvDivision", "DivisionID", "DivisionName", "Status",
                                            codetables::CodeTable::Text, 4};
}  // namespace locations

class clsDivision : public codetables::CodeRecord {
public:
    clsDivision() : CodeRecord(locations::Division) { Status = QStringLiteral("A"); }

    QString Code;  // DivisionID; empty or "New" for a division not stored yet

    // Reads the division of `code` (exactly as given): true when it exists.
    // Otherwise the record is cleared (Status "A") and the answer is false. A
    // Null name reads as empty, a Null status as "A". A failure raises
    // DataClassError ("clsDivision:LoadDivision Method").
    bool LoadDivision(const QString &code);
    // Updates the row of Code or, when there is none, inserts a new division
    // under the next free code (Code is left as it was), in one transaction.
    // A failure shows the database's text and raises DataClassError
    // ("clsDivision:Update Method").
    bool Update() override;

    bool loadListCode(const QString &code) override { return LoadDivision(code); }
    QString codeText() const override { return Code; }
    void setCodeText(const QString &code) override { Code = code; }
    bool isNewCode(const QString &code) const override { return code.trimmed().isEmpty(); }
};
