// The formulary dialog's six reports: the formulary fill in both modes on a
// fixture of node keys, several and foreign nodes and missing masters; the
// variants at three sites and under each scheme; the for-order rows against
// the chart; the requisition and order templates on their edge rows; the
// dialog from its menu items as a user has it, twice.

#include "common/testmain.h"
#include "app/fillers.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/chartpacks.h"
#include "common/commandrights.h"
#include "common/fororderseed.h"
#include "common/keytyping.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/refusal.h"
#include "common/reportsfixture.h"
#include "common/reporttexts.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "fororder/chartrows.h"
#include "fororder/forordercore.h"
#include "platform/report/report.h"
#include "reports/frmFormulary.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

using namespace reports;

namespace {

// The order in which formularyRows joins the columns, so an expected row has seven fields and six
// bars, and a Null leaves its field empty. Price mode reuses two columns: OnHand then holds
// SellingPriceIn and AverageCost holds SellingPriceOut, which is why B001 reads 10.00|1.23 in
// stock mode and 3.00|2.00 in price mode.
const QStringList FormularyColumns{"ItemID", "GenericName", "ClassificationName", "OnHand", "AverageCost", "ListCost",
                                   "Packing"};

// The text must carry seconds: fromString returns an invalid date-time when text and format
// differ, and the order dates on the period's edges would then be lost.
QDateTime at(const char *when) { return QDateTime::fromString(QString::fromLatin1(when), "yyyy-MM-dd HH:mm:ss"); }

// Generics whose node keys read "12.3" (class "12", not "1"), "75" (class
// "7"), ".5" (the class keyed ''), two nodes (the greater class name), a
// node of type 1 only (no class); B001 has no list cost or packing.
void seedFormulary(inv::Db &db)
{
    using testdb::insertRow;
    // Cut at the first point, "12.3" finds key "12" and CARDIOVASCULAR; its first character alone
    // would find "1" and give ANTI-INFECTIVES instead. The empty key gets the ID "K" and is what
    // ".5" leaves before its point.
    for (const auto &[key, name] : {std::pair{"12", "CARDIOVASCULAR"}, std::pair{"7", "VITAMINS"}, std::pair{"", "UNKEYED"}})
        insertRow(db, "tbforClassification", {{"ClassificationID", QStringLiteral("K") + key}, {"Node_Key", key},
                                              {"ClassificationName", name}});
    // A node is a pair of key and type; in the expected rows only nodes of type 2 lead to a class.
    struct Generic { const char *id, *name; QList<std::pair<const char *, int>> nodes; };
    // G6 has nodes under classes "2" and "1", ANALGESICS and ANTI-INFECTIVES. The fill must still
    // give its item a single row, with the name that sorts last, ANTI-INFECTIVES. G7 keeps its
    // generic name but gets an empty class.
    for (const Generic &g : {Generic{"G3", "ATENOLOL", {{"12.3", 2}}}, Generic{"G4", "ASCORBIC ACID", {{"75", 2}}},
                             Generic{"G5", "ODD KEY", {{".5", 2}}}, Generic{"G6", "TWO NODES", {{"2.2", 2}, {"1.2", 2}}},
                             Generic{"G7", "TYPE ONE", {{"2.5", 1}}}}) {
        insertRow(db, "tbforGeneric", {{"GenericID", g.id}, {"GenericName", g.name}});
        for (const auto &[key, type] : g.nodes)
            insertRow(db, "tbForNodes", {{"Node_ID", g.id}, {"Node_Type", type}, {"Node_Key", key}});
    }
    // A type-1 node keyed with G3's id points at ANALGESICS: ignored.
    insertRow(db, "tbForNodes", {{"Node_ID", "G3"}, {"Node_Type", 1}, {"Node_Key", "2"}});
    // List cost and packing are variants so that {} can stand for Null; a plain number could not
    // tell "none" from 0, and price mode treats Null in its own way.
    struct Item { const char *id, *generic; QVariant listCost, packing; };
    for (const Item &i : {Item{"B001", "G3", {}, {}}, Item{"B002", "G4", 40, 10}, Item{"B003", "G5", 30, 6},
                          Item{"B004", "G6", 20, 12}, Item{"B005", "G7", 10, 2}}) {
        // The average cost has three decimals while the rows are compared with two, so 1.234 is
        // expected as 1.23.
        insertRow(db, "tbInvMaster", {{"ItemID", i.id}, {"ItemName", QStringLiteral("BRAND ") + i.id}, {"ItemDesc", "TAB"},
                                      {"GenericID", i.generic}, {"AverageCost", 1.234}, {"ListCost", i.listCost},
                                      {"Packing", i.packing}, {"ItemStatus", 0}});
        // These items are stocked at location 19 alone. A fill for location 20 therefore lists
        // A001 and A002 and no B item, which noFillLeavesRows and asUser rely on.
        insertRow(db, "tbInvent", {{"LocationID", "19"}, {"ItemID", i.id}, {"OnHand", 10}, {"SellingPriceIn", 3},
                                   {"SellingPriceOut", 2}});
    }
    // A001 gets both values while A002 and A003 keep Null, so price mode has to show a kept pair
    // (120.00 and 24.00) beside replaced ones (0.00 and 1.00).
    db.exec(QStringLiteral("UPDATE tbInvMaster SET ListCost = 120, Packing = 24 WHERE ItemID = 'A001'"));
}

// Requisitions at the warehouse: RIV-1's AMOXICILLIN ordered whole, its
// PARACETAMOL 3 of 8, its generic line of AMOXICILLIN not at all; RIV-2 at
// the main pharmacy. Orders at the warehouse over February 2024 (below).
void seedRequisitionsAndOrders(inv::Db &db)
{
    using testdb::insertRow;
    // Record number 1 is what ties the requisition together: its lines carry it as RecordNumber,
    // and the lines of PO-15 carry it as RIVRecordNumber.
    insertRow(db, "tbInvRIVHeader", {{"RecordNumber", 1}, {"RIVNumber", "RIV-1"}, {"RIVDate", at("2024-02-05 09:00:00")},
                                     {"LocationID", "19"}, {"Requisitioner", "DR CRUZ"}, {"Purpose", "WARD STOCK"}});
    insertRow(db, "tbInvRIVHeader", {{"RecordNumber", 2}, {"RIVNumber", "RIV-2"}, {"RIVDate", at("2024-02-06 09:00:00")},
                                     {"LocationID", "20"}, {"Requisitioner", "DR SANTOS"}});
    // When generic is 1 the item column holds a generic's ID instead of an item's, so the third
    // line of RIV-1 prints G1 with the generic's name.
    struct Line { int rec, seq; const char *item; int generic; double qty, cost; };
    // RIV-1 prints 8 x 1 = 8.00 and 4 x 3 = 12.00, together 20.00. The amount uses the whole 8
    // requested, not the 5 still without an order.
    for (const Line &l : {Line{1, 1, "A001", 0, 10, 2.5}, Line{1, 2, "A002", 0, 8, 1}, Line{1, 3, "G1", 1, 4, 3},
                          Line{2, 1, "A002", 0, 5, 1}})
        insertRow(db, "tbInvRIVDetails", {{"RecordNumber", l.rec}, {"SequenceNumber", l.seq}, {"ItemID", l.item},
                                          {"Generic", l.generic}, {"Qty", l.qty}, {"Packing", 1}, {"UnitCost", l.cost}});
    // This is the order's own status; OrderLine has another for the line. Both count: an open line
    // in PO-13 stays out because of its header, and PO-10 is open but loses three of its lines.
    struct Order { int rec; const char *number, *supplier, *location, *when, *status; };
    // PO-12, PO-13 and PO-14 each miss one condition, the date, the status and the location in
    // turn, so a condition dropped from the query shows up as that order's number. PO-15 misses
    // both date and status, and serves to mark requisition lines as ordered.
    for (const Order &o : {Order{10, "PO-10", "1", "19", "2024-02-01 00:00:00", "U"},
                           Order{11, "PO-11", "2", "19", "2024-02-29 23:59:00", "B"},
                           Order{12, "PO-12", "1", "19", "2024-03-01 00:00:00", "U"},
                           Order{13, "PO-13", "1", "19", "2024-02-10 00:00:00", "C"},
                           Order{14, "PO-14", "1", "20", "2024-02-10 00:00:00", "U"},
                           Order{15, "PO-15", "2", "19", "2023-12-01 00:00:00", "P"}})
        insertRow(db, "tbInvPOHeader", {{"RecordNumber", o.rec}, {"PONumber", o.number}, {"SupplierID", o.supplier},
                                        {"LocationID", o.location}, {"OrderDate", at(o.when)}, {"OrderStatus", o.status}});
    // rivRec and rivSeq name the requisition line that an order line serves; 0 and 0 mean that it
    // serves none.
    struct OrderLine { int rec, seq; const char *item; double qty; const char *status; double backOrder, cost; int rivRec, rivSeq; };
    // A001 stands in PO-10 twice, with status U and with C, so lines must be picked by status and
    // not by item. The insert below gives 19 as location to all of these lines, PO-14's too, so
    // only the header's location can keep PO-14 out.
    for (const OrderLine &l : {OrderLine{10, 1, "A001", 10, "U", 0, 30, 0, 0}, OrderLine{10, 2, "A002", 6, "B", 2, 12, 0, 0},
                               OrderLine{10, 3, "A003", 5, "X", 0, 50, 0, 0}, OrderLine{10, 4, "A004", 5, "P", 0, 50, 0, 0},
                               OrderLine{10, 5, "A001", 7, "C", 0, 50, 0, 0}, OrderLine{11, 1, "A002", 4, "U", 0, 11, 0, 0},
                               OrderLine{12, 1, "A001", 9, "U", 0, 50, 0, 0}, OrderLine{13, 1, "A003", 8, "U", 0, 50, 0, 0},
                               OrderLine{14, 1, "A001", 9, "U", 0, 50, 0, 0}, OrderLine{15, 1, "A001", 10, "P", 0, 2, 1, 1},
                               OrderLine{15, 2, "A002", 3, "P", 0, 1, 1, 2}})
        insertRow(db, "tbInvPODetails", {{"RecordNumber", l.rec}, {"SequenceNumber", l.seq}, {"ItemID", l.item},
                                         {"Quantity", l.qty}, {"Packing", 1}, {"OrderStatus", l.status},
                                         {"BackOrder", l.backOrder}, {"ListCost", l.cost}, {"LocationID", "19"},
                                         {"RIVRecordNumber", l.rivRec}, {"RIVSequenceNumber", l.rivSeq}});
}

// Reads the rows of one session only, since several sessions share the work table. The order by
// item is needed because callers compare the result as a whole list.
QStringList formularyRows(inv::Db &db, const QString &session)
{
    // The last argument is the number of decimals, so 100 becomes 100.00 in the joined text.
    return testreport::rowTexts(
        db.query(QStringLiteral("SELECT * FROM tbInvRptFormulary WHERE SessionKey = ? ORDER BY ItemID"), {session}),
        FormularyColumns, 2);
}

// The hospital's name and address are read from modInventory at the moment of the call, so they
// must be in place first: variants sets them by hand, and the tests with a database sign in before
// they build the request.
ReportRequest warehouseRequest()
{
    ReportRequest r;
    r.locationId = QStringLiteral("19");
    r.locationName = QStringLiteral("PHARMACY WAREHOUSE");
    // The keys are the object names of the dialog's two date pickers, the same names asUser looks
    // up. 2024 is a leap year, so the 29th is the month's last day.
    r.dates = {{"dtpReportDate", QDate(2024, 2, 1)}, {"dtEndDate", QDate(2024, 2, 29)}};
    r.hospitalName = modInventory::HospitalName;
    r.hospitalAddress = modInventory::HospitalAddress;
    return r;
}

// Finds a variant by its name field, which need not resemble the function that makes it:
// "unservedRequisitions" is one such name. The data tables can thus carry plain text instead of
// variants.
ReportVariant variantNamed(const QString &name)
{
    for (const ReportVariant &v : {formularyVariant(), formularyPricesVariant(), forOrderByGenericVariant(),
                                   forOrderByBrandVariant(), unprocessedRequisitionsVariant(), undeliveredOrdersVariant()})
        if (v.name == name)
            return v;
    // An unknown name gives an empty variant and no error here; the name comparison in variants is
    // what exposes a misspelt or renamed one.
    return {};
}

}  // namespace

// Most tests seed a database, sign in, run a variant through runReport and then read either the
// session's rows in the work table or the document that CurrentReport fills. No real viewer opens:
// init installs an opener that records its call in the three viewer fields. variants needs no
// database at all, and asUser drives the real dialog through the main window's commands.
class TestFormulary : public QObject {
    Q_OBJECT

    std::unique_ptr<frmInvMain> main;
    // The caption, tree flag and count are written by the viewer opener alone, apart from the
    // reset in init; a count that stays the same proves that no viewer was asked for.
    QString viewerCaption;
    bool viewerTree = false;
    int viewers = 0;

private slots:
    // Qt Test calls this before each data row, so a count left by one engine's run cannot reach
    // the next.
    void init()
    {
        viewers = 0;
        viewerCaption.clear();
        setViewerOpener([this](bool tree, const QString &caption) {
            viewerTree = tree;
            viewerCaption = caption;
            ++viewers;
        });
        // The clock is pinned to the end date of warehouseRequest, so the outcome does not depend
        // on the day the tests are run.
        setClock([] { return QDateTime(QDate(2024, 2, 29), QTime(10, 0)); });
    }
    // Runs after each data row, after a failed one too. The main window goes first, before the
    // fixture is ended. ClientName and ROPScheme are globals that some tests change, and a scheme
    // left at 1 would alter the for-order values of a later test.
    void cleanup()
    {
        main.reset();
        modInventory::ClientName.clear();
        modInventory::ROPScheme = 0;
        reportsfixture::endReportTest();
    }

    // Both modes on the warehouse: node keys up to their first point (the
    // first character without one), the greater of two classes, a type-1
    // node ignored, no generic; price mode's packing 1 and list cost 0 for
    // Null; the count sheets' fill (FillFormularyReport) gives the price
    // variant's rows.
    void fill_data() { testdb::addEngineRows(); }
    void fill()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedFormulary(db);
        // The third argument is the location and the last the mode: 1 fills stock and average cost
        // and leaves list cost and packing Null.
        modInventory::worktables::formulary(db, QStringLiteral("stock"), QStringLiteral("19"), 1);
        // A002 keeps its negative stock of -5.00, and A003 is listed although it has no generic,
        // with both name and class empty. Neither may be dropped by the fill; leaving out items
        // without a generic is the template's work.
        QCOMPARE(formularyRows(db, QStringLiteral("stock")),
                 (QStringList{"A001|AMOXICILLIN|ANTI-INFECTIVES|100.00|2.50||", "A002|PARACETAMOL|ANALGESICS|-5.00|1.00||",
                              "A003|||0.00|10.00||", "B001|ATENOLOL|CARDIOVASCULAR|10.00|1.23||",
                              "B002|ASCORBIC ACID|VITAMINS|10.00|1.23||", "B003|ODD KEY|UNKEYED|10.00|1.23||",
                              "B004|TWO NODES|ANTI-INFECTIVES|10.00|1.23||", "B005|TYPE ONE||10.00|1.23||"}));
        // The second fill uses another session key, so the stock rows are still there for the last
        // comparison of this test.
        modInventory::worktables::formulary(db, QStringLiteral("prices"), QStringLiteral("19"), 2);
        // Packing falls back to 1 and not to 0, unlike the list cost: A002 ends in 0.00|1.00,
        // while B002 keeps its own 40.00|10.00.
        const QStringList prices{"A001|AMOXICILLIN|ANTI-INFECTIVES|5.00|4.00|120.00|24.00",
                                 "A002|PARACETAMOL|ANALGESICS|2.00|1.50|0.00|1.00", "A003|||15.00|12.00|0.00|1.00",
                                 "B001|ATENOLOL|CARDIOVASCULAR|3.00|2.00|0.00|1.00",
                                 "B002|ASCORBIC ACID|VITAMINS|3.00|2.00|40.00|10.00",
                                 "B003|ODD KEY|UNKEYED|3.00|2.00|30.00|6.00",
                                 "B004|TWO NODES|ANTI-INFECTIVES|3.00|2.00|20.00|12.00",
                                 "B005|TYPE ONE||3.00|2.00|10.00|2.00"};
        QCOMPARE(formularyRows(db, QStringLiteral("prices")), prices);
        // This entry point takes no session key and writes under the program's own, which is why
        // the next line reads with sessionKey().
        QVERIFY(modInventory::FillFormularyReport(QStringLiteral("19"), 2));
        QCOMPARE(formularyRows(db, inv::report::sessionKey()), prices);
        QCOMPARE(formularyRows(db, QStringLiteral("stock")).size(), 8);  // the other session's rows stay
    }

    // Each variant at three sites and under each scheme: template, values
    // with their types, caption, tree; "A" for ROPScheme 1 alone.
    void variants_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<long>("scheme");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("tree");
        QTest::addColumn<QVariantList>("values");
        const QString name = QStringLiteral("PHARMACY WAREHOUSE");
        // Three sites, three schemes and six variants make 54 rows. The expected values never use
        // the site, so the test also holds that ClientName changes nothing in these reports.
        for (const char *site : {"", "GEXO", "KRTA"})
            for (long scheme : {1L, 2L, 0L}) {
                // Scheme 0 falls on the "B" side together with 2; only the two for-order variants
                // pass the letter on.
                const QString letter = scheme == 1 ? QStringLiteral("A") : QStringLiteral("B");
                // Starts a data row and streams its first three columns. The caller must go on
                // with report, caption, tree and values in exactly that order, as Qt Test matches
                // streamed data to columns by position and type.
                const auto row = [&](const char *variant) -> QTestData & {
                    return QTest::addRow("%s at '%s', scheme %ld", variant, site, scheme)
                           << QString::fromLatin1(site) << scheme << QString::fromLatin1(variant);
                };
                row("formulary") << "rptFormulary.rpt" << "Formulary Report" << true << QVariantList{name};
                row("formularyPrices") << "rptFormularyPriceList.rpt" << "Price List by Formulary" << true
                                        << QVariantList{name};
                row("byGeneric") << "ForOrderByGeneric.rpt" << "For Order Report by Generic" << false
                                  << QVariantList{"19", letter, name};
                row("byBrand") << "ForOrder.rpt" << "For Order Report by Brand" << false << QVariantList{"19", letter, name};
                row("unservedRequisitions") << "PRReport.rpt" << "Unprocessed PR Report" << false << QVariantList{"19", name};
                // The period goes to this report as month-first text, not as dates, and it alone
                // also receives the hospital's name and address.
                row("undeliveredRequisitions") << "POreport.rpt" << "Undelivered PO Report" << false
                    << QVariantList{"19", name, "02/01/2024", "02/29/2024", "GENERAL HOSPITAL", "1 MAIN STREET"};
            }
    }
    void variants()
    {
        QFETCH(QString, site);
        QFETCH(long, scheme);
        QFETCH(QString, variant);
        QFETCH(QString, report);
        QFETCH(QString, caption);
        QFETCH(bool, tree);
        QFETCH(QVariantList, values);
        // This database is never opened, so the values have to come from the request and the
        // globals without a query.
        inv::Db db;
        // The globals must be set before the variant's values are asked for, and the hospital's
        // before warehouseRequest reads them.
        modInventory::ClientName = site;
        modInventory::ROPScheme = scheme;
        modInventory::HospitalName = QStringLiteral("GENERAL HOSPITAL");
        modInventory::HospitalAddress = QStringLiteral("1 MAIN STREET");
        const ReportVariant v = variantNamed(variant);
        QCOMPARE(v.name, variant);
        const QVariantList got = v.values(warehouseRequest(), db);
        QCOMPARE(got, values);
        // The types are compared apart from the values: the location must go out as the text "19",
        // not as a number.
        for (const QVariant &value : got)
            QCOMPARE(value.typeId(), QMetaType::QString);
        QCOMPARE(v.templateFor(warehouseRequest()), report);
        QCOMPARE(v.caption, caption);
        QCOMPARE(v.viewerCaption, caption);
        QCOMPARE(v.groupTree, tree);
        QVERIFY(v.closesBeforeViewer);
        // The requisition and order variants have no fill step; noFillLeavesRows shows the effect
        // of that on the work table.
        QCOMPARE(bool(v.fill), variant != QStringLiteral("unservedRequisitions")
                                   && variant != QStringLiteral("undeliveredRequisitions"));
    }

    // Under each scheme every item's packs in the for-order rows, and in
    // both templates, are its chart row's; items with none are left out.
    void forOrderAsChart_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<long>("scheme");
        for (const QString &e : testdb::engines())
            for (long scheme : {1L, 2L, 0L})
                testdb::newEngineRow(e, qPrintable(QStringLiteral("scheme %1").arg(scheme))) << scheme;
    }
    void forOrderAsChart()
    {
        // The scheme is a global for the program, so it is set after signing in and before both
        // the chart and the reports are computed from it.
        QFETCH(long, scheme);
        TESTDB_OPEN(db);
        fororderseed::seed(db);
        QVERIFY(signedin::signInTestUser(db));
        modInventory::ROPScheme = scheme;
        // The chart's packs are the reference: item ID to packs to order at location 19, with
        // items that need nothing kept at 0.
        const QMap<QString, double> chart = chartpacks::at(db, QStringLiteral("19"));
        QCOMPARE(chart.size(), 4);
        // Fixed numbers for scheme 2 and scheme 0 keep the test from passing when chart and report
        // are wrong in the same way. For scheme 1 only the agreement between the two is compared.
        if (scheme == 2)
            QCOMPARE(chart, (QMap<QString, double>{{"00001", 8}, {"00002", 1}, {"00003", 0}, {"00004", 2}}));
        if (scheme == 0)
            QCOMPARE(chart, (QMap<QString, double>{{"00001", 0}, {"00002", 0}, {"00003", 0}, {"00004", 0}}));
        ReportRequest r = warehouseRequest();
        r.locationName = QStringLiteral("WARD 19");
        for (const ReportVariant &v : {forOrderByGenericVariant(), forOrderByBrandVariant()}) {
            testdb::MessageLog messages;
            QCOMPARE(runReport(v, r), Outcome::Shown);
            // The work table must match the whole chart, zeros included, so under scheme 2 it
            // holds four items.
            QMap<QString, double> filled;
            for (const inv::Row &row : db.query(QStringLiteral("SELECT ItemID, PacksToOrder FROM tbInvRptForOrder "
                                                               "WHERE SessionKey = ?"), {inv::report::sessionKey()}))
                filled.insert(row.text(0), row.number(1));
            QCOMPARE(filled, chart);
            // Runs the query of the report just opened, which reads the same work table but leaves
            // out items with nothing to order.
            QMap<QString, double> printed;
            for (const inv::Row &row : modInventory::CurrentReport->runQuery(db))
                printed.insert(row.text(QStringLiteral("ItemID")), row.number(QStringLiteral("PacksToOrder")));
            // Under scheme 2 this keeps 00001 with 8, 00002 with 1 and 00004 with 2, and drops
            // 00003. Under scheme 0 it is empty, so the printout must have no item rows.
            QMap<QString, double> toOrder;
            for (auto it = chart.cbegin(); it != chart.cend(); ++it)
                if (it.value() > 0)
                    toOrder.insert(it.key(), it.value());
            QCOMPARE(printed, toOrder);
        }
    }

    // The templates on the fixture: rows and totals.
    void templates_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("leftOut");
        for (const QString &e : testdb::engines()) {
            // Items with a generic only; AMOXICILLIN 100 x 2.50.
            testdb::newEngineRow(e, "formulary") << "formulary"
                << QStringList{"ANTI-INFECTIVES", "CARDIOVASCULAR", "NO THERAPEUTIC CLASS", "TYPE ONE", "250.00",
                               "Total ANTI-INFECTIVES", "Grand total"}
                << QStringList{"GAUZE", "OLD SYRUP"};
            // 120.0000 and 24 are A001's list cost and packing, 4.00 its second price. The seven
            // items are A001, A002 and the five B items; A003 has no generic and is not counted.
            testdb::newEngineRow(e, "price list by formulary") << "formularyPrices"
                << QStringList{"VITAMINS", "120.0000", "24", "4.00", "Total items: 7"} << QStringList{"GAUZE"};
            // RIV-1: PARACETAMOL 8 with 3 on order (8.00), the generic line 4
            // x 3.00 (12.00); the line ordered whole and RIV-2 left out.
            testdb::newEngineRow(e, "unprocessed requisitions") << "unservedRequisitions"
                << QStringList{"RIV # RIV-1", "DR CRUZ", "Purpose: WARD STOCK", "G1", "AMOXICILLIN", "8.00", "12.00",
                               "20.00", "Total: 2 line(s)"}
                << QStringList{"A001", "RIV-2", "DR SANTOS"};
            // PO-10's 'U' line 10 x 30 and 'B' line's 2 due of 6 (24.00),
            // PO-11 at the period's last minute 4 x 11; its 'X', 'P', 'C'
            // lines, the cancelled order, the next day's and another
            // location's left out.
            testdb::newEngineRow(e, "undelivered orders") << "undeliveredRequisitions"
                << QStringList{"ALPHA DRUG", "BETA PHARMA", "PO # PO-10", "PO # PO-11", "300.00", "24.00", "44.00",
                               "368.00", "Grand total: 3 line(s)"}
                << QStringList{"PO-12", "PO-13", "PO-14", "PO-15", "GAUZE", "OLD SYRUP"};
        }
    }
    void templates()
    {
        QFETCH(QString, variant);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, leftOut);
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedFormulary(db);
        seedRequisitionsAndOrders(db);
        // Another session's rows for the main pharmacy are put in first. A template that forgot to
        // filter by session would print AMOXICILLIN and PARACETAMOL twice and miss its totals.
        modInventory::worktables::formulary(db, QStringLiteral("other-station"), QStringLiteral("20"), 2);
        testdb::MessageLog messages;
        // On failure the texts of the message boxes are printed, since they hold the reason why
        // the report was not shown.
        QVERIFY2(runReport(variantNamed(variant), warehouseRequest()) == Outcome::Shown,
                 qPrintable(messages.texts().join('|')));
        const QStringList texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
        // Looks for the texts that must be there and for those that must not; an empty result
        // means that both lists hold.
        const QString wrong = testreport::misprints(texts, printed, leftOut);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // The requisition and order reports leave the formulary rows as they are.
    void noFillLeavesRows_data() { testdb::addEngineRows(); }
    void noFillLeavesRows()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedFormulary(db);
        // The rows come from location 20, unlike the requests below. If one of those variants ran
        // a fill, the warehouse's rows would replace these two and the comparison would fail.
        QVERIFY(modInventory::FillFormularyReport(QStringLiteral("20"), 1));
        for (const ReportVariant &v : {unprocessedRequisitionsVariant(), undeliveredOrdersVariant()}) {
            testdb::MessageLog messages;
            QCOMPARE(runReport(v, warehouseRequest()), Outcome::Shown);
            QCOMPARE(formularyRows(db, inv::report::sessionKey()),
                     (QStringList{"A001|AMOXICILLIN|ANTI-INFECTIVES|40.00|2.50||", "A002|PARACETAMOL|ANALGESICS|30.00|1.00||"}));
        }
    }

    // "Undelivered PO Report" opened and left mid-work (dates typed), then
    // "Formulary Report" clean: its period row hidden, the main pharmacy
    // typed, OK. A refused fill shows its text and keeps the dialog; then
    // "Undelivered PO Report" again: the period row shown at the server's
    // date, the dates typed, OK prints the period's open lines.
    void asUser_data() { testdb::addEngineRows(); }
    void asUser()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedFormulary(db);
        seedRequisitionsAndOrders(db);
        // The server's date differs from the clock set in init, 29 February, so the pickers' 15
        // March can only have come from ServerDate.
        modInventory::ServerDate = QDateTime(QDate(2024, 3, 15), QTime(8, 0));
        commandrights::hold({"isFormRep", "isUnPORep", "isPriceList", "isForOrder", "isPrintPRRep"});
        main = mainwindow::openActive();
        QVERIFY(main);
        // The same dialog object serves all four openings below, so whatever one opening leaves
        // behind would still be there at the next unless the dialog resets itself.
        auto *dialog = static_cast<frmFormulary *>(inv::form(QStringLiteral("frmFormulary")));
        QVERIFY(dialog);
        QDateEdit *start = dialog->picker(QStringLiteral("dtpReportDate"));
        QDateEdit *end = dialog->picker(QStringLiteral("dtEndDate"));
        bool statusAtViewer = false;  // "Initializing..." shown while the report was made
        // Replaces the opener from init for this test. It asks isHidden and not isVisible because
        // the dialog closes before the viewer opens: a child of a closed dialog is never visible,
        // while isHidden still tells whether the label itself was hidden.
        setViewerOpener([&](bool tree, const QString &caption) {
            viewerTree = tree;
            viewerCaption = caption;
            ++viewers;
            statusAtViewer = !dialog->lblStatus->isHidden();
        });
        testdb::MessageLog messages;
        {
            // The steps are registered before the command runs, because the command shows the
            // dialog modally and comes back only when the steps have closed it.
            const auto done = testmodal::whenShown(dialog, [&] {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Undelivered PO Report"));
                QVERIFY(start->isVisible());
                QCOMPARE(start->date(), QDate(2024, 3, 15));
                // The typed date and location are left in the dialog by reject; the later openings
                // must show the server's date and the warehouse again.
                testkeys::typeDate(start, QDate(2023, 1, 1));
                testkeys::typeAndLeave(dialog->cboLocation, QStringLiteral("MAIN PHARMACY"));
                dialog->reject();
            });
            main->RunCommand(QStringLiteral("mnuUndPR"));
        }
        {
            const auto done = testmodal::whenShown(dialog, [&] {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Formulary Report"));
                QVERIFY(!start->isVisible());
                QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("lblPeriod"))->isVisible());
                QVERIFY(!dialog->lblStatus->isVisible());
                QCOMPARE(dialog->cboLocation->currentText(), QStringLiteral("PHARMACY WAREHOUSE"));
                testkeys::typeAndLeave(dialog->cboLocation, QStringLiteral("MAIN PHARMACY"));
                // Makes the database refuse inserts into the work table, so the fill fails inside
                // the real OK path instead of through a simulated error.
                refusal::refuse(db, QStringLiteral("tbInvRptFormulary"), QStringLiteral("INSERT"),
                                QStringLiteral("formulary refused"));
                QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
                QVERIFY(dialog->isVisible());
                QCOMPARE(viewers, 0);
                QCOMPARE(messages.shown.size(), 1);
                QVERIFY(messages.texts().first().contains(QStringLiteral("formulary refused")));
                // The user's choice must survive the failure, so that a second OK works without
                // typing the location again.
                QCOMPARE(dialog->cboLocation->currentText(), QStringLiteral("MAIN PHARMACY"));
                refusal::allow(db, QStringLiteral("tbInvRptFormulary"), QStringLiteral("INSERT"));
                QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
            });
            main->RunCommand(QStringLiteral("mnuReportFormulary"));
        }
        QCOMPARE(viewers, 1);
        QCOMPARE(viewerCaption, QStringLiteral("Formulary Report"));
        QVERIFY(viewerTree);
        // A stock fill shows no status text; only the price fill at the end of this test does.
        QVERIFY(!statusAtViewer);
        QStringList texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
        // 40 is the main pharmacy's stock of AMOXICILLIN, where the warehouse has 100. ATENOLOL is
        // stocked at the warehouse only, so its absence proves that the typed location reached the
        // fill.
        QString wrong = testreport::misprints(texts, {"MAIN PHARMACY", "AMOXICILLIN", "40"}, {"ATENOLOL"});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        // Lets go of the first report, so that the CurrentReport read further down is the one made
        // by the next command.
        modInventory::ReleaseCurrentReport();
        {
            const auto done = testmodal::whenShown(dialog, [&] {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Undelivered PO Report"));
                QVERIFY(start->isVisible());
                QVERIFY(end->isVisible());
                QCOMPARE(start->date(), QDate(2024, 3, 15));
                QCOMPARE(dialog->cboLocation->currentText(), QStringLiteral("PHARMACY WAREHOUSE"));
                testkeys::typeDate(start, QDate(2024, 2, 1));
                testkeys::typeDate(end, QDate(2024, 2, 29));
                QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
            });
            main->RunCommand(QStringLiteral("mnuUndPR"));
        }
        QCOMPARE(viewers, 2);
        QCOMPARE(viewerCaption, QStringLiteral("Undelivered PO Report"));
        QVERIFY(!viewerTree);
        texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
        wrong = testreport::misprints(texts, {"PO # PO-10", "PO # PO-11", "368.00"}, {"PO-12"});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY(!statusAtViewer);

        // A price fill says "Initializing..." while it runs, and no more after.
        {
            const auto done = testmodal::whenShown(dialog, [&] {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Price List by Formulary"));
                QVERIFY(dialog->lblStatus->isHidden());
                // Space presses a button in Qt as a click does, so this opening also covers OK
                // from the keyboard.
                QTest::keyClick(dialog->cmdOK, Qt::Key_Space);
            });
            main->RunCommand(QStringLiteral("mnuPriceFormulary"));
        }
        QCOMPARE(viewers, 3);
        QCOMPARE(viewerCaption, QStringLiteral("Price List by Formulary"));
        QVERIFY(statusAtViewer);
        // The label keeps its text and is merely hidden again, so the text can still be read after
        // the dialog has closed.
        QCOMPARE(dialog->lblStatus->text(), QStringLiteral("Initializing..."));
        QVERIFY(dialog->lblStatus->isHidden());
    }
};

// The test class is declared in a .cpp file, so its moc output is included below, after the class
// it describes.
INV_TEST_MAIN(TestFormulary)
#include "tst_formulary.moc"
