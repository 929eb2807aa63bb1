#pragma once
// The least drawing of a list's first rows, for the list benchmarks' bare
// side of "first rows shown": the texts of the cells a table view shows,
// read from it before the clock starts, drawn with QPainter::drawText into
// an image the size of its viewport, with a line under each row and after
// each column. No style, no option per cell, no colours: what any program
// showing these texts in these cells has to draw.
//
//   const double drawn = testbench::barePaintMs(*grid);  // after it is shown

#include <QString>

class QTableView;

namespace testbench {

// Milliseconds, the median of 7 drawings.
double barePaintMs(const QTableView &view);

// Medians in milliseconds of a list's first rows: `read`, from its statement
// to its first rows in the grid; `shown`, on to them painted; `bare`, the
// first batch of its statement read through the client library (FirstBatch);
// `drawn`, barePaintMs of the cells shown.
struct FirstRowsTiming {
    double read = 0, shown = 0, bare = 0, drawn = 0;
};

// The line the list benchmarks print of it: the rows read against the
// first batch (the target: within 1.5x), and the rows shown against the
// batch and the drawing of its cells.
QString firstRowsFigures(const FirstRowsTiming &t);

}  // namespace testbench
