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
//   const double qty = cells.quantity(line[Quantity], "quantity", inv::Least::AboveZero);  // 0.00001 refused
//
// Texts: "Line 3: the packing is not a number.", "Line 3: the packing must
// be a whole number.", "Line 3: the packing must be at least 1.", "Line 3:
// the quantity must be above 0.", "Line 3: the quantity must not be below
// 0.", "Line 3: the quantity 0.00001 is below the least stored (0.0001).",
// "Line 3: the requisition must be from -2,147,483,648 to 2,147,483,647.",
// "Invalid expiry date on line 3.", "Line 3: the start date is not a
// date.", "Line 3: the VAT must be "Y" or empty.".
//
// A header's fields are read the same way with line 0, and their texts
// name no line ("The discount is not a number."):
//   const inv::LineCells header(QStringLiteral("SaveOrder"), 0);
//   const double discount = header.number(txtDiscount->text(), "discount", inv::Least::Any, 0);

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
    // The same checks on a value already read, as a record holds it: NaN
    // or an infinity "is not a number". Returns the value.
    double number(double value, const char *column, Least least = Least::Any) const;
    double whole(double value, const char *column, Least least = Least::Any) const;
    // A whole number that must also fit a column or field of [lowest,
    // highest] (an int field, a 32-bit key): one beyond is refused, never
    // cut to another number.
    double whole(double value, const char *column, double lowest, double highest) const;
    // A quantity as it is stored, to four decimals (QtyScale): number()'s
    // checks, and a quantity that is not 0 but would be stored as 0 is
    // refused.
    double quantity(double value, const char *column, Least least = Least::Any) const;
    // An expiry date typed "mm/dd/yyyy": Null when the cell is empty (or the
    // screen's empty form "/  /"), a date otherwise; anything else is refused.
    QVariant expiry(const QString &text) const;
    // Any other date cell the same way, named by its column: "Line 3: the
    // start date is not a date." (none: a null date).
    QDate date(const QString &text, const char *column) const;
    // A mark cell: ticked when it holds `letter`, not when empty (or "N"
    // against a "Y" mark); anything else ("YY", "y") is refused: "Line 3:
    // the VAT must be "Y" or empty.".
    bool mark(const QString &text, const char *column, char letter) const;

    [[noreturn]] void refuse(const QString &text) const;
    // Refuses with an entry's own message, naming the line: "Line 3:
    // Invalid list cost..." (a header field's, line 0: the message alone).
    [[noreturn]] void refuseWith(const QString &message) const;

private:
    QString source;
    int line;
};

}  // namespace inv
