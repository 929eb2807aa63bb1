// Every report of the Reports menu, filled on the demo hospital as its menu
// item's dialog asks for it: no date, amount, code or unit is printed cut,
// and no column heading is broken inside a word.

#include "common/testmain.h"
#include "app/maincommands.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/reportsfixture.h"
#include "common/reporttexts.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "demo/demodata.h"
#include "platform/forms/form.h"
#include "platform/report/report.h"
#include "platform/report/reportoutput.h"
#include "platform/report/reportpaths.h"
#include "reports/frmIssuance.h"
#include "reports/reportdialog.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <map>

using namespace reports;

namespace {

// The pickers of a dialog as a user sets them to see a few months of the
// demo's history: the start three months back, the end today, a single
// month last month; the expiry period looks two years ahead.
QMap<QString, QDate> demoPeriod(const DialogSpec &spec, const QString &screen)
{
    const QDate today = QDate::currentDate();
    QMap<QString, QDate> dates;
    const QList<Picker> &pickers = spec.pickers;
    for (int i = 0; i < pickers.size(); ++i) {
        const Picker &p = pickers[i];
        if (pickers.size() == 1)
            dates.insert(p.name, p.kind == Picker::Year ? today : today.addMonths(-1));
        else if (i == 0)
            dates.insert(p.name, today.addMonths(-3));
        else
            dates.insert(p.name, screen == QLatin1String("frmExpiringDrugs") ? today.addYears(2) : today);
    }
    return dates;
}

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
        const testdb::MessageLog messages(QMessageBox::No);

        QStringList faults, seen;
        int reportsFilled = 0, textsCut = 0;
        auto check = [&](const QString &what) {
            QVERIFY2(modInventory::CurrentReport, qPrintable(what));
            const auto doc = modInventory::CurrentReport->fill(db);
            ++reportsFilled;
            // Each shape of text (its digits alike) once per report, with how
            // often it is cut.
            static const QRegularExpression digit(QStringLiteral("[0-9]"));
            std::map<QString, std::pair<testreport::CutText, int>> needed;
            for (const testreport::CutText &cut : testreport::cutTexts(*doc)) {
                ++textsCut;
                if (testreport::neededWhole(cut.text))
                    needed.try_emplace(QString(cut.text).replace(digit, QStringLiteral("9")), cut, 0).first->second.second++;
            }
            for (const auto &[shape, cut] : needed)
                faults << QStringLiteral("%1 %2 (%3 times)").arg(what, cut.first.describe()).arg(cut.second);
            faults << brokenHeadings(*modInventory::CurrentReport, *doc);
        };
        for (const maincommands::Command &command : maincommands::commands()) {
            if (command.kind == maincommands::Kind::Report) {
                modInventory::OpenReport(QCoreApplication::applicationDirPath() + command.report,
                                         {modInventory::HospitalName, modInventory::HospitalAddress});
                check(command.item);
                continue;
            }
            auto *dialog = qobject_cast<ReportDialog *>(inv::form(command.screen, command.role));
            if (!dialog || command.variant.isEmpty() || !dialog->knowsVariant(command.variant))
                continue;
            dialog->setVariantName(command.variant);
            const ReportVariant &variant = dialog->variant();
            for (const QString &location : {QStringLiteral("19"), QStringLiteral("20")}) {
                ReportRequest r;
                r.locationId = location;
                r.locationName =
                    db.scalar(QStringLiteral("SELECT Location FROM tbInvLocation WHERE LocationID = ?"), {location}).toString();
                r.options.insert(TargetOption, location == QLatin1String("19") ? QStringLiteral("20") : QStringLiteral("19"));
                r.dates = demoPeriod(dialog->spec(), command.screen);
                r.siteProfile = SiteProfile::of(modInventory::ClientName);
                r.hospitalName = modInventory::HospitalName;
                r.hospitalAddress = modInventory::HospitalAddress;
                r.now = QDateTime::currentDateTime();
                const QString what = QStringList{command.item, variant.templateFor(r), location}.join(QLatin1Char(' '));
                if (seen.contains(what))
                    continue;
                seen << what;
                if (runReport(variant, r) != Outcome::Shown) {
                    faults << what + QLatin1String(" did not open: ") + messages.texts().join(QLatin1Char('|'));
                    continue;
                }
                check(what);
            }
        }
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
