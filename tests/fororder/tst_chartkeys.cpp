// The for-order chart by keys, opened from the requisition entry's "&Add
// from For Order Computation": the first header box has the keys when it
// opens (again on the second opening) and Tab follows the header as it
// reads: location, the two choices, the product, its search, the chart.

#include "app/documentlist.h"
#include "app/frmInvMain.h"
#include "common/modal.h"
#include "common/purchasinguser.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "fororder/frmGLCode.h"
#include "requisitions/frmRIVDetails.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

QString focused() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

}  // namespace

class TestChartKeys : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { purchasinguser::reset(); }

    void headerTakesTheKeysInReadingOrder_data() { testdb::addEngineRows(); }
    void headerTakesTheKeysInReadingOrder()
    {
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        purchasinguser::Answers answers;
        const auto main = purchasinguser::mainWindow("mnuPr");
        auto *list = static_cast<DocumentList *>(inv::form(QStringLiteral("frmRIVHeader")));
        QVERIFY(list && list->isVisible());
        auto *entry = inv::form(QStringLiteral("frmRIVDetails"));
        auto *chart = static_cast<frmGLCode *>(inv::form(QStringLiteral("frmGLCode")));
        QStringList walks;
        {
            const auto inEntry = testmodal::whenShown(entry, [&] {
                for (int opening = 0; opening < 2; ++opening) {
                    {
                        const auto inChart = testmodal::whenShown(chart, [&] {
                            QTRY_VERIFY(chart->isActiveWindow());
                            QStringList walked{focused()};
                            for (int i = 0; i < 5; ++i) {
                                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                                walked << focused();
                            }
                            walks << walked.join(", ");
                            if (opening == 0)
                                QTest::keyClicks(chart->txtSearch, "AMOX");   // left mid-work
                            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                        });
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
                        QTRY_VERIFY(inChart.ran());
                    }
                    purchasinguser::activate(entry);
                }
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
            });
            list->searchBox()->setFocus();
            QTest::keyClick(list->searchBox(), Qt::Key_N, Qt::AltModifier);
            QTRY_VERIFY(inEntry.ran());
        }
        // The two choices are one stop, entered at the chosen one (the arrows move between them).
        const QString header = QStringLiteral("cboLocation, optAllSupplier_1, txtSearch, cmdSearch, flexMSH, cmdGenerate");
        QCOMPARE(walks, (QStringList{header, header}));
    }
};

INV_TEST_MAIN(TestChartKeys)
#include "tst_chartkeys.moc"
