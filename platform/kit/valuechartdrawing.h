#pragma once
// The drawing of inv::ValueChart on Qt Charts, built as the module
// libinv_charts.so (valuechartdrawing.cpp) that the program opens the first
// time a chart is shown (platform/loadedlibrary.h). The module's functions
// have C names, so that they are found by name; the program calls them
// through the table below.

#include "platform/kit/valuechart.h"

extern "C" {
// A chart view drawing nothing yet, a child of `parent`.
QWidget *inv_chart_newView(QWidget *parent);
// Draws `picture` on a view made above, in place of what it drew.
void inv_chart_draw(QWidget *view, const inv::ValueChart::Picture &picture);
// The QChart a view draws.
QChart *inv_chart_of(QWidget *view);
}

namespace inv {

#define INV_CHART_FUNCTIONS(X) X(inv_chart_newView) X(inv_chart_draw) X(inv_chart_of)

struct ChartDrawing {
#define INV_CHART_MEMBER(name) decltype(&::name) name = nullptr;
    INV_CHART_FUNCTIONS(INV_CHART_MEMBER)
#undef INV_CHART_MEMBER
};

// The module's file name; it is looked for beside the program, then in the
// build folder (the tests' programs run from a folder below it).
inline constexpr const char *ChartModuleName = "libinv_charts.so";

// Opens the module `file` and finds its functions. Throws AppError
// ("The chart drawing module <file> could not be loaded: ...").
ChartDrawing loadChartDrawing(const QString &file);

// The module's functions, loaded on the first call. A failed load throws
// before the table is made: the next chart shown tries again.
const ChartDrawing &chartDrawing();

}  // namespace inv
