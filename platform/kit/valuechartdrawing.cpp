// The module libinv_charts.so: ValueChart's picture drawn on Qt Charts
// (valuechartdrawing.h). It links Qt Charts and Qt Widgets, nothing of ours.

#include "platform/kit/valuechartdrawing.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

using inv::ValueChart;

extern "C" {

QWidget *inv_chart_newView(QWidget *parent)
{
    auto *view = new QChartView(new QChart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->chart()->legend()->hide();
    view->chart()->setMargins(QMargins(4, 4, 4, 4));
    return view;
}

// The cast is unchecked: the view must be one that inv_chart_newView made.
QChart *inv_chart_of(QWidget *view) { return static_cast<QChartView *>(view)->chart(); }

// Builds the series and axes anew on each call instead of updating them, so a change of type needs
// no handling of its own.
void inv_chart_draw(QWidget *view, const ValueChart::Picture &picture)
{
    QChart *c = inv_chart_of(view);
    c->setTitle(picture.title);
    c->removeAllSeries();
    // removeAxis hands the axis back to its caller, so without the delete each redraw would leave
    // the old pair in memory.
    for (QAbstractAxis *axis : c->axes())
        c->removeAxis(axis), delete axis;
    // Null means no series and leaves just the title; an empty name, which setSeries stores in
    // place of a null one, still draws.
    if (picture.seriesName.isNull())
        return;
    const QList<double> numbers = picture.values();
    auto *categories = new QBarCategoryAxis;
    categories->append(picture.labels());
    categories->setTitleText(picture.categoryTitle);
    // Month labels stay whole on a narrow chart.
    QFont small = categories->labelsFont();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    categories->setLabelsFont(small);
    if (numbers.size() > 6)
        categories->setLabelsAngle(-45);
    auto *valueAxis = new QValueAxis;
    valueAxis->setTitleText(picture.valueTitle);
    // Zero stays in the range and the top is at least 1, so all-zero values still get an axis with
    // some height. Values 95.5 and 120 give 0 to 132 before the rounding to nice numbers; no
    // points give 0 to 1.1, without reading an element of the empty list.
    const double low = numbers.isEmpty() ? 0 : std::min(0.0, *std::min_element(numbers.begin(), numbers.end()));
    const double high = numbers.isEmpty() ? 1 : std::max(1.0, *std::max_element(numbers.begin(), numbers.end()));
    valueAxis->setRange(low, high * 1.1);
    valueAxis->applyNiceNumbers();
    valueAxis->setLabelFormat(QStringLiteral("%.0f"));
    c->addAxis(categories, Qt::AlignBottom);
    c->addAxis(valueAxis, Qt::AlignLeft);
    QAbstractSeries *series;
    if (picture.type == ValueChart::Bar) {
        auto *set = new QBarSet(picture.seriesName);
        for (double v : numbers)
            *set << v;
        auto *bars = new QBarSeries;
        bars->append(set);
        series = bars;
    } else {
        auto *line = new QLineSeries;
        // The category axis centres its labels on 0, 1, 2 and so on, so the index puts each point
        // over its own label.
        for (int i = 0; i < numbers.size(); ++i)
            line->append(i, numbers.at(i));
        line->setPointsVisible(true);
        series = line;
    }
    series->setName(picture.seriesName);
    // The series and both axes must belong to the chart before they can be attached to each other.
    c->addSeries(series);
    series->attachAxis(categories);
    series->attachAxis(valueAxis);
}

}
