// The requisition entry's check of a whole line, as "&Delete" shows it on
// both engines: a line with every cell filled (the unit aside, up to the
// stock-used column, the last one checked) is asked about before it goes;
// a line missing any of them goes without a question.

#include "app/documentlist.h"
#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/modal.h"
#include "common/purchasinguser.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/gridentry.h"
#include "requisitions/frmRIVDetails.h"

#include <QPushButton>

using namespace inv;
using purchasinguser::Answers;
using purchasinguser::child;

namespace {

const QString AskDelete = QStringLiteral("Are you sure to delete the current row?");

}  // namespace

class TestRequisitionScreens : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { purchasinguser::reset(); }

    // Every cell of the line holds text but `empty`; "&Delete" answered No.
    void deleteAsksForACompleteLine_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("empty");   // -1: none
        QTest::addColumn<bool>("asked");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "complete") << -1 << true;
            testdb::newEngineRow(e, "no code") << int(rivcol::ItemCode) << false;
            testdb::newEngineRow(e, "no quantity") << int(rivcol::Qty) << false;
            testdb::newEngineRow(e, "no unit, not checked") << int(rivcol::UOM) << true;
            testdb::newEngineRow(e, "no remarks") << int(rivcol::Remarks) << false;
            testdb::newEngineRow(e, "no stock used, the last checked") << int(rivcol::StockUsed) << false;
            testdb::newEngineRow(e, "no interval, beyond the check") << int(rivcol::Interval) << true;
        }
    }
    void deleteAsksForACompleteLine()
    {
        QFETCH(int, empty);
        QFETCH(bool, asked);
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        Answers answers({{AskDelete, QMessageBox::No}});
        const auto main = purchasinguser::mainWindow("mnuPr");
        auto *list = static_cast<DocumentList *>(inv::form(QStringLiteral("frmRIVHeader")));
        auto *e = static_cast<frmRIVDetails *>(inv::form(QStringLiteral("frmRIVDetails")));
        const auto fill = [e](int emptyCol) {
            GridEntry *g = e->grid();
            for (int col = 0; col < rivcol::Count; ++col)
                g->setTextMatrix(1, col, col == emptyCol ? QString() : QStringLiteral("1"));
            g->setFocus();
            g->setRow(1);
            g->setCol(rivcol::Qty);
        };
        QStringList first, second;
        // Left mid-work: a complete line kept after No, then "&Close".
        {
            const auto kept = testmodal::whenShown(e, [&] {
                fill(-1);
                child<QPushButton>(e, "cmdDelete")->click();
                first << answers.texts.join('/') << e->grid()->TextMatrix(1, rivcol::ItemCode);
                QTest::keyClick(e, Qt::Key_C, Qt::AltModifier);
            });
            list->button(0)->click();
        }
        answers.texts.clear();
        {
            const auto checked = testmodal::whenShown(e, [&] {
                second << e->grid()->TextMatrix(1, rivcol::ItemCode);
                fill(empty);
                child<QPushButton>(e, "cmdDelete")->click();
                second << answers.texts.join('/') << e->grid()->TextMatrix(1, rivcol::Qty);
                QTest::keyClick(e, Qt::Key_C, Qt::AltModifier);
            });
            list->button(0)->click();
        }
        QCOMPARE(first, (QStringList{AskDelete, "1"}));
        // Asked and answered No, the line stays; not asked, it is emptied.
        QCOMPARE(second, (QStringList{"", asked ? AskDelete : "", asked ? "1" : ""}));
    }
};

INV_TEST_MAIN(TestRequisitionScreens)
#include "tst_requisitionscreens.moc"
