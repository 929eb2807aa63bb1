/*
 * Opens report templates, rewrites their table locations, fills their fields and prints or shows
 * them. The state between the calls is CurrentReport: OpenReport puts the report there,
 * SetSubreportParameters works on it, and a viewer is shown afterwards, so the calls must come in
 * that order. OpenReportAndPrint needs no viewer and prints the report itself.
 */
#include "app/reportopener.h"

#include "app/frmReportViewer.h"
#include "app/frmReportViewerModal.h"
#include "app/modInventory.h"
#include "platform/report/reporterrors.h"
#include "platform/waitcursor.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace modInventory {

using inv::AppError;
using inv::report::Report;

namespace {

const QString Source = QStringLiteral("modInventory");

std::shared_ptr<Report> openPrepared(const QString &path)
{
    auto report = Report::open(path);  // a failure leaves CurrentReport as it was
    CurrentReport = report;
    report->setText(0, HospitalName);
    report->setText(1, HospitalAddress);
    // The tables are read on the program's own connection: no separate
    // log-on, and no administrator password held by the program.
    for (int i = 0; i < report->tableCount(); ++i)
        report->setTableLocation(i, InventoryTableLocation(report->tableLocation(i)));
    return report;
}

// Fields in order from the values, until either runs out; the two supplier
// fields get their value with one blank appended.
void fillParameters(Report &report, const QVariantList &values)
{
    for (int i = 0; i < report.parameterCount() && i < values.size(); ++i) {
        const QString name = report.parameterName(i);
        // A supplier code "S01" reaches its field as "S01 "; the field names are compared with
        // exact case.
        const bool supplier = name == QLatin1String("{?@SupplierCode}") || name == QLatin1String("{?SupplierID}");
        report.setParameterValue(i, supplier ? QVariant(values[i].toString() + QLatin1Char(' ')) : values[i]);
    }
}

// A value for direct printing: a number field gets a whole number when the
// value reads as one (thousands commas allowed); anything else, and every
// value for a text field, is passed unchanged.
QVariant printValue(const Report &report, int field, const QVariant &value)
{
    if (report.parameterType(field) != inv::report::ParamType::Number)
        return value;
    // "1,234.6" matches, loses its comma and is passed on as 1235; "12A" does not match and goes
    // through as it came.
    static const QRegularExpression numeric(QStringLiteral("^[+-]?[\\d,]*\\.?\\d+$|^[+-]?[\\d,]+\\.?$"));
    const QString text = value.toString().trimmed();
    if (text.isEmpty() || !numeric.match(text).hasMatch())
        return value;
    QString plain = text;
    plain.remove(QLatin1Char(','));
    return qRound64(plain.toDouble());
}

}  // namespace

QString InventoryTableLocation(const QString &location)
{
    const int point = location.indexOf(QLatin1Char('.'));
    if (point < 0)
        throw AppError(inv::report::InvalidArgumentNumber, Source, QStringLiteral("Invalid procedure call or argument"));
    // "OLD.dbo.tbItem" becomes "INVENTORY.dbo.tbItem"; mid keeps the point itself.
    return QStringLiteral("INVENTORY") + location.mid(point);
}

void OpenReport(QString path, const QVariantList &values)
{
    auto report = openPrepared(path);
    fillParameters(*report, values);
}

void OpenReportAndPrint(const QString &path, bool showDialog, const QVariantList &values)
{
    auto report = openPrepared(path);
    // A non-empty list must cover every field: with three fields and two values, fields 0 and 1
    // are set and the third raises the error before anything prints. An empty list skips the
    // filling, and surplus values are ignored. By then CurrentReport already holds this report.
    if (!values.isEmpty())
        for (int i = 0; i < report->parameterCount(); ++i) {
            if (i >= values.size())
                throw AppError(inv::report::SubscriptOutOfRangeNumber, Source, QStringLiteral("Subscript out of range"));
            report->setParameterValue(i, printValue(*report, i, values[i]));
        }
    report->setMissingParametersAllowed(false);
    inv::WaitCursor wait;
    report->print(Conn(), showDialog);
}

void SetSubreportParameters(const QString &name, const QVariantList &values)
{
    // The slot is empty before the first report is opened and after a release, so this belongs
    // between opening and showing.
    if (!CurrentReport)
        throw AppError(inv::report::NoObjectNumber, Source, QStringLiteral("Object variable or With block variable not set"));
    // A sub-report has its own tables; openPrepared rewrote only those of the main report.
    Report &sub = CurrentReport->subreport(name);
    for (int i = 0; i < sub.tableCount(); ++i)
        sub.setTableLocation(i, InventoryTableLocation(sub.tableLocation(i)));
    fillParameters(sub, values);
}

void ShowReportViewer(bool showGroupTree, const QString &caption)
{
    // Until release() the unique_ptr deletes the viewer if Load throws; afterwards the window
    // outlives this call.
    auto viewer = std::make_unique<frmReportViewer>();
    viewer->ShowGroupTree = showGroupTree;
    viewer->setWindowTitle(caption);
    viewer->Load();
    viewer.release()->showInMainWindow();
}

void ShowReportViewerModal(bool showGroupTree, const QString &caption)
{
    frmReportViewerModal viewer;
    viewer.ShowGroupTree = showGroupTree;
    viewer.setWindowTitle(caption);
    viewer.Load();
    viewer.exec();
}

void ShowPriceIncreaseProofList(const QString &locationID, const QString &inOut, const QString &fromDate,
                                const QString &toDate, const QString &locationName)
{
    inv::WaitCursor wait;
    // The five values go to the template's fields by position, so their order must match the
    // template. If opening throws, no viewer is created.
    OpenReport(QCoreApplication::applicationDirPath() + QStringLiteral("\\reports\\rptPriceIncreaseProofList.rpt"),
               {locationID, inOut, fromDate.trimmed(), toDate.trimmed(), locationName});
    ShowReportViewer(false, QStringLiteral("Price Increase Prooflist"));
}

void ReleaseCurrentReport() { CurrentReport.reset(); }

}  // namespace modInventory
