// The batch update of patient selling prices, on both engines: the two kinds
// with their captions, places, write procedures, templates and proof-list
// letters; the proposals against the program's own price rule; the list's
// colours after every load; the marks typed, double-clicked and set by
// location; the update in one transaction with its log and proof list, a
// failing one that changes nothing, and two workstations at once.

#include "app/formulas.h"
#include "app/frmAnimate.h"
#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/concurrent.h"
#include "common/refusal.h"
#include "common/reporttexts.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/db/transaction.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/procedures/procedures.h"
#include "products/frmUpdateSellingPrice.h"
#include "products/priceupdate.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

using namespace inv;

namespace {

// Fills three locations with four items so that different outcomes of the price rule show up side
// by side. The pharmacy ('20') is the plain case, the ward ('30') is excluded from price updates
// and the supply room ('40') prices by the supply formula. Most tests here count rows and check
// prices that follow from these exact figures, so a changed cost, mark-up or status here also
// changes the numbers expected further down.
void seed(Db &db)
{
    // A VAT of 12 and isListCost at 0 make the average cost the base of a price. With isListCost
    // at 1 the list cost would be used, and AMOXICILLIN would start from 8 instead of 10.
    db.exec(QStringLiteral("INSERT INTO tbHospitalInfo (Company, VAT, isListCost) VALUES ('GENERAL HOSPITAL', 12, 0)"));
    db.exec(QStringLiteral("INSERT INTO tbInvLocation (LocationID, Location, Status, IsWareHouse, isDispensingArea, "
                           "isXantebPrice, ExcludePriceUpdate) VALUES ('20', 'PHARMACY', 'A', 1, 0, 0, 0), "
                           "('30', 'WARD', 'A', 1, 0, 0, 1), ('40', 'SUPPLY ROOM', 'A', 0, 1, 1, 0)"));
    db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES ('U1', '20'), ('U1', '30'), ('U1', '40')"));
    db.exec(QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, Packing, ListCost, AverageCost) VALUES "
                           "('00001', 'AMOXICILLIN', '500MG CAP', 100, 8, 10), ('00002', 'BETADINE', '60ML', 1, 22, 20), "
                           "('00003', 'CEFALEXIN', '250MG CAP', 1, 5, 5), ('00004', 'DEXTROSE', '5% 1L', 1, 40, 40)"));
    // Status 'N' means the price waits for an update. In-patient proposals at the pharmacy come to
    // 10 + 30 % = 13 for 00001, 20 + 25 % + 12 % VAT = 28 for 00002, and 5 for 00003, whose
    // mark-up is zero. 00004 has no status, so it gets no proposal and stays out of the pharmacy's
    // list, which is why the tests expect three rows there.
    db.exec(QStringLiteral(
        "INSERT INTO tbInvent (LocationID, ItemID, Markup_In, Markup_Out, SellingPriceIn, SellingPriceOut, AverageCost, "
        "WithVAT, PriceStatusIn, PriceStatusOut) VALUES "
        "('20', '00001', 30, 50, 12, 14, 10, 0, 'N', 'N'), ('20', '00002', 25, 40, 20, 25, 20, 1, 'N', 'N'), "
        "('20', '00003', 0, 0, 5, 5, 5, 0, 'N', 'N'), ('20', '00004', 10, 10, 44, 44, 40, 0, NULL, NULL), "
        "('30', '00001', 30, 50, 12, 14, 10, 0, 'N', 'N'), ('30', '00003', 0, 0, 5, 5, 5, 0, 'N', 'N'), "
        "('40', '00001', 30, 50, 12, 14, 10, 0, 'N', 'N')"));
}

// `count` more items at the pharmacy, each with a proposal to come.
void seedMany(Db &db, int count)
{
    // Numbers are padded to four digits behind a leading 1, so i = 7 gives '10007'. Both the code
    // and the ZITEM name sort after the four seeded items, and the equal length lets
    // twoWorkstations compare the codes as text.
    for (int i = 1; i <= count; ++i) {
        const QString id = QStringLiteral("1%1").arg(i, 4, 10, QLatin1Char('0'));
        testdb::insertRow(db, QStringLiteral("tbInvMaster"),
                          {{"ItemID", id}, {"ItemName", QStringLiteral("ZITEM %1").arg(id)}, {"ListCost", 1}, {"Packing", 1}});
        // An average cost of 1 with a mark-up of 10 % gives a proposal of 1.10 for either kind.
        // twoWorkstations counts the items that end at that price.
        testdb::insertRow(db, QStringLiteral("tbInvent"),
                          {{"LocationID", "20"}, {"ItemID", id}, {"Markup_In", 10}, {"Markup_Out", 10}, {"AverageCost", 1},
                           {"PriceStatusIn", "N"}, {"PriceStatusOut", "N"}});
    }
}

// The seed with prices that differ by kind and by location: at the
// pharmacy AMOXICILLIN waits for an in-patient price only and BETADINE for
// an out-patient price only (with VAT), each with a stale proposal of the
// other kind, and CEFALEXIN for none; the ward keeps its own prices and
// mark-ups of AMOXICILLIN (15 / 18, 40 / 60 %) and has its proposals computed.
void seedByKind(Db &db)
{
    seed(db);
    // After these two updates each pharmacy item waits for at most one kind: 00001 for its
    // in-patient price, 00002 for its out-patient price, 00003 for neither.
    db.exec(QStringLiteral("UPDATE tbInvent SET PriceStatusOut = NULL WHERE LocationID = '20' AND ItemID IN ('00001', '00003')"));
    db.exec(QStringLiteral("UPDATE tbInvent SET PriceStatusIn = NULL WHERE LocationID = '20' AND ItemID IN ('00002', '00003')"));
    db.exec(QStringLiteral("UPDATE tbInvent SET SellingPriceIn = 15, SellingPriceOut = 18, Markup_In = 40, Markup_Out = 60 "
                           "WHERE LocationID = '30' AND ItemID = '00001'"));
    // The stale proposals carry a price of 99, which no cost and mark-up here can produce, so a
    // leftover is easy to tell from a computed one. Each is of the kind its item does not wait
    // for.
    db.exec(QStringLiteral("INSERT INTO tbInvPriceProposal (LocationID, ItemID, PriceKind, OldPrice, NewPrice, Markup) VALUES "
                           "('20', '00002', 'I', 20, 99, 25), ('20', '00001', 'O', 14, 99, 50)"));
    // Only the ward is computed here, giving 10 + 40 % = 14 and 10 + 60 % = 16 for AMOXICILLIN.
    // The pharmacy's stale rows must survive this call, so that it is the opening of the screen
    // that has to remove them.
    callProcedure(db, QStringLiteral("sp_Inv_ComputeSellingPrice"), {QStringLiteral("30")});
}

// Returns false as soon as the sign-in fails, before any of the shared settings is touched. Those
// settings are global to the program, not held by a screen, so they are set again for each test
// that opens a window.
bool signIn(Db &db)
{
    if (!signedin::signInTestUser(db))
        return false;
    modInventory::InventoryTypeAccess = QStringLiteral("A");
    modInventory::DefaultLocation = QStringLiteral("20");
    // Has to agree with the VAT that seed() writes to tbHospitalInfo, because the program's own
    // price rule works from this global while the proposals are computed in the database.
    modInventory::HospitalVAT = 12;
    modInventory::Rights.isUpdateIPP = modInventory::Rights.isUpdateOPP = true;
    return true;
}

// The role picks one of several instances of the same form, so "IN", "OUT" and "TEST" are separate
// screens. The cast gives null if the form found is of another class.
frmUpdateSellingPrice *screenOf(const QString &role)
{
    return qobject_cast<frmUpdateSellingPrice *>(inv::form(QStringLiteral("frmUpdateSellingPrice"), role));
}

// Opens the screen of one kind as the main window's handler does.
frmUpdateSellingPrice *open(const QString &updateInOut, const QString &role = QStringLiteral("TEST"))
{
    auto *f = screenOf(role);
    // The kind and the location are handed over in the callback, as part of opening, because the
    // caption, the place and the list all depend on them. The kind comes from UpdateInOut alone:
    // the role "TEST" serves for both kinds.
    openForm<frmUpdateSellingPrice>(f, ShowAs::Child, [&](frmUpdateSellingPrice &s) {
        s.UpdateInOut = updateInOut;
        s.LocationID = modInventory::DefaultLocation;
    }, {}, true);
    return f;
}

// Reads from row 1, since row 0 holds the headings. A list without items still counts two rows, as
// failingComputeIsShown checks, so for an empty list this gives one blank value and not an empty
// list.
QStringList column(const ListGrid *g, int col)
{
    QStringList values;
    for (int r = 1; r < g->rows(); ++r)
        values << g->text(r, col);
    return values;
}

// Looks the code up in column 1 and gives the grid's own row number, headings counted. A code that
// is not listed gives -1, which callers pass straight on to the grid, so ask only for codes that
// the seed makes appear.
int rowOf(const ListGrid *g, const QString &code)
{
    for (int r = 1; r < g->rows(); ++r)
        if (g->text(r, 1) == code)
            return r;
    return -1;
}

// Goes through the keyboard instead of setText, so that the screen's own key handling runs:
// turning 'y' into "Y", moving down a row and adjusting the top row. The mark column has to be
// current first.
void typeMark(ListGrid *g, int row, char key)
{
    g->setCurrentCell(row, 0);
    QTest::keyClick(g, key);
}

// A failure raised in place of a procedure.
Rows failing(Db &, const ProcArgs &) { throw AppError(9999, QStringLiteral("test"), QStringLiteral("disk full")); }

}  // namespace

// Each test opens its own database, calls start() to seed it, sign in and show the main window,
// then drives a screen through its public controls and checks the tables. The tests of the
// computation and of concurrent posting skip the window and call the procedures directly. The
// window is a member so that cleanup() can destroy it even when a check has ended the test early.
class TestPriceUpdate : public QObject {
    Q_OBJECT

    std::unique_ptr<frmInvMain> main;

    // The order matters: the data and the sign-in settings have to be there before the main window
    // is built. Takes the seeding function as a parameter so that eachKindItsOwn can start from
    // seedByKind instead.
    bool start(Db &db, void (*seeding)(Db &) = seed)
    {
        seeding(db);
        if (!signIn(db)) {
            // QFAIL contains a plain return and cannot be used in a function that returns bool,
            // hence the direct call. It only records the failure; the caller's QVERIFY on the
            // false result is what ends the test, before it can use a window that was never made.
            QTest::qFail("sign-in failed", __FILE__, __LINE__);
            return false;
        }
        main = std::make_unique<frmInvMain>();
        main->show();
        return true;
    }

private slots:
    // Qt Test runs this after each data row, also when a check failed halfway. Report viewers are
    // windows of their own and do not go away with the main window, so they are closed first; then
    // the current report, the main window and the signed-in user are let go, leaving none of them
    // for the next row.
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("frmReportViewer"))
                w->close();
        modInventory::ReleaseCurrentReport();
        main.reset();
        signedin::signOut();
    }

    // The kind decides caption, place, write procedures, template and
    // proof-list letter; only "OUT" exactly is the out-patient kind.
    void kinds_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("updateInOut");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("tpl");
        for (const QString &engine : testdb::engines()) {
            const QString in = QStringLiteral("Update Selling Price - In Patient");
            testdb::newEngineRow(engine, "IN") << "IN" << in << 100 << "_IN" << "I" << "rptPriceIncreaseIN.rpt";
            testdb::newEngineRow(engine, "OUT") << "OUT" << "Update Selling Price - Out Patient" << 30 << "_OUT" << "O"
                                                << "rptPriceIncrease.rpt";
            // The lower-case and the empty value both expect the in-patient results, which pins
            // down that the comparison is case-sensitive and that anything unrecognised falls to
            // in-patient.
            testdb::newEngineRow(engine, "out") << "out" << in << 100 << "_IN" << "I" << "rptPriceIncreaseIN.rpt";
            testdb::newEngineRow(engine, "empty") << "" << in << 100 << "_IN" << "I" << "rptPriceIncreaseIN.rpt";
        }
    }
    // Runs one screen through its whole life: opened, printed, updated and closed. The message log
    // answers Yes to each question, so the update goes ahead and the proof list is opened without
    // a person at the screen.
    void kinds()
    {
        QFETCH(QString, updateInOut);
        QFETCH(QString, caption);
        QFETCH(int, place);
        QFETCH(QString, letter);
        QFETCH(QString, tpl);
        TESTDB_OPEN(db);
        QVERIFY(start(db));
        testdb::MessageLog log(QMessageBox::Yes);
        frmUpdateSellingPrice *f = open(updateInOut);
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->windowTitle(), caption);
        QCOMPARE(f->subWindow()->pos(), QPoint(twips(place), twips(place)));
        QCOMPARE(f->lblOutPatient->text(), QStringLiteral("List of Items Subject for Price Increase:"));
        // 00004 is in stock at the pharmacy but has no price status, so it must not be listed.
        QCOMPARE(column(f->grdItems, 1), (QStringList{"00001", "00002", "00003"}));

        // Print: the kind's template with the location id twice.
        f->cmdPrint->click();
        QVERIFY(modInventory::CurrentReport);
        QCOMPARE(modInventory::CurrentReport->name(), tpl);
        QCOMPARE(modInventory::CurrentReport->parameterValue(0).toString(), QStringLiteral("20"));
        QCOMPARE(modInventory::CurrentReport->parameterValue(1).toString(), QStringLiteral("20"));
        // Filling the template against the test database shows that the parameters really select
        // this location's items, which the name and parameter checks above cannot tell.
        const QStringList printed = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
        QVERIFY2(printed.join(QLatin1Char(' ')).contains(QLatin1String("CEFALEXIN")), qPrintable(printed.join('|')));
        // Without this release the check after the update could find the printed report still in
        // place and would not prove that the proof list was opened.
        modInventory::ReleaseCurrentReport();

        // Update: the user's marks of the kind logged, then applied to the
        // kind's price; then the proof list with its letter.
        f->cmdUpdate->click();
        const QString side = letter == QLatin1String("I") ? QStringLiteral("In") : QStringLiteral("Out");
        // Joins each log row to the stock row it speaks of, so the price logged can be compared
        // with the price now in force. The placeholder takes In or Out, so NewPriceIn is held
        // against SellingPriceIn for letter "I" and the Out pair for "O".
        const Rows logged = db.query(QStringLiteral("SELECT c.NewPrice%1 AS Logged, e.SellingPrice%1 AS Now FROM tbInvChangePrice c "
                                                    "JOIN tbInvent e ON e.LocationID = c.LocationID AND e.ItemID = c.ItemID "
                                                    "WHERE c.Source = 'B' AND c.UserID = 'U1' AND c.PriceKind = ? ORDER BY c.ItemID")
                                         .arg(side),
                                     {letter});
        // All three listed rows count, because every line starts out marked "Y" and nothing was
        // unmarked here.
        QCOMPARE(logged.size(), 3);
        for (const Row &r : logged)
            QCOMPARE(r.number("Now"), r.number("Logged"));
        QVERIFY(modInventory::CurrentReport);
        QCOMPARE(modInventory::CurrentReport->name(), QStringLiteral("rptPriceIncreaseProofList.rpt"));
        QCOMPARE(modInventory::CurrentReport->parameterValue(1).toString(), letter);
        QVERIFY(!f->isLoaded());
    }

    // The main window's two items open one instance per kind at the
    // workstation's location, computing and listing once each.
    void menuItemsOpenEachKind_data() { testdb::addEngineRows(); }
    void menuItemsOpenEachKind()
    {
        TESTDB_OPEN(db);
        QVERIFY(start(db));
        // Called without a location, this computes every location. It has to run before the
        // override below takes the procedure's place, because the override stores nothing and the
        // screens can then only list proposals that already exist.
        callProcedure(db, QStringLiteral("sp_Inv_ComputeSellingPrice"));
        int computed = 0;
        // Stands in for the computation to count its calls. A call for another location than '20'
        // throws, which would show up as a message in the log checked below.
        ProcedureOverride counting(QStringLiteral("sp_Inv_ComputeSellingPrice"), [&](Db &, const ProcArgs &a) {
            ++computed;
            if (a.text(0) != QLatin1String("20"))
                throw AppError(9999, QStringLiteral("test"), QStringLiteral("computed another location"));
            return Rows{};
        });
        testdb::MessageLog log;
        modInventory::DefaultLocation = QStringLiteral("20");
        main->RunCommand(QStringLiteral("mnuUpdateIPP"));
        main->RunCommand(QStringLiteral("mnuUpdateOPP"));
        QVERIFY2(log.shown.isEmpty(), qPrintable(log.texts().join('/')));
        frmUpdateSellingPrice *in = screenOf(QStringLiteral("IN")), *out = screenOf(QStringLiteral("OUT"));
        QVERIFY(in && out && in != out);
        QVERIFY(in->isVisible() && out->isVisible());
        // One computation for each of the two screens. A screen that computed once on loading and
        // again when its location box was filled would raise this count.
        QCOMPARE(computed, 2);
        QCOMPARE(in->LocationID, QStringLiteral("20"));
        QCOMPARE(in->cboLocation->currentText(), QStringLiteral("PHARMACY"));
        QCOMPARE(tag(in->cboLocation), QStringLiteral("20"));
        // Column 7 is the old price, so the two lists differ by kind even though they hold the
        // same items: 12, 20 and 5 in-patient against 14, 25 and 5 out-patient.
        QCOMPARE(column(in->grdItems, 7), (QStringList{"12.00", "20.00", "5.00"}));
        QCOMPARE(column(out->grdItems, 7), (QStringList{"14.00", "25.00", "5.00"}));
        QCOMPARE(main->mdiArea()->activeSubWindow(), out->subWindow());
        // Again: the open instance comes forward, nothing is computed again.
        main->RunCommand(QStringLiteral("mnuUpdateIPP"));
        QCOMPARE(computed, 2);
        QCOMPARE(main->mdiArea()->activeSubWindow(), in->subWindow());
    }

    // The proposals equal the program's own price rule for the same inputs.
    void compute_data()
    {
        // Each row sets the inputs of one item and the in-patient proposal expected from them.
        // Column "state" combines two facts: 0 is an ordinary item, 1 excluded with no mark-up, 2
        // excluded only, 3 no mark-up only. "vat" and "supply" are the texts that the list's last
        // two columns should hold.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("listCost");
        QTest::addColumn<double>("average");
        QTest::addColumn<double>("list");
        QTest::addColumn<double>("markup");
        QTest::addColumn<bool>("withVat");
        QTest::addColumn<bool>("formula");
        QTest::addColumn<bool>("excluded");
        QTest::addColumn<QString>("proposal");  // empty: none
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("supply");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "average cost") << "N" << false << 10.0 << 20.0 << 30.0 << false << false << false
                                                         << "13.00" << "0" << "0.00" << "N";
            testdb::newEngineRow(engine, "list cost") << "N" << true << 10.0 << 20.0 << 30.0 << false << false << false
                                                      << "26.00" << "0" << "0.00" << "N";
            // An average cost of zero falls back to the list cost, so 20 + 30 % gives 26.00
            // although the hospital does not price by list cost.
            testdb::newEngineRow(engine, "no average") << "N" << false << 0.0 << 20.0 << 30.0 << false << false << false
                                                       << "26.00" << "0" << "0.00" << "N";
            // VAT is added on top of the marked-up price: 10 x 1.30 = 13, and 13 x 1.12 = 14.56.
            testdb::newEngineRow(engine, "with VAT") << "N" << false << 10.0 << 20.0 << 30.0 << true << false << false
                                                     << "14.56" << "0" << "12.00" << "N";
            // 0.1 x 1.25 is 0.125, exactly between two cents, and goes to the even one, 0.12. The
            // next row's 0.3 x 1.25 = 0.375 goes up to 0.38 by the same rule; rounding halves up
            // would pass that row but fail this one.
            testdb::newEngineRow(engine, "half to even") << "N" << false << 0.1 << 1.0 << 25.0 << false << false << false
                                                         << "0.12" << "0" << "0.00" << "N";
            testdb::newEngineRow(engine, "half up to even") << "N" << false << 0.3 << 1.0 << 25.0 << false << false << false
                                                            << "0.38" << "0" << "0.00" << "N";
            // A half held a hair below or above it as a double on SQLite.
            testdb::newEngineRow(engine, "noisy half to even") << "N" << false << 0.804 << 1.0 << 25.0 << false << false
                                                               << false << "1.00" << "0" << "0.00" << "N";
            // 2.14 x 1.25 is 2.675 and must become 2.68, while the row above takes 0.804 x 1.25 =
            // 1.005 to 1.00. Doubles cannot hold either half exactly, so rounding the raw value
            // could go to the wrong side.
            testdb::newEngineRow(engine, "noisy half up to even") << "N" << false << 2.14 << 1.0 << 25.0 << false << false
                                                                  << false << "2.68" << "0" << "0.00" << "N";
            // Cents far from a half, and prices of a million and more,
            // which round by the exact way on SQLite.
            testdb::newEngineRow(engine, "fraction of a cent") << "N" << false << 1.2345 << 1.0 << 10.0 << false << false
                                                               << false << "1.36" << "0" << "0.00" << "N";
            testdb::newEngineRow(engine, "a million, a half") << "N" << false << 1234567.125 << 1.0 << 0.0 << false
                                                              << false << false << "1234567.12" << "3" << "0.00" << "N";
            testdb::newEngineRow(engine, "a million, below a half") << "N" << false << 1500000.2549 << 1.0 << 0.0 << false
                                                                    << false << false << "1500000.25" << "3" << "0.00"
                                                                    << "N";
            // A mark-up of -150 % turns 0.25 into -0.125. The half still goes to the even cent,
            // -0.12, so the rule does not depend on the sign.
            testdb::newEngineRow(engine, "negative half") << "N" << false << 0.25 << 1.0 << -150.0 << false << false
                                                          << false << "-0.12" << "0" << "0.00" << "N";
            // The supply formula starts from the list cost of 20 even though there is an average
            // cost of 10, and marks its rows with "Y" in the last column.
            testdb::newEngineRow(engine, "supply formula") << "N" << false << 10.0 << 20.0 << 30.0 << true << true << false
                                                           << "38.40" << "0" << "12.00" << "Y";
            testdb::newEngineRow(engine, "no mark-up") << "N" << false << 10.0 << 20.0 << 0.0 << false << false << false
                                                       << "10.00" << "3" << "0.00" << "N";
            // An excluded location still gets its proposal computed. Exclusion only changes the
            // state, which the screen turns into a colour.
            testdb::newEngineRow(engine, "excluded") << "N" << false << 10.0 << 20.0 << 30.0 << false << false << true
                                                     << "13.00" << "2" << "0.00" << "N";
            testdb::newEngineRow(engine, "excluded, no mark-up") << "N" << false << 10.0 << 20.0 << 0.0 << false << false
                                                                 << true << "10.00" << "1" << "0.00" << "N";
            // Only status "N" waits for a price. "P" and, in the next row, a missing status must
            // leave no proposal at all.
            testdb::newEngineRow(engine, "posted") << "P" << false << 10.0 << 20.0 << 30.0 << false << false << false
                                                   << "" << "" << "" << "";
            testdb::newEngineRow(engine, "no status") << "" << false << 10.0 << 20.0 << 30.0 << false << false << false
                                                      << "" << "" << "" << "";
        }
    }
    // Computes one item at one location in the database, then works out the same price with the
    // program's SellingPriceFromCost. The two are separate implementations of one rule, so a
    // change to either has to be made in the other as well.
    void compute()
    {
        QFETCH(QString, status);
        QFETCH(bool, listCost);
        QFETCH(double, average);
        QFETCH(double, list);
        QFETCH(double, markup);
        QFETCH(bool, withVat);
        QFETCH(bool, formula);
        QFETCH(bool, excluded);
        QFETCH(QString, proposal);
        QFETCH(QString, state);
        QFETCH(QString, vat);
        QFETCH(QString, supply);
        TESTDB_OPEN(db);
        db.exec(QStringLiteral("INSERT INTO tbHospitalInfo (VAT, isListCost) VALUES (12, ?)"), {listCost ? 1 : 0});
        testdb::insertRow(db, QStringLiteral("tbInvLocation"), {{"LocationID", "L1"}, {"Location", "L ONE"},
                                                                {"isXantebPrice", formula ? 1 : 0},
                                                                {"ExcludePriceUpdate", excluded ? 1 : 0}});
        // A second location with the same stock, never asked for, so that a computation that
        // ignores its parameter leaves rows that the check below finds.
        testdb::insertRow(db, QStringLiteral("tbInvLocation"), {{"LocationID", "L2"}, {"Location", "L TWO"}});
        testdb::insertRow(db, QStringLiteral("tbInvMaster"), {{"ItemID", "X"}, {"ItemName", "ITEM"}, {"ListCost", list}});
        // An empty text in the data row stands for no status and has to reach the table as NULL,
        // not as an empty string.
        const QVariant st = status.isEmpty() ? QVariant() : QVariant(status);
        for (const char *loc : {"L1", "L2"})
            testdb::insertRow(db, QStringLiteral("tbInvent"),
                              {{"LocationID", loc}, {"ItemID", "X"}, {"AverageCost", average}, {"Markup_In", markup},
                               {"Markup_Out", markup + 15}, {"WithVAT", withVat ? 1 : 0}, {"SellingPriceIn", 1},
                               {"SellingPriceOut", 2}, {"PriceStatusIn", st}, {"PriceStatusOut", st}});
        // An earlier proposal is replaced, or dropped once the row no longer waits.
        db.exec(QStringLiteral("INSERT INTO tbInvPriceProposal (LocationID, ItemID, PriceKind, OldPrice, NewPrice, Markup) "
                               "VALUES ('L1', 'X', 'I', 1, 99, 30)"));
        callProcedure(db, QStringLiteral("sp_Inv_ComputeSellingPrice"), {QStringLiteral("L1")});
        // The location asked for only.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvPriceProposal WHERE LocationID <> 'L1'")).toInt(), 0);

        const Rows in = callProcedure(db, QStringLiteral("sp_Inv_LoadSellingPriceIn"), {QStringLiteral("L1")});
        const Rows out = callProcedure(db, QStringLiteral("sp_Inv_LoadSellingPriceOut"), {QStringLiteral("L1")});
        // With no price waiting, both lists must be empty, which also proves that the earlier
        // proposal of 99 was removed. The checks below read a first row, so the test has to stop
        // here.
        if (proposal.isEmpty()) {
            QCOMPARE(in.size(), 0);
            QCOMPARE(out.size(), 0);
            return;
        }
        QCOMPARE(in.size(), 1);
        QCOMPARE(out.size(), 1);
        // The 15 columns fill the grid's 15 columns one for one, and the screen finds its values
        // by position: the mark in 0, the old price in 7, the new price in 8, the location in 11.
        // Moving a column in the query breaks the screen.
        QCOMPARE(in.first().columnCount(), 15);
        QCOMPARE(in.first().value(0).toString(), QStringLiteral("Y"));
        QCOMPARE(in.first().value(8).toString(), proposal);
        QCOMPARE(in.first().value(7).toString(), QStringLiteral("1.00"));
        QCOMPARE(in.first().value(11).toString(), QStringLiteral("L1"));
        QCOMPARE(in.first().value(12).toString(), state);
        QCOMPARE(in.first().value(13).toString(), vat);
        QCOMPARE(in.first().value(14).toString(), supply);
        // The program's own rule for the same inputs, for either kind.
        modInventory::HospitalVAT = 12;
        // Repeats how the base is chosen. The list cost is taken when the hospital prices by it,
        // when the location uses the supply formula or when there is no average cost; otherwise
        // the average cost counts.
        const double base = (listCost || formula || average == 0) ? list : average;
        QCOMPARE(modInventory::SellingPriceFromCost(base, markup, 0, withVat, formula), proposal.toDouble());
        // The out-patient mark-up is 15 points higher than the in-patient one, so swapped kinds
        // cannot pass. In the "average cost" row that is 10 + 45 % = 14.50 against 13.00.
        QCOMPARE(out.first().value(8).toString(),
                 QString::number(modInventory::SellingPriceFromCost(base, markup + 15, 0, withVat, formula), 'f', 2));
    }

    // Right after a compute the planner knows the proposals: their
    // statistics are refreshed once the compute has committed (never for
    // one rolled back), and a refresh another session holds up is skipped:
    // the compute neither waits for it nor fails over it.
    void computeRefreshesStatistics_data()
    {
        QTest::addColumn<QString>("engine");
        // Only PostgreSQL gets a row, because the test reads its pg_class catalogue and uses its
        // table lock modes.
        testdb::newEngineRow(QStringLiteral("postgres"), "statistics");
    }
    void computeRefreshesStatistics()
    {
        TESTDB_OPEN(db);
        seed(db);
        seedMany(db, 60);
        const QString compute = QStringLiteral("sp_Inv_ComputeSellingPrice");
        // reltuples is the planner's row estimate, which PostgreSQL keeps at -1 until the table
        // has first been analysed. It does not follow plain inserts, so a changed value shows that
        // the statistics were refreshed.
        auto counted = [&] {
            return db.scalar(QStringLiteral("SELECT reltuples FROM pg_class WHERE oid = to_regclass('tbInvPriceProposal')"))
                .toDouble();
        };
        QCOMPARE(counted(), -1.0);  // never counted
        // The computation itself succeeds here, but the transaction around it fails and is rolled
        // back. A refresh made inside the procedure call, before the outcome was known, is what
        // the next check guards against.
        QVERIFY_THROWS_EXCEPTION(AppError, runInTransaction(db, [&] {
            callProcedure(db, compute, {QStringLiteral("20")});
            failing(db, {compute, {}});
        }));
        QCOMPARE(counted(), -1.0);
        callProcedure(db, compute, {QStringLiteral("20")});
        // The three seeded items that wait plus the 60 added ones make 63, each with an in-patient
        // and an out-patient proposal.
        QCOMPARE(counted(), 126.0);  // 63 items, both kinds

        Db other = Db::open(db.spec());
        other.begin();
        // This lock mode conflicts with itself, and ANALYZE needs the same one, so a refresh would
        // have to wait. Ordinary inserts, updates and deletes do not conflict with it, so the
        // computation's own writes can go ahead. The lock lasts until the other session's
        // rollback.
        other.exec(QStringLiteral("LOCK TABLE tbInvPriceProposal IN SHARE UPDATE EXCLUSIVE MODE"));
        // Raises the mark-ups so that the second computation has different prices to write. With
        // unchanged figures the last check could not tell whether it had done anything.
        db.exec(QStringLiteral("UPDATE tbInvent SET Markup_In = Markup_In + 10, Markup_Out = Markup_Out + 10"));
        db.setCommandTimeout(2);
        QElapsedTimer took;
        took.start();
        callProcedure(db, compute, {QStringLiteral("20")});
        QVERIFY2(took.elapsed() < 2000, "waited for the other session's lock");
        other.rollback();
        // 10 with its mark-up raised from 30 to 40 % gives 14 in place of the earlier 13, so the
        // new proposals were committed although the refresh was skipped.
        QCOMPARE(db.scalar(QStringLiteral("SELECT NewPrice FROM tbInvPriceProposal WHERE LocationID = '20' "
                                          "AND ItemID = '00001' AND PriceKind = 'I'")).toDouble(), 14.0);
    }

    // The colours follow every list load: no mark-up, with VAT, excluded and
    // the supply formula; column 0 keeps its own.
    void colours_data() { testdb::addEngineRows(); }
    // Walks the list through three locations so that each colour appears on a freshly loaded list.
    // Columns 1 and 14 are checked as the two ends of the coloured stretch, and column 0 as the
    // one left out of it.
    void colours()
    {
        TESTDB_OPEN(db);
        QVERIFY(start(db));
        testdb::MessageLog log;
        frmUpdateSellingPrice *f = open(QStringLiteral("IN"));
        ListGrid *g = f->grdItems;
        const int amox = rowOf(g, "00001"), beta = rowOf(g, "00002"), cefa = rowOf(g, "00003");
        QCOMPARE(g->cellBackColor(cefa, 1), frmUpdateSellingPrice::NoMarkup);
        QCOMPARE(g->cellBackColor(cefa, 14), frmUpdateSellingPrice::NoMarkup);
        // An invalid colour means none was set on the cell, so the mark column keeps the grid's
        // own look.
        QVERIFY(!g->cellBackColor(cefa, 0).isValid());
        QCOMPARE(g->cellForeColor(beta, 2), frmUpdateSellingPrice::WithVAT);
        QVERIFY(g->isCellBold(beta, 2) && !g->isCellBold(beta, 0));
        QVERIFY(!g->cellBackColor(amox, 1).isValid() && !g->isCellBold(amox, 1));
        QCOMPARE(g->row(), 1);

        f->cboLocation->setCurrentText(QStringLiteral("WARD"));
        QCOMPARE(column(g, 1), (QStringList{"00001", "00003"}));
        // The same two items turn up with other colours, since the ward is excluded: 00001 has a
        // mark-up and is merely excluded, 00003 has none and gets the colour for both.
        QCOMPARE(g->cellBackColor(1, 3), frmUpdateSellingPrice::Excluded);
        QCOMPARE(g->cellBackColor(2, 3), frmUpdateSellingPrice::ExcludedNoMarkup);
        f->cboLocation->setCurrentText(QStringLiteral("SUPPLY ROOM"));
        QCOMPARE(column(g, 1), QStringList{"00001"});
        QCOMPARE(g->cellForeColor(1, 5), frmUpdateSellingPrice::SupplyFormula);
        QVERIFY(g->isCellBold(1, 5));
        QCOMPARE(f->LocationID, QStringLiteral("40"));
        // A name of no location clears the key and keeps the list.
        f->cboLocation->setCurrentText(QStringLiteral("SUPPLY"));
        // "SUPPLY" is only the beginning of "SUPPLY ROOM", so a partial name must not be taken for
        // the location. The list still shows the supply room's single item.
        QCOMPARE(tag(f->cboLocation), QString());
        QCOMPARE(column(g, 1), QStringList{"00001"});
        // Leaving the box with a name of no location keeps the focus there.
        main->activateWindow();
        // A widget gets the keyboard focus only while its window is active, and activation happens
        // some time after it is asked for. Without the wait the focus checks below could fail for
        // that reason alone.
        QVERIFY(QTest::qWaitForWindowActive(main.get(), testwait::CeilingMs));
        f->cboLocation->setFocus();
        QTest::keyClick(f->cboLocation, Qt::Key_Tab);
        QVERIFY(f->cboLocation->hasFocus());
        f->cboLocation->setCurrentText(QStringLiteral("PHARMACY"));
        QTest::keyClick(f->cboLocation, Qt::Key_Tab);
        QVERIFY(!f->cboLocation->hasFocus());
        QVERIFY(log.shown.isEmpty());
    }

    // Typed marks move down and keep 17 rows above the current one; a
    // double click toggles; the location buttons mark the chosen location's rows.
    void marks_data() { testdb::addEngineRows(); }
    // Works with 33 data rows, the three seeded items that wait and the 30 added ones, because the
    // scrolling rule only shows on a list longer than the 17 rows it keeps above the current one.
    void marks()
    {
        TESTDB_OPEN(db);
        seedMany(db, 30);
        QVERIFY(start(db));
        testdb::MessageLog log;
        frmUpdateSellingPrice *f = open(QStringLiteral("IN"));
        ListGrid *g = f->grdItems;
        QCOMPARE(g->rows(), 34);
        // On the last row there is nowhere to move down to, so the mark is set and the current row
        // stays at 33.
        typeMark(g, 33, 'y');
        QCOMPARE(g->text(33, 0), QStringLiteral("Y"));
        QCOMPARE(g->row(), 33);
        // Row 18 becomes current: the top row follows at row 1.
        g->setTopRow(5);
        // The top row was put at 5 just before, so it has to move for the check to pass. After the
        // move down, row 18 is current and the top is 18 - 17 = 1; the next mark makes row 19
        // current and the top 2.
        typeMark(g, 17, 'y');
        QCOMPARE(g->row(), 18);
        QCOMPARE(g->topRow(), 1);
        typeMark(g, 18, 'd');
        QCOMPARE(g->text(18, 0), QStringLiteral("D"));
        QCOMPARE(g->row(), 19);
        QCOMPARE(g->topRow(), 2);
        typeMark(g, 3, 'n');
        QCOMPARE(g->text(3, 0), QStringLiteral("N"));
        QCOMPARE(g->row(), 4);
        // A key other than the three marks is ignored altogether: the "Y" stays and the current
        // row does not move on.
        typeMark(g, 4, 'x');
        QCOMPARE(g->text(4, 0), QStringLiteral("Y"));
        QCOMPARE(g->row(), 4);

        // Double clicks: "D" gives "Y", "Y" gives "N", "N" gives "Y".
        g->scrollTo(g->model()->index(17, 2));
        // The model counts without the heading row, so its row 17 is row 18 of the grid, the one
        // marked "D" above. The rectangle is only right once the scrolling is done, and it is in
        // the viewport's coordinates, which is why the mouse events go to the viewport.
        const QRect cell = g->visualRect(g->model()->index(17, 2));  // data row 18
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(g->text(18, 0), QStringLiteral("Y"));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(g->text(18, 0), QStringLiteral("N"));

        // Only the rows of the chosen location change.
        g->setText(5, 11, QStringLiteral("99"));
        f->cmdExclude->click();
        QStringList expected(33, QStringLiteral("N"));
        // Column 11 of row 5 was changed to a location that was not chosen, so the row keeps its
        // "Y" while the other 32 become "N". Index 4 is row 5, since column() starts from row 1.
        expected[4] = QStringLiteral("Y");
        QCOMPARE(column(g, 0), expected);
        f->cmdInclude->click();
        QCOMPARE(column(g, 0), QStringList(33, QStringLiteral("Y")));
        QVERIFY(log.shown.isEmpty());
    }

    // Each kind lists, applies and logs its own: the pharmacy's proposals of
    // the kind by the kind's own status (the other kind's stale ones gone),
    // the kind's price and status changed and the other's kept, the ward
    // untouched, and the log with the pharmacy's old prices and mark-ups.
    void eachKindItsOwn_data()
    {
        // The expected values are written as short texts, so one comparison covers a whole table.
        // A blank beside the slash is a status that is NULL, so "20 00002: 20 25, /N" waits for
        // its out-patient price only.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("listed");     // code, old price, new price
        QTest::addColumn<QStringList>("prices");     // location item: in out, status in / out
        QTest::addColumn<QString>("logged");         // kind item: mark-ups; old -> new in; old -> new out
        QTest::addColumn<QStringList>("proposals");  // location item kind: new price
        const QStringList untouched{"20 00003: 5 5, /", "20 00004: 44 44, /", "30 00001: 15 18, N/N", "30 00003: 5 5, N/N",
                                    "40 00001: 12 14, N/N"};
        const QStringList ward{"30 00001 I: 14", "30 00001 O: 16", "30 00003 I: 5", "30 00003 O: 5"};
        for (const QString &engine : testdb::engines()) {
            // Only 00001 changes: 10 + 30 % = 13 replaces 12 and its in-patient status is cleared.
            // The surviving proposal of 31.36 for 00002 comes from opening the screen, which
            // computes both kinds for the location, whichever kind it lists.
            testdb::newEngineRow(engine, "in-patient")
                    << "IN" << QStringList{"00001 12.00 13.00"}
                    << (QStringList{"20 00001: 13 14, /", "20 00002: 20 25, /N"} + untouched)
                    << "I 00001: 30 50; 12 -> 13; 14 -> 14"
                    << (QStringList{"20 00002 O: 31.36"} + ward);
            // The mirror case: 20 + 40 % = 28, and 12 % VAT on that makes 31.36. The in-patient
            // proposal of 13 for 00001 is left waiting for the other screen.
            testdb::newEngineRow(engine, "out-patient")
                    << "OUT" << QStringList{"00002 25.00 31.36"}
                    << (QStringList{"20 00001: 12 14, N/", "20 00002: 20 31.36, /"} + untouched)
                    << "O 00002: 25 40; 20 -> 20; 25 -> 31.36"
                    << (QStringList{"20 00001 I: 13"} + ward);
        }
    }
    void eachKindItsOwn()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, prices);
        QFETCH(QString, logged);
        QFETCH(QStringList, proposals);
        TESTDB_OPEN(db);
        QVERIFY(start(db, seedByKind));
        testdb::MessageLog log(QMessageBox::Yes);
        frmUpdateSellingPrice *f = open(kind);
        QStringList shown;
        // Shows code, old price and new price from columns 1, 7 and 8. A stale proposal would
        // appear here as an extra row with 99.00.
        for (int r = 1; r < f->grdItems->rows(); ++r)
            shown << QStringList{f->grdItems->text(r, 1), f->grdItems->text(r, 7), f->grdItems->text(r, 8)}.join(' ');
        QCOMPARE(shown, listed);
        f->cmdUpdate->click();
        QCOMPARE(log.texts(), (QStringList{"Are  you sure you want to update selling price now?",
                                           "Price update completed. Do you want to print prooflist?"}));

        QStringList now;
        for (const Row &r : db.query(QStringLiteral("SELECT LocationID, ItemID, SellingPriceIn, SellingPriceOut, PriceStatusIn, "
                                                    "PriceStatusOut FROM tbInvent ORDER BY LocationID, ItemID")))
            now << QStringLiteral("%1 %2: %3 %4, %5/%6")
                           .arg(r.text("LocationID"), r.text("ItemID"), CStr(r.number("SellingPriceIn")),
                                CStr(r.number("SellingPriceOut")), r.text("PriceStatusIn"), r.text("PriceStatusOut"));
        QCOMPARE(now, prices);
        const Rows changes = db.query(QStringLiteral("SELECT * FROM tbInvChangePrice"));
        // One row only, though 00001 is also stocked at the ward with other prices. A lookup by
        // item alone could add a second row or pick up the ward's 15 and 18.
        QCOMPARE(changes.size(), 1);
        const Row &c = changes.first();
        QCOMPARE(c.text("LocationID"), QStringLiteral("20"));
        QCOMPARE(c.text("Source"), QStringLiteral("B"));
        // The log keeps the mark-ups and prices of both kinds. For the kind not updated, the old
        // and the new price are the same, as in "14 -> 14".
        QCOMPARE(QStringLiteral("%1 %2: %3 %4; %5 -> %6; %7 -> %8")
                         .arg(c.text("PriceKind"), c.text("ItemID"), CStr(c.number("MarkupIn")), CStr(c.number("MarkupOut")),
                              CStr(c.number("OldPriceIn")), CStr(c.number("NewPriceIn")), CStr(c.number("OldPriceOut")),
                              CStr(c.number("NewPriceOut"))),
                 logged);
        QStringList left;
        for (const Row &r : db.query(QStringLiteral("SELECT LocationID, ItemID, PriceKind, NewPrice FROM tbInvPriceProposal "
                                                    "ORDER BY LocationID, ItemID, PriceKind")))
            left << QStringLiteral("%1 %2 %3: %4").arg(r.text("LocationID"), r.text("ItemID"), r.text("PriceKind"),
                                                       CStr(r.number("NewPrice")));
        QCOMPARE(left, proposals);
    }

    // The update: only the 'Y' prices change, 'D' proposals go, one log row
    // per 'Y' row, the proof list of the day; with no line to write, nothing
    // is written and the screen stays.
    void update_data() { testdb::addEngineRows(); }
    // Two attempts on one screen: first with every line unmarked, then with one line of each mark,
    // "Y" for 00001, "D" for 00002 and "N" for 00003. The first has to leave the screen open or
    // the second could not follow.
    void update()
    {
        TESTDB_OPEN(db);
        QVERIFY(start(db));
        // A row of the user from a per-location save, and another user's.
        db.exec(QStringLiteral("INSERT INTO tbInvUpdatePrice (UserID, LocationID, ItemID, UpdateType) VALUES "
                               "('U1', '20', '00004', 'Y'), ('U2', '20', '00003', 'Y')"));
        testdb::MessageLog log(QMessageBox::Yes);
        frmUpdateSellingPrice *f = open(QStringLiteral("IN"));
        ListGrid *g = f->grdItems;

        f->cmdExclude->click();
        f->cmdUpdate->click();
        QCOMPARE(log.texts(), (QStringList{"Are  you sure you want to update selling price now?", "No item to update..."}));
        QCOMPARE(log.shown.first().icon, QMessageBox::Warning);
        QVERIFY(f->isLoaded());
        // The two rows inserted at the start are still there, so an update with nothing to write
        // does not even clear the user's earlier rows from the work table.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUpdatePrice")).toInt(), 2);

        // The message log collects across clicks, so it is emptied to let the next comparison see
        // only the second attempt.
        log.shown.clear();
        typeMark(g, rowOf(g, "00001"), 'y');
        typeMark(g, rowOf(g, "00002"), 'd');
        f->cmdUpdate->click();
        QCOMPARE(log.texts(), (QStringList{"Are  you sure you want to update selling price now?",
                                           "Price update completed. Do you want to print prooflist?"}));
        QVERIFY(!f->isLoaded());

        const Rows prices = db.query(QStringLiteral("SELECT ItemID, SellingPriceIn, SellingPriceOut, PriceStatusIn, "
                                                    "PriceStatusOut FROM tbInvent WHERE LocationID = '20' ORDER BY ItemID"));
        QCOMPARE(prices[0].number("SellingPriceIn"), 13.0);  // 10 + 30 %
        QCOMPARE(prices[0].text("PriceStatusIn"), QString());
        QCOMPARE(prices[0].text("PriceStatusOut"), QStringLiteral("N"));
        QCOMPARE(prices[1].number("SellingPriceIn"), 20.0);
        // "D" refuses the proposal: the price stays at 20, but the status is cleared, so the item
        // no longer waits. The "N" row below keeps both its price and its status and will be
        // listed again.
        QCOMPARE(prices[1].text("PriceStatusIn"), QString());
        QCOMPARE(prices[2].number("SellingPriceIn"), 5.0);
        QCOMPARE(prices[2].text("PriceStatusIn"), QStringLiteral("N"));
        // 00004 was in the work table as a "Y" row of the same user before the update. Its price
        // has to stay, as this batch may apply only the marks made on this screen.
        QCOMPARE(prices[3].number("SellingPriceIn"), 44.0);
        // The in-patient result of 13 must not land in the out-patient column, which still holds
        // 14, 25, 5 and 44.
        for (const Row &r : prices)
            QVERIFY(r.number("SellingPriceOut") != 0 && r.number("SellingPriceOut") != 13.0);
        // Of the three in-patient proposals, the applied one and the refused one are gone. Only
        // the "N" row, 00003, is left.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvPriceProposal WHERE LocationID = '20' AND PriceKind = 'I'"))
                     .toInt(),
                 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT ItemID FROM tbInvPriceProposal WHERE LocationID = '20' AND PriceKind = 'I'"))
                     .toString(),
                 QStringLiteral("00003"));
        const Rows logged = db.query(QStringLiteral("SELECT * FROM tbInvChangePrice"));
        QCOMPARE(logged.size(), 1);
        QCOMPARE(logged[0].text("ItemID"), QStringLiteral("00001"));
        QCOMPARE(logged[0].text("Source"), QStringLiteral("B"));
        QCOMPARE(logged[0].text("PriceKind"), QStringLiteral("I"));
        QCOMPARE(logged[0].text("UserID"), QStringLiteral("U1"));
        QCOMPARE(logged[0].number("OldPriceIn"), 12.0);
        QCOMPARE(logged[0].number("NewPriceIn"), 13.0);
        QCOMPARE(db.query(QStringLiteral("SELECT UserID, ItemID, UpdateType FROM tbInvUpdatePrice ORDER BY UserID, ItemID")).size(), 3);
        // The other user's row must come through the update, since the work table is shared
        // between users.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUpdatePrice WHERE UserID = 'U2'")).toInt(), 1);

        // The proof list of the day at the location, showing the change.
        QVERIFY(modInventory::CurrentReport);
        const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
        const auto &r = *modInventory::CurrentReport;
        QCOMPARE(r.name(), QStringLiteral("rptPriceIncreaseProofList.rpt"));
        QCOMPARE(r.parameterValue(0).toString(), QStringLiteral("20"));
        QCOMPARE(r.parameterValue(2).toDate().toString(QStringLiteral("MM/dd/yyyy")), today);
        QCOMPARE(r.parameterValue(3).toDate().toString(QStringLiteral("MM/dd/yyyy")), today);
        QCOMPARE(r.parameterValue(4).toString(), QStringLiteral("PHARMACY"));
        const QString texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db)).join(QLatin1Char('|'));
        // BETADINE was refused and has no log row, so its absence shows that the proof list is
        // built from the changes logged and not from everything that was on the screen.
        QVERIFY2(texts.contains(QLatin1String("AMOXICILLIN")) && texts.contains(QLatin1String("13.00"))
                     && !texts.contains(QLatin1String("BETADINE")),
                 qPrintable(texts));
    }

    // A failing write leaves prices, log and work table as they were, shows
    // the error's text and keeps the screen open with its marks.
    void failingUpdateChangesNothing_data() { testdb::addEngineRows(); }
    // The refusal comes in the middle of the update, so work already done in the same transaction
    // has to be undone. Each table the update touches is checked against its state before the
    // click.
    void failingUpdateChangesNothing()
    {
        TESTDB_OPEN(db);
        QVERIFY(start(db));
        db.exec(QStringLiteral("INSERT INTO tbInvUpdatePrice (UserID, LocationID, ItemID, UpdateType) VALUES ('U1', '20', '00004', 'Y')"));
        const QString pricesSql = QStringLiteral("SELECT ItemID, SellingPriceIn, PriceStatusIn FROM tbInvent ORDER BY LocationID, ItemID");
        testdb::MessageLog log(QMessageBox::Yes);
        frmUpdateSellingPrice *f = open(QStringLiteral("IN"));
        const Rows pricesBefore = db.query(pricesSql);
        typeMark(f->grdItems, 2, 'd');
        // Set up only after the screen has opened and the marks are typed, so the first write it
        // stops is the one that sets the new price.
        refusal::refuse(db, QStringLiteral("tbInvent"), QStringLiteral("UPDATE OF SellingPriceIn"), QStringLiteral("disk full"));
        f->cmdUpdate->click();
        QCOMPARE(log.texts().size(), 2);
        QCOMPARE(log.texts().first(), QStringLiteral("Are  you sure you want to update selling price now?"));
        QVERIFY2(log.texts().last().contains(QLatin1String("disk full")), qPrintable(log.texts().last()));
        QVERIFY(f->isLoaded() && f->isVisible());
        // The marks survive the failure as typed, so the user can try again without going through
        // the list a second time.
        QCOMPARE(column(f->grdItems, 0), (QStringList{"Y", "D", "Y"}));
        const Rows pricesAfter = db.query(pricesSql);
        for (int i = 0; i < pricesBefore.size(); ++i) {
            QCOMPARE(pricesAfter[i].number("SellingPriceIn"), pricesBefore[i].number("SellingPriceIn"));
            QCOMPARE(pricesAfter[i].text("PriceStatusIn"), pricesBefore[i].text("PriceStatusIn"));
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvChangePrice")).toInt(), 0);
        const Rows work = db.query(QStringLiteral("SELECT ItemID FROM tbInvUpdatePrice"));
        QCOMPARE(work.size(), 1);
        QCOMPARE(work[0].text("ItemID"), QStringLiteral("00004"));
        // All three proposals are back, including the one marked "D", so dropping refused
        // proposals belongs to the same transaction as the price changes.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvPriceProposal WHERE LocationID = '20' AND PriceKind = 'I'"))
                     .toInt(),
                 3);
        // Qt gives null here when no override cursor is set. One left behind by the error path
        // would keep the busy pointer over the whole program.
        QVERIFY(!QApplication::overrideCursor());
    }

    // A failing computation or list shows its text; the busy window and the
    // pointer are gone and the list is empty and disabled.
    void failingComputeIsShown_data() { testdb::addEngineRows(); }
    // Breaks the two steps of a load in turn, first the computation and then the listing, because
    // each can leave the pointer, the controls and the grid in a half-finished state.
    void failingComputeIsShown()
    {
        TESTDB_OPEN(db);
        QVERIFY(start(db));
        testdb::MessageLog log;
        ProcedureOverride broken(QStringLiteral("sp_Inv_ComputeSellingPrice"), failing);
        frmUpdateSellingPrice *f = open(QStringLiteral("OUT"));
        QCOMPARE(log.texts(), QStringList{"disk full"});
        QVERIFY(!BusyWindow::shown());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!f->grdItems->isEnabled() && !f->cmdUpdate->isEnabled() && !f->cmdPrint->isEnabled());
        // Two rows are the headings and one blank line, and the 15 columns stay, so code that
        // reads the grid by position still finds its columns after a failure.
        QCOMPARE(f->grdItems->rows(), 2);
        QCOMPARE(f->grdItems->cols(), 15);

        // A failing list: its text, an empty disabled list, the pointer back.
        ProcedureOverride quiet(QStringLiteral("sp_Inv_ComputeSellingPrice"), [](Db &, const ProcArgs &) { return Rows{}; });
        // With the computation now replaced by one that does nothing, the missing table is first
        // met by the listing, so the error has to come from there.
        db.exec(QStringLiteral("DROP TABLE tbInvPriceProposal"));
        log.shown.clear();
        f->cboLocation->setCurrentText(QStringLiteral("WARD"));
        QCOMPARE(log.shown.size(), 1);
        // Compared without regard to case because PostgreSQL folds unquoted names to lower case in
        // its messages.
        QVERIFY2(log.texts().first().contains(QLatin1String("tbInvPriceProposal"), Qt::CaseInsensitive), qPrintable(log.texts().first()));
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!f->grdItems->isEnabled() && !f->cmdUpdate->isEnabled());
        QCOMPARE(f->grdItems->rows(), 2);
    }

    // Two workstations updating one location at once each apply exactly
    // their own marks.
    void twoWorkstations_data() { testdb::addEngineRows(); }
    // Calls postPriceMarks directly, without screens, so that both batches can run at the same
    // moment. The marks share no item, but they go through the same work table, proposals and log,
    // where one batch could pick up or clear the other's rows.
    void twoWorkstations()
    {
        TESTDB_OPEN(db);
        seed(db);
        seedMany(db, 40);
        callProcedure(db, QStringLiteral("sp_Inv_ComputeSellingPrice"), {QStringLiteral("20")});
        using products::PriceMark;
        // Workstation 0 updates the first half and drops 00003; workstation 1
        // updates the second half.
        QVector<PriceMark> marks[2];
        // The comparison serves as the index: items 1 to 20 go to marks[0], 21 to 40 to marks[1].
        for (int i = 1; i <= 40; ++i)
            marks[i > 20].append({QStringLiteral("20"), QStringLiteral("1%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Y")});
        marks[0].append({QStringLiteral("20"), QStringLiteral("00003"), QStringLiteral("D")});
        // An "N" mark is handed in like the others but must do nothing: 00001 keeps its proposal
        // and gets no log row.
        marks[1].append({QStringLiteral("20"), QStringLiteral("00001"), QStringLiteral("N")});
        // A third user's row, from a per-location save, belongs to neither batch.
        db.exec(QStringLiteral("INSERT INTO tbInvUpdatePrice (UserID, LocationID, ItemID, UpdateType) VALUES ('U3', '20', '00002', 'Y')"));
        const ConnectionSpec spec = db.spec();
        // Each run opens a connection of its own under its own name, as two workstations would.
        // Run 0 posts as U1 and run 1 as U2, which the log checks below rely on.
        const QStringList errors = testconcurrent::runAtOnce(2, [&](int n) {
            Db mine = Db::open(spec, QStringLiteral("ws%1").arg(n));
            products::postPriceMarks(mine, QStringLiteral("U%1").arg(n + 1), products::PriceKind::In, marks[n]);
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QStringLiteral(" / "))));
        // Every added item ends at 1 + 10 % = 1.10, so neither batch lost a price to the other.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvent WHERE ItemID LIKE '1%' AND SellingPriceIn = 1.1")).toInt(), 40);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvChangePrice WHERE UserID = 'U1' AND ItemID <= '10020'")).toInt(), 20);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvChangePrice WHERE UserID = 'U2' AND ItemID > '10020'")).toInt(), 20);
        // The two halves make 40, and the total rules out extra rows: the "D" and "N" marks are
        // not logged, and no item was logged twice.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvChangePrice")).toInt(), 40);
        const Rows left = db.query(QStringLiteral("SELECT ItemID FROM tbInvPriceProposal WHERE LocationID = '20' AND PriceKind = 'I' "
                                                  "ORDER BY ItemID"));
        // 00001 was marked "N", and 00002 appears only in the third user's row, so both proposals
        // remain. 00003 was dropped by the first workstation.
        QCOMPARE(left.size(), 2);
        QCOMPARE(left[0].text("ItemID"), QStringLiteral("00001"));
        QCOMPARE(left[1].text("ItemID"), QStringLiteral("00002"));
        // The third user's "Y" row for 00002 would have raised the price to 28 if either batch had
        // read the work table without looking at the user.
        QCOMPARE(db.scalar(QStringLiteral("SELECT SellingPriceIn FROM tbInvent WHERE LocationID = '20' AND ItemID = '00002'")).toDouble(),
                 20.0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUpdatePrice WHERE UserID = 'U3'")).toInt(), 1);
    }
};

// The test class is declared in this source file, so the code that moc generates for it has to be
// included here, after the class.
INV_TEST_MAIN(TestPriceUpdate)
#include "tst_priceupdate.moc"
