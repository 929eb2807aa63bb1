// A transfer from the pharmacy to the CSR store as the pharmacist makes it
// from "Withdrawal Posting": New, two lines typed, saved; the row chosen
// by keys, "&Post" clicked, Yes, Yes to the MRIS; twice in one run, the first entry
// of the second round left by Exit before it starts again clean.

#include "app/fillers.h"
#include "app/frmInvMain.h"
#include "app/reportopener.h"
#include "app/modInventory.h"
#include "common/hospitalday.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/stockcards.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "common/transferfixture.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "platform/report/report.h"
#include "stock/frmTransferInOut.h"
#include "stock/frmWithdrawHeader.h"
#include "stock/transferlists.h"
#include "stock/transferpost.h"
#include "stock/transferprompts.h"
#include "stock/transfersave.h"
#include "platform/db/transaction.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace inv;
using hospitalday::altKey;
using hospitalday::backTo;
using hospitalday::click;
using hospitalday::press;
using hospitalday::typeInto;

namespace {

const QString Confirm = QStringLiteral(
    "Please make sure that all information in this transaction are correct before posting. You can no longer edit this "
    "transaction after it has been posted. Proceed ?");
const QString PrintQuestion = QStringLiteral("Do you want to print MRIS ? ");

frmTransferInOut *entry() { return static_cast<frmTransferInOut *>(inv::form(QStringLiteral("frmTransferInOut"))); }

QString focused() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

void typeAndEnter(QWidget *box, const QString &text)
{
    typeInto(box, text);
    press(box, Qt::Key_Return);
}

void typeLine(frmTransferInOut *e, const QString &code, const QString &quantity)
{
    typeAndEnter(e->txtProdCode, code);
    QCOMPARE(focused(), QString("txtWithdraw"));
    typeAndEnter(e->txtWithdraw, quantity);
    press(e->dtExpDate, Qt::Key_Return);
    QCOMPARE(focused(), QString("cmdOK"));
    press(e->cmdOK, Qt::Key_Space);
}

QStringList listed(const frmWithdrawHeader *list)
{
    QStringList numbers;
    if (list->grid()->isEnabled())
        for (int r = 1; r < list->grid()->rows(); ++r)
            numbers << list->grid()->text(r, 3);
    return numbers;
}

double onHand(Db &db, const QString &loc, const QString &item)
{
    return db.scalar("SELECT OnHand FROM tbInvent WHERE LocationID = ? AND ItemID = ?", {loc, item}).toDouble();
}

// New, the target and number typed, two lines, Save.
void typeTransfer(frmWithdrawHeader *list, const QString &number, const QString &quantity)
{
    frmTransferInOut *e = entry();
    const auto typed = testmodal::whenShown(e, [&] {
        QCOMPARE(e->grdDetails->rows(), 2);  // clean: the entry row alone
        QCOMPARE(e->txtDocNum->text(), QString());
        typeInto(e->cboTargetLocation, "csr store");
        press(e->cboTargetLocation, Qt::Key_Tab);
        QCOMPARE(inv::tag(e->cboTargetLocation), QString("11"));
        typeAndEnter(e->txtDocNum, number);
        typeLine(e, "1002", quantity);
        typeLine(e, "1001", "2");
        altKey(e, Qt::Key_S);
    });
    altKey(list, Qt::Key_N);
}

// The row of `number` chosen with Down from the first.
bool chooseByKeys(frmWithdrawHeader *list, const QString &number)
{
    ListGrid *g = list->grid();
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Home);
    while (g->text(g->row(), 3) != number && g->row() < g->rows() - 1)
        QTest::keyClick(g, Qt::Key_Down);
    return g->text(g->row(), 3) == number;
}

// The row of `number` chosen, then Post: Yes to the confirmation and to
// the MRIS.
QStringList postByKeys(frmWithdrawHeader *list, const QString &number)
{
    if (!chooseByKeys(list, number))
        return {"row not found"};
    testdb::MessageLog yes(QMessageBox::Yes);
    click(list->button(3));  // "&Post" (Alt+P is "&Print", above it)
    return yes.texts();
}

// Answers the questions in turn (Ok when none is left) and keeps what was shown.
struct Answers {
    QList<inv::ShownMessage> shown;
    explicit Answers(QList<QMessageBox::StandardButton> answers)
    {
        inv::setMessageInterceptor([this, answers](const inv::ShownMessage &m) mutable {
            shown << m;
            return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
        });
    }
    ~Answers() { inv::setMessageInterceptor({}); }
    QStringList texts() const
    {
        QStringList out;
        for (const inv::ShownMessage &m : shown)
            out << m.text;
        return out;
    }
};

// The transfer fixture with the entry's and the posting's rows, U1 signed in.
bool seedAndSignIn(Db &db)
{
    transferfixture::seed(db);
    transferfixture::seedEntry(db);
    transferfixture::seedPosting(db);
    return transferfixture::signIn(db);
}

// "Withdrawal Posting" opened from the main window's menu; null when it is not shown.
frmWithdrawHeader *withdrawalList(frmInvMain &main)
{
    main.RunCommand(QStringLiteral("mnuWithdraw"));
    auto *list = static_cast<frmWithdrawHeader *>(inv::form(QStringLiteral("frmWithdrawHeader")));
    return list && list->isVisible() ? list : nullptr;
}

qint32 savedTransfer(Db &db, const QString &lines)
{
    stock::Transfer t;
    t.sourceId = "10";
    t.targetId = "11";
    t.documentNumber = "WD-0400";
    t.transDate = QDateTime::currentDateTime().addSecs(-600);
    for (const QString &item : lines.split(',', Qt::SkipEmptyParts)) {
        stock::TransferLine l;
        l.itemId = item;
        l.quantity = 2;
        l.unitCost = 3.5;
        l.convert = item == "1001";
        t.lines << l;
    }
    inv::runInTransaction(db, [&] { stock::saveTransfer(db, t, {"U1", false, QDate::currentDate()}); });
    return t.recordNumber;
}

}  // namespace

class TestTransferPostingAsUser : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        modInventory::ReleaseCurrentReport();
        signedin::signOut();
    }

    // The list's questions and messages around a posting, in order.
    void prompts_data() { testdb::addEngineRows(); }
    void prompts()
    {
        TESTDB_OPEN(db);
        QVERIFY(seedAndSignIn(db));
        int printed = 0;
        const auto print = [&] { ++printed; };
        const QString Convert = QStringLiteral("Do you want to directly transfer the tagged item into pieces?");
        {
            Answers a({});
            QVERIFY(!stock::PostTransferDocument(db, savedTransfer(db, ""), print));
            QCOMPARE(a.texts(), QStringList{"Please check the document to be posted. No Items have been found to be transferred."});
            QCOMPARE(a.shown[0].title, QString("WARNING"));
            QCOMPARE(a.shown[0].icon, QMessageBox::Critical);
        }
        const qint32 record = savedTransfer(db, "1001,1002");
        {
            Answers a({QMessageBox::No});
            QVERIFY(!stock::PostTransferDocument(db, record, print));
            QCOMPARE(a.texts(), QStringList{Confirm});
            QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = 'WD-0400'").toInt(), 0);
        }
        {
            Answers a({QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Yes});
            QVERIFY(stock::PostTransferDocument(db, record, print));
            QCOMPARE(a.texts(), (QStringList{Confirm, Convert, "Items transferred successfully!", PrintQuestion}));
            QCOMPARE(a.shown[2].title, QString("MESSAGE"));
            QCOMPARE(printed, 1);
            QCOMPARE(onHand(db, "11", "1001P"), 20.0);
            QCOMPARE(onHand(db, "10", "1002"), 6.0);
        }
        {
            Answers a({QMessageBox::Yes});
            modInventory::ReloadHeaderList = false;
            QVERIFY(!stock::PostTransferDocument(db, record, print));
            QCOMPARE(a.texts(), (QStringList{Confirm, "The selected document has already been posted."}));
            QVERIFY(modInventory::ReloadHeaderList);
            QCOMPARE(printed, 1);
        }
        // Declined conversion, No to the MRIS: the tagged line posts as any line.
        const qint32 declined = savedTransfer(db, "1001");
        {
            Answers a({QMessageBox::Yes, QMessageBox::No, QMessageBox::No});
            QVERIFY(stock::PostTransferDocument(db, declined, print));
            QCOMPARE(a.texts(), (QStringList{Confirm, Convert, PrintQuestion}));
            QCOMPARE(printed, 1);
            QCOMPARE(onHand(db, "11", "1001"), 2.0);
        }
        for (const char *loc : {"10", "11"})
            stockcards::verifyBalancesMatchCards(db, loc);
    }

    // A saved transfer of an item the store has no row for (1004), posted
    // from the list by keys: the posting names the store and where to add
    // the product, posts nothing and leaves the document listed.
    void refusedWhereNotKept_data() { testdb::addEngineRows(); }
    void refusedWhereNotKept()
    {
        TESTDB_OPEN(db);
        QVERIFY(seedAndSignIn(db));
        const qint32 record = savedTransfer(db, "1002,1004");
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        frmWithdrawHeader *list = withdrawalList(*main);
        QVERIFY(list);
        QCOMPARE(postByKeys(list, "WD-0400"),
                 (QStringList{Confirm, "CSR STORE does not keep 1004 GLOVES LATEX M. Add the product to CSR STORE through "
                                       "\"Update Product Table ( Location )\" first."}));
        backTo(list);
        QVERIFY(listed(list).contains("WD-0400"));
        QCOMPARE(db.scalar("SELECT COALESCE(Status, '-') FROM tbInvWithdrawHeader WHERE RecordNumber = ?", {record}).toString(),
                 QString("-"));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = 'WD-0400'").toInt(), 0);
        QCOMPARE(onHand(db, "10", "1002"), 8.0);
        QCOMPARE(onHand(db, "10", "1004"), 40.0);
    }

    // A pending transfer opened from the list with Enter while another
    // workstation deletes or posts it: Save says so and stores nothing
    // again, and once the entry is left the list no longer shows it.
    void closedWhileEdited_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<QString>("refusal");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "deleted") << "deleted" << "This document was deleted on another workstation; nothing was saved.";
            testdb::newEngineRow(e, "posted") << "posted" << "The selected document has already been posted.";
        }
    }
    void closedWhileEdited()
    {
        QFETCH(QString, elsewhere);
        QFETCH(QString, refusal);
        TESTDB_OPEN(db);
        QVERIFY(seedAndSignIn(db));
        const qint32 record = savedTransfer(db, "1002,1003");
        const qint32 neighbour = savedTransfer(db, "1003");
        db.exec("UPDATE tbInvWithdrawHeader SET TransNum = 'WD-0401' WHERE RecordNumber = ?", {neighbour});
        const int headers = db.scalar("SELECT COUNT(*) FROM tbInvWithdrawHeader").toInt();
        const int lines = db.scalar("SELECT COUNT(*) FROM tbInvWithdrawDetails").toInt();
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        frmWithdrawHeader *list = withdrawalList(*main);
        QVERIFY(list);
        const QStringList before = listed(list);
        QVERIFY(before.contains("WD-0400") && before.contains("WD-0401"));
        QVERIFY(chooseByKeys(list, "WD-0400"));
        frmTransferInOut *e = entry();
        QStringList saving;
        const auto edited = testmodal::whenShown(e, [&] {
            QCOMPARE(e->grdDetails->text(1, 0), QString("1002"));
            {
                Db other = Db::open(db.spec());
                if (elsewhere == "deleted")
                    runInTransaction(other, [&] { stock::deleteTransfer(other, record); });
                else
                    QCOMPARE(stock::postTransferDocument(other, record, {"U1", false, {}}), stock::TransferPostOutcome::Posted);
            }
            {
                testdb::MessageLog ok(QMessageBox::Ok);
                altKey(e, Qt::Key_S);
                saving = ok.texts();
            }
            QVERIFY(e->isVisible());
            QCOMPARE(listed(list), before);  // the list behind the entry waits for it to close
            testdb::MessageLog yes(QMessageBox::Yes);
            click(e->cmdExit);
        });
        QTest::keyClick(list->grid(), Qt::Key_Return);
        QVERIFY(!e->isVisible());
        QCOMPARE(saving, QStringList{refusal});
        QStringList after = before;
        after.removeOne("WD-0400");
        QCOMPARE(listed(list), after);
        const bool deleted = elsewhere == "deleted";
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawHeader").toInt(), deleted ? headers - 1 : headers);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawHeader WHERE TransNum = 'WD-0400'").toInt(), deleted ? 0 : 1);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawDetails").toInt(), deleted ? lines - 2 : lines);
        QCOMPARE(onHand(db, "10", "1002"), deleted ? 8.0 : 6.0);
        // The neighbour is still there to open.
        QVERIFY(chooseByKeys(list, "WD-0401"));
    }

    // Values the entry's boxes still take and the save refuses, typed into
    // a new transfer: a date before 1900, a quantity beyond its column. Save
    // shows the refusal, keeps nothing and leaves the entry as typed; the
    // list is as it was. `date` empty: as the entry opens.
    void refusedBySave_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("refusal");  // the start of the save's message
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "01/01/1800") << "01011800" << "3"
                << QStringLiteral("The transaction date 01/01/1800 is not between 01/01/1900 and the server's date %1.")
                       .arg(QDate::currentDate().toString("MM/dd/yyyy"));
            testdb::newEngineRow(e, "beyond the column") << "" << "100000000000000000" << "The value does not fit its column";
        }
    }
    void refusedBySave()
    {
        QFETCH(QString, date);
        QFETCH(QString, quantity);
        QFETCH(QString, refusal);
        TESTDB_OPEN(db);
        QVERIFY(seedAndSignIn(db));
        const int headers = db.scalar("SELECT COUNT(*) FROM tbInvWithdrawHeader").toInt();
        const int lines = db.scalar("SELECT COUNT(*) FROM tbInvWithdrawDetails").toInt();
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        frmWithdrawHeader *list = withdrawalList(*main);
        QVERIFY(list);
        const QStringList before = listed(list);
        frmTransferInOut *e = entry();
        QStringList saving;
        const auto typed = testmodal::whenShown(e, [&] {
            typeInto(e->cboTargetLocation, "csr store");
            press(e->cboTargetLocation, Qt::Key_Tab);
            typeAndEnter(e->txtDocNum, "WD-0500");
            if (!date.isEmpty())
                typeInto(e->txtTransDate, date);
            {
                testdb::MessageLog yes(QMessageBox::Yes);  // Yes when more than the stock is asked for
                typeLine(e, "1002", quantity);
            }
            {
                testdb::MessageLog ok(QMessageBox::Ok);
                altKey(e, Qt::Key_S);
                saving = ok.texts();
            }
            QVERIFY(e->isVisible());
            QCOMPARE(e->grdDetails->text(1, 0), QString("1002"));
            testdb::MessageLog yes(QMessageBox::Yes);
            click(e->cmdExit);
        });
        altKey(list, Qt::Key_N);
        QCOMPARE(saving.size(), 1);
        QVERIFY2(saving.first().startsWith(refusal), qPrintable(saving.first()));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawHeader").toInt(), headers);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawDetails").toInt(), lines);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawHeader WHERE TransNum = 'WD-0500'").toInt(), 0);
        QCOMPARE(listed(list), before);
    }

    // A saved line tagged "Transfer? Y" (1001, converted into its pieces
    // 1001P as it is posted) to PEDIA STORE, which keeps the pieces and not
    // 1001: the entry, opened from "Withdrawal Posting" with Enter on the
    // row, holds the store to the item it receives, so Save by keys takes
    // the document, and "&Post" by keys converts it into the store. The
    // first entry, a New left by Exit, still refuses an untagged 1001 for
    // the store at Ok: that line would reach it as itself.
    void taggedLineToAStoreOfItsPieces_data() { testdb::addEngineRows(); }
    void taggedLineToAStoreOfItsPieces()
    {
        TESTDB_OPEN(db);
        QVERIFY(seedAndSignIn(db));
        testdb::insertRow(db, "tbInvLocation", {{"LocationID", "13"}, {"Location", "PEDIA STORE"}, {"InventoryType", "S"},
                                                {"IsWareHouse", 0}});
        for (const char *item : {"A1", "1001P"}) {
            testdb::insertRow(db, "tbInvent", {{"LocationID", "13"}, {"ItemID", item}, {"OnHand", 0}});
            stockcards::openingBalance(db, "13", item, 0);
        }
        stock::Transfer t;
        t.sourceId = "10";
        t.targetId = "13";
        t.documentNumber = "WD-0600";
        t.transDate = QDateTime::currentDateTime().addSecs(-600);
        for (const auto &[item, quantity, cost] : {std::tuple{"1001", 2.0, 3.5}, std::tuple{"A1", 1.0, 2.5}}) {
            stock::TransferLine l;
            l.itemId = item;
            l.quantity = quantity;
            l.unitCost = cost;
            l.convert = l.itemId == "1001";  // tagged: converted into 1001P as it is posted
            t.lines << l;
        }
        runInTransaction(db, [&] { stock::saveTransfer(db, t, {"U1", false, QDate::currentDate()}); });
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        frmWithdrawHeader *list = withdrawalList(*main);
        QVERIFY(list);
        frmTransferInOut *e = entry();

        QStringList refused;
        {
            const auto left = testmodal::whenShown(e, [&] {
                typeInto(e->cboTargetLocation, "pedia store");
                press(e->cboTargetLocation, Qt::Key_Tab);
                QCOMPARE(inv::tag(e->cboTargetLocation), QString("13"));
                typeAndEnter(e->txtDocNum, "WD-0601");
                {
                    testdb::MessageLog ok(QMessageBox::Ok);
                    typeLine(e, "1001", "2");
                    refused = ok.texts();
                }
                testdb::MessageLog yes(QMessageBox::Yes);
                click(e->cmdExit);
            });
            altKey(list, Qt::Key_N);
        }
        QCOMPARE(refused, QStringList{"PEDIA STORE does not keep 1001 CEFALEXIN 500MG CAP. Add the product to PEDIA STORE through "
                                      "\"Update Product Table ( Location )\" first."});
        backTo(list);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawHeader WHERE TransNum = 'WD-0601'").toInt(), 0);

        QStringList saving{"not shown"};
        QVERIFY(chooseByKeys(list, "WD-0600"));
        {
            const auto saved = testmodal::whenShown(e, [&] {
                // The second opening starts from the saved document alone.
                QCOMPARE(e->grdDetails->rows(), 4);
                QCOMPARE(e->grdDetails->text(1, frmTransferInOut::Code), QString("1001"));
                QCOMPARE(e->grdDetails->text(1, frmTransferInOut::Transfer), QString("Y"));
                QCOMPARE(e->txtDocNum->text(), QString("WD-0600"));
                QCOMPARE(inv::tag(e->cboTargetLocation), QString("13"));
                testdb::MessageLog ok(QMessageBox::Ok);
                altKey(e, Qt::Key_S);
                saving = ok.texts();
            });
            QTest::keyClick(list->grid(), Qt::Key_Return);
        }
        backTo(list);
        QCOMPARE(saving, QStringList{});
        QVERIFY(!e->isVisible());
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbinvWDItemTransfer WHERE RecordNumber = ? AND ReceivingItem = '1001P' "
                           "AND Status IS NULL",
                           {t.recordNumber})
                     .toInt(),
                 1);

        QVERIFY(chooseByKeys(list, "WD-0600"));
        {
            Answers a({QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Ok, QMessageBox::No});
            click(list->button(3));  // "&Post"
            QCOMPARE(a.texts(), (QStringList{Confirm, "Do you want to directly transfer the tagged item into pieces?",
                                             "Items transferred successfully!", PrintQuestion}));
        }
        QStringList cards;
        for (const Row &r : db.query("SELECT SummaryCode, LocationID, ItemID, Quantity, TargetLocationID FROM tbInvStockCard "
                                     "WHERE RefNum = 'WD-0600' ORDER BY StockCardID"))
            cards << QStringLiteral("%1 %2 %3 %4>%5")
                         .arg(r.text("SummaryCode"), r.text("LocationID"), r.text("ItemID"))
                         .arg(r.number("Quantity"))
                         .arg(r.text("TargetLocationID"));
        QCOMPARE(cards, (QStringList{"WD 10 1001 2>13", "RT 13 1001P 20>10", "WD 10 A1 1>13", "RT 13 A1 1>10"}));
        QCOMPARE(onHand(db, "10", "1001"), 48.0);
        QCOMPARE(onHand(db, "13", "1001P"), 20.0);
        QCOMPARE(onHand(db, "10", "A1"), 29.0);
        QCOMPARE(onHand(db, "13", "A1"), 1.0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvent WHERE LocationID = '13' AND ItemID = '1001'").toInt(), 0);
        for (const char *loc : {"10", "13"})
            stockcards::verifyBalancesMatchCards(db, loc);
    }

    void twiceInOneRun_data() { testdb::addEngineRows(); }
    void twiceInOneRun()
    {
        TESTDB_OPEN(db);
        QVERIFY(seedAndSignIn(db));
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        frmWithdrawHeader *list = withdrawalList(*main);
        QVERIFY(list);
        const QStringList before = listed(list);

        typeTransfer(list, "WD-0300", "3");
        backTo(list);
        QVERIFY(listed(list).contains("WD-0300"));
        QCOMPARE(postByKeys(list, "WD-0300"), (QStringList{Confirm, PrintQuestion}));
        QVERIFY(modInventory::CurrentReport);
        QCOMPARE(QFileInfo(modInventory::CurrentReport->name()).fileName(), QString("rptMRISReport.rpt"));
        QCOMPARE(modInventory::CurrentReport->parameterValue(1).toString(), QString("WD-0300"));
        main->mdiArea()->setActiveSubWindow(list->subWindow());
        backTo(list);
        QCOMPARE(listed(list), before);
        QCOMPARE(onHand(db, "10", "1002"), 5.0);
        QCOMPARE(onHand(db, "10", "1001"), 48.0);
        QCOMPARE(onHand(db, "11", "1001"), 2.0);
        // The issuance work table takes the "WD" lines, to the receiving location.
        QVERIFY(modInventory::FillIssuanceReport("10", QDate::currentDate().addDays(-1), QDate::currentDate().addDays(1)));
        QStringList issued;
        for (const Row &r : db.query("SELECT LocationID, ItemID, Quantity, AverageCost FROM tbInvRptIssuance "
                                     "WHERE TransNum = 'WD-0300' ORDER BY ItemID"))
            issued << QStringLiteral("%1 %2 %3 %4").arg(r.text("LocationID"), r.text("ItemID")).arg(r.number("Quantity")).arg(r.number("AverageCost"));
        QCOMPARE(issued, (QStringList{"11 1001 2 3.5", "11 1002 3 1.1"}));

        // The second round: an entry left by Exit, then one typed from a
        // clean start, posted the same way.
        altKey(list, Qt::Key_X);
        main->RunCommand(QStringLiteral("mnuWithdraw"));
        QVERIFY(list->isVisible());
        {
            frmTransferInOut *e = entry();
            testdb::MessageLog yes(QMessageBox::Yes);
            const auto left = testmodal::whenShown(e, [&] {
                typeInto(e->cboTargetLocation, "csr store");
                press(e->cboTargetLocation, Qt::Key_Tab);
                typeLine(e, "1003", "1");
                click(e->cmdExit);
            });
            altKey(list, Qt::Key_N);
        }
        backTo(list);
        typeTransfer(list, "WD-0301", "4");
        backTo(list);
        QCOMPARE(postByKeys(list, "WD-0301"), (QStringList{Confirm, PrintQuestion}));
        QCOMPARE(modInventory::CurrentReport->parameterValue(1).toString(), QString("WD-0301"));
        main->mdiArea()->setActiveSubWindow(list->subWindow());
        backTo(list);
        QCOMPARE(listed(list), before);
        QCOMPARE(onHand(db, "10", "1002"), 1.0);
        QCOMPARE(onHand(db, "10", "1001"), 46.0);
        QCOMPARE(onHand(db, "11", "1001"), 4.0);
        QCOMPARE(onHand(db, "10", "1003"), 20.0);  // the line left unsaved moved nothing
        for (const char *loc : {"10", "11"})
            stockcards::verifyBalancesMatchCards(db, loc);
    }
};

INV_TEST_MAIN(TestTransferPostingAsUser)
#include "tst_transferpostingasuser.moc"
