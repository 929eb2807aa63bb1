#pragma once
// One grid's columns as a table: for each column its heading, width and
// format, and the field of the line record it shows (and takes back). The
// grid and the record meet here only, so a line's numbers stay numbers,
// its dates dates and its marks bools from the entry boxes to the save:
//
//   const inv::ColumnTable<receiving::ReceiptLine> ReceiptColumns{
//       {"Code", 1200, inv::CellFormat::text(), inv::field(&ReceiptLine::itemId)},
//       {"Qty", 800, inv::CellFormat::number(2), inv::field(&ReceiptLine::quantity)},
//       {"Expiry", 1100, inv::CellFormat::date(), inv::field(&ReceiptLine::expiry)},
//       {"Free", 0, inv::CellFormat::mark(), inv::field(&ReceiptLine::free)},    // width 0: hidden
//       {"Amount", 1200, inv::CellFormat::number(2, true),
//        inv::shown<ReceiptLine>([](const ReceiptLine &l) { return l.amount(); })},
//   };
//   ReceiptColumns.applyTo(*grdDetails);                 // headings, widths, formats
//   const int row = ReceiptColumns.append(*grdDetails, line);
//   ReceiptLine back = ReceiptColumns.read(*grdDetails, row);
//
// Columns are numbered in the table's order; name them with an enum beside
// the table when code addresses one. The same table drives an editable line
// grid (GridEntry): its columns' typing settings are in CellEntry, and
// platform/kit/gridcolumns.h holds applyTo, write and read for that grid.

#include "platform/kit/listgrid.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <Qt>
#include <functional>
#include <initializer_list>
#include <vector>

namespace inv {

class GridEntry;
class LineCells;

// A column's field of the line record. A column without one (`{}`) is the
// screen's own: the table writes nothing into it and reads nothing back.
template <class Line>
struct LineField {
    std::function<QVariant(const Line &)> get;
    std::function<void(Line &, const QVariant &)> set;  // empty: a column only shown
    // The type the field takes back: how a grid of text cells reads it.
    QMetaType type{};
    // The text a GridEntry cell shows for the field, made from its typed
    // value (no QVariant made on the way): the same text as get's value
    // through entryCellText. Empty: made from get.
    std::function<QString(const Line &, const CellFormat &, char mark)> text{};
};

// The text a GridEntry cell shows for a value in a column of `format`
// (platform/kit/gridcolumns.cpp); the typed forms spare a list of many
// lines a QVariant a cell.
QString entryCellText(const QVariant &value, const CellFormat &format, char mark);
QString entryCellText(double value, const CellFormat &format, char mark);
QString entryCellText(int value, const CellFormat &format, char mark);
QString entryCellText(bool value, const CellFormat &format, char mark);
QString entryCellText(const QString &value, const CellFormat &format, char mark);
QString entryCellText(const QDate &value, const CellFormat &format, char mark);
template <class T>
QString entryCellText(const T &value, const CellFormat &format, char mark)
{
    return entryCellText(QVariant::fromValue(value), format, mark);
}

// A field of the record, shown and taken back.
template <class Line, class T>
LineField<Line> field(T Line::*member)
{
    return {[member](const Line &l) { return QVariant::fromValue(l.*member); },
            [member](Line &l, const QVariant &v) { l.*member = v.value<T>(); }, QMetaType::fromType<T>(),
            [member](const Line &l, const CellFormat &f, char mark) { return entryCellText(l.*member, f, mark); }};
}

// A figure computed from the record, shown only: shown<Line>(lambda).
template <class Line, class F>
LineField<Line> shown(F compute)
{
    return {[compute](const Line &l) { return QVariant::fromValue(compute(l)); }, {}, {},
            [compute](const Line &l, const CellFormat &f, char mark) { return entryCellText(compute(l), f, mark); }};
}

// How a column of the editable line grid (GridEntry) is typed into and read
// back; a ListGrid has no use for it. Typing and Button hold GridEntry's
// ValueKind and ButtonStyle values.
struct CellEntry {
    enum Typing { TextValue = 1, DecimalNumber = 2, WholeNumber = 3 };
    enum Button { NoButton = 0, LookupButton = 1, TypedEntry = 2 };
    int typing = TextValue;  // the keys a cell takes
    int maxLength = 0;       // 0: any length
    int button = NoButton;   // while the grid may be edited
    bool open = false;       // typed into while the grid may be edited; else locked
    Qt::Alignment align{};   // none: numbers right, the rest left
    char mark = '*';         // the letter of a ticked mark
    // Reading a number back: its name in a refusal ("Line 2: the packing
    // is not a number."), whether an empty cell is refused rather than 0,
    // and whether a fraction is refused (always for a whole-number field).
    const char *name = nullptr;
    bool required = false;
    bool whole = false;
};

// A list grid's value read back into a field of `type`: a number field's
// text must be one number (StrictNumber; empty is 0), a whole-number field
// takes no fraction and nothing beyond its type. A refusal throws AppError
// naming row `row` and the column by its heading ("Line 2: the quantity is
// not a number.").
QVariant listCellValue(const QVariant &value, QMetaType type, const QString &heading, int row);

template <class Line>
class ColumnTable {
public:
    struct Column {
        QString heading;
        int width = 0;  // twips; 0 hides the column
        CellFormat format;
        LineField<Line> field;
        CellEntry entry{};
    };

    ColumnTable(std::initializer_list<Column> columns) : columns_(columns) {}

    int count() const { return int(columns_.size()); }
    const Column &operator[](int col) const { return columns_.at(size_t(col)); }

    // The grid's columns: one per column of the table, with its heading,
    // width and format. The grid keeps its rows only when they already have
    // the table's columns.
    void applyTo(ListGrid &grid) const
    {
        grid.setShape(grid.rows() > grid.fixedRows() && grid.cols() == count() ? grid.rows() : grid.fixedRows(),
                      count());
        for (int c = 0; c < count(); ++c) {
            const Column &col = columns_[size_t(c)];
            grid.setColumnFormat(c, col.format);
            grid.setColWidth(c, col.width);
            if (grid.fixedRows() == 1)
                grid.setText(0, c, col.heading);
        }
    }

    // Writes every column of `line` into data row `row`.
    void write(ListGrid &grid, int row, const Line &line) const
    {
        for (int c = 0; c < count(); ++c)
            if (const auto &get = columns_[size_t(c)].field.get)
                grid.setValue(row, c, get(line));
    }
    // Appends a row showing `line`; returns its row number.
    int append(ListGrid &grid, const Line &line) const
    {
        grid.addRow();
        const int row = grid.rows() - 1;
        write(grid, row, line);
        return row;
    }
    // The record a data row shows: the fields of the columns that take one
    // back, numbers read as listCellValue reads them.
    Line read(const ListGrid &grid, int row) const
    {
        Line line{};
        for (int c = 0; c < count(); ++c) {
            const Column &col = columns_[size_t(c)];
            if (col.field.set)
                col.field.set(line, listCellValue(grid.value(row, c), col.field.type, col.heading, row));
        }
        return line;
    }

    // The same for the editable line grid (platform/kit/gridcolumns.h, which
    // a caller includes): the columns' headings, widths, alignments and
    // typing, every column locked and without a button unless `editable`;
    // a line written as the columns' formats show it; a row read back,
    // `cells` refusing a number cell as a save does.
    void applyTo(GridEntry &grid, bool editable = true) const;
    void write(GridEntry &grid, int row, const Line &line) const;
    Line read(const GridEntry &grid, int row, const LineCells &cells) const;
    // The headings as a GridEntry format string ("<Code|>Qty").
    QString formatString() const;

private:
    std::vector<Column> columns_;
};

}  // namespace inv
