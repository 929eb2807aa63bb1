#pragma once
// LineArea: the whole line area of a document typed into boxes above its
// list grid, on LineEntry (the boxes bound to the grid's columns). It owns
// what every such entry does the same way, so the entry keeps only its own
// checks and figures, handed in as hooks:
//
//   "&Ok"       settles the field being typed in, refuses a new line whose
//               code (and lot, when a lot column is named) another kept line
//               holds, runs the entry's `check`, writes the boxes into the
//               current row and the entry's own cells (`written`); on the
//               entry row it opens a new one below and shows it
//   "&Add"      (after `mayAdd`) goes to the entry row (a new one when the
//               last row holds a line) and its code box, then `added`
//   "&Delete"   and "." in the grid delete the current line (never the
//               entry row), after `mayDelete`: its row is hidden (and marked
//               in the deleted-mark column, when the grid has one) until the
//               save, which takes only the kept rows; the total leaves it out
//   Enter       in the grid (or a double click) shows the line in the boxes
//               and goes to the code box; on the entry row Enter starts a
//               new line as "&Add" does. Delete does nothing; moving to
//               another row shows that row. The key rules are off while the
//               grid has the focus
//   counter     " 2/ 3": the current line of the shown rows, the entry row
//               counted (or the entry's own `counterText`)
//   total       the sum of a column over the kept lines, "1,234.5000"
//               (or in the entry's `totalFormat`)
//   "&Ok"       is enabled by a change typed into a line box, never by the
//               entry filling its boxes (Filling)
//
// What one entry does its own way is a typed option: `deleted` (a deleted
// line keeps its place: the current row stays on it), `okStartsNewLine`
// ("&Ok" always ends on the entry row, as "&Add" leaves it, with the focus
// on "&Add"), `repeatAlso` and `repeatMessage` (the entry's own rule and
// message of a repeated line).
//
//   lines = new inv::LineArea({.grid = grdDetails, .code = txtProdCode, .codeColumn = Code, .lotColumn = Lot,
//                              .ok = cmdOK, .okEnablers = {txtProdCode, txtWithdraw}, .checks = fieldChecks(),
//                              .keys = keyRules(), .totalColumn = TotalCost,
//                              .check = [this] { return checkLine(); },
//                              .written = [this](int row) { grdDetails->setValue(row, Received, received); },
//                              .shown = [this](int row) { showFigures(row); },
//                              .itemShown = [this] { RefreshItemInfo(); }}, this);
//   lines->bind(txtProdCode, Code);                       // as LineEntry
//   QGroupBox *figures = inv::LineArea::makeItemFigures(txtOnhand, Text2, txtListCost, txtPacking, txtAverageCost);
//   lines->layOut(linesArea(), fraEntry, figures, QStringLiteral("Total Cost:"));   // with the counter, total, Add, Delete
//   { const inv::LineArea::Filling quiet(*lines); txtProdCode->setText(picked); }   // Ok stays as it was
//
// An entry that lays out its own foot hands its counter, total and buttons
// to `attach` instead of calling layOut. A date box whose row holds no date
// shows the present date and time. A check or radio box bound to a text
// column writes "Y" or "N" there. The dialog around it is built with
// ownLinesEntrySpec (app/documententry.h).

#include "platform/kit/lineentry.h"

#include <QList>
#include <functional>

class QGroupBox;
class QHBoxLayout;
class QPushButton;

namespace inv {

class FieldChecks;
class KeyRules;

class LineArea : public LineEntry {
    Q_OBJECT
public:
    // Where the current row goes when its line is deleted: to the next
    // shown line (Gone), or nowhere, the deleted line's place kept and shown
    // (KeepsPlace).
    enum class DeletedLine { Gone, KeepsPlace };

    struct Spec {
        ListGrid *grid = nullptr;
        QLineEdit *code = nullptr;  // the line's first box: Add and Enter go there
        int codeColumn = 0;
        int lotColumn = -1;         // -1: a code is entered once, whatever its lot
        QPushButton *ok = nullptr;
        QList<QWidget *> okEnablers;  // QLineEdit, QDateTimeEdit
        FieldChecks *checks = nullptr;
        KeyRules *keys = nullptr;
        int totalColumn = -1;
        // The entry's checks of the line in the boxes, in order, each with
        // its message and focus; false refuses the line.
        std::function<bool()> check;
        // The entry's own cells of the row just written.
        std::function<void(int row)> written;
        // The entry's own boxes and figures of the row just shown, while
        // filling and with the field checks suspended.
        std::function<void(int row)> shown;
        // After a row was shown: the item's figures read again.
        std::function<void()> itemShown;
        // Whether "&Add" may go to the entry row (its message shown when not).
        std::function<bool()> mayAdd;
        // The entry's own state after "&Add" (or Enter on the entry row)
        // went to the entry row and showed it.
        std::function<void()> added = {};
        // Whether "&Delete" may delete the current line (its question asked).
        std::function<bool()> mayDelete = {};
        // A repeated code (and lot) is refused only when this holds too.
        std::function<bool()> repeatAlso = {};
        // The refusal of a repeat, titled "MESSAGE"; empty: "Item is already
        // entered.  Please select another item!" (with the lot when one is typed).
        QString repeatMessage = {};
        // The counter's text; none: " 2/ 3" over the shown rows.
        std::function<QString()> counterText = {};
        CellFormat totalFormat = CellFormat::number(4, true);
        DeletedLine deleted = DeletedLine::Gone;
        bool okStartsNewLine = false;
    };

    explicit LineArea(Spec spec, QObject *parent = nullptr);

    // While one lives, the entry fills its boxes or moves in the grid:
    // "&Ok" is not enabled and no row is shown.
    class Filling {
    public:
        explicit Filling(LineArea &area) : area(area), was(area.filling) { area.filling = true; }
        ~Filling() { area.filling = was; }
        Filling(const Filling &) = delete;
        Filling &operator=(const Filling &) = delete;

    private:
        LineArea &area;
        bool was;
    };
    bool isFilling() const { return filling; }

    // Lays out `area`: the entry's boxes, the item's figures, the grid and
    // its foot: "Line:" and its counter, `totalCaption` and the total, then
    // "&Add" and "&Delete" in their frame (fraButton1).
    void layOut(QWidget *area, QWidget *boxes, QWidget *figures, const QString &totalCaption);
    // The entry's own counter, total and buttons, laid out by the entry.
    void attach(QLineEdit *counterBox, QLineEdit *totalBox, QPushButton *addButton, QPushButton *deleteButton);
    // The item's figures beside the boxes, in a disabled frame
    // (fraItemInfo): "Current Stock", "On Order", "List Cost", "Packing",
    // "Average Cost".
    static QGroupBox *makeItemFigures(QLineEdit *&onHand, QLineEdit *&onOrder, QLineEdit *&listCost, QLineEdit *&packing,
                                      QLineEdit *&averageCost);

    QLineEdit *counterBox() const { return counter; }
    QLineEdit *totalBox() const { return totalShown; }
    QPushButton *addButton() const { return add; }
    QPushButton *deleteButton() const { return del; }
    QGroupBox *buttonFrame() const { return buttons; }

    // The row the boxes stand for: the current one, the first line before any.
    int currentRow() const;
    // Whether the current row is the entry row, not a line yet.
    bool isNewLine() const;
    // True when the line was written.
    bool okClicked();
    void addClicked();
    void deleteClicked();
    // The current row in the boxes, with the entry's figures.
    void showLine();
    // The current line in the boxes and the cursor in the code box (a
    // double click); on the entry row, a new line as "&Add" starts it.
    void editLine();
    void showCounter();
    // The grid's first row after a load: the first line shown, the counter
    // and total with it.
    void startAt(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool refusedAsDuplicate();
    void scrollToEnd(int shownRows);
    // "&Add" past its question: the entry row, shown, and the entry's own state.
    void startNewLine();
    bool isLine(int row) const;
    // The first shown row after `row`; the last row when none.
    int shownRowAfter(int row) const;

    Spec spec;
    bool filling = false;
    QLineEdit *counter = nullptr;
    QLineEdit *totalShown = nullptr;
    QPushButton *add = nullptr;
    QPushButton *del = nullptr;
    QGroupBox *buttons = nullptr;
};

}  // namespace inv
