// "Adjust Physical Count", "Adjust Credit Memo" and "Item to Item
// Withdrawal" as the pharmacist works them from the main window: opened by
// their menu items, typed into with keys, each opened twice in one run (the
// first time left mid-work), their messages answered through the seam.

#include "app/frmInvMain.h"
#include "app/frmReportViewer.h"
#include "app/modInventory.h"
#include "common/asuser.h"
#include "common/cardfixture.h"
#include "common/commandrights.h"
#include "common/hospitalday.h"
#include "common/mainwindow.h"
#include "common/reporttexts.h"
#include "common/signedin.h"
#include "common/stockcards.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "platform/kit/hiddenkey.h"
#include "platform/report/reportviewer.h"
#include "stock/adjustment.h"
#include "stock/frmAdjustCount.h"
#include "stock/frmTransferItem.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace inv;
using cardfixture::Item;
using cardfixture::Loc;
using cardfixture::OtherItem;
using cardfixture::OtherLoc;
using hospitalday::click;
using hospitalday::press;
using hospitalday::typeInto;

namespace {

// seedAndSignIn gives this code to Item. Typed into a product box it must be replaced by the
// item's own code.
const QString Barcode = QStringLiteral("4800123456789");
// Compared as a whole with the logged message, so it has to match the screen's wording to the
// letter.
const QString ExitQuestion = QStringLiteral("Are you sure you want to exit w/o saving?");

// The card world, its items with opening counts, a barcode, a transfer
// code and two reasons used before; the user keeps both locations.
bool seedAndSignIn(Db &db, const QString &site = {})
{
    // The fixture comes first: the two updates below change existing rows, and on an empty table
    // they would change nothing without an error.
    cardfixture::seed(db);
    db.exec(QStringLiteral("UPDATE tbInvMaster SET Barcode = ? WHERE ItemID = ?"), {Barcode, Item});
    // Only Item at Loc gets a transfer code. OtherItem is left without one, which
    // transferItemDirections relies on for its "No receiving item" case.
    db.exec(QStringLiteral("UPDATE tbInvent SET TransCode = ? WHERE LocationID = ? AND ItemID = ?"), {OtherItem, Loc, Item});
    // Three different balances, so a figure read from the wrong item or location cannot pass for
    // the right one.
    stockcards::openingBalance(db, Loc, Item, 40);
    stockcards::openingBalance(db, Loc, OtherItem, 15);
    stockcards::openingBalance(db, OtherLoc, Item, 9);
    // The two reasons begin with different letters, so "exp" fits just one of them. Their number
    // "OLD" lets the tests leave these rows out when they count new adjustments.
    for (const char *purpose : {"EXPIRED STOCK", "DAMAGED IN TRANSIT"})
        testdb::insertRow(db, "tbInvAdjustment", {{"LocationID", OtherLoc}, {"ItemID", Item}, {"TransNum", "OLD"},
                                                  {"OldBalance", 1}, {"NewBalance", 1}, {"Purpose", purpose}});
    // The result is handed back for the caller's QVERIFY, because that macro returns without a
    // value and cannot be used in a function returning bool.
    if (!signedin::signInTestUser(db))
        return false;
    // Both locations are given to the user, so the tests can switch the location box and not only
    // use the default.
    for (const QString &loc : {Loc, OtherLoc})
        testdb::insertRow(db, "tbInvUserLocation", {{"UserID", "U1"}, {"LocationID", loc}});
    commandrights::hold({"isAD"});
    // These are globals that outlive a single test, so each call sets them all again.
    modInventory::InventoryTypeAccess = QStringLiteral("A");
    modInventory::DefaultLocation = Loc;
    // Assigned even when site is empty. Otherwise the ZEKTI or GEXO of an earlier test would still
    // be in force and change what the screens do.
    modInventory::ClientName = site;
    return true;
}

// The cast is not checked at run time, so T must be the real class behind the name. A null form
// stays null, and callers test for it where the opening itself is in question.
template <class T>
T *screen(const char *name)
{
    return static_cast<T *>(inv::form(QLatin1String(name)));
}

// Tab moves the focus on, and the look-ups and checks of most boxes run when the box is left.
// Boxes that react while being typed into are filled with typeInto alone.
void typeAndTab(QWidget *box, const QString &text)
{
    typeInto(box, text);
    press(box, Qt::Key_Tab);
}

// "Adjust Physical Count" opened by its key, Ctrl+A; null when it does not show.
frmAdjustCount *countByCtrlA(frmInvMain &main)
{
    // The key goes to the main window, since the screen it should open is not there to receive it.
    QTest::keyClick(&main, Qt::Key_A, Qt::ControlModifier);
    auto *s = screen<frmAdjustCount>("frmAdjustCount");
    // A form that was closed is still found by its name, so being visible is what counts as open.
    return s && s->isVisible() ? s : nullptr;
}

// What a fresh opening shows.
void verifyClean(QComboBox *location, QDateTimeEdit *date, QLineEdit *doc, QLineEdit *product)
{
    QCOMPARE(date->date(), QDate::currentDate());
    QCOMPARE(location->currentText(), QStringLiteral("PHARMACY"));
    // The box shows the location's name while its tag holds the code. Both are compared, because a
    // right name with an old code would make the save use another location.
    QCOMPARE(tag(location), Loc);
    QCOMPARE(product->text(), QString());
    QCOMPARE(doc->text(), QString());
}

// Reads the row at Loc afresh on each call, so a check made after a save sees what is stored and
// not what the screen shows. Stock at OtherLoc is never returned.
Row itemRow(Db &db, const QString &item = Item)
{
    return db.queryRow(QStringLiteral("SELECT OnHand, ManualCount, ExpiryDate FROM tbInvent WHERE LocationID = ? AND ItemID = ?"),
                       {Loc, item});
}

}  // namespace

// The tests work through the real main window: seedAndSignIn fills the database and the globals, a
// menu command or key shows the screen, keys and clicks fill it, and the result is read back with
// SQL. MessageLog collects the messages and answers them, so no box waits for a person. Its list
// is cleared just before the action of interest, so that an exact comparison also proves that no
// other message came.
class TestAdjustmentScreens : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each data row, also after a failed one, so the next row does not
    // start with the previous user signed in.
    void cleanup() { signedin::signOut(); }

    // Ctrl+A, the count typed and saved by keys; Exit; the second opening
    // starts clean and saves a second count of the same document.
    void countAsUser_data() { testdb::addEngineRows(); }
    void countAsUser()
    {
        TESTDB_OPEN(db);
        QVERIFY(seedAndSignIn(db));
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        // Yes is the answer given to each message, which the exit question further down needs for
        // the screen to close.
        testdb::MessageLog messages(QMessageBox::Yes);
        auto *s = countByCtrlA(*main);
        QVERIFY(s);
        QCOMPARE(s->windowTitle(), QStringLiteral("Adjust Physical Count"));
        verifyClean(s->cboLocation, s->txtTransDate, s->txtDocNum, s->txtProdCode);

        // The location typed, a document number, the barcode scanned.
        s->cboLocation->setFocus();
        // Without selecting the old text first, the keys would be added to the default "PHARMACY".
        // The name typed in small letters must still be matched to its location.
        s->cboLocation->lineEdit()->selectAll();
        QTest::keyClicks(s->cboLocation->lineEdit(), QStringLiteral("pharmacy"));
        press(s->cboLocation, Qt::Key_Tab);
        QCOMPARE(tag(s->cboLocation), Loc);
        // The number is turned into capitals on leaving the box, so the queries below look for
        // PC-7.
        typeAndTab(s->txtDocNum, QStringLiteral("pc-7"));
        QCOMPARE(s->txtDocNum->text(), QStringLiteral("PC-7"));
        typeAndTab(s->txtProdCode, Barcode);
        QCOMPARE(s->txtProdCode->text(), Item);
        QCOMPARE(s->txtProdName->text(), QStringLiteral("PARACETAMOL"));
        QCOMPARE(s->txtOnHand->text(), QStringLiteral("40"));
        // Two kinds of bad entry: a negative number is replaced by 0, while text that is no number
        // brings a message and keeps the focus in the box.
        typeAndTab(s->txtManualCount, QStringLiteral("-3"));
        QCOMPARE(s->txtManualCount->text(), QStringLiteral("0"));  // a negative count is 0
        typeAndTab(s->txtManualCount, QStringLiteral("abc"));
        QCOMPARE(messages.texts().last(), QStringLiteral("Invalid entry..."));
        QCOMPARE(QApplication::focusWidget(), s->txtManualCount);
        typeAndTab(s->txtManualCount, QStringLiteral("52"));
        // Digits typed without separators, in the order month, day, year: 06 30 2028 is stored as
        // 30 June 2028.
        typeAndTab(s->txtExpiration, QStringLiteral("06302028"));
        typeInto(s->txtRemarks, QStringLiteral("exp"));
        click(s->cmdReason);  // one reason starts so: taken without the list
        QCOMPARE(s->txtRemarks->toPlainText(), QStringLiteral("EXPIRED STOCK"));
        // Earlier messages, such as the one for "abc", are dropped here, so the empty list below
        // speaks for the save alone.
        messages.shown.clear();
        click(s->cmdOption[0]);
        QCOMPARE(messages.texts(), QStringList());

        const Row adj = db.queryRow(QStringLiteral("SELECT * FROM tbInvAdjustment WHERE TransNum = 'PC-7'"));
        QCOMPARE(adj.text(QStringLiteral("LocationID")), Loc);
        QCOMPARE(adj.text(QStringLiteral("ItemID")), Item);
        // A count replaces the balance: 52 is the new figure itself, not 40 + 52. The credit memo
        // test below shows the adding kind.
        QCOMPARE(adj.number(QStringLiteral("OldBalance")), 40.0);
        QCOMPARE(adj.number(QStringLiteral("NewBalance")), 52.0);
        QCOMPARE(adj.number(QStringLiteral("AverageCost")), 2.5);
        QCOMPARE(adj.text(QStringLiteral("Purpose")), QStringLiteral("EXPIRED STOCK"));
        QCOMPARE(adj.date(QStringLiteral("ExpiryDate")), QDate(2028, 6, 30));
        QCOMPARE(itemRow(db).number(QStringLiteral("OnHand")), 52.0);
        QCOMPARE(itemRow(db).date(QStringLiteral("ExpiryDate")), QDate(2028, 6, 30));
        // The balance is kept in two places, on the item and on its card line, and both have to
        // say 52.
        QCOMPARE(db.scalar(QStringLiteral("SELECT Balance FROM tbInvStockCard WHERE RefNum = 'PC-7' AND SummaryCode = 'AD'")).toDouble(), 52.0);
        // The text is compared in full, so the figures must appear without decimals and the code
        // directly after the colon.
        QVERIFY(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE LogText = "
                                         "'Update Physical Count From 40 to 52 Product Code:00042'")).toInt() == 1);
        stockcards::verifyBalancesMatchCards(db, Loc);
        // Cleared for the next item; location, date and number stay.
        QCOMPARE(s->txtProdCode->text(), QString());
        QCOMPARE(s->txtOnHand->text(), QStringLiteral("0"));
        QCOMPARE(s->txtManualCount->text(), QStringLiteral("0"));
        QCOMPARE(s->txtRemarks->toPlainText(), QString());
        QCOMPARE(s->txtDocNum->text(), QStringLiteral("PC-7"));
        // The focus returns to the product box, so the next item can be scanned at once.
        QCOMPARE(QApplication::focusWidget(), s->txtProdCode);

        // Mid-work: another item typed, then Exit, Yes.
        typeAndTab(s->txtProdCode, OtherItem);
        // No Tab here: the count is still unfinished in its box when Exit is clicked.
        typeInto(s->txtManualCount, QStringLiteral("9"));
        messages.shown.clear();
        click(s->cmdOption[1]);
        QCOMPARE(messages.texts(), QStringList{ExitQuestion});
        QVERIFY(!s->isVisible());
        // The 9 typed before leaving must not have been saved, so the opening balance of 15
        // stands.
        QCOMPARE(itemRow(db, OtherItem).number(QStringLiteral("OnHand")), 15.0);

        // Opened again: as the first time.
        main->RunCommand(QStringLiteral("mnuCount"));
        // The old pointer is used again: closing only hides the form, and the same object comes
        // back. The empty boxes are therefore the work of the opening, not of a new form.
        QVERIFY(s->isVisible());
        verifyClean(s->cboLocation, s->txtTransDate, s->txtDocNum, s->txtProdCode);
        QCOMPARE(s->txtManualCount->text(), QStringLiteral("0"));
        QCOMPARE(s->txtRemarks->toPlainText(), QString());
        // Two openings but a single closing, since the second screen is still open at this point.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE LogText LIKE 'Open Adjust%'")).toInt(), 2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE LogText LIKE 'Close Adjust%'")).toInt(), 1);
        // Escape closes nothing.
        press(s->txtProdCode, Qt::Key_Escape);
        QVERIFY(s->isVisible());
    }

    // The credit memo at ZEKTI: 5 returned on 40 gives 45; its checks.
    void creditMemoAsUser_data() { testdb::addEngineRows(); }
    void creditMemoAsUser()
    {
        TESTDB_OPEN(db);
        QVERIFY(seedAndSignIn(db, QStringLiteral("ZEKTI")));
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        testdb::MessageLog messages(QMessageBox::Yes);
        // The first pass leaves a product and the number CM-1 behind, and the second must find
        // both boxes empty through verifyClean.
        for (int opening = 0; opening < 2; ++opening) {
            main->RunCommand(QStringLiteral("mnuAdjustCM"));
            // The credit memo is the same class as the count screen, registered under another
            // name.
            auto *s = screen<frmAdjustCount>("frmAdjustCreditMemo");
            QVERIFY(s && s->isVisible());
            QCOMPARE(s->windowTitle(), QStringLiteral("Adjust Credit Memo"));
            // In this variant the reason box and its button do not exist and their pointers are
            // null. Code shared by both screens has to test them before use.
            QVERIFY(!s->txtRemarks && !s->cmdReason);
            // These boxes exist but are hidden. txtOnHand is still filled by the product look-up,
            // as the 40 read from it below shows.
            QVERIFY(!s->txtOnHand->isVisible() && !s->txtLastInventoryCount->isVisible());
            verifyClean(s->cboLocation, s->txtTransDate, s->txtDocNum, s->txtProdCode);
            if (opening == 0) {
                // Left mid-work.
                typeAndTab(s->txtProdCode, Item);
                typeAndTab(s->txtDocNum, QStringLiteral("CM-1"));
                click(s->cmdOption[1]);
                QVERIFY(!s->isVisible());
                continue;
            }
            typeAndTab(s->txtProdCode, Barcode);
            QCOMPARE(s->txtOnHand->text(), QStringLiteral("40"));
            typeAndTab(s->txtManualCount, QStringLiteral("5"));
            messages.shown.clear();
            // The product and quantity are already valid, so the missing number is the only thing
            // left to complain about, and the focus is sent to its box.
            click(s->cmdOption[0]);  // no number yet
            QCOMPARE(messages.texts(), QStringList{QStringLiteral("Pls supply Credit Memo #...")});
            QCOMPARE(messages.shown.first().icon, QMessageBox::Critical);
            QCOMPARE(QApplication::focusWidget(), s->txtDocNum);
            typeAndTab(s->txtDocNum, QStringLiteral("CM-88"));
            messages.shown.clear();
            click(s->cmdOption[0]);
            QCOMPARE(messages.texts(), QStringList());
            const Row adj = db.queryRow(QStringLiteral("SELECT * FROM tbInvAdjustment WHERE TransNum = 'CM-88'"));
            // The typed 5 is a returned quantity and is added: 40 + 5 = 45. On the count screen
            // the same 5 would become the balance itself.
            QCOMPARE(adj.number(QStringLiteral("OldBalance")), 40.0);
            QCOMPARE(adj.number(QStringLiteral("NewBalance")), 45.0);
            // With no reason box the purpose is stored as null and not as an empty text.
            QVERIFY(adj.isNull(QStringLiteral("Purpose")));
            const Row line = db.queryRow(QStringLiteral("SELECT * FROM tbInvStockCard WHERE SummaryCode = 'CM'"));
            QCOMPARE(line.number(QStringLiteral("Quantity")), 5.0);
            QCOMPARE(line.number(QStringLiteral("Balance")), 45.0);
            QCOMPARE(line.number(QStringLiteral("NetCost")), 2.5);
            QCOMPARE(itemRow(db).number(QStringLiteral("OnHand")), 45.0);
            QCOMPARE(s->txtProdCode->text(), QString());
            // The whole log is empty after two openings, one closing and a save, while the count
            // screen logs each of these.
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog")).toInt(), 0);
        }
    }

    // A refused quantity typed into the count or the credit memo: leaving
    // the box and Alt+S each show the entry's message, the box keeps the
    // focus, and nothing is stored. A number beyond its column passes the
    // box and is refused by the save.
    void refusedTyped_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refusedByBox");
        for (const QString &engine : testdb::engines())
            for (const char *command : {"mnuCount", "mnuAdjustCM"}) {
                // A QByteArray is needed for the row names: two plain character pointers cannot be
                // joined with +.
                const QByteArray c(command);
                // Read only up to the comma this would be 1, and read without it 1234. Neither
                // guess may reach the stock, so the text is refused as a whole.
                testdb::newEngineRow(engine, c + " 1,234") << command << "1,234" << true;
                testdb::newEngineRow(engine, c + " 1,234.5") << command << "1,234.5" << true;
                testdb::newEngineRow(engine, c + " text") << command << "12abc" << true;
                testdb::newEngineRow(engine, c + " NaN") << command << "NaN" << true;
                // The largest double is about 1.8e308, so 1e400 cannot be held as a finite number.
                testdb::newEngineRow(engine, c + " 1e400") << command << "1e400" << true;
                // 10 to the power of 15 is an ordinary number for a double, so the box has no
                // reason to stop it. Only the save meets the limit of the column.
                testdb::newEngineRow(engine, c + " beyond the column") << command << "1000000000000000" << false;
            }
    }
    void refusedTyped()
    {
        QFETCH(QString, command);
        QFETCH(QString, typed);
        QFETCH(bool, refusedByBox);
        TESTDB_OPEN(db);
        QVERIFY(seedAndSignIn(db));
        // Taken after the opening balances are in, so the later comparison sees only lines added
        // by the screen.
        const int lines = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")).toInt();
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        testdb::MessageLog messages(QMessageBox::Yes);
        main->RunCommand(command);
        auto *s = screen<frmAdjustCount>(command == QLatin1String("mnuCount") ? "frmAdjustCount" : "frmAdjustCreditMemo");
        QVERIFY(s && s->isVisible());
        typeAndTab(s->txtDocNum, QStringLiteral("AD-1"));
        typeAndTab(s->txtProdCode, Item);
        QCOMPARE(s->txtOnHand->text(), QStringLiteral("40"));
        messages.shown.clear();
        typeAndTab(s->txtManualCount, typed);
        // The shortcut works while the focus is still in the box, so the save has to check the
        // entry again and cannot count on the box having done so.
        hospitalday::altKey(s, Qt::Key_S);  // "&Save"
        if (refusedByBox) {
            // Exactly two messages, one from the Tab and one from Alt+S. Joining them makes a
            // failure show the whole sequence.
            QCOMPARE(messages.texts().join(" / "), QStringLiteral("Invalid entry... / Invalid entry..."));
            QCOMPARE(QApplication::focusWidget(), s->txtManualCount);
        } else {
            // One message for both steps: leaving the box said nothing, and the save was refused.
            QCOMPARE(messages.texts().size(), 1);
            QVERIFY2(messages.texts().first().startsWith(QStringLiteral("The value does not fit its column")),
                     qPrintable(messages.texts().first()));
        }
        QCOMPARE(s->txtProdCode->text(), Item);  // the entry stays for another try
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvAdjustment WHERE TransNum <> 'OLD'")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")).toInt(), lines);
        QCOMPARE(itemRow(db).number(QStringLiteral("OnHand")), 40.0);
        // Both null and the opening figure of 40 are accepted, as either means that the refused
        // entry was not stored.
        QVERIFY(itemRow(db).isNull(QStringLiteral("ManualCount")) || itemRow(db).number(QStringLiteral("ManualCount")) == 40.0);
        // A good number then saves.
        typeAndTab(s->txtManualCount, QStringLiteral("5"));
        messages.shown.clear();
        click(s->cmdOption[0]);
        QCOMPARE(messages.texts(), QStringList());
        // The same 5 gives different results: the count sets the balance to 5, the credit memo
        // gives 40 + 5 = 45.
        QCOMPARE(itemRow(db).number(QStringLiteral("OnHand")), command == QLatin1String("mnuCount") ? 5.0 : 45.0);
        stockcards::verifyBalancesMatchCards(db, Loc);
    }

    // "&Print Correction Report", by its button and by Alt+P: the viewer
    // "Correction Report" lists the counts of the typed number at the chosen
    // location, not those of another number or another location.
    void printCorrection_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("byKey");
        for (const QString &engine : testdb::engines())
            for (bool byKey : {false, true})
                QTest::newRow(qPrintable(engine + (byKey ? QStringLiteral(" Alt+P") : QStringLiteral(" click")))) << engine << byKey;
    }
    void printCorrection()
    {
        QFETCH(bool, byKey);
        TESTDB_OPEN(db);
        QVERIFY(seedAndSignIn(db));
        // Ten minutes back, so the counts do not lie ahead of the server's day when its clock runs
        // a little behind this one.
        const QDateTime at = QDateTime::currentDateTime().addSecs(-600);
        // The counts are stored through the service and not typed, because only the printing is to
        // be tested on the screen.
        auto count = [&](const QString &loc, const QString &item, const QString &doc, double counted, const char *why) {
            stock::Count c;
            c.locationId = loc;
            c.itemId = item;
            c.documentNo = doc;
            c.purpose = QLatin1String(why);
            c.userId = QStringLiteral("U1");
            c.transDate = at;
            c.counted = counted;
            stock::saveCount(db, c);
        };
        // Two counts belong on the report. The third shares the number but not the location, the
        // fourth the location but not the number, so forgetting either condition adds a row that
        // the checks below notice.
        count(Loc, Item, QStringLiteral("PC-9"), 52, "RECOUNT");             // 40 -> 52
        count(Loc, OtherItem, QStringLiteral("PC-9"), 11, "DAMAGED");        // 15 -> 11
        count(OtherLoc, Item, QStringLiteral("PC-9"), 3, "OTHER LOCATION");  // 9 -> 3
        count(Loc, OtherItem, QStringLiteral("PC-8"), 27, "OTHER NUMBER");   // 11 -> 27
        // All four rows must exist first. Otherwise a missing "OTHER NUMBER" on the report would
        // prove nothing.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvAdjustment WHERE TransNum IN ('PC-8', 'PC-9')")).toInt(), 4);

        const auto main = mainwindow::openActive();
        QVERIFY(main);
        testdb::MessageLog messages(QMessageBox::Yes);
        auto *s = countByCtrlA(*main);
        QVERIFY(s);
        // Typed in small letters, yet the report has to find the counts stored under PC-9.
        typeAndTab(s->txtDocNum, QStringLiteral("pc-9"));
        if (byKey)
            press(s->txtProdCode, Qt::Key_P, Qt::AltModifier);
        else
            click(s->cmdOption[3]);
        QCOMPARE(messages.texts(), QStringList());

        QList<frmReportViewer *> viewers;
        // The viewer may appear only after further events, so the search is repeated until it
        // succeeds or times out. A count of exactly one also catches a report opened twice.
        QTRY_VERIFY((viewers = main->findChildren<frmReportViewer *>()).size() == 1);
        QCOMPARE(viewers.first()->windowTitle(), QStringLiteral("Correction Report"));
        const auto doc = viewers.first()->CRViewer1->document();
        QVERIFY(doc);
        const QStringList texts = testreport::documentTexts(*doc);
        // The second list must be absent: -6 is the difference at the other location, 3 - 9, and
        // 27 is the count under PC-8. "Items: 2" confirms the number of rows.
        const QString wrong = testreport::misprints(
            texts, {QStringLiteral("Document No.: PC-9"), QStringLiteral("RECOUNT"), QStringLiteral("DAMAGED"), QStringLiteral("Items: 2")},
            {QStringLiteral("OTHER LOCATION"), QStringLiteral("OTHER NUMBER"), QStringLiteral("-6"), QStringLiteral("27")});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        // The row of the item: computer count, manual count, difference,
        // average cost and value, in that order after its code.
        const int row = texts.indexOf(Item);
        // indexOf gives -1 when the item is not printed, and the loop below would then start at a
        // meaningless place.
        QVERIFY2(row >= 0, qPrintable(texts.join(QLatin1Char('|'))));
        int from = row;
        // The figures follow from the count of 52 against 40: the difference is 52 - 40 = 12 and
        // the value 12 x 2.5 = 30.00.
        for (const QString &figure : {QStringLiteral("40"), QStringLiteral("52"), QStringLiteral("12"), QStringLiteral("2.5000"),
                                      QStringLiteral("30.00"), QStringLiteral("RECOUNT")}) {
            const int at = texts.indexOf(figure, from + 1);
            // The search begins after the previous figure, which enforces the order. The limit of
            // 12 texts keeps a like figure further down from being accepted, and a missing one
            // gives -1 and fails as well.
            QVERIFY2(at > from && at <= row + 12, qPrintable(figure + QStringLiteral(" in ") + texts.mid(row, 12).join(QLatin1Char('|'))));
            from = at;
        }
    }

    // At GEXO every action asks for the reason first and does nothing else.
    void reasonGate_data()
    {
        // One row for each button index from 0 to 3. Index 1 is Exit, so even leaving the screen
        // is held back until a reason is given.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("button");
        for (int i = 0; i < 4; ++i)
            QTest::newRow(qPrintable(QStringLiteral("button %1").arg(i))) << QStringLiteral("sqlite") << i;
    }
    void reasonGate()
    {
        QFETCH(int, button);
        TESTDB_OPEN(db);
        QVERIFY(seedAndSignIn(db, QStringLiteral("GEXO")));
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        main->RunCommand(QStringLiteral("mnuCount"));
        auto *s = screen<frmAdjustCount>("frmAdjustCount");
        typeAndTab(s->txtProdCode, Item);
        typeAndTab(s->txtManualCount, QStringLiteral("7"));
        // Created only after the boxes are filled, so it holds the message of the click alone.
        testdb::MessageLog messages(QMessageBox::Yes);
        click(s->cmdOption[button]);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Please indicate the reason/justification of your request(s).")});
        QCOMPARE(messages.shown.first().title, QStringLiteral("MESSAGE"));
        QCOMPARE(QApplication::focusWidget(), s->txtRemarks);
        // This matters for the Exit button: it must not have closed the screen.
        QVERIFY(s->isVisible());
        QCOMPARE(s->txtProdCode->text(), Item);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvAdjustment WHERE TransNum <> 'OLD'")).toInt(), 0);
        // With a reason the save goes through.
        typeInto(s->txtRemarks, QStringLiteral("RECOUNT"));
        // Only the save is pressed again, and the counted 7 then replaces the 40. For the other
        // buttons the test ends with the refusal.
        if (button == 0) {
            click(s->cmdOption[0]);
            QCOMPARE(itemRow(db).number(QStringLiteral("OnHand")), 7.0);
        }
    }

    // The reason look-up: an empty search lists both reasons; a cancel
    // empties the box.
    void reasonCancelled_data() { testdb::addEngineRows(); }
    void reasonCancelled()
    {
        TESTDB_OPEN(db);
        QVERIFY(seedAndSignIn(db));
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        main->RunCommand(QStringLiteral("mnuCount"));
        auto *s = screen<frmAdjustCount>("frmAdjustCount");
        // Blanks alone must count as an empty search and not as a text to look for, or the list
        // would come up empty.
        typeInto(s->txtRemarks, QStringLiteral("  "));
        // -1 tells a look-up that never opened from one that opened with no rows, which would give
        // 0.
        int rows = -1;
        // Arranged before the click, because a modal dialog holds up the click until it is closed.
        // The row count has to be read in here, while the dialog is still open.
        const auto cancelled = hospitalday::whenModal("frmLookup", [&](QDialog *d) {
            rows = d->findChild<QAbstractItemView *>()->model()->rowCount();
            click(d->findChild<QPushButton *>(QStringLiteral("cmdOptions_0")));
        });
        click(s->cmdReason);
        QCOMPARE(rows, 2);
        QCOMPARE(s->txtRemarks->toPlainText(), QString());
    }

    // The conversion screen: R by direction, the refusals, and the save of
    // both sides; "&Ignore" keeps location, date and direction.
    void transferItem_data()
    {
        // p1 is the packing of the source and p2 that of the target. Bulk to pieces gives R = Q x
        // P1, pieces to bulk gives R = Q / P1 x P2. An empty message means that the save button
        // neither stores nor says anything.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("bulkToPieces");
        QTest::addColumn<int>("p1");
        QTest::addColumn<int>("p2");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("message");
        for (const QString &engine : testdb::engines()) {
            // 2 x 100 = 200, with P2 playing no part.
            testdb::newEngineRow(engine, "bulk to pieces 2 x 100") << true << 100 << 1 << "2" << "200" << "Data was saved...  ";
            testdb::newEngineRow(engine, "pieces to bulk 3 / 1 x 10") << false << 1 << 10 << "3" << "30" << "Data was saved...  ";
            // 1 / 3 x 10 = 3.33..., so the quantity typed is whole but the one received is not,
            // and the second check refuses it.
            testdb::newEngineRow(engine, "pieces to bulk 1 / 3 x 10") << false << 3 << 10 << "1" << "3.33333333333333"
                                                                     << "Quantity received must be whole number.";
            // 2.5 x 10 = 25 is whole, so checking only the received quantity would let this
            // through. The quantity given out has to be whole too.
            testdb::newEngineRow(engine, "2.5 boxes") << true << 10 << 1 << "2.5" << "25"
                                                      << "Quantity to transfer must be whole number.";
            testdb::newEngineRow(engine, "0.4 box") << true << 10 << 1 << "0.4" << "4"
                                                    << "Quantity to transfer must be whole number.";
            testdb::newEngineRow(engine, "no quantity") << true << 10 << 1 << "" << "0" << "";
            // Read whole or not at all: never the 1 before the comma, nor an
            // overflow while typing.
            testdb::newEngineRow(engine, "1,234 boxes") << true << 10 << 1 << "1,234" << "0" << "";
            testdb::newEngineRow(engine, "2abc boxes") << true << 10 << 1 << "2abc" << "0" << "";
            testdb::newEngineRow(engine, "1e400 boxes") << true << 10 << 1 << "1e400" << "0" << "";
            testdb::newEngineRow(engine, "NaN boxes") << true << 10 << 1 << "NaN" << "0" << "";
            // 3000000000 is above 2147483647, the largest signed 32-bit number. R is still shown
            // in full, and the refusal comes at the save.
            testdb::newEngineRow(engine, "3e9 boxes, beyond 32 bits") << true << 1 << 1 << "3000000000" << "3000000000"
                                                                     << "Data Not Saved... ; The quantity is too large.";
        }
    }
    void transferItem()
    {
        QFETCH(bool, bulkToPieces);
        QFETCH(int, p1);
        QFETCH(int, p2);
        QFETCH(QString, quantity);
        QFETCH(QString, received);
        QFETCH(QString, message);
        TESTDB_OPEN(db);
        QVERIFY(seedAndSignIn(db));
        // The packings are set before the screen looks the product up, so the first search already
        // works with the figures of the row.
        db.exec(QStringLiteral("UPDATE tbInvMaster SET Packing = ? WHERE ItemID = ?"), {p1, Item});
        db.exec(QStringLiteral("UPDATE tbInvMaster SET Packing = ? WHERE ItemID = ?"), {p2, OtherItem});
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        testdb::MessageLog messages;
        for (int opening = 0; opening < 2; ++opening) {
            main->RunCommand(QStringLiteral("mnuItemWithdrawal"));
            auto *s = screen<frmTransferItem>("frmTransferItem");
            QVERIFY(s && s->isVisible());
            verifyClean(s->cboLocation, s->txtTransDate, s->txtDocNum, s->txtProdCode);
            // On the second pass this shows that the direction chosen before leaving was reset by
            // the new opening.
            QVERIFY(s->optPcs2Bulk->isChecked());
            typeAndTab(s->txtDocNum, QStringLiteral("it-1"));
            typeAndTab(s->txtProdCode, Barcode);
            // The receiving item is not typed: it comes from the transfer code of the source at
            // this location, together with its name and its stock of 15.
            QCOMPARE(s->txtItemID->text(), OtherItem);
            QCOMPARE(s->txtItemName->text(), QStringLiteral("AMOXICILLIN(500MG)"));
            QCOMPARE(s->txtOnHand->text(), QStringLiteral("40"));
            QCOMPARE(s->txtOnhand2->text(), QStringLiteral("15"));
            if (opening == 0) {
                // Left mid-work: the other direction chosen, a quantity typed.
                click(s->optBulk2Pcs);
                typeInto(s->txtQuantity, QStringLiteral("1"));
                click(s->cmdOption[1]);
                QVERIFY(!s->isVisible());
                continue;
            }
            // The direction is chosen before the quantity, so R is worked out by the intended
            // formula while the quantity is typed.
            if (bulkToPieces)
                click(s->optBulk2Pcs);
            // No Tab is pressed: R has to follow each change of the text.
            typeInto(s->txtQuantity, quantity);
            QCOMPARE(s->txtReceive->text(), received);
            messages.shown.clear();
            click(s->cmdOption[0]);
            QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
            // Whether stock may move is taken from the expected message, so a data row cannot
            // contradict itself.
            const bool saved = message.startsWith(QLatin1String("Data was saved"));
            // For 2 x 100 the source goes from 40 to 38 and the target from 15 to 215. For a
            // refused row both amounts are 0 and the balances must stand.
            const double out = saved ? quantity.toDouble() : 0, in = saved ? received.toDouble() : 0;
            QCOMPARE(itemRow(db).number(QStringLiteral("OnHand")), 40.0 - out);
            QCOMPARE(itemRow(db, OtherItem).number(QStringLiteral("OnHand")), 15.0 + in);
            // A conversion writes two card lines under one number, one for each side. One line
            // alone would mean that half of it was lost.
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = 'IT-1'")).toInt(), saved ? 2 : 0);
            stockcards::verifyBalancesMatchCards(db, Loc);
            if (saved) {
                QCOMPARE(s->txtReceive->text(), QString());  // emptied last
                QCOMPARE(s->txtProdCode->text(), QString());
                QCOMPARE(s->txtDocNum->text(), QString());
                QCOMPARE(QApplication::focusWidget(), s->txtProdCode);
            } else {
                QCOMPARE(s->txtProdCode->text(), Item);  // the entry stays
                // Ignore is tried after a refusal, when the boxes are still full and there is
                // something to empty.
                click(s->cmdOption[2]);                  // "&Ignore"
                QCOMPARE(s->txtReceive->text(), QString());
                QCOMPARE(s->txtQuantity->text(), QString());
            }
            // Checked for both outcomes: neither a save nor Ignore may set the direction back to
            // pieces to bulk.
            QCOMPARE(s->optBulk2Pcs->isChecked(), bulkToPieces);
            QCOMPARE(tag(s->cboLocation), Loc);
            QCOMPARE(s->txtTransDate->date(), QDate::currentDate());
        }
    }

    // A direction change recomputes R only for a whole quantity of at
    // least one; a source without a transfer code, or one whose code changed
    // after the search, cannot be converted.
    void transferItemDirections_data() { testdb::addEngineRows(); }
    void transferItemDirections()
    {
        TESTDB_OPEN(db);
        QVERIFY(seedAndSignIn(db));
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        testdb::MessageLog messages;
        main->RunCommand(QStringLiteral("mnuItemWithdrawal"));
        auto *s = screen<frmTransferItem>("frmTransferItem");
        typeAndTab(s->txtProdCode, Item);  // packings 10 and 10
        click(s->optBulk2Pcs);
        typeInto(s->txtQuantity, QStringLiteral("0.4"));
        QCOMPARE(s->txtReceive->text(), QStringLiteral("4"));
        click(s->optPcs2Bulk);
        // Worked out anew, R would be 0.4 / 10 x 10 = 0.4, so the 4 shows that nothing was
        // computed.
        QCOMPARE(s->txtReceive->text(), QStringLiteral("4"));  // 0.4 rounds to 0: R stays
        typeInto(s->txtQuantity, QStringLiteral("2"));
        // Typing always computes, here 2 / 10 x 10 = 2. The direction change below then gives 2 x
        // 10 = 20.
        QCOMPARE(s->txtReceive->text(), QStringLiteral("2"));
        click(s->optBulk2Pcs);
        QCOMPARE(s->txtReceive->text(), QStringLiteral("20"));
        // With pieces to bulk the new packing would count, 2 / 10 x 50 = 10. In this direction R
        // has to stay at 20.
        typeInto(s->txtPacking2, QStringLiteral("50"));
        QCOMPARE(s->txtReceive->text(), QStringLiteral("20"));  // P2 does not enter bulk to pieces
        // The target has no transfer code of its own.
        typeAndTab(s->txtProdCode, OtherItem);
        // The message comes on leaving the product box, before any save is tried, and the target
        // box is left empty.
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("No receiving item to transfer.")});
        QCOMPARE(s->txtItemID->text(), QString());
        messages.shown.clear();
        // With no receiving item the save does nothing and stays silent, since the user has
        // already been told.
        click(s->cmdOption[0]);
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE SummaryCode IN ('WD', 'RT')")).toInt(), 0);
        // The source's transfer code changed at another workstation after
        // the search: the conversion the entry still shows is refused.
        typeAndTab(s->txtProdCode, Item);
        QCOMPARE(s->txtItemID->text(), OtherItem);
        // Written straight to the table, so the screen knows nothing of it and still shows the old
        // target.
        db.exec(QStringLiteral("UPDATE tbInvent SET TransCode = ? WHERE LocationID = ? AND ItemID = ?"),
                {cardfixture::Quiet, Loc, Item});
        typeInto(s->txtQuantity, QStringLiteral("2"));
        QCOMPARE(s->txtReceive->text(), QStringLiteral("20"));
        messages.shown.clear();
        click(s->cmdOption[0]);
        // The screen puts its own "Data Not Saved... ; " in front of the service's reason. The
        // service reads the code again at the save, so the stale entry cannot get through.
        QCOMPARE(messages.texts(), QStringList{QStringLiteral(
                                       "Data Not Saved... ; Item 00042 converts only into its transfer code 00044, not into 00043.")});
        QCOMPARE(itemRow(db).number(QStringLiteral("OnHand")), 40.0);
        QCOMPARE(itemRow(db, OtherItem).number(QStringLiteral("OnHand")), 15.0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE SummaryCode IN ('WD', 'RT')")).toInt(), 0);
        QCOMPARE(s->txtReceive->text(), QStringLiteral("20"));  // the entry stays
        // The code is put back, so that the next search finds a target again and the location is
        // the only thing wrong in the last case.
        db.exec(QStringLiteral("UPDATE tbInvent SET TransCode = ? WHERE LocationID = ? AND ItemID = ?"), {OtherItem, Loc, Item});
        // The location changed after the search: refused with the reason.
        typeAndTab(s->txtProdCode, Item);
        typeInto(s->txtQuantity, QStringLiteral("1"));
        // The location is changed last and the product is not searched again, so the entry still
        // holds what was found at the first location.
        s->cboLocation->setFocus();
        s->cboLocation->lineEdit()->selectAll();
        QTest::keyClicks(s->cboLocation->lineEdit(), QStringLiteral("CENTRAL SUPPLY"));
        press(s->cboLocation, Qt::Key_Tab);
        messages.shown.clear();
        click(s->cmdOption[0]);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Data Not Saved... ; Invalid Product code...")});
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE SummaryCode IN ('WD', 'RT')")).toInt(), 0);
        // After this refusal too the entry is kept, so the user can correct the location without
        // typing the item again.
        QCOMPARE(s->txtProdCode->text(), Item);
    }
};

// As the class is declared in this .cpp file, its moc output has to be included here for the test
// slots to be found and linked.
INV_TEST_MAIN(TestAdjustmentScreens)
#include "tst_adjustmentscreens.moc"
