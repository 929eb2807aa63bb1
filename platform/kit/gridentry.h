#pragma once
// The grid-entry control: the editable line grid of the document entry
// screens. Every cell holds text (the screens convert it themselves); row 0
// holds the headings, shown as the grid's heading bar. Lines are typed by
// keyboard: typing in an unlocked cell opens its editor, Enter commits,
// Escape drops the edit, Tab and Shift+Tab go cell to cell (leaving the grid
// after the last cell), Ctrl+Tab leaves it at once (platform/kit/gridfocus.h),
// the arrows move the current cell. The current cell is drawn as current
// only while the grid (or its cell editor) has the keys.
//
//   geLines->setFormatString("<Code |<Description |>Qty |>Price |<Remarks");
//   geLines->setRows(2);                                // one empty line
//   geLines->setColWidth(1, 3000);                      // twips; 0 hides the column
//   geLines->setColButtonStyle(0, 1);                   // a "..." button: LookupRequest
//   geLines->setColValueKind(2, inv::GridEntry::WholeNumber);
//   geLines->setColLocked(1, true);
//   connect(geLines, &inv::GridEntry::ValidateEdit, this, [this](bool &cancel) {
//       if (geLines->Col() == 2 && geLines->Text().toInt() > 999) cancel = true;   // the editor stays open
//   });
//   connect(geLines, &inv::GridEntry::AfterEdit, this, [this] { updateTotal(); });
//   connect(geLines, &inv::GridEntry::LookupRequest, this, [this] { pickItem(geLines->Row()); });
//
// Events, in the order they can come for one key: KeyDown, KeyPress,
// ValidateEdit, AfterEdit, LookupRequest, StepUp/StepDown, Click/DblClick,
// KeyAction, EnterCell. During ValidateEdit and AfterEdit, Text() is the
// value just typed and Row(), Col() the edited cell; a ValidateEdit handler
// may replace Text() or cancel, and the cell takes Text() on commit.
// Number cells take digits, the minus sign, the exponent's "e" and (with
// decimals) one point; other keys are dropped.
// Enter raises KeyPress with 13 before its edit is committed (0 keeps it).
// KeyAction comes from Insert, and from Space on a locked cell;
// LookupRequest from a style-1 button and from F4 in any column;
// StepUp/StepDown from Ctrl+Up/Ctrl+Down in a number cell. Moves made by
// code (setRow, setCol) raise no EnterCell.
//
// With Redraw off, writes repaint nothing; turning it on repaints once.

#include "platform/kit/cellpainter.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QTableView>
#include <QVector>
#include <optional>

class QLineEdit;
class QToolButton;

namespace inv {

class GridEntryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    struct Cell {
        QString text;
        QColor back;
        // Few cells have one; an empty optional costs nothing to make, where
        // a QPixmap per cell made every new line of a long grid dear.
        std::optional<QPixmap> picture;
        QPixmap pictureOrNull() const { return picture.value_or(QPixmap()); }
        bool hasPicture() const { return picture && !picture->isNull(); }
    };

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(lines.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : columns; }
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Everything a cell is painted from, in one visit.
    CellLook look(const QModelIndex &index) const;

    // Lines are the data rows (grid row - 1).
    void setLineCount(int count);
    void setColumnCount(int count);
    void removeLine(int line);
    // Every cell emptied, the lines kept (no change signal: the caller's).
    void clearCells();
    Cell &cell(int line, int col) { return lines[line][col]; }
    const Cell &cell(int line, int col) const { return lines[line][col]; }
    void cellChanged(int line, int col);
    void setQuiet(bool on);
    // A heading written (-1: all of them). While quiet the header hears of
    // it when drawing resumes; otherwise at once. Only then does it measure
    // its headings again, the dearest part of resuming a grid of many lines.
    void headingChanged(int col);

    QStringList headings;
    QHash<int, Qt::Alignment> alignments;
    QSet<int> lockedColumns;  // shown greyed where no colour is set
    int fixedCols = 0;        // the first ones, in headingColor where no colour is set
    QColor headingColor;

private:
    // A cell's colour: its own, else its column's (fixed or locked).
    QColor background(const Cell &c, int col) const;
    Qt::Alignment alignment(int col) const;

    QVector<QVector<Cell>> lines;
    int columns = 0;
    bool quiet = false;   // Redraw off: no change signals for cells
    bool missed = false;  // cells changed while quiet
    bool headingsMissed = false;  // headings written while quiet
};

class GridEntry : public QTableView {
    Q_OBJECT
public:
    enum ButtonStyle { NoButton = 0, LookupButton = 1, TypedEntry = 2 };
    enum ValueKind { TextValue = 1, DecimalNumber = 2, WholeNumber = 3 };

    explicit GridEntry(QWidget *parent = nullptr);

    // The current cell; setting either moves the cursor (no EnterCell).
    int Row() const { return curRow; }
    int Col() const { return curCol; }
    void setRow(int row);
    void setCol(int col);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    void setTextMatrix(int row, int col, QString &&text);  // a text made for the cell, taken without a copy
    // The current cell's text; while its editor is open (and during
    // ValidateEdit and AfterEdit) the text being typed.
    QString Text() const;
    void setText(const QString &text);

    // Rows count the heading row: 2 is one empty line. Raising appends empty
    // rows, lowering drops the last ones.
    int Rows() const { return model_->rowCount() + 1; }
    void setRows(int rows);
    int Cols() const { return model_->columnCount(); }
    void setCols(int cols);

    // Twips (15 to the pixel); 0 hides the column or the row.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);

    // Headings between "|"; a leading "<" aligns the column left, ">" right.
    void setFormatString(const QString &format);
    QString FormatString() const { return format; }

    int FixedRows() const { return 1; }
    void setFixedRows(int) {}
    // Fixed columns are shown in the heading colour and take no editor.
    int FixedCols() const { return model_->fixedCols; }
    void setFixedCols(int cols);

    bool Redraw() const { return redraw; }
    void setRedraw(bool on);

    QPixmap CellPicture() const;
    void setCellPicture(const QPixmap &picture);
    QColor CellBackColor() const;
    void setCellBackColor(const QColor &color);
    // The same for any cell, the current cell left where it is.
    QPixmap cellPicture(int row, int col) const;
    void setCellPicture(int row, int col, const QPixmap &picture);
    QColor cellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor &color);

    bool Enabled() const { return isEnabled(); }
    void setEnabledGrid(bool on) { setEnabled(on); }

    // Empties every cell and drops the column and row settings.
    void Clear();
    void RemoveRow(int row);
    // False closes an open editor without committing it.
    void SetEditing(bool on);
    bool isEditing() const;
    // Commits an open editor as Enter does: false when ValidateEdit cancelled.
    bool commitEdit();

    void ColLocked(int col, bool locked);
    void setColLocked(int col, bool locked) { ColLocked(col, locked); }
    void ColButtonStyle(int col, int style);
    void setColButtonStyle(int col, int style) { ColButtonStyle(col, style); }
    void ColValueKind(int col, int kind);
    void setColValueKind(int col, int kind) { ColValueKind(col, kind); }
    void ColMaxLength(int col, int length);
    void setColMaxLength(int col, int length) { ColMaxLength(col, length); }
    void RowLocked(int row, bool locked);
    void setRowLocked(int row, bool locked) { RowLocked(row, locked); }
    bool isCellLocked(int row, int col) const;

    // Settings some screens switch on and that change nothing here.
    void setOption(const QString &, const QVariant &) {}

    // The two mark pictures: an empty box and a ticked one.
    static QPixmap boxPicture();
    static QPixmap tickedBoxPicture();

    // The open cell editor (for tests and screenshots).
    QLineEdit *editor() const { return editor_; }
    QToolButton *lookupButton() const { return button_; }

signals:
    void KeyDown(int &keyCode, int shift);
    void KeyPress(int &keyAscii);
    void ValidateEdit(bool &cancel);
    void AfterEdit();
    void LookupRequest();
    void StepUp();
    void StepDown();
    void Click();
    void DblClick();
    void KeyAction(int &keyCode, int shift);
    void EnterCell();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct ColumnSetting {
        bool locked = false;
        int buttonStyle = NoButton;
        int valueKind = TextValue;
        int maxLength = 0;
    };
    void checkCell(int row, int col) const;
    void checkDataCell(int row, int col) const;
    void moveTo(int row, int col, bool byUser);
    // The focus to the next (previous) control after the grid.
    void leave(bool forward);
    // Handles a key; true when it was taken.
    bool handleKey(QKeyEvent *event, bool inEditor);
    bool acceptsChar(QChar c) const;
    void openEditor(const QString &typed);
    void dropEdit();
    void placeOverlays();
    ColumnSetting setting(int col) const { return colSettings.value(col); }

    GridEntryModel *model_;
    QLineEdit *editor_;
    QToolButton *button_;
    QHash<int, ColumnSetting> colSettings;
    QSet<int> lockedRows;
    QString format;
    int curRow = 1, curCol = 0;
    int editRow = 0, editCol = 0;
    bool redraw = true;
    bool committing = false;
    bool dropping = false;
    QString committed;  // Text() while ValidateEdit and AfterEdit run
};

}  // namespace inv
