// Every receiving screen as the clerk meets it, opened from the main
// window's menu (the advance posting list, which no menu opens, in a child
// window of its own) and driven by clicks and keys on its own widgets, each
// opened twice in one run: the first opening left in the middle of its work,
// the second starting clean and going its main road to the end. The
// receiving list and its entry (new, edited, a correction), the return list
// and its entry, the invoice print and its document picker, the receiving
// report print, and the advance posting list; both engines.

#include "app/frmInvMain.h"
#include "app/frmReportViewer.h"
#include "app/mainmenu.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/commandrights.h"
#include "common/hospitalday.h"
#include "common/modal.h"
#include "common/orderseed.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/linearea.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/report/report.h"
#include "platform/report/reportoutput.h"
#include "purchasing/frmListPO.h"
#include "receiving/frmAdvanceRRHeader.h"
#include "receiving/frmInvoiceList.h"
#include "receiving/frmPrintInvoice.h"
#include "receiving/frmPurchaseRecording.h"
#include "receiving/frmRRHeader.h"
#include "receiving/frmReturnToSupplier.h"
#include "receiving/postingprompts.h"
#include "receiving/rrposting.h"
#include "receiving/receiptcolumns.h"
#include "receiving/rrsave.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <functional>
#include <source_location>

using namespace inv;
using modInventory::Conn;
namespace col = receiving::col;

namespace {

const QDateTime Now(QDate::currentDate(), QTime(10, 30, 15));
const QString PostQuestion = QStringLiteral(
    "Please make sure that all information in this transaction are correct before posting. You can no longer edit this "
    "transaction after it has been posted. Proceed ?");
const QString PrintQuestion = QStringLiteral("Do you want to print Receiving Report?");
const QString ExitQuestion = QStringLiteral("Are you sure you want to exit without saving?");

// Answers every message box as the clerk does: Yes to the questions named,
// No to any other question, OK to the rest; keeps what was shown.
struct Clerk {
    QStringList yesTo;
    QList<ShownMessage> shown;
    explicit Clerk(QStringList yes = {}) : yesTo(std::move(yes))
    {
        setMessageInterceptor([this](const ShownMessage &m) {
            shown << m;
            if (m.buttons & QMessageBox::Yes)
                return yesTo.contains(m.text) ? QMessageBox::Yes : QMessageBox::No;
            return QMessageBox::Ok;
        });
    }
    ~Clerk() { setMessageInterceptor({}); }
    QStringList texts() const
    {
        QStringList t;
        for (const ShownMessage &m : shown)
            t << m.text;
        return t;
    }
};

receiving::PostingContext context() { return {"U1"}; }

receiving::ReceiptLine receiptLine(const QString &item, double packs, double listCost)
{
    receiving::ReceiptLine line;
    line.itemId = item;
    line.listCost = listCost;
    line.packing = 10;
    line.quantity = packs;
    const double total = packs * listCost;
    line.totalCost = roundToScale(total, 4);
    line.netCost = roundToScale(total / (packs * 10), 4);
    return line;
}

// A receiving report of supplier `supplier` at location `location`, saved
// through the receiving save and posted unless `pending`.
qint32 receipt(const QString &invoice, const QString &poNumber, const QList<receiving::ReceiptLine> &lines, const QString &supplier = "7",
               bool pending = false, const QString &location = "10", const QString &user = "U1")
{
    receiving::Receipt r;
    r.locationId = location;
    r.supplierCode = supplier;
    r.docNum = invoice;
    r.poNumber = poNumber;
    r.puId = 1;
    r.transDate = Now.addDays(-3);
    for (const receiving::ReceiptLine &l : lines)
        r.lines << l;
    receiving::saveReceipt(Conn(), r, {user});
    if (!pending && receiving::postDocument(Conn(), r.recordNumber, {user}) != receiving::PostOutcome::Posted)
        return 0;
    return r.recordNumber;
}

// Two locations (10 the user's, 20 another's), suppliers 7 and 8, the
// regular purchase (received against an order) and free goods, items 10001
// (a kit), 10002 and 10003 (packing 10, 30 pieces on hand at 10), order
// PO-1 of supplier 7 (10001: 10 packs at 50; 10002: 5 at 20; invoice SI-9
// recorded on it), posted reports of supplier 7: INV-1 twice (record r1:
// 6 packs of 10001 at 50; record r2: 2 packs of 10002 at 12,345.6789), and
// pending ones: INV-P of supplier 8 at 10 and INV-X at 20.
struct Fixture {
    qint32 order = 0, r1 = 0, r2 = 0, pending = 0, elsewhere = 0;
};

Fixture setUp(Db &db)
{
    Fixture f;
    db.exec("INSERT INTO tbInvLocation (LocationID, Location, Status, IsWareHouse, isDispensingArea, RRPrefix, InventoryType) "
            "VALUES ('10', 'PHARMACY', 'A', 1, 0, 'RR', ''), ('20', 'WARD', 'A', 0, 1, 'WD', '')");
    db.exec("INSERT INTO tbInvSupplier (SupplierID, SupplierName, Status) VALUES ('7', 'ACME', 'A'), ('8', 'BETA', 'A')");
    db.exec("INSERT INTO tbInvTerms (TermsID, Terms, NoDays, Status) VALUES (2, '30 DAYS', 30, 'A')");
    db.exec("INSERT INTO tbInvEmployee (EmployeeID, LastName, FirstName, isInventoryStaff) VALUES ('E1', 'CRUZ', 'ANA', 1)");
    db.exec("INSERT INTO tbInvKit (KitID, Kit, Active) VALUES ('1', 'IV SET', 'A')");
    testdb::insertRow(db, "tbHospitalInfo", {{"Company", "H"}, {"VAT", 12}});
    for (const char *id : {"10001", "10002", "10003"}) {
        testdb::insertRow(db, "tbInvMaster", {{"ItemID", id}, {"ItemName", QString("ITEM ") + id}, {"ItemDesc", "TAB"},
                                              {"Packing", 10}, {"ListCost", 5}, {"AverageCost", 0.4}, {"WithLotNumber", 0}});
        for (const char *location : {"10", "20"})
            testdb::insertRow(db, "tbInvent", {{"LocationID", location}, {"ItemID", id}, {"OnHand", 30}, {"ADSStock", 0},
                                               {"Markup_In", 20}, {"Markup_Out", 30}});
    }
    db.exec("UPDATE tbInvMaster SET KitID = '1' WHERE ItemID = '10001'");
    if (!signedin::signInTestUser(db)) {
        QTest::qFail("sign-in failed", __FILE__, __LINE__);
        return f;
    }
    commandrights::hold({"isPU", "isRT", "isPrintInv", "isPrintRR"});
    testdb::insertRow(Conn(), "tbInvUserLocation", {{"UserID", "U1"}, {"LocationID", "10"}});
    modInventory::DefaultLocation = "10";
    modInventory::InventoryTypeAccess = "A";
    modInventory::ServerDate = Now;
    modInventory::HospitalName = "ST. TEST HOSPITAL";
    f.order = orderseed::saveOrder("PO-1", "7", "10", "E1", {{"10001", "10", "50"}, {"10002", "5", "20"}});
    f.r1 = receipt("INV-1", "PO-OLD1", {receiptLine("10001", 6, 50)});
    f.r2 = receipt("INV-1", "PO-OLD2", {receiptLine("10002", 2, 12345.6789)});
    f.pending = receipt("INV-P", "", {receiptLine("10002", 3, 20)}, "8", true);
    testdb::giveLocations(Conn(), "E1", {"20"});  // the ward's own clerk
    f.elsewhere = receipt("INV-X", "", {receiptLine("10003", 1, 20)}, "7", true, "20", "E1");
    return f;
}

// The fixture and the main window, shown, as the clerk finds them.
struct Desk {
    Fixture f;
    frmInvMain main;
    explicit Desk(Db &db) : f(setUp(db))
    {
        main.show();
        if (!QTest::qWaitForWindowExposed(&main, testwait::CeilingMs))
            QTest::qFail("The main window was not shown", __FILE__, __LINE__);
    }
};

double onHand(const QString &item, const QString &location = "10")
{
    return Conn().scalar("SELECT OnHand FROM tbInvent WHERE ItemID = ? AND LocationID = ?", {item, location}).toDouble();
}

// Back in `screen` once a dialog it opened has closed: active again, as the
// window manager makes it.
void backTo(QWidget *screen)
{
    screen->window()->activateWindow();
    QApplication::setActiveWindow(screen->window());
    if (!QTest::qWaitForWindowActive(screen->window(), testwait::CeilingMs))
        QTest::qFail("The screen did not become active again", __FILE__, __LINE__);
}

// `open` opens `dialog` from `screen`; `steps` run in it; then the screen
// is active again.
void throughDialog(QWidget *screen, QWidget *dialog, std::function<void()> steps, const std::function<void()> &open,
                   std::source_location where = std::source_location::current())
{
    {
        const auto shown = testmodal::whenShown(dialog, std::move(steps), where);
        open();
    }
    backTo(screen);
}

// A click into the box, its text selected and typed over.
void typeInto(QLineEdit *box, const QString &text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

// The same, then Enter.
void typeAndEnter(QLineEdit *box, const QString &text)
{
    typeInto(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Where a key typed in `window` goes: its focus widget.
QWidget *keyTarget(QWidget *window)
{
    QWidget *focus = QApplication::focusWidget();
    return focus && focus->window() == window->window() ? focus : window;
}

void pressKey(QWidget *window, Qt::Key key) { QTest::keyClick(keyTarget(window), key); }

using hospitalday::altKey;

// The row of `grid` whose column `column` holds `text` made current, as a click on it; 0 when none.
int chooseRow(ListGrid *grid, int column, const QString &text, int recordColumn = -1, qint32 record = 0)
{
    for (int r = 1; r < grid->rows(); ++r)
        if (grid->text(r, column) == text && (recordColumn < 0 || grid->text(r, recordColumn).toInt() == record)) {
            grid->setCurrentCell(r, std::min(1, grid->cols() - 1));
            return r;
        }
    return 0;
}

frmPurchaseRecording *entryScreen() { return static_cast<frmPurchaseRecording *>(inv::form("frmPurchaseRecording")); }
frmListPO *orderPicker() { return static_cast<frmListPO *>(inv::form("frmListPO")); }
frmInvoiceList *documentPicker() { return static_cast<frmInvoiceList *>(inv::form("frmInvoiceList")); }

// In the order picker: the order of that number chosen.
void chooseOrder(const QString &number)
{
    frmListPO *p = orderPicker();
    QVERIFY(chooseRow(p->findChild<ListGrid *>("flexMSHList"), 0, number) > 0);
    QTest::mouseClick(p->findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
}

// In the order picker's line mode: the line of the item chosen.
void chooseOrderLine(const QString &item)
{
    frmListPO *p = orderPicker();
    QVERIFY(chooseRow(p->findChild<ListGrid *>("flexMSHDetails"), 3, item) > 0);
    QTest::mouseClick(p->findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
}

// In the document picker: the document of that number and record, then
// (when given) the line of the item.
void chooseDocument(const QString &number, qint32 record, const QString &item = {})
{
    frmInvoiceList *p = documentPicker();
    if (!number.isEmpty())
        QVERIFY(chooseRow(p->findChild<ListGrid *>("flexMSHInvoice"), 0, number, 5, record) > 0);
    if (!item.isEmpty())
        QVERIFY(chooseRow(p->findChild<ListGrid *>("flexInvDetails"), 3, item) > 0);
    QTest::mouseClick(p->findChild<QPushButton *>("cmdSelect"), Qt::LeftButton);
}

// The latest report of the number as stored: supplier, order, correction
// mark, and each line's item, quantity, net cost and total.
QStringList storedReport(const QString &invoice)
{
    const Row h = Conn().queryRow("SELECT RecordNumber, SupplierID, PONumber, CorrectionEntry FROM tbInvRRHeader "
                                  "WHERE TransNum = ? AND SummaryCode = 'PU' ORDER BY RecordNumber DESC LIMIT 1",
                                  {invoice});
    if (h.columnCount() == 0)
        return {};
    QStringList out{h.text("SupplierID"), h.text("PONumber"), QString::number(h.integer("CorrectionEntry"))};
    for (const Row &l : Conn().query("SELECT ItemID, Quantity, NetCost, TotalNetCost FROM tbInvRRDetails WHERE RecordNumber = ? "
                                     "ORDER BY LineNumber",
                                     {h.integer("RecordNumber")}))
        out << QString("%1 %2 %3 %4").arg(l.text("ItemID")).arg(l.number("Quantity")).arg(l.number("NetCost")).arg(l.number("TotalNetCost"));
    return out;
}

// The texts of every page of the report last opened that do not fit the
// place they are printed in (they print cut).
QStringList cutTexts(Db &db)
{
    QStringList cut;
    const auto doc = modInventory::CurrentReport->fill(db);
    for (int p = 0; p < doc->pages.size(); ++p)
        for (const report::Item &i : report::pageItems(*doc, p))
            if (i.kind == report::Item::Text && !report::fitsOnOneLine(doc->fonts.at(i.font), i.text, i.rect.width()))
                cut << i.text;
    return cut;
}

// The texts printed on every page of the report last opened.
QStringList printedTexts(Db &db)
{
    QStringList texts;
    const auto doc = modInventory::CurrentReport->fill(db);
    for (int p = 0; p < doc->pages.size(); ++p)
        for (const report::Item &i : report::pageItems(*doc, p))
            if (i.kind == report::Item::Text)
                texts << i.text;
    return texts;
}

// The report viewer open in the main window; null when none is.
frmReportViewer *openViewer(frmInvMain &main)
{
    for (QMdiSubWindow *sub : main.mdiArea()->subWindowList())
        if (auto *v = qobject_cast<frmReportViewer *>(sub->widget()); v && sub->isVisible())
            return v;
    return nullptr;
}

// On the entry, from Confirm: supplier 7 looked up by Enter, the invoice
// typed, and the order taken by F3, "Include all items?" ticked when asked.
void takeOrder(frmPurchaseRecording *e, const QString &invoice, const QString &order, bool allLines)
{
    QTest::mouseClick(e->cmdConfirm, Qt::LeftButton);
    typeAndEnter(e->txtSupplierCode, "7");
    typeAndEnter(e->txtDocNum, invoice);
    throughDialog(
        e, orderPicker(),
        [&] {
            if (allLines)
                QTest::mouseClick(orderPicker()->chkAll, Qt::LeftButton);
            chooseOrder(order);
        },
        [&] { pressKey(e, Qt::Key_F3); });
}

// The refusal of a receipt line whose item the location does not keep:
// the item by its code and name, and the menu item that adds it there.
QString notKeptText(const QString &item, const QString &location)
{
    return QStringLiteral("%2 does not keep %1. Add the product to %2 through \"%3\" first.")
        .arg(item, location, QLatin1String(mainmenu::findItem("mnuDeptProductTable")->caption));
}

// An order's line received in part through the receiving save and posted:
// `packs` of it, on a report of its own.
qint32 receivePart(qint32 order, const QString &poNumber, const QString &item, double packs, double listCost)
{
    receiving::Receipt r;
    r.locationId = "10";
    r.supplierCode = "7";
    r.docNum = "INV-FIRST";
    r.poNumber = poNumber;
    r.poRecordNumber = order;
    r.puId = 1;
    r.transDate = Now.addDays(-3);
    receiving::ReceiptLine l = receiptLine(item, packs, listCost);
    l.kind = LineKind::Regular;
    l.poRecordNumber = order;
    l.poSequence = 1;
    l.poNumber = poNumber;
    r.lines << l;
    receiving::saveReceipt(Conn(), r, context());
    return receiving::postDocument(Conn(), r.recordNumber, context()) == receiving::PostOutcome::Posted ? r.recordNumber : 0;
}

// The screen as a new report opens: only the type, the manual box,
// Confirm and Exit; nothing of an earlier opening.
void checkOpensClean(frmPurchaseRecording *e)
{
    QCOMPARE(e->windowTitle(), QString("Receiving Stock Entry"));
    QVERIFY(!e->fraCaption->isHidden() && !e->chkManual->isHidden() && !e->chkManual->isChecked());
    for (QWidget *w : {static_cast<QWidget *>(e->cboTransType), static_cast<QWidget *>(e->cmdConfirm),
                       static_cast<QWidget *>(e->chkManual), static_cast<QWidget *>(e->cmdExit)})
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    for (QWidget *w : {static_cast<QWidget *>(e->fraTrans), static_cast<QWidget *>(e->fraItem), e->fraButton2,
                       static_cast<QWidget *>(e->grdDetails)})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QCOMPARE(e->grdDetails->rows(), 2);
    QCOMPARE(e->grdDetails->text(1, col::Item), QString());
    for (QLineEdit *b : {e->txtSupplierCode, e->txtSupplierName, e->txtDocNum, e->txtPONumber, e->txtRIV, e->txtReq,
                         e->txtRemarks, e->txtProdCode, e->txtWithdraw})
        QVERIFY2(b->text().isEmpty(), qPrintable(b->objectName()));
    for (QLineEdit *b : {e->txtRIV, e->txtReq, e->txtRemarks})
        QVERIFY2(!b->isReadOnly(), qPrintable(b->objectName()));
    QVERIFY(e->txtRRNumber->isHidden() && e->lblRRNumber->isHidden());
    // The modes as a new report of the first type starts them.
    QCOMPARE(e->document, frmPurchaseRecording::Document::New);
    QCOMPARE(e->source, e->purchaseType.needsOrder ? frmPurchaseRecording::LineSource::Order
                                                   : frmPurchaseRecording::LineSource::Typed);
    QVERIFY(!e->orderTaken && !e->nextLineFromOrder);
    QVERIFY(e->lines->isNewLine());  // the boxes stand for the empty entry row
}

// Compares a report as the entry shows it with the one saved, field by
// field; the entry's grid lines without a code are left out.
void compareReceipts(const receiving::Receipt &shown, const receiving::Receipt &saved)
{
    QCOMPARE(shown.recordNumber, saved.recordNumber);
    QCOMPARE(shown.correction, saved.correction);
    QCOMPARE(shown.locationId, saved.locationId);
    QCOMPARE(shown.supplierCode, saved.supplierCode);
    QCOMPARE(shown.docNum, saved.docNum);
    QCOMPARE(shown.poNumber, saved.poNumber);
    QCOMPARE(shown.rivNumber, saved.rivNumber);
    QCOMPARE(shown.requisitioner, saved.requisitioner);
    QCOMPARE(shown.remarks, saved.remarks);
    QCOMPARE(shown.deliveryNum, saved.deliveryNum);
    QCOMPARE(shown.puId, saved.puId);
    QCOMPARE(shown.termsId, saved.termsId);
    QCOMPARE(shown.transDate, saved.transDate);
    QCOMPARE(shown.invoiceDate, saved.invoiceDate);
    QCOMPARE(shown.poDate, saved.poDate);
    QCOMPARE(shown.rivDate, saved.rivDate);
    QCOMPARE(shown.deliveryDate, saved.deliveryDate);
    QList<receiving::ReceiptLine> lines;
    for (const receiving::ReceiptLine &l : shown.lines)
        if (!l.itemId.isEmpty())
            lines << l;
    QCOMPARE(lines.size(), saved.lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const receiving::ReceiptLine &a = lines.at(i), &b = saved.lines.at(i);
        const QByteArray line = "line " + QByteArray::number(i + 1);
        QVERIFY2(a.itemId == b.itemId, line);
        QVERIFY2(a.listCost == b.listCost, line + " list cost " + QByteArray::number(a.listCost, 'g', 17));
        QVERIFY2(a.packing == b.packing, line);
        QVERIFY2(a.quantity == b.quantity, line + " quantity " + QByteArray::number(a.quantity, 'g', 17));
        QVERIFY2(a.totalCost == b.totalCost, line + " total " + QByteArray::number(a.totalCost, 'g', 17));
        QVERIFY2(a.netCost == b.netCost, line + " net " + QByteArray::number(a.netCost, 'g', 17));
        QVERIFY2(a.qtyOrdered == b.qtyOrdered, line);
        QVERIFY2(a.backOrder == b.backOrder, line);
        QVERIFY2(a.expiry == b.expiry, line + " expiry " + a.expiry.toString().toUtf8());
        QVERIFY2(a.lotNumber == b.lotNumber, line + " lot " + a.lotNumber.toUtf8());
        QVERIFY2(a.discount == b.discount && a.deal1 == b.deal1 && a.deal2 == b.deal2 && a.vat == b.vat, line);
        QVERIFY2(a.addDiscount == b.addDiscount, line + " additional discount " + QByteArray::number(a.addDiscount, 'g', 17));
        QVERIFY2(a.averageCost == b.averageCost, line);
        QVERIFY2(a.kind == b.kind, line + " kind");
        QVERIFY2(a.ads == b.ads && a.transfer == b.transfer && a.vatInclusive == b.vatInclusive && a.kit == b.kit, line + " marks");
        QVERIFY2(a.poRecordNumber == b.poRecordNumber && a.poSequence == b.poSequence && a.poNumber == b.poNumber, line + " order");
    }
}

}  // namespace

class TestReceivingAsUser : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        modInventory::ClientName.clear();
        modInventory::ReleaseCurrentReport();
        inv::releaseForms();
        signedin::signOut();
    }

    // A report saved through the receiving save comes back in the entry,
    // opened from the receiving list as the clerk opens it, as it was
    // saved: every header field and every line's figures (with their
    // decimals), dates, marks and texts (an apostrophe, letters beyond
    // ASCII). A line dropped before the save is not stored.
    void savedReportOpensAsSaved_data() { testdb::addEngineRows(); }
    void savedReportOpensAsSaved()
    {
        TESTDB_OPEN(db);
        Desk desk(db);
        Clerk clerk;
        receiving::Receipt r;
        r.locationId = "10";
        r.supplierCode = "7";
        r.docNum = "INV-RT";
        r.rivNumber = "RIV-12";
        r.requisitioner = "E1";
        r.remarks = "Crate 2 of 3, O'Brien's dock: Señora Müller";
        r.deliveryNum = "DR-9";
        r.puId = 3;
        r.termsId = 2;
        r.transDate = QDateTime(Now.date().addDays(-2), QTime(14, 25, 36));
        r.invoiceDate = Now.date().addDays(-5);
        r.poDate = Now.date().addDays(-20);
        r.rivDate = Now.date().addDays(-25);
        r.deliveryDate = Now.date().addDays(-3);
        const receiving::ReceiptLine free{.itemId = "10001", .listCost = 12.3456, .packing = 12, .quantity = 2.5, .totalCost = 30.864,
                                          .netCost = 1.0288, .qtyOrdered = 5, .backOrder = 2.5, .expiry = QDate(2028, 2, 29),
                                          .lotNumber = "LÖT-7'B", .discount = 2.5, .deal1 = 10, .deal2 = 1, .vat = 12,
                                          .addDiscount = 0.75, .averageCost = 3.21, .kind = LineKind::Free, .vatInclusive = true,
                                          .kit = true};
        const receiving::ReceiptLine ordered{.itemId = "10002", .listCost = 20, .packing = 10, .quantity = 3, .totalCost = 60,
                                             .netCost = 2, .kind = LineKind::Regular, .ads = true,
                                             .poRecordNumber = desk.f.order, .poSequence = 2, .poNumber = "PO-1"};
        const receiving::ReceiptLine dropped{.itemId = "10003", .listCost = 20, .packing = 10, .quantity = 3, .dropped = true};
        const receiving::ReceiptLine plain{.itemId = "10003", .listCost = 20, .packing = 10, .quantity = 3, .totalCost = 60, .netCost = 2};
        r.lines = {free, ordered, dropped, plain};
        try {
            receiving::saveReceipt(db, r, {"U1", {}});
        } catch (const AppError &e) {
            QFAIL(qPrintable(e.description()));
        }
        QVERIFY(r.recordNumber > 0);
        r.lines.removeAt(2);

        desk.main.RunCommand("mnuPurchase");
        auto *list = static_cast<frmRRHeader *>(inv::form("frmRRHeader", "PU"));
        QVERIFY(list->isVisible());
        backTo(list);
        QVERIFY(chooseRow(list->grid(), 3, "INV-RT") > 0);
        list->grid()->setFocus();
        frmPurchaseRecording *e = entryScreen();
        {
            const auto opened = testmodal::whenShown(e, [&] {
                compareReceipts(e->receiptOnScreen(), r);
                pressKey(e, Qt::Key_Escape);
            });
            pressKey(list->grid(), Qt::Key_Return);
        }
        backTo(list);
    }

    // The receiving list and its entry. First opening: Confirm, the
    // supplier looked up by Enter, the order by F3 (the typed invoice number
    // kept), a line picked, then Escape. Second opening: clean, the same
    // road to "&Save". Then Edit (Escape), Edit of the other report, Print
    // by Alt+P and Post by Alt+O; the list closed and opened again.
    void receivingListAndEntry_data() { testdb::addEngineRows(); }
    void receivingListAndEntry()
    {
        TESTDB_OPEN(db);
        Desk desk(db);
        const Fixture &f = desk.f;
        frmInvMain &main = desk.main;
        QVERIFY(f.order > 0 && f.r2 > 0 && f.elsewhere > 0);
        Clerk clerk({PostQuestion});
        main.RunCommand("mnuPurchase");
        auto *list = static_cast<frmRRHeader *>(inv::form("frmRRHeader", "PU"));
        QVERIFY(list->isVisible());
        QCOMPARE(list->grid()->rows(), 2);  // INV-P only: INV-X is at another's location
        QCOMPARE(list->grid()->text(1, 3), QString("INV-P"));
        frmPurchaseRecording *e = entryScreen();

        // From Confirm to a line written into the grid.
        const auto receive = [&](const QString &invoice, const QString &packs) {
            QTest::mouseClick(e->cmdConfirm, Qt::LeftButton);
            QVERIFY(e->fraTrans->isEnabled() && !e->cboTransType->isEnabled());
            typeAndEnter(e->txtSupplierCode, "7");
            QCOMPARE(e->txtSupplierName->text(), QString("ACME"));  // looked up on Enter
            typeAndEnter(e->txtDocNum, invoice);
            throughDialog(e, orderPicker(), [] { chooseOrder("PO-1"); }, [&] { pressKey(e, Qt::Key_F3); });
            QCOMPARE(e->txtPONumber->text(), QString("PO-1"));
            QCOMPARE(e->txtDocNum->text(), invoice);  // not the order's SI-9
            // By the keyboard: Tab walks the order grid's cells and leaves
            // it for the code and its "...", where Enter opens the lines.
            e->grdPO->setFocus();
            QStringList passed;
            for (int i = 0; i < 12 && !e->cmdCode->hasFocus(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                passed << QApplication::focusWidget()->objectName();
            }
            QCOMPARE(passed.mid(passed.size() - 2), (QStringList{"txtProdCode", "cmdCode"}));
            throughDialog(e, orderPicker(), [] { chooseOrderLine("10001"); }, [&] { QTest::keyClick(e->cmdCode, Qt::Key_Return); });
            QVERIFY(!e->chkKit->isHidden());  // a kit received may be broken down
            typeInto(e->txtWithdraw, packs);
            altKey(e, Qt::Key_U);
            QCOMPARE(e->grdDetails->text(1, col::Item), QString("10001"));
            QCOMPARE(e->grdDetails->shownText(1, col::Quantity), QString("%1.00").arg(packs));
            QCOMPARE(e->txtLineCounter->text().simplified(), QString("2/2"));
        };

        {
            const auto first = testmodal::whenShown(e, [&] {
                receive("INV-50", "7");
                pressKey(e, Qt::Key_Escape);
            });
            QTest::mouseClick(list->button(0), Qt::LeftButton);
        }
        backTo(list);
        QVERIFY(!e->isVisible());
        QCOMPARE(list->grid()->rows(), 2);  // nothing saved
        {
            const auto second = testmodal::whenShown(e, [&] {
                checkOpensClean(e);
                receive("INV-50", "4");
                altKey(e, Qt::Key_S);
            });
            QTest::mouseClick(list->button(0), Qt::LeftButton);
        }
        backTo(list);
        QVERIFY(!e->isVisible());
        QCOMPARE(storedReport("INV-50"), (QStringList{"7", "PO-1", "0", "10001 4 5 200"}));
        QCOMPARE(list->grid()->rows(), 3);
        const int row = chooseRow(list->grid(), 3, "INV-50");
        QVERIFY(row > 0);

        // Edit, left by Escape; then the other report, which shows its own line only.
        {
            const auto edited = testmodal::whenShown(e, [&] {
                QCOMPARE(e->txtDocNum->text(), QString("INV-50"));
                QCOMPARE(e->grdDetails->text(1, col::Item), QString("10001"));
                QVERIFY(!e->cboTransType->isEnabled() && e->fraCaption->isHidden());
                pressKey(e, Qt::Key_Escape);
            });
            pressKey(list->grid(), Qt::Key_Return);
        }
        backTo(list);
        QVERIFY(chooseRow(list->grid(), 3, "INV-P") > 0);
        {
            const auto edited = testmodal::whenShown(e, [&] {
                QCOMPARE(e->txtDocNum->text(), QString("INV-P"));
                QCOMPARE(e->txtSupplierCode->text(), QString("8"));
                QCOMPARE(e->grdDetails->rows(), 2);
                QCOMPARE(e->grdDetails->text(1, col::Item), QString("10002"));
                pressKey(e, Qt::Key_Escape);
            });
            QTest::mouseClick(list->button(1), Qt::LeftButton);
        }
        backTo(list);

        // Alt+P prints, Alt+O posts: 4 packs of 10 pieces.
        QVERIFY(chooseRow(list->grid(), 3, "INV-50") > 0);
        list->grid()->setFocus();
        altKey(list, Qt::Key_P);
        QVERIFY(modInventory::CurrentReport);
        QCOMPARE(QFileInfo(modInventory::CurrentReport->name()).fileName(), QString("RRFormNew.rpt"));
        QVERIFY(!clerk.texts().contains(PostQuestion));
        const double before = onHand("10001");
        QVERIFY(chooseRow(list->grid(), 3, "INV-50") > 0);
        list->grid()->setFocus();
        altKey(list, Qt::Key_O);
        QCOMPARE(clerk.texts().filter(PostQuestion).size(), 1);
        QCOMPARE(onHand("10001"), before + 40);
        QCOMPARE(list->grid()->rows(), 2);

        // Closed and opened again: listed anew, a report saved meanwhile included.
        QTest::mouseClick(list->button(6), Qt::LeftButton);
        QVERIFY(!list->isVisible());
        receipt("INV-Q", "", {receiptLine("10003", 1, 20)}, "7", true);
        main.RunCommand("mnuPurchase");
        QVERIFY(list->isVisible());
        QCOMPARE(list->grid()->rows(), 3);
        QVERIFY(chooseRow(list->grid(), 3, "INV-Q") > 0);
    }

    // A correction from the receiving list. First opening: the posted
    // report picked, a line of it typed into the list and another begun,
    // then Escape. Second opening: clean; the report picked,
    // a line of it picked, its quantity typed and "&Update List" pressed by
    // its key at once: the line's costs follow the typed quantity, and the
    // posting takes back that many pieces. A correction offers no kit
    // breakdown.
    void correctionEntry_data() { testdb::addEngineRows(); }
    void correctionEntry()
    {
        TESTDB_OPEN(db);
        Desk desk(db);
        const Fixture &f = desk.f;
        frmInvMain &main = desk.main;
        QVERIFY(f.r1 > 0 && f.r2 > 0);
        Clerk clerk({PostQuestion});
        main.RunCommand("mnuPurchase");
        auto *list = static_cast<frmRRHeader *>(inv::form("frmRRHeader", "PU"));
        frmPurchaseRecording *e = entryScreen();
        const auto takeReport = [&] {
            QTest::mouseClick(e->cmdConfirm, Qt::LeftButton);
            typeAndEnter(e->txtSupplierCode, "7");
            throughDialog(e, documentPicker(), [&] { chooseDocument("INV-1", f.r1); },
                          [&] { QTest::mouseClick(e->cmdInvoice, Qt::LeftButton); });
            QCOMPARE(e->windowTitle(), QString("Receiving Stock Entry ( CORRECTION ENTRY )"));
            QCOMPARE(e->txtRRNumber->text(), Conn().scalar("SELECT RRNumber FROM tbInvRRHeader WHERE RecordNumber = ?", {f.r1}).toString());
            QVERIFY(e->txtRIV->isReadOnly() && !e->txtTransDate->isEnabled());
        };
        const auto typeLine = [&] {
            throughDialog(e, documentPicker(), [] { chooseDocument({}, 0, "10001"); },
                          [&] { QTest::mouseClick(e->cmdCode, Qt::LeftButton); });
            typeInto(e->txtWithdraw, "1");
            altKey(e, Qt::Key_U);
        };
        {
            const auto first = testmodal::whenShown(e, [&] {
                takeReport();
                typeLine();
                QCOMPARE(e->grdDetails->text(1, col::Item), QString("10001"));
                typeInto(e->txtWithdraw, "2");  // a second line begun, not yet in the list
                pressKey(e, Qt::Key_Escape);
            });
            QTest::mouseClick(list->button(0), Qt::LeftButton);
        }
        backTo(list);
        QCOMPARE(storedReport("INV-1").at(2), QString("0"));  // nothing of the first opening saved
        {
            const auto second = testmodal::whenShown(e, [&] {
                checkOpensClean(e);
                takeReport();
                throughDialog(e, documentPicker(), [] { chooseDocument({}, 0, "10001"); },
                              [&] { QTest::mouseClick(e->cmdCode, Qt::LeftButton); });
                QCOMPARE(e->lblStockQty->text(), QString("6"));
                QVERIFY(e->chkKit->isHidden());  // a correction breaks no kit down
                typeInto(e->txtWithdraw, "1");
                altKey(e, Qt::Key_U);
                QCOMPARE(e->grdDetails->shownText(1, col::Quantity), QString("1.00"));
                QCOMPARE(Val(e->grdDetails->text(1, col::TotalCost)), 50.0);
                QCOMPARE(Val(e->grdDetails->text(1, col::NetCost)), 5.0);
                altKey(e, Qt::Key_S);
            });
            QTest::mouseClick(list->button(0), Qt::LeftButton);
        }
        backTo(list);
        QVERIFY(!e->isVisible());
        QCOMPARE(storedReport("INV-1"), (QStringList{"7", "PO-OLD1", "1", "10001 -1 -5 -50"}));
        const double before = onHand("10001");
        QVERIFY(chooseRow(list->grid(), 3, "INV-1") > 0);
        QTest::mouseClick(list->button(3), Qt::LeftButton);
        QCOMPARE(onHand("10001"), before - 10);
        const Row card = Conn().queryRow("SELECT Quantity, Amount FROM tbInvStockCard WHERE RefNum = 'INV-1' AND ItemID = '10001' "
                                         "AND Quantity < 0");
        QCOMPARE(card.number("Quantity"), -10.0);
        QCOMPARE(card.number("Amount"), -50.0);
    }

    // A correction takes goods back as its lines say: marked lines of a
    // receipt record a conversion into the transfer code and a kit
    // breakdown, those of its correction none, and posting the correction
    // asks for neither and moves nothing but its own lines.
    void correctionConvertsNothing_data() { testdb::addEngineRows(); }
    void correctionConvertsNothing()
    {
        TESTDB_OPEN(db);
        const Fixture f = setUp(db);
        QVERIFY(f.r1 > 0);
        db.exec("UPDATE tbInvent SET TransCode = '10003' WHERE ItemID = '10002' AND LocationID = '10'");
        db.exec("INSERT INTO tbInvKitItem (KitID, ItemID, Quantity) VALUES ('1', '10003', 2)");
        QList<receiving::ReceiptLine> lines{receiptLine("10001", 3, 50), receiptLine("10002", 2, 20)};
        lines[0].kit = true;
        lines[1].transfer = true;
        const auto conversions = [&](qint32 record) {
            return QList<int>{db.scalar("SELECT COUNT(*) FROM tbinvItemTransfer WHERE RecordNumber = ?", {record}).toInt(),
                              db.scalar("SELECT COUNT(*) FROM tbInvKitConvert WHERE RecordNumber = ?", {record}).toInt()};
        };
        const qint32 received = receipt("INV-K", "PO-K", lines, "7", true);
        QCOMPARE(conversions(received), (QList<int>{1, 1}));
        {
            Clerk clerk({PostQuestion, "Do you want to directly convert the delivery into pieces?",
                         "Do you want to breakdown Kit into items?"});
            QVERIFY(receiving::PostDocument(db, received, context()));
            receiving::afterPostedReceipt(db, received, "INV-K");
        }
        const QList<double> converted{onHand("10001"), onHand("10002"), onHand("10003")};

        receiving::Receipt c;
        c.correction = true;
        c.correctedRecordNumber = received;
        c.locationId = "10";
        c.supplierCode = "7";
        c.docNum = "INV-K";
        c.poNumber = "PO-K";
        c.transDate = Now;
        c.lines << lines[0] << lines[1];
        c.lines[0].quantity = 1;
        c.lines[1].quantity = 1;
        receiving::saveReceipt(db, c, context());
        QCOMPARE(conversions(c.recordNumber), (QList<int>{0, 0}));
        Clerk clerk({PostQuestion, "Do you want to directly convert the delivery into pieces?",
                     "Do you want to breakdown Kit into items?"});
        QVERIFY(receiving::PostDocument(db, c.recordNumber, context()));
        receiving::afterPostedReceipt(db, c.recordNumber, "INV-K");
        QCOMPARE(clerk.texts(), (QStringList{PostQuestion, PrintQuestion}));
        QCOMPARE((QList<double>{onHand("10001"), onHand("10002"), onHand("10003")}),
                 (QList<double>{converted[0] - 10, converted[1] - 10, converted[2]}));
    }

    // The return list and its entry. First opening: the supplier looked up
    // by Enter, the invoice and a line picked, then Escape (and Yes). Second
    // opening: clean, the same road with a CM No. and a quantity, "&Ok" and
    // "&Save" by their keys; the list posts the return by Alt+O.
    void returnListAndEntry_data() { testdb::addEngineRows(); }
    void returnListAndEntry()
    {
        TESTDB_OPEN(db);
        Desk desk(db);
        const Fixture &f = desk.f;
        frmInvMain &main = desk.main;
        QVERIFY(f.r1 > 0);
        db.exec("UPDATE tbInvRRDetails SET ExpirationDate = ? WHERE RecordNumber = ?", {QDate(2030, 12, 31), f.r1});
        Clerk clerk({PostQuestion, ExitQuestion});
        main.RunCommand("mnuReturn");
        auto *list = static_cast<frmRRHeader *>(inv::form("frmRRHeader", "RS"));
        QVERIFY(list->isVisible());
        QCOMPARE(list->windowTitle(), QString("Return to Supplier"));
        QVERIFY(!list->grid()->isEnabled());  // no pending return
        auto *e = static_cast<frmReturnToSupplier *>(inv::form("frmReturnToSupplier"));
        const auto pickLine = [&] {
            typeAndEnter(e->txtSupplierCode, "7");
            QCOMPARE(e->txtSupplierName->text(), QString("ACME"));
            throughDialog(e, documentPicker(), [&] { chooseDocument("INV-1", f.r1); },
                          [&] { QTest::mouseClick(e->cmdInvoice, Qt::LeftButton); });
            QCOMPARE(e->txtInvNum->text(), QString("INV-1"));
            throughDialog(e, documentPicker(), [] { chooseDocument({}, 0, "10001"); },
                          [&] { QTest::mouseClick(e->cmdItem, Qt::LeftButton); });
            QCOMPARE(e->txtProdCode->text(), QString("10001"));
            QCOMPARE(e->lblReceived->text(), QString("60"));
            QVERIFY(!e->txtExpiration->isEnabled());  // the line's own expiry
        };
        {
            const auto first = testmodal::whenShown(e, [&] {
                pickLine();
                pressKey(e, Qt::Key_Escape);
            });
            QTest::mouseClick(list->button(0), Qt::LeftButton);
        }
        backTo(list);
        QVERIFY(!e->isVisible());
        {
            const auto second = testmodal::whenShown(e, [&] {
                QCOMPARE(e->windowTitle(), QString("Return To Supplier"));
                for (QLineEdit *b : {e->txtSupplierCode, e->txtSupplierName, e->txtDocNum, e->txtInvNum, e->txtProdCode})
                    QVERIFY2(b->text().isEmpty(), qPrintable(b->objectName()));
                QVERIFY(e->txtExpiration->isEnabled() && e->cmdInvoice->isEnabled() && !e->txtProdCode->isReadOnly());
                QCOMPARE(e->grdDetails->rows(), 2);
                typeInto(e->txtDocNum, "CM-9");
                pickLine();
                typeInto(e->txtWithdraw, "20");
                altKey(e, Qt::Key_O);
                QCOMPARE(e->grdDetails->text(1, 0), QString("10001"));
                QCOMPARE(e->grdDetails->text(1, 3), QString("20"));
                altKey(e, Qt::Key_S);
            });
            QTest::mouseClick(list->button(0), Qt::LeftButton);
        }
        backTo(list);
        QVERIFY(!e->isVisible());
        QCOMPARE(list->grid()->rows(), 2);
        QCOMPARE(list->grid()->text(1, 3), QString("CM-9"));
        const double before = onHand("10001");
        list->grid()->setFocus();
        altKey(list, Qt::Key_O);
        QCOMPARE(onHand("10001"), before - 20);
        QVERIFY(!list->grid()->isEnabled());
    }

    // "Print Invoice" and its document picker. First opening: a document
    // picked, then Cancel. Second: clean; another supplier's document picked
    // and printed.
    void invoicePrint_data() { testdb::addEngineRows(); }
    void invoicePrint()
    {
        TESTDB_OPEN(db);
        Desk desk(db);
        const Fixture &f = desk.f;
        frmInvMain &main = desk.main;
        const qint32 beta = receipt("INV-B", "", {receiptLine("10003", 2, 20)}, "8");
        QVERIFY(f.r2 > 0 && beta > 0);
        Clerk clerk;
        auto *dialog = static_cast<frmPrintInvoice *>(inv::form("frmPrintInvoice"));
        const auto pick = [&](const QString &supplier, const QString &number, qint32 record) {
            typeAndEnter(dialog->txtSupplierCode, supplier);
            throughDialog(
                dialog, documentPicker(),
                [&] {
                    QCOMPARE(documentPicker()->findChild<QPushButton *>("cmdSelect")->text(), QString("&Select Invoice #"));
                    chooseDocument(number, record);
                },
                [&] { QTest::mouseClick(dialog->cmdInvoice, Qt::LeftButton); });
        };
        {
            const auto first = testmodal::whenShown(dialog, [&] {
                QCOMPARE(dialog->windowTitle(), QString("Print Invoice"));
                pick("7", "INV-1", f.r2);
                QCOMPARE(dialog->txtDocNum->text(), QString("INV-1"));
                pressKey(dialog, Qt::Key_Escape);
            });
            main.RunCommand("mnuPrintInvoice");
        }
        backTo(&main);
        QVERIFY(!modInventory::CurrentReport);
        {
            const auto second = testmodal::whenShown(dialog, [&] {
                QVERIFY(dialog->txtSupplierCode->text().isEmpty() && dialog->txtDocNum->text().isEmpty());
                QCOMPARE(dialog->strRecordNumber, 0.0);
                pick("8", "INV-B", beta);
                altKey(dialog, Qt::Key_O);
            });
            main.RunCommand("mnuPrintInvoice");
        }
        backTo(&main);
        QVERIFY(modInventory::CurrentReport);
        QCOMPARE(QFileInfo(modInventory::CurrentReport->name()).fileName(), QString("rptInvoice.rpt"));
        QCOMPARE(modInventory::CurrentReport->parameterValue(0).toString(), QString("INV-B"));
        QVERIFY(clerk.shown.isEmpty());
    }

    // "Print Receiving Report": two reports share the supplier's invoice
    // number; the one picked prints, and its four-place costs and a lot
    // number as long as the column holds (30 characters) print whole.
    // First opening: the first report picked, then Cancel; the second opens
    // clean.
    void receivingReportPrint_data() { testdb::addEngineRows(); }
    void receivingReportPrint()
    {
        TESTDB_OPEN(db);
        Desk desk(db);
        const Fixture &f = desk.f;
        frmInvMain &main = desk.main;
        QVERIFY(f.r1 > 0 && f.r2 > 0);
        const QString lot = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
        QCOMPARE(lot.size(), 30);
        db.exec("UPDATE tbInvRRDetails SET LotNumber = ? WHERE RecordNumber = ?", {lot, f.r2});
        Clerk clerk;
        auto *dialog = static_cast<frmPrintInvoice *>(inv::form("frmPrintInvoice"));
        const auto pick = [&](qint32 record) {
            typeAndEnter(dialog->txtSupplierCode, "7");
            throughDialog(dialog, documentPicker(), [&] { chooseDocument("INV-1", record); },
                          [&] { QTest::mouseClick(dialog->cmdInvoice, Qt::LeftButton); });
        };
        {
            const auto first = testmodal::whenShown(dialog, [&] {
                pick(f.r1);
                QCOMPARE(dialog->strRecordNumber, double(f.r1));
                QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
            });
            main.RunCommand("mnuPRR");
        }
        backTo(&main);
        {
            const auto second = testmodal::whenShown(dialog, [&] {
                QCOMPARE(dialog->windowTitle(), QString("Print Receiving Report"));
                QVERIFY(dialog->txtDocNum->text().isEmpty());
                QCOMPARE(dialog->strRecordNumber, 0.0);
                pick(f.r2);
                QCOMPARE(dialog->txtDocNum->text(), QString("INV-1"));
                altKey(dialog, Qt::Key_O);
            });
            main.RunCommand("mnuPRR");
        }
        backTo(&main);
        QVERIFY(clerk.shown.isEmpty());
        QVERIFY(modInventory::CurrentReport);
        QCOMPARE(QFileInfo(modInventory::CurrentReport->name()).fileName(), QString("RRFormNew.rpt"));
        QCOMPARE(modInventory::CurrentReport->parameterValue(2).toDouble(), double(f.r2));
        QCOMPARE(cutTexts(db), QStringList());
        QVERIFY(printedTexts(db).contains(lot));  // on one line, not wrapped
    }

    // "&Post" with the print answered Yes: the list is listed again first
    // and the report viewer, opened last, keeps the front and the keys:
    // Escape closes it and the list is in front again (a second Escape
    // closes that). Opened again, a posting not printed leaves the list in
    // front.
    void postingPrintStaysInFront_data() { testdb::addEngineRows(); }
    void postingPrintStaysInFront()
    {
        TESTDB_OPEN(db);
        Desk desk(db);
        frmInvMain &main = desk.main;
        QVERIFY(desk.f.pending > 0);
        QVERIFY(receipt("INV-Q", "", {receiptLine("10003", 1, 20)}, "7", true) > 0);
        auto *list = static_cast<frmRRHeader *>(inv::form("frmRRHeader", "PU"));
        const auto post = [&](const QString &invoice, const QStringList &yesTo) {
            Clerk clerk(yesTo);
            QVERIFY(chooseRow(list->grid(), 3, invoice) > 0);
            list->grid()->setFocus();
            altKey(list, Qt::Key_O);
            QCOMPARE(clerk.texts(), (QStringList{PostQuestion, PrintQuestion}));
        };
        main.RunCommand("mnuPurchase");
        QVERIFY(list->isVisible());
        post("INV-P", {PostQuestion, PrintQuestion});
        frmReportViewer *viewer = openViewer(main);
        QVERIFY(viewer);
        QCOMPARE(modInventory::CurrentReport->parameterValue(2).toDouble(), double(desk.f.pending));
        QCOMPARE(main.mdiArea()->activeSubWindow()->widget(), viewer);
        QVERIFY(viewer->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(list->grid()->rows(), 2);  // listed again: INV-Q only
        QCOMPARE(list->grid()->text(1, 3), QString("INV-Q"));
        pressKey(&main, Qt::Key_Escape);
        QTRY_VERIFY(!openViewer(main));
        QVERIFY(list->isVisible());
        QTRY_COMPARE(main.mdiArea()->activeSubWindow(), list->subWindow());
        pressKey(&main, Qt::Key_Escape);
        QVERIFY(!list->isVisible());

        main.RunCommand("mnuPurchase");
        QVERIFY(list->isVisible());
        post("INV-Q", {PostQuestion});
        QVERIFY(!openViewer(main));
        QCOMPARE(main.mdiArea()->activeSubWindow(), list->subWindow());
        QVERIFY(!list->grid()->isEnabled());  // nothing left to post

        // The last report posted by its key and printed: "&Post", which had
        // the keys, is disabled when the viewer closes, and the keys go to
        // the list's first control, so Alt+N opens a new report.
        QVERIFY(receipt("INV-R", "", {receiptLine("10003", 1, 20)}, "7", true) > 0);
        QTest::mouseClick(list->button(5), Qt::LeftButton);  // "&Refresh"
        QCOMPARE(list->grid()->rows(), 2);
        {
            // A message box has the activation while it is up: "&Post" is
            // disabled by the listing behind it, and keeps the list's focus.
            setMessageInterceptor([&](const ShownMessage &m) {
                QApplication::setActiveWindow(m.text == PostQuestion ? nullptr : &main);
                return QMessageBox::Yes;
            });
            const auto answered = qScopeGuard([] { setMessageInterceptor({}); });
            QVERIFY(chooseRow(list->grid(), 3, "INV-R") > 0);
            list->grid()->setFocus();
            altKey(list, Qt::Key_O);
        }
        QVERIFY(openViewer(main));
        pressKey(&main, Qt::Key_Escape);
        QTRY_VERIFY(!openViewer(main));
        QTRY_COMPARE(main.mdiArea()->activeSubWindow(), list->subWindow());
        QVERIFY2(list->isAncestorOf(QApplication::focusWidget()), "the keys go nowhere");
        frmPurchaseRecording *e = entryScreen();
        const auto opened = testmodal::whenShown(e, [&] { pressKey(e, Qt::Key_Escape); });
        altKey(&main, Qt::Key_N);
        QTRY_VERIFY(opened.ran());
    }

    // The second delivery of an order line received in part (20 packs
    // ordered, 12 posted): the line picked, or all lines loaded, offers the
    // 8 still owed, and the back order is what stays owed after this
    // delivery. Posted, the order line is received, or owes that back
    // order. First opening: the order and the line taken, then Escape;
    // second: clean, to the save and the posting.
    void secondDelivery_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("allLines");
        QTest::addColumn<QString>("typed");  // the packs typed; empty: as offered
        QTest::addColumn<double>("packs");
        QTest::addColumn<double>("owed");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "line picked, all of it") << false << QString() << 8.0 << 0.0;
            testdb::newEngineRow(engine, "line picked, part") << false << QString("5") << 5.0 << 3.0;
            testdb::newEngineRow(engine, "all lines") << true << QString() << 8.0 << 0.0;
        }
    }
    void secondDelivery()
    {
        QFETCH(bool, allLines);
        QFETCH(QString, typed);
        QFETCH(double, packs);
        QFETCH(double, owed);
        TESTDB_OPEN(db);
        Desk desk(db);
        const qint32 order = orderseed::saveOrder("PO-2", "7", "10", "E1", {{"10002", "20", "30"}});
        QVERIFY(order > 0);
        QVERIFY(receivePart(order, "PO-2", "10002", 12, 30) > 0);
        const auto orderLine = [&] {
            const Row l = Conn().queryRow("SELECT OrderStatus, BackOrder FROM tbInvPODetails WHERE RecordNumber = ?", {order});
            return l.text("OrderStatus") + " " + QString::number(l.number("BackOrder"));
        };
        QCOMPARE(orderLine(), QString("B 8"));
        Clerk clerk({PostQuestion});
        desk.main.RunCommand("mnuPurchase");
        auto *list = static_cast<frmRRHeader *>(inv::form("frmRRHeader", "PU"));
        frmPurchaseRecording *e = entryScreen();
        const auto takeOrderLine = [&] {
            takeOrder(e, "INV-2ND", "PO-2", allLines);
            if (!allLines)
                throughDialog(e, orderPicker(), [] { chooseOrderLine("10002"); },
                              [&] { QTest::mouseClick(e->cmdCode, Qt::LeftButton); });
            QCOMPARE(e->txtProdCode->text(), QString("10002"));
            QCOMPARE(Val(e->txtWithdraw->text()), 8.0);
            QCOMPARE(e->lblQtyOrdered->text().trimmed(), QString("20"));
            QCOMPARE(e->lblStockQty->text(), QString("12"));
            QCOMPARE(e->lblQtyPending->text(), QString("8"));
            QCOMPARE(Val(e->txtBackOrder->text()), 0.0);
        };
        {
            const auto first = testmodal::whenShown(e, [&] {
                takeOrderLine();
                pressKey(e, Qt::Key_Escape);
            });
            QTest::mouseClick(list->button(0), Qt::LeftButton);
        }
        backTo(list);
        {
            const auto second = testmodal::whenShown(e, [&] {
                checkOpensClean(e);
                takeOrderLine();
                if (!typed.isEmpty())
                    typeInto(e->txtWithdraw, typed);
                QCOMPARE(Val(e->txtBackOrder->text()), owed);
                altKey(e, Qt::Key_U);
                QCOMPARE(e->grdDetails->text(1, col::Item), QString("10002"));
                QCOMPARE(e->grdDetails->value(1, col::Quantity).toDouble(), packs);
                QCOMPARE(e->grdDetails->shownText(1, col::BackOrder), QString::number(owed, 'f', 2));
                altKey(e, Qt::Key_S);
            });
            QTest::mouseClick(list->button(0), Qt::LeftButton);
        }
        backTo(list);
        QVERIFY(!e->isVisible());
        const QStringList stored = storedReport("INV-2ND");
        QCOMPARE(stored.value(3), QString("10002 %1 3 %2").arg(packs).arg(packs * 30));
        QCOMPARE(Conn().scalar("SELECT BackOrder FROM tbInvRRDetails WHERE ItemID = '10002' AND RecordNumber = "
                               "(SELECT MAX(RecordNumber) FROM tbInvRRHeader WHERE TransNum = 'INV-2ND')")
                     .toDouble(),
                 owed);
        const double before = onHand("10002");
        QVERIFY(chooseRow(list->grid(), 3, "INV-2ND") > 0);
        list->grid()->setFocus();
        altKey(list, Qt::Key_O);
        QCOMPARE(onHand("10002"), before + packs * 10);
        QCOMPARE(orderLine(), owed > 0 ? QString("B %1").arg(owed) : QString("P 0"));
    }

    // A receipt line whose item the location does not keep (10004 is kept
    // at WARD only): refused at entry, picked from the order (first
    // opening, then Escape) or loaded with the order's lines and saved
    // (second opening); and refused at posting, which leaves everything as
    // it was. The refusal names the location and the menu item that adds
    // the product there.
    void itemNotKeptRefused_data() { testdb::addEngineRows(); }
    void itemNotKeptRefused()
    {
        TESTDB_OPEN(db);
        Desk desk(db);
        testdb::insertRow(db, "tbInvMaster", {{"ItemID", "10004"}, {"ItemName", "ITEM 10004"}, {"ItemDesc", "TAB"}, {"Packing", 10},
                                              {"ListCost", 5}, {"AverageCost", 0.4}, {"WithLotNumber", 0}});
        testdb::insertRow(db, "tbInvent", {{"LocationID", "20"}, {"ItemID", "10004"}, {"OnHand", 30}, {"ADSStock", 0}});
        const qint32 order = orderseed::saveOrder("PO-3", "7", "10", "E1", {{"10003", "4", "20"}, {"10004", "6", "30"}});
        QVERIFY(order > 0);
        const QString refusal = notKeptText("10004 ITEM 10004 TAB", "PHARMACY");
        Clerk clerk({PostQuestion});
        desk.main.RunCommand("mnuPurchase");
        auto *list = static_cast<frmRRHeader *>(inv::form("frmRRHeader", "PU"));
        frmPurchaseRecording *e = entryScreen();
        {
            const auto first = testmodal::whenShown(e, [&] {
                takeOrder(e, "INV-N", "PO-3", false);
                throughDialog(e, orderPicker(), [] { chooseOrderLine("10004"); },
                              [&] { QTest::mouseClick(e->cmdCode, Qt::LeftButton); });
                QCOMPARE(clerk.texts().value(clerk.texts().size() - 1), refusal);
                QCOMPARE(e->txtProdCode->text(), QString());
                pressKey(e, Qt::Key_Escape);
            });
            QTest::mouseClick(list->button(0), Qt::LeftButton);
        }
        backTo(list);
        {
            const auto second = testmodal::whenShown(e, [&] {
                checkOpensClean(e);
                takeOrder(e, "INV-N", "PO-3", true);
                QCOMPARE(e->grdDetails->text(1, col::Item), QString("10003"));
                QCOMPARE(e->grdDetails->text(2, col::Item), QString("10004"));
                altKey(e, Qt::Key_U);  // the first line, as shown
                clerk.shown.clear();
                altKey(e, Qt::Key_S);
                QCOMPARE(clerk.texts(), QStringList{refusal});
                QVERIFY(e->isVisible());
                QCOMPARE(e->grdDetails->row(), 2);
                pressKey(e, Qt::Key_Escape);
            });
            QTest::mouseClick(list->button(0), Qt::LeftButton);
        }
        backTo(list);
        QCOMPARE(storedReport("INV-N"), QStringList());

        // Saved elsewhere meanwhile, the posting refuses it whole.
        const qint32 pending = receipt("INV-NK", "", {receiptLine("10003", 2, 20), receiptLine("10004", 1, 30)}, "7", true);
        QVERIFY(pending > 0);
        const auto state = [&] {
            return QStringList{Conn().scalar("SELECT COALESCE(Status, '-') || RRNumber FROM tbInvRRHeader WHERE RecordNumber = ?", {pending}).toString(),
                               Conn().scalar("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = 'INV-NK'").toString(),
                               QString::number(onHand("10003")), QString::number(onHand("10004", "20")),
                               Conn().scalar("SELECT ListCost FROM tbInvMaster WHERE ItemID = '10003'").toString()};
        };
        const QStringList before = state();
        QCOMPARE(before.first(), QString("-New"));
        QTest::mouseClick(list->button(5), Qt::LeftButton);  // Refresh
        QVERIFY(chooseRow(list->grid(), 3, "INV-NK") > 0);
        list->grid()->setFocus();
        clerk.shown.clear();
        altKey(list, Qt::Key_O);
        QCOMPARE(clerk.texts(), (QStringList{PostQuestion, refusal}));
        QCOMPARE(state(), before);
        QVERIFY(chooseRow(list->grid(), 3, "INV-NK") > 0);
    }

    // Lines typed with costs of different places: the grid's list cost,
    // net cost, ordered quantity and back order are right-aligned, each to
    // fixed places. A row chosen again shows its list cost with every place
    // typed (a site of ten places), and the save keeps it whole.
    void gridFiguresAligned_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("cost");      // the second line's list cost, as typed
        QTest::addColumn<QString>("costShown"); // in the grid
        QTest::addColumn<QString>("netShown");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "five places") << QString() << QString("7.125") << QString("7.1250") << QString("0.7125");
            testdb::newEngineRow(engine, "ten places") << QString("GEXO") << QString("7.1234567") << QString("7.1235")
                                                        << QString("0.7123");
        }
    }
    void gridFiguresAligned()
    {
        QFETCH(QString, site);
        QFETCH(QString, cost);
        QFETCH(QString, costShown);
        QFETCH(QString, netShown);
        TESTDB_OPEN(db);
        Desk desk(db);
        modInventory::ClientName = site;
        const QString changed = "Warning! The List Cost has been changed from the previous delivery. Are you certain that it is correct?";
        Clerk clerk({changed});
        desk.main.RunCommand("mnuPurchase");
        auto *list = static_cast<frmRRHeader *>(inv::form("frmRRHeader", "PU"));
        frmPurchaseRecording *e = entryScreen();
        const auto typeLine = [&](const QString &item, const QString &listCost, const QString &packs) {
            typeAndEnter(e->txtProdCode, item);
            typeAndEnter(e->txtUnitCost, listCost);
            typeInto(e->txtWithdraw, packs);
            altKey(e, Qt::Key_U);
        };
        const auto begin = [&] {
            QVERIFY(HiddenKey(e->cboTransType).select("3"));  // free goods: typed codes
            QTest::mouseClick(e->cmdConfirm, Qt::LeftButton);
            typeAndEnter(e->txtSupplierCode, "7");
            typeAndEnter(e->txtDocNum, "INV-F");
            altKey(e, Qt::Key_A);
            typeLine("10002", "12.5", "3");
        };
        {
            const auto first = testmodal::whenShown(e, [&] {
                begin();
                pressKey(e, Qt::Key_Escape);
            });
            QTest::mouseClick(list->button(0), Qt::LeftButton);
        }
        backTo(list);
        ListGrid *g = e->grdDetails;
        {
            const auto second = testmodal::whenShown(e, [&] {
                checkOpensClean(e);
                begin();
                typeLine("10003", cost, "2");
                QCOMPARE(g->text(2, col::Item), QString("10003"));
                const QList<QStringList> shown{{"12.5000", "1.2500", "", "0.00"}, {costShown, netShown, "", "0.00"}};
                for (int r = 1; r <= 2; ++r)
                    QCOMPARE((QStringList{g->shownText(r, col::ListCost), g->shownText(r, col::NetCost),
                                          g->shownText(r, col::QtyOrdered), g->shownText(r, col::BackOrder)}),
                             shown.at(r - 1));
                for (int c : {col::ListCost, col::NetCost, col::QtyOrdered, col::BackOrder})
                    QVERIFY2(g->gridModel()->alignment(c) & Qt::AlignRight, qPrintable(g->text(0, c)));
                // The second row chosen again: its list cost as typed.
                g->setFocus();
                QTest::keyClick(g, Qt::Key_Up);
                QTRY_COMPARE(e->txtProdCode->text(), QString("10003"));
                QCOMPARE(e->txtUnitCost->text(), cost);
                altKey(e, Qt::Key_U);
                altKey(e, Qt::Key_S);
            });
            QTest::mouseClick(list->button(0), Qt::LeftButton);
        }
        backTo(list);
        QVERIFY(!e->isVisible());
        QCOMPARE(Conn().scalar("SELECT ListCost FROM tbInvRRDetails WHERE ItemID = '10003' AND RecordNumber = "
                               "(SELECT RecordNumber FROM tbInvRRHeader WHERE TransNum = 'INV-F')")
                     .toDouble(),
                 Val(cost));
    }

    // The advance posting list (opened by nothing in the menus): its New
    // opens the entry, left after Confirm by Escape, then again clean; Edit
    // shows the pending report; Alt+O posts it.
    void advanceList_data() { testdb::addEngineRows(); }
    void advanceList()
    {
        TESTDB_OPEN(db);
        Desk desk(db);
        const Fixture &f = desk.f;
        QVERIFY(f.pending > 0);
        Clerk clerk({PostQuestion});
        auto *list = static_cast<frmAdvanceRRHeader *>(inv::form("frmAdvanceRRHeader"));
        inv::openForm<frmAdvanceRRHeader>(list, ShowAs::Child, [](frmAdvanceRRHeader &l) { l.setSummaryCode("PU"); }, {}, true);
        backTo(list);
        QCOMPARE(list->grid()->rows(), 2);
        QCOMPARE(list->grid()->text(1, 3), QString("INV-P"));
        frmPurchaseRecording *e = entryScreen();
        {
            const auto first = testmodal::whenShown(e, [&] {
                QTest::mouseClick(e->cmdConfirm, Qt::LeftButton);
                pressKey(e, Qt::Key_Escape);
            });
            altKey(list, Qt::Key_N);
        }
        backTo(list);
        {
            const auto second = testmodal::whenShown(e, [&] {
                checkOpensClean(e);
                pressKey(e, Qt::Key_Escape);
            });
            altKey(list, Qt::Key_N);
        }
        backTo(list);
        {
            const auto edited = testmodal::whenShown(e, [&] {
                QCOMPARE(e->txtDocNum->text(), QString("INV-P"));
                QCOMPARE(e->grdDetails->text(1, col::Item), QString("10002"));
                pressKey(e, Qt::Key_Escape);
            });
            list->grid()->setFocus();
            altKey(list, Qt::Key_E);
        }
        backTo(list);
        const double before = onHand("10002");
        list->grid()->setFocus();
        altKey(list, Qt::Key_O);
        QCOMPARE(onHand("10002"), before + 30);
        QVERIFY(!list->grid()->isEnabled());
    }
};

INV_TEST_MAIN(TestReceivingAsUser)
#include "tst_receivingasuser.moc"
