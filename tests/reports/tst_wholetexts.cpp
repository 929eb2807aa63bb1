// Every report of the Reports menu (as the default site, ZEKTI and KRTA
// open them) and every code table's printed list, on the demo hospital
// with names and codes as long as their columns hold: no text prints cut.
// A name, a description or a code wraps in its column.

#include "common/testmain.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/longtexts.h"
#include "common/menureports.h"
#include "common/reportsfixture.h"
#include "common/reporttexts.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "demo/demodata.h"
#include "platform/report/report.h"
#include "reports/reportdialog.h"

#include <QCoreApplication>

class TestWholeTexts : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { reportsfixture::endReportTest(); }

    void namesAndCodesPrintWhole_data() { testdb::addEngineRows(); }
    void namesAndCodesPrintWhole()
    {
        TESTDB_OPEN(db);
        QVERIFY(demo::seedDemoData(db));
        QVERIFY(signedin::signIn(db, QLatin1String(demo::AdminUser), QLatin1String(demo::AdminPassword)));
        longtexts::lengthen(db);
        QVERIFY(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvMaster WHERE LENGTH(DOHCode) = 40 AND LENGTH(ItemName) = 100"))
                    .toInt() > 10);
        modInventory::ReadHospitalInfo();
        reports::setViewerOpener([](bool, const QString &) {});

        QStringList codes;
        for (const inv::Row &r : db.query(QStringLiteral("SELECT DISTINCT DOHCode FROM tbInvMaster WHERE DOHCode IS NOT NULL")))
            codes << r.text(QStringLiteral("DOHCode"));
        QStringList faults;
        int reportsFilled = 0;
        const auto check = [&](const QString &what) {
            QVERIFY2(modInventory::CurrentReport, qPrintable(what));
            const auto doc = modInventory::CurrentReport->fill(db);
            ++reportsFilled;
            // A code, one word, is not broken over two lines either.
            for (const QString &text : testreport::documentTexts(*doc))
                if (text.size() >= 8 && !codes.contains(text) && text.startsWith(QLatin1String("EDL-2026-"))) {
                    faults << QStringLiteral("%1: a DOH code broken: \"%2\"").arg(what, text);
                    break;
                }
            faults << testreport::cutFaults(testreport::cutTexts(*doc), what);
        };
        faults << menureports::fillEach(db, {QString(), QStringLiteral("ZEKTI"), QStringLiteral("KRTA")}, check);
        QVERIFY(reportsFilled > 100);
        // The code tables' lists, as their editors' "Print" opens them.
        const QString pharmacy =
            db.scalar(QStringLiteral("SELECT Location FROM tbInvLocation WHERE LocationID = '20'")).toString();
        const QList<std::pair<QString, QVariantList>> lists{
            {"\\rptTerms.rpt", {}},
            {"\\rptClassification.rpt", {}},
            {"\\rptUnitOfMeasure.rpt", {}},
            {"\\rptDivisionTable.rpt", {}},
            {"\\Reports\\rptLocationTable.rpt", {}},
            {"\\Reports\\rptSupplierTable.rpt", {}},
            {"\\Reports\\rptInventMaster.rpt", {}},
            {"\\Reports\\rptInventMasterByLocation.rpt", {"20", pharmacy}},
        };
        for (const auto &[path, values] : lists) {
            modInventory::OpenReport(QCoreApplication::applicationDirPath() + path, values);
            check(path);
        }
        for (const QString &fault : faults)
            qWarning("%s", qPrintable(fault));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.size())));
    }
};

INV_TEST_MAIN(TestWholeTexts)
#include "tst_wholetexts.moc"
