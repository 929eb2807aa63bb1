// "Recompute Inventory Balance " from its menu item, as a user does.
#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/cardfixture.h"
#include "common/commandrights.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/refusal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "app/userlocations.h"
#include "platform/kit/hiddenkey.h"
#include "stock/frmRecompute.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace inv;
using cardfixture::Item;
using cardfixture::Loc;

namespace {

// Compared whole with the dialog's question, so a change of wording or spacing there fails these
// tests. The space that ends the first piece is part of the text.
const QString Warning = QStringLiteral("Warning! This option will recompute inventory balance based on the existing "
                                       "transactions on the stock card. Do you want to proceed?");

// The placeholders take the location first and the item second, the reverse of this function's own
// arguments.
double onHand(Db &db, const QString &item, const QString &loc = Loc)
{
    return db.scalar(QStringLiteral("SELECT OnHand FROM tbInvent WHERE LocationID = ? AND ItemID = ?"), {loc, item}).toDouble();
}

// A card of 10 in, 3 out at "19" for the first item, a count of 40 for the
// second, and OnHand damaged everywhere.
void damagedBalances(Db &db)
{
    // The seed comes first because the card lines and the UPDATE below work on its items and
    // locations.
    cardfixture::seed(db);
    const QDateTime t(QDate(2026, 5, 4), QTime(9, 0));
    cardfixture::line(db, {.code = "PU", .quantity = 10, .at = t});
    // A minute after the receipt, so the card runs 10 in, then 3 out, and the right balance is 10
    // - 3 = 7.
    cardfixture::line(db, {.code = "WD", .quantity = 3, .at = t.addSecs(60)});
    cardfixture::line(db, {.code = "AD", .quantity = 40, .balance = 40, .at = t, .item = cardfixture::OtherItem});
    // The same item at the other location has a card of its own, worth 5. It shows whether a run
    // keeps to the chosen location.
    cardfixture::line(db, {.code = "PU", .quantity = 5, .at = t, .location = cardfixture::OtherLoc});
    // No WHERE, so the items without a line and the other location are damaged too. No card here
    // adds up to 999, so a balance still at 999 was not recomputed.
    db.exec(QStringLiteral("UPDATE tbInvent SET OnHand = 999"));
}

// The clerk of the default location, allowed to recompute.
bool signInToRecompute(Db &db)
{
    if (!signedin::signInTestUser(db))
        return false;
    commandrights::hold({"isRecomputeInvBalance"});
    // Both locations are given, so a test about a user with fewer has to take them away again.
    testdb::giveLocations(db, QStringLiteral("U1"), {Loc, cardfixture::OtherLoc});
    modInventory::InventoryTypeAccess = QStringLiteral("ALL");
    modInventory::DefaultLocation = Loc;
    return true;
}

}  // namespace

// The tests reach the dialog through the menu command mnuRecompute and judge a run by the messages
// logged and by OnHand read back from the database. Qt Test pairs each test with the _data slot of
// the same name and runs it once per row.
class TestRecompute : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each data row, also after a failed one, so a sign-in does not carry
    // over into the next row.
    void cleanup() { signedin::signOut(); }

    // No keeps the dialog and every balance; Yes restores the location's
    // balances from the cards, names the location as shown, and closes.
    // Opened again, it starts on the default location; another location
    // typed is the one recomputed.
    void recomputeAsUser_data() { testdb::addEngineRows(); }
    void recomputeAsUser()
    {
        TESTDB_OPEN(db);
        damagedBalances(db);
        QVERIFY(signInToRecompute(db));
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        // The same dialog object serves both openings below, so the pointer is still used after
        // the dialog has closed.
        auto *dialog = qobject_cast<frmRecompute *>(form(QStringLiteral("frmRecompute")));
        QVERIFY(dialog);

        testdb::MessageLog messages(QMessageBox::No);
        bool stayed = false;
        {
            // The steps are set up before the command runs, because the command returns only once
            // the dialog is closed. A check that fails inside the lambda leaves the lambda, not
            // the test.
            const auto steps = testmodal::whenShown(dialog, [&] {
                QCOMPARE(dialog->cboLocation->currentText(), QStringLiteral("PHARMACY"));
                QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
                // Kept in a flag because the second click closes the dialog before the test can
                // look at it.
                stayed = dialog->isVisible();
                // The first click was answered No and the second gets Yes, which is why the log
                // holds the warning twice but the completion once.
                messages.answer = QMessageBox::Yes;
                QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
            });
            main->RunCommand(QStringLiteral("mnuRecompute"));
        }
        QVERIFY(stayed);
        QCOMPARE(messages.texts(),
                 (QStringList{Warning, Warning, "Recomputation of inventory balance for PHARMACY has been completed..."}));
        QCOMPARE(messages.shown.first().icon, QMessageBox::Critical);
        QCOMPARE(messages.shown.first().buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(messages.shown.last().icon, QMessageBox::Information);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(onHand(db, Item), 7.0);
        QCOMPARE(onHand(db, cardfixture::OtherItem), 40.0);
        // This item got no card line above, so its balance goes from 999 to 0 instead of being
        // passed over.
        QCOMPARE(onHand(db, cardfixture::Quiet), 0.0);
        // Still damaged, although its card would give 5: only the chosen location was recomputed.
        QCOMPARE(onHand(db, Item, cardfixture::OtherLoc), 999.0);

        // Again: the default location first; the other one typed is the one
        // recomputed.
        messages.shown.clear();
        QString first;
        {
            const auto steps = testmodal::whenShown(dialog, [&] {
                first = dialog->cboLocation->currentText();
                dialog->cboLocation->setFocus();
                // Selected first so that the typed name replaces PHARMACY instead of being added
                // to it.
                dialog->cboLocation->lineEdit()->selectAll();
                QTest::keyClicks(dialog->cboLocation->lineEdit(), QStringLiteral("CENTRAL SUPPLY"));
                QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
            });
            main->RunCommand(QStringLiteral("mnuRecompute"));
        }
        QCOMPARE(first, QStringLiteral("PHARMACY"));
        // Only the last text is compared, as the warning comes before it. The answer is still Yes
        // from the first run.
        QCOMPARE(messages.texts().last(),
                 QStringLiteral("Recomputation of inventory balance for CENTRAL SUPPLY has been completed..."));
        QCOMPARE(onHand(db, Item, cardfixture::OtherLoc), 5.0);
    }

    // A clerk of PHARMACY alone types CENTRAL SUPPLY and presses Alt+O,
    // from the box or after Shift+Tab to "&Cancel" (which runs no check):
    // the location is refused with "Unauthorized Access...", nothing is
    // asked or recomputed, and the dialog stays on the box. Opened again, it
    // starts on PHARMACY, and Alt+O recomputes PHARMACY, named so.
    void recomputeOnlyTheUsersLocation_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("leftForCancel");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "from the box") << false;
            testdb::newEngineRow(engine, "after Shift+Tab to Cancel") << true;
        }
    }
    void recomputeOnlyTheUsersLocation()
    {
        QFETCH(bool, leftForCancel);
        TESTDB_OPEN(db);
        damagedBalances(db);
        QVERIFY(signInToRecompute(db));
        // Signing in gave U1 both locations. With only PHARMACY given back, CENTRAL SUPPLY still
        // exists but is not this user's.
        db.exec(QStringLiteral("DELETE FROM tbInvUserLocation"));
        testdb::giveLocations(db, QStringLiteral("U1"), {Loc});
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        auto *dialog = qobject_cast<frmRecompute *>(form(QStringLiteral("frmRecompute")));
        QVERIFY(dialog);

        // Answering Yes makes the test strict: if the warning were asked after all, the run would
        // go ahead and show in both the texts and the balances.
        testdb::MessageLog messages(QMessageBox::Yes);
        // Starts as a text that the final check rejects, so steps that end early cannot pass for
        // an emptied tag.
        QString tagAfter = QStringLiteral("unset");
        bool boxKeptFocus = false;
        {
            const auto steps = testmodal::whenShown(dialog, [&] {
                // Focus arrives through the event loop, so it is waited for. The keys below go to
                // whichever widget has it.
                QTRY_VERIFY(dialog->cboLocation->hasFocus());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("central supply"));
                if (leftForCancel) {
                    QTest::keyClick(dialog->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
                    QTRY_VERIFY(dialog->cmdCancel->hasFocus());
                }
                QTest::keyClick(dialog->windowHandle(), Qt::Key_O, Qt::AltModifier);  // clicks after a moment
                // Waits for the delayed click to bring its message; the state read below would
                // otherwise be that from before the refusal.
                QTRY_VERIFY(!messages.shown.isEmpty());
                QVERIFY(dialog->isVisible());
                tagAfter = tag(dialog->cboLocation);
                boxKeptFocus = dialog->cboLocation->hasFocus();
                // The refusal leaves the dialog open, and the command returns only when it closes.
                QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
            });
            main->RunCommand(QStringLiteral("mnuRecompute"));
        }
        // The refusal is the only text, so the location is checked before the warning is asked.
        QCOMPARE(messages.texts(), QStringList{UnauthorizedAccess});
        QCOMPARE(tagAfter, QString());
        QVERIFY(boxKeptFocus);
        for (const auto &[item, loc] : {std::pair{Item, Loc}, std::pair{cardfixture::OtherItem, Loc},
                                        std::pair{cardfixture::Quiet, Loc}, std::pair{Item, cardfixture::OtherLoc}})
            QCOMPARE(onHand(db, item, loc), 999.0);

        messages.shown.clear();
        QString first;
        {
            const auto steps = testmodal::whenShown(dialog, [&] {
                QTRY_VERIFY(dialog->cboLocation->hasFocus());
                first = dialog->cboLocation->currentText();
                // Nothing closes the dialog after this key, so the command returns only if the
                // recompute itself closes it.
                QTest::keyClick(dialog->windowHandle(), Qt::Key_O, Qt::AltModifier);
            });
            main->RunCommand(QStringLiteral("mnuRecompute"));
        }
        QCOMPARE(first, QStringLiteral("PHARMACY"));
        QCOMPARE(messages.texts(),
                 (QStringList{Warning, "Recomputation of inventory balance for PHARMACY has been completed..."}));
        QCOMPARE(onHand(db, Item), 7.0);
        QCOMPARE(onHand(db, cardfixture::OtherItem), 40.0);
        QCOMPARE(onHand(db, cardfixture::Quiet), 0.0);
        QCOMPARE(onHand(db, Item, cardfixture::OtherLoc), 999.0);
    }

    // A refused write: the database's text, never "completed", the dialog
    // stays and nothing changed.
    void failedRecomputeSaysSo_data() { testdb::addEngineRows(); }
    void failedRecomputeSaysSo()
    {
        TESTDB_OPEN(db);
        damagedBalances(db);
        QVERIFY(signInToRecompute(db));
        // Set after damagedBalances, whose own UPDATE of OnHand would otherwise be refused as
        // well.
        refusal::refuse(db, QStringLiteral("tbInvent"), QStringLiteral("UPDATE OF OnHand"), QStringLiteral("balances locked"));
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        auto *dialog = qobject_cast<frmRecompute *>(form(QStringLiteral("frmRecompute")));
        testdb::MessageLog messages(QMessageBox::Yes);
        bool stayed = false;
        {
            const auto steps = testmodal::whenShown(dialog, [&] {
                QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
                stayed = dialog->isVisible();
                QTest::keyClick(dialog, Qt::Key_Escape);
            });
            main->RunCommand(QStringLiteral("mnuRecompute"));
        }
        QVERIFY(stayed);
        // The warning and the database's error; a completion message would make three.
        QCOMPARE(messages.texts().size(), 2);
        QVERIFY2(messages.texts().last().contains(QLatin1String("balances locked")), qPrintable(messages.texts().last()));
        QCOMPARE(onHand(db, Item), 999.0);
        // Null means that no override cursor is left on the application after the failure.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }
};

INV_TEST_MAIN(TestRecompute)
#include "tst_recompute.moc"
