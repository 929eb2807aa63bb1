#pragma once
// Report templates: a small text format of ours, one file per report
// (resources/Reports/README.txt says the same with an example).
//
//   # a comment line
//   [report]
//   title   = Price List - All Locations
//   page    = A4 portrait            (A4, Letter or Legal; portrait or landscape)
//   margins = 12                     (millimetres on every side)
//   font    = 8                      (base point size of the detail rows)
//   texts   = HospitalName, HospitalAddress   (names of the two hospital text slots)
//   tables  = Inventory.dbo.tbInvent, Inventory.dbo.tbInvMaster
//
//   [parameters]                     (the parameter fields, in order)
//   {?LocationID} = text             (text, number or date)
//
//   [query]                          (portable SQL; {?Name} binds a parameter by
//   SELECT ... WHERE LocationID = {?LocationID}   name, {?SessionKey} the session
//   ORDER BY ...                     key; {adddays(expr, n)} is date arithmetic)
//
//   [detail]                         (the detail band: one row of columns)
//   ItemID   | 10 | left  |       | Item Code     (field | width | align | format | heading)
//   PriceIn  | 12 | right | money | In-Patient
//   zebra                            (shade every other row)
//
//   [report header] [page header] [group header Field] [group footer Field]
//   [page footer] [report footer]    (bands; groups nest in the order first named)
//     text [left|center|right] [bold] [italic] [shade] [size]: words {Field} {?Param}
//          ("a | b | c" puts a left, b centred, c right on one line)
//     headings                       (the column headings)
//     totals [bold] [shade]: label ; Column=sum, Column=avg, Column=count
//     rule [thick]   space [points]
//
//   [subreport Name] ... [end subreport]  (a nested template printed after the
//                                          report footer; same sections)
//
// Fields in text: {Column}, {Column:format}, {?Param}, {HospitalName},
// {HospitalAddress} (or the names given by `texts`), {Title}, {Page},
// {Pages}, {PrintDate}, {PrintTime}, {count}, {sum(Column)}, {avg(Column)}.
// Formats: money (#,##0.00), qty (#,##0.##), int (#,##0), pct (0.00),
// date (MM/dd/yyyy), datetime (MM/dd/yyyy HH:mm), text.

#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

namespace inv::report {

enum class ParamType { Text, Number, Date };
enum class Align { Left, Center, Right };
enum class Agg { Sum, Avg, Count };

struct ParamDef {
    QString name;  // as declared, e.g. "{?@SupplierCode}"
    ParamType type = ParamType::Text;
};

struct ColumnDef {
    QString field;
    double width = 10;  // relative; also the column's width in characters for text exports
    Align align = Align::Left;
    QString format;
    QString heading;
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

struct TotalDef {
    QString column;
    Agg agg = Agg::Sum;
};

struct BandLine {
    enum Kind { Text, Headings, Totals, Rule, Space } kind = Text;
    Style style;
    Align align = Align::Left;
    Segments parts[3];     // text: left, centre, right (one part uses `align`)
    int partCount = 1;
    QVector<TotalDef> totals;
    double amount = 0;     // space in points; rule thickness
};
using Band = QVector<BandLine>;

struct GroupDef {
    QString field;
    Band header, footer;
};

struct Template {
    QString name;  // the file's base name, or the sub-report's name
    QString title;
    QPageSize::PageSizeId pageSize = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double marginMm = 12;
    double fontSize = 8;
    QString textSlots[2] = {QStringLiteral("HospitalName"), QStringLiteral("HospitalAddress")};
    QStringList tables;
    QVector<ParamDef> params;
    QString query;
    QVector<ColumnDef> columns;
    bool zebra = false;
    Band reportHeader, pageHeader, pageFooter, reportFooter;
    QVector<GroupDef> groups;
    QVector<std::shared_ptr<Template>> subreports;

    int columnIndex(const QString &field) const;
};

// Reads a template file. Throws AppError naming the file and line on a fault.
std::shared_ptr<Template> loadTemplate(const QString &filePath);
std::shared_ptr<Template> parseTemplate(const QString &text, const QString &name);

// Splits "words {Field:fmt} more" into segments.
Segments parseSegments(const QString &text, const QStringList &specials);

}  // namespace inv::report
