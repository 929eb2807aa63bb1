// The BIR list dialog's four lists: the template (and its folder), the
// values, the caption, the tree and when the dialog closes, by site,
// location and tick; and the dialog as a user has it from the menu.

#include "common/testmain.h"
#include "app/frmReportViewer.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/commandrights.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/reportsfixture.h"
#include "common/reporttexts.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/db/stockmovement.h"
#include "platform/kit/hiddenkey.h"
#include "receiving/rrposting.h"
#include "receiving/rrsave.h"
#include "reports/frmMasterInvListBIR.h"
#include "reports/frmMonitor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

using namespace reports;

namespace {

// Checks the lists that share the BIR list dialog at three depths. variants() compares what a
// variant derives from a request without a database; templates() and the tests after it run the
// variant through runReport() on seeded stock and read modInventory::CurrentReport; the last two
// drive the dialog from the menu. Most database tests sign in to the fixture hospital first and
// then add seedStockLevels(), which changes rows that must already be there. The viewer opener,
// the clock and the client name are global settings that a test replaces, so cleanup() has to run
// between tests.
const QDateTime BirClock(QDate(2024, 2, 17), QTime(9, 30, 0));

// The data rows carry a plain name and this turns it into the variant. Whatever is not named above
// the last line, "bir" included, gives the BIR list, so a new list needs a branch of its own here.
ReportVariant birVariantNamed(const QString &name)
{
    if (name == QLatin1String("belowMinimum"))
        return belowMinimumVariant();
    if (name == QLatin1String("priceListPerLocation"))
        return priceListPerLocationVariant();
    if (name == QLatin1String("slowMoving"))
        return slowMovingVariant();
    return birListVariant();
}

// A modeless dialog takes keys once it is the active window.
void typeBirLocation(ReportDialog *dialog, const QString &name)
{
    QApplication::setActiveWindow(dialog);
    // A QVERIFY that fails here leaves only this helper. The test is marked as failed, yet its
    // caller goes on with the next statement.
    QVERIFY(QTest::qWaitForWindowActive(dialog, testwait::CeilingMs));
    dialog->cboLocation->setFocus();
    // The box may already hold a location; selecting its text makes the typed name replace it. Tab
    // then leaves the box, and after that the callers find the location chosen.
    dialog->cboLocation->lineEdit()->selectAll();
    QTest::keyClicks(dialog->cboLocation->lineEdit(), name);
    QTest::keyClick(dialog->cboLocation->lineEdit(), Qt::Key_Tab);
}

// The stock levels on top of the reports hospital: drug and supply
// classifications, minimum levels, a count in February at the warehouse
// with lines of its own second either side, a drug that moves fast, an out
// just before the six months, and orders of the warehouse and the main
// pharmacy with open, back-ordered, received and cancelled lines.
void seedStockLevels(inv::Db &db)
{
    using testdb::insertRow;
    using reportsfixture::cardLine;
    // The type decides who appears among the slow-moving drugs: "D" items can be listed, while the
    // "S" classification given to A003 below keeps it out.
    for (const auto &[id, name, type] : {std::tuple{"D1", "ANTIBIOTICS", "D"}, std::tuple{"D2", "ANALGESICS", "D"},
                                         std::tuple{"S1", "SUPPLIES", "S"}})
        insertRow(db, "tbInvClassification", {{"ItemClassificationID", id}, {"ItemClassificationName", name},
                                               {"ClassificationType", type}, {"Status", "A"}});
    // A005 is new to the fixture and gets its stock row at the warehouse here, before the updates
    // below set its classification and its minimum level.
    insertRow(db, "tbInvMaster", {{"ItemID", "A005"}, {"ItemName", "CEFALEXIN"}, {"ItemDesc", "250MG CAP"},
                                  {"SupplierID", "3"}, {"UnitOfMeasureID", 1}, {"AverageCost", 4.0}, {"ItemStatus", 0}});
    insertRow(db, "tbInvent", {{"LocationID", reportsfixture::Warehouse}, {"ItemID", "A005"}, {"OnHand", 2}, {"ItemStatus", 0}});
    struct Master { const char *item, *classification; int packing; };
    // A002 has a packing of 0 on purpose: the below-minimum list is expected to show a pack size
    // of 1 for it.
    for (const Master &m : {Master{"A001", "D1", 10}, Master{"A002", "D2", 0}, Master{"A003", "S1", 100},
                            Master{"A004", "D2", 1}, Master{"A005", "D1", 1}})
        db.exec(QStringLiteral("UPDATE tbInvMaster SET ItemClassificationID = ?, Packing = ? WHERE ItemID = ?"),
                {m.classification, m.packing, m.item});
    struct Minimum { const char *location, *item; double level; };
    // The levels sit at the edges. A005 has 2 on hand against a minimum of 2 and must not be
    // listed, since equal is not below; A002 at location 20 has 30 against 31 and must be.
    for (const Minimum &m : {Minimum{"19", "A001", 500}, Minimum{"19", "A002", 10}, Minimum{"19", "A005", 2},
                             Minimum{"20", "A001", 50}, Minimum{"20", "A002", 31}})
        db.exec(QStringLiteral("UPDATE tbInvent SET MinStockLevel = ? WHERE LocationID = ? AND ItemID = ?"),
                {m.level, m.location, m.item});

    // The warehouse's AMOXICILLIN counted at 400 on the 20th at noon.
    cardLine(db, "19", "A001", "PH", 2, "2024-02-20 12:00:00");  // before the count, its second
    // The count and the lines around it carry the same date and time, so only the order of these
    // three inserts tells before from after. The count sets the balance to 400 and drops the 2
    // before it; the 4 after it and the 5 of the 29th leave 391.
    insertRow(db, "tbInvStockCard", {{"LocationID", "19"}, {"ItemID", "A001"}, {"SummaryCode", "AD"}, {"Quantity", 400},
                                     {"Balance", 400}, {"TransDate", QDateTime(QDate(2024, 2, 20), QTime(12, 0))}});
    cardLine(db, "19", "A001", "PH", 4, "2024-02-20 12:00:00");  // after it
    // Falls one minute before September 2023. A period that began too early would show 3 as the
    // quantity out of A002 instead of 0.
    cardLine(db, "19", "A002", "PH", 3, "2023-08-31 23:59:00");  // the day before the six months
    cardLine(db, "19", "A002", "PU", 30, "2024-02-10 08:00:00");
    // 10 in and 8 out leave 2. At 8 pieces in six months that lasts 1.5 months, so the item moves
    // too fast for the slow-moving list.
    cardLine(db, "19", "A005", "PU", 10, "2024-01-05 08:00:00");
    cardLine(db, "19", "A005", "WD", 8, "2024-02-03 08:00:00");

    struct Order { int record; const char *number, *location, *status; };
    // Order 2 is cancelled as a whole while its line below still says "U". Its 7 packs must not
    // count as in transit, so the status of the header matters as well as that of the line.
    for (const Order &o : {Order{1, "PO-1", "19", "U"}, Order{2, "PO-2", "19", "C"}, Order{3, "PO-3", "20", "B"}})
        insertRow(db, "tbInvPOHeader", {{"RecordNumber", o.record}, {"PONumber", o.number}, {"SupplierID", "1"},
                                        {"LocationID", o.location}, {"OrderStatus", o.status},
                                        {"OrderDate", QDateTime(QDate(2024, 2, 1), QTime(8, 0))}});
    struct OrderLine { int record, sequence; const char *item; double quantity, backOrder; int packing; const char *status; };
    // For the warehouse the first line counts its quantity of 5 and the second its back order of
    // 2, not its 6: 7 packs of 10 make 70 in transit. Each line is stored with location 19, even
    // that of order 3, whose 10 pieces are expected at location 20; the header's location decides.
    for (const OrderLine &l : {OrderLine{1, 1, "A001", 5, 0, 10, "U"}, OrderLine{1, 2, "A001", 6, 2, 10, "B"},
                               OrderLine{1, 3, "A001", 9, 0, 10, "P"}, OrderLine{1, 4, "A002", 4, 0, 1, "C"},
                               OrderLine{2, 1, "A001", 7, 0, 10, "U"}, OrderLine{3, 1, "A001", 1, 0, 10, "U"}})
        insertRow(db, "tbInvPODetails", {{"RecordNumber", l.record}, {"SequenceNumber", l.sequence}, {"ItemID", l.item},
                                         {"Quantity", l.quantity}, {"BackOrder", l.backOrder}, {"Packing", l.packing},
                                         {"OrderStatus", l.status}, {"LocationID", "19"}});
}

}  // namespace

// The main window is opened only by the tests that start from the menu; in the others the pointer
// stays null, and resetting it does nothing.
class TestBirList : public QObject {
    Q_OBJECT

    std::unique_ptr<frmInvMain> main;

private slots:
    // Runs after every data row. The client name chooses the site, so one left at ZEKTI or HOB
    // would change the templates and the dialog of the next test.
    void cleanup()
    {
        main.reset();
        modInventory::ClientName.clear();
        reportsfixture::endReportTest();
    }

    // A row holds a request's site, variant, location and tick, followed by what the variant must
    // make of them. The values are compared in order, because a template takes them by position.
    void variants_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("locationId");
        QTest::addColumn<bool>("rentals");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("tree");
        QTest::addColumn<bool>("closesFirst");
        const QString name = QStringLiteral("MAIN PHARMACY");
        // The picker shows February; the lists state the month's last day.
        const QString day = QStringLiteral("02/29/2024");
        const QString bir = QStringLiteral("\\Reports\\ReportInventoryMasterListBIR.rpt");
        QTest::newRow("BIR list") << "" << "bir" << "20" << false << bir << QVariantList{"20", name, day}
                                  << "Physical Inventory" << true << false;
        // The tick is set here and the values are still those without it: at this site "Rentals"
        // has no say.
        QTest::newRow("BIR list at RIQ, a tick unseen") << "RIQ" << "bir" << "19" << true << bir
                                                        << QVariantList{"19", name, day} << "Physical Inventory" << true << false;
        // This site has its own template folder and another order of values: name, day, location,
        // then the tick as "1" or "0". The tick also adds " - RENTALS" to the name.
        QTest::newRow("BIR list at ZEKTI, rentals") << "ZEKTI" << "bir" << "20" << true
                                                    << "\\ReportInventoryMasterListBIR.rpt"
                                                    << QVariantList{name + " - RENTALS", day, "20", "1"}
                                                    << "Physical Inventory" << true << false;
        QTest::newRow("BIR list at ZEKTI, no rentals") << "ZEKTI" << "bir" << "20" << false
                                                       << "\\ReportInventoryMasterListBIR.rpt"
                                                       << QVariantList{name, day, "20", "0"} << "Physical Inventory" << true << false;
        const QString minimum = QStringLiteral("Minimum Stock Level Report");
        QTest::newRow("below minimum, warehouse") << "" << "belowMinimum" << "19" << false
                                                  << "\\Reports\\MinimumStockLevelReportForOrder.rpt" << QVariantList{"19"}
                                                  << minimum << false << false;
        QTest::newRow("below minimum, warehouse at RIQ") << "RIQ" << "belowMinimum" << "19" << false
                                                         << "\\Reports\\MinimumStockLevelReportForOrder.rpt"
                                                         << QVariantList{"19"} << minimum << false << false;
        // The template follows the location as well as the site. The warehouse keeps the plain
        // one, even at RIQ; the main pharmacy gets the one with the warehouses' stock beside its
        // own.
        QTest::newRow("below minimum, main pharmacy") << "" << "belowMinimum" << "20" << false
                                                      << "\\Reports\\MinimumStockLevelReportForOrder_WithWhouse.rpt"
                                                      << QVariantList{"20"} << minimum << false << false;
        QTest::newRow("below minimum, emergency room at RIQ") << "RIQ" << "belowMinimum" << "21" << false
                                                              << "\\Reports\\MinimumStockLevelReportForOrder_RIQ.rpt"
                                                              << QVariantList{"21"} << minimum << false << false;
        // An empty location is passed on as an empty text and gets the plain template, so the
        // variant does not fail on it.
        QTest::newRow("below minimum, refused location") << "HOB" << "belowMinimum" << "" << false
                                                         << "\\Reports\\MinimumStockLevelReportForOrder.rpt"
                                                         << QVariantList{""} << minimum << false << false;
        QTest::newRow("price list of a location") << "ZEKTI" << "priceListPerLocation" << "21" << true
                                                  << "\\Reports\\PriceListAll_PerLocation.rpt"
                                                  << QVariantList{"ST. TEST HOSPITAL", "1 TEST ROAD", "21"}
                                                  << "Price List - Per Location" << true << false;
        // The one row here that closes the dialog before the viewer opens. Its location's id and
        // name are both among the values, and the day is again the last of the month.
        QTest::newRow("slow-moving drugs") << "HOB" << "slowMoving" << "19" << false << "\\Reports\\SlowMovingDrugs.rpt"
                                           << QVariantList{"ST. TEST HOSPITAL", "1 TEST ROAD", "19", name, day}
                                           << "Slow Moving Drugs Reports" << false << true;
    }
    void variants()
    {
        QFETCH(QString, site);
        QFETCH(QString, variant);
        QFETCH(QString, locationId);
        QFETCH(bool, rentals);
        QFETCH(QString, path);
        QFETCH(QVariantList, values);
        // The name is MAIN PHARMACY in every row, whatever the location's id, since the variant
        // only passes it on. The 17th of February has to come out as 02/29/2024, 2024 being a leap
        // year.
        ReportRequest r;
        r.locationId = locationId;
        r.locationName = QStringLiteral("MAIN PHARMACY");
        r.dates.insert(QStringLiteral("dtpReportDate"), QDate(2024, 2, 17));
        r.options.insert(QStringLiteral("chkRentals"), rentals);
        r.siteProfile = SiteProfile::of(site);
        r.hospitalName = QStringLiteral("ST. TEST HOSPITAL");
        r.hospitalAddress = QStringLiteral("1 TEST ROAD");
        const ReportVariant v = birVariantNamed(variant);
        QCOMPARE(v.templatePathFor(r), path);
        // This database is never opened, so the values have to come from the request alone.
        inv::Db unopened;
        const QVariantList got = v.values(r, unopened);
        QCOMPARE(got, values);
        for (const QVariant &value : got)
            QCOMPARE(value.typeId(), QMetaType::QString);  // texts, the date as "MM/dd/yyyy"
        // QTEST fetches the expected column by its name, which is why these three have no QFETCH
        // above.
        QTEST(v.viewerCaption, "caption");
        QTEST(v.groupTree, "tree");
        QTEST(v.closesBeforeViewer, "closesFirst");
    }

    // Each list's rows on the stock-level fixture, through the dialog's road
    // (variant, values, template): the BIR balances at the end of the month
    // after a count in it, below-minimum short figures with only open order
    // lines in transit, the warehouses beside a main pharmacy, and the
    // slow-moving drugs over the six months; the document lays out with its
    // total.
    void templates_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("locationId");
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("printed");
        // newEngineRow() has already filled the engine column, so the values streamed after it
        // start at the site. Every case is added once per engine with the same expected rows,
        // which keeps the engines' results alike.
        for (const QString &e : testdb::engines()) {
        const QStringList bir{"Classification", "ItemID", "Balance", "UnitCost"};
        // AMOXICILLIN: -50 -10 -20 +3 +1 +500, counted 400 (the PH 2 of its
        // second before it), -4 after it, -5 on the 29th; March's -100 out.
        const QStringList february{"ANALGESICS|A002|30.0000|1.0000", "ANTIBIOTICS|A001|391.0000|2.5000",
                                   "ANTIBIOTICS|A005|2.0000|4.0000", "SUPPLIES|A003|0.0000|10.0000"};
        // Two sites and two days give four rows with one result. The printed total is each balance
        // at its unit cost: 30 x 1 + 391 x 2.5 + 0 x 10 + 2 x 4 = 1,015.50.
        for (const char *site : {"", "ZEKTI"})
            for (const int day : {1, 17})  // the picker's day is unseen
                testdb::newEngineRow(e, qPrintable(QStringLiteral("BIR list %1 day %2").arg(site).arg(day)))
                    << site << "bir" << "19" << QDate(2024, 2, day) << bir << february << "1,015.50";
        // None of February's lines may show here, the count included. The total is below zero: -3
        // x 1 - 50 x 2.5 + 10 x 4 = -88.
        testdb::newEngineRow(e, "BIR list, January") << "" << "bir" << "19" << QDate(2024, 1, 31) << bir
            << QStringList{"ANALGESICS|A002|-3.0000|1.0000", "ANTIBIOTICS|A001|-50.0000|2.5000",
                           "ANTIBIOTICS|A005|10.0000|4.0000", "SUPPLIES|A003|0.0000|10.0000"}
            << "-88.00";
        // The 33.00 printed for the warehouse is the shortage of A001 in packs: 500 - 100 on hand
        // - 70 in transit = 330 pieces, in packs of 10.
        const QStringList minimum{"ItemID", "Minimum", "OnHand", "InTransit", "PackSize"};
        // In transit at the warehouse: 5 packs open + 2 back-ordered, of 10.
        testdb::newEngineRow(e, "below minimum, warehouse") << "" << "belowMinimum" << "19" << QDate(2024, 2, 17) << minimum
            << QStringList{"A001|500.0000|100.0000|70.0000|10.0000", "A002|10.0000|-5.0000|0.0000|1.0000"}
            << "33.00";
        const QStringList withWarehouses = minimum + QStringList{"Warehouses"};
        // A001 is listed although 40 on hand and 10 in transit reach its minimum of 50: only stock
        // on hand is held against the minimum. The Warehouses figures, 100 and -5, are the on-hand
        // figures of the warehouse's own list above.
        testdb::newEngineRow(e, "below minimum, main pharmacy") << "" << "belowMinimum" << "20" << QDate(2024, 2, 17)
            << withWarehouses
            << QStringList{"A001|50.0000|40.0000|10.0000|10.0000|100.0000", "A002|31.0000|30.0000|0.0000|1.0000|-5.0000"}
            << "Warehouses";
        // At this site the rows name the supplier too, and the printed text looked for is a
        // supplier's name.
        testdb::newEngineRow(e, "below minimum, main pharmacy at RIQ") << "RIQ" << "belowMinimum" << "20" << QDate(2024, 2, 17)
            << (QStringList{"Supplier"} + withWarehouses)
            << QStringList{"ALPHA DRUG|A001|50.0000|40.0000|10.0000|10.0000|100.0000",
                           "BETA PHARMA|A002|31.0000|30.0000|0.0000|1.0000|-5.0000"}
            << "BETA PHARMA";
        // Six months: September 2023 to February 2024. PARACETAMOL's only
        // out lies the day before; AMOXICILLIN's out 87 against 391;
        // CEFALEXIN (out 8, balance 2) and the gauze (no drug) are absent.
        testdb::newEngineRow(e, "slow-moving drugs") << "HOB" << "slowMoving" << "19" << QDate(2024, 2, 17)
            << QStringList{"ItemID", "OnHand", "QtyOut", "MonthsOfStock"}
            << QStringList{"A002|30.0000|0.0000|", "A001|391.0000|87.0000|26.9655"} << "1,007.50";
        }
    }
    // Runs one list as the dialog would, but from a request built by hand, then checks it twice:
    // the rows its query returns and the text of the document laid out from them.
    void templates()
    {
        TESTDB_OPEN(db);
        // Signing in has to come before the stock levels, which update items and stock rows of the
        // hospital's fixture.
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedStockLevels(db);
        QFETCH(QString, site);
        QFETCH(QString, variant);
        QFETCH(QStringList, columns);
        ReportRequest r;
        QFETCH(QString, locationId);
        QFETCH(QDate, month);
        QFETCH(QString, printed);
        r.locationId = locationId;
        r.locationName = QStringLiteral("PHARMACY WAREHOUSE");
        r.dates.insert(QStringLiteral("dtpReportDate"), month);
        r.siteProfile = SiteProfile::of(site);
        r.hospitalName = modInventory::HospitalName;
        r.hospitalAddress = modInventory::HospitalAddress;
        // An opener that does nothing keeps a viewer window from appearing. The report itself
        // stays in modInventory::CurrentReport, where it is read below.
        setViewerOpener([](bool, const QString &) {});
        testdb::MessageLog messages;
        QVERIFY2(runReport(birVariantNamed(variant), r) == Outcome::Shown, qPrintable(messages.texts().join(QLatin1Char('|'))));
        inv::report::Report &opened = *modInventory::CurrentReport;
        // Numbers are compared with four decimals. The slow-moving list's months of stock come
        // from the six months' use: 391 / (87 / 6) = 26.9655 for A001. A002 has nothing out to
        // divide by, so its cell is empty.
        QTEST(testreport::rowTexts(opened.runQuery(db), columns, 4), "rows");
        const auto doc = opened.fill(db);
        QVERIFY(doc && !doc->pages.empty());
        // Joined into one string, so the expected text may be part of a longer printed one.
        const QString text = testreport::documentTexts(*doc).join(QLatin1Char('\n'));
        QVERIFY2(text.contains(printed), qPrintable(text));
    }

    // The list at a moment after every line states the card's balances.
    void birBalancesAreTheCards_data() { testdb::addEngineRows(); }
    // Any day in March stands for the 31st, which lies after the last seeded line. From then on
    // the list and the stock card have to agree for each item.
    void birBalancesAreTheCards()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedStockLevels(db);
        ReportRequest r;
        r.locationId = QLatin1String(reportsfixture::Warehouse);
        r.dates.insert(QStringLiteral("dtpReportDate"), QDate(2024, 3, 5));
        setViewerOpener([](bool, const QString &) {});
        testdb::MessageLog messages;
        QVERIFY(runReport(birListVariant(), r) == Outcome::Shown);
        const inv::Rows rows = modInventory::CurrentReport->runQuery(db);
        QCOMPARE(rows.size(), 4);
        for (const inv::Row &row : rows)
            QCOMPARE(row.number(QStringLiteral("Balance")),
                     inv::cardBalance(db, QLatin1String(reportsfixture::Warehouse), row.text(QStringLiteral("ItemID"))));
        // A fixed figure beside the comparison, in case both sides are wrong in the same way:
        // February's 391 less the 100 that went out in March. A001 is the second row because
        // ANALGESICS sorts before ANTIBIOTICS.
        QCOMPARE(rows.at(1).number(QStringLiteral("Balance")), 291.0);
    }

    // A receipt at the warehouse gives its items' new average to every
    // location that keeps them: the main pharmacy's stock, whose rows held
    // an older average, is then worth the same at the master's average (the
    // BIR list) and at its own (Inventory Monitoring) on one day. The
    // laboratory, which keeps neither item, gets no row.
    void birListAndMonitoringValueALocationAlike_data() { testdb::addEngineRows(); }
    void birListAndMonitoringValueALocationAlike()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedStockLevels(db);
        const QString pharmacy = QLatin1String(reportsfixture::MainPharmacy);
        // Sets the average in the stock rows of all locations and leaves the master's alone, so
        // the two reports would disagree if the receipt did not bring them together.
        db.exec(QStringLiteral("UPDATE tbInvent SET AverageCost = 2.2 WHERE ItemID = 'A001'"));
        db.exec(QStringLiteral("UPDATE tbInvent SET AverageCost = 0.9 WHERE ItemID = 'A002'"));
        // With the 7 sold in February this leaves 33 of A001, and the next line gives 30 of A002:
        // the quantities in the expected total.
        reportsfixture::cardLine(db, reportsfixture::MainPharmacy, "A001", "PU", 40, "2024-01-02 08:00:00");
        reportsfixture::cardLine(db, reportsfixture::MainPharmacy, "A002", "PU", 30, "2024-01-02 08:00:00");
        receiving::Receipt receipt;
        receipt.locationId = QLatin1String(reportsfixture::Warehouse);
        receipt.supplierCode = QStringLiteral("1");
        receipt.docNum = QStringLiteral("INV-77");
        receipt.transDate = QDateTime::currentDateTime();
        // Quantity and list cost are in packs of 10, the net cost per piece: 3 packs at 28.31 are
        // 30 pieces at 2.831, 84.93 in all. The uneven prices make averages that cannot be
        // mistaken for the old ones.
        for (const auto &[item, packs, packCost] : {std::tuple{"A001", 3.0, 28.31}, std::tuple{"A002", 7.0, 13.17}}) {
            receiving::ReceiptLine l;
            l.itemId = QLatin1String(item);
            l.packing = 10;
            l.quantity = packs;
            l.listCost = packCost;
            l.netCost = packCost / 10;
            l.totalCost = packs * packCost;
            l.expiry = QDate(2029, 1, 31);
            l.lotNumber = QStringLiteral("L1");
            receipt.lines << l;
        }
        // The receipt is saved and posted under the signed-in user, who is given the warehouse
        // first.
        const receiving::PostingContext context{modInventory::CurrentUser->EmployeeCode, false};
        testdb::giveLocations(db, context.userId, {QLatin1String(reportsfixture::Warehouse)});
        // The receipt's record number is not set above and is read only after the save, so posting
        // has to follow it.
        receiving::saveReceipt(db, receipt, context);
        QCOMPARE(receiving::postDocument(db, receipt.recordNumber, context), receiving::PostOutcome::Posted);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvent WHERE ItemID IN ('A001', 'A002') AND LocationID = ?"),
                           {QLatin1String(reportsfixture::Laboratory)})
                     .toInt(),
                 0);

        setViewerOpener([](bool, const QString &) {});
        testdb::MessageLog messages;
        ReportRequest r;
        r.locationId = pharmacy;
        r.locationName = QLatin1String(reportsfixture::MainPharmacyName);
        r.hospitalName = modInventory::HospitalName;
        r.hospitalAddress = modInventory::HospitalAddress;
        r.now = QDateTime::currentDateTime();
        // The BIR list at the end of this month; the monitoring to today
        // (nothing is dated after it).
        r.dates.insert(QStringLiteral("dtpReportDate"), r.now.date());
        r.dates.insert(QStringLiteral("dtpPeriod_0"), QDate(2024, 1, 1));
        r.dates.insert(QStringLiteral("dtpPeriod_1"), r.now.date());
        // The printed grand total: the value after the label, or the ending
        // value after the beginning one.
        const auto grandTotal = [&](const ReportVariant &variant, int after) {
            // A failure comes back as a text that can never equal an amount, so the comparison
            // fails and prints the reason.
            if (runReport(variant, r) != Outcome::Shown)
                return QStringLiteral("not shown: ") + messages.texts().join(QLatin1Char('|'));
            const QStringList texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
            // Letter case is ignored in the label. value() gives an empty text when the position
            // lies past the end, where indexing would not be allowed.
            for (int i = 0; i < texts.size(); ++i)
                if (texts[i].startsWith(QLatin1String("Grand total"), Qt::CaseInsensitive))
                    return texts.value(i + after);
            return QStringLiteral("no grand total in ") + texts.join(QLatin1Char('|'));
        };
        // 33 of AMOXICILLIN and 30 of PARACETAMOL at their new averages, not
        // at the 2.2 and 0.9 the pharmacy's rows held before the receipt.
        const double a = db.scalar(QStringLiteral("SELECT AverageCost FROM tbInvMaster WHERE ItemID = 'A001'")).toDouble();
        const double b = db.scalar(QStringLiteral("SELECT AverageCost FROM tbInvMaster WHERE ItemID = 'A002'")).toDouble();
        // Both averages must differ from the pharmacy's old ones and from the master's old 2.5 and
        // 1.0. Otherwise the totals could agree without the receipt having changed anything.
        QVERIFY(a != 2.2 && b != 0.9 && a != 2.5 && b != 1.0);
        const QString bir = grandTotal(birListVariant(), 1);
        // English formatting groups the thousands with commas and keeps two decimals, as the
        // report prints them. Comparing text with text also checks the rounding.
        QCOMPARE(bir, QLocale(QLocale::English).toString(33 * a + 30 * b, 'f', 2));
        QCOMPARE(grandTotal(monitoringVariant(), 2), bir);
    }

    // A modal list's dialog is gone when its viewer opens; a modeless one is
    // still there, so that a viewer that fails leaves it open.
    void closingAroundTheViewer_data() { testdb::addEngineRows(); }
    void closingAroundTheViewer()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        for (const bool modal : {false, true}) {
            QStringList steps;
            setViewerOpener([&](bool, const QString &) { steps << QStringLiteral("viewer"); });
            // The same variant is used both times with only its flag changed, so a different order
            // of steps can come from nothing else.
            ReportVariant v = priceListPerLocationVariant();
            v.closesBeforeViewer = modal;
            ReportRequest r;
            r.locationId = QLatin1String(reportsfixture::MainPharmacy);
            // The callback stands in for closing the dialog. It and the opener write to one list,
            // which therefore shows which of them came first.
            QCOMPARE(runReport(v, r, [&] { steps << QStringLiteral("closed"); }), Outcome::Shown);
            QCOMPARE(steps, modal ? (QStringList{"closed", "viewer"}) : (QStringList{"viewer", "closed"}));

            steps.clear();
            // The opener now throws. runReport() has to turn that into one message and the outcome
            // Failed instead of letting the exception through to the dialog.
            setViewerOpener([&](bool, const QString &) { throw inv::AppError(1, QStringLiteral("test"), QStringLiteral("no viewer")); });
            testdb::MessageLog messages;
            QCOMPARE(runReport(v, r, [&] { steps << QStringLiteral("closed"); }), Outcome::Failed);
            QCOMPARE(messages.texts(), QStringList{"no viewer"});
            // In the modal case the dialog was closed before the viewer was tried. In the modeless
            // case nothing was closed, so the user can try again.
            QCOMPARE(steps, modal ? QStringList{"closed"} : QStringList{});
        }
    }

    // From the menu, twice in one run: the below-minimum list left open with
    // its month disabled, the BIR list chosen meanwhile brings the dialog
    // forward with the month enabled and, at ZEKTI, "Rentals" unticked: a
    // location typed, "Rentals" ticked, OK: the list of the month's end in
    // its viewer; then the price list of a location typed, OK: its viewer,
    // the dialog closed.
    void fromTheMenu_data() { testdb::addEngineRows(); }
    void fromTheMenu()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        // Site, rights and clock are set before the main window is opened. The fixed clock makes
        // the month February 2024, on which the expected date of 02/29/2024 rests.
        modInventory::ClientName = QStringLiteral("ZEKTI");
        commandrights::hold({"isMILBir", "isForOrder", "isPriceList"});
        setClock([] { return BirClock; });
        main = mainwindow::openActive();
        QVERIFY(main);
        auto *dialog = static_cast<frmMasterInvListBIR *>(inv::form(QStringLiteral("frmMasterInvListBIR")));
        QVERIFY(dialog);
        QDateEdit *month = dialog->picker(QStringLiteral("dtpReportDate"));

        main->RunCommand(QStringLiteral("mnuBelowStock"));
        QVERIFY(dialog->isVisible());
        QVERIFY(!month->isEnabled());
        // The box belongs to the BIR list only, so it stays hidden here even at the site that has
        // it.
        QVERIFY(!dialog->chkRentals->isVisible());
        typeBirLocation(dialog, QStringLiteral("main pharmacy"));
        // The name was typed in lower case and still found its location; the tag holds the id that
        // goes into the request.
        QCOMPARE(inv::tag(dialog->cboLocation), QStringLiteral("20"));

        // The dialog is not closed in between. One form serves both commands, so the second has to
        // switch its variant and controls while it is visible.
        main->RunCommand(QStringLiteral("mnuMasterBir"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->variantName(), QStringLiteral("bir"));
        QVERIFY(month->isEnabled());
        QVERIFY(dialog->chkRentals->isVisible());
        QVERIFY(!dialog->chkRentals->isChecked());
        QList<QPair<bool, QString>> opened;
        // Written whenever a viewer opens but checked only after the second OK, where it shows
        // that the modeless dialog was still open at that moment.
        bool openWhenViewed = false;
        setViewerOpener([&](bool tree, const QString &caption) {
            openWhenViewed = dialog->isVisible();
            opened.append({tree, caption});
        });
        typeBirLocation(dialog, QStringLiteral("main pharmacy"));
        dialog->chkRentals->click();
        // Alt+O is the shortcut of OK. The dialog closes only after its viewer has opened, so once
        // it is hidden the opener's list is complete.
        QTest::keyClick(dialog, Qt::Key_O, Qt::AltModifier);
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(opened, (QList<QPair<bool, QString>>{{true, QStringLiteral("Physical Inventory")}}));
        {
            // The main pharmacy's February: AMOXICILLIN's one sale of 7.
            const QString text = testreport::documentTexts(*modInventory::CurrentReport->fill(modInventory::Conn()))
                                     .join(QLatin1Char('\n'));
            QVERIFY2(text.contains(QLatin1String("MAIN PHARMACY - RENTALS - balances as of 02/29/2024")), qPrintable(text));
            QVERIFY2(text.contains(QLatin1String("-17.50")), qPrintable(text));  // -7 at 2.50
        }
        // Cleared so that the next comparison sees the price list's viewer alone.
        opened.clear();
        main->RunCommand(QStringLiteral("mnuPerLocation"));
        QVERIFY(dialog->isVisible());
        // The price list has no month at all, so the picker and its label are hidden, where the
        // below-minimum list only disabled the picker.
        QVERIFY(!month->isVisible());
        QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("Label1_0"))->isVisible());
        // Ticked for the BIR list a moment ago, the box has to be clear again: a hidden tick must
        // not carry over into another list.
        QVERIFY(!dialog->chkRentals->isVisible() && !dialog->chkRentals->isChecked());
        // A new opening starts from the warehouse and not from the location typed last time, so
        // the location has to be typed again.
        QCOMPARE(dialog->cboLocation->currentText(), QStringLiteral("PHARMACY WAREHOUSE"));
        typeBirLocation(dialog, QStringLiteral("main pharmacy"));
        QTest::keyClick(dialog, Qt::Key_O, Qt::AltModifier);
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(opened, (QList<QPair<bool, QString>>{{true, QStringLiteral("Price List - Per Location")}}));
        QVERIFY(openWhenViewed);
        const auto doc = modInventory::CurrentReport->fill(modInventory::Conn());
        QVERIFY(doc);
        const QString text = testreport::documentTexts(*doc).join(QLatin1Char('\n'));
        QVERIFY2(text.contains(QLatin1String("PRICE LIST - PER LOCATION")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("LOCATION: MAIN PHARMACY")), qPrintable(text));
        // The warehouse was the preset location. Its name anywhere in the document would mean that
        // the typed one had not been used.
        QVERIFY(!text.contains(QLatin1String("PHARMACY WAREHOUSE")));
    }

    // The modal slow-moving list chosen while the price list stands open
    // closes that opening and starts from the design: the month back.
    void slowMovingOverAModelessOpening_data() { testdb::addEngineRows(); }
    void slowMovingOverAModelessOpening()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        modInventory::ClientName = QStringLiteral("HOB");
        commandrights::hold({"isPriceList"});
        main = mainwindow::openActive();
        QVERIFY(main);
        auto *dialog = static_cast<frmMasterInvListBIR *>(inv::form(QStringLiteral("frmMasterInvListBIR")));
        QVERIFY(dialog);
        main->RunCommand(QStringLiteral("mnuPerLocation"));
        QVERIFY(dialog->isVisible() && !dialog->isModal());
        // Leaves a location other than the preset one in the dialog, so that the check below can
        // tell a fresh start from a leftover.
        typeBirLocation(dialog, QStringLiteral("main pharmacy"));

        bool seen = false;
        // Has to be set up before the command: a modal dialog holds RunCommand() until it closes,
        // so the checks can only run from inside, once it is shown.
        const auto done = testmodal::whenShown(dialog, [&] {
            // Set before the checks, so it tells only whether the dialog came up as expected,
            // whatever the checks then find.
            seen = true;
            QVERIFY(dialog->isModal());
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Slow Moving Drugs Reports"));
            QVERIFY(dialog->picker(QStringLiteral("dtpReportDate"))->isVisible());
            QVERIFY(dialog->picker(QStringLiteral("dtpReportDate"))->isEnabled());
            QCOMPARE(dialog->cboLocation->currentText(), QStringLiteral("PHARMACY WAREHOUSE"));
            // Escape ends the modal dialog without running the list and lets RunCommand() return.
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        main->RunCommand(QStringLiteral("mnuSlowMovingDrugs"));
        // Without this the test would pass if the dialog never appeared, because the checks above
        // would not have run.
        QVERIFY(seen);
        QVERIFY(!dialog->isVisible());
    }
};

INV_TEST_MAIN(TestBirList)
#include "tst_birlist.moc"
