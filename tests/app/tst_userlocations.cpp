// A user works only at his own locations: each entry that writes a document
// or moves stock, opened from its menu item, refuses another location's
// name with "Unauthorized Access..." and stores nothing; each save and
// posting called directly refuses it too, whoever calls it; the user's own
// location still works. On the document fixture: the user "U1" has only
// "19" Pharmacy; "20" Central Supply keeps stock and is another's ("U2"
// works at both).

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "app/userlocations.h"
#include "common/asuser.h"
#include "common/commandrights.h"
#include "common/docfixture.h"
#include "common/hospitalday.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/db/transaction.h"
#include "platform/kit/hiddenkey.h"
#include "purchasing/purchaseorder.h"
#include "receiving/returnsave.h"
#include "receiving/rrposting.h"
#include "receiving/rrsave.h"
#include "requisitions/requisition.h"
#include "stock/adjustment.h"
#include "stock/transferpost.h"
#include "stock/transfersave.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace inv;
using hospitalday::altKey;
using hospitalday::click;
using hospitalday::press;
using hospitalday::typeInto;

namespace {

const QString Own = QStringLiteral("19");
const QString Others = QStringLiteral("20");
// Taken once at program start, so the documents built here share one date and time.
const QDateTime Today = QDateTime(QDate::currentDate(), QTime(9, 0));

// Every figure a save or a posting changes, in one text.
QString stored(Db &db)
{
    // Posted headers are counted apart from all headers, because a posting can change a status
    // without adding a header. The last figure sums the stock on hand, so a moved quantity shows
    // even where no row was added. Two texts are equal only when all nine figures are.
    QStringList out;
    for (const char *sql :
         {"SELECT COUNT(*) FROM tbInvRIVHeader", "SELECT COUNT(*) FROM tbInvPOHeader", "SELECT COUNT(*) FROM tbInvRRHeader",
          "SELECT COUNT(*) FROM tbInvRRHeader WHERE Status = 'P'", "SELECT COUNT(*) FROM tbInvWithdrawHeader",
          "SELECT COUNT(*) FROM tbInvWithdrawHeader WHERE Status = 'P'", "SELECT COUNT(*) FROM tbInvStockCard",
          "SELECT COUNT(*) FROM tbInvAdjustment", "SELECT SUM(OnHand) FROM tbInvent"})
        out << db.scalar(QLatin1String(sql)).toString();
    return out.join(QLatin1Char('/'));
}

void giveLocations(Db &db)
{
    // The first pair spells out its type so that the other two can be plain braces. U1 gets "19"
    // alone; U2 gets "19" and "20" and can therefore prepare documents at either.
    for (const auto &[user, location] : {std::pair{"U1", Own}, {"U2", Own}, {"U2", Others}})
        testdb::insertRow(db, "tbInvUserLocation", {{"UserID", user}, {"LocationID", location}});
}

// ---- the saves, called as any caller calls them

requisitions::Requisition requisitionAt(const docfixture::Documents &fx, const QString &location)
{
    // The requisitioner is U1 whatever the test; the acting user is passed separately, in the
    // RequisitionSave that act() fills.
    requisitions::Requisition r;
    r.date = Today;
    r.locationId = location;
    r.requisitionerId = QStringLiteral("U1");
    requisitions::RequisitionLine l;
    l.itemId = fx.itemA;
    l.description = QStringLiteral("Item A");
    l.packing = 10;
    l.quantity = 4;
    l.price1 = 20;
    r.lines.append(l);
    return r;
}

purchasing::PurchaseOrder orderAt(const docfixture::Documents &fx, const QString &location, const QString &user)
{
    purchasing::PurchaseOrder o;
    o.supplierCode = fx.supplierId;
    o.orderDate = Today.date();
    o.locationId = location;
    o.enteredBy = user;
    purchasing::OrderLine l{.itemId = fx.itemA, .units = 2, .packing = 10, .cost = 20};
    // Must run before the order's total is set, since l.total is read on the next line.
    purchasing::fillLineAmounts(l);
    o.totalCost = l.total;
    o.lines.push_back(l);
    return o;
}

qint32 receiptAt(Db &db, const docfixture::Documents &fx, const QString &location, const QString &user)
{
    receiving::Receipt r = docfixture::newReport(location, 0, {docfixture::reportLine(fx.itemA, 2, 10, 20)});
    // Saved first and numbered after: the record number is read from r once saveReceipt() has run.
    // A refusal throws, so no number is returned.
    receiving::saveReceipt(db, r, {user});
    return r.recordNumber;
}

receiving::Return returnAt(const docfixture::Documents &fx, const QString &location, const QString &user)
{
    receiving::Return r;
    r.locationId = location;
    r.supplierCode = fx.supplierId;
    r.cmNo = QStringLiteral("CM-1");
    r.invoiceNo = QStringLiteral("INV-0");
    r.transDate = Today;
    r.userId = user;
    receiving::ReturnLine l;
    // The line total is set by hand and must agree with the line: 2 at 3 each is 6. Item and lot
    // are the same as in pendingReturnAt().
    l.itemId = fx.itemB;
    l.unitCost = 3;
    l.quantity = 2;
    l.totalCost = 6;
    l.expiry = QDate(2028, 1, 31);
    l.lot = QStringLiteral("LB");
    r.lines << l;
    return r;
}

// A pending return written as another workstation left it (its invoice at
// the location need not exist: the posting refuses before reading it).
qint32 pendingReturnAt(Db &db, const docfixture::Documents &fx, const QString &location)
{
    // One above the highest number in use, so a second pending return in the same test gets its
    // own. With no header rows MAX is null and toInt() gives 0.
    const qint32 record = db.scalar(QStringLiteral("SELECT MAX(RecordNumber) + 1 FROM tbInvRRHeader")).toInt();
    testdb::insertRow(db, "tbInvRRHeader", {{"RecordNumber", record}, {"LocationID", location}, {"SupplierID", fx.supplierId},
                                            {"TransDate", Today}, {"TransNum", "CM-9"}, {"PONumber", "INV-0"},
                                            {"DocNum", "INV-0"}, {"SummaryCode", "RS"}, {"CorrectionEntry", 0}});
    // The detail row hangs on the header through the record number, and its total follows from its
    // own figures: 2 at 3 is 6.
    testdb::insertRow(db, "tbInvRRDetails", {{"RecordNumber", record}, {"ItemID", fx.itemB}, {"Quantity", 2}, {"NetCost", 3},
                                             {"TotalNetCost", 6}, {"LotNumber", "LB"}});
    return record;
}

stock::Transfer transferFrom(const docfixture::Documents &fx, const QString &source)
{
    stock::Transfer t;
    t.sourceId = source;
    t.targetId = fx.wardId;
    // The source is part of the number, so a test that saves one transfer from each location gets
    // "WD-20" and "WD-19" and not the same number twice.
    t.documentNumber = QStringLiteral("WD-") + source;
    t.transDate = Today;
    stock::TransferLine l;
    l.itemId = fx.itemA;
    l.quantity = 3;
    l.unitCost = 2;
    t.lines << l;
    return t;
}

qint32 savedTransfer(Db &db, const docfixture::Documents &fx, const QString &source, const QString &user)
{
    stock::Transfer t = transferFrom(fx, source);
    stock::TransferSaveContext context;
    context.userId = user;
    // The lambda captures t by reference, so the number that the save puts in it can be returned
    // afterwards. An exception from the save passes through to the caller, where the test catches
    // it.
    runInTransaction(db, [&] { stock::saveTransfer(db, t, context); });
    return t.recordNumber;
}

// One value for each save or posting under test. prepare() and act() both switch on it, so a new
// value needs a case in act(), a row in the test data and, if it works on something already
// stored, a case in prepare().
enum class Save { Requisition, Order, Receipt, ReceiptPosting, Return, ReturnPosting, Transfer, TransferPosting, Count,
                  CreditMemo, Conversion };

}  // namespace

// Lets Save travel through a test data column and QFETCH. The macro must stand at global scope
// after the enum, which is why the unnamed namespace is closed above and opened again below.
Q_DECLARE_METATYPE(Save)

namespace {

// What `save` prepares under "U2" (a document waiting at `location`), or 0.
// A conversion's source names its target as its transfer code there.
qint32 prepare(Save save, Db &db, const docfixture::Documents &fx, const QString &location)
{
    // U2 prepares because he works at both locations: if U1 did it, the refusal would already come
    // here and not in the call under test.
    switch (save) {
    case Save::Conversion:
        // Returns 0 although it changed a row, because act() builds the conversion itself and
        // needs no document number.
        db.exec(QStringLiteral("UPDATE tbInvent SET TransCode = ? WHERE LocationID = ? AND ItemID = ?"),
                {fx.itemB, location, fx.itemA});
        return 0;
    case Save::ReceiptPosting: return receiptAt(db, fx, location, QStringLiteral("U2"));
    case Save::ReturnPosting: return pendingReturnAt(db, fx, location);
    case Save::TransferPosting: return savedTransfer(db, fx, location, QStringLiteral("U2"));
    default: return 0;
    }
}

// The save or posting at `location` by `user`.
void act(Save save, Db &db, const docfixture::Documents &fx, const QString &location, const QString &user, qint32 prepared)
{
    // At another's location the call under test throws out of this function, so the outcome
    // comparisons in the posting cases are reached only when the location was accepted.
    switch (save) {
    case Save::Requisition: {
        requisitions::RequisitionSave how;
        how.userId = user;
        requisitions::saveRequisition(db, requisitionAt(fx, location), how);
        return;
    }
    case Save::Order: {
        purchasing::PurchaseOrder o = orderAt(fx, location, user);
        // Orders, returns and transfers are saved inside a transaction opened here, while the
        // other saves and the postings are called directly.
        runInTransaction(db, [&] { purchasing::savePurchaseOrder(db, o); });
        return;
    }
    case Save::Receipt: receiptAt(db, fx, location, user); return;
    // Receipts and returns are posted by the same function; the record number alone tells it which
    // document to post.
    case Save::ReceiptPosting:
    case Save::ReturnPosting:
        QCOMPARE(receiving::postDocument(db, prepared, {user}), receiving::PostOutcome::Posted);
        return;
    case Save::Return: {
        const receiving::Return r = returnAt(fx, location, user);
        runInTransaction(db, [&] { receiving::saveReturn(db, r); });
        return;
    }
    // The number returned matters only when preparing a posting, so it is dropped here.
    case Save::Transfer: savedTransfer(db, fx, location, user); return;
    case Save::TransferPosting: {
        stock::TransferPostOptions options;
        options.userId = user;
        QCOMPARE(stock::postTransferDocument(db, prepared, options), stock::TransferPostOutcome::Posted);
        return;
    }
    case Save::Count: {
        stock::Count c;
        c.locationId = location;
        c.itemId = fx.itemA;
        c.documentNo = QStringLiteral("PC-1");
        c.userId = user;
        c.transDate = Today;
        // Forty counted against fifty shown, a shortage of ten, so an accepted count has a real
        // difference to record.
        c.counted = 40;
        c.shownOnHand = 50;
        stock::saveCount(db, c);
        return;
    }
    case Save::CreditMemo: {
        stock::CreditMemoAdjustment m;
        m.locationId = location;
        m.itemId = fx.itemA;
        m.creditMemoNo = QStringLiteral("CM-1");
        m.userId = user;
        m.transDate = Today;
        m.returned = 2;
        stock::saveCreditMemo(db, m);
        return;
    }
    case Save::Conversion: {
        stock::ItemConversion c;
        c.sourceItem = fx.itemA;
        c.targetItem = fx.itemB;
        c.locationId = location;
        c.documentNo = QStringLiteral("IT-1");
        c.userId = user;
        c.transDate = Today;
        // The value is the same on both sides: one unit at 2 goes out and two units at 1 come in.
        c.quantityOut = 1;
        c.quantityIn = 2;
        c.sourceAverageCost = 2;
        c.targetAverageCost = 1;
        stock::convertItem(db, c);
        return;
    }
    }
}

// ---- the entries, opened from their menu items

QWidget *closeButtonOf(QWidget *entry)
{
    // Entries name their close button differently. The first visible match in this order is taken,
    // so a hidden button of an earlier name is passed over. An entry with none ends the run, since
    // it could not be closed.
    for (const char *name : {"cmdExit", "cmdClose", "cmdOption_1", "cmdOptions_1"})
        if (auto *b = entry->findChild<QPushButton *>(QLatin1String(name)); b && b->isVisible())
            return b;
    qFatal("%s has no close button", qPrintable(entry->objectName()));
}

// In an editable combo box the focus may be reported on the box or on the line edit inside it, so
// both count.
bool hasFocus(QComboBox *box) { return QApplication::focusWidget() == box || QApplication::focusWidget() == box->lineEdit(); }

// Opens the entry as its menu item does (through the list's "&New" when it
// has one) and runs `steps` in it, then closes it with its own button.
void inEntry(frmInvMain &main, const QString &menu, const QString &list, const QString &entryName, bool modal,
             const std::function<void(QWidget *)> &steps)
{
    // A failed check inside `steps` returns only from `steps`, so the entry is still closed and a
    // modal one does not hang the run.
    const auto work = [&] {
        QWidget *e = inv::form(entryName);
        QVERIFY(e && e->isVisible());
        steps(e);
        click(closeButtonOf(e));
    };
    // The command returns while a non-modal entry is still open, so the work simply follows it.
    if (!modal) {
        main.RunCommand(menu);
        work();
        QVERIFY(!inv::form(entryName)->isVisible());
        return;
    }
    // A modal entry blocks the call that opens it until it closes, so the work is set up first and
    // runs while that call waits. The variable keeps it in place until the function ends.
    const auto shown = testmodal::whenShown(inv::form(entryName), work);
    main.RunCommand(menu);
    // Without a list the command has opened the entry itself, and `work` has already run and
    // closed it. The recompute entry takes this way.
    if (list.isEmpty())
        return;
    // The receiving list is looked up with the extra key "PU"; the other lists use an empty one.
    QWidget *l = inv::form(list, menu == QLatin1String("mnuPurchase") ? QStringLiteral("PU") : QString());
    QVERIFY(l && l->isVisible());
    // Opens the entry from the list and returns only after `work` has closed it. The list itself
    // is not closed here.
    altKey(l, Qt::Key_N);
}

}  // namespace

// The rule is tested first by itself, then under each save and posting, then through the entries
// on screen, so a failure shows at which level the refusal was lost.
class TestUserLocations : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { signedin::signOut(); }

    // The rule itself: a row of the user's, ids as stored or with blanks
    // around them; another user's row or another location is not his.
    void rule_data() { testdb::addEngineRows(); }
    void rule()
    {
        TESTDB_OPEN(db);
        const docfixture::Documents fx(db);
        giveLocations(db);
        QVERIFY(worksAt(db, "U1", Own));
        QVERIFY(worksAt(db, " U1 ", Own + "  "));
        QVERIFY(!worksAt(db, "U1", Others));
        QVERIFY(!worksAt(db, "U3", Own));
        QVERIFY(!worksAt(db, "", Own));
        QVERIFY(!worksAt(db, "U1", ""));
        // Passes by returning: an exception here would fail the test, as it stands outside the try
        // block.
        requireUserLocation(db, "U2", Others);
        // QFAIL leaves the function when nothing was thrown. Only AppError is caught, so an
        // exception of another type fails the test as well.
        try {
            requireUserLocation(db, "U1", Others);
            QFAIL("another's location was taken");
        } catch (const AppError &e) {
            QCOMPARE(e.description(), QStringLiteral("Unauthorized Access..."));
        }
    }

    // Each save and posting, called directly, refuses a location the acting
    // user does not have and keeps nothing; the same call at the user's own
    // location is kept.
    void savesRefuseAnotherLocation_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<Save>("save");
        QTest::addColumn<QString>("atOwn");  // counts what the save keeps at a location
        // Each query has one placeholder, the location. The postings count stock card lines and
        // not headers, because their header is already stored before the posting starts and its
        // count would not move.
        const QList<std::tuple<const char *, Save, const char *>> cases{
            {"requisition", Save::Requisition, "SELECT COUNT(*) FROM tbInvRIVHeader WHERE LocationID = ?"},
            {"order", Save::Order, "SELECT COUNT(*) FROM tbInvPOHeader WHERE LocationID = ?"},
            {"receipt", Save::Receipt, "SELECT COUNT(*) FROM tbInvRRHeader WHERE LocationID = ?"},
            {"receipt posting", Save::ReceiptPosting, "SELECT COUNT(*) FROM tbInvStockCard WHERE LocationID = ?"},
            {"return", Save::Return, "SELECT COUNT(*) FROM tbInvRRHeader WHERE LocationID = ?"},
            {"return posting", Save::ReturnPosting, "SELECT COUNT(*) FROM tbInvStockCard WHERE LocationID = ?"},
            {"transfer", Save::Transfer, "SELECT COUNT(*) FROM tbInvWithdrawHeader WHERE LocationID = ?"},
            {"transfer posting", Save::TransferPosting, "SELECT COUNT(*) FROM tbInvStockCard WHERE LocationID = ?"},
            {"count", Save::Count, "SELECT COUNT(*) FROM tbInvAdjustment WHERE LocationID = ?"},
            {"credit memo", Save::CreditMemo, "SELECT COUNT(*) FROM tbInvAdjustment WHERE LocationID = ?"},
            {"conversion", Save::Conversion, "SELECT COUNT(*) FROM tbInvStockCard WHERE LocationID = ?"},
        };
        for (const QString &engine : testdb::engines())
            for (const auto &[name, save, atOwn] : cases)
                testdb::newEngineRow(engine, name) << save << QString::fromLatin1(atOwn);
    }
    void savesRefuseAnotherLocation()
    {
        QFETCH(Save, save);
        QFETCH(QString, atOwn);
        TESTDB_OPEN(db);
        const docfixture::Documents fx(db);
        giveLocations(db);

        // Prepared before the figures are taken, so the waiting document is part of `before` and
        // only what the refused call leaves behind can make a difference.
        const qint32 waiting = prepare(save, db, fx, Others);
        const QString before = stored(db);
        try {
            act(save, db, fx, Others, QStringLiteral("U1"), waiting);
            QFAIL("another's location was taken");
        } catch (const AppError &e) {
            QCOMPARE(e.description(), QStringLiteral("Unauthorized Access..."));
        }
        // Compared before anything is prepared at the user's own location, which would change the
        // same figures.
        QCOMPARE(stored(db), before);

        const qint32 mine = prepare(save, db, fx, Own);
        // Read after prepare() and before act(), so neither the fixture's rows nor the prepared
        // document count as kept. The check below looks at the growth, not at the total.
        const int kept = db.scalar(atOwn, {Own}).toInt();
        act(save, db, fx, Own, QStringLiteral("U1"), mine);
        // One document, one card line, or a conversion's two.
        QCOMPARE(db.scalar(atOwn, {Own}).toInt(), kept + (save == Save::Conversion ? 2 : 1));
    }

    // Each entry, opened from its menu item by a user who has only
    // Pharmacy: typing Central Supply and leaving the box shows "Unauthorized
    // Access...", keeps the focus there with no location taken, and the save
    // key stores nothing. The second opening starts at the user's own
    // location, which is taken without a word.
    void entriesRefuseAnotherLocation_data()
    {
        // An empty list means that the menu command opens the entry directly. The last column must
        // match how the entry really opens, since inEntry() sets up its work before a modal entry
        // and after a non-modal one.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("modal");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "requisition") << "mnuPr" << "frmRIVHeader" << "frmRIVDetails" << true;
            testdb::newEngineRow(engine, "purchase order") << "mnuPO" << "frmPOHeader" << "frmPODetails" << true;
            testdb::newEngineRow(engine, "receiving") << "mnuPurchase" << "frmRRHeader" << "frmPurchaseRecording" << true;
            testdb::newEngineRow(engine, "transfer") << "mnuWithdraw" << "frmWithdrawHeader" << "frmTransferInOut" << true;
            testdb::newEngineRow(engine, "count") << "mnuCount" << "" << "frmAdjustCount" << false;
            testdb::newEngineRow(engine, "credit memo") << "mnuAdjustCM" << "" << "frmAdjustCreditMemo" << false;
            testdb::newEngineRow(engine, "item to item") << "mnuItemWithdrawal" << "" << "frmTransferItem" << false;
            testdb::newEngineRow(engine, "recompute") << "mnuRecompute" << "" << "frmRecompute" << true;
        }
    }
    void entriesRefuseAnotherLocation()
    {
        QFETCH(QString, menu);
        QFETCH(QString, list);
        QFETCH(QString, entry);
        QFETCH(bool, modal);
        TESTDB_OPEN(db);
        const docfixture::Documents fx(db);
        QVERIFY(signedin::signInTestUser(db));
        giveLocations(db);
        // With every right held and a default location set, the location typed later is what is
        // left to be refused.
        commandrights::holdEveryRight();
        modInventory::InventoryTypeAccess = QStringLiteral("A");
        modInventory::DefaultLocation = Own;
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        // Stays in place through both openings, so each part clears it before the step whose
        // messages it compares.
        testdb::MessageLog messages(QMessageBox::Yes);
        const QString before = stored(db);

        inEntry(*main, menu, list, entry, modal, [&](QWidget *e) {
            // Receiving opens its header once the purchase type is confirmed.
            if (auto *confirm = e->findChild<QPushButton *>(QStringLiteral("cmdConfirm")); confirm && confirm->isVisible())
                click(confirm);
            auto *box = asuser::control<QComboBox>(e, "cboLocation");
            QVERIFY(box->isEnabled() && box->isEditable());
            // Drops whatever the opening or the confirmation showed, so the comparison below
            // covers just the typing and leaving.
            messages.shown.clear();
            box->setFocus(Qt::TabFocusReason);
            // Selected so that the typed name replaces the text already in the box and is not
            // added to it.
            box->lineEdit()->selectAll();
            typeInto(box, QStringLiteral("central supply"));
            // Tab is the moment of the check: the refusal is expected when the box is left, not
            // while typing.
            press(box, Qt::Key_Tab);
            QCOMPARE(messages.texts(), QStringList{QStringLiteral("Unauthorized Access...")});
            QVERIFY(hasFocus(box));
            // The tag holds the id of the location taken, as the second opening shows with "19".
            // It must be empty here, or a save could still use an id although the name was
            // refused.
            QCOMPARE(tag(box), QString());
            // The save key is tried with the refused name still in the box; whatever it shows, the
            // stored figures must stay the same.
            altKey(e, Qt::Key_S);
            QCOMPARE(stored(db), before);
        });
        // Checked once more after the entry has closed, because closing it must not store anything
        // either.
        QCOMPARE(stored(db), before);

        inEntry(*main, menu, list, entry, modal, [&](QWidget *e) {
            auto *box = asuser::control<QComboBox>(e, "cboLocation");
            QCOMPARE(box->currentText(), QStringLiteral("Pharmacy"));
            QCOMPARE(tag(box), Own);
            messages.shown.clear();
            box->setFocus(Qt::TabFocusReason);
            box->lineEdit()->selectAll();
            // Typed in lower case on purpose: the name must be matched to "Pharmacy" whatever its
            // case, and leaving the box must give "19" again with no message.
            typeInto(box, QStringLiteral("pharmacy"));
            press(box, Qt::Key_Tab);
            QCOMPARE(messages.texts(), QStringList{});
            QCOMPARE(tag(box), Own);
        });
    }
};

INV_TEST_MAIN(TestUserLocations)
#include "tst_userlocations.moc"
