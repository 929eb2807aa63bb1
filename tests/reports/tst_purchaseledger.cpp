// The purchase subsidiary ledgers of a warehouse for a month: the month's
// first and last day, what each variant opens, the rows and totals of each
// template on a fixture of posted, pending, corrected and neighbouring
// receipts, and the dialog as a user has it from its menu items.

#include "common/testmain.h"
#include "app/frmReportViewer.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/commandrights.h"
#include "common/ledgerfixture.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/reportsfixture.h"
#include "common/reporttexts.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/kit/hiddenkey.h"
#include "platform/report/report.h"
#include "receiving/linecost.h"
#include "reports/frmPurchaseLedger.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>

using namespace reports;

namespace {

// The moment the tests take for now: the 17th, neither end of a month, so a bound that was copied
// from the pick instead of worked out shows up. One month back is 17 February 2024, inside the
// leap February whose receipts are checked.
const QDateTime LedgerNow(QDate(2024, 3, 17), QTime(14, 3, 9));

// Finds a variant by its name among those the program offers and returns a copy. An unknown name
// gives a default-made variant rather than a failure, which is why variants() compares the name
// before it uses the result.
ReportVariant ledgerVariant(const QString &name)
{
    for (const ReportVariant &v : purchaseLedgerVariants())
        if (v.name == name)
            return v;
    return {};
}

// Adds up one numeric column over the rows; no rows give 0. The sum is a plain double and carries
// binary rounding, so callers compare it in whole cents.
double ledgerSum(const inv::Rows &rows, const char *column)
{
    double total = 0;
    for (const inv::Row &r : rows)
        total += r.number(QLatin1String(column));
    return total;
}

// A warehouse request as the dialog would hand it over. The date goes in under "dtpReportDate",
// the name by which asUser() also finds the dialog's picker. Any day of the month will do: 17
// February 2024 stands for 1 to 29 February.
ReportRequest ledgerRequest(const QString &site, const QDate &picked)
{
    ReportRequest r = ledgerfixture::warehouseRequest(site, LedgerNow);
    r.dates.insert(QStringLiteral("dtpReportDate"), picked);
    return r;
}

}  // namespace

// The tests go from the inside out: first the month arithmetic, then the values each variant
// passes, then the rows and figures its template reads back from a database, and last the dialog
// driven from the menu. Tests that call runReport() themselves put in their own viewer opener, so
// that the report stays in modInventory::CurrentReport for inspection; asUser() puts in none and
// looks for the viewer window itself.
class TestPurchaseLedger : public QObject {
    Q_OBJECT

    QList<std::pair<bool, QString>> viewerCalls;
    // Filled by asUser() alone and null in the other tests. It is a member rather than a local so
    // that cleanup() releases the window even when a failed check leaves the test early.
    std::unique_ptr<frmInvMain> main;

    // Runs a menu item and plays the steps on the dialog it shows. The steps are registered before
    // the command, and their guard is held until the end, because the dialog is worked while
    // RunCommand() is still running. They have to close the dialog themselves, by Escape or Alt+O.
    // A failed check in here leaves this helper but not the calling test.
    void openLedger(const char *item, ReportDialog *dialog, const std::function<void()> &steps)
    {
        const auto done = testmodal::whenShown(dialog, steps);
        main->RunCommand(QLatin1String(item));
        QVERIFY(!dialog->isVisible());
    }

private slots:
    // Qt Test calls this before each data row as well as each plain test, so every row starts from
    // the same fixed clock.
    void init()
    {
        setClock([] { return LedgerNow; });
    }
    void cleanup()
    {
        // The window goes before the common teardown. In tests that opened none the pointer is
        // null and the reset does nothing.
        main.reset();
        reportsfixture::endReportTest();
    }

    // Picks at the start, inside and at the end of a month, since the bounds must not depend on
    // the day. February is taken with 29 and with 28 days, and December because the month after it
    // lies in another year.
    void monthBounds_data()
    {
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("leap February") << QDate(2024, 2, 17) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("February's last day") << QDate(2024, 2, 29) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("plain February") << QDate(2023, 2, 1) << QDate(2023, 2, 1) << QDate(2023, 2, 28);
        QTest::newRow("December") << QDate(2023, 12, 31) << QDate(2023, 12, 1) << QDate(2023, 12, 31);
    }
    void monthBounds()
    {
        QFETCH(QDate, picked);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        // Both ends are compared at once, the last day being part of the month and not the first
        // day of the next one.
        QCOMPARE(ledgerMonth(picked), std::pair(first, last));
    }

    // A picker on the 31st stepped into February holds February's last day.
    void pickerOnThe31st()
    {
        QDateEdit picker;
        picker.setDisplayFormat(QStringLiteral("MM/yyyy"));
        picker.setDate(QDate(2024, 1, 31));
        // The arrow keys step the section that is current, so the month has to be chosen first;
        // otherwise the key could change the year.
        picker.setCurrentSection(QDateTimeEdit::MonthSection);
        QTest::keyClick(&picker, Qt::Key_Up);
        QCOMPARE(picker.date(), QDate(2024, 2, 29));
        // The day is not visible in the MM/yyyy format, yet it is still part of the date. After
        // the step it is the 29th, and the ledger must still begin on the 1st.
        QCOMPARE(ledgerMonth(picker.date()), std::pair(QDate(2024, 2, 1), QDate(2024, 2, 29)));
    }

    // What each variant opens, at every site: template, values and their
    // types, the sub-report's values, the viewer, and no export.
    void variants_data()
    {
        // The engine column is filled by newEngineRow(), so the rows below stream their values
        // from the site on.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("report");
        // True where the variant hands its dates over as month/day/year text, false where it hands
        // over QDate values.
        QTest::addColumn<bool>("datesAsText");
        QTest::addColumn<bool>("invoiceSummary");
        struct V { const char *name, *report; bool text, summary; };
        // Each engine gets twelve rows, three sites by four variants. The expected values do not
        // name the site, so a site that changed a template or a value would fail. The quotes in
        // the row name keep the empty site readable, as in "freeGoods at ''".
        for (const QString &e : testdb::engines())
            for (const char *site : {"", "KRTA", "HOB"})
                for (const V &v : {V{"subsidiaryLedger", "rptSubsidiaryLedger", false, false},
                                   V{"freeGoods", "rptSubsidiaryLedger_2", false, true},
                                   V{"initialStocks", "rptSubsidiaryLedger_3", false, true},
                                   V{"replacements", "rptSubsidiaryLedger_4", true, false}})
                    testdb::newEngineRow(e, qPrintable(QStringLiteral("%1 at '%2'").arg(v.name, site)))
                        << QString::fromLatin1(site) << QString::fromLatin1(v.name) << QString::fromLatin1(v.report)
                        << v.text << v.summary;
    }
    // Checks a variant in two stages: the values it works out from the request, then the report
    // that runReport() opens with them. A mistake in the first is thus told apart from one in the
    // passing on of parameters.
    void variants()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        QFETCH(QString, site);
        QFETCH(QString, variant);
        QFETCH(QString, report);
        QFETCH(bool, datesAsText);
        QFETCH(bool, invoiceSummary);
        // One test object serves all the rows, so calls left from the row before would spoil the
        // count of one below.
        viewerCalls.clear();
        setViewerOpener([this](bool tree, const QString &caption) { viewerCalls.append({tree, caption}); });

        const ReportVariant v = ledgerVariant(variant);
        // Stops here on a misspelt name, before the default-made variant could be run.
        QCOMPARE(v.name, variant);
        const ReportRequest request = ledgerRequest(site, QDate(2024, 2, 17));
        const QVariantList values = v.values(request, db);
        const QVariantList expected = datesAsText
            ? QVariantList{QStringLiteral("19"), QStringLiteral("02/01/2024"), QStringLiteral("02/29/2024")}
            : QVariantList{QStringLiteral("19"), QDate(2024, 2, 1), QDate(2024, 2, 29)};
        QCOMPARE(values, expected);

        // The log is set to answer Yes, so a question about an export would be agreed to rather
        // than turned down; the check on messages.shown further down requires that none was asked.
        testdb::MessageLog messages(QMessageBox::Yes);
        bool closed = false;
        // The callback has to have run by the time the report is shown. On a failure the messages
        // given meanwhile are printed as the reason.
        QVERIFY2(runReport(v, request, [&] { closed = true; }) == Outcome::Shown,
                 qPrintable(messages.texts().join(QLatin1Char('|'))));
        QVERIFY(closed);
        QVERIFY(modInventory::CurrentReport);
        inv::report::Report &opened = *modInventory::CurrentReport;
        // The opened report may carry an extension, while the data rows name the bare template, so
        // the extension is cut off before comparing.
        QCOMPARE(QFileInfo(opened.name()).completeBaseName(), report);
        // Read back from the report, the dates are the same for all variants: the "02/01/2024"
        // that replacements passes as text has to arrive as 2024-02-01, just like a QDate.
        QCOMPARE(ledgerfixture::parameterTexts(opened), (QStringList{"19", "2024-02-01", "2024-02-29"}));
        // The sub-report has parameters of its own. Were they not passed on, the summary would
        // cover another place or period than the ledger above it.
        if (invoiceSummary)
            QCOMPARE(ledgerfixture::parameterTexts(opened.subreport(QStringLiteral("InvoiceSummary"))),
                     (QStringList{"19", "2024-02-01", "2024-02-29"}));
        QCOMPARE(viewerCalls.size(), 1);
        // The first value is the tree flag, which the ledgers set.
        QVERIFY(viewerCalls.first().first);
        QCOMPARE(viewerCalls.first().second, QStringLiteral("Purchase Subsidiary Ledger"));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        // This test seeds no receipts itself; the layout must still yield a document.
        QVERIFY(opened.fill(db));
    }

    // Rows and totals of each template for the warehouse's February: posted
    // reports only, whole days at both ends, corrections negative, one
    // location; the invoice summary totals what the report totals.
    void templates_data()
    {
        // The receipt numbers are listed in the order expected of the query, and one receipt may
        // take several rows, as RR-1 does in the subsidiary ledger.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QStringList>("rrNumbers");
        QTest::addColumn<QString>("totalColumn");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("gross");   // the ledgers' gross; -1 where none
        QTest::addColumn<QStringList>("invoices");  // the summary's; empty where none
        for (const QString &e : testdb::engines()) {
            // The subsidiary ledger also holds the receipts of the three narrower ones: RR-2 from
            // the initial stocks, RR-3 and RR-4 from the free goods, RR-4 from the replacements. A
            // change to one receipt of the fixture can therefore move several totals here.
            testdb::newEngineRow(e, "subsidiary ledger") << QStringLiteral("subsidiaryLedger")
                << QStringList{"RR-1", "RR-1", "RR-2", "RR-3", "RR-4"} << QStringLiteral("NetAmount") << 158.4 << 110.0
                << QStringList{};
            testdb::newEngineRow(e, "free goods") << QStringLiteral("freeGoods") << QStringList{"RR-3", "RR-4"}
                << QStringLiteral("NetAmount") << 50.0 << -1.0 << QStringList{"INV-C", "INV-D"};
            testdb::newEngineRow(e, "initial stocks") << QStringLiteral("initialStocks") << QStringList{"RR-2"}
                << QStringLiteral("NetAmount") << 30.0 << 30.0 << QStringList{"INV-B"};
            testdb::newEngineRow(e, "replacements") << QStringLiteral("replacements") << QStringList{"RR-4"}
                << QStringLiteral("NetAmount") << 30.0 << 20.0 << QStringList{};
        }
    }
    // Opens the ledger through runReport(), then reads it in up to three ways that must agree: the
    // rows of its query, the totals of its invoice summary and the text of the laid-out document.
    void templates()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        ledgerfixture::seedReceipts(db);
        QFETCH(QString, variant);
        QFETCH(QStringList, rrNumbers);
        QFETCH(QString, totalColumn);
        QFETCH(double, total);
        QFETCH(double, gross);
        QFETCH(QStringList, invoices);
        // An opener that does nothing keeps the viewer window out of the test; the report is taken
        // from CurrentReport instead.
        setViewerOpener([](bool, const QString &) {});
        testdb::MessageLog messages(QMessageBox::No);
        QVERIFY2(runReport(ledgerVariant(variant), ledgerRequest({}, QDate(2024, 2, 17))) == Outcome::Shown,
                 qPrintable(messages.texts().join(QLatin1Char('|'))));
        inv::report::Report &opened = *modInventory::CurrentReport;

        const inv::Rows rows = opened.runQuery(db);
        QStringList numbers;
        for (const inv::Row &r : rows)
            numbers << r.text(QStringLiteral("RRNumber"));
        // Comparing the whole list checks the order and catches both missing and additional rows.
        QCOMPARE(numbers, rrNumbers);
        // Compared in cents: 158.4 becomes 15840, and the small error of summed doubles is rounded
        // away.
        QCOMPARE(qRound(ledgerSum(rows, qPrintable(totalColumn)) * 100), qRound(total * 100));
        // A gross of -1 in the data marks a ledger for which none is checked, as the free goods.
        if (gross >= 0)
            QCOMPARE(qRound(ledgerSum(rows, "Gross") * 100), qRound(gross * 100));
        if (!invoices.isEmpty()) {
            const ledgerfixture::PrintedSummary summary = ledgerfixture::invoiceSummary(db, opened);
            QCOMPARE(summary.invoices, invoices);
            // The summary is held against the same total as the rows, so the free goods' INV-C and
            // INV-D together must come to 50.00 again.
            QCOMPARE(qRound(summary.net * 100), qRound(total * 100));
        }
        // The whole document lays out, the total printed.
        const auto doc = opened.fill(db);
        QVERIFY(doc);
        const QString printed = testreport::documentTexts(*doc).join(QLatin1Char('\n'));
        // The total is looked for as printed, with two decimals and English separators: 158.4 as
        // "158.40".
        QVERIFY2(printed.contains(QLocale(QLocale::English).toString(total, 'f', 2)), qPrintable(printed));
        QVERIFY(printed.contains(QLatin1String("02/01/2024 to 02/29/2024")));
    }

    // A receipt's gross, discount and VAT are its line's own figures, as
    // the receiving entry works them out: a deal's free packs are not
    // bought at list price, a fixed discount is a discount and no VAT, and
    // a correction reverses what its receipt counted. Each case is a
    // regular receipt, an initial-stocks one and a replacement of the same
    // line, each read by its ledger.
    void lineFigures_data()
    {
        QTest::addColumn<QString>("engine");
        // The keys are column names of tbInvRRDetails, because the map is stored as it stands. A
        // key left out reads as 0 for the calculation, and without "VatInclusive" the VAT counts
        // as not included.
        QTest::addColumn<QVariantMap>("line");
        QTest::addColumn<double>("gross");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("vat");
        // In each case the net is gross less discount plus VAT, for example 100.00 - 10.00 + 10.80
        // = 100.80.
        QTest::addColumn<double>("net");
        for (const QString &e : testdb::engines()) {
            // 11 packs at 100.00 on a "10+1" deal: 10 paid, 12 % VAT.
            testdb::newEngineRow(e, "deal") << QVariantMap{{"Quantity", 11}, {"ListCost", 100}, {"Deal1", 10}, {"Deal2", 1},
                                                           {"VAT", 12}}
                                            << 1000.0 << 0.0 << 120.0 << 1120.0;
            // Only the quantity is negative; the deal stays 10+1. The sign of all the amounts has
            // to come from the quantity alone.
            testdb::newEngineRow(e, "the deal's correction")
                << QVariantMap{{"Quantity", -11}, {"ListCost", 100}, {"Deal1", 10}, {"Deal2", 1}, {"VAT", 12}}
                << -1000.0 << 0.0 << -120.0 << -1120.0;
            // 10 packs at 100.00, 50.00 off the line.
            testdb::newEngineRow(e, "fixed discount") << QVariantMap{{"Quantity", 10}, {"ListCost", 100}, {"AddDiscount", 50}}
                                                      << 1000.0 << 50.0 << 0.0 << 950.0;
            // 4 packs at 25.00 less 10 %, 12 % VAT on the rest.
            testdb::newEngineRow(e, "plain") << QVariantMap{{"Quantity", 4}, {"ListCost", 25}, {"Discount", 10}, {"VAT", 12}}
                                             << 100.0 << 10.0 << 10.8 << 100.8;
            // VAT included in the list cost: none added.
            testdb::newEngineRow(e, "VAT inclusive")
                << QVariantMap{{"Quantity", 4}, {"ListCost", 25}, {"VAT", 12}, {"VatInclusive", "Y"}} << 100.0 << 0.0 << 0.0
                << 100.0;
        }
    }
    // Holds the same hand-worked figures against two calculations: lineCost() first, then the
    // query of each ledger on the stored line. If the first part fails, the entry's arithmetic has
    // changed; if only the second does, a template has drifted from it.
    void lineFigures()
    {
        QFETCH(QVariantMap, line);
        QFETCH(double, gross);
        QFETCH(double, discount);
        QFETCH(double, vat);
        QFETCH(double, net);
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        // The entry's own figures of the line are the hand-worked ones.
        const receiving::LineFigures f = receiving::lineCost(
            {.listCost = line.value("ListCost").toDouble(), .quantity = line.value("Quantity").toDouble(),
             .discount = line.value("Discount").toDouble(), .addDiscount = line.value("AddDiscount").toDouble(),
             .vat = line.value("VAT").toDouble(), .deal1 = line.value("Deal1").toDouble(),
             .deal2 = line.value("Deal2").toDouble(), .vatInclusive = line.value("VatInclusive") == "Y"});
        // Both sides are rounded to cents, since an amount such as 10.80 has no exact double.
        QCOMPARE(qRound64(f.gross * 100), qRound64(gross * 100));
        QCOMPARE(qRound64(f.discountAmount * 100), qRound64(discount * 100));
        QCOMPARE(qRound64(f.vatAmount * 100), qRound64(vat * 100));
        QCOMPARE(qRound64(f.total * 100), qRound64(net * 100));

        struct Receipt { int record, type; const char *variant; };
        // The type is stored as PU_ID and decides which narrower ledger picks the receipt up. Each
        // one is read through the variant named beside it.
        const Receipt receipts[] = {{1, 1, "subsidiaryLedger"}, {2, 6, "initialStocks"}, {3, 7, "replacements"}};
        for (const Receipt &r : receipts) {
            // Posted, at location 19 and dated 10 February, so the receipt falls within the
            // request below. CorrectionEntry stays 0 for the correction case too, which leaves the
            // negative quantity as its one mark.
            testdb::insertRow(db, "tbInvRRHeader", {{"RecordNumber", r.record}, {"SummaryCode", "PU"},
                                                    {"RRNumber", QStringLiteral("RR-%1").arg(r.record)},
                                                    {"LocationID", "19"}, {"SupplierID", "1"},
                                                    {"TransDate", QDateTime(QDate(2024, 2, 10), QTime(9, 0))},
                                                    {"TransNum", "INV-1"}, {"PU_ID", r.type}, {"CorrectionEntry", 0},
                                                    {"Status", "P"}});
            // A fresh copy for each receipt, so that the record number and the other additions do
            // not run into the next one.
            QVariantMap stored = line;
            stored.insert("RecordNumber", r.record);
            stored.insert("ItemID", "A001");
            stored.insert("Packing", 10);
            // The net is stored as the entry worked it out, which ties the ledger's NetAmount to
            // the same figure as above.
            stored.insert("TotalNetCost", f.total);
            testdb::insertRow(db, "tbInvRRDetails", stored);
        }
        setViewerOpener([](bool, const QString &) {});
        testdb::MessageLog messages(QMessageBox::No);
        for (const Receipt &r : receipts) {
            QVERIFY2(runReport(ledgerVariant(QLatin1String(r.variant)), ledgerRequest({}, QDate(2024, 2, 17))) == Outcome::Shown,
                     qPrintable(messages.texts().join(QLatin1Char('|'))));
            const inv::Rows rows = modInventory::CurrentReport->runQuery(db);
            const QString rr = QStringLiteral("RR-%1").arg(r.record);
            // The row is found by its receipt number because a ledger can hold more than one of
            // the three receipts: the subsidiary ledger takes in initial stocks and replacements
            // as well.
            const auto own = std::find_if(rows.begin(), rows.end(), [&](const inv::Row &row) {
                return row.text(QStringLiteral("RRNumber")) == rr;
            });
            // Tells a ledger that left the receipt out from one that shows other figures, and
            // names the variant.
            QVERIFY2(own != rows.end(), r.variant);
            QCOMPARE(qRound64(own->number(QStringLiteral("Gross")) * 100), qRound64(gross * 100));
            QCOMPARE(qRound64(own->number(QStringLiteral("DiscountAmount")) * 100), qRound64(discount * 100));
            QCOMPARE(qRound64(own->number(QStringLiteral("VatAmount")) * 100), qRound64(vat * 100));
            QCOMPARE(qRound64(own->number(QStringLiteral("NetAmount")) * 100), qRound64(net * 100));
        }
    }

    // The free-goods ledger counts a line's pieces by the pieces rule: a
    // pack without a packing (0 or none) is one piece, not nothing.
    void freeGoodsPieces_data() { testdb::addEngineRows(); }
    // Adds one receipt with two lines to the common fixture, one for each way a packing can be
    // absent, and compares the pieces of the whole ledger. The fixture's own rows stay in the
    // comparison, so lines with a real packing are checked along with them.
    void freeGoodsPieces()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        ledgerfixture::seedReceipts(db);
        testdb::insertRow(db, "tbInvRRHeader", {{"RecordNumber", 20}, {"SummaryCode", "PU"}, {"RRNumber", "RR-20"},
                                                {"LocationID", "19"}, {"SupplierID", "2"},
                                                {"TransDate", QDateTime(QDate(2024, 2, 11), QTime(9, 0))},
                                                {"TransNum", "INV-20"}, {"PU_ID", 3}, {"CorrectionEntry", 0},
                                                {"Status", "P"}});
        // A packing stored as 0: multiplying by it would give 0 pieces, but 4 are expected.
        testdb::insertRow(db, "tbInvRRDetails", {{"LineNumber", 100}, {"RecordNumber", 20}, {"ItemID", "A003"}, {"Quantity", 4},
                                                 {"Packing", 0}, {"TotalNetCost", 0}});
        // No packing is given at all, so 6 packs have to count as 6 pieces.
        testdb::insertRow(db, "tbInvRRDetails", {{"LineNumber", 101}, {"RecordNumber", 20}, {"ItemID", "A001"}, {"Quantity", 6},
                                                 {"TotalNetCost", 0}});
        setViewerOpener([](bool, const QString &) {});
        testdb::MessageLog messages(QMessageBox::No);
        QVERIFY2(runReport(ledgerVariant(QStringLiteral("freeGoods")), ledgerRequest({}, QDate(2024, 2, 17))) == Outcome::Shown,
                 qPrintable(messages.texts().join(QLatin1Char('|'))));
        QStringList pieces;
        for (const inv::Row &row : modInventory::CurrentReport->runQuery(db))
            pieces << row.text(QStringLiteral("RRNumber")) + QLatin1Char(' ') + row.text(QStringLiteral("ItemID"))
                          + QLatin1Char(' ') + QString::number(row.number(QStringLiteral("Pieces")));
        QCOMPARE(pieces, (QStringList{"RR-3 A002 50", "RR-20 A003 4", "RR-20 A001 6", "RR-4 A002 10"}));
    }

    // From the menu items, twice in one run: the first left with Escape
    // after changing the month, the second clean, a month back by key and
    // "&OK": the viewer shows the ledger of the month picked.
    void asUser_data() { testdb::addEngineRows(); }
    void asUser()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        ledgerfixture::seedReceipts(db);
        // Both menu items below are run with this one right.
        commandrights::hold({"isPSL"});
        main = mainwindow::openActive();
        QVERIFY(main);
        // The same dialog object serves both openings, which is what makes leftovers from the
        // first possible. The cast is unchecked and relies on the form name matching the class.
        auto *dialog = static_cast<frmPurchaseLedger *>(inv::form(QStringLiteral("frmPurchaseLedger")));
        testdb::MessageLog messages(QMessageBox::No);
        // Fetched once and used in both openings, as the picker belongs to the dialog that is
        // kept.
        QDateEdit *month = dialog->picker(QStringLiteral("dtpReportDate"));

        // The first opening changes the month and is then given up, to leave something behind that
        // the second one must not show.
        openLedger("mnuInitialStocks", dialog, [&] {
            // Warehouses only: the main pharmacy is a dispensing area.
            QCOMPARE(dialog->cboLocation->findText(QStringLiteral("MAIN PHARMACY")), -1);
            month->setFocus();
            month->setCurrentSection(QDateTimeEdit::MonthSection);
            QTest::keyClick(month, Qt::Key_Down);
            // The key goes to the widget that has the focus, as a real key press would.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        // Escape must not open a report. Viewers are looked for among the main window's children,
        // where the second opening is expected to put its one.
        QVERIFY(main->findChildren<frmReportViewer *>().isEmpty());

        openLedger("mnuSubsidiaryLedger", dialog, [&] {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Purchase Subsidiary Ledger"));
            QCOMPARE(dialog->cboLocation->currentText(), QStringLiteral("PHARMACY WAREHOUSE"));
            QCOMPARE(inv::tag(dialog->cboLocation), QStringLiteral("19"));
            // The month is back at the clock's date although the first opening had stepped it to
            // February.
            QCOMPARE(month->date(), LedgerNow.date());
            QCOMPARE(month->displayFormat(), QStringLiteral("MM/yyyy"));
            month->setFocus();
            month->setCurrentSection(QDateTimeEdit::MonthSection);
            // One step down turns 17 March into 17 February 2024, the month whose figures
            // templates() checks.
            QTest::keyClick(month, Qt::Key_Down);
            // Sent to the dialog rather than to the picker: the mnemonic of "&OK" has to work
            // whichever field is in use.
            QTest::keyClick(dialog, Qt::Key_O, Qt::AltModifier);
        });
        const auto viewers = main->findChildren<frmReportViewer *>();
        QCOMPARE(viewers.size(), 1);
        QCOMPARE(viewers.first()->windowTitle(), QStringLiteral("Purchase Subsidiary Ledger"));
        // The text is taken from the document the viewer really shows, not from CurrentReport, so
        // the whole way from the menu to the window is covered.
        const QString text = testreport::documentTexts(*viewers.first()->CRViewer1->document()).join(QLatin1Char('\n'));
        QVERIFY2(text.contains(QLatin1String("RR-4")) && text.contains(QLatin1String("BETA PHARMA")), qPrintable(text));
        // These two are not among the rows templates() expects for this warehouse and month.
        QVERIFY(!text.contains(QLatin1String("RR-7")) && !text.contains(QLatin1String("RR-9")));
        // The net total that templates() expects of the subsidiary ledger, reached here through
        // the dialog.
        QVERIFY(text.contains(QLatin1String("158.40")));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it.
INV_TEST_MAIN(TestPurchaseLedger)
#include "tst_purchaseledger.moc"
