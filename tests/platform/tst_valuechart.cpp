// The chart's drawing module: Qt Charts comes into the run with the first
// chart shown, not with the program, and a module that cannot be loaded is
// named. This program does not link Qt Charts; the chart screens' tests,
// which do, read the drawn series.

#include "common/testmain.h"
#include "platform/apperror.h"
#include "platform/kit/valuechart.h"
#include "platform/kit/valuechartdrawing.h"

#include <QTest>
#include <link.h>

using namespace inv;

namespace {

bool chartsLoaded()
{
    return dl_iterate_phdr(
               [](dl_phdr_info *info, size_t, void *) {
                   return QByteArray(info->dlpi_name).contains("libQt6Charts") ? 1 : 0;
               },
               nullptr)
           != 0;
}

// The chart's drawn view, once the module has made it.
QWidget *drawnView(const ValueChart &chart)
{
    for (QWidget *child : chart.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->inherits("QChartView"))
            return child;
    return nullptr;
}

}  // namespace

class TestValueChart : public QObject {
    Q_OBJECT
private slots:
    // The values are held before the chart is shown and drawn when it is.
    void chartsLoadedWhenFirstShown()
    {
        QVERIFY2(!chartsLoaded(), "Qt Charts was loaded before any chart was shown");
        ValueChart chart;
        chart.setTitle(QStringLiteral("CONSUMPTION GRAPH"));
        chart.setSeries(QStringLiteral("Months"), {{QStringLiteral("Jan 2026"), 12.5}, {QStringLiteral("Feb 2026"), 7.5}});
        chart.setType(ValueChart::Line);
        QCOMPARE(chart.values(), (QList<double>{12.5, 7.5}));
        QVERIFY(!chartsLoaded());

        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QVERIFY(chartsLoaded());
        QVERIFY(drawnView(chart) && drawnView(chart)->isVisible());
        QVERIFY(chart.chart());

        // A second chart, never shown, draws on the module already loaded
        // when its chart is asked for.
        ValueChart unseen;
        unseen.setSeries(QStringLiteral("Months"), {{QStringLiteral("Jan 2026"), 3}});
        QVERIFY(!drawnView(unseen));
        QVERIFY(unseen.chart());
        QVERIFY(drawnView(unseen));
    }

    void moduleLoadFailureNamesTheModule_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("why");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/libinv_charts.so") << QStringLiteral("cannot open");
        QTest::newRow("not the module") << QStringLiteral("libsqlite3.so.0") << QStringLiteral("it has no function inv_chart_newView");
    }
    void moduleLoadFailureNamesTheModule()
    {
        QFETCH(QString, file);
        QFETCH(QString, why);
        try {
            loadChartDrawing(file);
            QFAIL("a library that is not the chart module must be refused");
        } catch (const AppError &e) {
            QVERIFY2(e.description().startsWith(QStringLiteral("The chart drawing module %1 could not be loaded: ").arg(file)),
                     qPrintable(e.description()));
            QVERIFY2(e.description().contains(why), qPrintable(e.description()));
        }
    }
};

INV_TEST_MAIN(TestValueChart)
#include "tst_valuechart.moc"
