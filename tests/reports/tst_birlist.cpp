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
#include "platform/kit/hiddenkey.h"
#include "reports/frmMasterInvListBIR.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

using namespace reports;

namespace {

const QDateTime BirClock(QDate(2024, 2, 17), QTime(9, 30, 0));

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
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    dialog->cboLocation->setFocus();
    dialog->cboLocation->lineEdit()->selectAll();
    QTest::keyClicks(dialog->cboLocation->lineEdit(), name);
    QTest::keyClick(dialog->cboLocation->lineEdit(), Qt::Key_Tab);
}

}  // namespace

class TestBirList : public QObject {
    Q_OBJECT

    std::unique_ptr<frmInvMain> main;

private slots:
    void cleanup()
    {
        main.reset();
        modInventory::ClientName.clear();
        reportsfixture::endReportTest();
    }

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
        QTest::newRow("BIR list at RIQ, a tick unseen") << "RIQ" << "bir" << "19" << true << bir
                                                        << QVariantList{"19", name, day} << "Physical Inventory" << true << false;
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
        QTest::newRow("below minimum, main pharmacy") << "" << "belowMinimum" << "20" << false
                                                      << "\\Reports\\MinimumStockLevelReportForOrder_WithWhouse.rpt"
                                                      << QVariantList{"20"} << minimum << false << false;
        QTest::newRow("below minimum, emergency room at RIQ") << "RIQ" << "belowMinimum" << "21" << false
                                                              << "\\Reports\\MinimumStockLevelReportForOrder_RIQ.rpt"
                                                              << QVariantList{"21"} << minimum << false << false;
        QTest::newRow("below minimum, refused location") << "HOB" << "belowMinimum" << "" << false
                                                         << "\\Reports\\MinimumStockLevelReportForOrder.rpt"
                                                         << QVariantList{""} << minimum << false << false;
        QTest::newRow("price list of a location") << "ZEKTI" << "priceListPerLocation" << "21" << true
                                                  << "\\Reports\\PriceListAll_PerLocation.rpt"
                                                  << QVariantList{"ST. TEST HOSPITAL", "1 TEST ROAD", "21"}
                                                  << "Price List - Per Location" << true << false;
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
        inv::Db unopened;
        const QVariantList got = v.values(r, unopened);
        QCOMPARE(got, values);
        for (const QVariant &value : got)
            QCOMPARE(value.typeId(), QMetaType::QString);  // texts, the date as "MM/dd/yyyy"
        QTEST(v.viewerCaption, "caption");
        QTEST(v.groupTree, "tree");
        QTEST(v.closesBeforeViewer, "closesFirst");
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
            ReportVariant v = priceListPerLocationVariant();
            v.closesBeforeViewer = modal;
            ReportRequest r;
            r.locationId = QLatin1String(reportsfixture::MainPharmacy);
            QCOMPARE(runReport(v, r, [&] { steps << QStringLiteral("closed"); }), Outcome::Shown);
            QCOMPARE(steps, modal ? (QStringList{"closed", "viewer"}) : (QStringList{"viewer", "closed"}));

            steps.clear();
            setViewerOpener([&](bool, const QString &) { throw inv::AppError(1, QStringLiteral("test"), QStringLiteral("no viewer")); });
            testdb::MessageLog messages;
            QCOMPARE(runReport(v, r, [&] { steps << QStringLiteral("closed"); }), Outcome::Failed);
            QCOMPARE(messages.texts(), QStringList{"no viewer"});
            QCOMPARE(steps, modal ? QStringList{"closed"} : QStringList{});
        }
    }

    // From the menu, twice in one run: the below-minimum list left open with
    // its month disabled, the BIR list chosen meanwhile brings the dialog
    // forward with the month enabled and, at ZEKTI, "Rentals" unticked; then
    // the price list of a location typed, OK: its viewer, the dialog closed.
    void fromTheMenu_data() { testdb::addEngineRows(); }
    void fromTheMenu()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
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
        QVERIFY(!dialog->chkRentals->isVisible());
        typeBirLocation(dialog, QStringLiteral("main pharmacy"));
        QCOMPARE(inv::tag(dialog->cboLocation), QStringLiteral("20"));

        main->RunCommand(QStringLiteral("mnuMasterBir"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->variantName(), QStringLiteral("bir"));
        QVERIFY(month->isEnabled());
        QVERIFY(dialog->chkRentals->isVisible());
        QVERIFY(!dialog->chkRentals->isChecked());
        dialog->chkRentals->click();
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!dialog->isVisible());

        QList<QPair<bool, QString>> opened;
        bool openWhenViewed = false;
        setViewerOpener([&](bool tree, const QString &caption) {
            openWhenViewed = dialog->isVisible();
            opened.append({tree, caption});
        });
        main->RunCommand(QStringLiteral("mnuPerLocation"));
        QVERIFY(dialog->isVisible());
        QVERIFY(!month->isVisible());
        QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("Label1_0"))->isVisible());
        QVERIFY(!dialog->chkRentals->isVisible() && !dialog->chkRentals->isChecked());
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
        typeBirLocation(dialog, QStringLiteral("main pharmacy"));

        bool seen = false;
        const auto done = testmodal::whenShown(dialog, [&] {
            seen = true;
            QVERIFY(dialog->isModal());
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Slow Moving Drugs Reports"));
            QVERIFY(dialog->picker(QStringLiteral("dtpReportDate"))->isVisible());
            QVERIFY(dialog->picker(QStringLiteral("dtpReportDate"))->isEnabled());
            QCOMPARE(dialog->cboLocation->currentText(), QStringLiteral("PHARMACY WAREHOUSE"));
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        main->RunCommand(QStringLiteral("mnuSlowMovingDrugs"));
        QVERIFY(seen);
        QVERIFY(!dialog->isVisible());
    }
};

INV_TEST_MAIN(TestBirList)
#include "tst_birlist.moc"
