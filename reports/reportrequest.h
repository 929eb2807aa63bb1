#pragma once
// What a report dialog hands to the road that prints its report: the
// request (the criteria the user chose, as plain values) and the variant
// (which template, which values, which fill, where the export is offered).
// A dialog that serves several reports has one variant per report, named;
// the menu item names the variant it opens the dialog with.
//
//   const reports::ReportVariant Plain{
//       .name = "plain", .caption = "Master Inventory List", .report = "rptMasterInvList.rpt",
//       .values = [](const reports::ReportRequest &r, inv::Db &) {
//           return QVariantList{reports::periodText(r.date("start"), r.date("end")), r.locationName};
//       },
//       .viewerCaption = "Master Inventory List",
//   };

#include "app/siteprofile.h"
#include "platform/db/db.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace reports {

// The criteria of one report, read off the dialog when OK is pressed.
struct ReportRequest {
    QString locationId;    // the location box's tag
    QString locationName;  // the location box's text
    QMap<QString, QDate> dates;       // by picker name
    QMap<QString, QVariant> options;  // by control name: ticks (bool), texts and the tags of lists
    QMap<QString, QString> listTexts;  // by list name: the entry as shown
    SiteProfile siteProfile;
    QString hospitalName;
    QString hospitalAddress;
    QDateTime now;  // the clock at OK, for export file names

    const SiteProfile &site() const { return siteProfile; }
    QDate date(const QString &picker) const { return dates.value(picker); }
    bool ticked(const QString &control) const { return options.value(control).toBool(); }
    QString text(const QString &control) const { return options.value(control).toString(); }
    QString listText(const QString &list) const { return listTexts.value(list); }
};

using Values = std::function<QVariantList(const ReportRequest &, inv::Db &)>;

// An export the road offers: a spreadsheet (.xlsx) or the template's text
// export (.txt), before the viewer opens or after it.
enum class ExportKind { Workbook, Text };
struct ExportOffer {
    QString baseName;
    ExportKind kind = ExportKind::Workbook;
    bool afterViewer = false;
};

struct Subreport {
    QString name;
    Values values;
    // Filled only when the request asks for it; always when empty.
    std::function<bool(const ReportRequest &)> when{};
};

struct ReportVariant {
    QString name{};
    QString caption{};  // the dialog's caption under this variant
    QString report{};   // the template's file name under "\Reports\"
    // A template chosen by the request, in place of `report`.
    std::function<QString(const ReportRequest &)> chooseReport{};
    // Where the template lies in the program folder itself rather than in
    // its "\Reports\" folder; nowhere when empty.
    std::function<bool(const SiteProfile &)> programFolderWhere{};
    // The export file's base name; the template's when empty.
    QString exportName{};
    // Where the export is offered; nowhere when empty.
    std::function<bool(const SiteProfile &)> exportWhere{};
    // An export chosen by the request, in place of exportWhere and
    // exportName; none when it gives nothing.
    std::function<std::optional<ExportOffer>(const ReportRequest &)> chooseExport{};
    QStringList shown{};   // controls shown under this variant
    QStringList hidden{};  // controls hidden under this variant
    // The dialog's own check: the message that refuses, or empty.
    std::function<QString(const ReportRequest &)> check{};
    // Fills the work table for `session`; raises AppError. Runs in one
    // transaction, so a failure leaves the session's rows as they were; it
    // writes work rows only, so its commit does not wait for the disk.
    std::function<void(inv::Db &, const QString &session, const ReportRequest &)> fill{};
    Values values{};
    QList<Subreport> subreports{};
    bool groupTree = true;
    QString viewerCaption{};
    // A modal dialog goes before its viewer opens; a modeless one stays
    // until the viewer is open, so that a failure leaves it on screen.
    bool closesBeforeViewer = false;
    // The export is offered once the dialog has closed (with
    // closesBeforeViewer), not while it is still open.
    bool exportsAfterClosing = false;
    // A viewer caption built from the request, in place of `viewerCaption`.
    std::function<QString(const ReportRequest &)> chooseViewerCaption{};

    QString templateFor(const ReportRequest &request) const;
    // The template's path under the program folder: "\Reports\X.rpt" or "\X.rpt".
    QString templatePathFor(const ReportRequest &request) const;
    QString exportBaseFor(const ReportRequest &request) const;
    std::optional<ExportOffer> exportFor(const ReportRequest &request) const;
    QString viewerCaptionFor(const ReportRequest &request) const;
};

// Exports everywhere.
bool everySite(const SiteProfile &);

// ---- periods

inline const QString InvalidPeriodText = QStringLiteral("Invalid Report Period...");
// A target location that is the source, or none: refused with the critical
// icon wherever it is refused, as the transfer entry refuses it.
inline const QString InvalidTargetText = QStringLiteral("Invalid Target Location...");

// "mm/dd/yyyy" and "yyyy/mm/dd".
QString mdy(const QDate &day);
QString ymd(const QDate &day);

// The first day of the month of `day`.
QDate monthStart(const QDate &day);
// The first day of the month after the one of `day`: the exclusive end of a
// period whose last month is that one.
QDate monthEnd(const QDate &day);
// The day after a range's last day: its exclusive end.
QDate rangeEnd(const QDate &lastDay);
// The period text "mm/dd/yyyy to mm/dd/yyyy", from the start to the day
// before the exclusive end.
QString periodText(const QDate &start, const QDate &endExclusive);
// InvalidPeriodText when the start lies after the end, else empty.
QString periodCheck(const QDate &start, const QDate &end);

}  // namespace reports
