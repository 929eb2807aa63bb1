// Every report of the Reports menu, filled on the demo hospital as its menu
// item's dialog asks for it: no date, amount, code or unit is printed cut,
// and no column heading is broken inside a word.

#include "common/testmain.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/menureports.h"
#include "common/reportsfixture.h"
#include "common/reporttexts.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "demo/demodata.h"
#include "platform/report/report.h"
#include "platform/report/reportoutput.h"
#include "platform/report/reportpaths.h"
#include "reports/reportdialog.h"

#include <QDir>
#include <QFileInfo>

using namespace reports;

namespace {

// The words of the headings of a report's detail columns that their column
// cannot hold in the font of the headings line, so that they print broken.
QStringList brokenHeadings(const inv::report::Report &report, const inv::report::Document &doc)
{
    QStringList out;
    const inv::report::Template &t = report.layout();
    if (doc.rowLayouts.isEmpty() || doc.rowLayouts.first().width.size() != t.columns.size())
        return out;
    const auto &widths = doc.rowLayouts.first().width;
    for (const inv::report::Band *band : t.bands())
        for (const inv::report::BandLine &line : band->lines) {
            if (line.kind != inv::report::BandLine::Headings)
                continue;
            const inv::report::FontSpec font{line.style.size > 0 ? line.style.size : t.fontSize, line.style.bold,
                                             line.style.italic};
            for (int c = 0; c < t.columns.size(); ++c)
                for (const QString &word : t.columns[c].heading.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    if (!word.contains(QLatin1Char('{')) && !inv::report::fitsOnOneLine(font, word, widths[c]))
                        out << QStringLiteral("%1: heading word \"%2\" in %3 pt").arg(report.name(), word).arg(widths[c], 0, 'f', 1);
        }
    out.removeDuplicates();
    return out;
}

}  // namespace

class TestReportCells : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { reportsfixture::endReportTest(); }

    // Each menu item's report at the warehouse and at the main pharmacy
    // (which receives the transfers), with the health department's codes at
    // their full 40 characters.
    void menuReportsPrintWhatAReaderNeedsWhole_data() { testdb::addEngineRows(); }
    void menuReportsPrintWhatAReaderNeedsWhole()
    {
        TESTDB_OPEN(db);
        QVERIFY(demo::seedDemoData(db));
        QVERIFY(signedin::signIn(db, QLatin1String(demo::AdminUser), QLatin1String(demo::AdminPassword)));
        modInventory::ReadHospitalInfo();
        db.exec(QStringLiteral("UPDATE tbInvMaster SET DOHCode = 'EDL-2026-ANTI-INFECTIVES-ORAL-SOLIDS-' || SUBSTR(ItemID, 3, 3) "
                               "WHERE ItemClassificationID IN (SELECT ItemClassificationID FROM tbInvClassification "
                               "WHERE ClassificationType = 'D')"));
        QVERIFY(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvMaster WHERE LENGTH(DOHCode) = 40")).toInt() > 10);
        setViewerOpener([](bool, const QString &) {});

        QStringList faults;
        int reportsFilled = 0, textsCut = 0;
        auto check = [&](const QString &what) {
            QVERIFY2(modInventory::CurrentReport, qPrintable(what));
            const auto doc = modInventory::CurrentReport->fill(db);
            ++reportsFilled;
            const QList<testreport::CutText> cuts = testreport::cutTexts(*doc);
            textsCut += int(cuts.size());
            faults << testreport::cutFaults(cuts, what, testreport::neededWhole);
            faults << brokenHeadings(*modInventory::CurrentReport, *doc);
        };
        faults << menureports::fillEach(db, {modInventory::ClientName}, check);
        qInfo("%d reports filled, %d texts cut in all (names of several words may be)", reportsFilled, textsCut);
        QVERIFY(reportsFilled > 100);
        for (const QString &fault : faults)
            qWarning("%s", qPrintable(fault));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.size())));
    }

    // Every template the program carries, laid out on an empty database:
    // each word of a column heading fits its column.
    void everyHeadingWordFitsItsColumn_data() { testdb::addEngineRows(); }
    void everyHeadingWordFitsItsColumn()
    {
        TESTDB_OPEN(db);
        QStringList files;
        for (const QString &root : inv::report::templateSearchRoots())
            for (const QString &folder : {root, root + QLatin1String("/Reports")})
                for (const QFileInfo &f : QDir(folder).entryInfoList({QStringLiteral("*.rpt")}, QDir::Files))
                    if (!files.contains(f.canonicalFilePath()))
                        files << f.canonicalFilePath();
        QVERIFY(files.size() > 60);
        QStringList faults;
        for (const QString &file : files) {
            const auto report = inv::report::Report::open(file);
            faults << brokenHeadings(*report, *report->fill(db));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

INV_TEST_MAIN(TestReportCells)
#include "tst_reportcells.moc"
