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
//
// The drawing is Qt Charts', which the program does not link: with its
// OpenGL chain it would cost every start for two screens. It lives in the
// module libinv_charts.so (valuechartdrawing.h), loaded when a chart is
// first shown; until then the values are only held. A module that cannot be
// loaded is told, naming it, where the chart would be.

#include <QList>
#include <QStringList>
#include <QString>
#include <QWidget>

class QChart;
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
    // What the chart shows, as the drawing module receives it.
    struct Picture {
        Type type = Bar;
        QString title;
        QString seriesName;  // null: no series
        QList<Point> points;
        QString categoryTitle, valueTitle;

        QStringList labels() const
        {
            QStringList texts;
            for (const Point &p : points)
                texts << p.label;
            return texts;
        }
        QList<double> values() const
        {
            QList<double> numbers;
            for (const Point &p : points)
                numbers << p.value;
            return numbers;
        }
    };

    explicit ValueChart(QWidget *parent = nullptr);

    void setType(Type type);
    Type type() const { return picture.type; }
    void setTitle(const QString &title);
    QString title() const { return picture.title; }
    void setFootnote(const QString &text);
    QString footnote() const;
    void setAxisTitles(const QString &category, const QString &value);

    void setSeries(const QString &name, const QList<Point> &points);
    void clearSeries();
    bool hasSeries() const { return !picture.seriesName.isNull(); }
    QString seriesName() const { return picture.seriesName; }
    QList<Point> points() const { return picture.points; }
    QStringList labels() const { return picture.labels(); }
    QList<double> values() const { return picture.values(); }

    // The drawn chart (its series and axes follow the values above), drawn
    // now if the chart was not shown yet; null when the drawing module
    // cannot be loaded.
    QChart *chart();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool draw();
    void replaceStretch(QWidget *widget);
    void redraw();
    QWidget *view = nullptr;
    QLabel *failure = nullptr;
    QLabel *note;
    Picture picture;
};

}  // namespace inv
