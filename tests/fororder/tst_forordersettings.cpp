// The settings that steer the for-order figures, each shown where a person
// reads it, on both engines: the manual floor and ceiling switches under both
// schemes (the chart's packs and the item profile's pieces), KRTA's floor
// with its floor days, the stored AMC taken only over its own period, the
// weeks since the last receipt at WUNE with their decimals, and a minimum
// stock of 1 in the for-order dialog of an order line.

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/asuser.h"
#include "common/docfixture.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "fororder/chartrows.h"
#include "fororder/frmForOrderInfo.h"
#include "fororder/frmGraphCons.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"
#include "purchasing/pocolumns.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using namespace inv;
using namespace fororder;
using asuser::control;
namespace L = purchasing::line;

namespace {

// The pharmacist of location "19" signed in at `site`.
bool signInAtPharmacy(Db &db, const QString &site)
{
    if (!signedin::signInTestUser(db))
        return false;
    testdb::insertRow(db, QStringLiteral("tbInvUserLocation"), {{"UserID", "U1"}, {"LocationID", "19"}});
    modInventory::ClientName = site;
    modInventory::DefaultLocation = QStringLiteral("19");
    modInventory::InventoryTypeAccess = QStringLiteral("A");
    modInventory::Rights.isPOTransaction = true;  // orders are opened from the menu
    modInventory::POMonthsToDeliver = 3;  // the documents' hospital's
    modInventory::ServerDate = QDateTime(QDate::currentDate(), QTime(10, 30));
    return true;
}

// The documents fixture with its for-order figures (and the pharmacy's
// needs when asked), the same pharmacist signed in.
bool signInAtDocuments(Db &db, const QString &site = {}, bool needs = false)
{
    const docfixture::Documents fx(db);
    docfixture::addForOrderFigures(db, fx);
    if (needs)
        docfixture::addPharmacyNeeds(db, fx);
    return signInAtPharmacy(db, site);
}

// The chart's row of `item` as the chart writes the location's listing.
QStringList chartRow(Db &db, const QString &item, const QList<int> &cols)
{
    ListGrid grid;
    layOutChart(grid, 300);
    writeForOrderRows(grid, callProcedure(db, QStringLiteral("sp_Inv_ListForOrder_By_GLCode"), {"19"}));
    QStringList texts;
    for (int r = 1; r < grid.rows(); ++r)
        if (grid.text(r, ColItemID) == item)
            for (int c : cols)
                texts << grid.text(r, c);
    return texts;
}

// The item profile of `item` at ward 19 over the item's own period: the
// figures of `rows`, as shown.
QStringList profileFigures(const QString &item, const QList<int> &rows)
{
    auto *profile = static_cast<frmForOrderInfo *>(inv::form(QStringLiteral("frmForOrderInfo")));
    profile->ItemID = item;
    profile->LocationID = QStringLiteral("19");
    profile->Location = QStringLiteral("WARD 19");
    profile->StartDate = profile->EndDate = QDate();
    QStringList texts;
    const auto shown = testmodal::whenShown(profile, [&] {
        for (int r : rows)
            texts << profile->flexMSH->text(r, 0) + ' ' + profile->flexMSH->text(r, 1);
        QTest::keyClick(profile, Qt::Key_Escape);
    });
    inv::openForm<frmForOrderInfo>(profile, inv::ShowAs::Modal);
    return texts;
}

}  // namespace

class TestForOrderSettings : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        modInventory::ClientName.clear();
        modInventory::ROPScheme = 0;
        modInventory::Rights = {};
        signedin::signOut();
    }

    // D at "19" (Beta's, so the hospital's lead time 3 and safety stock 2
    // months; AMC 8, 40 on hand, its back-ordered line taken over by a
    // re-order so nothing coming, packs of 5): floor 24 and ceiling 40 unless
    // switched to the manual floor 100 or the manual ceiling 250 (a manual
    // floor raises the ceiling ordered up to, 116). D at "20" keeps no manual
    // figure. Scheme 1 orders up to the floor, scheme 2 to the ceiling.
    void floorAndCeilingSwitches_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("scheme");
        QTest::addColumn<bool>("isFloor");
        QTest::addColumn<bool>("isCeiling");
        QTest::addColumn<QString>("packs");
        QTest::addColumn<QStringList>("profile");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "floor, none manual") << 1 << false << false << ""
                                                         << QStringList{"Ceiling 40.00", "Floor 24.00", "Actual Order by piece -16.00"};
            testdb::newEngineRow(e, "ceiling, none manual") << 2 << false << false << ""
                                                           << QStringList{"Ceiling 40.00", "Floor 24.00", "Actual Order by piece 0.00"};
            testdb::newEngineRow(e, "floor, manual floor") << 1 << true << false << "12"
                                                          << QStringList{"Ceiling 40.00", "Floor (Manual) 100.00", "Actual Order by piece 60.00"};
            testdb::newEngineRow(e, "ceiling, manual floor") << 2 << true << false << "16"
                                                            << QStringList{"Ceiling 40.00", "Floor (Manual) 100.00", "Actual Order by piece 76.00"};
            testdb::newEngineRow(e, "floor, manual ceiling") << 1 << false << true << ""
                                                            << QStringList{"Ceiling (Manual) 250.00", "Floor 24.00", "Actual Order by piece -16.00"};
            testdb::newEngineRow(e, "ceiling, manual ceiling") << 2 << false << true << "42"
                                                              << QStringList{"Ceiling (Manual) 250.00", "Floor 24.00", "Actual Order by piece 210.00"};
            testdb::newEngineRow(e, "floor, both manual") << 1 << true << true << "12"
                                                         << QStringList{"Ceiling (Manual) 250.00", "Floor (Manual) 100.00", "Actual Order by piece 60.00"};
            testdb::newEngineRow(e, "ceiling, both manual") << 2 << true << true << "42"
                                                           << QStringList{"Ceiling (Manual) 250.00", "Floor (Manual) 100.00", "Actual Order by piece 210.00"};
        }
    }
    void floorAndCeilingSwitches()
    {
        QFETCH(int, scheme);
        QFETCH(bool, isFloor);
        QFETCH(bool, isCeiling);
        QFETCH(QString, packs);
        QFETCH(QStringList, profile);
        TESTDB_OPEN(db);
        QVERIFY(signInAtDocuments(db));
        db.exec(QStringLiteral("UPDATE tbInvent SET isFloor = ?, isCeiling = ?, Floor = 100, Ceiling = 250 "
                               "WHERE LocationID = '19' AND ItemID = 'D'"),
                {isFloor ? 1 : 0, isCeiling ? 1 : 0});
        modInventory::ROPScheme = scheme;
        QCOMPARE(chartRow(db, QStringLiteral("D"), {ColForOrder}), QStringList{packs});
        // The profile shows the listing's ceiling unless it is manual; the
        // order in pieces is worked out with the manual floor under it.
        QCOMPARE(profileFigures(QStringLiteral("D"),
                                {frmForOrderInfo::RowCeiling, frmForOrderInfo::RowFloor, frmForOrderInfo::RowPieces}),
                 profile);
    }

    // KRTA counts in days of use (A: AMC 30 a day): the floor is the lead
    // time's 3 days and the 2 floor days, the ceiling 10 ceiling days; the
    // other location's days ("20": 7, 5 and 20) are not this one's.
    void krtaFloorAddsFloorDays_data() { testdb::addEngineRows(); }
    void krtaFloorAddsFloorDays()
    {
        TESTDB_OPEN(db);
        QVERIFY(signInAtDocuments(db, QStringLiteral("KRTA")));
        modInventory::ROPScheme = 2;
        const Rows rows = callProcedure(db, QStringLiteral("sp_Inv_ListForOrder_By_GLCode"), {"19"});
        const auto a = std::find_if(rows.begin(), rows.end(), [](const Row &r) { return r.text("ItemID") == QLatin1String("A"); });
        QVERIFY(a != rows.end());
        QCOMPARE(a->number("Floor"), 150.0);
        QCOMPARE(a->number("Ceiling"), 300.0);
        QCOMPARE(profileFigures(QStringLiteral("A"), {frmForOrderInfo::RowFloor, frmForOrderInfo::RowCeiling}),
                 (QStringList{"Floor 150.00", "Ceiling 300.00"}));
    }

    // A's stored AMC 30 holds for September 2025 to February 2026 only; any
    // other period averages its withdrawals at the location per month: 60
    // on 10 October, 30 late on 28 February, none of the other location's.
    void storedAmcOnlyOverItsPeriod_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<double>("amc");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "both ends") << QDate(2025, 9, 1) << QDate(2026, 2, 28) << 30.0;
            testdb::newEngineRow(e, "start only") << QDate(2025, 9, 1) << QDate(2026, 1, 31) << 12.0;
            testdb::newEngineRow(e, "end only") << QDate(2025, 10, 1) << QDate(2026, 2, 28) << 18.0;
            testdb::newEngineRow(e, "neither") << QDate(2025, 10, 1) << QDate(2026, 1, 31) << 15.0;
        }
    }
    void storedAmcOnlyOverItsPeriod()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(double, amc);
        TESTDB_OPEN(db);
        QVERIFY(signInAtDocuments(db));
        const Rows figures = callProcedure(db, QStringLiteral("sp_Inv_Item_ForOrder"), {"A", "19", start, end});
        QCOMPARE(figures.size(), 1);
        QCOMPARE(figures.first().number("AMC"), amc);
        QCOMPARE(figures.first().number("SSL"), amc);  // one month of it
    }

    // At WUNE the chart shows the weeks since the item's last receipt at the
    // location, to two decimals: 10 days are 1.43 weeks, 3 days 0.43; 0
    // without one. A correction and a withdrawal are no receipt.
    void weeksSinceReceiptKeepDecimals_data() { testdb::addEngineRows(); }
    void weeksSinceReceiptKeepDecimals()
    {
        TESTDB_OPEN(db);
        QVERIFY(signInAtDocuments(db, QStringLiteral("WUNE")));
        modInventory::ROPScheme = 2;
        const QDate today = QDate::currentDate();
        const auto receive = [&](const QString &location, const QString &item, int daysAgo, double quantity = 10,
                                 const char *code = "PU") {
            testdb::insertRow(db, QStringLiteral("tbInvStockCard"),
                              {{"LocationID", location}, {"ItemID", item},
                               {"TransDate", QDateTime(today.addDays(-daysAgo), QTime(9, 0))}, {"Quantity", quantity},
                               {"SummaryCode", code}, {"ItemType", "P"}});
        };
        receive("19", "A", 30);
        receive("19", "A", 10);          // the last one
        receive("19", "A", 1, -4);       // a correction
        receive("19", "A", 0, 5, "WD");
        receive("20", "A", 1);           // at another location
        receive("19", "B", 3);
        receive("20", "P", 3);           // only at another location
        const Rows rows = callProcedure(db, QStringLiteral("sp_Inv_ListForOrder_By_GLCode"), {"19"});
        QStringList weeks;
        for (const Row &r : rows)
            weeks << r.text("ItemID") + ' ' + QString::number(r.number("Interval"));
        QCOMPARE(weeks, (QStringList{"10001 0", "B 0.43", "A 1.43", "D 0", "K 0", "P 0"}));
        QCOMPARE(chartRow(db, QStringLiteral("A"), {ColInterval}), QStringList{"1.43"});
        QCOMPARE(chartRow(db, QStringLiteral("B"), {ColInterval}), QStringList{"0.43"});
    }

    // F4 on an order line's name: 20002 at the pharmacy (packs of 10, none
    // on hand, the hospital's 3 months to deliver) keeps a minimum stock of 1: the line takes it, and the
    // dialog shows it and orders by it: 3 pieces, one pack. Applied, the
    // line keeps the minimum; opened again once the item's own minimum is
    // gone, the line's 1 is shown and used.
    void minimumStockOfOneInTheLineDialog_data() { testdb::addEngineRows(); }
    void minimumStockOfOneInTheLineDialog()
    {
        TESTDB_OPEN(db);
        QVERIFY(signInAtDocuments(db, {}, true));
        testdb::MessageLog log(QMessageBox::No);
        frmInvMain main;
        QVERIFY(asuser::runFromMenu(main, "mnuPO"));
        Form *list = inv::form(QStringLiteral("frmPOHeader"));
        Form *entry = inv::form(QStringLiteral("frmPODetails"));
        auto *dialog = static_cast<frmGraphCons *>(inv::form(QStringLiteral("frmGraphCons")));
        dialog->Today = QDate(2026, 3, 10);  // the period: 28 August 2025 to 28 February 2026
        QStringList first, second, line;
        const auto shownFigures = [dialog] {
            return QStringList{control<QLineEdit>(dialog, "txtMinStock")->text(),
                               QString::number(control<QRadioButton>(dialog, "optMinStock")->isEnabled()),
                               QString::number(control<QRadioButton>(dialog, "optMinStock")->isChecked()),
                               control<QLabel>(dialog, "lblQuantity")->text(), control<QLabel>(dialog, "lblWithdraw")->text(),
                               control<QLabel>(dialog, "lblForOrder")->text()};
        };
        const auto inEntry = testmodal::whenShown(entry, [&] {
            auto *lines = control<GridEntry>(entry, "geList");
            lines->setFocus();
            lines->setRow(1);
            lines->setCol(L::Code);
            QTest::keyClicks(lines, QStringLiteral("20002"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
            QCOMPARE(lines->TextMatrix(1, L::Name), QStringLiteral("ITEM 20002 TAB"));
            line << lines->TextMatrix(1, L::MinStock);
            const auto openDialog = [&] {
                lines->setFocus();
                lines->setRow(1);
                lines->setCol(L::Name);
                QTest::keyClick(lines, Qt::Key_F4);
            };
            {
                const auto applied = testmodal::whenShown(dialog, [&] {
                    first = shownFigures();
                    for (const char *option : {"optAveCons", "optMinStock"}) {
                        auto *choice = control<QRadioButton>(dialog, option);
                        choice->setFocus();
                        QTest::keyClick(choice, Qt::Key_Space);
                        first << shownFigures();
                    }
                    QTest::keyClick(dialog, Qt::Key_A, Qt::AltModifier);  // "&Apply for ORDER / Save Free Goods"
                });
                openDialog();
            }
            line << lines->TextMatrix(1, L::Units) << lines->TextMatrix(1, L::MinStock);
            db.exec(QStringLiteral("UPDATE tbInvent SET MinStockLevel = 0 WHERE ItemID = '20002'"));
            {
                const auto again = testmodal::whenShown(dialog, [&] {
                    second = shownFigures();
                    QTest::keyClick(dialog, Qt::Key_Escape);
                });
                openDialog();
            }
            QTest::keyClick(entry, Qt::Key_Escape);
        });
        control<QPushButton>(list, "cmdOptions_0")->click();  // "&New"
        // Shown with the line's choice, the minimum: 3 pieces over the 3
        // months; by the average over the line's period, September to
        // February (180 used, 30 a month), 90 pieces; by the minimum again.
        QCOMPARE(first, (QStringList{"1", "1", "1", "3", "1", "10", "1", "1", "0", "90", "9", "90",
                                     "1", "1", "1", "3", "1", "10"}));
        QCOMPARE(line, (QStringList{"1", "1", "1"}));
        QCOMPARE(second, (QStringList{"1", "1", "1", "3", "1", "10"}));
    }
};

INV_TEST_MAIN(TestForOrderSettings)
#include "tst_forordersettings.moc"
