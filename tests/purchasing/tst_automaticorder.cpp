// An order made from a requisition ("Automatic") by keys, from the order
// list's "&New": its header carries the requisition's R.I.V. number from
// the moment the lines are taken, and the saved order keeps it.

#include "app/documentlist.h"
#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/entrysteps.h"
#include "common/modal.h"
#include "common/purchasinguser.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/gridentry.h"
#include "purchasing/frmPODetails.h"
#include "purchasing/pocolumns.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace inv;
using purchasinguser::Answers;
namespace L = purchasing::line;

namespace {

const QString Sure = QStringLiteral("Are you sure the entries are correct?");
const QString PrintIt = QStringLiteral("Do you want to print Purchase Order?");

DocumentList *orderList() { return static_cast<DocumentList *>(inv::form(QStringLiteral("frmPOHeader"))); }
frmPODetails *orderEntry() { return static_cast<frmPODetails *>(inv::form(QStringLiteral("frmPODetails"))); }

}  // namespace

class TestAutomaticOrder : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { purchasinguser::reset(); }

    // First opening: the requisition's lines taken, its number on the
    // header; left by Escape. Second opening, clean: the same, saved; the
    // saved header holds the number.
    void headerCarriesRequisition_data() { testdb::addEngineRows(); }
    void headerCarriesRequisition()
    {
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        Answers answers({{Sure, QMessageBox::Yes}, {PrintIt, QMessageBox::No}});
        const auto main = purchasinguser::mainWindow("mnuPO");
        frmPODetails *e = orderEntry();
        QString riv;
        {
            const auto first = testmodal::whenShown(e, [&] {
                riv = entrysteps::automaticOrderForS1(e);
                QVERIFY(!riv.isEmpty());
                QVERIFY(!e->grid()->TextMatrix(1, L::Code).isEmpty());
                QCOMPARE(e->txtRIV->text(), riv);
                e->reject();
            });
            orderList()->button(0)->click();
        }
        {
            const auto second = testmodal::whenShown(e, [&] {
                QCOMPARE(e->txtRIV->text(), QString());
                QCOMPARE(entrysteps::automaticOrderForS1(e), riv);
                QCOMPARE(e->txtRIV->text(), riv);
                QTest::keyClick(e, Qt::Key_S, Qt::AltModifier);
                QTRY_VERIFY(!e->isVisible());
            });
            orderList()->button(0)->click();
        }
        const Row saved = db.queryRow("SELECT RIVNumber FROM tbInvPOHeader WHERE RecordNumber = "
                                      "(SELECT MAX(RecordNumber) FROM tbInvPOHeader)");
        QCOMPARE(saved.text("RIVNumber"), riv);
    }
};

INV_TEST_MAIN(TestAutomaticOrder)
#include "tst_automaticorder.moc"
