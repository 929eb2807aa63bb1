// The main window refuses a command the signed-in user has no right to,
// whichever way it is asked for (the command table, a shortcut, a tool-bar
// button, a submenu's item under a governed menu), silently: the item is
// greyed. The same command runs once the user holds the right.

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/mainwindow.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"

#include <QTimer>
#include <QToolBar>

namespace {

// A stand-in for the screen a command opens: counts its openings; a modal
// showing closes itself.
class CountingScreen : public inv::Form {
public:
    static inline int opened = 0;

protected:
    void Load() override { ++opened; }
    void showEvent(QShowEvent *event) override
    {
        inv::Form::showEvent(event);
        if (testAttribute(Qt::WA_ShowModal))
            QTimer::singleShot(0, this, &QDialog::reject);
    }
};

}  // namespace

class TestCommandRights : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        for (const char *name : {"frmOptions", "frmPOHeader", "frmRRHeader", "frmPurchaseLedger_Item", "frmPassword"})
            inv::registerForm(QLatin1String(name), {});
        signedin::signOut();
    }

    void refusedWithoutTheRight_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("right");  // empty: the administrators' department
        QTest::addColumn<QString>("how");     // "table", "Ctrl+O", or a tool-bar button's key
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "System Setting") << "mnuSetting" << "frmOptions" << "isSystemSettings" << "table";
            testdb::newEngineRow(engine, "Purchase Order by Ctrl+O") << "mnuPO" << "frmPOHeader" << "isPOTransaction"
                                                                     << "Ctrl+O";
            testdb::newEngineRow(engine, "tool-bar button 3") << "mnuPurchase" << "frmRRHeader" << "isPU" << "Purchase";
            testdb::newEngineRow(engine, "an item under Purchase Subsidiary Ledger")
                << "mnuAllItmems" << "frmPurchaseLedger_Item" << "isPSL" << "table";
            testdb::newEngineRow(engine, "User Settings outside 00") << "mnuUserSettings" << "frmPassword" << ""
                                                                     << "table";
        }
    }
    void refusedWithoutTheRight()
    {
        QFETCH(QString, item);
        QFETCH(QString, screen);
        QFETCH(QString, right);
        QFETCH(QString, how);
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        inv::registerForm(screen, [] { return new CountingScreen; });
        // Every other right, so that only the one asked for is missing.
        QStringList allButOne = inv::UserRights::transactionRightNames() + inv::UserRights::reportRightNames();
        allButOne.removeAll(right);
        testdb::createUser(db, QStringLiteral("NO"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("CLERK"), allButOne);
        testdb::createUser(db, QStringLiteral("YES"), QStringLiteral("pw"), QStringLiteral("00"), QStringLiteral("ADMIN"),
                           inv::UserRights::transactionRightNames() + inv::UserRights::reportRightNames());

        auto trigger = [&](frmInvMain &main) {
            if (how == QLatin1String("table"))
                main.RunCommand(item);
            else if (how == QLatin1String("Ctrl+O"))
                QTest::keyClick(&main, Qt::Key_O, Qt::ControlModifier);
            else
                main.Toolbar1_ButtonClick(how);
        };
        for (const QString &user : {QStringLiteral("NO"), QStringLiteral("YES")}) {
            QVERIFY(signedin::signIn(db, user, QStringLiteral("pw")));
            inv::registerForm(screen, [] { return new CountingScreen; });
            CountingScreen::opened = 0;
            const auto main = mainwindow::openActive();
            QVERIFY(main);
            main->Load();
            trigger(*main);
            if (how != QLatin1String("table") && how != QLatin1String("Ctrl+O")) {
                // The button itself, as the user clicks it.
                QWidget *button = main->findChild<QToolBar *>(QStringLiteral("Toolbar1"))
                                      ->widgetForAction(main->toolbarButton(how));
                QTest::mouseClick(button, Qt::LeftButton);
            }
            const bool granted = user == QLatin1String("YES");
            QCOMPARE(CountingScreen::opened, granted ? 1 : 0);
            // What the user sees instead: the governing item greyed, or
            // "User Settings" not shown at all.
            const QString governing = item == QLatin1String("mnuAllItmems") ? QStringLiteral("mnuPurchaseLedger") : item;
            if (right.isEmpty())
                QCOMPARE(main->menuAction(governing)->isVisible(), granted);
            else
                QCOMPARE(main->menuAction(governing)->isEnabled(), granted);
            QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        }
    }
};

INV_TEST_MAIN(TestCommandRights)
#include "tst_commandrights.moc"
