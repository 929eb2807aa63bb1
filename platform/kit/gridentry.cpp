#include "platform/kit/gridentry.h"

#include "platform/apperror.h"
#include "platform/forms/form.h"
#include "platform/kit/gridfocus.h"
#include "platform/kit/listgrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

namespace inv {

namespace {

AppError gridEntryError(const char *text) { return AppError(30009, QStringLiteral("GridEntry"), QLatin1String(text)); }

// The modifiers as a bit mask for the KeyDown and KeyAction handlers: 1 Shift, 2 Ctrl, 4 Alt,
// added together, so Ctrl+Shift gives 3. handleKey itself tests bit 1 to send Tab backwards.
int shiftState(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

bool isEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

QPixmap markPicture(bool ticked)
{
    QPixmap picture(13, 13);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    // The half-pixel offset puts the one-pixel pen exactly on pixel rows and columns 0 and 12; on
    // whole coordinates antialiasing would smear each edge over two pixels.
    p.drawRect(QRectF(0.5, 0.5, 12, 12));
    if (ticked) {
        p.setPen(QPen(Qt::black, 2));
        p.drawPolyline(QPolygonF({QPointF(3, 6.5), QPointF(5.5, 9.5), QPointF(10, 3.5)}));
    }
    return picture;
}

}  // namespace

// ---------------------------------------------------------------- model

QVariant GridEntryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Cell &c = cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return c.text;
    case Qt::BackgroundRole: {
        const QColor back = background(c, index.column());
        // An invalid colour goes out as an empty variant, which leaves the view its normal
        // background.
        return back.isValid() ? QVariant(back) : QVariant();
    }
    case Qt::DecorationRole:
        return c.hasPicture() ? QVariant(*c.picture) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(index.column()));
    default:
        return {};
    }
}

// The first match wins: the cell's own colour, then a fixed column's heading colour, then the grey
// of a locked column. An invalid result means no colour of its own, so a cell coloured by code
// keeps that colour even in a locked column.
QColor GridEntryModel::background(const Cell &c, int col) const
{
    if (c.back.isValid())
        return c.back;
    if (col < fixedCols)
        return headingColor;
    return lockedColumns.contains(col) ? QColor(240, 240, 240) : QColor();
}

Qt::Alignment GridEntryModel::alignment(int col) const { return alignments.value(col, Qt::AlignLeft) | Qt::AlignVCenter; }

CellLook GridEntryModel::look(const QModelIndex &index) const
{
    const Cell &c = cell(index.row(), index.column());
    return {c.text, background(c, index.column()), {}, false, alignment(index.column()), c.hasPicture()};
}

QVariant GridEntryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section >= columns)
        return {};
    if (role == Qt::DisplayRole)
        return headings.value(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignments.value(section, Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

void GridEntryModel::setLineCount(int count)
{
    const int now = int(lines.size());
    if (count > now) {
        beginInsertRows({}, now, count - 1);
        // Each line its own cells: copies of one shared line would each copy
        // it whole at their first write. Room is made for many lines at once
        // only: reserving one more line at each of a thousand lines added one
        // by one copied the list a thousand times.
        if (count - now > 1)
            lines.reserve(count);
        while (lines.size() < count)
            lines.append(QVector<Cell>(columns));
        endInsertRows();
    } else if (count < now) {
        beginRemoveRows({}, count, now - 1);
        lines.resize(count);
        endRemoveRows();
    }
}

// Each line keeps the cells of the columns that remain, and headings is kept as long as the column
// count, so a valid column number can index it directly. The whole change is a model reset, since
// lines and headings change shape together.
void GridEntryModel::setColumnCount(int count)
{
    if (count == columns)
        return;
    beginResetModel();
    columns = count;
    for (auto &line : lines)
        line.resize(count);
    headings.resize(count);
    endResetModel();
}

void GridEntryModel::clearCells()
{
    for (auto &line : lines)
        line.fill(Cell{});
}

void GridEntryModel::removeLine(int line)
{
    beginRemoveRows({}, line, line);
    lines.removeAt(line);
    endRemoveRows();
}

void GridEntryModel::cellChanged(int line, int col)
{
    if (quiet) {
        missed = true;
        return;
    }
    const QModelIndex at = index(line, col);
    emit dataChanged(at, at);
}

void GridEntryModel::headingChanged(int col)
{
    // While quiet the column is not remembered, only that some heading changed; setQuiet then
    // announces the whole heading bar.
    if (quiet)
        headingsMissed = true;
    else if (col < 0)
        emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columns - 1));
    else
        emit headerDataChanged(Qt::Horizontal, col, col);
}

// The flag is cleared before the signals go out, so a write made in answer to them is announced at
// once. One dataChanged covers the whole grid however many cells were missed. A grid without lines
// or columns sends none, as it has no corner cells to name. Added and removed lines are not held
// back: setLineCount and removeLine signal even while quiet.
void GridEntryModel::setQuiet(bool on)
{
    quiet = on;
    if (!on && missed && !lines.isEmpty() && columns > 0)
        emit dataChanged(index(0, 0), index(int(lines.size()) - 1, columns - 1));
    if (!on && headingsMissed)
        emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columns - 1));
    if (!on)
        missed = headingsMissed = false;
}

// ---------------------------------------------------------------- grid

namespace {

// The grid's cells, painted from its model's cells. The current cell's text
// is laid out left of its "..." button, so the button never hides the end
// of a right-aligned number.
class GridCellPainter : public CellPainter {
public:
    explicit GridCellPainter(GridEntry *grid) : CellPainter(grid), grid(grid) {}

protected:
    std::optional<CellLook> look(const QModelIndex &index) const override
    {
        const auto *model = qobject_cast<const GridEntryModel *>(index.model());
        if (!model || !index.isValid())
            return std::nullopt;
        return model->look(index);
    }

    void adjust(QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The current cell is drawn as current only while the keys are in
        // the grid (or its cell editor): elsewhere it would promise them a
        // place they do not reach.
        if (!grid->hasFocus() && !grid->editor()->hasFocus())
            option.state &= ~QStyle::State_Selected;
        const QToolButton *button = grid->lookupButton();
        // Row() counts the heading row and the index does not, hence the minus one. The button is
        // as wide as the row is high, so a cell 100 pixels wide and 20 high keeps 80 for its text.
        if (button->isVisible() && index.row() == grid->Row() - 1 && index.column() == grid->Col())
            option.rect.setRight(option.rect.right() - button->width());
    }

private:
    GridEntry *grid;
};

}  // namespace

// The editor and the button are children of the viewport, so the rectangles from visualRect can be
// used for them as they are. Qt's own edit triggers and Tab navigation are switched off because
// handleKey and focusNextPrevChild do that work.
GridEntry::GridEntry(QWidget *parent)
    : QTableView(parent), model_(new GridEntryModel(this)), editor_(new QLineEdit(viewport())),
      button_(new QToolButton(viewport()))
{
    setModel(model_);
    setItemDelegate(new GridCellPainter(this));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(0);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setTabKeyNavigation(false);
    editor_->hide();
    editor_->setFrame(false);
    editor_->installEventFilter(this);
    button_->hide();
    button_->setText(QStringLiteral("..."));
    // Without a focus policy, a click on the button leaves the focus in the editor, so the edit is
    // committed once, by the click handler below, and not by a focus loss as well.
    button_->setFocusPolicy(Qt::NoFocus);
    connect(button_, &QToolButton::clicked, this, [this] {
        // A cancelled ValidateEdit also stops the lookup; the editor stays open instead.
        if (!isEditing() || commitEdit())
            emit LookupRequest();
    });
    setRows(2);
}

void GridEntry::checkCell(int row, int col) const
{
    if (row < 0 || row >= Rows())
        throw gridEntryError("Invalid Row value");
    if (col < 0 || col >= Cols())
        throw gridEntryError("Invalid Col value");
}

// The heading row holds no cell colours or pictures.
void GridEntry::checkDataCell(int row, int col) const
{
    checkCell(row, col);
    if (row == 0)
        throw gridEntryError("Invalid Row value");
}

// Moves by code throw when the row or column is out of range, where moves by the user are ignored.
void GridEntry::setRow(int row) { moveTo(row, curCol, false); }
void GridEntry::setCol(int col) { moveTo(curRow, col, false); }

// The one way the cursor moves to a chosen cell, for code and user alike. An open edit is
// committed before leaving its cell, and a cancelled commit cancels the move. Moving to the cell
// that is already current neither commits nor raises EnterCell.
void GridEntry::moveTo(int row, int col, bool byUser)
{
    if (row < 1 || row >= Rows() || col < 0 || col >= Cols()) {
        // An arrow key at the edge of the grid ends here, for example Up on row 1.
        if (byUser)
            return;
        checkCell(row, col);
    }
    if ((row != curRow || col != curCol) && isEditing() && !commitEdit())
        return;
    const bool moved = row != curRow || col != curCol;
    // Both are set before setCurrentIndex, which may scroll the view: scrollContentsBy then places
    // the editor and button from these values.
    curRow = row;
    curCol = col;
    setCurrentIndex(model_->index(row - 1, col));
    if (redraw)
        placeOverlays();
    if (moved && byUser)
        emit EnterCell();
}

QString GridEntry::TextMatrix(int row, int col) const
{
    checkCell(row, col);
    return row == 0 ? model_->headings.value(col) : model_->cell(row - 1, col).text;
}

// The copy selects the overload that takes a temporary; passing text itself would call this same
// function again without end.
void GridEntry::setTextMatrix(int row, int col, const QString &text) { setTextMatrix(row, col, QString(text)); }

// A write by code goes straight to the model and raises neither ValidateEdit nor AfterEdit. Row 0
// writes the heading.
void GridEntry::setTextMatrix(int row, int col, QString &&text)
{
    checkCell(row, col);
    if (row == 0) {
        model_->headings[col] = std::move(text);
        model_->headingChanged(col);
        return;
    }
    model_->cell(row - 1, col).text = std::move(text);
    model_->cellChanged(row - 1, col);
}

// The value being committed comes first, since the editor is already hidden when AfterEdit runs;
// then the open editor's text, then the cell's.
QString GridEntry::Text() const
{
    if (committing)
        return committed;
    if (isEditing())
        return editor_->text();
    // With only the heading row left, curRow is still 1 while Rows() is 1, so the text is empty
    // instead of an error.
    return curRow < Rows() && curCol < Cols() ? TextMatrix(curRow, curCol) : QString();
}

// In a ValidateEdit handler this replaces the value about to be stored. With the editor open it
// changes only the editor, and the cell follows at the commit.
void GridEntry::setText(const QString &text)
{
    if (committing)
        committed = text;
    else if (isEditing())
        editor_->setText(text);
    else
        setTextMatrix(curRow, curCol, text);
}

// An edit on a dropped row is discarded first, and locks on dropped rows go too, so rows added
// later start unlocked. Going from 5 rows to 3 drops rows 3 and 4 and moves a cursor on row 4 to
// row 2. The cursor never goes below 1, even with no lines.
void GridEntry::setRows(int rows)
{
    if (rows < 1)
        throw gridEntryError("Invalid Row value");
    if (isEditing() && editRow >= rows)
        dropEdit();
    model_->setLineCount(rows - 1);
    for (auto it = lockedRows.begin(); it != lockedRows.end();)
        it = *it >= rows ? lockedRows.erase(it) : std::next(it);
    if (curRow >= rows)
        curRow = std::max(1, rows - 1);
}

void GridEntry::setCols(int cols)
{
    if (cols < 0)
        throw gridEntryError("Invalid Col value");
    // The edit is discarded whatever the new count is, without ValidateEdit; callers that want to
    // keep the typed text must commit first.
    dropEdit();
    model_->setColumnCount(cols);
    if (curCol >= cols)
        curCol = std::max(0, cols - 1);
}

int GridEntry::ColWidth(int col) const
{
    // Row 0 always exists, so this checks the column alone.
    checkCell(0, col);
    return isColumnHidden(col) ? 0 : columnWidth(col) * 15;
}

// Zero hides the column. A positive width shows it again at that size, so 3000 twips make 200
// pixels.
void GridEntry::setColWidth(int col, int twipsWidth)
{
    checkCell(0, col);
    setColumnHidden(col, twipsWidth == 0);
    if (twipsWidth > 0)
        setColumnWidth(col, twips(twipsWidth));
}

int GridEntry::RowHeight(int row) const
{
    checkCell(row, 0);
    if (row == 0)
        return horizontalHeader()->height() * 15;
    return isRowHidden(row - 1) ? 0 : rowHeight(row - 1) * 15;
}

void GridEntry::setRowHeight(int row, int twipsHeight)
{
    checkCell(row, 0);
    if (row == 0) {
        // For the heading row only zero or not zero matters: it hides or shows the bar and leaves
        // its height alone.
        horizontalHeader()->setVisible(twipsHeight != 0);
        return;
    }
    setRowHidden(row - 1, twipsHeight == 0);
    // The class name is needed: the plain call would reach this method again, with pixels taken as
    // twips and the row one too low.
    if (twipsHeight > 0)
        QTableView::setRowHeight(row - 1, twips(twipsHeight));
}

// Columns are added when the string names more than there are, but never taken away; columns past
// the last part keep their headings and alignment. The alignment serves the cells as well as the
// heading. An open edit is dropped only when columns have to be added.
void GridEntry::setFormatString(const QString &text)
{
    format = text;
    const QList<FormatHeading> parts = parseFormatString(text);
    if (parts.size() > Cols())
        setCols(int(parts.size()));
    for (int col = 0; col < parts.size(); ++col) {
        model_->headings[col] = parts[col].text;
        model_->alignments[col] = parts[col].alignment;
    }
    emit model_->headerDataChanged(Qt::Horizontal, 0, std::max(0, Cols() - 1));
}

// A plain repaint is enough, since no cell data changes, only the colour that background() picks.
// Fixed columns also count as locked in isCellLocked.
void GridEntry::setFixedCols(int cols)
{
    model_->fixedCols = cols;
    model_->headingColor = palette().color(QPalette::Button);
    viewport()->update();
}

// Calls are not counted: after two calls with false, a single true resumes drawing. The flag is
// set before placeOverlays, which does nothing while it is false.
void GridEntry::setRedraw(bool on)
{
    if (on == redraw)
        return;
    redraw = on;
    model_->setQuiet(!on);
    viewport()->setUpdatesEnabled(on);
    if (on) {
        placeOverlays();
        viewport()->update();
    }
}

QPixmap GridEntry::CellPicture() const { return model_->cell(curRow - 1, curCol).pictureOrNull(); }

void GridEntry::setCellPicture(const QPixmap &picture) { setCellPicture(curRow, curCol, picture); }

QPixmap GridEntry::cellPicture(int row, int col) const
{
    checkDataCell(row, col);
    return model_->cell(row - 1, col).pictureOrNull();
}

void GridEntry::setCellPicture(int row, int col, const QPixmap &picture)
{
    checkDataCell(row, col);
    // A null pixmap takes the picture away, since hasPicture() is false for it.
    model_->cell(row - 1, col).picture = picture;
    model_->cellChanged(row - 1, col);
}

QColor GridEntry::CellBackColor() const { return model_->cell(curRow - 1, curCol).back; }

void GridEntry::setCellBackColor(const QColor &color) { setCellBackColor(curRow, curCol, color); }

QColor GridEntry::cellBackColor(int row, int col) const
{
    checkDataCell(row, col);
    return model_->cell(row - 1, col).back;
}

void GridEntry::setCellBackColor(int row, int col, const QColor &color)
{
    checkDataCell(row, col);
    // An invalid QColor removes the cell's own colour, and the colour of a fixed or locked column
    // shows again.
    model_->cell(row - 1, col).back = color;
    model_->cellChanged(row - 1, col);
}

// The row and column counts, the fixed columns and the widths stay; hidden columns are shown
// again. The headings are emptied in place so that their list stays as long as the column count.
// clearCells sends no signal, so the viewport is repainted here, or by setRedraw when drawing
// resumes.
void GridEntry::Clear()
{
    dropEdit();
    model_->clearCells();
    for (QString &h : model_->headings)
        h.clear();
    model_->alignments.clear();
    colSettings.clear();
    model_->lockedColumns.clear();
    lockedRows.clear();
    format.clear();
    for (int col = 0; col < Cols(); ++col)
        setColumnHidden(col, false);
    model_->headingChanged(-1);
    if (redraw)
        viewport()->update();
}

// Later rows move up by one, and whatever is tied to a row number moves with them. With rows 2 and
// 5 locked, removing row 3 leaves 2 and 4 locked. A cursor on the removed row stays at that
// number, now the following line, or steps back when it was the last. An edit on the removed row
// is discarded.
void GridEntry::RemoveRow(int row)
{
    if (row < 1 || row >= Rows())
        throw gridEntryError("Invalid Row value");
    if (isEditing() && editRow == row)
        dropEdit();
    model_->removeLine(row - 1);
    QSet<int> shifted;
    for (int r : std::as_const(lockedRows))
        if (r != row)
            shifted.insert(r > row ? r - 1 : r);
    lockedRows = shifted;
    // An open edit and the current cell stay on their lines.
    if (editRow > row)
        --editRow;
    if (curRow > row)
        --curRow;
    if (curRow >= Rows())
        curRow = std::max(1, Rows() - 1);
    placeOverlays();
}

void GridEntry::SetEditing(bool on)
{
    if (!on)
        dropEdit();
}

// Asks for the editor's own hidden flag, not isVisible(), so an edit still counts as open while
// the window around the grid is not shown.
bool GridEntry::isEditing() const { return !editor_->isHidden(); }

// The lock is kept twice and both must change together: colSettings decides whether the cell takes
// an edit, the model's set paints it grey. The column is not checked, so settings can be made
// before the columns exist.
void GridEntry::ColLocked(int col, bool locked)
{
    colSettings[col].locked = locked;
    if (locked)
        model_->lockedColumns.insert(col);
    else
        model_->lockedColumns.remove(col);
    if (redraw)
        viewport()->update();
}
void GridEntry::ColButtonStyle(int col, int style)
{
    colSettings[col].buttonStyle = style;
    // Shows or hides the button at once when the current cell is in this column.
    placeOverlays();
}
void GridEntry::ColValueKind(int col, int kind) { colSettings[col].valueKind = kind; }
void GridEntry::ColMaxLength(int col, int length) { colSettings[col].maxLength = length; }

// Row locks are not drawn, so nothing is repainted; only isCellLocked reads them.
void GridEntry::RowLocked(int row, bool locked)
{
    if (locked)
        lockedRows.insert(row);
    else
        lockedRows.remove(row);
}

bool GridEntry::isCellLocked(int row, int col) const
{
    return col < model_->fixedCols || setting(col).locked || lockedRows.contains(row);
}

QPixmap GridEntry::boxPicture()
{
    // Made at the first call, as a QPixmap needs the application object to exist. The copies
    // handed out share its pixels.
    static const QPixmap box = markPicture(false);
    return box;
}

QPixmap GridEntry::tickedBoxPicture()
{
    static const QPixmap ticked = markPicture(true);
    return ticked;
}

// ---------------------------------------------------------------- editing

bool GridEntry::acceptsChar(QChar c) const
{
    // Only the single character is judged, not the number it makes: "1-e" gets through in a number
    // column, so the value itself is for ValidateEdit to check.
    const int kind = setting(editRow == curRow && isEditing() ? editCol : curCol).valueKind;
    if (kind == DecimalNumber || kind == WholeNumber) {
        // The exponent too, as the values read a number: what was typed is
        // what the screen's check sees ("1e308" is not taken as 1308).
        if (c.isDigit() || c == QLatin1Char('-') || c.toLower() == QLatin1Char('e'))
            return true;
        // With "1.5" in the editor a second point is refused; a whole number takes none.
        return kind == DecimalNumber && c == QLatin1Char('.') && !(isEditing() && editor_->text().contains(c));
    }
    return c.isPrint();
}

// The edit remembers its own cell, since the cursor can be set elsewhere before the commit. F2
// passes the cell's text to go on with; a typed character passes only itself and so replaces the
// old text.
void GridEntry::openEditor(const QString &typed)
{
    editRow = curRow;
    editCol = curCol;
    const int length = setting(curCol).maxLength;
    editor_->setMaxLength(length > 0 ? length : 32767);
    editor_->setAlignment(model_->alignments.value(curCol, Qt::AlignLeft) | Qt::AlignVCenter);
    editor_->setText(typed);
    // Shown before placing, because placeOverlays positions the editor only when isEditing() is
    // true.
    editor_->show();
    placeOverlays();
    editor_->setFocus();
}

// True means that the caller may go on, also when no edit was open. It is true as well when called
// again from inside a commit, so a handler that moves the focus or the cursor does not start a
// second validation.
bool GridEntry::commitEdit()
{
    if (!isEditing() || committing)
        return true;
    committing = true;
    committed = editor_->text();
    const int row = curRow, col = curCol;
    // The edited cell becomes the current one while the handlers run, so their Row() and Col()
    // name it; the saved cell is put back on both ways out.
    curRow = editRow;
    curCol = editCol;
    bool cancel = false;
    emit ValidateEdit(cancel);
    if (cancel) {
        // The handler may have replaced the text before cancelling, so the editor takes it over.
        editor_->setText(committed);
        committing = false;
        curRow = row;
        curCol = col;
        if (hasFocus())
            editor_->setFocus();  // typing goes on in the editor that stays open
        return false;
    }
    // The grid takes the focus first: hiding a focused editor would pass
    // the focus on to the next cell.
    dropping = true;
    if (editor_->hasFocus())
        setFocus();
    editor_->hide();
    dropping = false;
    // Written before AfterEdit, so a handler that adds up a column through TextMatrix already
    // finds the new value.
    setTextMatrix(editRow, editCol, committed);
    emit AfterEdit();
    committing = false;
    curRow = row;
    curCol = col;
    placeOverlays();
    return true;
}

// Closes the editor without a signal and leaves the cell's text as it was. The dropping flag is
// needed because moving the focus sends the editor a FocusOut, which the event filter would
// otherwise answer with a commit.
void GridEntry::dropEdit()
{
    if (!isEditing())
        return;
    dropping = true;
    if (editor_->hasFocus())
        setFocus();
    editor_->hide();
    dropping = false;
}

void GridEntry::placeOverlays()
{
    if (!redraw || curRow < 1 || curRow >= Rows() || curCol >= Cols())
        return;
    // Nothing to place: no editor open, no button shown or wanted. The cell's
    // rectangle is not asked for, since asking lays out every row and
    // measures the headings again after the rows changed.
    if (!isEditing() && button_->isHidden() && setting(curCol).buttonStyle != LookupButton)
        return;
    const QRect rect = visualRect(model_->index(curRow - 1, curCol));
    const bool withButton = setting(curCol).buttonStyle == LookupButton && isEnabled();
    const int side = rect.height();
    // A hidden row or column gives an invalid rectangle, and the button is hidden with it.
    button_->setVisible(withButton && rect.isValid());
    // The button is a square at the cell's right end. For a cell 100 wide and 20 high starting at
    // x 50, the right edge is 149, the button covers 130 to 149 and the editor 50 to 129.
    if (withButton)
        button_->setGeometry(rect.right() - side + 1, rect.top(), side, side);
    if (isEditing())
        editor_->setGeometry(withButton ? rect.adjusted(0, 0, -side, 0) : rect);
}

void GridEntry::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    placeOverlays();
}

void GridEntry::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    placeOverlays();
}

// ---------------------------------------------------------------- keys and mouse

bool GridEntry::handleKey(QKeyEvent *event, bool inEditor)
{
    int keyCode = event->key();
    const int shift = shiftState(event->modifiers());
    // The handler may change the key code: 0 swallows the key, another code steers the tests
    // below. The typed text further down still comes from the event itself.
    emit KeyDown(keyCode, shift);
    if (keyCode == 0)
        return true;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int kind = setting(curCol).valueKind;

    if (keyCode == Qt::Key_F4) {
        if (!inEditor || commitEdit())
            emit LookupRequest();
        return true;
    }
    // Taken in every column, so that Ctrl with an arrow never moves the cursor, but only number
    // columns raise a step. An open edit stays open.
    if (ctrl && (keyCode == Qt::Key_Up || keyCode == Qt::Key_Down)) {
        if (kind == DecimalNumber || kind == WholeNumber)
            emit keyCode == Qt::Key_Up ? StepUp() : StepDown();
        return true;
    }
    if (keyCode == Qt::Key_Insert) {
        emit KeyAction(keyCode, shift);
        return true;
    }
    // Must come before the plain Tab test, which does not look at Ctrl and would take Ctrl+Tab as
    // a step to the next cell.
    if (bool forward = true; isLeaveGridKey(event, forward)) {
        if (!inEditor || commitEdit())
            leave(forward);
        return true;
    }
    if (keyCode == Qt::Key_Tab || keyCode == Qt::Key_Backtab) {
        focusNextPrevChild(keyCode == Qt::Key_Tab && !(shift & 1));
        return true;
    }
    if (isEnterKey(keyCode)) {
        // Enter is the character 13 to the screens, raised before the edit is
        // committed: a typed code is looked up while it is still being typed.
        int keyAscii = 13;
        emit KeyPress(keyAscii);
        // Without an editor, an Enter that the handler did not set to 0 is reported as not taken,
        // and keyPressEvent ignores it, so it can reach the dialog. With an editor, 0 leaves the
        // edit open.
        if (!inEditor || keyAscii == 0)
            return keyAscii == 0;
        commitEdit();
        return true;
    }
    if (inEditor) {
        if (keyCode == Qt::Key_Escape) {
            dropEdit();
            return true;
        }
        if (keyCode == Qt::Key_Up || keyCode == Qt::Key_Down) {
            if (commitEdit())
                moveTo(curRow + (keyCode == Qt::Key_Up ? -1 : 1), curCol, true);
            return true;
        }
    } else {
        int dRow = 0, dCol = 0;
        switch (keyCode) {
        case Qt::Key_Up: dRow = -1; break;
        case Qt::Key_Down: dRow = 1; break;
        case Qt::Key_Left: dCol = -1; break;
        case Qt::Key_Right: dCol = 1; break;
        case Qt::Key_Home: dCol = -curCol; break;
        case Qt::Key_End: dCol = Cols() - 1 - curCol; break;
        case Qt::Key_F2:
            if (!isCellLocked(curRow, curCol))
                openEditor(TextMatrix(curRow, curCol));
            return true;
        default: break;
        }
        if (dRow || dCol) {
            int col = curCol + dCol;
            // Left and Right pass over hidden columns: with five columns and column 2 hidden,
            // Right from 1 lands on 3. The bounds keep col inside the grid.
            while (dCol && col > 0 && col < Cols() - 1 && isColumnHidden(col))
                col += dCol > 0 ? 1 : -1;
            moveTo(curRow + dRow, col, true);
            return true;
        }
        if (keyCode == Qt::Key_Space && isCellLocked(curRow, curCol)) {
            emit KeyAction(keyCode, shift);
            return true;
        }
    }

    const QString typed = event->text();
    if (typed.size() != 1 || !typed.at(0).isPrint() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;  // editing keys of the editor; the dialog's own keys
    int keyAscii = typed.at(0).unicode();
    // Raised before the lock and the character are tested, so screens hear typing on locked cells
    // too. The handler may drop the character with 0 or swap it: turning 97 into 65 enters "A".
    emit KeyPress(keyAscii);
    if (keyAscii == 0)
        return true;
    const QChar c{char16_t(keyAscii)};
    if (isCellLocked(curRow, curCol) || !isEnabled())
        return true;
    if (!acceptsChar(c))
        return true;
    if (inEditor)
        editor_->insert(QString(c));
    else
        openEditor(QString(c));
    return true;
}

void GridEntry::keyPressEvent(QKeyEvent *event)
{
    if (isEditing()) {
        // Keys sent to the grid while its editor is open go to the editor,
        // whose filter handles them once.
        QApplication::sendEvent(editor_, event);
        event->accept();
        return;
    }
    if (!handleKey(event, false))
        event->ignore();
}

bool GridEntry::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor_) {
        // The current cell's drawing follows the keys (ButtonRoomDelegate).
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            viewport()->update();
        if (event->type() == QEvent::KeyPress) {
            // True keeps the key from the line edit. False lets it act itself, as for Backspace,
            // the cursor keys or Ctrl+C.
            if (handleKey(static_cast<QKeyEvent *>(event), true))
                return true;
        } else if (event->type() == QEvent::ShortcutOverride) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape || isEnterKey(key->key())) {
                event->accept();  // the dialog's own Escape and default button wait
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && isEditing() && !committing && !dropping) {
            auto *focus = static_cast<QFocusEvent *>(event);
            QWidget *to = QApplication::focusWidget();
            // A click inside the grid commits in its own handler (the cell,
            // the lookup button), once.
            const bool clickInGrid = focus->reason() == Qt::MouseFocusReason && (to == this || isAncestorOf(to));
            // Leaving for another control commits, while switching windows or opening a popup such
            // as the editor's context menu keeps the edit open. The committing and dropping flags
            // above keep out the focus changes that commitEdit and dropEdit cause themselves.
            if (!clickInGrid && focus->reason() != Qt::ActiveWindowFocusReason
                && focus->reason() != Qt::PopupFocusReason)
                commitEdit();
        }
    }
    return QTableView::eventFilter(watched, event);
}

bool GridEntry::viewportEvent(QEvent *event)
{
    // A key the editor left comes up through the viewport: it goes on to the
    // grid's parent, past the grid, whose handler the editor's filter already ran.
    if (event->type() == QEvent::KeyPress) {
        if (QWidget *outer = parentWidget())
            QApplication::sendEvent(outer, event);
        event->accept();
        return true;
    }
    return QTableView::viewportEvent(event);
}

bool GridEntry::focusNextPrevChild(bool next)
{
    // A grid disabled or hidden while it has the focus passes it on as any
    // control does; its cursor stays where it was.
    if (!isEnabled() || !isVisible())
        return QTableView::focusNextPrevChild(next);
    // True tells Qt that the Tab was dealt with, so the focus stays when the commit is cancelled.
    if (isEditing() && !commitEdit())
        return true;
    int row = curRow, col = curCol;
    // Walks cell by cell, wrapping at the row ends and passing hidden columns and rows; locked
    // cells are not passed. With three columns, Tab from row 1, column 2 goes to row 2, column 0,
    // or out of the grid when row 1 is the last. The row is tested first, so isRowHidden is asked
    // only for lines that exist.
    do {
        col += next ? 1 : -1;
        if (col >= Cols()) {
            col = 0;
            ++row;
        } else if (col < 0) {
            col = Cols() - 1;
            --row;
        }
    } while (row >= 1 && row < Rows() && (isColumnHidden(col) || isRowHidden(row - 1)));
    if (row < 1 || row >= Rows()) {
        // Past the last cell (or before the first): the focus leaves the grid.
        leave(next);
        return true;
    }
    moveTo(row, col, true);
    return true;
}

// The grid takes the focus so that the search starts from it and not from the editor. The call
// names QWidget because this class's own override would step through the cells and come back here.
void GridEntry::leave(bool forward)
{
    // Qt's own Tab from the grid: the next control of its window's order.
    setFocus();
    QWidget::focusNextPrevChild(forward);
}

// A cancelled commit swallows the click, and the editor stays open. The base handler is not
// called, so moveTo alone picks the cell. Click comes after EnterCell, and also for a click on the
// cell that is already current.
void GridEntry::mousePressEvent(QMouseEvent *event)
{
    if (isEditing() && !commitEdit())
        return;
    const QModelIndex at = indexAt(event->position().toPoint());
    setFocus(Qt::MouseFocusReason);
    if (!at.isValid())
        return;
    moveTo(at.row() + 1, at.column(), true);
    emit Click();
}

// Qt delivers the first press of a double click to mousePressEvent, so the cell is already current
// when DblClick is raised.
void GridEntry::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (indexAt(event->position().toPoint()).isValid())
        emit DblClick();
}

}  // namespace inv
