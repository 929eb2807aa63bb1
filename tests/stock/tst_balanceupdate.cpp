// "Update Stock Card Balance (Per Location)" from its menu item: the run
// over the location's items, its progress, its failures and the main
// window's message after it.
#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/cardfixture.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "stock/frmAdjustBalanceLocation.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace inv;
using cardfixture::Loc;

namespace {

const QString Question = QStringLiteral("This procedure may take some time.  Do you still wish to continue?");

// Every text a label shows while it paints.
class PaintedTexts : public QObject {
public:
    explicit PaintedTexts(QLabel *label) : label(label) { label->installEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && (texts.isEmpty() || texts.last() != label->text()))
            texts << label->text();
        return false;
    }

private:
    QLabel *label;
};

// `count` items kept at "19", each with a receipt of 10 and a withdrawal of
// 4 whose balances are wrong.
void itemsWithWrongBalances(Db &db, int count)
{
    cardfixture::seed(db);
    for (int i = 3; i < count; ++i) {
        const QString code = QStringLiteral("0004%1").arg(2 + i);
        testdb::insertRow(db, QStringLiteral("tbInvMaster"), {{"ItemID", code}, {"ItemName", "ITEM"}, {"ItemDesc", code}});
        testdb::insertRow(db, QStringLiteral("tbInvent"), {{"LocationID", Loc}, {"ItemID", code}, {"OnHand", 0}});
    }
    const QDateTime t(QDate(2026, 5, 4), QTime(9, 0));
    for (int i = 0; i < count; ++i) {
        const QString code = QStringLiteral("0004%1").arg(2 + i);
        cardfixture::line(db, {.code = "PU", .quantity = 10, .balance = 0, .at = t, .item = code});
        cardfixture::line(db, {.code = "WD", .quantity = 4, .balance = 0, .at = t.addSecs(60), .item = code});
    }
}

// Items whose lines hold their running balances (10 and 6).
QStringList updatedItems(Db &db)
{
    QStringList items;
    for (const Row &r : db.query(QStringLiteral("SELECT ItemID FROM tbInvStockCard WHERE Balance = 6 ORDER BY ItemID")))
        items << r.text(0);
    return items;
}

bool signInAtThePharmacy(Db &db)
{
    if (!signedin::signInTestUser(db))
        return false;
    modInventory::InventoryTypeAccess = QStringLiteral("ALL");
    modInventory::DefaultLocation = Loc;
    db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES ('U1', ?)"), {Loc});
    db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES ('U1', ?)"), {cardfixture::OtherLoc});
    return true;
}

}  // namespace

class TestBalanceUpdate : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { signedin::signOut(); }

    // Four items: the share goes 25.00 to 100.00 %, the bar ends full, every
    // line is rewritten, the time-out is the usual one again and the main
    // window reports the run. Opened again and cancelled: an empty bar and
    // no message.
    void updateAsUser_data() { testdb::addEngineRows(); }
    void updateAsUser()
    {
        TESTDB_OPEN(db);
        itemsWithWrongBalances(db, 4);
        QVERIFY(signInAtThePharmacy(db));
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        auto *dialog = qobject_cast<frmAdjustBalanceLocation *>(form(QStringLiteral("frmAdjustBalanceLocation")));
        QVERIFY(dialog);
        testdb::MessageLog messages(QMessageBox::Yes);
        PaintedTexts percent(dialog->lblPercent);
        int timeoutDuringRun = 0;
        {
            const auto steps = testmodal::whenShown(dialog, [&] {
                QCOMPARE(dialog->cboLocation->currentText(), QStringLiteral("PHARMACY"));
                QVERIFY(!dialog->Timer1->isActive());
                QVERIFY(dialog->lblTime->isHidden());
                QObject::connect(dialog->pb, &QProgressBar::valueChanged, dialog,
                                 [&] { timeoutDuringRun = modInventory::Conn().commandTimeout(); });
                QTest::mouseClick(dialog->cmdProceed, Qt::LeftButton);
            });
            main->RunCommand(QStringLiteral("mnuUpdateStockLocation"));
        }
        // The label as painted, without the empty text it shows before the run.
        QStringList painted = percent.texts;
        painted.removeAll(QString());
        QCOMPARE(painted, (QStringList{"Initializing...", "Updating balances 25.00 %", "Updating balances 50.00 %",
                                             "Updating balances 75.00 %", "Updating balances 100.00 %"}));
        QCOMPARE(dialog->pb->value(), 4);
        QCOMPARE(dialog->pb->maximum(), 4);
        QVERIFY(dialog->lblTime->text().startsWith(QLatin1String("Time: 00:00:0")));
        QCOMPARE(updatedItems(db), (QStringList{"00042", "00043", "00044", "00045"}));
        QCOMPARE(timeoutDuringRun, 600);
        QCOMPARE(modInventory::Conn().commandTimeout(), 120);
        QVERIFY(!dialog->Timer1->isActive());
        QCOMPARE(messages.texts().size(), 2);
        QVERIFY(messages.texts().last().startsWith(QLatin1String("Stock card balance update has been completed (00:00:0")));
        QCOMPARE(messages.shown.last().title, QStringLiteral("MESSAGE"));
        const QDateTime start = dialog->StartTime, end = dialog->EndTime;
        QVERIFY(start.isValid() && end >= start);

        messages.shown.clear();
        {
            const auto steps = testmodal::whenShown(dialog, [&] {
                QCOMPARE(dialog->pb->value(), 0);
                QVERIFY(dialog->lblPercent->text().isEmpty());
                QVERIFY(dialog->lblTime->isHidden());
                QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
            });
            main->RunCommand(QStringLiteral("mnuUpdateStockLocation"));
        }
        QCOMPARE(messages.texts(), QStringList{Question});
        QCOMPARE(dialog->StartTime, start);
        QCOMPARE(dialog->EndTime, end);
    }

    // A failure at the third of five items: the first two stay updated, the
    // rest are not run, the window says where it stopped with the
    // database's text, the time-out is restored, and the main window says
    // nothing of completion.
    void failureStopsTheRun_data() { testdb::addEngineRows(); }
    void failureStopsTheRun()
    {
        TESTDB_OPEN(db);
        itemsWithWrongBalances(db, 5);
        // The third item's balance grows past what a balance can hold.
        const QDateTime t(QDate(2026, 5, 5), QTime(9, 0));
        for (int i = 0; i < 2; ++i)
            cardfixture::line(db, {.code = "PU", .quantity = 9e13, .at = t, .item = QStringLiteral("00044")});
        QVERIFY(signInAtThePharmacy(db));
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        auto *dialog = qobject_cast<frmAdjustBalanceLocation *>(form(QStringLiteral("frmAdjustBalanceLocation")));
        testdb::MessageLog messages(QMessageBox::Yes);
        // A run that went through at the other location first: its times
        // must not be reported for the failed one.
        {
            const auto steps = testmodal::whenShown(dialog, [&] {
                dialog->cboLocation->setCurrentIndex(dialog->cboLocation->findText(QStringLiteral("CENTRAL SUPPLY")));
                QTest::mouseClick(dialog->cmdProceed, Qt::LeftButton);
            });
            main->RunCommand(QStringLiteral("mnuUpdateStockLocation"));
        }
        QCOMPARE(messages.texts().size(), 2);
        messages.shown.clear();
        {
            const auto steps = testmodal::whenShown(dialog, [&] { QTest::mouseClick(dialog->cmdProceed, Qt::LeftButton); });
            main->RunCommand(QStringLiteral("mnuUpdateStockLocation"));
        }
        QCOMPARE(updatedItems(db), (QStringList{"00042", "00043"}));
        QCOMPARE(messages.texts().size(), 2);
        const QString stopped = messages.texts().last();
        QVERIFY2(stopped.startsWith(QLatin1String("Stock card balance update stopped at item 00044: ")), qPrintable(stopped));
        QVERIFY2(stopped.endsWith(QLatin1String(" (2 of 5 items updated).")), qPrintable(stopped));
        QCOMPARE(modInventory::Conn().commandTimeout(), 120);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // A location emptied or refused: "Please select location to update."
    // and no run, the window stays; a location chosen then runs.
    void refusedLocation_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("typed");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "emptied") << QString();
            testdb::newEngineRow(e, "no such location") << QStringLiteral("NOWHERE");
        }
    }
    void refusedLocation()
    {
        QFETCH(QString, typed);
        TESTDB_OPEN(db);
        itemsWithWrongBalances(db, 3);
        QVERIFY(signInAtThePharmacy(db));
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        auto *dialog = qobject_cast<frmAdjustBalanceLocation *>(form(QStringLiteral("frmAdjustBalanceLocation")));
        testdb::MessageLog messages(QMessageBox::Yes);
        QStringList afterRefusal;
        bool stayed = false;
        {
            const auto steps = testmodal::whenShown(dialog, [&] {
                dialog->cboLocation->lineEdit()->selectAll();
                QTest::keyClick(dialog->cboLocation->lineEdit(), Qt::Key_Delete);
                QTest::keyClicks(dialog->cboLocation->lineEdit(), typed);
                QTest::mouseClick(dialog->cmdProceed, Qt::LeftButton);
                afterRefusal = messages.texts();
                stayed = dialog->isVisible() && !dialog->Timer1->isActive();
                dialog->cboLocation->setCurrentIndex(dialog->cboLocation->findText(QStringLiteral("PHARMACY")));
                QTest::mouseClick(dialog->cmdProceed, Qt::LeftButton);
            });
            main->RunCommand(QStringLiteral("mnuUpdateStockLocation"));
        }
        QCOMPARE(afterRefusal, (QStringList{Question, "Please select location to update."}));
        QCOMPARE(messages.shown[1].title, QStringLiteral("Message"));
        QVERIFY(stayed);
        QCOMPARE(updatedItems(db), (QStringList{"00042", "00043", "00044"}));
    }
};

INV_TEST_MAIN(TestBalanceUpdate)
#include "tst_balanceupdate.moc"
