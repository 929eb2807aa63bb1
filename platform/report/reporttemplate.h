#pragma once
// Report templates: a small text format of ours, one file per report.
// resources/Reports/README.txt describes every section and option with an
// example; this header holds the parsed form.

#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

#include "platform/report/reportexpr.h"
#include "platform/report/reportsummary.h"

namespace inv::report {

enum class ParamType { Text, Number, Date, DateTime };
enum class Align { Left, Center, Right };

struct ParamDef {
    QString name;  // as declared, e.g. "{?@SupplierCode}"
    ParamType type = ParamType::Text;
};

struct ColumnDef {
    QString field;
    double width = 10;  // relative; also the column's width in characters for text exports
    Align align = Align::Left;
    bool wrap = false;  // long text continues on further lines instead of being cut
    QString format;
    QString heading;    // may hold {Field} and {?Param}
};

// One piece of a text line: literal text or a field to fill in.
struct Segment {
    enum Kind { Literal, Column, Param, Special, Aggregate } kind = Literal;
    QString text;    // literal, column, parameter ("{?X}") or special name; aggregate column
    QString format;
    Agg agg = Agg::Count;
};
using Segments = QVector<Segment>;

struct Style {
    bool bold = false;
    bool italic = false;
    bool shade = false;
    double size = 0;  // 0: the template's base size
};

// A total under a column: an aggregate of a field, or a formula's value.
struct TotalDef {
    QString column;
    Agg agg = Agg::Sum;
    QString formula;  // set: print this formula instead of an aggregate
};

struct BandLine {
    enum Kind { Text, Headings, Totals, Rule, Space, Barcode } kind = Text;
    Style style;
    Align align = Align::Left;
    Segments parts[3];     // text: left, centre, right (one part uses `align`)
    int partCount = 1;
    QVector<TotalDef> totals;
    double amount = 0;     // space in points; rule thickness; barcode height
    Expr when;             // set: the line prints only when this holds
};

struct Band {
    QVector<BandLine> lines;
    Expr hideWhen;          // set: the whole band is left out when this holds
    bool newPage = false;   // group header: each group starts a new page
    bool isEmpty() const { return lines.isEmpty(); }
};

struct GroupDef {
    QString field;
    Band header, footer;
};

struct FormulaDef {
    QString name;
    Expr expr;
    bool perGroup = false;  // reads aggregates: evaluated where it is printed
};

// One column per value of a field: the rows are summed into the cells of
// their key (the [detail] columns) and of their `across` value.
struct CrossTab {
    QString across;           // field whose values become columns
    QStringList values;       // fixed column values, in order; empty: those found, sorted
    Segments heading;         // heading of each column, from the fields of its first row
    ColumnDef cell;           // the summed field, its width, alignment and format
    QString totalHeading;     // non-empty: a row-total column with this heading
};

enum class TextExport { Pages, Fixed, Delimited };

// Where a sub-report prints in its main report.
enum class Placement { BeforeReportFooter, AfterReportFooter, GroupFooter };

struct Template {
    QString name;  // the file's base name, or the sub-report's name
    QString title;
    QPageSize paper = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double margins[4] = {12, 12, 12, 12};  // millimetres: top, right, bottom, left
    double fontSize = 8;
    double gap = 6;         // points of blank between neighbouring columns
    QString textSlots[2] = {QStringLiteral("HospitalName"), QStringLiteral("HospitalAddress")};
    QStringList tables;
    QVector<ParamDef> params;
    QString query;
    // One row of the request's own names (a location's, a purchase type's),
    // which the bands read when the query gives no row.
    QString request;
    QVector<FormulaDef> formulas;
    QVector<ColumnDef> columns;
    bool zebra = false;
    Expr hideDetailWhen;
    std::shared_ptr<CrossTab> crossTab;
    Band reportHeader, pageHeader, pageFooter, reportFooter, lastPageFooter;
    QVector<GroupDef> groups;
    TextExport textExport = TextExport::Pages;
    QString delimiter = QStringLiteral(",");
    // As a sub-report: where it prints, and its parameters taken from fields
    // of the main report's current row ({?Param} -> Field).
    Placement placement = Placement::BeforeReportFooter;
    QString placementGroup;
    QVector<std::pair<QString, QString>> links;
    // Set: its rows are the main report's printed rows added up (no query).
    std::shared_ptr<SummaryDef> summary;
    QVector<std::shared_ptr<Template>> subreports;

    int columnIndex(const QString &field) const;
    const FormulaDef *formula(const QString &name) const;
    QVector<const Band *> bands() const;
};

// Reads a template file. Throws AppError naming the file and line on a fault.
std::shared_ptr<Template> loadTemplate(const QString &filePath);
std::shared_ptr<Template> parseTemplate(const QString &text, const QString &name);

// Splits "words {Field:fmt} more" into segments.
Segments parseSegments(const QString &text, const QStringList &specials);

// The specials every template knows, besides its two text slots.
const QStringList &specialNames();

}  // namespace inv::report
