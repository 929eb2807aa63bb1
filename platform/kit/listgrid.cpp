#include "platform/kit/listgrid.h"

#include "platform/forms/form.h"
#include "platform/kit/cellpainter.h"
#include "platform/kit/gridfocus.h"
#include "platform/kit/values.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

namespace inv {

namespace {

AppError gridError(const char *text) { return AppError(30009, QStringLiteral("ListGrid"), QLatin1String(text)); }

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::Long:
        return true;
    default:
        return false;
    }
}

// Nulls first, numbers by value, dates by date, the rest as text without
// regard to letter case.
bool lessThan(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    if (isNumber(a) && isNumber(b))
        return a.toDouble() < b.toDouble();
    if (a.typeId() == b.typeId() && (a.typeId() == QMetaType::QDate || a.typeId() == QMetaType::QDateTime))
        return a.toDateTime() < b.toDateTime();
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) < 0;
}

// Dates read the same from both engines: as Row::text writes them. A Null
// is blank on both (PostgreSQL hands a Null number over as a typed value).
QVariant cellText(const QVariant &v)
{
    if (v.isNull())
        return QVariant();
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return toDateTime(v).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v;
}

// A value as a date of a Date or DateTime column: dates and date-times as
// they are, and texts of one (SQLite hands dates over as "yyyy-MM-dd
// HH:mm:ss" or "yyyy-MM-dd"; cells written by screens hold "mm/dd/yyyy").
// A QDate for a date without a time, an invalid QVariant for anything else.
QVariant asDate(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v;
    if (v.typeId() != QMetaType::QString)
        return {};
    const QString s = v.toString().trimmed();
    if (s.size() == 10) {
        const QDate d = s.at(4) == QLatin1Char('-') ? QDate::fromString(s, Qt::ISODate) : ParseDate(s);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    if (s.size() >= 19 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-')) {
        const QDateTime dt = toDateTime(s);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    const QDate d = ParseDate(s);  // "m/d/yyyy"
    return d.isValid() ? QVariant(d) : QVariant();
}

const QString DateTimeShown = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");  // DateFormat with the time
const QString Tick = QStringLiteral("\u2713");

QString numberShown(double n, const CellFormat &f)
{
    const QString decimals = f.decimals > 0 ? QLatin1Char('.') + QString(f.decimals, QLatin1Char('0')) : QString();
    if (f.grouped)
        return Format(n, QStringLiteral("#,##0") + decimals);
    return f.decimals > 0 ? FormatFixed(n, f.decimals) : Format(n, QStringLiteral("0"));
}

// What a cell shows through its column's format; a value not of the
// format's kind shows as its text.
QString shownValue(const QVariant &v, const CellFormat &f)
{
    if (v.isNull())
        return {};
    switch (f.kind) {
    case CellFormat::Kind::Number:
        if (isNumber(v))
            return numberShown(v.toDouble(), f);
        if (v.typeId() == QMetaType::QString)
            if (const auto n = StrictNumber(v.toString()))
                return numberShown(*n, f);
        break;
    case CellFormat::Kind::Date:
    case CellFormat::Kind::DateTime: {
        const QVariant d = asDate(v);
        if (d.typeId() == QMetaType::QDate)
            return d.toDate().toString(DateFormat);
        if (d.typeId() == QMetaType::QDateTime)
            return d.toDateTime().toString(f.kind == CellFormat::Kind::Date ? DateFormat : DateTimeShown);
        break;
    }
    case CellFormat::Kind::Mark:
        if (v.typeId() == QMetaType::Bool || isNumber(v))
            return v.toDouble() != 0 ? Tick : QString();
        break;
    case CellFormat::Kind::Text:
        break;
    }
    return cellText(v).toString();
}

// Where a column's format puts its cells when the column sets no alignment:
// numbers right, dates and marks centred, text left.
Qt::Alignment formatAlignment(const CellFormat &f)
{
    switch (f.kind) {
    case CellFormat::Kind::Number: return Qt::AlignRight | Qt::AlignVCenter;
    case CellFormat::Kind::Date:
    case CellFormat::Kind::DateTime:
    case CellFormat::Kind::Mark: return Qt::AlignHCenter | Qt::AlignVCenter;
    case CellFormat::Kind::Text: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// The heading row's size, measured once for each set of headings.
// The view asks for it at every layout, and the style measures each
// heading's text each time: most of filling a list of a few rows.
class GridHeader : public QHeaderView {
public:
    explicit GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    QSize sizeHint() const override
    {
        if (!model())
            return QHeaderView::sizeHint();
        QString key(QChar(isSortIndicatorShown() ? sortIndicatorSection() + 2 : 0));
        for (int s = 0, n = count(); s < n; ++s)
            if (!isSectionHidden(s))
                key += QLatin1Char('|') + model()->headerData(s, Qt::Horizontal).toString();
        auto known = measured.constFind(key);
        if (known == measured.constEnd()) {
            if (measured.size() >= 32)
                measured.clear();
            known = measured.insert(key, QHeaderView::sizeHint());
        }
        return *known;
    }

protected:
    void changeEvent(QEvent *e) override
    {
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
            measured.clear();
        QHeaderView::changeEvent(e);
    }

private:
    // By the headings measured, in the present font and style: a grid
    // emptied and filled again (a pick list unloaded and loaded) finds its
    // headings measured.
    mutable QHash<QString, QSize> measured;
};

// A list's cells painted from what its model gives for a cell in one visit.
class ListCellPainter : public CellPainter {
public:
    using CellPainter::CellPainter;

protected:
    std::optional<CellLook> look(const QModelIndex &index) const override
    {
        const auto *model = qobject_cast<const ListGridModel *>(index.model());
        if (!model)
            return std::nullopt;
        return model->look(index);
    }
};

// A scroll bar that shows the picture it painted last while nothing it shows
// has changed. The view lays its scroll bars out again after every list
// bound, raising both, which has them painted again with the list; the
// style draws a bar's gradients anew each time, as long as the cells of a
// short list take. Under the mouse or with a button down (hover and pressed
// parts) it is left to the style.
class GridScrollBar : public QScrollBar {
public:
    GridScrollBar(Qt::Orientation orientation, QWidget *parent) : QScrollBar(orientation, parent) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (underMouse() || QApplication::mouseButtons() != Qt::NoButton) {
            QScrollBar::paintEvent(event);
            return;
        }
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        opt.subControls = QStyle::SC_All;
        opt.activeSubControls = QStyle::SC_None;
        const Shown now{opt.rect, int(opt.state), opt.palette.cacheKey(), opt.minimum, opt.maximum,
                        opt.sliderPosition, opt.pageStep, style(), devicePixelRatio()};
        if (!(now == shown) || picture.isNull()) {
            picture = QPixmap(size() * now.ratio);
            picture.setDevicePixelRatio(now.ratio);
            picture.fill(Qt::transparent);
            QPainter p(&picture);
            style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &p, this);
            shown = now;
        }
        QPainter(this).drawPixmap(0, 0, picture);
    }

private:
    struct Shown {
        QRect rect;
        int state = 0;
        qint64 palette = 0;
        int minimum = 0, maximum = 0, position = 0, page = 0;
        const QStyle *style = nullptr;
        qreal ratio = 1;
        bool operator==(const Shown &) const = default;
    };
    Shown shown;
    QPixmap picture;
};

}  // namespace

// ---------------------------------------------------------------- model

namespace {

// Empties `lines`. A list read far (a stock card scrolled to its end) takes
// milliseconds to free; its rows are freed when the program is next idle,
// after the new list has shown, not before its first rows.
void releaseLines(QObject *model, QVector<ListGridModel::Line> &lines)
{
    if (lines.size() > ListGridModel::Batch)
        QTimer::singleShot(0, model, [old = std::move(lines)] {});
    lines.clear();
}

}  // namespace

ListGridModel::ListGridModel(QObject *parent) : QAbstractTableModel(parent) {}

ListGridModel::~ListGridModel() { endSource(); }

void ListGridModel::readUpToQuietly(int i) const
{
    try {
        readUpTo(i);
    } catch (const AppError &) {
        endSource();
    }
}

void ListGridModel::endSource() const { source.reset(); }

void ListGridModel::startReset()
{
    beginResetModel();
    endSource();
    exposed = 0;
    read = 0;
    headings.clear();
    alignments.clear();
    releaseLines(this, lines);
}

void ListGridModel::setResult(std::unique_ptr<RowStream> rows, RowShape rowShape)
{
    // A result of the columns shown (a search run again) replaces the rows
    // in place: the view keeps its columns, its layout and its current cell,
    // which a reset would all make it work out again.
    const bool sameColumns = !headings.isEmpty() && rows->columns() == headings;
    const int shown = sameColumns ? exposed : 0;
    if (sameColumns) {
        endSource();
        read = 0;
        alignments.clear();
        releaseLines(this, lines);
    } else {
        startReset();
        headings = rows->columns();
    }
    source = std::move(rows);
    shape = std::move(rowShape);
    lines.reserve(Batch);
    try {
        // A PostgreSQL batch comes whole: its lines are made as the view
        // asks for them, so the first rows show without making a thousand.
        // SQLite reads each row as it is made.
        if (source->rowsAtHand() == 0)
            readUpTo(Batch - 1);
    } catch (...) {
        endSource();
        lines.clear();
        read = 0;
        if (sameColumns)
            showFirstLines(shown, 0);
        else
            endResetModel();
        throw;
    }
    if (sameColumns) {
        showFirstLines(shown, std::min(linesHeld(), Batch));
    } else {
        exposed = std::min(linesHeld(), Batch);
        endResetModel();
    }
}

void ListGridModel::showFirstLines(int shown, int now)
{
    if (now < shown) {
        beginRemoveRows({}, now, shown - 1);
        exposed = now;
        endRemoveRows();
    }
    if (now > 0 && shown > 0)
        emit dataChanged(index(0, 0), index(std::min(now, shown) - 1, int(headings.size()) - 1));
    exposeUpTo(now - 1);
}

int ListGridModel::linesHeld() const { return int(lines.size()) + (source ? source->rowsAtHand() : 0); }

int ListGridModel::linesRead() const { return read + (source ? source->rowsAtHand() : 0); }

Db &ListGridModel::readConnection(Db &main)
{
    endSource();  // its statement is free for the next list
    if (main.engine() == Engine::PostgreSQL)
        return main.listReader();
    if (!reader || !reader->isOpen() || reader->spec() != main.spec()) {
        reader.reset();
        reader = std::make_unique<Db>(Db::open(main.spec()));
    }
    if (reader->commandTimeout() != main.commandTimeout())
        reader->setCommandTimeout(main.commandTimeout());
    return *reader;
}

void ListGridModel::readUpTo(int i) const
{
    if (!source)
        return;
    while (read <= i) {
        Line l;
        bool more;
        try {
            more = source->next(l.held);
        } catch (const AppError &) {
            source.reset();  // ended by its failure: nothing to stop
            endSource();
            throw;
        }
        if (!more) {
            source.reset();
            endSource();
            return;
        }
        lines.append(std::move(l));
        ++read;
    }
}

ListGridModel::Line &ListGridModel::made(int i) const
{
    Line &l = lines[i];
    if (!l.held.isNull()) {
        l.held.values(l.values);
        l.held = {};
        if (shape)
            shape(l.values);
    }
    return l;
}

void ListGridModel::makeEveryLine() const
{
    readAll();
    for (int i = 0; i < lines.size(); ++i)
        made(i);
}

void ListGridModel::setResult(const Rows &rows)
{
    startReset();
    if (!rows.isEmpty()) {
        const int columns = rows.first().columnCount();
        for (int c = 0; c < columns; ++c)
            headings << rows.first().columnName(c);
        lines.resize(rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            QVector<QVariant> &values = lines[i].values;
            values.reserve(columns);
            for (int c = 0; c < columns; ++c)
                values.append(rows.at(i).value(c));
        }
    }
    exposed = std::min<int>(lines.size(), Batch);
    endResetModel();
}

void ListGridModel::setShape(int lineCount, int columnCount)
{
    // Rows past the new shape are dropped unread: a half-read list emptied
    // (a dialog closed over 20,000 rows) stops its statement.
    readUpTo(lineCount - 1);
    endSource();
    makeEveryLine();
    beginResetModel();
    while (headings.size() < columnCount)
        headings << QString();
    headings = headings.mid(0, columnCount);
    lines.resize(lineCount);
    for (Line &l : lines)
        l.values.resize(columnCount);
    exposed = std::min<int>(lines.size(), std::max(exposed, Batch));
    endResetModel();
}

void ListGridModel::setHeading(int column, const QString &text)
{
    headings[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void ListGridModel::setAlignment(int column, Qt::Alignment alignment)
{
    if (alignment == (Qt::AlignLeft | Qt::AlignVCenter))
        alignments.remove(column);
    else
        alignments[column] = alignment;
    if (exposed > 0)
        emit dataChanged(index(0, column), index(exposed - 1, column), {Qt::TextAlignmentRole});
}

void ListGridModel::lineChanged(int i, int column)
{
    if (i >= exposed)
        return;
    const int first = column < 0 ? 0 : column;
    const int last = column < 0 ? headings.size() - 1 : column;
    emit dataChanged(index(i, first), index(i, last));
}

void ListGridModel::insertLine(int at, const QStringList &cells)
{
    readAll();
    Line l;
    l.values.resize(headings.size());
    for (int c = 0; c < std::min<int>(cells.size(), headings.size()); ++c)
        l.values[c] = cells.at(c);
    const bool visible = at <= exposed;
    if (visible)
        beginInsertRows({}, at, at);
    lines.insert(at, l);
    if (visible) {
        ++exposed;
        endInsertRows();
    }
}

void ListGridModel::removeLine(int at)
{
    readAll();
    const bool visible = at < exposed;
    if (visible)
        beginRemoveRows({}, at, at);
    lines.removeAt(at);
    if (visible) {
        --exposed;
        endRemoveRows();
    }
}

void ListGridModel::exposeUpTo(int i)
{
    const int last = std::min(i, linesHeld() - 1);
    if (last < exposed)
        return;
    beginInsertRows({}, exposed, last);
    exposed = last + 1;
    endInsertRows();
}

QVariant ListGridModel::shownValueOf(const Line &l, int column) const
{
    const auto format = formats.constFind(column);
    const QVariant v = l.values.value(column);
    return format == formats.constEnd() ? cellText(v) : QVariant(shownValue(v, *format));
}

CellLook ListGridModel::look(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= exposed || !hasLine(index.row()))
        return {};  // gone before the view heard it, as in data()
    const Line &l = line(index.row());
    const Style style = cellStyle(l, index.column());
    return {shownValueOf(l, index.column()), style.back, style.fore, style.bold, alignment(index.column()),
            l.pictures.contains(index.column())};
}

QVariant ListGridModel::data(const QModelIndex &index, int role) const
{
    // A line may be gone before the view hears it: rows replaced in place
    // leave the view showing more rows until the surplus is removed.
    if (!index.isValid() || index.row() >= exposed || !hasLine(index.row()))
        return {};
    const Line &l = line(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return shownValueOf(l, index.column());
    case Qt::EditRole:
        return cellText(l.values.value(index.column()));
    case Qt::BackgroundRole: {
        const QColor c = backColor(l, index.column());
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor c = foreColor(l, index.column());
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::FontRole: {
        if (!isBold(l, index.column()))
            return {};
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case Qt::DecorationRole: {
        const QIcon icon = l.pictures.value(index.column());
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(index.column()));
    default:
        return {};
    }
}

void ListGridModel::setColorRule(int valueColumn, const QHash<QString, QColor> &colours, int marker)
{
    setColorRule([this, valueColumn, colours](const QVector<QVariant> &values) {
        return colours.value(cellText(values.value(valueColumn)).toString());
    }, marker);
}

void ListGridModel::setColorRule(LineColour colour, int marker)
{
    rule = std::move(colour);
    ruleMarker = marker;
    if (exposed > 0)
        emit dataChanged(index(0, 0), index(exposed - 1, columnCount({}) - 1), {Qt::BackgroundRole});
}

ListGridModel::Style ListGridModel::cellStyle(const Line &l, int column) const
{
    Style style = styleRule && column >= styleFrom ? styleRule(l.values) : Style{};
    const QColor back = l.cellBack.value(column, l.back);
    if (back.isValid())
        style.back = back;
    else if (rule && (ruleMarker < 0 || column == ruleMarker))
        if (const QColor ruled = rule(l.values); ruled.isValid())
            style.back = ruled;
    if (const QColor fore = l.cellFore.value(column, l.fore); fore.isValid())
        style.fore = fore;
    return style;
}

QColor ListGridModel::backColor(const Line &l, int column) const { return cellStyle(l, column).back; }

void ListGridModel::setStyleRule(LineStyle style, int firstColumn)
{
    styleRule = std::move(style);
    styleFrom = firstColumn;
    if (exposed > 0)
        emit dataChanged(index(0, 0), index(exposed - 1, columnCount({}) - 1), {Qt::BackgroundRole, Qt::ForegroundRole, Qt::FontRole});
}

QColor ListGridModel::foreColor(const Line &l, int column) const { return cellStyle(l, column).fore; }

bool ListGridModel::isBold(const Line &l, int column) const { return cellStyle(l, column).bold; }

Qt::Alignment ListGridModel::alignment(int column) const
{
    const auto set = alignments.constFind(column);
    return set != alignments.constEnd() ? *set : formatAlignment(formats.value(column));
}

void ListGridModel::setFormat(int column, const CellFormat &format)
{
    formats.insert(column, format);
    if (exposed > 0)
        emit dataChanged(index(0, column), index(exposed - 1, column));
}

QVariant ListGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        // Blanks after a heading (a statement's way of widening its column)
        // are not shown: centred with them, the heading was cut at its left.
        const QString &heading = headings.value(section);
        qsizetype end = heading.size();
        while (end > 0 && heading.at(end - 1) == QLatin1Char(' '))
            --end;
        return heading.left(end);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool ListGridModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && (exposed < linesHeld() || source);
}

void ListGridModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid()) {
        // Called from the view's own handling: a failure to read keeps the
        // rows read so far, as the idle reader does.
        const int want = exposed + Batch - 1;
        if (linesHeld() <= want)
            readUpToQuietly(want);
        exposeUpTo(want);
    }
}

void ListGridModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= headings.size())
        return;
    readToEnd();  // also called from a click on a heading
    makeEveryLine();
    emit layoutAboutToBeChanged();
    std::stable_sort(lines.begin(), lines.end(), [column, order](const Line &a, const Line &b) {
        return order == Qt::AscendingOrder ? lessThan(a.values.value(column), b.values.value(column))
                                           : lessThan(b.values.value(column), a.values.value(column));
    });
    emit layoutChanged();
}

// ---------------------------------------------------------------- view

ListGrid::ListGrid(QWidget *parent) : QTableView(parent), model_(new ListGridModel(this))
{
    setHorizontalHeader(new GridHeader(this));
    setItemDelegate(new ListCellPainter(this));
    setHorizontalScrollBar(new GridScrollBar(Qt::Horizontal, this));
    setVerticalScrollBar(new GridScrollBar(Qt::Vertical, this));
    // The view strokes its lines a pixel at a time: paintEvent fills them.
    setGridStyle(Qt::NoPen);
    setModel(model_);
    setSortingEnabled(true);
    horizontalHeader()->setSortIndicatorShown(false);
    // As the original grids: the current cell shows a focus frame and its
    // own colours, not a selection highlight.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A list is read, not typed into: one stop of the Tab order, the arrows
    // moving inside it (platform/kit/gridfocus.h).
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Sorting is the user's: a new result shows in the order it came.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Hidden rows are kept on the lines; the view forgets them when rows
    // reach it later or after a reset, so they are applied again then.
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        for (int l = first; l <= last; ++l)
            QTableView::setRowHidden(l, model_->lineHidden(l));
    });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        for (int l = 0; l < model_->rowCount(); ++l)
            if (model_->lineHidden(l))
                QTableView::setRowHidden(l, true);
    });
}

void ListGrid::bind(const Rows &rows)
{
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    model_->setResult(rows);
    startAtFirstRow();
}

// As the original grids: a filled grid's current cell is its first data
// row's first column, and it shows from its top left. Every row is painted
// anew after a fill, so the view need not lay its rows out now to repaint
// the cells the current one moved between or to scroll to it: the paint
// lays them out once.
void ListGrid::startAtFirstRow()
{
    if (model_->rowCount() == 0 || model_->columnCount() == 0)
        return;
    const QModelIndex first = model_->index(0, 0);
    if (currentIndex() != first) {
        filling = true;
        setCurrentIndex(first);
        filling = false;
    }
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

void ListGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (!filling || QAccessible::isActive())
        QTableView::currentChanged(current, previous);
}

void ListGrid::showFilled()
{
    // A row of the list shown before that was hidden stays hidden in the
    // view when rows are replaced in place: the new lines decide.
    if (verticalHeader()->hiddenSectionCount() > 0)
        for (int l = 0; l < model_->rowCount(); ++l)
            QTableView::setRowHidden(l, model_->lineHidden(l));
    startAtFirstRow();
}

void ListGrid::bindQuery(Db &db, const QString &sql, const Args &args, StatementPlan plan, RowShape shape,
                         RowOrder order)
{
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    model_->setResult(std::make_unique<RowStream>(model_->readConnection(db), sql, args, plan, order),
                      std::move(shape));
    showFilled();
}

void ListGrid::setShape(int rows, int cols)
{
    model_->setShape(std::max(0, rows - headingRows), std::max(0, cols));
}

void ListGrid::setFixedRows(int count)
{
    headingRows = count > 0 ? 1 : 0;
    horizontalHeader()->setVisible(headingRows == 1);
}

int ListGrid::rows() const { return model_->lineCount() + headingRows; }

int ListGrid::cols() const { return model_->columnCount(); }

int ListGrid::row() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + headingRows : 0;
}

int ListGrid::col() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : 0;
}

int ListGrid::line(int row) const
{
    const int l = row - headingRows;
    if (l < 0 || !model_->hasLine(l))
        throw gridError("Invalid Row value");
    return l;
}

void ListGrid::checkCol(int col) const
{
    if (col < 0 || col >= model_->columnCount())
        throw AppError(30010, QStringLiteral("ListGrid"), QStringLiteral("Invalid Col value"));
}

void ListGrid::setCurrentCell(int row, int col)
{
    checkCol(col);
    const int l = line(row);
    model_->exposeUpTo(l);
    setCurrentIndex(model_->index(l, col));
}

QVariant ListGrid::value(int row, int col) const
{
    checkCol(col);
    if (headingRows == 1 && row == 0)
        return model_->heading(col);
    return model_->line(line(row)).values.value(col);
}

QString ListGrid::text(int row, int col) const { return cellText(value(row, col)).toString(); }

void ListGrid::setValue(int row, int col, const QVariant &value)
{
    checkCol(col);
    if (headingRows == 1 && row == 0) {
        model_->setHeading(col, value.toString());
        return;
    }
    const int l = line(row);
    model_->line(l).values[col] = value;
    model_->lineChanged(l, col);
}

QString ListGrid::shownText(int row, int col) const
{
    checkCol(col);
    const int l = line(row);
    model_->exposeUpTo(l);
    return model_->data(model_->index(l, col), Qt::DisplayRole).toString();
}

QString ListGrid::cutText(int row, int col) const
{
    const QString shown = shownText(row, col);
    if (shown.isEmpty() || isColumnHidden(col))
        return {};
    const QModelIndex index = model_->index(line(row), col);
    // As the item delegate lays a cell out: a margin each side of the text,
    // and the picture before it.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    int room = columnWidth(col) - 2 * margin;
    if (!model_->line(index.row()).pictures.value(col).isNull())
        room -= iconSize().isValid() ? iconSize().width() + 2 * margin : style()->pixelMetric(QStyle::PM_SmallIconSize) + 2 * margin;
    QFont cellFont = font();
    if (model_->isBold(model_->line(index.row()), col))
        cellFont.setBold(true);
    return QFontMetrics(cellFont).horizontalAdvance(shown) > room ? shown : QString();
}

void ListGrid::showEveryRow()
{
    model_->readToEnd();
    model_->exposeUpTo(model_->lineCount() - 1);
}

QModelIndex ListGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (action == MoveEnd && (modifiers & Qt::ControlModifier))
        showEveryRow();  // the last row of the result, not of the rows read so far
    return QTableView::moveCursor(action, modifiers);
}

void ListGrid::keyPressEvent(QKeyEvent *event)
{
    if (bool forward = true; isLeaveGridKey(event, forward)) {
        QWidget::focusNextPrevChild(forward);
        return;
    }
    QTableView::keyPressEvent(event);
}

void ListGrid::keyboardSearch(const QString &search)
{
    showEveryRow();
    QTableView::keyboardSearch(search);
}

void ListGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (showGrid())
        fillGridLines(event->region());
}

// The lines the view draws between its cells, where it draws them: under
// each shown row and after each shown column, within the painted area and
// no further than the last row and column.
void ListGrid::fillGridLines(const QRegion &region)
{
    const QHeaderView *across = horizontalHeader();
    const QHeaderView *down = verticalHeader();
    if (across->count() == 0 || down->count() == 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor colour = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const bool rightToLeft = isRightToLeft();
    const int lastX = across->length() - across->offset() - (rightToLeft ? 0 : 1);
    const int lastY = down->length() - down->offset() - 1;
    QPainter painter(viewport());
    for (QRect area : region) {
        area.setBottom(std::min(area.bottom(), lastY));
        if (rightToLeft)
            area.setLeft(std::max(area.left(), viewport()->width() - lastX));
        else
            area.setRight(std::min(area.right(), lastX));
        if (!area.isValid())
            continue;
        int top = down->visualIndexAt(area.top()), bottom = down->visualIndexAt(area.bottom());
        if (bottom < 0)
            bottom = down->count() - 1;
        if (top < 0 || top > bottom)
            continue;
        for (int visual = top; visual <= bottom; ++visual) {
            const int row = down->logicalIndex(visual);
            if (!down->isSectionHidden(row))
                painter.fillRect(QRect(area.left(), rowViewportPosition(row) + rowHeight(row) - 1, area.width(), 1), colour);
        }
        int left = across->visualIndexAt(area.left()), right = across->visualIndexAt(area.right());
        if (rightToLeft)
            std::swap(left, right);
        if (left < 0)
            left = 0;
        if (right < 0)
            right = across->count() - 1;
        for (int visual = left; visual <= right; ++visual) {
            const int col = across->logicalIndex(visual);
            if (across->isSectionHidden(col))
                continue;
            const int x = columnViewportPosition(col) + (rightToLeft ? 0 : columnWidth(col) - 1);
            painter.fillRect(QRect(x, area.top(), 1, area.height()), colour);
        }
    }
}

bool ListGrid::viewportEvent(QEvent *event)
{
    // A cell too narrow for its text shows it whole as its tooltip.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString whole = index.isValid() ? cutText(index.row() + headingRows, index.column()) : QString();
        if (whole.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), whole, viewport(), visualRect(index));
        return true;
    }
    return QTableView::viewportEvent(event);
}

void ListGrid::setColumnFormat(int col, const CellFormat &format)
{
    checkCol(col);
    model_->setFormat(col, format);
}

void ListGrid::setText(int row, int col, const QString &text)
{
    checkCol(col);
    if (headingRows == 1 && row == 0) {
        model_->setHeading(col, text);
        return;
    }
    const int l = line(row);
    model_->line(l).values[col] = text;
    model_->lineChanged(l, col);
}

QList<FormatHeading> parseFormatString(const QString &format)
{
    QList<FormatHeading> headings;
    for (const QString &part : format.split(QLatin1Char('|'))) {
        QString heading = part.trimmed();
        Qt::Alignment align = Qt::AlignLeft;
        if (heading.startsWith(QLatin1Char('>')))
            align = Qt::AlignRight;
        else if (heading.startsWith(QLatin1Char('^')))
            align = Qt::AlignHCenter;
        if (!heading.isEmpty() && QStringLiteral("<>^").contains(heading[0]))
            heading = heading.mid(1).trimmed();
        headings.append({heading, align});
    }
    return headings;
}

void ListGrid::setFormatString(const QString &format)
{
    const QList<FormatHeading> parts = parseFormatString(format);
    // As the original grids, the format gives a grid that has fewer columns
    // (an empty result has none) a column per heading.
    if (parts.size() > cols()) {
        setShape(rows(), int(parts.size()));
        startAtFirstRow();
    }
    for (int col = 0; col < parts.size(); ++col) {
        model_->setHeading(col, parts[col].text);
        model_->setAlignment(col, parts[col].alignment | Qt::AlignVCenter);
    }
}

void ListGrid::addRow(const QStringList &cells, int before)
{
    const int at = before < 0 ? model_->lineCount() : std::clamp(before - headingRows, 0, model_->lineCount());
    model_->insertLine(at, cells);
}

void ListGrid::removeRow(int row) { model_->removeLine(line(row)); }

void ListGrid::setCellPicture(int row, int col, const QIcon &picture, int key)
{
    checkCol(col);
    const int l = line(row);
    ListGridModel::Line &ln = model_->line(l);
    if (picture.isNull() || key == 0) {
        ln.pictures.remove(col);
        ln.pictureKeys.remove(col);
    }
    else {
        ln.pictures.insert(col, picture);
        ln.pictureKeys.insert(col, key);
    }
    model_->lineChanged(l, col);
}

int ListGrid::cellPictureKey(int row, int col) const
{
    checkCol(col);
    return model_->line(line(row)).pictureKeys.value(col);
}

void ListGrid::setRowHidden(int row, bool hidden)
{
    const int l = line(row);
    model_->line(l).hidden = hidden;
    model_->exposeUpTo(l);
    QTableView::setRowHidden(l, hidden);
}

bool ListGrid::isRowHidden(int row) const { return model_->line(line(row)).hidden; }

void ListGrid::setRowColors(int row, const QColor &back, const QColor &fore)
{
    const int l = line(row);
    ListGridModel::Line &ln = model_->line(l);
    ln.back = back;
    if (fore.isValid())
        ln.fore = fore;
    ln.cellBack.clear();
    if (fore.isValid())
        ln.cellFore.clear();
    model_->lineChanged(l);
}

void ListGrid::setCellColors(int row, int col, const QColor &back, const QColor &fore)
{
    checkCol(col);
    const int l = line(row);
    ListGridModel::Line &ln = model_->line(l);
    if (back.isValid())
        ln.cellBack.insert(col, back);
    if (fore.isValid())
        ln.cellFore.insert(col, fore);
    model_->lineChanged(l, col);
}

QColor ListGrid::cellBackColor(int row, int col) const
{
    checkCol(col);
    return model_->backColor(model_->line(line(row)), col);
}

QColor ListGrid::cellForeColor(int row, int col) const
{
    checkCol(col);
    return model_->foreColor(model_->line(line(row)), col);
}

int ListGrid::topRow() const
{
    const QModelIndex top = indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() + headingRows : 0;
}

void ListGrid::setTopRow(int row)
{
    const int at = line(row);
    model_->exposeUpTo(at);
    // A list just filled is laid out at its paint: its scroll range first.
    executeDelayedItemsLayout();
    scrollTo(model_->index(at, 0), QAbstractItemView::PositionAtTop);
}

bool ListGrid::isCellBold(int row, int col) const
{
    checkCol(col);
    return model_->isBold(model_->line(line(row)), col);
}

void ListGrid::setColWidth(int col, int twipsWide)
{
    checkCol(col);
    setColumnHidden(col, twipsWide <= 0);
    if (twipsWide > 0)
        setColumnWidth(col, twips(twipsWide));
}

int ListGrid::colWidth(int col) const
{
    checkCol(col);
    return isColumnHidden(col) ? 0 : columnWidth(col) * 15;
}

}  // namespace inv
