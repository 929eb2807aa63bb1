// Printing from the frame: the price-increase proof list, a direct print
// that asks for the print dialog, and the printer chosen in Printer Setup.

#include "app/frmInvMain.h"
#include "app/frmReportViewer.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/report/printersetup.h"
#include "platform/report/reportviewer.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

using namespace modInventory;

// Drives the frame's printing paths end to end, on a database and with a signed-in user. One test
// opens the price-increase proof list and inspects both CurrentReport and the viewer window. The
// others go through OpenReportAndPrint, once with an interceptor in place of the printer and once
// with the shared chosenPrinter() writing a PDF. Each test opens its database and signs in before
// it touches a report. The current report, the interceptor and the sign-in outlive a test method,
// so cleanup() resets them.
class TestFramePrinting : public QObject {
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
    // Qt Test calls this after each data row, also after a failed one. Viewers are closed before
    // the report is released, since the proof list's viewer shows the very object CurrentReport
    // points to. The interceptor has to go as well: it refers to a list local to the test method,
    // which is gone by now.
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
        // Both dates go in with blanks around them and must come back as the QDate values
        // 2024-01-01 and 2024-01-31, so the padding may not reach the conversion.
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
        // isVisibleTo() tells whether the tree would show once the viewer does, so the check does
        // not depend on the window being on screen.
        QVERIFY(!viewer->CRViewer1->groupTree()->isVisibleTo(viewer));
        QVERIFY(!QApplication::overrideCursor());
    }

    void directPrintAsksForTheDialog_data() { testdb::addEngineRows(); }
    void directPrintAsksForTheDialog()
    {
        TESTDB_OPEN(db);
        if (!signIn(db))
            return;
        QList<bool> dialogs;
        inv::report::setPrintInterceptor([&](inv::report::Report &, bool showDialog) { dialogs << showDialog; });
        OpenReportAndPrint(QCoreApplication::applicationDirPath() + QStringLiteral("\\rptUnitOfMeasure.rpt"), true, {});
        QCOMPARE(dialogs, QList<bool>{true});
    }

    // Printer Setup edits the one printer that later printing uses.
    void printerSetupChoosesThePrinterForTheRun_data() { testdb::addEngineRows(); }
    void printerSetupChoosesThePrinterForTheRun()
    {
        TESTDB_OPEN(db);
        if (!signIn(db))
            return;
        frmInvMain main;
        bool seen = false;
        // RunCommand() blocks inside the modal dialog, so the check is queued beforehand and runs
        // from the dialog's own event loop. reject() then lets RunCommand() return. A failing
        // QVERIFY in here leaves just the lambda, so seen carries the result out.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            seen = dialog->windowTitle() == QLatin1String("Printer Setup") &&
                   dialog->printer() == &inv::report::chosenPrinter();
            dialog->reject();
        });
        main.RunCommand(QStringLiteral("mnuPageSetup"));
        QVERIFY(seen);

        // A printer that prints to a file stands in for a real one here.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("printed.pdf"));
        inv::report::chosenPrinter().setOutputFormat(QPrinter::PdfFormat);
        inv::report::chosenPrinter().setOutputFileName(file);
        OpenReportAndPrint(QCoreApplication::applicationDirPath() + QStringLiteral("\\rptUnitOfMeasure.rpt"), false, {});
        // chosenPrinter() hands out one object for the whole run, so file name and format are put
        // back before the checks, which may return early. Otherwise the next row would start with
        // a printer still pointed into a deleted folder.
        inv::report::chosenPrinter().setOutputFileName(QString());
        inv::report::chosenPrinter().setOutputFormat(QPrinter::NativeFormat);
        QFile printed(file);
        QVERIFY(printed.open(QIODevice::ReadOnly));
        QVERIFY(printed.read(5) == "%PDF-");
    }
};

INV_TEST_MAIN(TestFramePrinting)
#include "tst_frameprinting.moc"
