#pragma once
// LineEntry: the entry boxes of a document's lines bound to the columns of
// its list grid: a line is typed into the boxes, written into the grid (a
// new row, or the current one), shown back in the boxes when its row is
// chosen, and deleted: a deleted line's row is hidden (and marked, when the
// grid has a deleted-mark column, as the receiving entry's has), so it keeps
// its place until the save, which takes only the kept rows. The counter and
// the totals count the rows not deleted. The whole line area around it (Ok,
// Add, Delete, the grid's keys, the duplicate check) is LineArea
// (platform/kit/linearea.h), which the document entries use.
//
//   lines = new inv::LineEntry(grdDetails, this);
//   lines->bind(txtProdCode, Col::Item);          // QLineEdit: text; a number column: its number
//   lines->bind(txtExpiration, Col::Expiry);      // a date column: "mm/dd/yyyy" in the box
//   lines->bind(chkFree, Col::Free);              // a check or radio box: a mark ("Y"/"N" in a text column)
//   lines->setDeletedMark(Col::Dropped);          // the column a deleted line is marked in
//   lines->setCounter(txtLineCounter);
//   lines->addTotal(txtTotalCounter, Col::NetCost);
//   ...
//   const int row = lines->write(changing ? grdDetails->row() : 0);   // 0: a new row at the end
//   lines->show(grdDetails->row());
//   lines->remove(grdDetails->row());
//   for (int r : lines->keptRows()) record.lines << Columns.read(*grdDetails, r);
//
// The boxes take what the grid's column format shows; a box text that is
// not a number in a number column is written as its text (the entry's
// checks come first). A date box with no digit typed (an input mask's
// empty "  /  /    ") writes no date. Columns with no box keep what the row holds (a new
// row: empty), so the entry sets them itself (setValue) after write().

#include "platform/kit/listgrid.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <initializer_list>
#include <optional>
#include <utility>

class QCheckBox;
class QLineEdit;
class QWidget;

namespace inv {

class LineEntry : public QObject {
    Q_OBJECT
public:
    LineEntry(ListGrid *grid, QObject *parent = nullptr);

    // A box that shows and takes one column (QLineEdit, a check or radio
    // box, QDateTimeEdit, QComboBox by its text).
    void bind(QWidget *box, int column);
    // Several boxes and their columns at once.
    void bind(std::initializer_list<std::pair<QWidget *, int>> boxes);
    // The column whose value marks a deleted line (true in a mark column,
    // "X" in a text one).
    void setDeletedMark(int column);
    // Shows how many lines are kept.
    void setCounter(QLineEdit *box);
    // Shows the sum of a column over the kept lines, in the column's format
    // (or in `shown`, a number format of its own: grouped, other decimals).
    void addTotal(QLineEdit *box, int column);
    void addTotal(QLineEdit *box, int column, const CellFormat &shown);

    // The row's cells into the boxes.
    void show(int row);
    // The boxes into row `row` (0: a new row at the end); returns the row.
    int write(int row = 0);
    // Hides the row, marked deleted when the grid has a deleted-mark column.
    void remove(int row);
    // Empties the boxes (marks unticked).
    void clearBoxes();
    // Data rows not deleted, in order.
    QList<int> keptRows() const;
    bool isDeleted(int row) const;
    double total(int column) const;
    // The counter and the totals, after the grid was changed from outside.
    void refresh();

signals:
    // After write() or remove() changed the kept lines.
    void linesChanged();

protected:
    struct Binding {
        QPointer<QWidget> box;
        int column;
    };
    QList<Binding> bindings;
    ListGrid *grid;

private:
    struct Total {
        QPointer<QLineEdit> box;
        int column;
        std::optional<CellFormat> shown;
    };
    QList<Total> totals;
    QPointer<QLineEdit> counter;
    int deletedColumn = -1;
};

}  // namespace inv
