#pragma once
// Output of a filled report: drawing pages (screen, printer, PDF) and the
// exports to a spreadsheet and to plain text. Failures raise AppError.

#include "platform/report/reportdocument.h"

#include <QFont>
#include <QImage>
#include <array>

class QPainter;
class QPrinter;

namespace inv::report {

// The font of a report text; `scale` turns its points into the device's.
QFont reportFont(const FontSpec &spec, double scale = 1.0);

// The width of a text in points (the sum of its characters' advances, which
// kerning can only narrow), and a text broken into lines no wider than
// `room` points: at blanks, and within a word too long for a line.
double textWidth(const FontSpec &font, const QString &text);
QStringList wrapText(const FontSpec &font, const QString &text, double room);
// The number of lines wrapText gives, without making them.
int wrappedLineCount(const FontSpec &font, const QString &text, double room);
// True when wrapText would give the text back as its one line.
bool fitsOnOneLine(const FontSpec &font, const QString &text, double room);

// fitsOnOneLine for the many texts of one font (the cells of a list), with
// the advances of the characters below 256 at hand.
class LineFit {
public:
    explicit LineFit(const FontSpec &font);
    bool fits(const QString &text, double room) const;

private:
    FontSpec font;
    std::array<double, 256> advance;
    double widest;
};

// Every item of page `index`, its detail rows written out, in the order laid out.
QVector<Item> pageItems(const Document &doc, int index);

// Draws page `index` with the painter's origin at the paper's corner;
// `dotsPerPoint` is the device's resolution / 72.
void paintPage(QPainter &painter, const Document &doc, int index, double dotsPerPoint);

// The page as a picture at `dpi`, for the viewer and for checks.
QImage renderPage(const Document &doc, int index, double dpi);

// Prints the pages of the printer's range (all when none was chosen).
void printDocument(const Document &doc, QPrinter &printer);

void exportPdf(const Document &doc, const QString &path);
// The report's title lines, then the detail rows as one table (group values
// first, then the columns) with group subtotals, the grand total and the
// texts of the group and report footers as rows, and each sub-report's
// table where it printed (its title lines, headings, rows and totals).
void exportXlsx(const Document &doc, const QString &path);
// The pages as monospaced text, one form feed between pages; or, when the
// template asks for it, only the detail rows as fixed-width or delimited text.
void exportText(const Document &doc, const QString &path);
QByteArray documentText(const Document &doc);
QString pageText(const Document &doc, int index);

}  // namespace inv::report
