// The advance posting list: the receiving list's descriptor with its own
// total and no "Print Short", and its Post, which is the receiving list's
// one posting with the card lines dated by the document.

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/asuser.h"
#include "common/modal.h"
#include "common/rrfixture.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"
#include "platform/msgbox.h"
#include "receiving/frmAdvanceRRHeader.h"
#include "receiving/frmReturnToSupplier.h"
#include "receiving/postingprompts.h"
#include "receiving/rrposting.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace inv;

namespace {

frmAdvanceRRHeader *openList(const QString &kind)
{
    auto *list = static_cast<frmAdvanceRRHeader *>(inv::form(QStringLiteral("frmAdvanceRRHeader")));
    list->setSummaryCode(kind);
    list->ensureLoaded();
    return list;
}

bool signIn(Db &db)
{
    if (!signedin::signInTestUser(db))
        return false;
    modInventory::InventoryTypeAccess = "A";
    testdb::insertRow(db, "tbInvUserLocation", {{"UserID", "U1"}, {"LocationID", rrfixture::Loc}});
    return true;
}

// Answers Yes to the posting's confirmation and No to every other question.
struct ConfirmsPosting {
    QStringList asked;
    ConfirmsPosting()
    {
        inv::setMessageInterceptor([this](const inv::ShownMessage &m) {
            asked << m.text;
            if (!(m.buttons & QMessageBox::Yes))
                return QMessageBox::Ok;
            return m.text.startsWith("Please make sure that all information") ? QMessageBox::Yes : QMessageBox::No;
        });
    }
    ~ConfirmsPosting() { inv::setMessageInterceptor({}); }
};

}  // namespace

class TestAdvanceList : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { signedin::signOut(); }

    // Nothing pending: Edit, Print, Post and Delete are off; no "Print Short".
    void emptyList_data() { testdb::addEngineRows(); }
    void emptyList()
    {
        TESTDB_OPEN(db);
        rrfixture::seed(db);
        QVERIFY(signIn(db));
        frmAdvanceRRHeader *list = openList("PU");
        QCOMPARE(list->windowTitle(), QString("Purchase Recording"));
        for (int b : {1, 2, 3, 4})
            QVERIFY2(!list->button(b)->isEnabled(), qPrintable(QString::number(b)));
        QVERIFY(list->button(0)->isEnabled());
        QVERIFY(!list->check("chkShort"));
    }

    // A pending return is listed with its total to four places (the
    // receiving list shows five); Post moves
    // the stock as the receiving list's posting does, once.
    void postOnce_data() { testdb::addEngineRows(); }
    void postOnce()
    {
        TESTDB_OPEN(db);
        rrfixture::seed(db);
        rrfixture::receipt(db, 1, "INV-1", {{"A", 10, 10, 250.0, "L1", {}}});
        rrfixture::returned(db, 5, "CM-5", "INV-1", {{"A", 30, 1, 75.12346, "L1", {}}}, true);
        QVERIFY(signIn(db));
        frmAdvanceRRHeader *list = openList("RS");
        QCOMPARE(list->grid()->rows(), 2);
        QCOMPARE(list->grid()->text(1, 3), QString("CM-5"));
        QCOMPARE(list->grid()->text(1, 5), QString("75.1235"));
        {
            testdb::MessageLog answers(QMessageBox::Yes);
            list->optionClicked(3);
        }
        QCOMPARE(db.scalar("SELECT OnHand FROM tbInvent WHERE ItemID = 'A' AND LocationID = ?", {rrfixture::Loc}).toDouble(), 70.0);
        QCOMPARE(db.scalar("SELECT Status FROM tbInvRRHeader WHERE RecordNumber = 5").toString(), QString("P"));
        QVERIFY(!list->button(3)->isEnabled());  // the posted return left the list
        testdb::MessageLog answers(QMessageBox::Yes);
        QVERIFY(!receiving::PostDocument(db, 5, {"U1"}));
        QCOMPARE(answers.texts(), QStringList{"The selected RR has already been posted."});
        QCOMPARE(db.scalar("SELECT OnHand FROM tbInvent WHERE ItemID = 'A' AND LocationID = ?", {rrfixture::Loc}).toDouble(), 70.0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvStockCard WHERE RRecordNumber = 5").toInt(), 1);
    }

    // New opens the return entry; its save reloads the list with the return.
    void newReturnListed_data() { testdb::addEngineRows(); }
    void newReturnListed()
    {
        TESTDB_OPEN(db);
        rrfixture::seed(db);
        rrfixture::receipt(db, 1, "INV-1", {{"A", 1, 10, 25.0, "L1", {}}});
        QVERIFY(signIn(db));
        modInventory::DefaultLocation = rrfixture::Loc;
        frmAdvanceRRHeader *list = openList("RS");
        auto *entry = static_cast<frmReturnToSupplier *>(inv::form(QStringLiteral("frmReturnToSupplier")));
        const auto saved = testmodal::whenShown(entry, [entry] {
            QCOMPARE(entry->recordNumber(), 0);
            entry->txtSupplierCode->setText(rrfixture::Supplier);
            entry->txtDocNum->setText("CM-NEW");
            entry->txtInvNum->setText("INV-1");
            const QStringList cells{"A", "A ITEM TAB", "2.5", "4", "10.0000", "", "L1", "10", "0"};
            for (int c = 0; c < cells.size(); ++c)
                entry->grdDetails->setText(1, c, cells.at(c));
            entry->grdDetails->addRow();
            QVERIFY(entry->Save());
        });
        list->optionClicked(0);
        QCOMPARE(list->grid()->rows(), 2);
        QCOMPARE(list->grid()->text(1, 3), QString("CM-NEW"));
        QVERIFY(list->button(3)->isEnabled());
    }

    // Post on the advance list, opened with its kind set as the main window
    // shows a child, dates the card lines by the document's transaction
    // date, and a count recorded after that date keeps its balance. A
    // document dated at the program's server time to the second, and any
    // document the receiving list posts, is dated at the server's time of
    // posting.
    void datedByDocument_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("atServerDate");  // the document dated at ServerDate
        QTest::addColumn<bool>("countedAfter");  // a count recorded the day after the document
        QTest::addColumn<bool>("cardAtDocument");
        QTest::addColumn<double>("onHand");
        const QString advance = "frmAdvanceRRHeader";
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "receipt dated by its document") << advance << "PU" << false << false << true << 130.0;
            testdb::newEngineRow(e, "receipt before a count") << advance << "PU" << false << true << true << 100.0;
            testdb::newEngineRow(e, "receipt at the server's date") << advance << "PU" << true << false << false << 130.0;
            testdb::newEngineRow(e, "return dated by its document") << advance << "RS" << false << false << true << 70.0;
            testdb::newEngineRow(e, "return before a count") << advance << "RS" << false << true << true << 100.0;
            testdb::newEngineRow(e, "receiving list") << "frmRRHeader" << "PU" << false << false << false << 130.0;
            testdb::newEngineRow(e, "return list") << "frmRRHeader" << "RS" << false << true << false << 70.0;
        }
    }
    void datedByDocument()
    {
        QFETCH(QString, list);
        QFETCH(QString, kind);
        QFETCH(bool, atServerDate);
        QFETCH(bool, countedAfter);
        QFETCH(bool, cardAtDocument);
        QFETCH(double, onHand);
        TESTDB_OPEN(db);
        rrfixture::seed(db);
        const QDateTime documentDate(QDate(2026, 3, 5), QTime(10, 0, 0));
        if (kind == "PU") {
            rrfixture::receipt(db, 5, "INV-5", {{"A", 3, 10, 75.0, "L5", QDate(2028, 6, 30)}}, rrfixture::Supplier, true, documentDate);
        } else {
            rrfixture::receipt(db, 1, "INV-1", {{"A", 10, 10, 250.0, "L1", {}}});
            rrfixture::returned(db, 5, "CM-5", "INV-1", {{"A", 30, 1, 75.0, "L1", {}}}, true);
            db.exec("UPDATE tbInvRRHeader SET TransDate = ? WHERE RecordNumber = 5", {documentDate});
        }
        if (countedAfter)
            db.exec("UPDATE tbInvent SET LastInventoryCount = ? WHERE ItemID = 'A' AND LocationID = ?",
                    {documentDate.addDays(1), rrfixture::Loc});
        QVERIFY(signIn(db));
        // The program's server time: the document's own second, or today.
        modInventory::ServerDate = atServerDate ? documentDate.addMSecs(400) : QDateTime::currentDateTime();
        const QDateTime before = db.scalar("SELECT {now}").toDateTime();

        frmInvMain main;
        QVERIFY(asuser::activate(main));
        auto *screen = static_cast<frmRRHeader *>(inv::form(list));
        inv::openForm<frmRRHeader>(screen, inv::ShowAs::Child, [&](frmRRHeader &l) { l.setSummaryCode(kind); }, {}, true);
        QCOMPARE(screen->grid()->rows(), 2);
        QCOMPARE(screen->grid()->text(1, 0).toInt(), 5);
        {
            ConfirmsPosting clerk;
            QTest::mouseClick(screen->button(3), Qt::LeftButton);
            QVERIFY2(clerk.asked.value(0).startsWith("Please make sure"), qPrintable(clerk.asked.join(" | ")));
        }
        QCOMPARE(db.scalar("SELECT Status FROM tbInvRRHeader WHERE RecordNumber = 5").toString(), QString("P"));
        const inv::Rows card = db.query("SELECT TransDate, Quantity, LotNumber FROM tbInvStockCard WHERE RRecordNumber = 5");
        QCOMPARE(card.size(), 1);
        QCOMPARE(card[0].number("Quantity"), 30.0);
        const QDateTime cardDate = card[0].dateTime("TransDate");
        if (cardAtDocument)
            QCOMPARE(cardDate, documentDate);
        else
            QVERIFY2(cardDate >= before.addSecs(-1), qPrintable(cardDate.toString(Qt::ISODate) + " before " + before.toString(Qt::ISODate)));
        QCOMPARE(db.scalar("SELECT OnHand FROM tbInvent WHERE ItemID = 'A' AND LocationID = ?", {rrfixture::Loc}).toDouble(), onHand);
        screen->close();
    }
};

INV_TEST_MAIN(TestAdvanceList)
#include "tst_advancelist.moc"
