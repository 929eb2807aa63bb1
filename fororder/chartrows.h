#pragma once
// The rows of the For Order Chart. Each row keeps its state in its own
// cells: its kind (column 6 "T" a generic's folder row, "F" an item row or a
// brand row), the folder state (column 7 "-" open, "+" closed), the tick
// (column 8 "*") and whether it may be ticked (column 22 "*" when not). The
// procedures below mark, tick, paint, fold and sum rows on the grid alone:
// no database, no message; each puts the current cell back.
//
//   fororder::writeForOrderRows(grid, rows, [&](int done) { pb->setValue(done); });
//   fororder::OpenAllFolders(grid, false);
//   fororder::FillFolderForOrder(grid);

#include "platform/db/db.h"
#include "platform/kit/listgrid.h"

#include <QColor>
#include <functional>

namespace fororder {

// Chart columns.
enum Col {
    ColFolder = 0, ColTick = 1, ColDescription = 2, ColForOrder = 3, ColButton = 4, ColGLCode = 5, ColKind = 6,
    ColFolderState = 7, ColTicked = 8, ColItemID = 10, ColStart = 11, ColEnd = 12, ColListed = 13, ColPacking = 14,
    ColAMC = 15, ColBOH = 16, ColIT = 17, ColSSL = 18, ColWithGLCode = 19, ColLT = 20, ColSSLMonths = 21,
    ColLocked = 22, ColPRDate = 23, ColPRNumber = 24, ColPRQty = 25, ColStockUsed = 26, ColInterval = 27,
    ColConsumption = 28, ColReOrder = 29, ChartCols = 30
};

// The chart's pictures by their number (1 to 9): closed and open folder,
// black-bordered box empty and ticked, the brand folder, a dotted corner,
// purple-bordered box ticked and empty, the grey box of a row that cannot
// be ticked.
enum Picture {
    PicFolderClosed = 1, PicFolderOpen, PicBoxEmpty, PicBoxTicked, PicBrand, PicCorner, PicPurpleTicked,
    PicPurpleEmpty, PicGrey
};
QIcon chartPicture(int picture);

// Colours of the legend and of painting.
inline const QColor ItemWithGenericColor(192, 192, 255);
inline const QColor ItemByBrandColor(255, 192, 192);
inline const QColor GenericColor(192, 255, 192);
QColor windowTextColor();
QColor highlightTextColor();

// Tick kinds: 1 for folder rows and brand rows, 2 for item rows.
constexpr int KindBrand = 1, KindItem = 2;

bool isFolderRow(const inv::ListGrid &g, int row);
// The kind a tick of `row` takes: 2 on a generic's item row, else 1.
int tickKind(const inv::ListGrid &g, int row);

void TagFolderPicture(inv::ListGrid &g, bool blnOpen, int paramRow, int paramCol);
void TagCheck(inv::ListGrid &g, bool blnChecked, int paramRow, int paramCol, int intOption, bool blnGeneric);
void ForceFolderCloseOpen(inv::ListGrid &g, int paramRow, bool blnOpen, bool blnRefresh);
void FolderCloseOpen(inv::ListGrid &g, int paramRow, bool blnAlwaysOpen);
void OpenAllFolders(inv::ListGrid &g, bool blnOpen);
// Paints columns 2 on of a row, skipping hidden (zero-width) columns.
void ColorRow(inv::ListGrid &g, int intRow, const QColor &back, const QColor &fore);

// Toggles the tick of an item row or brand row; the generic's folder row
// stays untickable.
void ItemCheck(inv::ListGrid &g, int intRow, int intOption);
void DisableGeneric(inv::ListGrid &g, int paramRow);
// The sum of a folder row's For Order packs; 0 for other rows.
double FolderForOrder(const inv::ListGrid &g, int intRow);
// Every folder row's sum and colours.
void FillFolderForOrder(inv::ListGrid &g);
bool TheresChecked(const inv::ListGrid &g);
// The folder row of an item row; 0 for a brand row or any other row.
int ParentFolderRow(const inv::ListGrid &g, int row);
// The first visible row whose trimmed description begins with `text`
// (trimmed), letter case aside; 0 for none.
int GetRow(const inv::ListGrid &g, const QString &text);

// Lays the chart out for the site: 30 columns, the site's headings and widths.
void layOutChart(inv::ListGrid &g, int buttonWidthTwips);
// Writes the listing's rows into the grid (cleared first): folder, item and
// brand rows with their packs and colours, all folders left open (the caller
// closes them). `progress` runs after each row written with the number done.
void writeForOrderRows(inv::ListGrid &g, const inv::Rows &rows, const std::function<void(int)> &progress = {});

}  // namespace fororder
