#pragma once
// The text cells of one document line as a save reads them, checked
// whatever screen or caller filled them, so a save stores what the line
// says or nothing: numbers through StrictNumber, whole-number columns
// without a fraction, the lowest value a column takes, and expiry dates
// that are dates. A refusal throws AppError whose text names the line (and
// the column), before the save writes anything.
//
//   const inv::LineCells cells(QStringLiteral("SaveReturn"), row);
//   const double pieces = cells.whole(line[Quantity], "quantity", inv::Least::AboveZero);
//   const double cost = cells.number(line[UnitCost], "unit cost");
//   const double vat = cells.number(line[VAT], "VAT", inv::Least::Any, 0);    // empty: 0
//   const QVariant expiry = cells.expiry(line[Expiry]);                          // empty: Null
//
// Texts: "Line 3: the packing is not a number.", "Line 3: the packing must
// be a whole number.", "Line 3: the packing must be at least 1.", "Line 3:
// the quantity must be above 0.", "Line 3: the quantity must not be below
// 0.", "Invalid expiry date on line 3.".

#include <QString>
#include <QVariant>
#include <optional>

namespace inv {

// The lowest value a column takes.
enum class Least { Any, NotNegative, AboveZero, AtLeastOne };

class LineCells {
public:
    // `source` names the save in the error; `line` is the line's number as
    // the screen shows it.
    LineCells(QString source, int line) : source(std::move(source)), line(line) {}

    // The number of a cell; an empty cell is refused unless `empty` gives
    // its value.
    double number(const QString &text, const char *column, Least least = Least::Any,
                  std::optional<double> empty = std::nullopt) const;
    // The same for a whole-number column: a fraction is refused. (A value
    // beyond its column is refused by the database, alike on both engines.)
    double whole(const QString &text, const char *column, Least least = Least::Any,
                 std::optional<double> empty = std::nullopt) const;
    // The same checks on a value a record already holds as a number (NaN
    // and the infinities are "not a number").
    double number(double value, const char *column, Least least = Least::Any) const;
    double whole(double value, const char *column, Least least = Least::Any) const;
    // An expiry date typed "mm/dd/yyyy": Null when the cell is empty (or the
    // screen's empty form "/  /"), a date otherwise; anything else is refused.
    QVariant expiry(const QString &text) const;

    [[noreturn]] void refuse(const QString &text) const;

private:
    QString source;
    int line;
};

}  // namespace inv
