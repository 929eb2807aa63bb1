/*
 * Times the plainest drawing of what a table view shows. The visible cells' rectangles, alignments
 * and texts are first copied out of the view, with the positions of its grid lines, so that the
 * timed rounds ask the model for nothing. Each round paints that same copy into one image, and the
 * median is returned for the caller to set beside its other timings in the formatted line.
 */
#include "common/benchpaint.h"

#include "common/benchdata.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTableView>

namespace testbench {

namespace {

struct Cell {
    QRect rect;
    Qt::Alignment alignment;
    QString text;
};

}  // namespace

double barePaintMs(const QTableView &view)
{
    const QWidget *viewport = view.viewport();
    const QAbstractItemModel *model = view.model();
    QVector<Cell> cells;
    QVector<int> rowBottoms, columnRights;
    if (model) {
        const int firstRow = std::max(0, view.rowAt(0)), firstColumn = std::max(0, view.columnAt(0));
        int lastRow = view.rowAt(viewport->height() - 1), lastColumn = view.columnAt(viewport->width() - 1);
        // rowAt gives -1 when the rows end above the viewport's bottom edge, so the model's last
        // row stands in. For a model without rows that is -1 again, and the row loop does not run.
        if (lastRow < 0)
            lastRow = model->rowCount() - 1;
        if (lastColumn < 0)
            lastColumn = model->columnCount() - 1;
        for (int row = firstRow; row <= lastRow; ++row) {
            if (view.isRowHidden(row))
                continue;
            // The row's last pixel: a row at 40 that is 20 high gives 59.
            rowBottoms << view.rowViewportPosition(row) + view.rowHeight(row) - 1;
            for (int column = firstColumn; column <= lastColumn; ++column) {
                if (view.isColumnHidden(column))
                    continue;
                const QModelIndex index = model->index(row, column);
                const QVariant align = model->data(index, Qt::TextAlignmentRole);
                cells.append({view.visualRect(index).adjusted(3, 0, -3, 0),
                              align.isValid() ? Qt::Alignment(align.toInt()) : Qt::AlignLeft | Qt::AlignVCenter,
                              model->data(index, Qt::DisplayRole).toString()});
            }
        }
        for (int column = firstColumn; column <= lastColumn; ++column)
            if (!view.isColumnHidden(column))
                columnRights << view.columnViewportPosition(column) + view.columnWidth(column) - 1;
    }
    // Sized in device pixels, so 800 x 600 at a ratio of 2 makes 1600 x 1200. Setting the ratio on
    // the image keeps the painter in the view's logical coordinates.
    QImage image(viewport->size() * viewport->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(viewport->devicePixelRatio());
    QVector<double> times;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer clock;
        clock.start();
        // Made and ended while the clock runs, so each round also pays for the painter's setup and
        // finish.
        QPainter painter(&image);
        painter.fillRect(QRect(QPoint(0, 0), viewport->size()), Qt::white);
        painter.setFont(view.font());
        painter.setPen(Qt::black);
        for (const Cell &c : cells)
            painter.drawText(c.rect, int(c.alignment), c.text);
        painter.setPen(Qt::gray);
        for (int y : rowBottoms)
            painter.drawLine(0, y, viewport->width(), y);
        for (int x : columnRights)
            painter.drawLine(x, 0, x, viewport->height());
        painter.end();
        times << clock.nsecsElapsed() / 1e6;
    }
    return median(times);
}

QString firstRowsFigures(const FirstRowsTiming &t)
{
    // With shown 6, bare 2 and drawn 1, the last ratio is 6 / (2 + 1) = 2.00.
    return QStringLiteral("first rows read %1 ms, first batch of its statement read bare %2 ms, ratio %3; "
                          "shown %4 ms, against the batch and its cells drawn bare (%5 ms) ratio %6")
        .arg(t.read, 0, 'f', 2)
        .arg(t.bare, 0, 'f', 2)
        .arg(t.read / t.bare, 0, 'f', 2)
        .arg(t.shown, 0, 'f', 2)
        .arg(t.drawn, 0, 'f', 2)
        .arg(t.shown / (t.bare + t.drawn), 0, 'f', 2);
}

}  // namespace testbench
