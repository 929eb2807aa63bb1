#pragma once
// Reads back the .xlsx the report export writes, and exports a report as a
// user does: the viewer's Export button, the file name typed into the save
// dialog.
//
//   const QString path = workbook::exportFromViewer(viewer, dir.filePath("po.xlsx"));
//   QCOMPARE(workbook::lines(path).last(), "Remarks: DELIVER BEFORE NOON");

#include <QMap>
#include <QString>
#include <QStringList>

namespace inv::report {
class ReportViewer;
}

namespace workbook {

// The cells of the first sheet by reference ("A1"), numbers as written; the
// sheet's XML in `sheetXml` when given.
QMap<QString, QString> readSheet(const QString &xlsx, QString *sheetXml = nullptr);
// Each row of the first sheet up to its last, its cells from column A joined
// by " | " (empty cells kept between, none after the last); a blank row is "".
QStringList lines(const QString &xlsx);
// Presses the viewer's Export button and saves under `path` in the dialog;
// false when no dialog came.
bool exportFromViewer(inv::report::ReportViewer *viewer, const QString &path);

}  // namespace workbook
