// The price-increase proof list opened from the frame, and a direct print
// that asks for the print dialog.

#include "app/frmReportViewer.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/report/reportviewer.h"

#include <QApplication>
#include <QTreeWidget>

using namespace modInventory;

// Checks the proof list and the direct print through the calls the frame's code uses, without
// building the frame itself. ShowPriceIncreaseProofList leaves its result in CurrentReport and in
// a top-level viewer window, and the first test inspects both. The second replaces printing with
// an interceptor and looks at the dialog flag it receives. Both need an open database and a
// signed-in user first, and cleanup() undoes the state they leave behind.
class TestProofList : public QObject {
    Q_OBJECT

    static QVariantList valuesOf(const inv::report::Report &r)
    {
        QVariantList v;
        for (int i = 0; i < r.parameterCount(); ++i)
            v << r.parameterValue(i);
        return v;
    }

    // False when the test cannot go on; the skip or failure is then recorded.
    static bool signIn(inv::Db &db)
    {
        testdb::createUser(db, QStringLiteral("RPT1"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("Tester"));
        if (signedin::signIn(db, QStringLiteral("RPT1"), QStringLiteral("pw")))
            return true;
        QTest::qFail("sign-in failed", __FILE__, __LINE__);
        return false;
    }

private slots:
    // Runs after each data row. The viewer shows the same report object as CurrentReport, so
    // windows are closed before that report is released.
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmReportViewer *>(w))
                w->close();
        ReleaseCurrentReport();
        inv::report::setPrintInterceptor({});
        signedin::signOut();
    }

    void proofListOpensInItsViewer_data() { testdb::addEngineRows(); }
    void proofListOpensInItsViewer()
    {
        TESTDB_OPEN(db);
        if (!signIn(db))
            return;
        // The month comes first in these texts: 01/31/2024 has to arrive as 31 January, with the
        // trailing blanks dropped.
        ShowPriceIncreaseProofList(QStringLiteral("19"), QStringLiteral("I"), QStringLiteral(" 01/01/2024 "),
                                   QStringLiteral("01/31/2024  "), QStringLiteral("PHARMACY WAREHOUSE"));
        QVERIFY(CurrentReport);
        const QVariantList values = valuesOf(*CurrentReport);
        QCOMPARE(values.size(), 5);
        QCOMPARE(values[0].toString(), QStringLiteral("19"));
        QCOMPARE(values[1].toString(), QStringLiteral("I"));
        QCOMPARE(values[2].toDate(), QDate(2024, 1, 1));
        QCOMPARE(values[3].toDate(), QDate(2024, 1, 31));
        QCOMPARE(values[4].toString(), QStringLiteral("PHARMACY WAREHOUSE"));

        frmReportViewer *viewer = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *v = qobject_cast<frmReportViewer *>(w))
                viewer = v;
        QVERIFY(viewer);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Price Increase Prooflist"));
        QCOMPARE(viewer->CRViewer1->report(), CurrentReport);
        QVERIFY(!viewer->CRViewer1->groupTree()->isVisibleTo(viewer));
        // A null override cursor means that no wait cursor is left set once the viewer is open.
        QVERIFY(!QApplication::overrideCursor());
    }

    void directPrintAsksForTheDialog_data() { testdb::addEngineRows(); }
    void directPrintAsksForTheDialog()
    {
        TESTDB_OPEN(db);
        if (!signIn(db))
            return;
        QList<bool> dialogs;
        // The interceptor records one flag per print request, so comparing the whole list with
        // {true} also proves that exactly one request was made.
        inv::report::setPrintInterceptor([&](inv::report::Report &, bool showDialog) { dialogs << showDialog; });
        OpenReportAndPrint(QCoreApplication::applicationDirPath() + QStringLiteral("\\rptUnitOfMeasure.rpt"), true, {});
        QCOMPARE(dialogs, QList<bool>{true});
    }
};

INV_TEST_MAIN(TestProofList)
#include "tst_prooflist.moc"
