#include "platform/kit/valuechart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>

namespace inv {

ValueChart::ValueChart(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    view = new QChartView(new QChart, this);
    view->setRenderHint(QPainter::Antialiasing);
    view->chart()->legend()->hide();
    view->chart()->setMargins(QMargins(4, 4, 4, 4));
    note = new QLabel(this);
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(view, 1);
    layout->addWidget(note);
}

QChart *ValueChart::chart() const { return view->chart(); }

void ValueChart::setType(Type type)
{
    if (kind == type)
        return;
    kind = type;
    redraw();
}

void ValueChart::setTitle(const QString &title) { chart()->setTitle(title); }
QString ValueChart::title() const { return chart()->title(); }
void ValueChart::setFootnote(const QString &text) { note->setText(text); }
QString ValueChart::footnote() const { return note->text(); }

void ValueChart::setAxisTitles(const QString &category, const QString &value)
{
    categoryTitle = category;
    valueTitle = value;
    redraw();
}

void ValueChart::setSeries(const QString &seriesName, const QList<Point> &points)
{
    name = seriesName.isNull() ? QStringLiteral("") : seriesName;
    shown = points;
    redraw();
}

void ValueChart::clearSeries()
{
    name = QString();
    shown.clear();
    redraw();
}

QStringList ValueChart::labels() const
{
    QStringList texts;
    for (const Point &p : shown)
        texts << p.label;
    return texts;
}

QList<double> ValueChart::values() const
{
    QList<double> numbers;
    for (const Point &p : shown)
        numbers << p.value;
    return numbers;
}

void ValueChart::redraw()
{
    QChart *c = chart();
    c->removeAllSeries();
    for (QAbstractAxis *axis : c->axes())
        c->removeAxis(axis), delete axis;
    if (!hasSeries())
        return;
    const QList<double> numbers = values();
    auto *categories = new QBarCategoryAxis;
    categories->append(labels());
    categories->setTitleText(categoryTitle);
    // Month labels stay whole on a narrow chart.
    QFont small = categories->labelsFont();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    categories->setLabelsFont(small);
    if (numbers.size() > 6)
        categories->setLabelsAngle(-45);
    auto *valueAxis = new QValueAxis;
    valueAxis->setTitleText(valueTitle);
    const double low = numbers.isEmpty() ? 0 : std::min(0.0, *std::min_element(numbers.begin(), numbers.end()));
    const double high = numbers.isEmpty() ? 1 : std::max(1.0, *std::max_element(numbers.begin(), numbers.end()));
    valueAxis->setRange(low, high * 1.1);
    valueAxis->applyNiceNumbers();
    valueAxis->setLabelFormat(QStringLiteral("%.0f"));
    c->addAxis(categories, Qt::AlignBottom);
    c->addAxis(valueAxis, Qt::AlignLeft);
    QAbstractSeries *series;
    if (kind == Bar) {
        auto *set = new QBarSet(name);
        for (double v : numbers)
            *set << v;
        auto *bars = new QBarSeries;
        bars->append(set);
        series = bars;
    } else {
        auto *line = new QLineSeries;
        for (int i = 0; i < numbers.size(); ++i)
            line->append(i, numbers.at(i));
        line->setPointsVisible(true);
        series = line;
    }
    series->setName(name);
    c->addSeries(series);
    series->attachAxis(categories);
    series->attachAxis(valueAxis);
}

}  // namespace inv
