#pragma once
// The statement of sp_Inv_PRQuery, for the procedure and for measuring it
// bare: a location's requisition lines dated from `from` to `to` whose RIV
// number, code or description holds `search`, with "PO #" once a line is on
// an order and "RR #" once it is wholly ordered and every linked order line
// received (columns 5 and 8).

#include "platform/db/db.h"

namespace requisitions {

struct PRQueryStatement {
    QString sql;
    inv::Args args;
};

PRQueryStatement prQueryStatement(const QString &location, const QDate &from, const QDate &to, const QString &search);

}  // namespace requisitions
