#pragma once
// A requisition's two numbers: the record number (the highest plus one, a
// 32-bit integer) and the RIV number, the year, "-" and the hospital-wide
// yearly counter 'RIV' in five digits ("2027-00012"). Both are taken by the
// new-header save inside the saving transaction.

#include "platform/db/keys.h"

namespace requisitions {

extern const inv::CodeColumn RecordNumbers;
QString formatRequisitionNumber(int year, int counter);

}  // namespace requisitions
