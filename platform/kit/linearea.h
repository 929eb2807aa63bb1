#pragma once
// LineArea: the whole line area of a document typed into boxes above its
// list grid, on LineEntry (the boxes bound to the grid's columns). It owns
// what every such entry does the same way, so the entry keeps only its own
// checks and figures, handed in as hooks:
//
//   "&Ok"       settles the field being typed in, refuses a new line whose
//               code (and lot, when a lot column is named) another line
//               holds, runs the entry's `check`, writes the boxes into the
//               current row and the entry's own cells (`written`); on the
//               entry row it opens a new one below and shows it
//   "&Add"      (after `mayAdd`) goes to the entry row and its code box
//   "&Delete"   and "." in the grid delete the current line (never the
//               entry row): hidden with its deleted mark when the grid has
//               a deleted-mark column, taken out of the grid when not
//   Enter       in the grid (or a double click) shows the line in the boxes
//               and goes to the code box; Delete does nothing; moving to
//               another row shows that row. The key rules are off while the
//               grid has the focus
//   counter     " 2/ 3": the current row of the grid's rows after the heading
//   total       the sum of a column over the kept lines, "1,234.5000"
//   "&Ok"       is enabled by a change typed into a line box, never by the
//               entry filling its boxes (Filling)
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
// A date box whose row holds no date shows the present date and time. A
// check or radio box bound to a text column writes "Y" or "N" there. The
// dialog around it is built with ownLinesEntrySpec (app/documententry.h).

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
    void okClicked();
    void addClicked();
    void deleteClicked();
    // The current row in the boxes, with the entry's figures.
    void showLine();
    void showCounter();
    // The grid's first row after a load: the first line shown, the counter
    // and total with it.
    void startAt(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool refusedAsDuplicate();
    void scrollToEnd(int shownRows);

    Spec spec;
    bool filling = false;
    QLineEdit *counter = nullptr;
    QLineEdit *totalShown = nullptr;
    QPushButton *add = nullptr;
    QPushButton *del = nullptr;
    QGroupBox *buttons = nullptr;
};

}  // namespace inv
