#pragma once
// Six reports of a location in one dialog, a variant each, named by the
// menu rows:
//   "formulary"               Formulary Report: the items with a generic by
//                             therapeutic class and generic, stock and value
//   "formularyPrices"         Price List by Formulary: those groups' prices
//   "byGeneric", "byBrand"    For Order Report by Generic / by Brand: the
//                             items with packs to order, as the chart has them
//   "unservedRequisitions"    Unprocessed PR Report: the unordered
//                             requisition lines
//   "undeliveredRequisitions" Undelivered PO Report: the order lines still
//                             open for receiving, over the period row
// The first four refill the formulary rows (stock mode for the first,
// price mode for the others; the for-order variants the for-order rows as
// well); the last two read the database through their templates. The
// period row shows for the last alone, both pickers at the server's date;
// the period is not checked.

#include "reports/reportdialog.h"

class QLabel;

namespace reports {
ReportVariant formularyVariant();
ReportVariant formularyPricesVariant();
ReportVariant forOrderByGenericVariant();
ReportVariant forOrderByBrandVariant();
ReportVariant unprocessedRequisitionsVariant();
ReportVariant undeliveredOrdersVariant();
// "A" names the minimum-stock scheme (ROPScheme 1), "B" any other.
QString schemeLetter(long ropScheme);
}  // namespace reports

class frmFormulary : public reports::ReportDialog {
    Q_OBJECT
public:
    frmFormulary();
    QLabel *lblStatus;  // "Initializing..." while a price fill runs
    void OK() override;

protected:
    void variantApplied() override;
};
