/*
 * Defines report dialogs whose main criterion is a list of ticks, together with the report
 * variants they offer. A variant is a bundle of lambdas that choose the report, fill work tables
 * and build the parameter list, and they see the dialog only through a ReportRequest.
 * TickListDialog::request() is the link: it stores the ticks in that request in several forms, and
 * each lambda takes the form it needs. The derived dialogs refill their list in startClean(), and
 * two of them hold OK back until something is ticked.
 */
#include "reports/frmConsolidated.h"

#include "app/fillers.h"
#include "app/modInventory.h"
#include "app/combos.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/ticklist.h"
#include "reports/reorderingreport.h"
#include "platform/msgbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace reports {

namespace {

// These names serve both as the pickers' object names in the dialog specs and as the keys the
// variants read dates by, so the two uses cannot drift apart. The strings must stay above the
// specs further down: namespace constants in one source file are initialized from top to bottom,
// and the specs copy some of them while they are being built.
const QString SalesStart = QStringLiteral("dpStart");
const QString SalesEnd = QStringLiteral("dpEnd");
const QString SalesCaption = QStringLiteral("Summary of Sales");
const QString ReportMonth = QStringLiteral("dtpReportDate");
const QString MasterCaption = QStringLiteral("Master Inventory Consolidated");

QString start(const ReportRequest &r) { return mdy(r.date(SalesStart)); }
QString end(const ReportRequest &r) { return mdy(r.date(SalesEnd)); }

// Both sales variants come from here and differ in name only. The state of chkAllLocations, not
// the variant's name, picks the report, so either variant can print either one.
ReportVariant salesVariant(const QString &name)
{
    return {
        .name = name,
        .caption = SalesCaption,
        .chooseReport = [](const ReportRequest &r) {
            return r.ticked(QStringLiteral("chkAllLocations"))
                       ? QStringLiteral("SummaryOfSales_ConsolidatedAllLocations.rpt")
                       : QStringLiteral("SummaryOfSales_Consolidated.rpt");
        },
        .values = [](const ReportRequest &r, inv::Db &) {
            // Without a logged-in user the report gets an empty name instead of a null pointer
            // being followed.
            const QString user = modInventory::CurrentUser ? modInventory::CurrentUser->Employeename : QString();
            // The test must match the one in chooseReport, because the two reports take different
            // lists: four values for all locations, six for ticked ones, with the ids and names
            // placed between the dates and the user.
            if (r.ticked(QStringLiteral("chkAllLocations")))
                return QVariantList{start(r), end(r), user, r.hospitalName};
            return QVariantList{start(r), end(r), r.text(AsteriskIdsOption), r.text(NamesOption), user, r.hospitalName};
        },
        .groupTree = false,
        .viewerCaption = SalesCaption,
        .closesBeforeViewer = true,
    };
}

// M1, the first day of the picked month, and M2, the next month's.
QDate monthFirst(const ReportRequest &r) { return monthStart(r.date(ReportMonth)); }
QDate monthNext(const ReportRequest &r) { return monthEnd(r.date(ReportMonth)); }

// The two master reports share everything but name and report file. The ticked ids go to the work
// table as a list, under the session, while the report's own values are just the period text and
// the location names, so a change to the selection belongs in the fill step.
ReportVariant masterVariant(const QString &name, const QString &report)
{
    return {
        .name = name,
        .caption = MasterCaption,
        .report = report,
        .exportWhere = everySite,
        .fill = [](inv::Db &db, const QString &session, const ReportRequest &r) {
            modInventory::worktables::consolidatedMasterList(db, session, r.options.value(IdsOption).toStringList(),
                                                             monthFirst(r), monthNext(r));
        },
        .values = [](const ReportRequest &r, inv::Db &) {
            return QVariantList{periodText(monthFirst(r), monthNext(r)), r.text(NamesOption)};
        },
        .viewerCaption = QStringLiteral("Master Inventory List (Consolidated)"),
        .closesBeforeViewer = true,
    };
}

}  // namespace

QString tickLocationsSql()
{
    // A location drops out of the first test when both flags are 1; with 1 and 0, or 0 and 0, it
    // stays. Status IS NULL is spelled out because in SQL a comparison with NULL is neither true
    // nor false, and NOT does not change that, so rows without a status would otherwise be lost.
    return QStringLiteral("SELECT Location, LocationID FROM tbInvLocation WHERE (IsWareHouse = 0 OR isDispensingArea = 0) "
                          "AND (NOT Status = 'I' OR Status IS NULL) ORDER BY Location");
}

ReportVariant salesByLocationVariant() { return salesVariant(QStringLiteral("salesByLocation")); }
ReportVariant salesAllLocationsVariant() { return salesVariant(QStringLiteral("salesAllLocations")); }

ReportVariant salesSummaryVariant()
{
    return {
        .name = QStringLiteral("salesSummary"),
        .caption = QStringLiteral("Summary of Issuance"),
        .report = QStringLiteral("rptSummaryReportofSales.rpt"),
        .values = [](const ReportRequest &r, inv::Db &) {
            // The order differs from the other sales variants: ids and names come before the
            // dates, and the address is added at the end. chkAllLocations is not read here.
            return QVariantList{r.text(AsteriskIdsOption), r.text(NamesOption), start(r), end(r), r.hospitalName,
                                r.hospitalAddress};
        },
        .viewerCaption = QStringLiteral("Summary of Issuances"),
        .closesBeforeViewer = true,
    };
}

ReportVariant reorderingVariant()
{
    return {
        .name = QStringLiteral("reordering"),
        .caption = QStringLiteral("For Order Report"),
        .report = QStringLiteral("rptForOrder_KRTA.rpt"),
        .exportWhere = [](const SiteProfile &site) { return site.exportsReorderingReport; },
        .fill = [](inv::Db &db, const QString &session, const ReportRequest &r) {
            // The ticked classifications travel twice: as a plain list for filling the work data,
            // and in asterisk form among the values for the report itself. Both come from the same
            // request, so they agree.
            fillReorderingReport(db, session, r.locationId, r.options.value(IdsOption).toStringList());
        },
        .values = [](const ReportRequest &r, inv::Db &) {
            return QVariantList{r.locationId, r.text(AsteriskIdsOption), r.text(NamesOption), r.hospitalName,
                                r.hospitalAddress, r.locationName};
        },
        .viewerCaption = QStringLiteral("For Order Report"),
        .closesBeforeViewer = true,
    };
}

ReportVariant masterConsolidatedVariant()
{
    return masterVariant(QStringLiteral("drugAndNonDrug"), QStringLiteral("rptMasterInvConsolidated.rpt"));
}

ReportVariant masterConsolidatedPerClassVariant()
{
    return masterVariant(QStringLiteral("allClassification"),
                         QStringLiteral("rptMasterInvConsolidated_PerClassification.rpt"));
}

namespace {
// Building this spec calls the variant functions during static initialization, so whatever those
// functions copy at once must already exist. What their lambdas read is looked up later, when a
// report is run.
const DialogSpec ConsolidatedSalesSpec{
    .caption = QStringLiteral("Consolidate"),
    .pickers = {{SalesStart, QStringLiteral("From"), QStringLiteral("lblFrom"), Picker::Day},
                {SalesEnd, QStringLiteral("to"), QStringLiteral("lblTo"), Picker::Day}},
    .variants = {salesByLocationVariant(), salesAllLocationsVariant(), salesSummaryVariant()},
    .keyRules = false,
};
const DialogSpec ReorderingSpec{
    .caption = QStringLiteral("For Order Report"),
    .variants = {reorderingVariant()},
    .keyRules = false,
};
const DialogSpec MasterConsolidatedSpec{
    .caption = MasterCaption,
    .pickers = {{ReportMonth, QStringLiteral("Report Month:"), QStringLiteral("Label1"), Picker::Month}},
    .variants = {masterConsolidatedVariant(), masterConsolidatedPerClassVariant()},
    .keyRules = false,
};
}  // namespace

}  // namespace reports

// Builds the list in its frame on the next free grid row, so controls a derived constructor adds
// through nextRow() follow below it. The list name is a parameter because the dialogs list
// different things.
TickListDialog::TickListDialog(const reports::DialogSpec &spec, const QString &frameCaption, const char *listName)
    : ReportDialog(spec)
{
    // These dialogs choose their locations by ticks, not in the box.
    cboLocation->hide();
    if (auto *label = findChild<QLabel *>(QStringLiteral("lblLocation")))
        label->hide();
    fraList = new QGroupBox(frameCaption, this);
    list = new inv::TickList(fraList);
    list->setMinimumSize(inv::twips(4200), inv::twips(2400));
    auto *inside = new QVBoxLayout(fraList);
    inside->addWidget(list);
    inv::nameControls({{fraList, "fraList"}, {list, listName}});
    body()->addWidget(fraList, nextRow(), 0, 1, 3);
}

// The queries passed here select the display name first and the key second; a new one should keep
// that order. An error ends in a message, so the dialog stays open with whatever the list then
// holds.
void TickListDialog::fillList(const QString &sql, const QString &calledFrom)
{
    try {
        list->fill(modInventory::Conn(), sql);
    } catch (const inv::AppError &e) {
        inv::MsgBox(calledFrom + e.description());
    }
}

void TickListDialog::showEvent(QShowEvent *event)
{
    ReportDialog::showEvent(event);
    // Set after the base class has handled the event, so that the list is the last to ask for the
    // focus.
    list->setFocus();
}

// Extends the base request, which carries the dates, location and check boxes the variants also
// read. The ticks are read afresh on each call, so the result is a snapshot: ticks changed
// afterwards do not reach a request already taken.
reports::ReportRequest TickListDialog::request() const
{
    reports::ReportRequest r = ReportDialog::request();
    r.options.insert(reports::IdsOption, list->ids());
    r.options.insert(reports::QuotedIdsOption, list->quotedIds());
    r.options.insert(reports::AsteriskIdsOption, list->asteriskIds());
    r.options.insert(reports::NamesOption, list->names());
    return r;
}

frmConsolidated::frmConsolidated()
    : TickListDialog(reports::ConsolidatedSalesSpec, QStringLiteral("Select Locations"), "lstLocation")
{
    chkAllLocations = new QCheckBox(QStringLiteral("All Locations"), this);
    inv::nameControls({{chkAllLocations, "chkAllLocations"}});
    body()->addWidget(chkAllLocations, nextRow(), 0, 1, 3);
    // toggled, unlike clicked, is also emitted when code changes the box, so the list follows the
    // box either way.
    connect(chkAllLocations, &QCheckBox::toggled, this, [this](bool all) { list->setEnabled(!all); });
}

void frmConsolidated::startClean()
{
    // An earlier tick of All Locations may have left the list disabled.
    list->setEnabled(true);
    fillList(reports::tickLocationsSql(), QStringLiteral("Called from: Sub LoadLocation -"));
}

frmConsolidatedClassification::frmConsolidatedClassification()
    : TickListDialog(reports::ReorderingSpec, QStringLiteral("Select Classification"), "lstClassification")
{
    // The location box without its label, at the top.
    cboLocation->show();
}

void frmConsolidatedClassification::startClean()
{
    fillList(QStringLiteral("SELECT ItemClassificationName, ItemClassificationID FROM tbInvClassification "
                            "WHERE Status = 'A' ORDER BY ItemClassificationName"),
             QStringLiteral("Called from: Sub LoadClassification -"));
}

void frmConsolidatedClassification::variantApplied()
{
    // The user's own locations, the workstation's chosen also when it is
    // not one of them.
    modInventory::LoadLocation(cboLocation, false, true, false, false, true);
    // A tag means LoadLocation has already settled on a location. The lookup below is only for a
    // box left without one.
    if (!inv::tag(cboLocation).isEmpty())
        return;
    try {
        const QString name = modInventory::Conn()
                                 .scalar(QStringLiteral("SELECT Location FROM tbInvLocation WHERE LocationID = ?"),
                                         {modInventory::DefaultLocation})
                                 .toString();
        // With no name to show, the box stays as LoadLocation left it.
        if (name.isEmpty())
            return;
        // setEditText writes the text without needing a matching entry, which is why it can show a
        // location outside the user's own. The tag must be set along with it, since it carries the
        // id that the text alone does not give.
        cboLocation->setEditText(name);
        inv::setTag(cboLocation, modInventory::DefaultLocation);
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
    }
}

void frmConsolidatedClassification::OK()
{
    // Without a tick OK does nothing and shows no message; the dialog stays open and the base
    // class never starts the report, whose fill step would get an empty id list.
    if (list->ids().isEmpty())
        return;
    ReportDialog::OK();
}

frmMasterInvConsolidated::frmMasterInvConsolidated()
    : TickListDialog(reports::MasterConsolidatedSpec, QStringLiteral("Select Locations"), "lstLocation")
{
}

void frmMasterInvConsolidated::startClean()
{
    fillList(reports::tickLocationsSql(), QStringLiteral("Called from: Sub LoadLocation -"));
}

void frmMasterInvConsolidated::OK()
{
    // The same guard as for the classifications. frmConsolidated has none, so there an empty
    // selection goes through.
    if (list->ids().isEmpty())
        return;
    ReportDialog::OK();
}

INV_REGISTER_FORM(frmConsolidated);
INV_REGISTER_FORM(frmConsolidatedClassification);
INV_REGISTER_FORM(frmMasterInvConsolidated);
