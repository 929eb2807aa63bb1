#pragma once
// The expiring drugs of one location for a period, from one of three
// sources: the lines of posted receipts ("purchases"), the lines of posted
// transfers into the location ("transfers"), or the expiry entered with the
// latest count ("inventory"). The period is not checked; the printed title
// "Expiring Drugs From mm/dd/yyyy to mm/dd/yyyy" is also the viewer's
// caption.

#include "reports/reportdialog.h"

namespace reports {
ReportVariant expiringPurchasesVariant();
ReportVariant expiringTransfersVariant();
ReportVariant expiringInventoryVariant();
// The printed title of the period from `start` through `end`.
QString expiringTitle(const QDate &start, const QDate &end);

extern const DialogSpec ExpiringDrugsSpec;
}  // namespace reports

using frmExpiringDrugs = reports::ReportDialogOf<reports::ExpiringDrugsSpec>;
