// Where the keys land in the transfer entry: the second opening as the
// first, even after the first was left with the keys elsewhere, and Tab
// passes the read-only boxes (the name, the costs, the figures) by.

#include "app/frmInvMain.h"
#include "common/hospitalday.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "common/transfersteps.h"
#include "stock/frmTransferInOut.h"
#include "stock/frmWithdrawHeader.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using transfersteps::entry;
using transfersteps::focused;

// The controls Tab reaches from the focus, in order, up to the grid.
QStringList tabWalk(QWidget *window)
{
    QStringList walked{focused()};
    for (int i = 0; i < 30 && focused() != QLatin1String("grdDetails"); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (!window->isAncestorOf(QApplication::focusWidget()))
            break;
        walked << focused();
    }
    return walked;
}

QStringList readOnlyAmong(QWidget *window, const QStringList &names)
{
    QStringList found;
    for (const QString &name : names)
        if (auto *box = window->findChild<QLineEdit *>(name); box && box->isReadOnly())
            found << name;
    return found;
}

}  // namespace

class TestTransferKeys : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { signedin::signOut(); }

    void reopensWhereTheFirstOpened_data() { testdb::addEngineRows(); }
    void reopensWhereTheFirstOpened()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog answers(QMessageBox::Yes);
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        frmWithdrawHeader *list = transfersteps::openList(db, main.get());
        QVERIFY(list);
        frmTransferInOut *e = entry();

        QString first;
        QStringList firstWalk;
        for (int opening = 0; opening < 2; ++opening) {
            bool worked = false;
            {
                const auto steps = testmodal::whenShown(e, [&] {
                    if (opening == 0) {
                        first = focused();
                        firstWalk = tabWalk(e);
                    } else {
                        QCOMPARE(focused(), first);
                        QCOMPARE(tabWalk(e), firstWalk);
                    }
                    // Left with the keys in the document number, something typed.
                    e->txtDocNum->setFocus(Qt::TabFocusReason);
                    QTest::keyClicks(e->txtDocNum, "WD-77");
                    worked = true;
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::AltModifier);   // "E&xit"
                });
                hospitalday::altKey(list, Qt::Key_N);
                QTRY_VERIFY(steps.ran());
            }
            QVERIFY(worked);
            QTRY_VERIFY(!e->isVisible());
            hospitalday::backTo(list);
        }
        QCOMPARE(first, QString("txtDocNum"));   // the first box of the header
        QVERIFY2(firstWalk.size() > 3, qPrintable(firstWalk.join(", ")));
        QCOMPARE(readOnlyAmong(e, firstWalk), QStringList{});
    }
};

INV_TEST_MAIN(TestTransferKeys)
#include "tst_transferkeys.moc"
