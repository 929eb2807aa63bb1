/*
 * Carries one document line between the entry boxes and a grid row, converting through the
 * column's CellFormat in both directions: boxText() and marked() towards the boxes, cellValue()
 * and markValue() back. The grid holds the lines themselves; this class keeps only the bindings
 * and where to show the results. isDeleted() decides which rows count, and keptRows(), the counter
 * and the totals all follow from it. Rows are numbered as the grid numbers them, any heading row
 * included.
 */
#include "platform/kit/lineentry.h"

#include "platform/kit/values.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <algorithm>

namespace inv {

namespace {

const QString DateShown = QStringLiteral("MM/dd/yyyy");

// What a box shows for a cell of a column in `format`.
QString boxText(const QVariant &value, const CellFormat &format)
{
    if (value.isNull())
        return {};
    switch (format.kind) {
    case CellFormat::Kind::Number:
        // Text that is no number is shown unchanged, so what cellValue() stored as typed comes
        // back for correction.
        if (const auto n = StrictNumber(value.toString()))
            return FormatFixed(*n, format.decimals);
        return value.toString();
    case CellFormat::Kind::Date:
    case CellFormat::Kind::DateTime:
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(DateShown);
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().toString(DateShown);
        return value.toString();
    default:
        return value.toString();
    }
}

// The value a box's text makes in a column in `format`.
QVariant cellValue(const QString &text, const CellFormat &format)
{
    switch (format.kind) {
    case CellFormat::Kind::Number:
        if (const auto n = StrictNumber(text))
            return *n;
        return text.trimmed().isEmpty() ? QVariant() : QVariant(text);
    case CellFormat::Kind::Date:
    case CellFormat::Kind::DateTime: {
        const QDate d = QDate::fromString(text.trimmed(), DateShown);
        if (d.isValid())
            return d;
        // An empty mask still holds its slashes, so a digit is what tells that something was
        // typed. 13/45/2024 is no date but stays as text, where a blank would hide the mistake.
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }) ? QVariant(text) : QVariant();
    }
    default:
        return text;
    }
}

// Null, empty text, 0, a capital N and "false" in any letter case are unticked; other texts tick,
// among them the "X" that remove() writes.
bool marked(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString t = v.toString().trimmed();
    return !t.isEmpty() && t != QLatin1String("0") && t != QLatin1String("N") &&
           t.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

// A mark as its column holds it: a bool in a mark column, "Y" or "N" in a text one.
QVariant markValue(bool on, const CellFormat &format)
{
    if (format.kind == CellFormat::Kind::Mark)
        return on;
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

}  // namespace

// The grid is held by plain pointer, unlike the boxes, so it must outlive the calls made here.
LineEntry::LineEntry(ListGrid *grid, QObject *parent) : QObject(parent), grid(grid) {}

// write() follows the order of binding: of two boxes on one column, the later one's value stays.
void LineEntry::bind(QWidget *box, int column) { bindings.append({box, column}); }

void LineEntry::bind(std::initializer_list<std::pair<QWidget *, int>> boxes)
{
    for (const auto &[box, column] : boxes)
        bind(box, column);
}

void LineEntry::setDeletedMark(int column) { deletedColumn = column; }

void LineEntry::setCounter(QLineEdit *box)
{
    counter = box;
    refresh();
}

void LineEntry::addTotal(QLineEdit *box, int column)
{
    totals.append({box, column, std::nullopt});
    refresh();
}

void LineEntry::addTotal(QLineEdit *box, int column, const CellFormat &shown)
{
    totals.append({box, column, shown});
    refresh();
}

// Needs a data row: for row 0 of a grid with a heading, the grid hands back the heading texts.
void LineEntry::show(int row)
{
    for (const Binding &b : std::as_const(bindings)) {
        if (!b.box)
            continue;
        const QVariant v = grid->value(row, b.column);
        const CellFormat format = grid->columnFormat(b.column);
        if (auto *edit = qobject_cast<QLineEdit *>(b.box))
            edit->setText(boxText(v, format));
        else if (auto *check = qobject_cast<QAbstractButton *>(b.box))
            check->setChecked(marked(v));
        else if (auto *date = qobject_cast<QDateTimeEdit *>(b.box))
            date->setDate(v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(boxText(v, format), DateShown));
        else if (auto *combo = qobject_cast<QComboBox *>(b.box))
            combo->setCurrentText(v.toString());
    }
}

int LineEntry::write(int row)
{
    if (row <= 0) {
        grid->addRow();
        // rows() counts the heading: with a heading and 3 lines, the added line makes it 5 and the
        // new row is 4.
        row = grid->rows() - 1;
    }
    for (const Binding &b : std::as_const(bindings)) {
        if (!b.box)
            continue;
        const CellFormat format = grid->columnFormat(b.column);
        // Stays Null for a widget of none of the kinds below, and that Null still replaces the
        // cell.
        QVariant v;
        if (auto *edit = qobject_cast<QLineEdit *>(b.box))
            v = cellValue(edit->text(), format);
        else if (auto *check = qobject_cast<QAbstractButton *>(b.box))
            v = markValue(check->isChecked(), format);
        else if (auto *date = qobject_cast<QDateTimeEdit *>(b.box))
            v = date->date();
        else if (auto *combo = qobject_cast<QComboBox *>(b.box))
            v = combo->currentText();
        grid->setValue(row, b.column, v);
    }
    // Runs before the signal, so listeners find the counter and totals current. A total over a
    // column the entry fills after write() needs another refresh().
    refresh();
    emit linesChanged();
    return row;
}

void LineEntry::remove(int row)
{
    if (deletedColumn >= 0)
        grid->setValue(row, deletedColumn,
                       grid->columnFormat(deletedColumn).kind == CellFormat::Kind::Mark ? QVariant(true)
                                                                                       : QVariant(QStringLiteral("X")));
    grid->setRowHidden(row, true);
    refresh();
    emit linesChanged();
}

void LineEntry::clearBoxes()
{
    for (const Binding &b : std::as_const(bindings)) {
        // The cast gives null for a destroyed box, so no check is needed. Date edits and combo
        // boxes keep their values.
        if (auto *edit = qobject_cast<QLineEdit *>(b.box))
            edit->clear();
        else if (auto *check = qobject_cast<QAbstractButton *>(b.box))
            check->setChecked(false);
    }
}

bool LineEntry::isDeleted(int row) const
{
    if (deletedColumn >= 0 && marked(grid->value(row, deletedColumn)))
        return true;
    // A hidden row counts as deleted even without a mark, which is how remove() works when no mark
    // column is set.
    return grid->isRowHidden(row);
}

QList<int> LineEntry::keptRows() const
{
    QList<int> rows;
    // Starts below the heading: with rows 1 to 3 and row 2 removed, the result is 1 and 3.
    for (int r = grid->fixedRows(); r < grid->rows(); ++r)
        if (!isDeleted(r))
            rows << r;
    return rows;
}

double LineEntry::total(int column) const
{
    double sum = 0;
    for (int r : keptRows())
        sum += Val(grid->value(r, column));
    return sum;
}

void LineEntry::refresh()
{
    if (counter)
        counter->setText(QString::number(keptRows().size()));
    for (const Total &t : std::as_const(totals)) {
        if (!t.box)
            continue;
        const CellFormat f = t.shown ? *t.shown : grid->columnFormat(t.column);
        const double sum = total(t.column);
        // The sum is rounded only here, for display; total() returns it unrounded. Two decimals
        // give the mask "#,##0.00", none gives "#,##0".
        t.box->setText(f.grouped ? Format(roundToScale(sum, f.decimals),
                                          QStringLiteral("#,##0") + (f.decimals > 0 ? QLatin1Char('.') + QString(f.decimals, QLatin1Char('0')) : QString()))
                                 : FormatFixed(sum, f.decimals));
    }
}

}  // namespace inv
