#pragma once
// Reports over several locations ticked in a list: the summary of sales of
// the ticked locations or of all of them (variants "salesByLocation" and
// "salesAllLocations", one dialog), and a site's summary report of sales
// with its margins ("salesSummary"). The period is not checked, and
// nothing ticked prints an empty selection.
//
// frmConsolidatedClassification: a location's reordering report over the
// ticked classifications ("reordering"); OK waits for a tick.
//
// frmMasterInvConsolidated: the month's master inventory list of the
// ticked locations, by drug and non-drug ("drugAndNonDrug") or by
// classification ("allClassification"); OK waits for a tick.

#include "reports/reportdialog.h"

class QCheckBox;
class QGroupBox;
namespace inv {
class TickList;
}

namespace reports {
ReportVariant salesByLocationVariant();
ReportVariant salesAllLocationsVariant();
ReportVariant salesSummaryVariant();
ReportVariant reorderingVariant();
ReportVariant masterConsolidatedVariant();
ReportVariant masterConsolidatedPerClassVariant();

// The request's options a tick list gives: its ids each in apostrophes
// ('19','120'), their asterisk form (*19*,*120*), the ids as a list, and
// the names joined by " , ".
inline const QString QuotedIdsOption = QStringLiteral("quotedIds");
inline const QString AsteriskIdsOption = QStringLiteral("asteriskIds");
inline const QString IdsOption = QStringLiteral("ids");
inline const QString NamesOption = QStringLiteral("names");
// The stock-keeping active locations by name, as the lists offer them.
QString tickLocationsSql();
}  // namespace reports

// A report dialog whose criteria are ticks of one list.
class TickListDialog : public reports::ReportDialog {
    Q_OBJECT
public:
    TickListDialog(const reports::DialogSpec &spec, const QString &frameCaption, const char *listName);

    QGroupBox *fraList;
    inv::TickList *list;

    reports::ReportRequest request() const override;

protected:
    void showEvent(QShowEvent *event) override;
    // Refills the list; a failing query shows `calledFrom` and its text.
    void fillList(const QString &sql, const QString &calledFrom);
};

class frmConsolidated : public TickListDialog {
    Q_OBJECT
public:
    frmConsolidated();
    QCheckBox *chkAllLocations;

protected:
    void startClean() override;
};

class frmConsolidatedClassification : public TickListDialog {
    Q_OBJECT
public:
    frmConsolidatedClassification();
    void OK() override;

protected:
    void startClean() override;
    void variantApplied() override;
};

class frmMasterInvConsolidated : public TickListDialog {
    Q_OBJECT
public:
    frmMasterInvConsolidated();
    void OK() override;

protected:
    void startClean() override;
};
