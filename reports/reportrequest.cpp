/*
 * Turns a report variant and the request it serves into concrete choices: template, path, export
 * offer and viewer caption. Where a variant sets one of its choose callbacks, that wins over the
 * plain field, and the date helpers build periods whose end is exclusive.
 */
#include "reports/reportrequest.h"

#include <QFileInfo>

namespace reports {

QString ReportVariant::templateFor(const ReportRequest &request) const
{
    return chooseReport ? chooseReport(request) : report;
}

QString ReportVariant::templatePathFor(const ReportRequest &request) const
{
    const bool inProgramFolder = programFolderWhere && programFolderWhere(request.site());
    return (inProgramFolder ? QStringLiteral("\\") : QStringLiteral("\\Reports\\")) + templateFor(request);
}

QString ReportVariant::exportBaseFor(const ReportRequest &request) const
{
    if (!exportName.isEmpty())
        return exportName;
    // Drops the last extension alone: "rptA.v2.rpt" gives "rptA.v2".
    return QFileInfo(templateFor(request)).completeBaseName();
}

std::optional<ExportOffer> ReportVariant::exportFor(const ReportRequest &request) const
{
    // A set chooseExport has the last word: when it gives nothing, exportWhere is not asked.
    if (chooseExport)
        return chooseExport(request);
    if (exportWhere && exportWhere(request.site()))
        return ExportOffer{exportBaseFor(request)};
    return std::nullopt;
}

QString ReportVariant::viewerCaptionFor(const ReportRequest &request) const
{
    return chooseViewerCaption ? chooseViewerCaption(request) : viewerCaption;
}

bool everySite(const SiteProfile &) { return true; }

QString mdy(const QDate &day) { return day.toString(QStringLiteral("MM/dd/yyyy")); }
QString ymd(const QDate &day) { return day.toString(QStringLiteral("yyyy/MM/dd")); }

QDate monthStart(const QDate &day) { return QDate(day.year(), day.month(), 1); }
// Going back to the 1st before adding the month keeps the step exact: 31 January, 1 January, 1
// February.
QDate monthEnd(const QDate &day) { return monthStart(day).addMonths(1); }
QDate rangeEnd(const QDate &lastDay) { return lastDay.addDays(1); }

QString periodText(const QDate &start, const QDate &endExclusive)
{
    return mdy(start) + QStringLiteral(" to ") + mdy(endExclusive.addDays(-1));
}

QString periodCheck(const QDate &start, const QDate &end)
{
    // Equal dates pass.
    return start > end ? InvalidPeriodText : QString();
}

}  // namespace reports
