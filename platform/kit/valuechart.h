#pragma once
// A chart of one series of labelled points (months and their consumption,
// say) as a bar or a line, with a title above and a footnote label under it.
// What it shows is kept as values, so code and tests read the series, its
// points, the type, the title and the footnote back without looking at pixels.
//
//   auto *chart = new inv::ValueChart(this);
//   chart->setAxisTitles("Month", "Consumption");
//   chart->setTitle("CONSUMPTION GRAPH");
//   chart->setSeries("Months", {{"01/2024", 120}, {"02/2024", 95.5}});
//   chart->setType(inv::ValueChart::Line);       // redrawn from the points held
//   chart->setFootnote("A total of 215.5 for 2 months.");
//   chart->clearSeries();                         // no series, no points

#include <QList>
#include <QString>
#include <QWidget>

class QChart;
class QChartView;
class QLabel;

namespace inv {

class ValueChart : public QWidget {
    Q_OBJECT
public:
    enum Type { Bar, Line };
    struct Point {
        QString label;
        double value = 0;
        bool operator==(const Point &) const = default;
    };

    explicit ValueChart(QWidget *parent = nullptr);

    void setType(Type type);
    Type type() const { return kind; }
    void setTitle(const QString &title);
    QString title() const;
    void setFootnote(const QString &text);
    QString footnote() const;
    void setAxisTitles(const QString &category, const QString &value);

    void setSeries(const QString &name, const QList<Point> &points);
    void clearSeries();
    bool hasSeries() const { return !name.isNull(); }
    QString seriesName() const { return name; }
    QList<Point> points() const { return shown; }
    QStringList labels() const;
    QList<double> values() const;

    // The drawn chart (its series and axes follow the values above).
    QChart *chart() const;

private:
    void redraw();
    QChartView *view;
    QLabel *note;
    QString name;
    QList<Point> shown;
    QString categoryTitle, valueTitle;
    Type kind = Bar;
};

}  // namespace inv
