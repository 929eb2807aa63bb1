#pragma once
// Opening and showing reports: the one road from the screens to the report
// engine. The program-wide current report and the procedures that open it,
// fill its parameter fields from the caller's values, print it and show it in
// viewer windows.

#include "platform/report/report.h"

#include <QString>
#include <QVariantList>
#include <memory>

namespace modInventory {

// The report the last OpenReport or OpenReportAndPrint opened; emptied when
// any viewer window closes and when the main window closes. A viewer keeps
// its own reference, so emptying the slot never disturbs an open viewer.
inline std::shared_ptr<inv::report::Report> CurrentReport;

// Opens the template at `path` into CurrentReport, gives it the hospital
// texts and the table locations, and fills its parameter fields in order
// from `values` (stopping at whichever runs out first). Throws AppError.
void OpenReport(QString path, const QVariantList &values);
// Opens like OpenReport, fills every parameter field (a value is needed for
// each), and prints at once, after the print dialog when `showDialog`.
void OpenReportAndPrint(const QString &path, bool showDialog, const QVariantList &values);
// Fills the parameter fields of one sub-report of CurrentReport.
void SetSubreportParameters(const QString &name, const QVariantList &values);
// A new viewer on CurrentReport: a child window of the main window (returns
// at once) or a modal window (returns when closed).
void ShowReportViewer(bool showGroupTree, const QString &caption);
void ShowReportViewerModal(bool showGroupTree, const QString &caption);
// The price-increase proof list of one location and period.
void ShowPriceIncreaseProofList(const QString &locationID, const QString &inOut, const QString &fromDate,
                                const QString &toDate, const QString &locationName);
void ReleaseCurrentReport();

// The location rewrite: "INVENTORY" in place of the text before the first
// point. A location without a point raises the invalid-argument error.
QString InventoryTableLocation(const QString &location);

}  // namespace modInventory
