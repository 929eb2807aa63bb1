#pragma once
// The purchase-type list of the purchase reports (`cboTransType`): the
// types that receiving takes, each entry with its id out of sight. Its tag,
// the id of the entry shown, is taken again as the list is left and before
// OK runs. In the reports' purchase-type value, 0 stands for every type.

#include "reports/reportrequest.h"

class QComboBox;
class QWidget;

namespace reports {

// The list, named cboTransType, its tag kept as it is left.
QComboBox *addPurchaseTypeBox(QWidget *dialog);

// The numeric value of a tag as a whole number; 0 for an empty or a
// non-numeric tag.
int purchaseTypeOf(const QString &tag);

// The request's purchase type: 0 with `chkAll` ticked, else its list's tag.
int chosenPurchaseType(const ReportRequest &r);

}  // namespace reports
