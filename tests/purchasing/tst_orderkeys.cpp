// Where the keys land when the order entry opens: its first field, the
// second opening as the first, even after the first was left with the keys
// in the free goods' last cell; the previous order's grids empty.

#include "app/documentlist.h"
#include "app/frmInvMain.h"
#include "common/entrysteps.h"
#include "common/modal.h"
#include "common/purchasinguser.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/gridentry.h"
#include "purchasing/frmPODetails.h"
#include "purchasing/pocolumns.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace inv;
namespace F = purchasing::freegoods;

namespace {

DocumentList *orderList() { return static_cast<DocumentList *>(inv::form(QStringLiteral("frmPOHeader"))); }
frmPODetails *orderEntry() { return static_cast<frmPODetails *>(inv::form(QStringLiteral("frmPODetails"))); }
QString focused() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

// "&New" of the list by its key, `steps` worked in the entry it opens.
void newOrder(const std::function<void(frmPODetails *)> &steps)
{
    frmPODetails *e = orderEntry();
    const auto shown = testmodal::whenShown(e, [e, steps] { steps(e); });
    orderList()->searchBox()->setFocus();
    QTest::keyClick(orderList()->searchBox(), Qt::Key_N, Qt::AltModifier);
    QTRY_VERIFY(shown.ran());
}

}  // namespace

class TestOrderKeys : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { purchasinguser::reset(); }

    void opensWithTheKeysInItsFirstField_data() { testdb::addEngineRows(); }
    void opensWithTheKeysInItsFirstField()
    {
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        purchasinguser::Answers answers;
        const auto main = purchasinguser::mainWindow("mnuPO");
        QString first;
        newOrder([&](frmPODetails *e) {
            first = focused();
            entrysteps::manualOrderForS1(e);
            // Into the free goods by their "Add &Item", a code typed in
            // their last cell, and the entry left from there.
            e->cmdAddFree->setFocus(Qt::TabFocusReason);
            QTest::keyClick(e->cmdAddFree, Qt::Key_Space);
            QCOMPARE(focused(), QString("geFree"));
            QTest::keyClicks(e->geFree, "10002");
            QTest::keyClick(e->geFree->editor(), Qt::Key_Tab);
            e->geFree->setCol(e->geFree->Cols() - 1);
            QCOMPARE(focused(), QString("geFree"));
            QTest::keyClick(e, Qt::Key_Escape);
        });
        QVERIFY(!orderEntry()->isVisible());
        QCOMPARE(first, QString("dpPO"));   // the P.O. number is given by the program
        purchasinguser::activate(main.get());

        bool checked = false;
        newOrder([&](frmPODetails *e) {
            QCOMPARE(focused(), first);
            QCOMPARE(e->geFree->Rows(), 2);
            QCOMPARE(purchasinguser::column(e->geFree, F::Code), QStringList{""});
            QCOMPARE(e->grid()->Rows(), 2);
            QCOMPARE(e->txtSupplierCode->text(), QString());
            // The keys are in the box the screen shows as having them: typed
            // keys and Tab go on from there.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(focused() != QLatin1String("geFree"));
            checked = true;
            QTest::keyClick(e, Qt::Key_Escape);
        });
        QVERIFY(checked);
    }
};

INV_TEST_MAIN(TestOrderKeys)
#include "tst_orderkeys.moc"
