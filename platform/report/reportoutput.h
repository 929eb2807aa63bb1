#pragma once
// Output of a filled report: drawing pages (screen, printer, PDF) and the
// exports to a spreadsheet and to plain text. Failures raise AppError.

#include "platform/report/reportdocument.h"

#include <QImage>

class QPainter;
class QPrinter;

namespace inv::report {

// Draws page `index` with the painter's origin at the paper's corner;
// `dotsPerPoint` is the device's resolution / 72.
void paintPage(QPainter &painter, const Document &doc, int index, double dotsPerPoint);

// The page as a picture at `dpi`, for the viewer and for checks.
QImage renderPage(const Document &doc, int index, double dpi);

// Prints the pages of the printer's range (all when none was chosen).
void printDocument(const Document &doc, QPrinter &printer);

void exportPdf(const Document &doc, const QString &path);
// The detail rows as one table: group values first, then the columns.
void exportXlsx(const Document &doc, const QString &path);
// The pages as monospaced text, one form feed between pages.
void exportText(const Document &doc, const QString &path);
QString pageText(const Document &doc, int index);

}  // namespace inv::report
