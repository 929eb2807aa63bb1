// The batch price update's proposals and log as the pharmacist meets them
// on both engines, on the documents fixture (two stock-keeping locations,
// price statuses that differ by kind): a proposal of one kind stays while
// that kind's price still waits (its own status, not the other kind's); the
// change log of an update holds the old prices, cost and mark-ups of the
// location updated, not another's.

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/asuser.h"
#include "common/docfixture.h"
#include "common/purchasinguser.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/forms/form.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/procedures/procedures.h"

#include <QComboBox>
#include <QPushButton>

using namespace inv;
using asuser::control;

namespace {

const QString Sure = QStringLiteral("Are  you sure you want to update selling price now?");
const QString Done = QStringLiteral("Price update completed. Do you want to print prooflist?");

// The fixture's pharmacist, at the pharmacy, with both price rights.
bool signIn(Db &db)
{
    db.exec(QStringLiteral("INSERT INTO tbHospitalInfo (Company, VAT, isListCost) VALUES ('GENERAL HOSPITAL', 12, 0)"));
    if (!signedin::signInTestUser(db))
        return false;
    db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES ('U1', '19'), ('U1', '20')"));
    modInventory::InventoryTypeAccess = QStringLiteral("A");
    modInventory::DefaultLocation = QStringLiteral("19");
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

    // Proposals of both kinds were computed while every price waited; then
    // the prices were set but the fixture's: at the pharmacy A's in-patient
    // and B's out-patient price, at Central Supply D's in-patient one. Each
    // screen lists, at each location, the items whose own kind still waits.
    void staleProposalsByTheirOwnStatus_data() { testdb::addEngineRows(); }
    void staleProposalsByTheirOwnStatus()
    {
        TESTDB_OPEN(db);
        const docfixture::Documents fx(db);
        QVERIFY(signIn(db));
        const Rows statuses = db.query(QStringLiteral("SELECT LocationID, ItemID, PriceStatusIn, PriceStatusOut FROM tbInvent"));
        db.exec(QStringLiteral("UPDATE tbInvent SET PriceStatusIn = 'N', PriceStatusOut = 'N'"));
        callProcedure(db, QStringLiteral("sp_Inv_ComputeSellingPrice"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvPriceProposal")).toInt(), 2 * statuses.size());
        for (const Row &r : statuses)
            db.exec(QStringLiteral("UPDATE tbInvent SET PriceStatusIn = ?, PriceStatusOut = ? WHERE LocationID = ? AND ItemID = ?"),
                    {r.value("PriceStatusIn"), r.value("PriceStatusOut"), r.value("LocationID"), r.value("ItemID")});
        testdb::MessageLog log;
        const auto main = purchasinguser::mainWindow("mnuUpdateIPP");
        purchasinguser::openFromMenu(*main, "mnuUpdateOPP");
        QStringList listed;
        for (const QString location : {"Pharmacy", "Central Supply"})
            for (const QString kind : {"IN", "OUT"}) {
                Form *screen = screenOf(kind);
                control<QComboBox>(screen, "cboLocation")->setCurrentText(location);
                listed << location + ' ' + kind + ": " + codes(screen).join(' ');
            }
        QCOMPARE(listed, (QStringList{"Pharmacy IN: A", "Pharmacy OUT: B", "Central Supply IN: D", "Central Supply OUT: "}));
        QVERIFY2(log.shown.isEmpty(), qPrintable(log.texts().join('/')));
        // Computed for the ward, which keeps A with no price waiting: none left there.
        callProcedure(db, QStringLiteral("sp_Inv_ComputeSellingPrice"), {fx.wardId});
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvPriceProposal WHERE LocationID = ?"), {fx.wardId}).toInt(), 0);
    }

    // Central Supply prices A at its own 31 and 37 (mark-ups 25 and 35, an
    // average cost of 6), the pharmacy at 30 and 36. A's price of either
    // kind updated from its screen, opened at the pharmacy and moved to
    // Central Supply: one log row, Central Supply's figures before the
    // change; the pharmacy's prices stay. The first opening is left at
    // Central Supply with its first line unmarked, the second starts at the
    // pharmacy again, every line marked.
    void logHoldsThisLocationsOldPrices_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<double>("newIn");
        QTest::addColumn<double>("newOut");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "in-patient") << "mnuUpdateIPP" << "IN" << QStringList{"A", "D"} << 7.5 << 37.0;  // 6 + 25 %
            testdb::newEngineRow(e, "out-patient") << "mnuUpdateOPP" << "OUT" << QStringList{"A"} << 31.0 << 8.1;     // 6 + 35 %
        }
    }
    void logHoldsThisLocationsOldPrices()
    {
        QFETCH(QString, item);
        QFETCH(QString, kind);
        QFETCH(QStringList, listed);
        QFETCH(double, newIn);
        QFETCH(double, newOut);
        TESTDB_OPEN(db);
        const docfixture::Documents fx(db);
        QVERIFY(signIn(db));
        db.exec(QStringLiteral("UPDATE tbInvent SET SellingPriceIn = 31, SellingPriceOut = 37, Markup_In = 25, Markup_Out = 35, "
                               "PriceStatusIn = 'N', PriceStatusOut = 'N' WHERE LocationID = ? AND ItemID = ?"),
                {fx.centralId, fx.itemA});
        purchasinguser::Answers answers({{Sure, QMessageBox::Yes}, {Done, QMessageBox::No}});
        const auto main = purchasinguser::mainWindow(item);
        Form *screen = screenOf(kind);
        auto *location = control<QComboBox>(screen, "cboLocation");
        auto *grid = control<ListGrid>(screen, "grdItems");
        QCOMPARE(location->currentText(), QStringLiteral("Pharmacy"));
        location->setCurrentText(QStringLiteral("Central Supply"));
        grid->setCurrentCell(1, 0);
        QTest::keyClick(grid, Qt::Key_N);
        QCOMPARE(grid->text(1, 0), QStringLiteral("N"));
        control<QPushButton>(screen, "cmdCancel")->click();
        QVERIFY(!screen->isVisible());

        purchasinguser::openFromMenu(*main, item);
        QVERIFY(screen->isVisible());
        QCOMPARE(location->currentText(), QStringLiteral("Pharmacy"));
        QCOMPARE(grid->text(1, 0), QStringLiteral("Y"));
        location->setCurrentText(QStringLiteral("Central Supply"));
        QCOMPARE(codes(screen), listed);
        if (listed.size() > 1) {
            grid->setCurrentCell(2, 0);
            QTest::keyClick(grid, Qt::Key_N);  // D stays as it is
        }
        control<QPushButton>(screen, "cmdUpdate")->click();
        QCOMPARE(answers.texts, (QStringList{Sure, Done}));

        const Rows logged = db.query(QStringLiteral(
            "SELECT LocationID, ItemID, Source, PriceKind, ListCost, Packing, AverageCost, MarkupIn, MarkupOut, "
            "OldPriceIn, NewPriceIn, OldPriceOut, NewPriceOut FROM tbInvChangePrice"));
        QCOMPARE(logged.size(), 1);
        const Row &r = logged.first();
        QCOMPARE(r.text("LocationID") + ' ' + r.text("ItemID") + ' ' + r.text("Source") + ' ' + r.text("PriceKind"),
                 QStringLiteral("20 A B ") + kind.left(1));
        const QList<double> figures{r.number("ListCost"),  r.number("Packing"),    r.number("AverageCost"),
                                    r.number("MarkupIn"),  r.number("MarkupOut"),  r.number("OldPriceIn"),
                                    r.number("NewPriceIn"), r.number("OldPriceOut"), r.number("NewPriceOut")};
        QCOMPARE(figures, (QList<double>{20, 10, 6, 25, 35, 31, newIn, 37, newOut}));
        QStringList prices;
        for (const Row &p : db.query(QStringLiteral("SELECT LocationID, SellingPriceIn, SellingPriceOut FROM tbInvent "
                                                    "WHERE ItemID = ? ORDER BY LocationID"),
                                     {fx.itemA}))
            prices << p.text("LocationID") + ' ' + CStr(p.number("SellingPriceIn")) + ' ' + CStr(p.number("SellingPriceOut"));
        QCOMPARE(prices, (QStringList{"19 30 36", "20 " + CStr(newIn) + ' ' + CStr(newOut), "30 50 60"}));
    }
};

INV_TEST_MAIN(TestPriceProposals)
#include "tst_priceproposals.moc"
