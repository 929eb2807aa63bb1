// Filling and paginating the all-locations price list over 20,000 item
// lines, against the least reading of the same rows. SQLite always;
// PostgreSQL too when INVENTORY_TEST_PG names a server.
// Then the PDF export of the pages and the peak memory of the process.
// The least reading (LeastSql, read by bareread on the client library's C
// API) is one plain statement: the active lines of the active locations
// joined to their master and class rows, in the printed order, the values as
// stored (no COALESCE: a client shows Null as it likes). It cannot be less:
// every row printed is read once, the joins are by key (hash joins on both
// engines: the active tests read (x = 0 OR x IS NULL), which PostgreSQL
// estimates well, where COALESCE(x, 0) = 0 led it to nested loops), and the
// order by location and name spans two tables, so no index gives it and one
// sort of the rows is needed either way.
// SQLite stood at 1.52-1.77 in every run. Counted with callgrind (the
// second of two rounds: the first also loads the fonts), the fill took 488
// million instructions against the bare read's 320 million, of which
// stepping the statement 294 million against 290: the statement costs the
// same, the rest is what a report does with its rows. The values took 90
// million (every text made UTF-16 again for every row, 34 million), the
// layout 102 million (the texts shared between rows 37 million). Now the
// read shares a column's repeated texts by their bytes before making them
// (RowStream::shareRepeatedTexts), so a location's or a classification's
// name is made once; the layout shares only its formulas' texts, wraps a
// page header's lines once for all pages, and no longer makes room for an
// empty list of formulas every row: 488 -> 422 million (1.32 of the bare
// read). Timed, the library before and after alternated four times,
// quiet, in processor time: 1.66-1.77 -> 1.47-1.51. What is left is the
// layout's own work for each row (whether each wrapped cell fits, the
// page's items) and each row's own list of values, kept for its page.
//   bench_report [--rows N] [--rounds N] [--pdf file.pdf]
//   bench_report --templates folder    (every shipped template as a PDF file)

#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/bareread.h"
#include "common/benchdata.h"
#include "common/testdb.h"
#include "platform/db/schema.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportoutput.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

using namespace inv;

namespace {

const char *Drugs[] = {"AMOXICILLIN", "PARACETAMOL", "CEFUROXIME", "METFORMIN", "AMLODIPINE", "LOSARTAN",
                       "OMEPRAZOLE", "SALBUTAMOL", "CETIRIZINE", "IBUPROFEN", "CLOPIDOGREL", "ATORVASTATIN",
                       "CEFTRIAXONE", "METRONIDAZOLE", "FUROSEMIDE", "GAUZE PAD", "SYRINGE DISPOSABLE",
                       "IV CANNULA", "SURGICAL GLOVES", "ASCORBIC ACID"};
const char *Forms[] = {"500 mg capsule", "500 mg tablet", "750 mg vial", "850 mg tablet", "5 mg tablet",
                       "50 mg tablet", "20 mg capsule", "2 mg/5 mL syrup 60 mL", "10 mg tablet", "400 mg tablet",
                       "75 mg tablet", "20 mg tablet", "1 g vial", "500 mg/100 mL infusion", "40 mg tablet",
                       "4 x 4 in, 12 ply", "3 mL with needle", "G22", "size 7, sterile", "500 mg tablet"};
const char *Locations[] = {"PHARMACY WAREHOUSE", "MAIN PHARMACY", "OPERATING ROOM", "EMERGENCY ROOM",
                           "ICU", "PEDIATRIC WARD", "OB-GYN WARD", "CENTRAL SUPPLY"};

void seed(Db &db, int lines)
{
    const int locations = 8;
    const int items = (lines + locations - 1) / locations;
    Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName) VALUES "
                           "('1', 'ANTIBIOTICS'), ('2', 'ANALGESICS'), ('3', 'MEDICAL SUPPLIES')"));
    for (int l = 0; l < locations; ++l)
        db.exec(QStringLiteral("INSERT INTO tbInvLocation (LocationID, Location, Status) VALUES (?, ?, 'A')"),
                {QString::number(19 + l), QLatin1String(Locations[l])});
    for (int start = 0; start < items; start += 400) {
        QStringList rows;
        Args args;
        for (int i = start; i < std::min(items, start + 400); ++i) {
            rows << QStringLiteral("(?, ?, ?, ?, ?, ?)");
            args << QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'))
                 << QStringLiteral("%1 %2").arg(QLatin1String(Drugs[i % 20])).arg(i / 20 + 1)
                 << QLatin1String(Forms[i % 20]) << QString::number(1 + i % 3) << 10 << 0;
        }
        db.exec(QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, ItemClassificationID, Packing, ItemStatus) VALUES ")
                    + rows.join(QLatin1Char(',')), args);
    }
    for (int start = 0; start < lines; start += 400) {
        QStringList rows;
        Args args;
        for (int n = start; n < std::min(lines, start + 400); ++n) {
            const int item = n / locations, loc = n % locations;
            rows << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?)");
            const double cost = 2.75 + (item % 97) * 1.37;
            args << QString::number(19 + loc) << QStringLiteral("%1").arg(item + 1, 5, 10, QLatin1Char('0'))
                 << double((item * 7 + loc * 13) % 500) << cost * 1.6 << cost * 1.05 * 1.6 << cost << 60.0
                 << QDate::currentDate().addDays((item * 11 + loc) % 900 - 30);
        }
        db.exec(QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, OnHand, SellingPriceIn, SellingPriceOut, "
                               "AverageCost, MinStockLevel, ExpiryDate) VALUES ")
                    + rows.join(QLatin1Char(',')), args);
    }
    // A user of every location, for the alert lists; units for their list.
    for (int l = 0; l < locations; ++l)
        db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES ('RPT1', ?)"),
                {QString::number(19 + l)});
    db.exec(QStringLiteral("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES "
                           "(1, 'TABLET'), (2, 'CAPSULE'), (3, 'VIAL'), (4, 'BOTTLE'), (5, 'PIECE')"));
    tx.commit();
    // As on a database in use, the planner knows the tables' sizes (without
    // statistics PostgreSQL joins half a million fresh rows by nested loops).
    db.exec(QStringLiteral("ANALYZE"));
}

const QString LeastSql = QStringLiteral(
    "SELECT l.Location, i.ItemID, m.ItemName, m.ItemDesc, c.ItemClassificationName, i.OnHand, i.SellingPriceIn, "
    "i.SellingPriceOut FROM tbInvent i JOIN tbInvMaster m ON m.ItemID = i.ItemID "
    "JOIN tbInvLocation l ON l.LocationID = i.LocationID "
    "LEFT JOIN tbInvClassification c ON c.ItemClassificationID = m.ItemClassificationID "
    "WHERE (i.ItemStatus = 0 OR i.ItemStatus IS NULL) AND (m.ItemStatus = 0 OR m.ItemStatus IS NULL) "
    "AND (l.Status <> 'I' OR l.Status IS NULL) ORDER BY l.Location, m.ItemName, m.ItemDesc, i.ItemID");

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void run(const char *label, const ConnectionSpec &spec, int lines, int rounds, const QString &pdf)
{
    Db db = Db::open(spec);
    upgradeSchema(db);
    seed(db, lines);
    modInventory::OpenReport(QCoreApplication::applicationDirPath() + QStringLiteral("\\Reports\\PriceListAll.rpt"),
                             {modInventory::HospitalName, modInventory::HospitalAddress});
    auto &report = *modInventory::CurrentReport;
    bareread::Reader bare(db);
    qint64 leastRows = 0;
    QVector<double> query, fill, queryCpu, fillCpu;
    auto cpuMs = [] { return double(std::clock()) * 1000 / CLOCKS_PER_SEC; };
    std::shared_ptr<const report::Document> doc;
    long fillPeak = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer t;
        doc.reset();  // the previous document's release is no part of a fill
        t.start();
        double cpu = cpuMs();
        doc = report::layOut(report, db);
        fill << t.nsecsElapsed() / 1e6;
        fillCpu << cpuMs() - cpu;
        if (round == 0)
            fillPeak = peakMegabytes();  // before the query alone holds all its rows
        cpu = cpuMs();
        const bareread::Read least = bare.read(LeastSql);
        query << least.ms;
        queryCpu << cpuMs() - cpu;
        leastRows = least.rows;
    }
    std::printf("%-10s %6d rows  %4d pages  least query %8.1f ms (%lld rows)  query + fill + paginate %8.1f ms  "
                "ratio %.2f  peak memory after filling %ld MB\n", label, int(doc->data.rows.size()),
                int(doc->pages.size()), median(query), static_cast<long long>(leastRows), median(fill),
                median(fill) / median(query), fillPeak);
    // On SQLite the query runs in this process too, so processor times
    // compare the two without the noise of other work on the machine.
    if (spec.engine == Engine::SQLite)
        std::printf("%-10s processor time: least query %8.1f ms  query + fill + paginate %8.1f ms  ratio %.2f\n", label,
                    median(queryCpu), median(fillCpu), median(fillCpu) / median(queryCpu));
    QTemporaryDir out;
    const QString pdfPath = pdf.isEmpty() ? out.filePath(QStringLiteral("bench.pdf")) : pdf;
    QElapsedTimer t;
    t.start();
    const std::clock_t cpu = std::clock();  // other work on the machine does not count
    report::exportPdf(*doc, pdfPath);
    std::printf("%-10s PDF export of %d pages %8.1f ms (processor time %.1f ms)\n", label, int(doc->pages.size()),
                t.nsecsElapsed() / 1e6, double(std::clock() - cpu) * 1000 / CLOCKS_PER_SEC);
}

}  // namespace

// Every shipped template over the seeded rows, as PDF files in `folder`,
// to look at their pages.
void renderTemplates(const QString &folder)
{
    QTemporaryDir dir;
    Db db = Db::open(ConnectionSpec::parse(QStringLiteral("sqlite:") + dir.path()));
    upgradeSchema(db);
    seed(db, 2000);
    const QVariantList hospital{modInventory::HospitalName, modInventory::HospitalAddress};
    const QList<std::pair<const char *, QVariantList>> templates = {
        {"\\Reports\\PriceListAll.rpt", hospital},
        {"\\Reports\\PriceListAllWithSC.rpt", hospital},
        {"\\Reports\\rptItemClass.rpt", hospital},
        {"\\Reports\\ForOrderAlert.rpt", {QStringLiteral("RPT1")}},
        {"\\Reports\\ExpiringDrugsAlert.rpt", {QStringLiteral("RPT1")}},
        {"\\Reports\\rptPriceIncreaseProofList.rpt",
         {QStringLiteral("19"), QStringLiteral("I"), QStringLiteral("01/01/2024"), QStringLiteral("12/31/2030"),
          QStringLiteral("PHARMACY WAREHOUSE")}},
        {"\\rptUnitOfMeasure.rpt", {}},
        {"\\rptClassification.rpt", {}},
    };
    for (const auto &[path, values] : templates) {
        modInventory::OpenReport(QCoreApplication::applicationDirPath() + QLatin1String(path), values);
        const auto doc = modInventory::CurrentReport->fill(db);
        const QString file = QDir(folder).filePath(modInventory::CurrentReport->name() + QStringLiteral(".pdf"));
        report::exportPdf(*doc, file);
        std::printf("%-32s %4d pages  %s\n", qPrintable(modInventory::CurrentReport->name()), int(doc->pages.size()),
                    qPrintable(file));
    }
}

const char *const Usage =
    "bench_report [--rows N] [--rounds N] [--pdf file.pdf] [--only sqlite|postgres]\nbench_report --templates FOLDER\n  the all-locations price list filled and paginated against its query alone (default 20,000 rows, 5 rounds), then its PDF export;\n  --templates writes every shipped template as a PDF file into FOLDER\nPostgreSQL is measured when INVENTORY_TEST_PG names a server.\n";

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage))
        return 0;
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rowsAt = int(args.indexOf(QStringLiteral("--rows")));
    const int lines = rowsAt > 0 ? args.value(rowsAt + 1).toInt() : 20000;
    const int pdfAt = int(args.indexOf(QStringLiteral("--pdf")));
    const QString pdf = pdfAt > 0 ? args.value(pdfAt + 1) : QString();
    const int roundsAt = int(args.indexOf(QStringLiteral("--rounds")));
    const int rounds = roundsAt > 0 ? args.value(roundsAt + 1).toInt() : 5;
    modInventory::HospitalName = QStringLiteral("ST. LUKE GENERAL HOSPITAL");
    modInventory::HospitalAddress = QStringLiteral("12 Rizal Avenue, San Pablo City, Laguna");
    try {
        const int templatesAt = int(args.indexOf(QStringLiteral("--templates")));
        if (templatesAt > 0) {
            renderTemplates(args.value(templatesAt + 1));
            return 0;
        }
        testdb::forEachBenchEngine([&](const char *label, const ConnectionSpec &spec) {
            run(label, spec, lines, rounds, spec.engine == Engine::SQLite ? pdf : QString());
        });
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
