/*
 * Lays out and fills a product chart in a ListGrid, then keeps its folders, ticks, colours and
 * totals in step. layOutChart comes first, writeForOrderRows adds the records, and
 * FillFolderForOrder can then total each generic from its items. The grid is the only store:
 * hidden cells hold the GLCode, the row kind, the folder state and the tick, and the functions
 * read these back as text. A generic's items must stay directly below its heading with the same
 * GLCode, because folding, summing and greying walk that unbroken run. Row 0 holds the column
 * headings, so data starts at row 1.
 */
#include "fororder/chartrows.h"

#include "app/formulas.h"
#include "app/modInventory.h"
#include "fororder/forordercore.h"
#include "platform/kit/values.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

using namespace inv;

namespace fororder {

namespace {

// Switches drawing off while rows change and on again at the end.
class DrawingOff {
public:
    // Takes charge only if updates were still on, so in nested calls the outermost guard alone
    // switches drawing back on. With on = false the guard does nothing and leaves drawing to the
    // caller.
    explicit DrawingOff(ListGrid &g, bool on = true) : grid(g), active(on && g.updatesEnabled())
    {
        if (active)
            grid.setUpdatesEnabled(false);
    }
    ~DrawingOff()
    {
        if (active)
            grid.setUpdatesEnabled(true);
    }

private:
    ListGrid &grid;
    bool active;
};

// Puts the current cell back when a procedure has moved it.
class KeepCurrentCell {
public:
    explicit KeepCurrentCell(ListGrid &g) : grid(g), row(g.row()), col(g.col()) {}
    ~KeepCurrentCell()
    {
        // The rows may have changed in the meantime, so a position outside the grid is dropped;
        // the heading row is not restored either.
        if (row > 0 && row < grid.rows() && col >= 0 && col < grid.cols())
            grid.setCurrentCell(row, col);
    }

private:
    ListGrid &grid;
    int row, col;
};

// Paints one 16 by 16 picture on a transparent ground. A number without a case gives a fully
// transparent icon.
QIcon drawPicture(int picture)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const auto box = [&](const QColor &border, bool ticked, const QColor &fill = Qt::white) {
        p.setPen(QPen(border, 1.5));
        p.setBrush(fill);
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        if (ticked) {
            p.setPen(QPen(Qt::black, 2));
            p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 11), QPointF(12, 4.5)}));
        }
    };
    const auto folder = [&](bool open) {
        p.setPen(QColor(150, 120, 0));
        p.setBrush(QColor(240, 200, 60));
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        p.drawRect(QRectF(1.5, 2.5, 5, 2));
        if (open) {
            p.setBrush(QColor(255, 230, 120));
            p.drawPolygon(QPolygonF({QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
        }
    };
    switch (picture) {
    case PicFolderClosed: folder(false); break;
    case PicFolderOpen: folder(true); break;
    case PicBoxEmpty: box(Qt::black, false); break;
    case PicBoxTicked: box(Qt::black, true); break;
    case PicBrand:
        // The closed folder goes first, because the white disc and its line are painted over its
        // lower right part.
        folder(false);
        p.setPen(QPen(Qt::darkBlue, 1.2));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(10, 10), 3.5, 3.5);
        p.drawLine(QPointF(10, 10), QPointF(12, 8));
        break;
    case PicCorner:
        p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        p.drawPolyline(QPolygonF({QPointF(7.5, 0), QPointF(7.5, 7.5), QPointF(16, 7.5)}));
        break;
    case PicPurpleTicked: box(QColor(128, 0, 128), true); break;
    case PicPurpleEmpty: box(QColor(128, 0, 128), false); break;
    case PicGrey: box(Qt::gray, false, QColor(220, 220, 220)); break;
    default: break;
    }
    return QIcon(pm);
}

QString cell(const ListGrid &g, int row, int col) { return g.text(row, col); }

QString dateText(const QDate &date) { return date.isValid() ? FormatDate(date) : QString(); }

}  // namespace

// Each picture is painted once, on first request, and then served from the table. Painting cannot
// happen earlier, since a QPixmap needs the running application object.
QIcon chartPicture(int picture)
{
    static QHash<int, QIcon> made;
    if (!made.contains(picture))
        made.insert(picture, drawPicture(picture));
    return made.value(picture);
}

QColor windowTextColor() { return QApplication::palette().color(QPalette::WindowText); }
QColor highlightTextColor() { return QApplication::palette().color(QPalette::HighlightedText); }

bool isFolderRow(const ListGrid &g, int row) { return cell(g, row, ColKind) == QLatin1String("T"); }

// An item under a generic gets KindItem; headings and brands without a generic get KindBrand.
// TagCheck picks its set of pictures by this value.
int tickKind(const ListGrid &g, int row)
{
    return !isFolderRow(g, row) && Val(cell(g, row, ColWithGLCode)) != 0 ? KindItem : KindBrand;
}

void TagFolderPicture(ListGrid &g, bool blnOpen, int paramRow, int paramCol)
{
    if (isFolderRow(g, paramRow)) {
        const int picture = blnOpen ? PicFolderOpen : PicFolderClosed;
        g.setCellPicture(paramRow, paramCol, chartPicture(picture), picture);
    }
}

// Sets the picture and leaves ColTicked to the caller, except for grey, which also clears the tick
// and sets the lock mark. A ticked box takes precedence over blnGeneric, and an option of neither
// kind changes nothing.
void TagCheck(ListGrid &g, bool blnChecked, int paramRow, int paramCol, int intOption, bool blnGeneric)
{
    int picture = 0;
    if (intOption == KindBrand)
        picture = blnChecked ? PicBoxTicked : blnGeneric ? PicGrey : PicBoxEmpty;
    else if (intOption == KindItem)
        picture = blnChecked ? PicPurpleTicked : PicPurpleEmpty;
    if (picture == 0)
        return;
    g.setCellPicture(paramRow, paramCol, chartPicture(picture), picture);
    if (picture == PicGrey) {
        g.setText(paramRow, ColTicked, {});
        g.setText(paramRow, ColLocked, QStringLiteral("*"));
    }
}

// Sets the given state whatever the present one is, and ignores rows that are not headings. Pass
// blnRefresh = false when the caller already holds drawing off.
void ForceFolderCloseOpen(ListGrid &g, int paramRow, bool blnOpen, bool blnRefresh)
{
    DrawingOff off(g, blnRefresh);
    if (!isFolderRow(g, paramRow))
        return;
    g.setText(paramRow, ColFolderState, blnOpen ? QStringLiteral("-") : QStringLiteral("+"));
    TagFolderPicture(g, blnOpen, paramRow, ColFolder);
    const QString code = cell(g, paramRow, ColGLCode);
    // The run of items ends at the next heading or at the first row with another GLCode, so brands
    // that follow the folder stay visible.
    for (int r = paramRow + 1; r < g.rows() && cell(g, r, ColGLCode) == code && !isFolderRow(g, r); ++r)
        g.setRowHidden(r, !blnOpen);
}

// Toggles by the stored state: "-" means open, so the folder closes unless blnAlwaysOpen is set;
// with any other text it opens.
void FolderCloseOpen(ListGrid &g, int paramRow, bool blnAlwaysOpen)
{
    DrawingOff off(g);
    if (isFolderRow(g, paramRow))
        ForceFolderCloseOpen(g, paramRow, cell(g, paramRow, ColFolderState) != QLatin1String("-") || blnAlwaysOpen,
                             false);
}

void OpenAllFolders(ListGrid &g, bool blnOpen)
{
    DrawingOff off(g);
    for (int r = 1; r < g.rows(); ++r)
        if (isFolderRow(g, r))
            ForceFolderCloseOpen(g, r, blnOpen, false);
}

// Starts at the description, so the folder and tick pictures keep their ground, and skips columns
// of zero width. Column widths must therefore be set before rows are coloured.
void ColorRow(ListGrid &g, int intRow, const QColor &back, const QColor &fore)
{
    for (int c = ColDescription; c < g.cols(); ++c)
        if (g.colWidth(c) > 0)
            g.setCellColors(intRow, c, back, fore);
}

// Flips the tick in ColTicked and draws the matching box. ColLocked is not consulted here. The
// guards end in reverse order, so the current cell is put back while drawing is still off.
void ItemCheck(ListGrid &g, int intRow, int intOption)
{
    DrawingOff off(g);
    KeepCurrentCell keep(g);
    const bool ticked = cell(g, intRow, ColTicked) == QLatin1String("*");
    g.setText(intRow, ColTicked, ticked ? QString() : QStringLiteral("*"));
    TagCheck(g, !ticked, intRow, ColTick, intOption, false);
    // Runs on ticking and unticking alike, so the generic's heading stays grey after its item is
    // unticked.
    if (CLng(Val(cell(g, intRow, ColWithGLCode))) != 0)
        DisableGeneric(g, intRow);
}

// Climbs to the first row of the run with the same GLCode and greys it, relying on that row being
// the heading. With a heading in row 4 and items in rows 5 and 6 of one code, a call for row 6
// changes row 4.
void DisableGeneric(ListGrid &g, int paramRow)
{
    DrawingOff off(g);
    const QString code = cell(g, paramRow, ColGLCode);
    int top = paramRow;
    while (top > 1 && cell(g, top - 1, ColGLCode) == code)
        --top;
    g.setCellPicture(top, ColTick, chartPicture(PicGrey), PicGrey);
    g.setText(top, ColTicked, {});
    g.setText(top, ColLocked, QStringLiteral("*"));
}

// Adds up the quantities as shown in the cells, so rounding in the text carries into the total.
// Items hidden in a closed folder count too; a row that is not a heading gives 0.
double FolderForOrder(const ListGrid &g, int intRow)
{
    if (!isFolderRow(g, intRow))
        return 0;
    const QString code = cell(g, intRow, ColGLCode);
    double sum = 0;
    for (int r = intRow + 1; r < g.rows() && cell(g, r, ColGLCode) == code && !isFolderRow(g, r); ++r)
        sum += Val(cell(g, r, ColForOrder));
    return sum;
}

void FillFolderForOrder(ListGrid &g)
{
    DrawingOff off(g);
    for (int r = 1; r < g.rows(); ++r) {
        if (!isFolderRow(g, r))
            continue;
        const double sum = FolderForOrder(g, r);
        // Only a positive total is written and coloured, through a mask without decimals.
        // Otherwise the items below, not the heading, get the palette's highlighted-text colour as
        // their background.
        if (sum > 0) {
            g.setText(r, ColForOrder, Format(sum, QStringLiteral("############")));
            ColorRow(g, r, GenericColor, windowTextColor());
            continue;
        }
        const QString code = cell(g, r, ColGLCode);
        for (int i = r + 1; i < g.rows() && cell(g, i, ColGLCode) == code && !isFolderRow(g, i); ++i)
            ColorRow(g, i, highlightTextColor(), windowTextColor());
    }
}

bool TheresChecked(const ListGrid &g)
{
    for (int r = 1; r < g.rows(); ++r)
        if (cell(g, r, ColTicked) == QLatin1String("*"))
            return true;
    return false;
}

// Returns 0 for "no parent", which cannot clash with a folder because row 0 is the heading row.
// Only the nearest heading above counts: for a brand of code 9 below a folder of code 7 the codes
// differ, and the result is 0.
int ParentFolderRow(const ListGrid &g, int row)
{
    if (row < 1 || row >= g.rows() || cell(g, row, ColKind) != QLatin1String("F"))
        return 0;
    for (int r = row - 1; r >= 1; --r)
        if (isFolderRow(g, r))
            return cell(g, r, ColGLCode) == cell(g, row, ColGLCode) ? r : 0;
    return 0;
}

// Finds the first visible row whose description begins with the text, ignoring case. Trimming
// matters, since items are written with four leading spaces. Items in closed folders are passed
// over, and 0 means not found.
int GetRow(const ListGrid &g, const QString &text)
{
    const QString wanted = text.trimmed().toUpper();
    for (int r = 1; r < g.rows(); ++r)
        if (!g.isRowHidden(r) && cell(g, r, ColDescription).trimmed().toUpper().startsWith(wanted))
            return r;
    return 0;
}

void layOutChart(ListGrid &g, int buttonWidthTwips)
{
    const Site site = currentSite();
    const QString common = QStringLiteral(
        " |  |<Description |>For Order | |<GLCode |<Parent ||||<ItemID |<StartDate |<EndDate |||");
    // At KRTA the same columns carry other headings, so this text and the values chosen per site
    // in writeForOrderRows must change together.
    const QString format
            = site == Site::KRTA
                      ? common + QStringLiteral(">A.D.U |>B.O.H |>R.O.P |Ceiling |WithGLCode |L.T.Sales |Ceiling ||"
                                                "<Last PR Date|<Last PR #  |<Last PR Qty")
                      : common + QStringLiteral(">A.M.C. |>B.O.H. |>I.T. | |WithGLCode |LT |SSLMonths ||<Last PR Date|"
                                                "<Last PR #  |<Last PR Qty")
                                + (site == Site::WUNE ? QStringLiteral(" |<StockUsed |<Interval |<Consumption |<ReOrder ")
                                                      : QString());
    g.setShape(1, ChartCols);  // cleared: the heading row and one empty row
    g.setShape(2, ChartCols);
    g.setFormatString(format);
    // The unit for the visible columns: a grid 980 wide gives 980 * 15 / 14 = 1050. The
    // description takes seven units less the button and a fixed 1100, so a button of 300 leaves
    // 7350 - 1400 = 5950.
    const int w3 = qRound(g.width() * 15 / 14.0);
    g.setColWidth(ColFolder, 300);
    g.setColWidth(ColTick, 220);
    g.setColWidth(ColDescription, w3 * 7 - (buttonWidthTwips + 1100));
    g.setColWidth(ColForOrder, w3);
    g.setColWidth(ColButton, buttonWidthTwips);
    // Hidden but in use: the folder functions read the GLCode from here, so these columns cannot
    // be dropped as unused.
    for (int c = ColGLCode; c <= ColPacking; ++c)
        g.setColWidth(c, 0);
    g.setColWidth(ColAMC, w3);
    g.setColWidth(ColBOH, w3);
    g.setColWidth(ColIT, w3);
    g.setColWidth(ColSSL, site == Site::KRTA ? w3 : 0);
    g.setColWidth(ColWithGLCode, 0);
    g.setColWidth(ColLT, site == Site::KRTA ? w3 : 0);
    g.setColWidth(ColSSLMonths, 1);
    g.setColWidth(ColLocked, 0);
    for (int c = ColPRDate; c <= ColPRQty; ++c)
        g.setColWidth(c, 1300);
    // ChartCols is the same at each site, so these columns exist even where they have no heading
    // and are merely given no width.
    for (int c = ColStockUsed; c <= ColReOrder; ++c)
        g.setColWidth(c, site == Site::WUNE ? w3 : 0);
}

// Expects a chart fresh from layOutChart and records with each generic's items next to each other.
// A brand in between does not reset lastGLCode, so a later item of that generic would land below
// the brand without a heading of its own.
void writeForOrderRows(ListGrid &g, const Rows &rows, const std::function<void(int)> &progress)
{
    const Site site = currentSite();
    const bool krta = site == Site::KRTA;
    QString lastGLCode;
    // A generic or brand row goes into the last row while its description is
    // still empty (the first row after the grid was cleared).
    const auto headRow = [&g]() {
        const int last = g.rows() - 1;
        if (last >= 1 && cell(g, last, ColDescription).isEmpty())
            return last;
        g.addRow();
        return g.rows() - 1;
    };
    int done = 0;
    for (const Row &rec : rows) {
        const bool withGeneric = rec.number(QStringLiteral("WithGLCode")) != 0;
        const QString glCode = rec.text(QStringLiteral("GLCode"));
        const QString lt = CStr(rec.number(QStringLiteral("LT")));
        const QString sslMonths = CStr(rec.number(QStringLiteral("SSLMonths")));
        int row;
        if (withGeneric) {
            // A heading is written when the code changes: items with codes 5, 5, 8 give heading,
            // item, item, heading, item. Generic details come from the first record of the group.
            if (glCode != lastGLCode) {
                const int folder = headRow();
                g.setText(folder, ColFolder, QStringLiteral("-"));
                g.setText(folder, ColDescription, rec.text(QStringLiteral("Description")));
                g.setText(folder, ColGLCode, glCode);
                g.setText(folder, ColKind, QStringLiteral("T"));
                g.setText(folder, ColFolderState, QStringLiteral("-"));
                g.setText(folder, ColLT, lt);
                g.setText(folder, ColSSLMonths, sslMonths);
                TagFolderPicture(g, true, folder, ColFolder);
                // Unticked and generic together select the grey box, so each heading starts out
                // locked and without a tick.
                TagCheck(g, false, folder, ColTick, KindBrand, true);
                lastGLCode = glCode;
            }
            g.addRow();
            row = g.rows() - 1;
            g.setText(row, ColDescription, QStringLiteral("    ") + rec.text(QStringLiteral("Item Name")));
            TagCheck(g, false, row, ColTick, KindItem, false);
        }
        else {
            row = headRow();
            g.setText(row, ColDescription, rec.text(QStringLiteral("Item Name")));
            g.setCellPicture(row, ColFolder, chartPicture(PicBrand), PicBrand);
            TagCheck(g, false, row, ColTick, KindBrand, false);
        }
        const double amc = rec.number(QStringLiteral("AMC")), boh = rec.number(QStringLiteral("BOH"));
        const qint32 packing = CLng(rec.number(QStringLiteral("Packing")));
        g.setText(row, ColGLCode, glCode);
        g.setText(row, ColKind, QStringLiteral("F"));
        g.setText(row, ColItemID, rec.text(QStringLiteral("ItemID")));
        g.setText(row, ColStart, dateText(rec.date(QStringLiteral("StartDate"))));
        g.setText(row, ColEnd, dateText(rec.date(QStringLiteral("EndDate"))));
        g.setText(row, ColPacking, QString::number(packing));
        g.setText(row, ColAMC, krta ? CStr(amc) : Format(amc, QStringLiteral("############")));
        g.setText(row, ColBOH, CStr(boh));
        // KRTA shows the reorder point as buffer plus ceiling, then the ceiling itself: 20 and 100
        // appear as 120 and 100. Other sites take both values from the record's own fields.
        const double ceiling = rec.number(QStringLiteral("Ceiling")), buffer = rec.number(QStringLiteral("Buffer"));
        g.setText(row, ColIT, CStr(krta ? buffer + ceiling : rec.number(QStringLiteral("IT"))));
        g.setText(row, ColSSL, CStr(krta ? ceiling : rec.number(QStringLiteral("SSL"))));
        g.setText(row, ColLT, lt);
        g.setText(row, ColSSLMonths, sslMonths);
        g.setText(row, ColPRDate, dateText(rec.date(QStringLiteral("PR Date"))));
        g.setText(row, ColPRNumber, rec.text(QStringLiteral("PR #")));
        // Without a purchase request number the quantity stays blank instead of showing 0.
        if (!rec.text(QStringLiteral("PR #")).isEmpty())
            g.setText(row, ColPRQty, CStr(rec.number(QStringLiteral("PR Qty"))));
        if (site == Site::WUNE) {
            // Use is the last request's quantity less the stock on hand. With 100 requested, 40 on
            // hand and an interval of 30, use is 60, consumption 60 / 30 = 2, and the reorder
            // figure 40 / 2 = 20. A zero interval, or use that is not positive, gives a rate of 0,
            // and the test on the rate then avoids a division by zero.
            const double used = rec.number(QStringLiteral("PR Qty")) - boh;
            const double interval = rec.number(QStringLiteral("Interval"));
            const double rate = interval > 0 && used > 0 ? used / interval : 0;
            g.setText(row, ColStockUsed, Format(used, QStringLiteral("########0.00")));
            g.setText(row, ColInterval, Format(interval, QStringLiteral("########0.00")));
            g.setText(row, ColConsumption, Format(rate, QStringLiteral("########0.00")));
            g.setText(row, ColReOrder,
                      boh > 0 && rate > 0 ? Format(boh / rate, QStringLiteral("########0.00")) : QStringLiteral("0"));
        }
        const double packs = chartPacks(rec, site, modInventory::ROPScheme);
        // With nothing to order both cells stay empty and the row uncoloured, and FolderForOrder
        // gains nothing from it.
        if (packs > 0) {
            const QString shown = Format(packs, krta ? QStringLiteral("############.###") : QStringLiteral("############"));
            g.setText(row, ColForOrder, shown);
            g.setText(row, ColListed, shown);
            ColorRow(g, row, withGeneric ? ItemWithGenericColor : ItemByBrandColor, windowTextColor());
        }
        // This value makes tickKind and ItemCheck treat the row as an item under a generic.
        // Headings never get it here.
        g.setText(row, ColWithGLCode, QString::number(rec.integer(QStringLiteral("WithGLCode"))));
        // Counts records, not grid rows, so headings do not add to the progress. An empty function
        // is allowed.
        if (progress)
            progress(++done);
    }
}

}  // namespace fororder
