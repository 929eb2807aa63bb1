/*
 * Fills a test database with two locations, seven items and a few older documents, then drives the
 * inventory screens with simulated mouse and key events and hands back what they showed as plain
 * strings. A Day begins with signIn, which sets the main window that openList and openProducts
 * work through; the list from openList is then passed to requisition, order, receive, post,
 * correct or giveBack. Entries and pickers run modally, so a guard holding the steps has to be
 * waiting before the click that opens the window. The Seen structs are filled while the entry is
 * still up. Message boxes are answered by an Answers object, which the caller has to create and
 * keep alive.
 */
#include "common/hospitalday.h"

#include "app/documentlist.h"
#include "app/frmInvMain.h"
#include "app/frmReportViewerModal.h"
#include "app/maincommands.h"
#include "app/modInventory.h"
#include "app/startup.h"
#include "common/reporttexts.h"
#include "common/modal.h"
#include "common/testdb.h"
#include "common/waits.h"
#include "platform/db/connectionconfig.h"
#include "platform/forms/form.h"
#include "fororder/chartrows.h"
#include "fororder/frmGLCode.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "purchasing/frmListPO.h"
#include "purchasing/frmPODetails.h"
#include "purchasing/pocolumns.h"
#include "receiving/frmInvoiceList.h"
#include "receiving/frmPurchaseRecording.h"
#include "receiving/frmReturnToSupplier.h"
#include "receiving/receiptcolumns.h"
#include "receiving/rrsave.h"
#include "requisitions/frmListRIV.h"
#include "requisitions/frmRIVDetails.h"

#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using inv::Db;

namespace hospitalday {

namespace {

// Read once when the program starts, so the seeded dates built from it share one moment however
// long the run takes.
const QDateTime Now = QDateTime::currentDateTime();
const QDateTime Opening = QDateTime(QDate::currentDate().addDays(-40), QTime(8, 0));

// Costs are per pack while amc and onHand count pieces, so a cost has to be divided by packing
// before it is set against stock.
struct Item {
    const char *id, *name, *desc, *supplier;
    int packing;
    double cost, amc, onHand;
    bool ads;
};

const Item Items[] = {
    {"01001", "AMOXICILLIN", "500MG CAP", "7", 10, 120, 50, 20, false},
    {"01002", "PARACETAMOL", "500MG TAB", "7", 100, 50, 300, 100, false},
    {"01003", "GAUZE PAD", "4X4", "7", 12, 30, 24, 0, true},
    {"01004", "SYRINGE", "5ML", "8", 100, 350, 100, 50, false},
    {"01005", "COTTON ROLL", "400G", "7", 10, 15, 0, 30, false},
    {"01006", "VITAMIN C", "500MG TAB", "7", 100, 80, 0, 0, false},
    {"01007", "BETADINE", "60ML", "7", 10, 95, 10, 5, false},
};

// Puts an item on a location's shelf with a matching stock card line, so the balance on the card
// and OnHand agree from the start. An item with nothing on hand still gets its card line, with
// quantity 0.
void keep(Db &db, const QString &location, const Item &item, double onHand)
{
    // Consumption is written for the pharmacy alone. At the ward it is 0, whatever the item's amc
    // says.
    testdb::insertRow(db, QStringLiteral("tbInvent"),
                      {{"LocationID", location}, {"ItemID", item.id}, {"OnHand", onHand},
                       {"AveConsumption", location == Pharmacy ? item.amc : 0.0}, {"isADSStock", item.ads ? 1 : 0},
                       {"ADSStock", 0}, {"Markup_In", 20}, {"Markup_Out", 30}, {"ItemStatus", 0}});
    // The opening balance, counted: the stock card's first line.
    testdb::insertRow(db, QStringLiteral("tbInvStockCard"),
                      {{"LocationID", location}, {"ItemID", item.id}, {"TransDate", Opening}, {"Quantity", onHand},
                       {"RefNum", "COUNT"}, {"ItemType", "P"}, {"SummaryCode", "AD"}, {"Balance", onHand}});
}

// Stores a one-line requisition. The caller picks the record number, which ties the line to its
// header and must be unused, and also the running number, which has to stay at or below the
// counter seeded later.
void requisition(Db &db, int record, int number, const QString &location, const QString &user, const QDateTime &date,
                 const QString &item, double qty, double cost)
{
    testdb::insertRow(db, QStringLiteral("tbInvRIVHeader"),
                      {{"RecordNumber", record}, {"RIVNumber", requisitionNumber(number)}, {"RIVDate", date},
                       {"LocationID", location}, {"Requisitioner", user}, {"UserID", user}, {"Purpose", "WARD STOCK"}});
    // The item code doubles as the description, so a line from this helper can be told from one
    // that carries the item's name.
    testdb::insertRow(db, QStringLiteral("tbInvRIVDetails"),
                      {{"RecordNumber", record}, {"SequenceNumber", 1}, {"ItemID", item}, {"Qty", qty}, {"Packing", 10},
                       {"UnitCost", cost}, {"Description", item}});
}

// Stores a purchase order of supplier 7 dated ten days back. Header and lines have statuses of
// their own, which lets one order mix a received line with a cancelled one.
void order(Db &db, int record, const QString &number, const QString &location, const QString &status,
           const QList<std::tuple<QString, double, double, QString>> &lines)
{
    testdb::insertRow(db, QStringLiteral("tbInvPOHeader"),
                      {{"RecordNumber", record}, {"PONumber", number}, {"SupplierID", Supplier},
                       {"OrderDate", Now.addDays(-10)}, {"LocationID", location}, {"OrderStatus", status},
                       {"TotalCost", 0}, {"Remarks", "STANDING ORDER"}});
    // Raised before use, so the lines are numbered from 1 in the order given.
    int seq = 0;
    // The amount is packs times pack cost with no discount, so Amount and NetAmount are equal: 4
    // packs at 120 give 480 in both.
    for (const auto &[item, qty, cost, lineStatus] : lines)
        testdb::insertRow(db, QStringLiteral("tbInvPODetails"),
                          {{"RecordNumber", record}, {"SequenceNumber", ++seq}, {"PONumber", number}, {"ItemID", item},
                           {"Quantity", qty}, {"Packing", 10}, {"ListCost", cost}, {"Amount", qty * cost},
                           {"NetAmount", qty * cost}, {"LocationID", location}, {"OrderStatus", lineStatus}});
}

// Stores an unposted supplier document of one line, at the ward. The costs are worked back from
// the total, so qty must not be 0.
void pending(Db &db, int record, const QString &code, const QString &docNumber, const QString &item, double qty,
             double total)
{
    testdb::insertRow(db, QStringLiteral("tbInvRRHeader"),
                      {{"RecordNumber", record}, {"SummaryCode", code}, {"TransNum", docNumber}, {"LocationID", Ward},
                       {"SupplierID", Supplier}, {"TransDate", Now.addDays(-1)}, {"PONumber", ""}, {"PU_ID", 1}});
    // A total of 240 for 2 packs gives a list cost of 120 a pack and, with 10 pieces to the pack,
    // a net cost of 12 a piece.
    testdb::insertRow(db, QStringLiteral("tbInvRRDetails"),
                      {{"RecordNumber", record}, {"ItemID", item}, {"Quantity", qty}, {"Packing", 10},
                       {"ListCost", total / qty}, {"NetCost", total / qty / 10}, {"TotalNetCost", total}});
}

}  // namespace

// Year, dash, then the number padded with zeros to five digits: 52 in the year 2030 gives
// 2030-00052. The year is read at the time of the call.
QString requisitionNumber(int n)
{
    return QStringLiteral("%1-%2").arg(QDate::currentDate().year()).arg(n, 5, 10, QLatin1Char('0'));
}

// Lays down the fixture: settings and master tables first, then stock, users and the older
// documents. Apart from tbHospitalInfo nothing is emptied beforehand, so it expects a database
// that does not hold these rows yet.
void seed(Db &db)
{
    // Clears whatever settings row is there, so that the one inserted next is the single source of
    // the company settings.
    db.exec(QStringLiteral("DELETE FROM tbHospitalInfo"));
    // One month to deliver plus one month of safety stock is where the chart's factor of 2 AMC
    // comes from. The suppliers below repeat the same two values.
    testdb::insertRow(db, QStringLiteral("tbHospitalInfo"),
                      {{"Company", "GENERAL HOSPITAL"}, {"Address1", "1 MAIN ST"}, {"POMonthsToDeliver", 1}, {"SSL", 1},
                       {"MinimumOrAverage", 1}, {"VAT", 12}});
    db.exec(QStringLiteral("INSERT INTO tbInvLocation (LocationID, Location, Status, IsWareHouse, isDispensingArea, "
                           "AllowOrder, RRPrefix) VALUES ('10', 'PHARMACY', 'A', 1, 0, 1, 'RR'), "
                           "('20', 'WARD', 'A', 1, 0, 1, 'RW')"));
    db.exec(QStringLiteral("INSERT INTO tbInvSupplier (SupplierID, SupplierName, Status, POMonthsToDeliver, SSL) "
                           "VALUES ('7', 'ALPHA MEDICAL SUPPLY', 'A', 1, 1), ('8', 'BETA TRADING', 'A', 1, 1)"));
    db.exec(QStringLiteral("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES (1, 'BOX', 'A')"));
    db.exec(QStringLiteral("INSERT INTO tbInvEmployee (EmployeeID, LastName, FirstName, isInventoryStaff, Status) VALUES "
                           "('ACRUZ', 'DELA CRUZ', 'ANA', 1, 'A'), ('BSANTOS', 'SANTOS', 'BEN', 1, 'A')"));
    // Each item enters the master table and the pharmacy's stock together. The average cost is per
    // piece: 120 / 10 = 12 for the amoxicillin, 30 / 12 = 2.5 for the gauze.
    for (const Item &item : Items) {
        testdb::insertRow(db, QStringLiteral("tbInvMaster"),
                          {{"ItemID", item.id}, {"ItemName", item.name}, {"ItemDesc", item.desc},
                           {"SupplierID", item.supplier}, {"Packing", item.packing}, {"ListCost", item.cost},
                           {"AverageCost", item.cost / item.packing}, {"UnitOfMeasureID", 1}, {"ItemStatus", 0},
                           {"MarkupIn", 20}, {"MarkupOut", 30}});
        keep(db, Pharmacy, item, item.onHand);
    }
    // The ward keeps its own quantities, so the onHand of the table is not used here.
    keep(db, Ward, Items[0], 40);
    keep(db, Ward, Items[1], 300);

    // The rights named here decide which menu items openList finds enabled for this user. A screen
    // added to the day may need its right added to the list.
    testdb::createUser(db, User, Password, QStringLiteral("4"), UserName,
                       {"isRIV", "isRIVCreate", "isRIVEdit", "isPOTransaction", "isPOCreate", "isPOEdit", "isPU",
                        "isRRCreate", "isRREdit", "isRT", "isLocation", "isUpdateLocationTable", "isLocationIPM",
                        "isLocationOPM", "isStockCard"});
    // The second user gets no named rights; the account is there to own a requisition that is not
    // the day's own.
    testdb::createUser(db, QStringLiteral("BSANTOS"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("SANTOS, BEN"));
    db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES ('ACRUZ', '10'), ('ACRUZ', '20'), "
                           "('BSANTOS', '10')"));

    // Requisitions 50 and 51 were made earlier; the counter gives 52 next.
    requisition(db, 1, 50, Ward, User, Now.addDays(-1), QStringLiteral("01001"), 3, 120);
    // A fixed time of 00:05 keeps this requisition on today's date at whatever hour the test runs,
    // where the one before it is dated a day back.
    requisition(db, 2, 51, Pharmacy, QStringLiteral("BSANTOS"), QDateTime(QDate::currentDate(), QTime(0, 5)),
                QStringLiteral("01002"), 2, 50);
    // The last number has to match the highest requisition seeded above. Lower, and the day's
    // first requisition would be given a number already in use.
    testdb::insertRow(db, QStringLiteral("tbInvDocCounter"),
                      {{"DocKind", "RIV"}, {"LocationID", ""}, {"DocYear", QDate::currentDate().year()}, {"LastNumber", 51}});

    // Still open with a single line, and for the ward, so it should stay out of what the
    // pharmacy's receiving entry offers.
    order(db, 1, QStringLiteral("PO-W-0001"), Ward, QStringLiteral("U"), {{"01001", 4, 120, "U"}});
    order(db, 2, QStringLiteral("PO-P-0002"), Pharmacy, QStringLiteral("P"),
          {{"01005", 5, 15, "P"}, {"01002", 2, 50, "C"}});
    // Totals follow the item costs: 2 packs at 120 make 240, and 1 pack at 50 makes 50.
    pending(db, 1, QStringLiteral("PU"), QStringLiteral("SI-W-77"), QStringLiteral("01001"), 2, 240);
    pending(db, 2, QStringLiteral("RS"), QStringLiteral("CM-W-3"), QStringLiteral("01002"), 1, 50);
}

// ---- Gestures -------------------------------------------------------------

void click(QWidget *w)
{
    // Focus moves before the press, so the box being left handles its loss of focus before the
    // clicked control acts. Controls that do not take focus by click leave it where it was.
    if (w->focusPolicy() & Qt::ClickFocus)
        w->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(w, Qt::LeftButton);
}

// Typing replaces the old text in a line edit, because it is selected first. Other controls are
// typed into at their cursor. An empty text sends no keys, so the old content stays.
void typeInto(QWidget *box, const QString &text)
{
    box->setFocus(Qt::TabFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        edit->selectAll();
    QTest::keyClicks(box, text);
}

void press(QWidget *w, Qt::Key key, Qt::KeyboardModifiers modifiers) { QTest::keyClick(w, key, modifiers); }

void typeAndEnter(QWidget *box, const QString &text)
{
    typeInto(box, text);
    press(box, Qt::Key_Return);
}

namespace {
// Grid rows count from 1 below the heading, model rows from 0, so grid row 3 is model row 2.
// Columns are the same in both. The cell is scrolled into view first, since a rectangle outside
// the viewport could not be clicked.
QPoint cellCentre(QAbstractItemView *view, int row, int col)
{
    const QModelIndex index = view->model()->index(row - 1, col);
    view->scrollTo(index);
    return view->visualRect(index).center();
}
}  // namespace

void clickCell(QAbstractItemView *view, int row, int col)
{
    view->setFocus(Qt::MouseFocusReason);
    // The viewport gets the click because it is the widget that receives an item view's mouse
    // events, and visualRect is measured in its coordinates.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, row, col));
}

// Lives on the heap so that its address stays the same when the guard is moved, as the timer's
// handler holds a plain pointer to it. Being a QObject, it also serves as the context that drops
// the connection when it is destroyed.
struct NextModal::State : QObject {
    QByteArray className;
    std::function<void(QDialog *)> steps;
    QTimer timer;
    bool ran = false;
};

NextModal::NextModal(std::shared_ptr<State> state, std::source_location where) : state(std::move(state)), where(where) {}

// Ends the wait and reports a window that did not come. The failure is placed at the line that
// called whenModal, not here.
NextModal::~NextModal()
{
    // A guard that was moved from has no state and must not report anything.
    if (!state)
        return;
    state->timer.stop();
    // If the test has failed already, the missing window is probably a result of that, and a
    // second message would hide the first cause.
    if (!state->ran && !QTest::currentTestFailed())
        QTest::qFail(qPrintable(QStringLiteral("No %1 was shown").arg(QString::fromLatin1(state->className))),
                     where.file_name(), int(where.line()));
}

// Polls for the window with a timer, because the click that opens a modal dialog does not return
// until the dialog closes. The dialog's own event loop keeps the timer firing, and the steps run
// from there. The guard returned must outlive that click: destroying it stops the timer.
NextModal whenModal(const char *className, std::function<void(QDialog *)> steps, std::source_location where)
{
    auto state = std::make_shared<NextModal::State>();
    state->className = className;
    state->steps = std::move(steps);
    state->timer.setInterval(10);
    // The handler takes a raw pointer, as a shared one stored in the state's own timer connection
    // would keep the state alive for good.
    QObject::connect(&state->timer, &QTimer::timeout, state.get(), [s = state.get()] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Another modal window in front, or one not yet visible, is left alone and looked at again
        // 10 ms later.
        if (s->ran || !dialog || !dialog->inherits(s->className.constData()) || !dialog->isVisible())
            return;
        // Marked and stopped before the steps run, since they may spin the event loop themselves
        // and would otherwise be started a second time.
        s->ran = true;
        s->timer.stop();
        s->steps(dialog);
        // A failed check returns from the steps early and leaves the dialog open. Rejecting it
        // lets the click that opened it return, so the test can end instead of hanging.
        if (QTest::currentTestFailed() && dialog->isVisible())
            dialog->reject();
    });
    state->timer.start();
    return NextModal(std::move(state), where);
}

// Copies caption, texts and page count before closing the viewer. The Printout is captured by
// reference, so it has to outlive the returned guard.
NextModal readModalViewer(Printout &out, std::function<void()> whileShown, std::source_location where)
{
    return whenModal("frmReportViewerModal", [&out, whileShown](QDialog *dialog) {
        auto *viewer = static_cast<frmReportViewerModal *>(dialog);
        out.caption = viewer->windowTitle();
        // With no document in the viewer, the texts stay as they were and the page count is not
        // touched.
        if (const auto doc = viewer->CRViewer1->document()) {
            out.texts = testreport::documentTexts(*doc);
            out.pages = int(doc->pages.size());
        }
        if (whileShown)
            whileShown();
        // Closing the viewer is what lets the save that opened it carry on.
        dialog->close();
    }, where);
}

// Installs itself as the handler of message boxes. The handler keeps a pointer to this object, so
// it must not be copied or moved while in use.
Answers::Answers(QStringList yes) : yesTo(std::move(yes))
{
    inv::setMessageInterceptor([this](const inv::ShownMessage &m) {
        shown << m.text;
        // The whole text has to match a question in yesTo. A reworded question is therefore
        // answered No, and the step relying on it stops there.
        if (m.buttons & QMessageBox::Yes)
            return yesTo.contains(m.text) ? QMessageBox::Yes : QMessageBox::No;
        return QMessageBox::Ok;
    });
}

// Takes the handler out, as it points to the object now going away. An empty one is set, not the
// handler that was there before.
Answers::~Answers() { inv::setMessageInterceptor({}); }

// Hands over the texts and leaves the list empty, so a later call returns just the messages that
// came in between.
QStringList Answers::take() { return std::exchange(shown, {}); }

void backTo(QWidget *window)
{
    window->window()->activateWindow();
    testwait::active(window);
}

void altKey(QWidget *window, Qt::Key key)
{
    QWidget *keys = testwait::keysIn(window);
    // With no widget to take the keys in this window, nothing is pressed.
    if (!keys)
        return;
    QTest::keyClick(keys, key, Qt::AltModifier);
    testwait::buttonsReleased(window);  // a button clicked by its key shows its press first
}

// ---- The day --------------------------------------------------------------

void Day::snap(const QString &name) const
{
    // The hook is optional, and calling an empty std::function would throw.
    if (picture)
        picture(name);
}

// Points the program at the test database, then starts it as a user would. False means that
// start-up failed, no main window was found, or the splash stayed or the main window did not
// become active.
bool Day::signIn()
{
    inv::setConfiguredConnection(db.spec());
    // Set up before Main, which brings up the sign-in window and does not return until it is dealt
    // with.
    const NextModal signInWindow = whenModal("inv::SignInDialog", [this](QDialog *dialog) {
        typeInto(child<QLineEdit>(dialog, "txtUserID"), user);
        typeInto(child<QLineEdit>(dialog, "txtPassword"), password);
        click(child<QPushButton>(dialog, "cmdOK"));
    });
    if (!modInventory::Main())
        return false;
    // The main window is found among the visible top-level windows, as Main returns no pointer to
    // it.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<frmInvMain *>(w); m && m->isVisible())
            main = m;
    if (!main)
        return false;
    // The splash closes itself; then the main window is the one the user works in.
    const bool splashGone = testwait::waitFor([] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("frmWelcom") && w->isVisible())
                return false;
        return true;
    }, QStringLiteral("the splash to close"));
    // Made active explicitly, because focus and key events in the later steps depend on it.
    QApplication::setActiveWindow(main);
    return splashGone && QApplication::activeWindow() == main;
}

// Needs signIn to have set main. Returns null when the menu item is missing or disabled, or when
// the screen is not a visible document list, so a test can also use it to check that a user is
// kept out.
DocumentList *Day::openList(const char *menuItem, const char *screen, const char *role)
{
    QAction *item = main->menuAction(QLatin1String(menuItem));
    if (!item || !item->isEnabled())
        return nullptr;
    // The command is run by name and not by triggering the action, which is why its enabled state
    // is checked above.
    main->RunCommand(QLatin1String(menuItem));
    auto *list = qobject_cast<DocumentList *>(inv::form(QLatin1String(screen), QLatin1String(role)));
    return list && list->isVisible() ? list : nullptr;
}

QStringList Day::rows(const DocumentList *list, const QList<int> &columns, const QList<int> &numbers)
{
    return gridLines(list->grid(), columns, numbers);
}

void Day::option(DocumentList *list, int index) { click(list->button(index)); }

// Runs a whole entry from a list. The steps are handed over before "&New" is clicked, and the
// inner block ends the guard before the list is made active again.
void Day::throughNew(DocumentList *list, QWidget *entry, std::function<void()> steps)
{
    {
        const auto shown = testmodal::whenShown(entry, std::move(steps));
        option(list, 0);
    }
    backTo(list);
}

void Day::escapeOrPrint(QWidget *focus, QPushButton *save, bool keep, Printout &printout, const QString &name)
{
    // Nothing is saved or printed on this path, so the printout stays empty. A question about
    // leaving without saving is for the Answers object to settle.
    if (!keep) {
        press(focus, Qt::Key_Escape);
        return;
    }
    snap(name + QStringLiteral(" entry"));
    // Has to be waiting before the save is clicked. If the save brings up no viewer, the guard
    // fails the test as this method returns.
    const auto viewer = readModalViewer(printout, [&] { snap(name + QStringLiteral(" printed")); });
    click(save);
}

// Takes the first row whose trimmed text equals the one wanted, and selects it by a click so that
// the list reacts as it does to a user. Hidden rows are not passed over here, as they are in
// rowOf.
bool Day::selectRow(DocumentList *list, int col, const QString &text)
{
    inv::ListGrid *g = list->grid();
    for (int r = 1; r < g->rows(); ++r)
        if (g->text(r, col).trimmed() == text) {
            clickCell(g, r, col);
            return true;
        }
    return false;
}

// Reads either kind of grid into comparable strings. The view must be a GridEntry or a ListGrid,
// and columns must not be empty, since the first one decides whether a row counts.
QStringList gridLines(const QAbstractItemView *grid, const QList<int> &columns, const QList<int> &numbers)
{
    QStringList out;
    const auto *entry = qobject_cast<const inv::GridEntry *>(grid);
    const auto *list = qobject_cast<const inv::ListGrid *>(grid);
    const int rows = entry ? entry->Rows() : list->rows();
    for (int r = 1; r < rows; ++r) {
        QStringList cells;
        for (int c : columns) {
            const QString text = (entry ? entry->TextMatrix(r, c) : list->shownText(r, c)).trimmed();  // as the user sees it
            // Entries of numbers are column numbers, not positions in the list of columns. The
            // thousands comma goes before the conversion, so 1,200.0000 becomes 1200.
            cells << (numbers.contains(c) ? inv::CStr(inv::Val(QString(text).remove(QLatin1Char(',')))) : text);
        }
        if (!cells.first().isEmpty() && !(list && list->isRowHidden(r)))
            out << cells.join(QLatin1Char('|'));
    }
    return out;
}

namespace {

// The receiving entry's kept lines, read through its column table:
// code|packs|list cost|total|net|lot|expiry|back order|ADS (Y or N).
QStringList receivedLines(const inv::ListGrid &grid)
{
    QStringList out;
    for (int r = 1; r < grid.rows(); ++r) {
        // Reading through the column table keeps these strings in the same order even when the
        // grid's columns are moved.
        const receiving::ReceiptLine l = receiving::receiptColumns().read(grid, r);
        if (l.itemId.isEmpty() || grid.isRowHidden(r))
            continue;
        out << QStringList{l.itemId, inv::CStr(l.quantity), inv::CStr(l.listCost), inv::CStr(l.totalCost), inv::CStr(l.netCost),
                           l.lotNumber, inv::FormatDate(l.expiry), inv::CStr(l.backOrder), l.ads ? QStringLiteral("Y") : QStringLiteral("N")}
                   .join(QLatin1Char('|'));
    }
    return out;
}

// The chart's rows with something to order, and the ticked ones.
QStringList chartRows(const inv::ListGrid &g, bool tickedOnly)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r) {
        const QString packs = g.text(r, fororder::ColForOrder).trimmed();
        // A row counts as ticked by the star in ColTicked; without tickedOnly it is enough that
        // the packs to order are not blank.
        if (tickedOnly ? g.text(r, fororder::ColTicked) == QLatin1String("*") : !packs.isEmpty())
            out << QStringList{g.text(r, fororder::ColItemID).trimmed(), g.text(r, fororder::ColDescription).trimmed(),
                               packs}.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace

// Works two windows deep: the entry opens from the list, and the for-order chart opens from the
// entry. The justification also decides the ending, as an empty one leaves the entry by Escape and
// leaves the printout empty.
RequisitionSeen Day::requisition(DocumentList *list, const QStringList &ticks, const QString &justification)
{
    RequisitionSeen seen;
    auto *entry = static_cast<frmRIVDetails *>(inv::form(QStringLiteral("frmRIVDetails")));
    auto *chart = static_cast<frmGLCode *>(inv::form(QStringLiteral("frmGLCode")));
    const auto lineColumns = QList<int>{rivcol::ItemCode, rivcol::Description, rivcol::Packing, rivcol::Qty,
                                        rivcol::Price1, rivcol::Total};
    throughNew(list, entry, [&] {
        seen.numberOnOpen = entry->txtRIV->text();
        // Rows without an item code are not counted, so an entry that opens with a blank row gives
        // 0.
        seen.linesOnOpen = int(gridLines(entry->grid(), {rivcol::ItemCode}).size());
        seen.totalOnOpen = entry->lblTotal->text();
        {
            const auto ordering = testmodal::whenShown(chart, [&] {
                QTRY_VERIFY(!chart->FirstActivation);  // listed once it is active
                // Both readings come before the ticking below, so they show what the program
                // proposed and not what the test chose.
                seen.chart = chartRows(*chart->flexMSH, false);
                seen.tickedOnOpen = chartRows(*chart->flexMSH, true);
                // Codes that the chart does not list are passed over without a failure; they show
                // up as lines missing from the result. The click goes to ColTick, while the tick
                // itself is read from ColTicked.
                for (const QString &item : ticks)
                    for (int r = 1; r < chart->flexMSH->rows(); ++r)
                        if (chart->flexMSH->text(r, fororder::ColItemID).trimmed() == item)
                            clickCell(chart->flexMSH, r, fororder::ColTick);
                snap(QStringLiteral("for-order chart"));
                click(chart->cmdOrder);
            });
            // Opens the chart and returns after it has closed. By then the ordered rows are in the
            // entry's grid, so the lines are read after this block.
            click(entry->cmdAddGeneric);
        }
        seen.lines = gridLines(entry->grid(), lineColumns, {rivcol::Packing, rivcol::Qty, rivcol::Price1, rivcol::Total});
        seen.total = entry->lblTotal->text();
        if (!justification.isEmpty())
            typeInto(entry->txtRemarks, justification);
        escapeOrPrint(entry->grid(), entry->cmdPrint, !justification.isEmpty(), seen.printout, QStringLiteral("requisition"));
    });
    return seen;
}

namespace {

// Types into a grid cell as a person does: a click on it, the keys, Enter.
void typeIntoCell(inv::GridEntry *grid, int row, int col, const QString &text)
{
    clickCell(grid, row, col);
    // The keys go to the grid itself, not to an editor box. They are sent as Latin-1, so the text
    // has to stay within those characters.
    for (const QChar c : text)
        QTest::keyClick(grid, c.toLatin1());
    press(grid, Qt::Key_Return);
}

// Gives the first visible row with that text, or 0 for none. Row 0 is the heading, so callers can
// use the result directly as a condition.
int rowOf(const inv::ListGrid *g, int col, const QString &text)
{
    for (int r = 1; r < g->rows(); ++r)
        if (g->text(r, col).trimmed() == text && !g->isRowHidden(r))
            return r;
    return 0;
}

}  // namespace

// Builds an order from a requisition's lines and, with typed, adds a line and a free good by hand.
// It is saved and printed when typed is given or keep is true, otherwise left by Escape.
OrderSeen Day::order(DocumentList *list, const QString &riv, const std::optional<Typed> &typed, bool keep)
{
    namespace line = purchasing::line;
    namespace free = purchasing::freegoods;
    OrderSeen seen;
    auto *entry = static_cast<frmPODetails *>(inv::form(QStringLiteral("frmPODetails")));
    auto *picker = static_cast<frmListRIV *>(inv::form(QStringLiteral("frmListRIV")));
    throughNew(list, entry, [&] {
        seen.numberOnOpen = entry->txtPONumber->text();
        seen.linesOnOpen = int(gridLines(entry->grid(), {line::Code}).size());
        seen.manualOnOpen = entry->optManual->isChecked();
        // The mode and the supplier are set before "&Add Item", which then opens the requisition
        // picker.
        click(entry->optAutomatic);
        typeAndEnter(entry->txtSupplierCode, supplier);
        seen.supplierName = entry->lblSupplierName->text();
        {
            const auto picking = testmodal::whenShown(picker, [&] {
                inv::ListGrid *requisitions = picker->requisitions();
                for (int r = 1; r < requisitions->rows(); ++r)
                    seen.requisitionsOffered << requisitions->text(r, 0).trimmed();
                // When the requisition is not among those offered, no row is clicked and the
                // picker keeps its own selection.
                if (const int r = rowOf(requisitions, 0, riv))
                    clickCell(requisitions, r, 0);
                // Read after the click above, so these are the ticked lines of the requisition
                // just chosen.
                for (int r = 1; r < picker->lines()->Rows(); ++r)
                    if (picker->lines()->TextMatrix(r, frmListRIV::ColCheck) == QLatin1String("*"))
                        seen.offered << QStringList{picker->lines()->TextMatrix(r, frmListRIV::ColCode).trimmed(),
                                                    picker->lines()->TextMatrix(r, frmListRIV::ColForOrder).trimmed(),
                                                    picker->lines()->TextMatrix(r, frmListRIV::ColUnitCost).trimmed()}
                                            .join(QLatin1Char('|'));
                snap(QStringLiteral("requisition lines for the order"));
                click(picker->findChild<QPushButton *>(QStringLiteral("cmdOK")));
            });
            click(entry->cmdAdd);
        }
        backTo(entry);
        // A look at the first line names its requisition in the header.
        clickCell(entry->grid(), 1, line::Name);
        seen.riv = entry->txtRIV->text();
        const QList<int> columns{line::Code, line::RIV, line::Packing, line::Units, line::Cost, line::Total, line::NetTotal};
        if (typed) {
            click(entry->optManual);
            click(entry->cmdAdd);
            inv::GridEntry *g = entry->grid();
            // The last row, taken as the one "&Add Item" has just provided in manual mode; the
            // lines from the requisition stand above it.
            const int r = g->Rows() - 1;
            typeIntoCell(g, r, line::Code, typed->item);
            typeIntoCell(g, r, line::Units, typed->units);
            click(entry->cmdAddFree);
            typeIntoCell(entry->geFree, 1, free::Code, typed->freeItem);
            typeIntoCell(entry->geFree, 1, free::Quantity, typed->freeQuantity);
            typeIntoCell(entry->geFree, 1, free::UnitCost, typed->freeCost);
        }
        // Lines and totals are read here, after the typed additions and before saving, so they
        // cover both sources.
        seen.lines = gridLines(entry->grid(), columns, {line::Packing, line::Units, line::Cost, line::Total, line::NetTotal});
        seen.gross = entry->lblOrderTotal->text();
        seen.net = entry->lblNet->text();
        seen.freeGoods = gridLines(entry->geFree, {free::Code, free::Description, free::Quantity, free::UnitCost, free::TotalCost},
                                   {free::Quantity, free::UnitCost, free::TotalCost});
        seen.freeTotal = entry->lblFreeTotal->text();
        escapeOrPrint(entry->grid(), entry->cmdProcess, typed.has_value() || keep, seen.printout, QStringLiteral("order"));
    });
    return seen;
}

// Receives a delivery against an order: header, order picker, one update for each delivered line,
// removal of the rest, then save. The lines and the total are read just before the save.
ReceiptSeen Day::receive(DocumentList *list, const QString &invoice, const QString &orderNumber,
                         const QList<Delivered> &delivered, bool keep)
{
    namespace col = receiving::col;
    ReceiptSeen seen;
    auto *entry = static_cast<frmPurchaseRecording *>(inv::form(QStringLiteral("frmPurchaseRecording")));
    auto *picker = static_cast<frmListPO *>(inv::form(QStringLiteral("frmListPO")));
    throughNew(list, entry, [&] {
        // Two rows mean the heading and one blank line. The transaction frame is expected to be
        // disabled until the type has been confirmed.
        seen.openedClean = entry->fraCaption->isVisible() && entry->cboTransType->isEnabled() &&
                           !entry->fraTrans->isEnabled() && entry->grdDetails->rows() == 2 &&
                           entry->grdDetails->text(1, col::Item).isEmpty() && entry->txtSupplierCode->text().isEmpty() &&
                           entry->txtDocNum->text().isEmpty() && !entry->isCorrection();
        click(entry->cmdConfirm);
        typeAndEnter(entry->txtSupplierCode, supplier);
        seen.supplierName = entry->txtSupplierName->text();
        // Leaving here fills just openedClean and supplierName; the other fields keep their
        // defaults.
        if (!keep) {
            press(entry->txtDocNum, Qt::Key_Escape);
            return;
        }
        typeAndEnter(entry->txtDocNum, invoice);
        {
            const auto picking = testmodal::whenShown(picker, [&] {
                seen.ordersOffered = gridLines(picker->flexMSHList, {0});
                if (const int r = rowOf(picker->flexMSHList, 0, orderNumber))
                    clickCell(picker->flexMSHList, r, 0);
                // A click toggles the box, so it is clicked only when it is off.
                if (!picker->chkAll->isChecked())
                    click(picker->chkAll);
                click(picker->cmdOK);
            });
            press(entry->txtPONumber, Qt::Key_F3);
        }
        backTo(entry);
        // Read again after the picker has closed, to show whether picking an order kept the
        // invoice number typed before.
        seen.invoiceAfterOrder = entry->txtDocNum->text();
        seen.orderNumber = entry->txtPONumber->text();
        seen.ordered = gridLines(entry->grdDetails, {col::Item, col::Quantity, col::ListCost}, {col::Quantity, col::ListCost});
        for (const Delivered &d : delivered) {
            // An item that is not on the order is skipped, and a test notices it by its absence
            // from lines.
            const int r = rowOf(entry->grdDetails, col::Item, d.item);
            if (!r)
                continue;
            clickCell(entry->grdDetails, r, col::Name);
            typeInto(entry->txtWithdraw, d.packs);
            typeInto(entry->txtLotNumber, d.lot);
            // Typed as bare digits, month first: 31 December 2030 goes in as 12312030. An invalid
            // date gives an empty text, and the box then keeps what it had.
            typeInto(entry->txtExpiration, d.expiry.toString(QStringLiteral("MMddyyyy")));
            // The box counts only where the screen shows it, and is clicked only to change its
            // state.
            if (entry->chkAdS->isVisible() && entry->chkAdS->isChecked() != d.ads)
                click(entry->chkAdS);
            click(entry->cmdOK);
        }
        // The order's lines not in this delivery are taken off the report.
        for (int r = 1; r < entry->grdDetails->rows(); ++r) {
            const QString item = entry->grdDetails->text(r, col::Item);
            // Blank and hidden rows are passed over along with the delivered items, so the delete
            // button is pressed for real order lines alone.
            if (item.isEmpty() || entry->grdDetails->isRowHidden(r) ||
                std::any_of(delivered.begin(), delivered.end(), [&](const Delivered &d) { return d.item == item; }))
                continue;
            clickCell(entry->grdDetails, r, col::Name);
            click(entry->cmdDelete);
        }
        seen.lines = receivedLines(*entry->grdDetails);
        seen.grandTotal = entry->txtTotalCounter->text().trimmed();
        snap(QStringLiteral("receiving entry ") + invoice);
        click(entry->cmdSave);
    });
    return seen;
}

void Day::post(DocumentList *list, const QString &number)
{
    // The two numbers differ in meaning: here 3 is the column with the document number, below it
    // is the fourth button of the row, counted from 0.
    selectRow(list, 3, number);
    option(list, 3);
    backTo(list);
}

namespace {

// In the supplier-document picker: the document of that record, or the line of that item.
void chooseDocument(qint32 record)
{
    auto *p = static_cast<frmInvoiceList *>(inv::form(QStringLiteral("frmInvoiceList")));
    auto *documents = child<inv::ListGrid>(p, "flexMSHInvoice");
    // Compares record numbers as numbers, read from column 5 of the picker, so the way the cell is
    // formatted does not matter.
    for (int r = 1; r < documents->rows(); ++r)
        if (qint32(inv::Val(documents->text(r, 5))) == record)
            clickCell(documents, r, 0);
    click(child<QPushButton>(p, "cmdSelect"));
}

void chooseDocumentLine(const QString &item)
{
    auto *p = static_cast<frmInvoiceList *>(inv::form(QStringLiteral("frmInvoiceList")));
    auto *lines = child<inv::ListGrid>(p, "flexInvDetails");
    // The same picker as for documents, but here the line grid is used, with the item code in
    // column 3.
    if (const int r = rowOf(lines, 3, item))
        clickCell(lines, r, 0);
    click(child<QPushButton>(p, "cmdSelect"));
}

// Opens the supplier-document picker from `screen` by `button` and runs `steps` in it.
void throughDocuments(QWidget *screen, QPushButton *button, const std::function<void()> &steps)
{
    {
        // The picker's steps are set before the button is pressed, and the block ends before the
        // screen is made active again, as in throughNew.
        const auto picking = testmodal::whenShown(inv::form(QStringLiteral("frmInvoiceList")), steps);
        click(button);
    }
    backTo(screen);
}

}  // namespace

// Corrects one line of an earlier receipt. The picker is used twice, first for the document and
// then for the line, because the line can be chosen only once the document is known. Just
// openedClean, supplierName, invoiceAfterOrder, orderNumber, lines and grandTotal are filled.
ReceiptSeen Day::correct(DocumentList *list, qint32 record, const QString &item, const QString &packs)
{
    namespace col = receiving::col;
    ReceiptSeen seen;
    auto *entry = static_cast<frmPurchaseRecording *>(inv::form(QStringLiteral("frmPurchaseRecording")));
    throughNew(list, entry, [&] {
        seen.openedClean = entry->fraCaption->isVisible() && entry->grdDetails->text(1, col::Item).isEmpty() &&
                           entry->txtDocNum->text().isEmpty() && !entry->isCorrection();
        click(entry->cmdConfirm);
        typeAndEnter(entry->txtSupplierCode, supplier);
        seen.supplierName = entry->txtSupplierName->text();
        throughDocuments(entry, entry->cmdInvoice, [&] { chooseDocument(record); });
        seen.invoiceAfterOrder = entry->txtDocNum->text();
        seen.orderNumber = entry->txtPONumber->text();
        throughDocuments(entry, entry->cmdCode, [&] { chooseDocumentLine(item); });
        typeInto(entry->txtWithdraw, packs);
        // Sent while the focus is still in the quantity box, so the update has to work without
        // that box being left first. In receive the button is clicked, which may move the focus.
        altKey(entry, Qt::Key_U);
        seen.lines = receivedLines(*entry->grdDetails);
        seen.grandTotal = entry->txtTotalCounter->text().trimmed();
        snap(QStringLiteral("correction entry"));
        click(entry->cmdSave);
    });
    return seen;
}

// Returns goods from a supplier's invoice, counted in pieces where receive and correct take packs.
// Without keep it stops after the line is picked, so received is filled but lines stays empty.
ReturnSeen Day::giveBack(DocumentList *list, const QString &cm, qint32 record, const QString &item, const QString &pieces,
                         bool keep)
{
    ReturnSeen seen;
    auto *entry = static_cast<frmReturnToSupplier *>(inv::form(QStringLiteral("frmReturnToSupplier")));
    throughNew(list, entry, [&] {
        seen.openedClean = entry->txtSupplierCode->text().isEmpty() && entry->txtDocNum->text().isEmpty() &&
                           entry->txtInvNum->text().isEmpty() && entry->grdDetails->rows() == 2 &&
                           entry->cmdInvoice->isEnabled();
        // The CM number is typed only for a return that will be saved.
        if (keep)
            typeInto(entry->txtDocNum, cm);
        typeAndEnter(entry->txtSupplierCode, supplier);
        seen.supplierName = entry->txtSupplierName->text();
        throughDocuments(entry, entry->cmdInvoice, [&] { chooseDocument(record); });
        seen.invoice = entry->txtInvNum->text();
        throughDocuments(entry, entry->cmdItem, [&] { chooseDocumentLine(item); });
        seen.received = entry->lblReceived->text();
        if (!keep) {
            press(entry->txtWithdraw, Qt::Key_Escape);
            return;
        }
        typeInto(entry->txtWithdraw, pieces);
        altKey(entry, Qt::Key_O);
        // The columns are put in the order the result promises, which is not the grid's: pieces
        // come from column 3 and the unit cost from column 2.
        seen.lines = gridLines(entry->grdDetails, {0, 3, 2, 4, 6}, {3, 2, 4});
        snap(QStringLiteral("return entry"));
        altKey(entry, Qt::Key_S);
    });
    return seen;
}

// Needs main from signIn. Unlike openList it does not look at the menu item's state first; a
// screen that did not open gives null.
QWidget *Day::openProducts()
{
    main->RunCommand(QStringLiteral("mnuDeptProductTable"));
    QWidget *screen = inv::form(QStringLiteral("frmBuildProductDept"));
    return screen && screen->isVisible() ? screen : nullptr;
}

bool Day::editProduct(QWidget *screen, const QString &item)
{
    auto *listing = child<inv::ListGrid>(screen, "grdListing");
    // A hidden or missing item gives 0, and the method then returns false without clicking
    // anything.
    const int r = rowOf(listing, 0, item);
    if (!r)
        return false;
    clickCell(listing, r, 0);
    click(child<QPushButton>(screen, "cmdOptions_1"));
    return true;
}

void Day::saveProduct(QWidget *screen, const QString &minimumStock)
{
    auto *box = child<QLineEdit>(screen, "txtMinimumStockLevel");
    typeInto(box, minimumStock);
    // Tab leaves the box before "&Save" is clicked, so whatever the screen does on leaving it
    // happens first.
    press(box, Qt::Key_Tab);
    click(child<QPushButton>(screen, "cmdSave"));
}

}  // namespace hospitalday
