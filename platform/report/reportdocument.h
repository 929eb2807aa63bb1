#pragma once
// A filled report: pages of positioned items in points (1/72 inch) and of
// detail rows kept as values (written out when drawn), the group tree, and
// the table of detail and total rows for the spreadsheet and text exports.

#include "platform/db/db.h"

#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

namespace inv::report {

struct FontSpec {
    double size = 8;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontSpec &) const = default;
};

struct Item {
    enum Kind : quint8 { Text, Line, Fill, Barcode } kind = Text;  // a barcode's text is its data
    quint8 font = 0;       // index into Document::fonts
    quint8 align = 0;      // 0 left, 1 centre, 2 right
    QRectF rect;           // a line runs along the rect's top edge
    QString text;
};

// How the detail rows of one table are drawn: where each column's text lies
// and how its values are written.
struct RowLayout {
    QVector<int> columnSlots;  // where each column's value lies in a row's values
    QVector<double> x, width;  // points; a wrapped cell's lines are no wider than its width
    QVector<quint8> align;
    QVector<bool> wrap;        // the column's text wraps within its width
    QStringList formats;
    quint8 font = 0;
    double height = 0;
    double left = 0, right = 0;  // the shaded band of a zebra row
};

// A detail row kept as its values (shared with the exports' table) and
// written out only when the page is drawn: a long report holds no more than
// its rows. A row whose text wraps is kept so too, with the number of lines
// it takes; its wrapping columns are broken into their lines when drawn.
struct PageRow {
    QVariantList values;       // the row as read; its layout's columnSlots pick the columns
    double y = 0;
    quint16 layout = 0;
    bool shaded = false;       // zebra: a shaded band behind the row
    int at = 0;                // the number of the page's items laid out before it
    int wrappedLines = 0;      // 0: every cell on one line as it is; else the lines of the wrapped row
};

struct Page {
    QVector<Item> items;
    QVector<PageRow> rows;     // see pageItems() (reportoutput.h) for all of a page
};

struct GroupNode {
    int level = 0;  // 0 outermost
    QString label;  // as its header names it (the group's value when the header prints no text)
    int page = 0;   // 0-based
};

// The detail rows as a table for the exports: the groups that their headers
// name and no detail column holds first (as the header shows them), then the
// columns; group subtotals and the grand total
// as rows of their own, and the texts of group and report footers as rows of
// one label, where the printed report shows them. A sub-report's rows are a
// table of their own (DataTable::parts), where it prints.
struct DataRow {
    QVariantList values;       // detail: the row as read (see detailSlots); totals: the columns, Null where none
    int extra = -1;            // detail: its entry of groupValues; totals and texts: of labels; a part: of parts
    enum Kind : quint8 { Detail, Subtotal, Total, Text, Part } kind = Detail;
    bool bold = false;         // totals and texts: printed bold
};

struct DataTable {
    QStringList titleLines;    // the texts above the headings on page 1
    QStringList headings;      // unique
    QStringList formats;       // one per heading
    QVector<int> widths;       // characters, for fixed-width text
    QVector<quint8> aligns;    // 0 left, 1 centre, 2 right
    int groupColumns = 0;      // leading columns that only name a group
    QVector<int> detailSlots;  // where a detail row's values hold each column
    QVector<DataRow> rows;
    QVector<QVariantList> groupValues;  // the group-only columns, once per group
    QStringList labels;                 // the texts of the totals and text lines
    // The sub-reports' tables, in the order they printed; their title lines
    // are the texts above their headings.
    std::vector<DataTable> parts;
    QVariant value(const DataRow &row, int column) const
    {
        if (column >= groupColumns)
            return row.values.value(row.kind == DataRow::Detail ? detailSlots.value(column - groupColumns, -1)
                                                                : column - groupColumns);
        return row.kind == DataRow::Detail && row.extra >= 0 ? groupValues[row.extra].value(column) : QVariant();
    }
    QString label(const DataRow &row) const
    {
        return row.kind != DataRow::Detail && row.kind != DataRow::Part && row.extra >= 0 ? labels[row.extra] : QString();
    }
    // Text export: the pages as text, or only the detail rows.
    enum TextKind : quint8 { Pages, Fixed, Delimited } textKind = Pages;
    QString delimiter;
};

struct Document {
    QString title;
    QPageSize paper = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSizeF pageSize;           // points, as oriented
    double contentLeft = 0;    // the left margin, points
    double contentWidth = 0;   // between the margins, points
    double charWidth = 5;      // points per character in text exports
    QVector<FontSpec> fonts;
    QVector<RowLayout> rowLayouts;
    QVector<Page> pages;
    QVector<GroupNode> groups;
    DataTable data;
    // False when the fill was stopped before its end (FillProgress): the
    // pages laid out so far, their total unknown ("Page 3 of 3+"), and no
    // closing totals. Such a document is shown, never printed or exported.
    bool whole = true;
};

}  // namespace inv::report

// Moved as bytes when their vectors grow.
Q_DECLARE_TYPEINFO(inv::report::Item, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(inv::report::PageRow, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(inv::report::DataRow, Q_RELOCATABLE_TYPE);
