#pragma once
// One term of payment (tbInvTerms): a code, a description such as the terms
// printed on a purchase order, a number of days and a status. The record
// only reads; rows are written by the terms editor alone. The supplier record
// and the purchase order hold one as their terms; a screen lets the user
// pick one with picks::terms (recordpicks.h).
//
//   clsTerms terms;
//   terms.ActiveConnection = &db;
//   terms.LoadTerms(po.TermsID);                    // 0: no terms, an empty record
//
// LoadTerms raises DataClassError ("clsTerms:LoadTerms Method") when the
// row cannot be read: the statement fails, its description is Null or its
// number of days does not fit 16 bits.

#include "platform/db/db.h"

#include <QString>

class clsTerms {
public:
    QString Status;                      // as stored; empty for a Null status
    // The connection LoadTerms reads on; the signed-in user's when none is set.
    inv::Db *ActiveConnection = nullptr;
    qint32 Code = 0;                     // 0: no terms
    qint16 NumberOfDays = 0;             // 0 for a Null
    QString Description;

    // Loads the term of `code`. True at once, with nothing read, when the
    // record holds that code already (a new record holds 0); code 0 clears
    // the record. False, the record cleared, when no row has the code. A
    // non-blank `description` finds the row of that description when no row
    // has the code.
    bool LoadTerms(qint32 code, const QString &description = {});

private:
    void clear();
};
