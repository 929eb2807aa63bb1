// The price lists and the price-increase proof lists: the price-list fill
// on a fixture with the edge rows (no master row, no classification,
// ItemStatus Null, 0 and 1), two workstations at once, a refused fill; the
// templates' rows; each dialog from its menu item as a user has it, twice.

#include "common/testmain.h"
#include "app/fillers.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/commandrights.h"
#include "common/keytyping.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/refusal.h"
#include "common/reportsfixture.h"
#include "common/reporttexts.h"
#include "common/testdb.h"
#include "platform/report/report.h"
#include "reports/frmPriceList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace reports;

namespace {

const QStringList PriceColumns{"ItemID", "ItemName", "ItemDesc", "OnHand", "PriceIn", "PriceOut",
                               "ItemClassification", "ListCost", "MarkupIn", "MarkupOut", "Packing"};

// Classes for AMOXICILLIN and GAUZE, none for PARACETAMOL (whose master has
// no list cost or packing); the warehouse's GAUZE has ItemStatus Null and
// the warehouse keeps Z999, which has no master row. Price changes of
// AMOXICILLIN at the warehouse and the main pharmacy, on and around
// February 2024, one of PARACETAMOL and two of CEFALEXIN (10001).
void seedPrices(inv::Db &db)
{
    using testdb::insertRow;
    insertRow(db, "tbInvClassification", {{"ItemClassificationID", "1"}, {"ItemClassificationName", "ANTIBIOTICS"}, {"Status", "A"}});
    insertRow(db, "tbInvClassification", {{"ItemClassificationID", "2"}, {"ItemClassificationName", "SUPPLIES"}, {"Status", "A"}});
    db.exec(QStringLiteral("UPDATE tbInvMaster SET ItemClassificationID = '1', ListCost = 120, Packing = 24 WHERE ItemID = 'A001'"));
    db.exec(QStringLiteral("UPDATE tbInvMaster SET ItemClassificationID = '2', ListCost = 50, Packing = 10 WHERE ItemID = 'A003'"));
    db.exec(QStringLiteral("UPDATE tbInvent SET Markup_In = 20, Markup_Out = 10 WHERE LocationID = '19' AND ItemID = 'A001'"));
    db.exec(QStringLiteral("UPDATE tbInvent SET ItemStatus = NULL WHERE LocationID = '19' AND ItemID = 'A003'"));
    insertRow(db, "tbInvent", {{"LocationID", "19"}, {"ItemID", "Z999"}});
    // A product with a numeric code, which the lookup takes without its list.
    insertRow(db, "tbInvMaster", {{"ItemID", "10001"}, {"ItemName", "CEFALEXIN"}, {"ItemDesc", "250MG CAP"}, {"ItemStatus", 0}});
    struct Change { const char *when, *location, *item, *source; double oldIn, newIn; };
    for (const Change &c : {Change{"2024-01-31 23:59:00", "19", "A001", "L", 4, 4.5},
                            Change{"2024-02-01 00:00:00", "19", "A001", "M", 4.5, 5},
                            Change{"2024-02-29 23:59:00", "20", "A001", "B", 5.5, 6},
                            Change{"2024-03-01 00:00:00", "20", "A001", "L", 6, 7},
                            Change{"2024-02-10 10:00:00", "19", "A002", "L", 1, 2},
                            Change{"2024-02-11 10:00:00", "19", "10001", "L", 8, 9},
                            Change{"2024-02-12 10:00:00", "20", "10001", "M", 8, 9.5}})
        insertRow(db, "tbInvChangePrice", {{"ChangeDate", QDateTime::fromString(QString::fromLatin1(c.when), "yyyy-MM-dd HH:mm:ss")},
                                           {"UserID", "U1"}, {"Source", c.source}, {"PriceKind", "B"},
                                           {"LocationID", c.location}, {"ItemID", c.item}, {"ListCost", 120},
                                           {"Packing", 24}, {"AverageCost", 2.5}, {"MarkupIn", 20}, {"MarkupOut", 10},
                                           {"OldPriceIn", c.oldIn}, {"NewPriceIn", c.newIn},
                                           {"OldPriceOut", c.oldIn - 1}, {"NewPriceOut", c.newIn - 1}});
}

QStringList priceRows(inv::Db &db, const QString &session)
{
    return testreport::rowTexts(
        db.query(QStringLiteral("SELECT * FROM tbInvRptPriceList WHERE SessionKey = ? ORDER BY ItemID"), {session}),
        PriceColumns, 2);
}

// A click on an option's or a tick's box, as a user aims at it.
void clickBox(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

ReportRequest locationRequest(const QString &id, const QString &name)
{
    ReportRequest r;
    r.locationId = id;
    r.locationName = name;
    r.hospitalName = modInventory::HospitalName;
    r.hospitalAddress = modInventory::HospitalAddress;
    return r;
}

}  // namespace

class TestPriceLists : public QObject {
    Q_OBJECT

    std::unique_ptr<frmInvMain> main;
    QString viewerCaption;
    bool viewerTree = false;
    int viewers = 0;

private slots:
    void init()
    {
        viewers = 0;
        viewerCaption.clear();
        setViewerOpener([this](bool tree, const QString &caption) {
            viewerTree = tree;
            viewerCaption = caption;
            ++viewers;
        });
        setClock([] { return QDateTime(QDate(2024, 2, 29), QTime(10, 0)); });
    }
    void cleanup()
    {
        main.reset();
        reportsfixture::endReportTest();
    }

    // The warehouse's rows: ItemStatus 0 and Null in, 1 out; a row without
    // its master gets '' texts and empty cost and packing; no class, ''.
    // Another workstation printing the main pharmacy meanwhile keeps its
    // own rows, and a second run replaces the first.
    void fill_data() { testdb::addEngineRows(); }
    void fill()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedPrices(db);
        modInventory::worktables::priceList(db, QStringLiteral("station-a"), QStringLiteral("19"));
        modInventory::worktables::priceList(db, QStringLiteral("station-b"), QStringLiteral("20"));
        modInventory::worktables::priceList(db, QStringLiteral("station-a"), QStringLiteral("19"));
        QCOMPARE(priceRows(db, QStringLiteral("station-a")),
                 (QStringList{"A001|AMOXICILLIN|500MG CAP|100.00|5.00|4.00|ANTIBIOTICS|120.00|20.00|10.00|24.00",
                              "A002|PARACETAMOL|500MG TAB|-5.00|2.00|1.50|||||",
                              "A003|GAUZE|4X4|0.00|15.00|12.00|SUPPLIES|50.00|||10.00",
                              "Z999|||0.00|0.00|0.00|||||"}));
        QCOMPARE(priceRows(db, QStringLiteral("station-b")),
                 (QStringList{"A001|AMOXICILLIN|500MG CAP|40.00|6.00|5.00|ANTIBIOTICS|120.00|||24.00",
                              "A002|PARACETAMOL|500MG TAB|30.00|3.00|2.00|||||"}));
        // A location without active items leaves none.
        modInventory::worktables::priceList(db, QStringLiteral("station-b"), QStringLiteral("24"));
        QCOMPARE(priceRows(db, QStringLiteral("station-b")), QStringList{});
    }

    // The template by the tick and the sorting; values and viewer.
    void variants_data()
    {
        QTest::addColumn<bool>("byClass");
        QTest::addColumn<bool>("checklist");
        QTest::addColumn<QString>("report");
        QTest::newRow("classification") << true << false << "rptPriceList.rpt";
        QTest::newRow("product name") << false << false << "rptPriceListAlpha.rpt";
        QTest::newRow("checklist over classification") << true << true << "rptPriceCheckList.rpt";
        QTest::newRow("checklist over name") << false << true << "rptPriceCheckList.rpt";
    }
    void variants()
    {
        QFETCH(bool, byClass);
        QFETCH(bool, checklist);
        QFETCH(QString, report);
        inv::Db db;
        ReportRequest r = locationRequest(QStringLiteral("19"), QStringLiteral("PHARMACY WAREHOUSE"));
        r.options = {{"optSorting_0", byClass}, {"optSorting_1", !byClass}, {"chkPrint", checklist}};
        const ReportVariant v = priceListVariant();
        QCOMPARE(v.templateFor(r), report);
        QCOMPARE(v.values(r, db), QVariantList{"PHARMACY WAREHOUSE"});
        QCOMPARE(v.viewerCaption, QStringLiteral("Price List"));
        QVERIFY(v.groupTree);
        QVERIFY(v.closesBeforeViewer);
    }

    // The proof lists' values: "I"/"O" and the dates as "MM/dd/yyyy"; from
    // the master, the trimmed code, the dates, then address before name.
    void proofListValues()
    {
        inv::Db db;
        ReportRequest r = locationRequest(QStringLiteral("20"), QStringLiteral("MAIN PHARMACY"));
        r.dates = {{"txtStartDate", QDate(2024, 2, 1)}, {"txtEndDate", QDate(2024, 1, 5)},
                   {"dtpPeriod_0", QDate(2024, 2, 1)}, {"dtpPeriod_1", QDate(2024, 2, 29)}};
        r.options = {{"optInPatient_0", false}, {"optInPatient_1", true}, {"txtItemCode", QStringLiteral(" A001 ")}};
        QCOMPARE(proofListVariant().values(r, db),
                 (QVariantList{"20", "O", "02/01/2024", "01/05/2024", "MAIN PHARMACY"}));
        r.options.insert(QStringLiteral("optInPatient_0"), true);
        QCOMPARE(proofListVariant().values(r, db).at(1), QVariant(QStringLiteral("I")));
        QCOMPARE(proofListVariant().report, QStringLiteral("rptPriceIncreaseProofList.rpt"));
        QVERIFY(!proofListVariant().groupTree);
        QVERIFY(!proofListVariant().closesBeforeViewer);
        QCOMPARE(proofListFromMasterVariant().values(r, db),
                 (QVariantList{"A001", "02/01/2024", "02/29/2024", modInventory::HospitalAddress, modInventory::HospitalName}));
        QVERIFY(proofListFromMasterVariant().groupTree);
        r.options.insert(QStringLiteral("txtItemCode"), QString());
        QCOMPARE(proofListFromMasterVariant().values(r, db).first(), QVariant(QString()));
    }

    // Each template on the fixture: the rows it prints and leaves out.
    void templates_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("leftOut");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "by classification") << "rptPriceList.rpt" << QVariantList{"PHARMACY WAREHOUSE"}
                << QStringList{"ANTIBIOTICS", "SUPPLIES", "NO CLASSIFICATION", "AMOXICILLIN", "Z999", "15.00",
                               "Total items: 4"}
                << QStringList{"OLD SYRUP", "MAIN PHARMACY"};
            testdb::newEngineRow(e, "by name") << "rptPriceListAlpha.rpt" << QVariantList{"PHARMACY WAREHOUSE"}
                << QStringList{"AMOXICILLIN", "GAUZE", "12.00", "Total items: 4"} << QStringList{"OLD SYRUP", "ANTIBIOTICS"};
            // 120 / 24 a piece; GAUZE 50 / 10; PARACETAMOL without packing 0.
            testdb::newEngineRow(e, "checklist") << "rptPriceCheckList.rpt" << QVariantList{"PHARMACY WAREHOUSE"}
                << QStringList{"5.0000", "120.0000", "20.00", "10.00", "Total items: 4"} << QStringList{"OLD SYRUP"};
            // February 1 00:00 at the warehouse and February 29 23:59 at the
            // main pharmacy in; January 31 and March 1 out; PARACETAMOL out.
            testdb::newEngineRow(e, "from the master") << "rptPrintPriceIncreaseProoflist_FromMaster.rpt"
                << QVariantList{"A001", "02/01/2024", "02/29/2024", "1 MAIN STREET", "GENERAL HOSPITAL"}
                << QStringList{"PHARMACY WAREHOUSE", "MAIN PHARMACY", "MASTER", "BATCH", "4.50", "5.50", "0.50",
                               "Price changes: 2", "AMOXICILLIN"}
                << QStringList{"LOCATION", "7.00", "3.00", "PARACETAMOL"};
        }
    }
    void templates()
    {
        QFETCH(QString, report);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, leftOut);
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedPrices(db);
        modInventory::worktables::priceList(db, inv::report::sessionKey(), QStringLiteral("19"));
        modInventory::worktables::priceList(db, QStringLiteral("other-station"), QStringLiteral("20"));
        modInventory::OpenReport(QCoreApplication::applicationDirPath() + QStringLiteral("\\Reports\\") + report, values);
        const QStringList texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
        const QString wrong = testreport::misprints(texts, printed, leftOut);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // "Price List" twice: the first left with the checklist ticked, the
    // second clean; the main pharmacy typed, "Product Name" clicked, OK. A
    // refused fill then shows its text, opens no viewer and keeps the dialog.
    void priceListAsUser_data() { testdb::addEngineRows(); }
    void priceListAsUser()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedPrices(db);
        commandrights::hold({"isPriceList"});
        main = mainwindow::openActive();
        QVERIFY(main);
        auto *dialog = static_cast<frmPriceList *>(inv::form(QStringLiteral("frmPriceList")));
        QVERIFY(dialog);
        testdb::MessageLog messages;
        {
            const auto done = testmodal::whenShown(dialog, [&] {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Price List"));
                clickBox(dialog->optSorting_1);
                clickBox(dialog->chkPrint);
                QVERIFY(!dialog->optSorting_0->isEnabled());
                QVERIFY(!dialog->optSorting_1->isEnabled());
                clickBox(dialog->chkPrint);
                QVERIFY(dialog->optSorting_1->isEnabled());
                QVERIFY(dialog->optSorting_1->isChecked());  // the earlier choice back
                clickBox(dialog->chkPrint);
                dialog->reject();
            });
            main->RunCommand(QStringLiteral("mnuPriceByClassProduct"));
        }
        QCOMPARE(viewers, 0);
        {
            const auto done = testmodal::whenShown(dialog, [&] {
                QVERIFY(dialog->optSorting_0->isChecked());
                QVERIFY(dialog->optSorting_0->isEnabled());
                QVERIFY(!dialog->chkPrint->isChecked());
                QCOMPARE(dialog->cboLocation->currentText(), QStringLiteral("PHARMACY WAREHOUSE"));
                testkeys::typeAndLeave(dialog->cboLocation, QStringLiteral("MAIN PHARMACY"));
                clickBox(dialog->optSorting_1);
                // A refused fill: its text, no viewer, the dialog as it was.
                refusal::refuse(db, QStringLiteral("tbInvRptPriceList"), QStringLiteral("INSERT"),
                                QStringLiteral("price list refused"));
                QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
                QVERIFY(dialog->isVisible());
                QCOMPARE(viewers, 0);
                QCOMPARE(messages.shown.size(), 1);
                QVERIFY(messages.texts().first().contains(QStringLiteral("price list refused")));
                QCOMPARE(dialog->cboLocation->currentText(), QStringLiteral("MAIN PHARMACY"));
                QVERIFY(dialog->optSorting_1->isChecked());
                QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
                refusal::allow(db, QStringLiteral("tbInvRptPriceList"), QStringLiteral("INSERT"));
                QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
            });
            main->RunCommand(QStringLiteral("mnuPriceByClassProduct"));
        }
        QCOMPARE(viewers, 1);
        QCOMPARE(viewerCaption, QStringLiteral("Price List"));
        QVERIFY(viewerTree);
        QCOMPARE(QFileInfo(modInventory::CurrentReport->name()).fileName(), QStringLiteral("rptPriceListAlpha.rpt"));
        const QStringList texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
        const QString wrong = testreport::misprints(texts, {"MAIN PHARMACY", "AMOXICILLIN", "PARACETAMOL", "Total items: 2"},
                                                    {"GAUZE", "Z999"});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // The proof list, modeless: the user's own locations only; asked again
    // while open it comes forward as it stands; "Out-Patient" clicked,
    // dates typed, OK prints and then closes.
    void proofListAsUser_data() { testdb::addEngineRows(); }
    void proofListAsUser()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedPrices(db);
        for (const char *location : {"20", "23"})
            testdb::insertRow(db, "tbInvUserLocation", {{"UserID", "U1"}, {"LocationID", location}});
        commandrights::hold({"isPrintPIP"});
        main = mainwindow::openActive();
        QVERIFY(main);
        auto *dialog = static_cast<frmProofList *>(inv::form(QStringLiteral("frmProofList")));
        QVERIFY(dialog);
        main->RunCommand(QStringLiteral("mnuProofListPriceIncrease"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Print ProofList - Selling Price Increase "));
        QCOMPARE(dialog->cboLocation->count(), 2);
        QCOMPARE(dialog->cboLocation->itemText(0), QStringLiteral("MAIN PHARMACY"));
        QCOMPARE(dialog->cboLocation->itemText(1), QStringLiteral("OPERATING ROOM"));
        QCOMPARE(dialog->picker(QStringLiteral("txtStartDate"))->date(), QDate(2024, 2, 29));
        QVERIFY(dialog->optInPatient_0->isChecked());
        testkeys::typeAndLeave(dialog->cboLocation, QStringLiteral("MAIN PHARMACY"));
        clickBox(dialog->optInPatient_1);
        main->RunCommand(QStringLiteral("mnuProofListPriceIncrease"));  // forward, as it stands
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->optInPatient_1->isChecked());
        testkeys::typeDate(dialog->picker(QStringLiteral("txtStartDate")), QDate(2024, 2, 1));
        testdb::MessageLog messages;
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(viewers, 1);
        QCOMPARE(viewerCaption, QStringLiteral("Price Increase Prooflist"));
        QVERIFY(!viewerTree);
        QVERIFY(!dialog->isVisible());
        inv::report::Report &opened = *modInventory::CurrentReport;
        QCOMPARE(opened.parameterValue(1).toString(), QStringLiteral("O"));
        const QStringList texts = testreport::documentTexts(*opened.fill(db));
        QVERIFY2(testreport::prints(texts, QStringLiteral("5.00")), qPrintable(texts.join('\n')));  // 6 - 1 out-patient
        QVERIFY(!testreport::prints(texts, QStringLiteral("PARACETAMOL")));
        modInventory::ReleaseCurrentReport();

        // The second opening starts clean.
        main->RunCommand(QStringLiteral("mnuProofListPriceIncrease"));
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->optInPatient_0->isChecked());
        QCOMPARE(dialog->picker(QStringLiteral("txtStartDate"))->date(), QDate(2024, 2, 29));
        dialog->close();
    }

    // At GEXO: the proof list from the master. The first opening is left
    // after a code typed that the lookup does not find (closed without a
    // choice): Tab keeps the focus in the box, Enter and "..." do not hold
    // it, and each shows the list once. The second starts clean: an exact code and Enter fill the name
    // without a list, "&Print" prints its changes at both locations.
    void fromMasterAsUser_data() { testdb::addEngineRows(); }
    void fromMasterAsUser()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedPrices(db);
        modInventory::ClientName = QStringLiteral("GEXO");
        commandrights::hold({"isPrintPIP"});
        main = mainwindow::openActive();
        QVERIFY(main);
        auto *dialog = static_cast<frmPriceIncreaseProoflistFromMaster *>(
            inv::form(QStringLiteral("frmPriceIncreaseProoflistFromMaster")));
        QVERIFY(dialog);
        testdb::MessageLog messages;
        int lookups = 0;
        {
            const auto done = testmodal::whenShown(dialog, [&] {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Print Price Increase Prooflist From Master"));
                QCOMPARE(dialog->property("ReportType").toInt(), 1);
                QVERIFY(!dialog->cboLocation->isVisible());
                QCOMPARE(QApplication::focusWidget(), dialog->txtItemCode);
                QTest::keyClicks(dialog->txtItemCode, QStringLiteral("NOSUCH"));
                // Any list the lookup shows is closed without a choice.
                QTimer lookupCloser;
                QObject::connect(&lookupCloser, &QTimer::timeout, [&] {
                    if (auto *modal = QApplication::activeModalWidget(); modal && modal != dialog) {
                        ++lookups;
                        static_cast<QDialog *>(modal)->reject();
                    }
                });
                lookupCloser.start(20);
                QTest::keyClick(dialog->txtItemCode, Qt::Key_Tab);
                QTRY_COMPARE(QApplication::focusWidget(), dialog->txtItemCode);
                QCOMPARE(lookups, 1);
                // "..." searches once, and holds no focus.
                QTest::mouseClick(dialog->cmdSearch, Qt::LeftButton);
                QCOMPARE(lookups, 2);
                QCOMPARE(dialog->txtItemName->text(), QString());
                // Enter searches once and moves on: the closed list does
                // not come up again as the box is left.
                dialog->activateWindow();  // as the window manager gives it back
                QTest::mouseClick(dialog->txtItemCode, Qt::LeftButton);
                QTRY_COMPARE(QApplication::focusWidget(), dialog->txtItemCode);
                QTest::keyClick(dialog->txtItemCode, Qt::Key_Return);
                QTRY_VERIFY(QApplication::focusWidget() != dialog->txtItemCode);
                QCOMPARE(lookups, 3);
                QTest::keyClick(dialog, Qt::Key_Escape);  // does not close it
                QVERIFY(dialog->isVisible());
                lookupCloser.stop();
                dialog->reject();
            });
            main->RunCommand(QStringLiteral("mnuProofListPriceIncrease"));
        }
        QCOMPARE(viewers, 0);
        {
            const auto done = testmodal::whenShown(dialog, [&] {
                QCOMPARE(dialog->txtItemCode->text(), QString());
                QCOMPARE(dialog->txtItemName->text(), QString());
                QCOMPARE(dialog->picker(QStringLiteral("dtpPeriod_0"))->date(), QDate(2024, 2, 29));
                QTest::keyClicks(dialog->txtItemCode, QStringLiteral("10001"));
                QTest::keyClick(dialog->txtItemCode, Qt::Key_Return);
                QCOMPARE(dialog->txtItemName->text(), QStringLiteral("CEFALEXIN"));
                testkeys::typeDate(dialog->picker(QStringLiteral("dtpPeriod_0")), QDate(2024, 2, 1));
                QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
            });
            main->RunCommand(QStringLiteral("mnuProofListPriceIncrease"));
        }
        modInventory::ClientName.clear();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(viewers, 1);
        QCOMPARE(viewerCaption, QStringLiteral("Price Increase Prooflist"));
        QVERIFY(viewerTree);
        const QStringList texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
        const QString wrong = testreport::misprints(texts, {"CEFALEXIN", "PHARMACY WAREHOUSE", "MAIN PHARMACY", "9.50",
                                                            "Price changes: 2"},
                                                    {"PARACETAMOL", "AMOXICILLIN"});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
};

INV_TEST_MAIN(TestPriceLists)
#include "tst_pricelists.moc"
