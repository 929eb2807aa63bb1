// The purchase-order list: which statement each request runs, what the list
// statements hold, the window's rows, colours, marker and buttons, the
// entry it opens with which values, and the delete of an unprocessed order.

#include "app/modInventory.h"
#include "app/frmReportViewer.h"
#include "app/reportopener.h"
#include "platform/report/report.h"
#include "common/docfixture.h"
#include "common/literalsearch.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"
#include "purchasing/frmPOHeader.h"
#include "purchasing/frmPODetails.h"
#include "purchasing/orderheaderlists.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace inv;
using modInventory::Conn;

namespace {

// Used as the button numbers that button() and optionClicked() take, so the order of the names has
// to follow the order of the window's buttons.
enum { New, Edit, Print, Post, Delete, Refresh, Exit };

// The window's orders: the shared documents with their order kinds, U1
// keeping the pharmacy "19" (Beta's PO3 at Central Supply is never listed),
// and PO40000 (record 40,000, Acme at "19", 6 March) a back order taken over
// by a re-order. PO1 and PO2 hold a free-goods line each.
//   newest first: PO40000 B, PO6 P (4 Mar), PO5 C (3 Mar), PO2 B, PO1 U,
//   PO4 U, PO7 U, PO8 B; for re-order PO2 and PO8.
docfixture::Documents seedOrders(Db &db)
{
    // The order kinds go in after the shared documents and their figures, the sequence used
    // wherever these helpers are called here.
    const docfixture::Documents fx(db);
    docfixture::addForOrderFigures(db, fx);
    docfixture::addOrderKinds(db, fx);
    // With "19" as U1's one location, the window lists can show that another location's orders
    // stay out.
    testdb::insertRow(db, "tbInvUserLocation", {{"UserID", "U1"}, {"LocationID", fx.pharmacyId}});
    // 40,000 lies above 32,767, the largest signed 16-bit number, so a record number cut short on
    // its way to the entry or the report would show.
    testdb::insertRow(db, "tbInvPOHeader", {{"RecordNumber", 40000}, {"PONumber", "PO40000"}, {"SupplierID", fx.supplierId},
                                            {"LocationID", fx.pharmacyId}, {"OrderStatus", "B"}, {"TotalCost", 400.0},
                                            {"OrderDate", QDateTime(QDate(2026, 3, 6), QTime(8, 0))}});
    // The RePONumber on this line is what marks the back order as taken over: PO40000 has status
    // "B" like PO2 and PO8, yet "FOR RE-PO" must leave it out.
    testdb::insertRow(db, "tbInvPODetails", {{"RecordNumber", 40000}, {"SequenceNumber", 1}, {"PONumber", "PO40000"},
                                             {"ItemID", fx.itemA}, {"Quantity", 1}, {"OrderStatus", "B"}, {"BackOrder", 1},
                                             {"RePONumber", 7}, {"LocationID", fx.pharmacyId}});
    // One free-goods row each gives the delete test something to remove from the third table for
    // PO1, and something that must survive for PO2.
    for (const qint32 record : {fx.firstOrder, fx.mixedOrder})
        testdb::insertRow(db, "tbInvPOFree", {{"PORecordNumber", record}, {"ItemID", fx.itemOutside}, {"Quantity", 1}});
    return fx;
}

int count(const QString &sql, const Args &args = {}) { return int(Conn().scalar(sql, args).toLongLong()); }

// The three tables' rows of an order; -1 for free goods without their table.
QList<int> rowsOf(int rec, bool freeTable = true)
{
    // The free-goods count is skipped when the table has been dropped, as the query itself would
    // fail. An order with three lines then reads {1, 3, -1}, and -1 can't be mistaken for a real
    // count.
    return {count("SELECT COUNT(*) FROM tbInvPOHeader WHERE RecordNumber = ?", {rec}),
            count("SELECT COUNT(*) FROM tbInvPODetails WHERE RecordNumber = ?", {rec}),
            freeTable ? count("SELECT COUNT(*) FROM tbInvPOFree WHERE PORecordNumber = ?", {rec}) : -1};
}

QStringList numbers(const Rows &rows)
{
    QStringList out;
    for (const Row &r : rows)
        out << r.text("P.O. #");
    return out;
}

// Reads the order numbers as the window shows them. A disabled grid is how the window shows an
// empty result, so it gives an empty list without reading rows. Row 0 holds the headings. Column 0
// holds the marker, which moves the statement's columns one to the right: RecordNumber is column 1
// and "P.O. #" column 4.
QStringList listed(DocumentList &list)
{
    QStringList out;
    if (!list.grid()->isEnabled())
        return out;
    for (int r = 1; r < list.grid()->rows(); ++r)
        out << list.grid()->text(r, 4);
    return out;
}

// Stands in for the entry: keeps what the list set and closes at once.
struct EntryValues {
    // The starting record -1 and rePO true differ from the 0 and false that "&New" must hand over,
    // so values never set can't pass for a new order's.
    int opened = 0;
    QString status;
    qint32 record = -1;
    bool rePO = true;
};
EntryValues entered;

// The three values are Qt properties, so they can be set by name on a plain Form, without knowing
// this class. Their names and types must stay as the list sets them.
class StandInEntry : public Form {
    Q_OBJECT
    Q_PROPERTY(QString OrderStatus MEMBER OrderStatus)
    Q_PROPERTY(qint32 RecordNumber MEMBER RecordNumber)
    Q_PROPERTY(bool RePO MEMBER RePO)
public:
    QString OrderStatus;
    qint32 RecordNumber = 0;
    bool RePO = false;

protected:
    // Copies the values at loading, so they must have been set before the form is opened. The
    // braces are worked out before the assignment, which lets opened count on from its old value.
    void Load() override
    {
        entered = {entered.opened + 1, OrderStatus, RecordNumber, RePO};
        // The zero timer puts reject() off until the event loop runs again, so loading and showing
        // finish first. Without it a modal entry would stay open and the click that opened it
        // would not return to the test.
        QTimer::singleShot(0, this, [this] { reject(); });
    }
};

// Creates U1 as well as signing in, so a test calls it once; a second sign-in in the same test
// uses signedin::signIn alone.
bool signInWith(Db &db, const QStringList &rights)
{
    testdb::createUser(db, "U1", "pw", "4", "U", rights);
    return signedin::signIn(db, "U1", "pw");
}

// Gives back a window that is on screen with its rows loaded; the caller owns it, and it goes when
// the pointer does. A failure ends the run through qFatal, because QVERIFY returns without a value
// and can't be used in a function that returns one.
std::unique_ptr<frmPOHeader> openList()
{
    auto list = std::make_unique<frmPOHeader>();
    list->ensureLoaded();
    list->show();
    if (!QTest::qWaitForWindowExposed(list.get(), testwait::CeilingMs))
        qFatal("list not shown");
    list->loadList();
    return list;
}

// Sends the activation straight to the window and returns after it is handled, so the test doesn't
// depend on the desktop really giving the window the focus.
void activate(QWidget *w)
{
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(w, &activation);
}

void pressEnter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }

}  // namespace

// kindTable checks the choice of statement alone, without a database; procedures and
// searchTakesTextLiterally run the statements without a window; the rest work the window over the
// orders of seedOrders. Where a database is used, the _data function supplies the engine for
// TESTDB_OPEN.
class TestOrderList : public QObject {
    Q_OBJECT
private slots:
    // Qt runs this before each data row too, so the count of openings starts at 0 for each engine.
    void init() { entered = {}; }
    void cleanup()
    {
        signedin::signOut();
        inv::registerForm("frmPODetails", [] { return new frmPODetails; });
    }
    void cleanupTestCase() { testdb::dropDatabasesMade(); }

    // Each request by the five boxes: the procedure and its arguments.
    void kindTable_data()
    {
        QTest::addColumn<bool>("searching");  // the search box's Enter
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("boxes");   // R FOR RE-PO, C CLEAR, P By PO #, S By Supplier
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QStringList>("args");
        const QStringList user{"U1"};
        const QStringList searched{"U1", "PO-1"};
        // A box's click or an activation empties the box before it lists.
        QTest::newRow("listing: unprocessed") << false << "" << "C" << "sp_Inv_ListPOHeaderUnProcessed" << user;
        QTest::newRow("listing: unprocessed, By PO # needs text") << false << "" << "CP" << "sp_Inv_ListPOHeaderUnProcessed" << user;
        // Among unprocessed orders "By PO #" counts only while the box has text. It is empty here,
        // so "By Supplier" gets its turn; the reload row below has the same boxes with "PO-1" and
        // sorts by number.
        QTest::newRow("listing: unprocessed by supplier") << false << "" << "CPS" << "sp_Inv_ListPOHeaderUnProcessed_BySupplier" << user;
        QTest::newRow("listing: all") << false << "" << "" << "sp_Inv_ListPOHeader" << user;
        // Among all orders "By PO #" needs no text and goes before "By Supplier".
        QTest::newRow("listing: all, By PO # first") << false << "" << "PS" << "sp_Inv_ListPOHeader_ByPO" << user;
        QTest::newRow("listing: all by supplier") << false << "" << "S" << "sp_Inv_ListPOHeader_BySupplier" << user;
        QTest::newRow("listing: re-order ignores the sorts") << false << "" << "RCPS" << "sp_Inv_ListforRePO" << user;
        // A button's reload keeps the box.
        QTest::newRow("reload: unprocessed by PO # with text") << false << "PO-1" << "CPS" << "sp_Inv_ListPOHeaderUnProcessed_ByPO" << user;
        QTest::newRow("reload: all by PO # with text") << false << "PO-1" << "P" << "sp_Inv_ListPOHeader_ByPO" << user;
        QTest::newRow("reload: re-order with text") << false << "PO-1" << "RP" << "sp_Inv_ListforRePO" << user;
        // With text, Enter searches, and "CLEAR" alone decides between the two search statements;
        // "FOR RE-PO" and the sorts are passed over. The text becomes the second argument.
        QTest::newRow("enter: search unprocessed") << true << "PO-1" << "RCP" << "sp_Inv_SearchPOHeader_UnProcessedPO" << searched;
        QTest::newRow("enter: search all") << true << "PO-1" << "RS" << "sp_Inv_ListPOHeader_Search" << searched;
        // Without text, Enter falls back to a listing with the user as its one argument. The sort
        // boxes count again, but "FOR RE-PO" still does not.
        QTest::newRow("enter, no text: unprocessed, FOR RE-PO aside") << true << "" << "RCS" << "sp_Inv_ListPOHeaderUnProcessed_BySupplier" << user;
        QTest::newRow("enter, no text: all") << true << "" << "RP" << "sp_Inv_ListPOHeader_ByPO" << user;
    }
    void kindTable()
    {
        QFETCH(bool, searching);
        QFETCH(QString, search);
        QFETCH(QString, boxes);
        // The letters of boxes become the ticks: "CPS" ticks chkClear, chkSort and chkSupplier.
        // chkShort is ticked in each row and changes none of the choices, as it belongs to
        // printing.
        ListState state;
        state.searching = searching;
        state.search = search;
        state.checks = {{"chkRePO", boxes.contains('R')}, {"chkClear", boxes.contains('C')},
                        {"chkSort", boxes.contains('P')}, {"chkSupplier", boxes.contains('S')}, {"chkShort", true}};
        const purchasing::OrderListCall call = purchasing::chooseOrderList(state, "U1");
        QTEST(call.procedure, "procedure");
        QTEST(call.args, "args");
    }

    // The nine list procedures over the documents' orders: which, in which
    // order. U1 keeps "19" and "20", U2 only "20".
    void procedures_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        for (const QString &engine : testdb::engines()) {
            const auto row = [&](const char *name, const char *procedure, const char *text, const QStringList &expected,
                                 const char *user = "U1") {
                // Adds the case for the current engine. A nullptr text becomes a null QString,
                // which procedures() reads as "no second argument"; an empty string would be
                // passed on as a search text.
                testdb::newEngineRow(engine, name) << QString(procedure) << QString(user) << QString(text) << expected;
            };
            row("all, newest first", "sp_Inv_ListPOHeader", nullptr, {"PO6", "PO5", "PO3", "PO2", "PO1", "PO4", "PO7", "PO8"});
            row("all of another user's location", "sp_Inv_ListPOHeader", nullptr, {"PO3"}, "U2");
            row("all by PO #", "sp_Inv_ListPOHeader_ByPO", nullptr, {"PO1", "PO2", "PO3", "PO4", "PO5", "PO6", "PO7", "PO8"});
            // The supplier comes first and the date second: Acme's orders newest first, then
            // Beta's PO3, although PO3 is newer than PO2.
            row("all by supplier", "sp_Inv_ListPOHeader_BySupplier", nullptr,
                {"PO6", "PO5", "PO2", "PO1", "PO4", "PO7", "PO8", "PO3"});
            // PO6, processed, and PO5, cancelled, drop out; back orders and open ones stay.
            row("unprocessed", "sp_Inv_ListPOHeaderUnProcessed", nullptr, {"PO3", "PO2", "PO1", "PO4", "PO7", "PO8"});
            row("unprocessed by PO #", "sp_Inv_ListPOHeaderUnProcessed_ByPO", nullptr, {"PO1", "PO2", "PO3", "PO4", "PO7", "PO8"});
            row("unprocessed by supplier", "sp_Inv_ListPOHeaderUnProcessed_BySupplier", nullptr,
                {"PO2", "PO1", "PO4", "PO7", "PO8", "PO3"});
            row("re-order: back orders not taken over", "sp_Inv_ListforRePO", nullptr, {"PO2", "PO8"});
            row("re-order: another user's location", "sp_Inv_ListforRePO", nullptr, {}, "U2");
            row("search anywhere in the number", "sp_Inv_ListPOHeader_Search", "o5", {"PO5"});
            row("search, any letter case", "sp_Inv_ListPOHeader_Search", "po", {"PO6", "PO5", "PO3", "PO2", "PO1", "PO4", "PO7", "PO8"});
            // The same text finds PO5 among all orders, but PO5 is cancelled, so the unprocessed
            // search must come back empty.
            row("search unprocessed", "sp_Inv_SearchPOHeader_UnProcessedPO", "o5", {});
            row("search unprocessed, one found", "sp_Inv_SearchPOHeader_UnProcessedPO", "O8", {"PO8"});
            // As a LIKE wildcard "_" stands for any one character and would match each of these
            // numbers; as plain text it occurs in none.
            row("search: a wildcard is text", "sp_Inv_ListPOHeader_Search", "_", {});
            row("search: an apostrophe is text", "sp_Inv_ListPOHeader_Search", "'", {});
        }
    }
    void procedures()
    {
        QFETCH(QString, procedure);
        QFETCH(QString, user);
        QFETCH(QString, text);
        TESTDB_OPEN(db);
        // Seeded here and not through seedOrders, because U1 needs "20" as well as "19" for PO3 to
        // be listed, and PO40000 is not among the expected rows.
        const docfixture::Documents fx(db);
        docfixture::addForOrderFigures(db, fx);
        docfixture::addOrderKinds(db, fx);
        for (const auto &[who, location] : {std::pair{"U1", "19"}, std::pair{"U1", "20"}, std::pair{"U2", "20"}})
            testdb::insertRow(db, "tbInvUserLocation", {{"UserID", who}, {"LocationID", location}});
        Args args{user};
        // The argument count has to fit the procedure: the listings take the user alone, the
        // searches the user and the text.
        if (!text.isNull())
            args << text;
        const Rows rows = callProcedure(db, procedure, args);
        QTEST(numbers(rows), "expected");
        // The column names are read from a row, so cases expecting no rows can't check them. Their
        // order matters because the window's columns are addressed by position.
        if (!rows.isEmpty()) {
            const Row &first = rows.first();
            QStringList columns;
            for (int i = 0; i < first.columnCount(); ++i)
                columns << first.columnName(i);
            QCOMPARE(columns, QStringList({"RecordNumber", "Purchasing Dept.", "Supplier", "P.O. #", "Trans. Date",
                                           "Total Cost", "SupplierID", "R.I.V #", "Remarks", "Status"}));
            // Lists that end in PO8 also have one row's values checked, among them the date and
            // the cost as formatted text.
            const Row &last = rows.last();
            if (last.text("P.O. #") == QLatin1String("PO8"))
                QCOMPARE(QStringList({last.text("Purchasing Dept."), last.text("Supplier"), last.text("Trans. Date"),
                                      last.text("Total Cost"), last.text("R.I.V #"), last.text("Status")}),
                         QStringList({"Pharmacy", "Acme", "03/01/2026", "1234.50", "R-1", "B"}));
        }
    }

    // The search box's text is found in the order number as typed, letter
    // case aside: no wildcard, no escape, in all orders and unprocessed ones.
    void searchTakesTextLiterally_data() { literalsearch::addRows(); }
    void searchTakesTextLiterally()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        TESTDB_OPEN(db);
        testdb::insertRow(db, "tbInvUserLocation", {{"UserID", "U1"}, {"LocationID", "19"}});
        literalsearch::addOrders(db, 1, "19");
        for (const bool unprocessed : {false, true}) {
            // A search with text leads to sp_Inv_ListPOHeader_Search or, with chkClear ticked, to
            // sp_Inv_SearchPOHeader_UnProcessedPO. The same numbers are expected from both, so the
            // literal reading is checked in each statement.
            const purchasing::OrderListCall call =
                purchasing::chooseOrderList(ListState{true, text, {{"chkClear", unprocessed}}}, "U1");
            QStringList listed = numbers(db.query(purchasing::orderListSql(db, call.procedure), purchasing::orderListArgs(call)));
            std::reverse(listed.begin(), listed.end());   // newest first
            QCOMPARE(listed, found);
        }
    }

    // A box's click and an activation empty the search box; a button's
    // reload keeps it; Enter searches.
    void requestsOfTheWindow_data() { testdb::addEngineRows(); }
    void requestsOfTheWindow()
    {
        TESTDB_OPEN(db);
        seedOrders(db);
        QVERIFY(signInWith(db, {}));
        auto list = openList();
        QLineEdit *search = list->findChild<QLineEdit *>("txtSearchPO");
        QVERIFY(search);
        // The window opens with "CLEAR" ticked, so the first listing holds unprocessed orders
        // only: PO6 and PO5 are missing, and PO3 belongs to a location U1 does not keep.
        QVERIFY(list->check("chkClear")->isChecked());
        const QStringList unprocessed{"PO40000", "PO2", "PO1", "PO4", "PO7", "PO8"};
        QCOMPARE(listed(*list), unprocessed);
        search->setText("po4");
        // The click ticks "By PO #" but also empties the box, and without text that sort does not
        // count for unprocessed orders. The list therefore stays newest first.
        QTest::mouseClick(list->check("chkSort"), Qt::LeftButton);
        QCOMPARE(search->text(), QString());
        QCOMPARE(listed(*list), unprocessed);
        search->setText("po");
        pressEnter(search);
        QCOMPARE(listed(*list), unprocessed);  // neither cancelled, processed nor another location's
        search->setText("po4");
        pressEnter(search);
        QCOMPARE(listed(*list), QStringList({"PO40000", "PO4"}));
        // Refresh lists and does not search: "po4" stays in the box without narrowing the rows,
        // but its presence brings in the "By PO #" sort still ticked from before. Numbers sort as
        // text, so PO40000 comes between PO4 and PO7.
        list->button(Refresh)->click();
        QCOMPARE(search->text(), QStringLiteral("po4"));
        QCOMPARE(listed(*list), QStringList({"PO1", "PO2", "PO4", "PO40000", "PO7", "PO8"}));
        activate(list.get());
        QCOMPARE(search->text(), QString());
        QCOMPARE(listed(*list), unprocessed);
        // A search that finds nothing must also switch off the buttons that need a current row.
        search->setText("NOTHING");
        pressEnter(search);
        QVERIFY(!list->grid()->isEnabled());
        QVERIFY(!list->button(Edit)->isEnabled());
        QVERIFY(!list->button(Print)->isEnabled());
    }

    // Colours by status, the marker on the current row and "&Delete" by the
    // row's status (with the right); the cancelled legend at KRTA only.
    void coloursMarkerAndDelete_data() { testdb::addEngineRows(); }
    void coloursMarkerAndDelete()
    {
        TESTDB_OPEN(db);
        seedOrders(db);
        QVERIFY(signInWith(db, {"isPODelete"}));
        auto list = openList();
        // isVisibleTo asks whether the label would show along with its window, so the answer does
        // not hang on the window's own state.
        QVERIFY(!list->findChild<QLabel *>("lblLegend_3")->isVisibleTo(list.get()));
        QTest::mouseClick(list->check("chkClear"), Qt::LeftButton);  // all of them
        ListGrid *grid = list->grid();
        QCOMPARE(listed(*list), QStringList({"PO40000", "PO6", "PO5", "PO2", "PO1", "PO4", "PO7", "PO8"}));
        const QColor back(0, 255, 255), cancelled(255, 255, 0), processed(255, 0, 0), open(0, 255, 0);
        // In the order of the rows just listed: B, P, C, B, U, U, U, B. Row 0 is the heading, so
        // row r takes colour r - 1.
        const QList<QColor> colours{back, processed, cancelled, back, open, open, open, back};
        for (int r = 1; r <= colours.size(); ++r)
            QCOMPARE(grid->cellBackColor(r, 0), colours[r - 1]);
        QCOMPARE(grid->text(1, 0), QStringLiteral("-->"));
        // The current row is PO40000, a back order, so "&Delete" is off although U1 has the right.
        QVERIFY(!list->button(Delete)->isEnabled());
        // Row 5 is PO1, status "U". The marker must leave row 1 as it appears here, and the button
        // must follow the new row.
        grid->setCurrentCell(5, 2);
        QCOMPARE(grid->text(1, 0), QString());
        QCOMPARE(grid->text(5, 0), QStringLiteral("-->"));
        QVERIFY(list->button(Delete)->isEnabled());
        grid->setCurrentCell(4, 2);  // a back order
        QVERIFY(!list->button(Delete)->isEnabled());
        grid->setCurrentCell(3, 2);  // a cancelled order
        QVERIFY(!list->button(Delete)->isEnabled());
        grid->setCurrentCell(6, 2);
        QVERIFY(list->button(Delete)->isEnabled());
        signedin::signOut();

        QVERIFY(signedin::signIn(db, "U1", "pw"));
        modInventory::ClientName = "KRTA";
        // U1 was created with isPODelete, so the right is withdrawn after the sign-in and before
        // the second window opens.
        modInventory::Rights.isPODelete = false;
        auto krta = openList();
        QVERIFY(krta->findChild<QLabel *>("lblLegend_3")->isVisibleTo(krta.get()));
        QCOMPARE(krta->findChild<QLabel *>("lblLegend_3")->text(), QStringLiteral("Cancelled Purchase Order"));
        krta->check("chkClear")->click();
        krta->grid()->setCurrentCell(5, 2);  // a "U" order, without the right
        QVERIFY(!krta->button(Delete)->isEnabled());
    }

    // What the entry gets: "&Edit" the row's status and record (past 16
    // bits), or "U" and RePO with "FOR RE-PO"; "&New" afterwards RePO false;
    // an empty list opens nothing.
    void entryValues_data() { testdb::addEngineRows(); }
    void entryValues()
    {
        TESTDB_OPEN(db);
        seedOrders(db);
        QVERIFY(signInWith(db, {}));
        inv::registerForm("frmPODetails", [] { return new StandInEntry; });
        auto list = openList();
        QCOMPARE(list->grid()->text(1, 4), QStringLiteral("PO40000"));
        list->button(Edit)->click();
        QCOMPARE(entered.opened, 1);
        QCOMPARE(entered.status, QStringLiteral("B"));
        // Squeezed into 16 bits, 40,000 would arrive as -25,536.
        QCOMPARE(entered.record, 40000);
        QCOMPARE(entered.rePO, false);

        // "&Print": the row's order, short when asked, in a viewer that leaves the list usable.
        list->check("chkShort")->setChecked(true);
        list->button(Print)->click();
        QVERIFY(modInventory::CurrentReport);
        QVERIFY(modInventory::CurrentReport->name().endsWith("PO_Short.rpt", Qt::CaseInsensitive));
        // The report's parameter 2 carries the record number, not the order number shown in the
        // row.
        QCOMPARE(modInventory::CurrentReport->parameterValue(2).toInt(), 40000);
        QVERIFY(!QApplication::activeModalWidget());
        // The viewer is not modal and stays open by itself, so it is looked up among the top-level
        // windows and closed before the test goes on.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmReportViewer *>(w))
                w->close();
        list->check("chkShort")->setChecked(false);

        list->check("chkRePO")->click();
        QCOMPARE(listed(*list), QStringList({"PO2", "PO8"}));
        // Enter on the grid opens the current row as "&Edit" does. PO2 is a back order, but with
        // "FOR RE-PO" ticked the entry gets "U", the old order's record 2 and RePO true.
        pressEnter(list->grid());
        QCOMPARE(entered.opened, 2);
        QCOMPARE(entered.status, QStringLiteral("U"));
        QCOMPARE(entered.record, 2);
        QCOMPARE(entered.rePO, true);

        // "FOR RE-PO" is still ticked here, and a new order must carry neither its flag nor the
        // last record number.
        list->button(New)->click();
        QCOMPARE(entered.opened, 3);
        QCOMPARE(entered.status, QStringLiteral("U"));
        QCOMPARE(entered.record, 0);
        QCOMPARE(entered.rePO, false);

        // With no row found, Enter, a click, a double click and "&Edit" are tried in turn; the
        // count of openings has to stay at 3.
        list->searchBox()->setText("NOTHING");
        pressEnter(list->searchBox());
        QVERIFY(!list->grid()->isEnabled());
        pressEnter(list->grid());
        QTest::mouseClick(list->grid()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QTest::mouseDClick(list->grid()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        list->button(Edit)->click();
        QCOMPARE(entered.opened, 3);
        const QStringList log = [&] {
            QStringList lines;
            for (const Row &r : Conn().query("SELECT LogText FROM tbInvUserLog ORDER BY LogID"))
                lines << r.text("LogText");
            return lines;
        }();
        // The space at the end is part of the logged text; contains() compares whole lines, so it
        // has to stay.
        QVERIFY(log.contains("Open Purchase Order "));
        QVERIFY(log.contains("Click Edit PO : PO# = PO40000"));
        QVERIFY(log.contains("Click New PO"));
        QVERIFY(log.contains("Click Print PO : PO# = PO40000"));
    }

    // "&Delete": the order and its lines re-read in the delete's own
    // transaction, the three tables together, or nothing.
    void deleteOrder_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("change");   // made after the list was read
        QTest::addColumn<QString>("message");
        // The rows left in header, lines and free goods, in the order rowsOf() gives them.
        QTest::addColumn<QList<int>>("rowsAfter");
        const QString refused = "P.O. can not be cancelled because it has been processed.";
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "unprocessed order: gone from three tables")
                << 1 << "" << "" << QList<int>{0, 0, 0};
            // PO6 has one line and no free goods, so {1, 1, 0} means untouched.
            testdb::newEngineRow(engine, "processed order refused")
                << 6 << "" << refused << QList<int>{1, 1, 0};
            testdb::newEngineRow(engine, "line held by a receiving report refused")
                << 1 << "UPDATE tbInvPODetails SET OrderStatus = 'X' WHERE RecordNumber = 1 AND SequenceNumber = 2" << refused
                << QList<int>{1, 3, 1};
            testdb::newEngineRow(engine, "order processed since the list was read refused")
                << 1 << "UPDATE tbInvPOHeader SET OrderStatus = 'P' WHERE RecordNumber = 1" << refused
                << QList<int>{1, 3, 1};
            // With the table gone the delete fails part way, and the header and its three lines
            // must both still be there afterwards.
            testdb::newEngineRow(engine, "free goods failing: all three kept")
                << 1 << "DROP TABLE tbInvPOFree" << "" << QList<int>{1, 3, -1};
        }
    }
    void deleteOrder()
    {
        QFETCH(int, record);
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(QList<int>, rowsAfter);
        TESTDB_OPEN(db);
        const docfixture::Documents fx = seedOrders(db);
        QVERIFY(signInWith(db, {"isPODelete"}));
        // The table is dropped before the list opens, while the two updates wait until it has been
        // read, so that the window still holds the old status when the delete is asked for.
        const bool dropsFree = change.startsWith("DROP");
        if (dropsFree)
            db.exec(change);
        auto list = openList();
        // Unticks "CLEAR" to list all orders; otherwise the processed PO6 would have no row to
        // select.
        list->check("chkClear")->click();
        // Row 0 is the heading, so 0 can stand for "not found".
        int row = 0;
        for (int r = 1; r < list->grid()->rows(); ++r)
            if (list->grid()->text(r, 1).toInt() == record)
                row = r;
        QVERIFY(row > 0);
        list->grid()->setCurrentCell(row, 2);
        list->grid()->gridModel()->lineCount();  // read whole, so the change below meets no open read
        if (!change.isEmpty() && !dropsFree)
            db.exec(change);
        // Shows on the next reload: a refused delete reloads too.
        testdb::insertRow(db, "tbInvPOHeader", {{"RecordNumber", 90}, {"PONumber", "PO-0009"}, {"SupplierID", fx.supplierId},
                                                {"LocationID", fx.pharmacyId}, {"OrderStatus", "U"},
                                                {"OrderDate", QDateTime(QDate(2026, 2, 1), QTime(8, 0))}});
        testdb::MessageLog shown(QMessageBox::Yes);
        // Called directly and not by a click, so the request gets through whatever state the
        // button is in. The message log answers Yes to the question.
        list->optionClicked(Delete);
        QCOMPARE(shown.texts().first(), QStringLiteral("Are you sure you want to delete this record?"));
        QCOMPARE(rowsOf(record, !dropsFree), rowsAfter);
        QCOMPARE(rowsOf(fx.mixedOrder, !dropsFree), (QList<int>{1, 6, dropsFree ? -1 : 1}));  // its neighbour kept whole
        if (!message.isEmpty()) {
            // The refusal is the second message, after the question. value() gives an empty entry
            // if there was none, so the comparison fails instead of reading past the end.
            QCOMPARE(shown.texts().value(1), message);
            QCOMPARE(shown.shown.value(1).title, QStringLiteral("MESSAGE"));
        }
        if (!dropsFree)
            QVERIFY(listed(*list).contains("PO-0009"));
        const int logged = count("SELECT COUNT(*) FROM tbInvUserLog WHERE LogText LIKE 'Deleted PO : PO# = %'");
        // A header count of 0 means the order was deleted, and only then may the log hold a line
        // for it.
        const bool deleted = rowsAfter.first() == 0;
        QCOMPARE(logged, deleted ? 1 : 0);
    }
};

INV_TEST_MAIN(TestOrderList)
#include "tst_orderlist.moc"
