// Figures that agree: on a hospital whose costs have more places than the
// reports print (unevenfigures.h: 795 x 5.693 = 4,525.935), every report
// with rows and totals prints totals that foot with its printed rows, and
// prints the same text on SQLite and on PostgreSQL.

#include "common/testmain.h"
#include "app/modInventory.h"
#include "common/commandrights.h"
#include "common/figurecases.h"
#include "common/footing.h"
#include "common/reportsfixture.h"
#include "common/reporttexts.h"
#include "common/testdb.h"
#include "common/unevenfigures.h"
#include "reports/frmConsolidated.h"
#include "reports/frmFormulary.h"
#include "reports/frmIssuance.h"
#include "reports/frmMasterInvList.h"
#include "reports/frmMasterInvListBIR.h"
#include "reports/frmMasterInvListFormulary.h"
#include "reports/frmMonitor.h"
#include "reports/frmPurchaseLedger.h"

#include <QHash>
#include <QRegularExpression>

using namespace reports;
using figurecases::Case;
using figurecases::ticked;
using inv::report::DataRow;
using inv::report::DataTable;

namespace {

// Runs one table of report cases through two checks: that totals agree with the rows above them,
// and that both database engines print the same text. totalsFoot opens and fills each case on each
// engine and stores its texts in printedTexts; sameTextOnBothEngines opens nothing and only
// compares what was stored. The second therefore depends on the first having run earlier in the
// same process, which holds because Qt Test runs the slots in the order they are declared. Both
// refer to a case by its index in cases().
const QDate Feb1(2024, 2, 1);
const QDate Feb17(2024, 2, 17);
const QDate Feb29(2024, 2, 29);

// Every report here prints rows and at least one total.
const QList<Case> &cases()
{
    // Reports name their date fields differently, so the same month is given under two sets of
    // keys; a case must use the keys its own dialog has.
    const QMap<QString, QDate> february{{"dtpPeriod_0", Feb1}, {"dtpPeriod_1", Feb29}};
    const QMap<QString, QDate> rangeOfFebruary{{"dtpReportDate", Feb1}, {"dtEndDate", Feb29}};
    const QMap<QString, QVariant> bothLocations = ticked({"20", "19"}, "MAIN PHARMACY , PHARMACY WAREHOUSE");
    // Names must be unique, since name and engine form the key in printedTexts and a repeated one
    // would overwrite the earlier texts. Variants are held as functions, with a lambda where one
    // needs an argument or a pick from a list. The last field, "KRTA", is the site that totalsFoot
    // puts into ClientName.
    static const QList<Case> all{
        {"master list", masterListVariant, "19", february},
        {"master list by supplier", masterListVariant, "19", february, {{"chkBySupplier", true}}},
        {"master list of the main pharmacy", masterListVariant, "20", february},
        {"master list, formulary", formularyMonthVariant, "19", {{"dtpReportDate", Feb17}}},
        {"BIR list", birListVariant, "19", {{"dtpReportDate", Feb17}}},
        {"BIR list of the main pharmacy", birListVariant, "20", {{"dtpReportDate", Feb17}}},
        {"consolidated master list", masterConsolidatedVariant, "", {{"dtpReportDate", Feb17}}, bothLocations},
        {"consolidated master list by class", masterConsolidatedPerClassVariant, "", {{"dtpReportDate", Feb17}},
         bothLocations},
        {"sales of all locations", salesAllLocationsVariant, "", {{"dpStart", Feb1}, {"dpEnd", Feb29}},
         {{"chkAllLocations", true}}},
        {"summary report of sales", salesSummaryVariant, "", {{"dpStart", Feb1}, {"dpEnd", Feb29}}, bothLocations, {},
         {}, {}, {}, "KRTA"},
        {"formulary", formularyVariant, "19"},
        {"inventory monitoring", monitoringVariant, "19", february, {{"chkExclude", false}}},
        {"inventory report as monitoring", monitoringVariant, "19", february, {{"chkExclude", false}}, {}, {}, {}, {},
         "KRTA"},
        {"monitoring by class", [] { return figurecases::rangeDateVariant("monitoring"); }, "19", rangeOfFebruary},
        {"monitoring and cost of sales", [] { return figurecases::rangeDateVariant("monitoringAndCostOfSales"); }, "19", rangeOfFebruary},
        {"issuances, detailed", issuanceDetailedVariant, "19", february},
        {"issuances by item", issuanceByItemVariant, "19", february},
        {"issuances by class", issuanceByClassVariant, "19", february},
        {"purchase ledger", [] { return purchaseLedgerVariants().front(); }, "19", {{"dtpReportDate", Feb17}}},
    };
    return all;
}

// Keeps the footing check from passing on nothing: a table without rows or without totals has no
// figures that could disagree. A subtotal is enough to count as a total.
bool hasRowsAndTotals(const DataTable &t)
{
    bool rows = false, totals = false;
    for (const DataRow &r : t.rows) {
        rows = rows || r.kind == DataRow::Detail;
        totals = totals || r.kind == DataRow::Total || r.kind == DataRow::Subtotal;
    }
    return rows && totals;
}

// The texts a report prints, the clock of its printing left out.
QStringList textsWithoutClock(const inv::report::Document &doc)
{
    // Matches only a date followed by a time, so "02/17/2024 02:03 PM" becomes "(clock)" while a
    // date alone stays and is compared. Without this, two runs in different minutes would differ.
    static const QRegularExpression clock(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d [AP]M"));
    QStringList texts = testreport::documentTexts(doc);
    for (QString &t : texts)
        t.replace(clock, QStringLiteral("(clock)"));
    return texts;
}

// The texts each case printed, by engine and case.
QHash<QString, QStringList> &printedTexts()
{
    // A function-local static, so the texts outlive the single test rows that add them.
    static QHash<QString, QStringList> texts;
    return texts;
}

}  // namespace

class TestFiguresAgree : public QObject {
    Q_OBJECT

private slots:
    // Clearing the name here, and not at the end of the test, keeps a site such as "KRTA" from
    // reaching later rows even after a failure.
    void cleanup()
    {
        modInventory::ClientName.clear();
        reportsfixture::endReportTest();
    }

    // Every total foots with the rows printed above it.
    void totalsFoot_data() { figurecases::addRows(cases()); }
    void totalsFoot()
    {
        TESTDB_OPEN(db);
        QVERIFY(unevenfigures::seed(db));
        QFETCH(QString, engine);
        QFETCH(int, index);
        const Case &c = cases()[index];
        // Set before the report is opened, since the same variant appears in the table both with
        // and without a site.
        modInventory::ClientName = c.site;
        commandrights::holdEveryRight();
        const auto doc = figurecases::openAndFill(db, c);
        QVERIFY2(doc, "the report was not opened");
        QVERIFY2(hasRowsAndTotals(doc->data), "the report printed no rows or no total");
        // Stored before the footing check, so a case whose totals do not foot can still be
        // compared between engines. A case that fails earlier leaves no entry.
        printedTexts().insert(engine + QLatin1Char('|') + QString::fromLatin1(c.name), textsWithoutClock(*doc));
        const QString unfooted = footing::unfooted(doc->data);
        QVERIFY2(unfooted.isEmpty(), qPrintable(unfooted));
    }

    // The same rows print the same text on both engines.
    void sameTextOnBothEngines_data()
    {
        // There is no engine column, because each row covers both engines at once.
        QTest::addColumn<int>("index");
        for (int i = 0; i < cases().size(); ++i)
            QTest::newRow(cases()[i].name) << i;
    }
    void sameTextOnBothEngines()
    {
        const QStringList engines = testdb::engines();
        // This must come before engines[1] is read below, as with one engine there is no second
        // entry.
        if (qEnvironmentVariableIsEmpty("INVENTORY_TEST_PG"))
            QSKIP("one engine only: INVENTORY_TEST_PG names no PostgreSQL server");
        QFETCH(int, index);
        const QString name = QString::fromLatin1(cases()[index].name);
        const QStringList first = printedTexts().value(engines[0] + QLatin1Char('|') + name);
        const QStringList second = printedTexts().value(engines[1] + QLatin1Char('|') + name);
        // A key that was never stored gives an empty list, so running this test by itself, without
        // totalsFoot, ends here.
        QVERIFY2(!first.isEmpty() && !second.isEmpty(), "the report did not print on both engines");
        QStringList differences;
        // Runs to the longer list; past its end value() gives an empty string, so surplus text on
        // one engine is listed against nothing. All differences are gathered before failing, not
        // just the first.
        for (int i = 0; i < qMax(first.size(), second.size()); ++i)
            if (first.value(i) != second.value(i))
                differences << QStringLiteral("%1 | %2").arg(first.value(i), second.value(i));
        QVERIFY2(differences.isEmpty(), qPrintable(engines.join(QLatin1String(" | ")) + QLatin1String(":\n  ")
                                                   + differences.join(QLatin1String("\n  "))));
    }
};

// The class is declared in a .cpp file, so its generated moc code has to be included after it, as
// the next line does.
INV_TEST_MAIN(TestFiguresAgree)
#include "tst_figuresagree.moc"
