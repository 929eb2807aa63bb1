// The batch price update's proposals and log as the pharmacist meets them
// on both engines, over two locations that price one item differently: a
// proposal of one kind stays while that kind's price still waits (its own
// status, not the other kind's); the change log of an update holds the old
// prices, cost and mark-ups of the location updated, not the other's.

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/asuser.h"
#include "common/purchasinguser.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"

#include <QComboBox>
#include <QPushButton>

using namespace inv;
using asuser::control;

namespace {

const QString Sure = QStringLiteral("Are  you sure you want to update selling price now?");
const QString Done = QStringLiteral("Price update completed. Do you want to print prooflist?");

// The pharmacy "20" and the ward "30" keep AMOXICILLIN at their own cost,
// mark-ups and prices, and BETADINE; every price waits for a new one.
bool seedAndSignIn(Db &db)
{
    db.exec(QStringLiteral("INSERT INTO tbHospitalInfo (Company, VAT, isListCost) VALUES ('GENERAL HOSPITAL', 12, 0)"));
    db.exec(QStringLiteral("INSERT INTO tbInvLocation (LocationID, Location, Status, IsWareHouse, isDispensingArea, "
                           "isXantebPrice, ExcludePriceUpdate) VALUES ('20', 'PHARMACY', 'A', 1, 0, 0, 0), "
                           "('30', 'WARD', 'A', 1, 0, 0, 0)"));
    db.exec(QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, Packing, ListCost, AverageCost) VALUES "
                           "('00001', 'AMOXICILLIN', '500MG CAP', 100, 8, 10), ('00002', 'BETADINE', '60ML', 1, 22, 20)"));
    db.exec(QStringLiteral(
        "INSERT INTO tbInvent (LocationID, ItemID, Markup_In, Markup_Out, SellingPriceIn, SellingPriceOut, AverageCost, "
        "WithVAT, PriceStatusIn, PriceStatusOut) VALUES "
        "('20', '00001', 30, 50, 12, 14, 10, 0, 'N', 'N'), ('20', '00002', 25, 40, 20, 25, 20, 0, 'N', 'N'), "
        "('30', '00001', 40, 60, 15, 18, 11, 0, 'N', 'N'), ('30', '00002', 25, 40, 21, 26, 20, 0, 'N', 'N')"));
    if (!signedin::signInTestUser(db))
        return false;
    db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES ('U1', '20'), ('U1', '30')"));
    modInventory::InventoryTypeAccess = QStringLiteral("A");
    modInventory::DefaultLocation = QStringLiteral("20");
    modInventory::HospitalVAT = 12;
    modInventory::Rights.isUpdateIPP = modInventory::Rights.isUpdateOPP = true;
    return true;
}

Form *screenOf(const QString &kind) { return inv::form(QStringLiteral("frmUpdateSellingPrice"), kind); }

QStringList codes(const Form *screen)
{
    const auto *g = control<ListGrid>(screen, "grdItems");
    QStringList listed;
    for (int r = 1; r < g->rows(); ++r)
        listed << g->text(r, 1);
    return listed;
}

}  // namespace

class TestPriceProposals : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { purchasinguser::reset(); }

    // Proposals of both kinds were computed for the pharmacy; then one
    // kind's price of AMOXICILLIN was set elsewhere. Each screen lists the
    // item while its own kind still waits.
    void staleProposalsByTheirOwnStatus_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QVariant>("statusIn");
        QTest::addColumn<QVariant>("statusOut");
        QTest::addColumn<QStringList>("inPatient");
        QTest::addColumn<QStringList>("outPatient");
        const QStringList both{"00001", "00002"}, other{"00002"};
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "both wait") << QVariant("N") << QVariant("N") << both << both;
            testdb::newEngineRow(e, "in-patient waits") << QVariant("N") << QVariant() << both << other;
            testdb::newEngineRow(e, "out-patient waits") << QVariant() << QVariant("N") << other << both;
            testdb::newEngineRow(e, "neither waits") << QVariant() << QVariant("P") << other << other;
        }
    }
    void staleProposalsByTheirOwnStatus()
    {
        QFETCH(QVariant, statusIn);
        QFETCH(QVariant, statusOut);
        QFETCH(QStringList, inPatient);
        QFETCH(QStringList, outPatient);
        TESTDB_OPEN(db);
        QVERIFY(seedAndSignIn(db));
        callProcedure(db, QStringLiteral("sp_Inv_ComputeSellingPrice"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvPriceProposal")).toInt(), 8);
        db.exec(QStringLiteral("UPDATE tbInvent SET PriceStatusIn = ?, PriceStatusOut = ? WHERE ItemID = '00001'"),
                {statusIn, statusOut});
        testdb::MessageLog log;
        frmInvMain main;
        QVERIFY(asuser::runFromMenu(main, "mnuUpdateIPP"));
        QVERIFY(asuser::runFromMenu(main, "mnuUpdateOPP"));
        QCOMPARE(codes(screenOf("IN")), inPatient);
        QCOMPARE(codes(screenOf("OUT")), outPatient);
        QVERIFY2(log.shown.isEmpty(), qPrintable(log.texts().join('/')));
        // The screens computed the pharmacy only: the ward keeps its four.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvPriceProposal WHERE LocationID = '30'")).toInt(), 4);
    }

    // The ward's prices updated from either screen, opened at the pharmacy
    // and moved to the ward: one log row, the ward's figures before the
    // change; the pharmacy's prices stay. The first opening is left at the
    // ward with its lines unmarked, the second starts at the pharmacy again.
    void logHoldsThisLocationsOldPrices_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("newIn");
        QTest::addColumn<double>("newOut");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "in-patient") << "mnuUpdateIPP" << "IN" << 15.4 << 18.0;    // 11 + 40 %
            testdb::newEngineRow(e, "out-patient") << "mnuUpdateOPP" << "OUT" << 15.0 << 17.6;  // 11 + 60 %
        }
    }
    void logHoldsThisLocationsOldPrices()
    {
        QFETCH(QString, item);
        QFETCH(QString, kind);
        QFETCH(double, newIn);
        QFETCH(double, newOut);
        TESTDB_OPEN(db);
        QVERIFY(seedAndSignIn(db));
        purchasinguser::Answers answers({{Sure, QMessageBox::Yes}, {Done, QMessageBox::No}});
        const auto main = purchasinguser::mainWindow(item);
        Form *screen = screenOf(kind);
        auto *location = control<QComboBox>(screen, "cboLocation");
        auto *grid = control<ListGrid>(screen, "grdItems");
        QCOMPARE(location->currentText(), QStringLiteral("PHARMACY"));
        location->setCurrentText(QStringLiteral("WARD"));
        grid->setCurrentCell(1, 0);
        QTest::keyClick(grid, Qt::Key_N);
        QCOMPARE(grid->text(1, 0), QStringLiteral("N"));
        control<QPushButton>(screen, "cmdCancel")->click();
        QVERIFY(!screen->isVisible());

        purchasinguser::openFromMenu(*main, item);
        QVERIFY(screen->isVisible());
        QCOMPARE(location->currentText(), QStringLiteral("PHARMACY"));
        QCOMPARE(grid->text(1, 0), QStringLiteral("Y"));
        location->setCurrentText(QStringLiteral("WARD"));
        QCOMPARE(codes(screen), (QStringList{"00001", "00002"}));
        grid->setCurrentCell(2, 0);
        QTest::keyClick(grid, Qt::Key_N);  // BETADINE stays as it is
        control<QPushButton>(screen, "cmdUpdate")->click();
        QCOMPARE(answers.texts, (QStringList{Sure, Done}));

        const Rows logged = db.query(QStringLiteral(
            "SELECT LocationID, ItemID, Source, PriceKind, ListCost, Packing, AverageCost, MarkupIn, MarkupOut, "
            "OldPriceIn, NewPriceIn, OldPriceOut, NewPriceOut FROM tbInvChangePrice"));
        QCOMPARE(logged.size(), 1);
        const Row &r = logged.first();
        QCOMPARE(r.text("LocationID") + ' ' + r.text("ItemID") + ' ' + r.text("Source") + ' ' + r.text("PriceKind"),
                 QStringLiteral("30 00001 B ") + kind.left(1));
        const QList<double> figures{r.number("ListCost"),  r.number("Packing"),    r.number("AverageCost"),
                                    r.number("MarkupIn"),  r.number("MarkupOut"),  r.number("OldPriceIn"),
                                    r.number("NewPriceIn"), r.number("OldPriceOut"), r.number("NewPriceOut")};
        QCOMPARE(figures, (QList<double>{8, 100, 11, 40, 60, 15, newIn, 18, newOut}));
        const Rows prices = db.query(QStringLiteral("SELECT LocationID, SellingPriceIn, SellingPriceOut FROM tbInvent "
                                                    "WHERE ItemID = '00001' ORDER BY LocationID"));
        QCOMPARE(prices[0].number("SellingPriceIn"), 12.0);
        QCOMPARE(prices[0].number("SellingPriceOut"), 14.0);
        QCOMPARE(prices[1].number("SellingPriceIn"), newIn);
        QCOMPARE(prices[1].number("SellingPriceOut"), newOut);
    }
};

INV_TEST_MAIN(TestPriceProposals)
#include "tst_priceproposals.moc"
