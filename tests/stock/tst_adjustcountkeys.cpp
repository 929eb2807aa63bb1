// "Adjust Physical Count" by keys: Enter and Tab follow the window's
// reading order, the window opens whole on a 1600 x 1000 screen over the
// product editor, and the reason list shows readable headings and whole
// reasons.

#include "app/frmInvMain.h"
#include "app/frmLookup.h"
#include "app/modInventory.h"
#include "common/cardfixture.h"
#include "common/commandrights.h"
#include "common/hospitalday.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"
#include "stock/frmAdjustCount.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace inv;
using hospitalday::click;
using hospitalday::press;
using hospitalday::typeInto;

namespace {

const QString LongReason = QStringLiteral("MONTHLY PHYSICAL COUNT OF THE PHARMACY STOCK ROOM");

bool seed(Db &db)
{
    cardfixture::seed(db);
    for (const QString &purpose : {LongReason, QStringLiteral("MONTHLY SPOT CHECK")})
        testdb::insertRow(db, "tbInvAdjustment", {{"LocationID", cardfixture::Loc}, {"ItemID", cardfixture::Item},
                                                  {"TransNum", "OLD"}, {"OldBalance", 1}, {"NewBalance", 1}, {"Purpose", purpose}});
    if (!signedin::signInTestUser(db))
        return false;
    testdb::insertRow(db, "tbInvUserLocation", {{"UserID", "U1"}, {"LocationID", cardfixture::Loc}});
    commandrights::hold({"isAD", "isMaster"});
    modInventory::InventoryTypeAccess = QStringLiteral("A");
    modInventory::DefaultLocation = cardfixture::Loc;
    return true;
}

frmAdjustCount *countByCtrlA(frmInvMain &main)
{
    QTest::keyClick(&main, Qt::Key_A, Qt::ControlModifier);
    auto *s = static_cast<frmAdjustCount *>(inv::form(QStringLiteral("frmAdjustCount")));
    return s && s->isVisible() ? s : nullptr;
}

QWidget *focused() { return QApplication::focusWidget(); }

}  // namespace

class TestAdjustCountKeys : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { signedin::signOut(); }

    // Over the product editor, in a 1600 x 1000 main window: the window
    // whole inside the area. Enter from the date goes to the document
    // number, Tab from the expiry to the reason, then its "...". The reason
    // list: a readable heading, the whole reason shown, the duplicate
    // column hidden. Left mid-work by Exit; the second opening is clean.
    void keysAndPlace_data() { testdb::addEngineRows(); }
    void keysAndPlace()
    {
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        main->resize(1600, 1000);
        main->RunCommand(QStringLiteral("mnuProduct"));
        QMdiArea *area = main->findChild<QMdiArea *>();
        QVERIFY(area && area->activeSubWindow());
        testdb::MessageLog messages(QMessageBox::Yes);
        frmAdjustCount *s = countByCtrlA(*main);
        QVERIFY(s);
        const QRect placed = s->subWindow()->geometry();
        QVERIFY2(area->viewport()->rect().contains(placed),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                .arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())
                                .arg(area->viewport()->width()).arg(area->viewport()->height())));

        s->txtTransDate->setFocus(Qt::TabFocusReason);
        press(s->txtTransDate, Qt::Key_Return);
        QCOMPARE(focused(), s->txtDocNum);
        typeInto(s->txtDocNum, "PC-9");
        s->txtExpiration->setFocus(Qt::TabFocusReason);
        press(s->txtExpiration, Qt::Key_Tab);
        QCOMPARE(focused(), s->txtRemarks);
        press(s->txtRemarks, Qt::Key_Tab);
        QCOMPARE(focused(), s->cmdReason);

        bool listed = false;
        {
            const auto reasons = testmodal::whenShown(inv::form(QStringLiteral("frmLookup")), [&] {
                auto *list = inv::form(QStringLiteral("frmLookup"))->findChild<ListGrid *>();
                QVERIFY(list);
                QCOMPARE(list->text(0, 0), QString("Justification / Reason"));
                QCOMPARE(list->text(1, 0), LongReason);
                QCOMPARE(list->colWidth(1), 0);
                QVERIFY(list->colWidth(0) >= twipsToShow(list, LongReason));
                listed = true;
                press(list, Qt::Key_Escape);
            });
            typeInto(s->txtRemarks, "MONTHLY");
            click(s->cmdReason);
        }
        QVERIFY(listed);
        click(s->cmdOption[1]);  // Exit, Yes
        QVERIFY(!s->isVisible());

        s = countByCtrlA(*main);
        QVERIFY(s);
        QVERIFY(s->txtDocNum->text().isEmpty() && s->txtProdCode->text().isEmpty() && s->txtRemarks->toPlainText().isEmpty());
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvAdjustment WHERE TransNum = 'PC-9'").toInt(), 0);
    }
};

INV_TEST_MAIN(TestAdjustCountKeys)
#include "tst_adjustcountkeys.moc"
