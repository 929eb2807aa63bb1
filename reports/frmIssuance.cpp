/*
 * Reports what a source location issued over a period, in five variants of one dialog. The
 * variants check the period, choose the end date their template expects and build positional value
 * lists for the report and its "SUMMARY" or "IssuanceSummary" part. The form keeps the accepted
 * target's id in the target combo's tag and copies it into the request, where the by-target
 * variant reads it. Accepting a source must come before the target refill, which looks up the
 * source's tag.
 */
#include "reports/frmIssuance.h"

#include "app/combos.h"
#include "app/fillers.h"
#include "app/modInventory.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/hiddenkey.h"
#include "platform/msgbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace reports {

namespace {

const QString IssuedFrom = QStringLiteral("dtpPeriod_0");
const QString IssuedTo = QStringLiteral("dtpPeriod_1");
const QString IssuancesCaption = QStringLiteral("Summary of Issuances");

QDate first(const ReportRequest &r) { return r.date(IssuedFrom); }
QDate last(const ReportRequest &r) { return r.date(IssuedTo); }
// Switches the detailed variant to its expired form: template, fill, end date and sub-report all
// depend on it and must agree.
bool expiredForm(const ReportRequest &r) { return r.ticked(QStringLiteral("chkExpired")); }

// The end may not lie after today, nor the start after the end.
QString issuancePeriodCheck(const ReportRequest &r)
{
    // Tested before the order of the dates, so an end of tomorrow is refused whatever the start
    // is. Today is taken from the request's own clock.
    if (last(r) > r.now.date())
        return InvalidPeriodText;
    return periodCheck(first(r), last(r));
}

// L, S, the end as given (E or E+1), F, N, and P with the end itself.
QVariantList issuanceValues(const ReportRequest &r, const QDate &end)
{
    // The end passed in may be the day after the chosen one, but the printed period uses the
    // chosen end. For March 1 to 31 with an extended end, the third value is 04/01 while the text
    // still ends in 03/31.
    return {r.locationId, mdy(first(r)), mdy(end), issuanceTypeCode(r), r.locationName,
            mdy(first(r)) + QStringLiteral(" to ") + mdy(last(r))};
}

QVariantList summaryValues(const ReportRequest &r, const QDate &end)
{
    // The first four values of issuanceValues in the same order, without the location name and
    // period text.
    return {r.locationId, mdy(first(r)), mdy(end), issuanceTypeCode(r)};
}

// A summary to the day after the end, with its "SUMMARY" sub-report.
ReportVariant summaryToNextDay(const QString &name, const QString &caption, const QString &report)
{
    // Report and sub-report both get rangeEnd of the chosen end; change one and the other must
    // follow, or the summary would cover a different period from the lines.
    return {
        .name = name,
        .caption = caption,
        .report = report,
        .exportWhere = everySite,
        .check = issuancePeriodCheck,
        .values = [](const ReportRequest &r, inv::Db &) { return issuanceValues(r, rangeEnd(last(r))); },
        .subreports = {{QStringLiteral("SUMMARY"),
                        [](const ReportRequest &r, inv::Db &) { return summaryValues(r, rangeEnd(last(r))); }}},
        .viewerCaption = caption,
        .closesBeforeViewer = true,
    };
}

}  // namespace

QString issuanceTypeCode(const ReportRequest &r)
{
    // With neither button ticked the result is "A", which is also the case for a fresh form, where
    // optAll is set.
    if (r.ticked(QStringLiteral("optRetail")))
        return QStringLiteral("Y");
    if (r.ticked(QStringLiteral("optConsumption")))
        return QStringLiteral("N");
    return QStringLiteral("A");
}

// EXISTS gives a location once however many lines name it. Locations without a name are left out.
// The order matters to LoadTargetLoc, which takes the first row as the chosen target.
inv::Rows targetLocations(inv::Db &db, const QString &sourceId)
{
    // Receipts and returns name a supplier as the other party, not a location.
    // Each location is looked up among the source's lines to it (the index on
    // LocationID, TargetLocationID, SummaryCode), which stops at the first:
    // listing the source's other parties read every line of the source.
    return db.query(QStringLiteral("SELECT B.Location, B.LocationID FROM tbInvLocation B "
                                   "WHERE B.Location <> '' AND EXISTS (SELECT 1 FROM tbInvStockCard A "
                                   "WHERE A.LocationID = ? AND A.TargetLocationID = B.LocationID "
                                   "AND A.SummaryCode NOT IN ('PU', 'RS')) "
                                   "ORDER BY B.Location"),
                    {sourceId});
}

ReportVariant issuanceDetailedVariant()
{
    // Two forms in one variant. Each sub-report carries a condition as its third part, and the two
    // conditions are opposites, so exactly one of "SUMMARY" and "IssuanceSummary" applies to a
    // request.
    return {
        .name = QStringLiteral("detailed"),
        .caption = IssuancesCaption,
        .chooseReport = [](const ReportRequest &r) {
            return expiredForm(r) ? QStringLiteral("rptIssuance_Expired.rpt")
                                  : QStringLiteral("SummaryOfIssuancesDetailed.rpt");
        },
        .exportWhere = everySite,
        .check = issuancePeriodCheck,
        .fill = [](inv::Db &db, const QString &session, const ReportRequest &r) {
            // The expired template needs its work rows filled first; the ordinary form skips this
            // step.
            if (expiredForm(r))
                modInventory::worktables::issuance(db, session, r.locationId, first(r), rangeEnd(last(r)));
        },
        .values = [](const ReportRequest &r, inv::Db &) {
            // The two templates take different ends. With March 31 chosen, the expired form gets
            // April 1 and the ordinary form gets March 31. The sub-reports above and below follow
            // the same split.
            return issuanceValues(r, expiredForm(r) ? rangeEnd(last(r)) : last(r));
        },
        .subreports = {{QStringLiteral("SUMMARY"), [](const ReportRequest &r, inv::Db &) { return summaryValues(r, last(r)); },
                        [](const ReportRequest &r) { return !expiredForm(r); }},
                       {QStringLiteral("IssuanceSummary"),
                        [](const ReportRequest &r, inv::Db &) { return summaryValues(r, rangeEnd(last(r))); },
                        expiredForm}},
        .viewerCaption = IssuancesCaption,
        .closesBeforeViewer = true,
    };
}

ReportVariant issuanceByItemVariant()
{
    return summaryToNextDay(QStringLiteral("byItem"), QStringLiteral("Summary of Issuances By Item"),
                            QStringLiteral("SummaryOfIssuancesByItem.rpt"));
}

ReportVariant issuanceByClassVariant()
{
    return summaryToNextDay(QStringLiteral("byClass"), IssuancesCaption,
                            QStringLiteral("SummaryOfIssuancesClassification.rpt"));
}

ReportVariant issuanceByTargetVariant()
{
    // Takes the shared summary and replaces its check and both value lists; template, captions and
    // export rule stay as built.
    ReportVariant v = summaryToNextDay(QStringLiteral("byTargetLocation"), IssuancesCaption,
                                       QStringLiteral("SummaryOfIssuancesByItem_targetloc.rpt"));
    v.check = [](const ReportRequest &r) {
        const QString target = r.text(TargetOption);
        // An empty target means no location has been accepted in the target combo. This is tested
        // before the period, so a missing target is reported first.
        if (target.isEmpty() || target == r.locationId)
            return InvalidTargetText;
        return issuancePeriodCheck(r);
    };
    v.values = [](const ReportRequest &r, inv::Db &) {
        // The target id goes last, as the seventh value, after the six that the other summaries
        // pass.
        return issuanceValues(r, rangeEnd(last(r))) << r.text(TargetOption);
    };
    // Relies on summaryToNextDay having made one sub-report; first() needs a non-empty list. The
    // target id becomes the fifth value here.
    v.subreports.first().values = [](const ReportRequest &r, inv::Db &) {
        return summaryValues(r, rangeEnd(last(r))) << r.text(TargetOption);
    };
    return v;
}

ReportVariant physicalCountOldVariant()
{
    // closesBeforeViewer is not set here, unlike in the other four variants, and
    // frmIssuance::variantApplied uses that to tell them apart.
    return {
        .name = QStringLiteral("physicalCountOld"),
        .caption = QStringLiteral("Report Physical Count"),
        .report = QStringLiteral("rptPhysicalCountOldFormat.rpt"),
        .exportWhere = everySite,
        .check = issuancePeriodCheck,
        .values = [](const ReportRequest &r, inv::Db &) {
            // The dates are passed as dates, not as mdy text, and the end is the chosen day
            // itself.
            return QVariantList{r.locationId.trimmed(), first(r), last(r)};
        },
        .viewerCaption = QStringLiteral("Report Physical Count"),
    };
}

namespace {
const DialogSpec IssuanceSpec{
    .caption = IssuancesCaption,
    .pickers = {{IssuedFrom, QStringLiteral("Report Period"), QStringLiteral("Label1_0"), Picker::Day},
                {IssuedTo, QStringLiteral("to"), QStringLiteral("Label1_1"), Picker::Day}},
    .variants = {issuanceDetailedVariant(), issuanceByItemVariant(), issuanceByClassVariant(),
                 issuanceByTargetVariant(), physicalCountOldVariant()},
};
}  // namespace

}  // namespace reports

frmIssuance::frmIssuance() : ReportDialog(reports::IssuanceSpec)
{
    if (auto *label = findChild<QLabel *>(QStringLiteral("lblLocation")))
        label->setText(QStringLiteral("Source Location"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    lblTarget = new QLabel(QStringLiteral("Target Location"), this);
    cboTargetLocation = new QComboBox(this);
    // Typing is allowed, but NoInsert keeps typed text out of the list; checkTarget turns the text
    // into a location id.
    cboTargetLocation->setEditable(true);
    cboTargetLocation->setInsertPolicy(QComboBox::NoInsert);
    lblTarget->hide();
    cboTargetLocation->hide();

    Frame1 = new QGroupBox(this);
    Frame1->setFlat(true);
    Frame1->setStyleSheet(QStringLiteral("QGroupBox { border: none; } QRadioButton { color: red; font-weight: bold; }"));
    // Sharing Frame1 as parent makes the three buttons exclude one another.
    optAll = new QRadioButton(QStringLiteral("ALL"), Frame1);
    optRetail = new QRadioButton(QStringLiteral("Retail"), Frame1);
    optConsumption = new QRadioButton(QStringLiteral("Consumption"), Frame1);
    optAll->setChecked(true);
    auto *options = new QHBoxLayout(Frame1);
    for (QRadioButton *b : {optAll, optRetail, optConsumption})
        options->addWidget(b);
    Frame1->hide();

    chkExpired = new QCheckBox(QStringLiteral("Expired/Defective/Px Stocks"), this);

    // issuanceTypeCode and expiredForm ask for their ticks under these names, so a renamed control
    // must be renamed there too.
    inv::nameControls({{lblTarget, "Label1_3"}, {cboTargetLocation, "cboTargetLocation"}, {Frame1, "Frame1"},
                       {optAll, "optAll"}, {optRetail, "optRetail"}, {optConsumption, "optConsumption"},
                       {chkExpired, "chkExpired"}});

    const int row = nextRow();
    body()->addWidget(lblTarget, row, 0);
    body()->addWidget(cboTargetLocation, row, 1, 1, 2);
    body()->addWidget(Frame1, row + 1, 0, 1, 3);
    body()->addWidget(chkExpired, row + 2, 1, 1, 2);

    auto *targetChecks = new inv::FieldChecks(this);
    targetChecks->add(cboTargetLocation, [this] { return checkTarget(); });
    // Cancel is exempt so that a target the check refuses does not keep the user from leaving.
    targetChecks->exempt(cmdCancel);
}

void frmIssuance::startClean()
{
    // Every active location until the source is left.
    modInventory::LoadLocation(cboTargetLocation, false, false);
    // Text and tag are cleared together. An empty tag makes the by-target variant refuse to run
    // until a target is accepted.
    inv::setTag(cboTargetLocation, QString());
    cboTargetLocation->setEditText(QString());
}

// A first opening is not yet visible, so nothing is rejected then. The count sheet itself does not
// set closesBeforeViewer, so applying it again leaves the window open.
void frmIssuance::variantApplied()
{
    // A modal variant takes the place of the count sheet still open beside
    // the main window: it closes, and the opening starts again.
    if (variant().closesBeforeViewer && isVisible() && !isModal())
        reject();
}

// The flag can be ignored because LoadTargetLoc goes by the source's tag.
void frmIssuance::locationChecked(bool) { LoadTargetLoc(); }

void frmIssuance::LoadTargetLoc()
{
    const QString source = inv::tag(cboLocation);
    if (source.isEmpty())
        return;
    inv::Rows rows;
    // On a database error the message is shown and the target list stays untouched, because the
    // combo is changed only after the query has succeeded.
    try {
        rows = reports::targetLocations(modInventory::Conn(), source);
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return;
    }
    // With no rows the present list and choice remain; the code below needs at least one row for
    // first().
    if (rows.isEmpty())
        return;
    inv::bindCombo(cboTargetLocation, rows, QStringLiteral("Location"));
    cboTargetLocation->setCurrentIndex(0);
    cboTargetLocation->setEditText(rows.first().text(QStringLiteral("Location")));
    // The tag has to be set along with the text, since request() passes on the tag and not what
    // the combo displays.
    inv::setTag(cboTargetLocation, rows.first().text(QStringLiteral("LocationID")));
}

bool frmIssuance::checkTarget()
{
    QString id;
    bool stockKeeping = false;
    if (!modInventory::ValidateLocation(cboTargetLocation->currentText(), id, stockKeeping, false)) {
        // Dropping the tag keeps an earlier accepted id from being reported under text that no
        // longer matches it.
        inv::setTag(cboTargetLocation, QString());
        return false;
    }
    // Stored before the comparison, so a target equal to the source stays in the tag, and the
    // by-target variant's own check refuses it as well.
    inv::setTag(cboTargetLocation, id);
    if (id == inv::tag(cboLocation)) {
        inv::MsgBox(reports::InvalidTargetText, QMessageBox::Ok, QMessageBox::Critical);
        return false;
    }
    return true;
}

reports::ReportRequest frmIssuance::request() const
{
    reports::ReportRequest r = ReportDialog::request();
    // Added whatever the variant; the by-target variant is the one that reads it.
    r.options.insert(reports::TargetOption, inv::tag(cboTargetLocation));
    return r;
}

INV_REGISTER_FORM(frmIssuance);
