#pragma once
// A ColumnTable (platform/kit/columntable.h) over the editable line grid
// (GridEntry), whose cells hold text. One table gives the grid its headings,
// widths, alignments and typing, writes a line as the columns' formats show
// it, and reads a row back into the line, each number read as a save reads a
// cell (platform/kit/linecells.h):
//
//   const inv::ColumnTable<OrderLine> columns{
//       {"Code", 1200, inv::CellFormat::text(), inv::field(&OrderLine::itemId),
//        {.maxLength = 20, .button = inv::CellEntry::LookupButton, .open = true}},
//       {"Units", 900, inv::CellFormat::number(2), inv::field(&OrderLine::units),
//        {.typing = inv::CellEntry::DecimalNumber, .open = true, .name = "number of units", .required = true}},
//       {"VAT", 500, inv::CellFormat::mark(), inv::field(&OrderLine::withVat), {.open = true, .mark = 'Y'}},
//       {"", 250, inv::CellFormat::text(), {}},        // the screen's own column: left alone
//   };
//   columns.applyTo(*geLines, editable);
//   columns.write(*geLines, row, line);
//   const OrderLine back = columns.read(*geLines, row, inv::LineCells("SaveOrder", row));
//
// A cell shows its value through its column's format: a number with the
// format's decimals (a number under the text format in its general form,
// "12.5"), a date "mm/dd/yyyy" (none: empty), a mark as its letter or
// nothing, a text as it is. Reading follows the field's type: a text as the
// cell holds it, a number strictly (an empty cell is 0 unless the column
// requires one), a whole-number field or column refusing a fraction, a date
// read "m/d/yyyy" (empty: none; any other text refused), a mark ticked when
// the trimmed cell is its letter and not when it is empty ("N" too against
// a "Y" mark; any other text refused), each refusal through LineCells.

#include "platform/kit/columntable.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/linecells.h"
#include "platform/kit/values.h"

namespace inv {

static_assert(int(CellEntry::WholeNumber) == int(GridEntry::WholeNumber) &&
              int(CellEntry::DecimalNumber) == int(GridEntry::DecimalNumber) &&
              int(CellEntry::TypedEntry) == int(GridEntry::TypedEntry) &&
              int(CellEntry::LookupButton) == int(GridEntry::LookupButton));

// A cell's text read back as a value of `type`, refusals through `cells`.
QVariant entryCellValue(const QString &text, QMetaType type, const CellEntry &entry, const LineCells &cells);

template <class Line>
QString ColumnTable<Line>::formatString() const
{
    QStringList parts;
    for (const Column &c : columns_) {
        const Qt::Alignment align = c.entry.align ? c.entry.align
                                   : c.format.kind == CellFormat::Kind::Number ? Qt::AlignRight
                                                                               : Qt::AlignLeft;
        parts << (align & Qt::AlignRight ? QLatin1Char('>') : align & Qt::AlignHCenter ? QLatin1Char('^') : QLatin1Char('<')) +
                     c.heading;
    }
    return parts.join(QLatin1Char('|'));
}

template <class Line>
void ColumnTable<Line>::applyTo(GridEntry &grid, bool editable) const
{
    grid.setCols(count());
    grid.setFormatString(formatString());
    for (int c = 0; c < count(); ++c) {
        const Column &col = columns_[size_t(c)];
        grid.setColWidth(c, col.width);
        grid.ColValueKind(c, col.entry.typing);
        grid.ColMaxLength(c, col.entry.maxLength);
        grid.ColButtonStyle(c, editable ? col.entry.button : int(CellEntry::NoButton));
        grid.ColLocked(c, !(editable && col.entry.open));
    }
}

template <class Line>
void ColumnTable<Line>::write(GridEntry &grid, int row, const Line &line) const
{
    for (int c = 0; c < count(); ++c) {
        const Column &col = columns_[size_t(c)];
        if (col.field.text)
            grid.setTextMatrix(row, c, col.field.text(line, col.format, col.entry.mark));
        else if (col.field.get)
            grid.setTextMatrix(row, c, entryCellText(col.field.get(line), col.format, col.entry.mark));
    }
}

template <class Line>
Line ColumnTable<Line>::read(const GridEntry &grid, int row, const LineCells &cells) const
{
    Line line{};
    for (int c = 0; c < count(); ++c) {
        const Column &col = columns_[size_t(c)];
        if (col.field.set)
            col.field.set(line, entryCellValue(grid.TextMatrix(row, c), col.field.type, col.entry, cells));
    }
    return line;
}

}  // namespace inv
