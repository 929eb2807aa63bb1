// The advance posting list: the receiving list's descriptor with its own
// total and no "Print Short", and its Post, which is the receiving list's
// one posting.

#include "app/modInventory.h"
#include "common/modal.h"
#include "common/rrfixture.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"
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
};

INV_TEST_MAIN(TestAdvanceList)
#include "tst_advancelist.moc"
