/*
 * Offers six reports of one location in a single dialog. Four variants fill work rows for the
 * session before their template prints, and two pass values alone. Small builders make the shared
 * shape, and the for-order variants replace parts of it. The form adds a status label around the
 * base dialog's OK and resets the period whenever a variant is applied.
 */
#include "reports/frmFormulary.h"

#include "app/fillers.h"
#include "app/modInventory.h"
#include "reports/reorderingreport.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>

namespace reports {

namespace {
const QString FormularyStart = QStringLiteral("dtpReportDate");
const QString FormularyEnd = QStringLiteral("dtEndDate");
// The whole period row, labels included. The constructor hides these controls by name and the
// undelivered orders variant lists them as shown, so a name changed here must also change in the
// spec.
const QStringList FormularyPeriodRow{QStringLiteral("lblPeriod"), FormularyStart, QStringLiteral("lblTo"), FormularyEnd};
constexpr short FormularyStockMode = 1, FormularyPriceMode = 2;

// The mode is captured by value because the fill runs long after this function has returned.
ReportVariant formularyFilled(const QString &name, const QString &caption, const QString &report, short mode)
{
    return {
        .name = name,
        .caption = caption,
        .report = report,
        .fill = [mode](inv::Db &db, const QString &session, const ReportRequest &r) {
            modInventory::worktables::formulary(db, session, r.locationId, mode);
        },
        .values = [](const ReportRequest &r, inv::Db &) { return QVariantList{r.locationName}; },
        .viewerCaption = caption,
        .closesBeforeViewer = true,
    };
}

ReportVariant forOrderVariant(const QString &name, const QString &caption, const QString &report)
{
    // Starts from the price list's shape and keeps its captions and its closing before the viewer.
    // The fill, the values and the group tree setting are replaced below.
    ReportVariant v = formularyFilled(name, caption, report, FormularyPriceMode);
    // Assigning a new fill drops the one set by formularyFilled, so the formulary rows must be
    // filled again here, in price mode, before the for-order rows. Both fills get the same session
    // and location.
    v.fill = [](inv::Db &db, const QString &session, const ReportRequest &r) {
        modInventory::worktables::formulary(db, session, r.locationId, FormularyPriceMode);
        fillForOrderReport(db, session, r.locationId);
    };
    // The scheme is read when the values are built, not when the variant is made, so a variant
    // created at program start still prints the current setting.
    v.values = [](const ReportRequest &r, inv::Db &) {
        return QVariantList{r.locationId, schemeLetter(modInventory::ROPScheme), r.locationName};
    };
    v.groupTree = false;
    return v;
}
}  // namespace

// Scheme 1 gives "A"; 0, 2 or any other number gives "B".
QString schemeLetter(long ropScheme) { return ropScheme == 1 ? QStringLiteral("A") : QStringLiteral("B"); }

ReportVariant formularyVariant()
{
    return formularyFilled(QStringLiteral("formulary"), QStringLiteral("Formulary Report"),
                           QStringLiteral("rptFormulary.rpt"), FormularyStockMode);
}

ReportVariant formularyPricesVariant()
{
    return formularyFilled(QStringLiteral("formularyPrices"), QStringLiteral("Price List by Formulary"),
                           QStringLiteral("rptFormularyPriceList.rpt"), FormularyPriceMode);
}

ReportVariant forOrderByGenericVariant()
{
    return forOrderVariant(QStringLiteral("byGeneric"), QStringLiteral("For Order Report by Generic"),
                           QStringLiteral("ForOrderByGeneric.rpt"));
}

ReportVariant forOrderByBrandVariant()
{
    return forOrderVariant(QStringLiteral("byBrand"), QStringLiteral("For Order Report by Brand"),
                           QStringLiteral("ForOrder.rpt"));
}

ReportVariant unprocessedRequisitionsVariant()
{
    // No fill is set, which also keeps the status label hidden in frmFormulary::OK.
    const QString caption = QStringLiteral("Unprocessed PR Report");
    return {
        .name = QStringLiteral("unservedRequisitions"),
        .caption = caption,
        .report = QStringLiteral("PRReport.rpt"),
        .values = [](const ReportRequest &r, inv::Db &) { return QVariantList{r.locationId, r.locationName}; },
        .groupTree = false,
        .viewerCaption = caption,
        .closesBeforeViewer = true,
    };
}

ReportVariant undeliveredOrdersVariant()
{
    const QString caption = QStringLiteral("Undelivered PO Report");
    // The one variant here that reads the two period pickers, hence the one that lists the period
    // row as shown.
    return {
        .name = QStringLiteral("undeliveredRequisitions"),
        .caption = caption,
        .report = QStringLiteral("POreport.rpt"),
        .shown = FormularyPeriodRow,
        .values = [](const ReportRequest &r, inv::Db &) {
            return QVariantList{r.locationId, r.locationName, mdy(r.date(FormularyStart)), mdy(r.date(FormularyEnd)),
                                r.hospitalName, r.hospitalAddress};
        },
        .groupTree = false,
        .viewerCaption = caption,
        .closesBeforeViewer = true,
    };
}

namespace {
// Built at program start from the names above, so it has to stay below them in this source file.
const DialogSpec FormularyDialogSpec{
    .caption = QStringLiteral("Formulary Report"),
    .pickers = {{FormularyStart, QStringLiteral("Report Period"), QStringLiteral("lblPeriod"), Picker::Day},
                {FormularyEnd, QStringLiteral("to"), QStringLiteral("lblTo"), Picker::Day}},
    .variants = {formularyVariant(), formularyPricesVariant(), forOrderByGenericVariant(), forOrderByBrandVariant(),
                 unprocessedRequisitionsVariant(), undeliveredOrdersVariant()},
};
}  // namespace

}  // namespace reports

frmFormulary::frmFormulary() : ReportDialog(reports::FormularyDialogSpec)
{
    // The base constructor has already created these controls from the spec. They start hidden,
    // since five of the six variants have no use for a period.
    for (const QString &name : reports::FormularyPeriodRow)
        findChild<QWidget *>(name)->hide();
    lblStatus = new QLabel(QStringLiteral("Initializing..."), this);
    lblStatus->hide();
    inv::nameControls({{lblStatus, "lblStatus"}});
    body()->addWidget(lblStatus, nextRow(), 0, 1, 3);
}

void frmFormulary::variantApplied()
{
    // Applying a variant puts both dates back to the server's date, so a period picked for an
    // earlier variant does not carry over.
    for (const QString &name : {reports::FormularyStart, reports::FormularyEnd})
        picker(name)->setDate(modInventory::ServerDate.date());
}

void frmFormulary::OK()
{
    // The price fills take a while on a large location: say so meanwhile.
    const bool priceFill = variantName() != QStringLiteral("formulary") && variant().fill;
    // For example, "byBrand" has a fill and shows the label; "formulary" has one too but is left
    // out by name; "unservedRequisitions" has none.
    lblStatus->setVisible(priceFill);
    // repaint() draws the label at once; otherwise the drawing would wait for the event loop, and
    // the fill could be over by then.
    if (priceFill)
        lblStatus->repaint();
    ReportDialog::OK();
    lblStatus->hide();
}

INV_REGISTER_FORM(frmFormulary);
