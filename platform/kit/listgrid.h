#pragma once
// The list grid: a table view over result rows, read and written by row and
// column number as the screens describe their grids. Row 0 is the heading
// row (the column names of the result) unless the grid has no fixed row;
// data rows follow. Columns count from 0. Rows are handed to the view in
// batches as it scrolls, so a long result shows at once; clicking a heading
// sorts by that column.
//
// bindQuery runs a statement itself so that a long result shows at once on
// both engines: its first batch of rows at once, then more only as they are
// asked for (the view scrolled down, Ctrl+End, a search typed into the
// grid, and code reading a row: rows(), sorting and totals read to the
// end). A list left half-read asks nothing of the server while it is shown
// and holds up no statement or save of the caller's connection. It keeps
// the snapshot it started from until it is read to its end, bound again or
// closed (PostgreSQL: an open read transaction, which holds back the
// cleanup of rows changed since and makes a change to its tables'
// structure wait; SQLite: the write-ahead log is not folded back past it).
//   Rows read are kept as the database gave them (RowStream::HeldRow) and
//   become the grid's values only as they are shown or read: the first rows
//   show without converting a thousand, and a list read to its end (Ctrl+End)
//   converts only the lines it paints.
//   PostgreSQL: every list of a connection reads on that connection's one
//   list reader (Db::listReader), each list a cursor there; binding a list
//   again or closing it closes its cursor, on the same connection.
//   SQLite: each grid reads on a connection of its own to the same files
//   (write-ahead logging lets it read while others write). A SQLite
//   connection reads all its open statements in the snapshot of the first,
//   so lists sharing one would not see rows saved after another list
//   started; opening one costs about 20 ms, once per grid.
//   grdListing->bindQuery(db, "SELECT ItemID, ItemName FROM tbInvMaster WHERE ItemStatus = ?", {0});
//   grdListing->bind(inv::callProcedure(db, "sp_Inv_ListItems", {loc}));
//   grdListing->setColWidth(1, 3000);                     // twips; 0 hides the column
//   for (int r = 1; r < grdListing->rows(); ++r)
//       if (grdListing->text(r, 5) == "I")
//           grdListing->setRowColors(r, Qt::red);
//   const QString code = grdListing->text(grdListing->row(), 0);   // the current row's code
//
// A row or column number outside the grid raises AppError ("Invalid Row
// value" / "Invalid Col value").

#include "platform/db/db.h"
#include "platform/kit/cellpainter.h"

#include <QAbstractTableModel>
#include <QColor>
#include <functional>
#include <QHash>
#include <QIcon>
#include <QStringList>
#include <QTableView>
#include <limits>
#include <memory>

namespace inv {

// One heading of a format string ("<Code |<Name |>Amount") and its alignment.
struct FormatHeading {
    QString text;
    Qt::Alignment alignment;
};
// Headings between "|", each opened by "<" (left), ">" (right) or "^"
// (centre); blanks around a heading are dropped.
QList<FormatHeading> parseFormatString(const QString &format);

// How a column shows its values: text as it is; numbers with a fixed count
// of decimals (and thousands separators when grouped), right-aligned; dates
// as the program's "mm/dd/yyyy" (with the time for DateTime); a mark as a
// tick. A cell whose value is not of its column's kind shows as text.
struct CellFormat {
    enum class Kind { Text, Number, Date, DateTime, Mark };
    Kind kind = Kind::Text;
    int decimals = 0;
    bool grouped = false;
    static CellFormat text() { return {}; }
    static CellFormat number(int decimals, bool grouped = false) { return {Kind::Number, decimals, grouped}; }
    static CellFormat date() { return {Kind::Date}; }
    static CellFormat dateTime() { return {Kind::DateTime}; }
    static CellFormat mark() { return {Kind::Mark}; }
};

class ListGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Rows handed to the view at a time: one fetch of a cursor.
    static constexpr int Batch = RowStream::FetchRows;

    struct Line {
        QVector<QVariant> values;
        // A row read and not made into values yet: its values (given the
        // shape) are made the first time the line is asked for.
        RowStream::HeldRow held;
        QColor back, fore;                     // the row's colours
        QHash<int, QColor> cellBack, cellFore;  // single cells
        QHash<int, QIcon> pictures;             // cell pictures, beside the text
        QHash<int, int> pictureKeys;            // which picture each cell holds
        bool hidden = false;                    // a row of height 0
    };

    explicit ListGridModel(QObject *parent = nullptr);
    ~ListGridModel() override;

    void setResult(const Rows &rows);
    // Takes a statement before its first row; rows are read as they are
    // needed. Throws AppError when reading the first rows fails, leaving the
    // model empty.
    void setResult(std::unique_ptr<RowStream> rows, RowShape shape = {});
    // The connection a statement of `main` read by this model runs on: on
    // PostgreSQL `main`'s list reader, on SQLite a connection of the
    // model's own, opened at first use. The statement being read is stopped
    // first.
    Db &readConnection(Db &main);
    void setShape(int lineCount, int columnCount);
    void setHeading(int column, const QString &text);
    void setAlignment(int column, Qt::Alignment alignment);
    void setFormat(int column, const CellFormat &format);
    CellFormat format(int column) const { return formats.value(column); }
    // The column's own alignment, else the one its format gives.
    Qt::Alignment alignment(int column) const;
    QString heading(int column) const { return headings.value(column); }
    // Every line: a result being read is read to its end first.
    int lineCount() const { readAll(); return lines.size(); }
    // Reads every row; a failure to read keeps the rows read so far (the
    // statement was ended under the grid, or failed on a row).
    void readToEnd() const { readUpToQuietly(std::numeric_limits<int>::max() - 1); }
    // Whether line `i` exists, reading no further than it.
    bool hasLine(int i) const { readUpTo(i); return i < lines.size(); }
    // Whether every row of the result has been read into lines, and how
    // many rows have been read from the statement (a batch fetched on
    // PostgreSQL counts whole: its lines are made as they are shown).
    bool readWhole() const { return !source; }
    int linesRead() const;
    // Whether line `i` is hidden, reading nothing: a line not read yet is not.
    bool lineHidden(int i) const { return i < lines.size() && lines[i].hidden; }
    int columnCount() const { return headings.size(); }
    Line &line(int i) { readUpTo(i); return made(i); }
    const Line &line(int i) const { readUpTo(i); return made(i); }
    void lineChanged(int i, int column = -1);
    void insertLine(int at, const QStringList &cells);
    void removeLine(int at);
    // Colours lines as they are shown, so a long result is not read whole
    // to colour it: by the text of `valueColumn`, or by what `colour` makes
    // of a line's values (an invalid colour for none). `marker` is the one
    // column coloured, -1 the whole line. Colours set on a line come first.
    using LineColour = std::function<QColor(const QVector<QVariant> &values)>;
    void setColorRule(int valueColumn, const QHash<QString, QColor> &colours, int marker = -1);
    void setColorRule(LineColour colour, int marker = -1);
    QColor backColor(const Line &line, int column) const;
    // Back colour, text colour and weight of lines as they are shown, from
    // what `style` makes of a line's values, on the columns from
    // `firstColumn` on. Colours set on a line or cell, and the colour rule,
    // come first.
    struct Style {
        QColor back, fore;
        bool bold = false;
    };
    using LineStyle = std::function<Style(const QVector<QVariant> &values)>;
    void setStyleRule(LineStyle style, int firstColumn = 0);
    QColor foreColor(const Line &line, int column) const;
    bool isBold(const Line &line, int column) const;
    // Everything a cell is painted from, read in one visit of its line.
    CellLook look(const QModelIndex &index) const;
    // Makes line `i` visible to the view.
    void exposeUpTo(int i);

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : exposed; }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : headings.size(); }
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    void sort(int column, Qt::SortOrder order) override;

private:
    void startReset();
    // After rows replaced in place: the view shows `now` first lines where
    // it showed `shown`.
    void showFirstLines(int shown, int now);
    void readUpTo(int i) const;
    // Reads up to line `i`; a failure ends the statement, keeping the lines
    // read so far (the statement was ended under the grid, or failed on a row).
    void readUpToQuietly(int i) const;
    void endSource() const;
    void readAll() const { readUpTo(std::numeric_limits<int>::max() - 1); }
    // Line `i` (read) with its values made.
    Line &made(int i) const;
    void makeEveryLine() const;
    // Lines made, and rows fetched to make lines of without another read.
    int linesHeld() const;
    // A cell's colours and weight: those set on its line or cell first,
    // then the colour rule's, then the style rule's (asked once).
    Style cellStyle(const Line &line, int column) const;
    QVariant shownValueOf(const Line &line, int column) const;
    QStringList headings;
    QHash<int, Qt::Alignment> alignments;  // columns not left-aligned
    QHash<int, CellFormat> formats;        // columns not shown as plain text
    LineColour rule;
    int ruleMarker = -1;
    LineStyle styleRule;
    int styleFrom = 0;
    mutable QVector<Line> lines;
    int exposed = 0;
    // The model's own read connection (SQLite), declared before the
    // statement on it so that the statement ends first.
    std::unique_ptr<Db> reader;
    // Rows not read yet: lines are added as they are read from `source`.
    mutable std::unique_ptr<RowStream> source;
    RowShape shape;  // given to the values of each line of `source` as they are made
    mutable int read = 0;
};

class ListGrid : public QTableView {
    Q_OBJECT
public:
    explicit ListGrid(QWidget *parent = nullptr);

    // Shows a result: headings from its column names, one data row per row.
    // An empty result leaves an empty grid.
    void bind(const Rows &rows);
    // Runs a statement (values bound, dialect tokens as Db expands them) and
    // shows its rows, each given `shape` first when there is one. Throws
    // AppError as Db does. A statement whose order is unique (RowOrder)
    // shows its first rows without a sort of every row on SQLite. A result
    // with the columns shown replaces the rows in place (the view keeps its
    // columns and widths); either way the list starts at its top with its
    // first cell current.
    void bindQuery(Db &db, const QString &sql, const Args &args = {}, StatementPlan plan = StatementPlan::ForEachRun,
                   RowShape shape = {}, RowOrder order = RowOrder::AsWritten);
    // Data rows and columns, counting the heading row (as the grids' Rows and Cols).
    void setShape(int rows, int cols);
    void clear() { setShape(fixedRows(), cols()); }

    int fixedRows() const { return headingRows; }
    void setFixedRows(int count);  // 0 or 1

    int rows() const;
    int cols() const;
    // The current cell: after a fill, the first data row's first column;
    // row() is 0 when no data row is current.
    int row() const;
    int col() const;
    void setCurrentCell(int row, int col);
    // The data row shown at the top, and scrolling to put a row there (as
    // far as the rows below it allow).
    int topRow() const;
    void setTopRow(int row);

    // A cell's value as stored (text() its plain text, as code reads it),
    // and as the grid shows it through its column's format (a column
    // without one shows the plain text). A list read from a statement holds
    // its dates as the text either engine keeps them in ("yyyy-MM-dd
    // HH:mm:ss"); inv::toDateTime reads one.
    QString text(int row, int col) const;
    QVariant value(int row, int col) const;
    QString shownText(int row, int col) const;
    void setText(int row, int col, const QString &text);
    void setValue(int row, int col, const QVariant &value);
    // A column's format (see CellFormat). It stays with the column number
    // when the grid is bound again. The column's alignment follows the
    // format unless a format string set one other than left.
    void setColumnFormat(int col, const CellFormat &format);
    CellFormat columnFormat(int col) const { checkCol(col); return model_->format(col); }
    // The text a cell shows when its column is too narrow for it (the
    // cell's tooltip), else empty.
    QString cutText(int row, int col) const;
    // Adds a data row at the end (or before `before`), its cells in order.
    void addRow(const QStringList &cells = {}, int before = -1);
    void removeRow(int row);

    void setRowColors(int row, const QColor &back, const QColor &fore = {});
    void setCellColors(int row, int col, const QColor &back, const QColor &fore = {});
    QColor cellBackColor(int row, int col) const;
    QColor cellForeColor(int row, int col) const;
    bool isCellBold(int row, int col) const;

    // A picture drawn in a cell before its text; a null icon removes it.
    // cellPictureKey tells which picture a cell holds (the key it was set
    // with, 0 for none), so code can test a cell's state without pixels.
    void setCellPicture(int row, int col, const QIcon &picture, int key);
    int cellPictureKey(int row, int col) const;

    // Row heights as the screens set them: 0 hides a data row, any other
    // height shows it at the grid's own height.
    void setRowHidden(int row, bool hidden);
    bool isRowHidden(int row) const;

    // Headings and alignments as one text, "<Code |<Name |>Amount": a
    // heading per column between "|", each opened by "<" (left), ">"
    // (right) or "^" (centre); blanks around a heading are dropped. A grid
    // with fewer columns (an empty one) gets a column per heading.
    void setFormatString(const QString &format);

    // Widths in twips (15 to the pixel); 0 hides the column.
    void setColWidth(int col, int twips);
    int colWidth(int col) const;

    // See ListGridModel::setColorRule.
    void setColorRule(int valueColumn, const QHash<QString, QColor> &colours, int marker = -1)
    {
        model_->setColorRule(valueColumn, colours, marker);
    }
    void setColorRule(ListGridModel::LineColour colour, int marker = -1) { model_->setColorRule(std::move(colour), marker); }
    // See ListGridModel::setStyleRule.
    void setStyleRule(ListGridModel::LineStyle style, int firstColumn = 0)
    {
        model_->setStyleRule(std::move(style), firstColumn);
    }

    ListGridModel *gridModel() const { return model_; }

    // Reads every row and lets the view show them all (before a move to
    // the last row or a search through the rows).
    void showEveryRow();
    void keyboardSearch(const QString &search) override;

protected:
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // Ctrl+Tab leaves the grid as Tab does: platform/kit/gridfocus.h.
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    int line(int row) const;  // model line of a data row, checked
    void startAtFirstRow();
    // After a statement's rows were shown: hidden rows as the new lines
    // have them, the current cell at the start.
    void showFilled();
    void checkCol(int col) const;
    void fillGridLines(const QRegion &region);
    ListGridModel *model_;
    int headingRows = 1;
    bool filling = false;  // the current cell is being put at the start of a list just filled
};

}  // namespace inv

// A line's members all move as their bytes: a long list grows by moving
// its memory, not line by line.
Q_DECLARE_TYPEINFO(inv::ListGridModel::Line, Q_RELOCATABLE_TYPE);
