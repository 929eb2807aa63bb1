#include "platform/kit/valuechart.h"

#include "platform/apperror.h"
#include "platform/kit/valuechartdrawing.h"
#include "platform/loadedlibrary.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace inv {

ChartDrawing loadChartDrawing(const QString &file)
{
    const LoadedLibrary module(QFile::encodeName(file), QStringLiteral("chart drawing module"), 0);
    ChartDrawing api;
#define INV_CHART_FIND(name) module.find(api.name, #name);
    INV_CHART_FUNCTIONS(INV_CHART_FIND)
#undef INV_CHART_FIND
    return api;
}

namespace {

// Beside the program (the run command's and an installed layout), else where
// the build made it; a module found in neither is told by its place beside
// the program.
QString chartModuleFile()
{
    const QString name = QString::fromLatin1(ChartModuleName);
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
    const QString built = QStringLiteral(INV_BUILD_DIR "/") + name;
    return QFileInfo::exists(beside) || !QFileInfo::exists(built) ? beside : built;
}

}  // namespace

const ChartDrawing &chartDrawing()
{
    static const ChartDrawing api = loadChartDrawing(chartModuleFile());
    return api;
}

ValueChart::ValueChart(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    note = new QLabel(this);
    note->setAlignment(Qt::AlignCenter);
    layout->addStretch(1);  // the drawing's place until it is first shown
    layout->addWidget(note);
}

void ValueChart::showEvent(QShowEvent *event)
{
    draw();
    QWidget::showEvent(event);
}

QChart *ValueChart::chart()
{
    return draw() ? chartDrawing().inv_chart_of(view) : nullptr;
}

// Makes the view on the first need and draws the picture held; a module that
// cannot be loaded leaves its message in the view's place.
bool ValueChart::draw()
{
    if (view)
        return true;
    try {
        view = chartDrawing().inv_chart_newView(this);
    } catch (const AppError &e) {
        if (!failure) {
            failure = new QLabel(this);
            failure->setWordWrap(true);
            failure->setAlignment(Qt::AlignCenter);
            replaceStretch(failure);
        }
        failure->setText(e.description());
        return false;
    }
    if (failure)
        failure->deleteLater(), failure = nullptr;
    replaceStretch(view);
    redraw();
    return true;
}

void ValueChart::replaceStretch(QWidget *widget)
{
    auto *box = static_cast<QVBoxLayout *>(layout());
    delete box->takeAt(0);
    box->insertWidget(0, widget, 1);
    widget->show();
}

void ValueChart::setType(Type type)
{
    if (picture.type == type)
        return;
    picture.type = type;
    redraw();
}

void ValueChart::setTitle(const QString &title)
{
    picture.title = title;
    redraw();
}

void ValueChart::setFootnote(const QString &text) { note->setText(text); }
QString ValueChart::footnote() const { return note->text(); }

void ValueChart::setAxisTitles(const QString &category, const QString &value)
{
    picture.categoryTitle = category;
    picture.valueTitle = value;
    redraw();
}

void ValueChart::setSeries(const QString &seriesName, const QList<Point> &points)
{
    picture.seriesName = seriesName.isNull() ? QStringLiteral("") : seriesName;
    picture.points = points;
    redraw();
}

void ValueChart::clearSeries()
{
    picture.seriesName = QString();
    picture.points.clear();
    redraw();
}

// Until the chart is first shown there is nothing drawn to follow the values.
void ValueChart::redraw()
{
    if (view)
        chartDrawing().inv_chart_draw(view, picture);
}

}  // namespace inv
