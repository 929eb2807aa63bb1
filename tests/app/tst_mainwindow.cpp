// The main window: rights and site rules on menus and tool bar, the load and
// its order, the workstation settings, the "User Settings" flow, the user log,
// the pending-requisition alert and the site alert reports, the background
// window and the splash.

#include "common/testmain.h"
#include "app/frmInvMain.h"
#include "app/frmReportViewer.h"
#include "app/frmTemp.h"
#include "app/frmWelcom.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/lockkeys.h"
#include "platform/procedures/procedures.h"
#include "platform/report/reportpaths.h"

#include <QTreeWidget>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMovie>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTimer>

using namespace modInventory;

namespace {
// The items and buttons (prefix "tb:") each right enables.
const QMap<QString, QStringList> &governedBy()
{
    // Built on the first call and handed out by reference after that.
    // rightsEnableItemsAndButtons_data() makes a row of each key, and the test takes value(right)
    // as the full list of what may be enabled, so a name added here is checked in every row. A key
    // must be a name that Rights.find() knows, because the test writes through the result.
    static const QMap<QString, QStringList> map{
        {"isRIV", {"mnuPr", "tb:RIV"}},
        {"isPOTransaction", {"mnuPO", "tb:PurchaseOrder"}},
        {"isPU", {"mnuPurchase", "tb:Purchase"}},
        {"isWD", {"mnuWithdraw", "tb:Withdraw"}},
        {"isRT", {"mnuReturn", "tb:Return"}},
        {"isAD", {"mnuCount", "tb:Count"}},
        {"isMaster", {"mnuProduct"}},
        {"isLocation", {"mnuDeptProductTable"}},
        {"isLocationTable", {"mnuLocation"}},
        {"isSupplierTable", {"mnuSupplier"}},
        {"isProdClassTable", {"mnuProductClass"}},
        {"isTermsTable", {"mnuTerms"}},
        {"isUOMTable", {"mnuUOM"}},
        {"isRecomputeInvBalance", {"mnuRecompute"}},
        {"isSystemSettings", {"mnuSetting"}},
        {"isUpdateIPP", {"mnuUpdateIPP"}},
        {"isUpdateOPP", {"mnuUpdateOPP"}},
        {"isUpdateStockCardBalance", {"mnuUpdateStockCardBalance"}},
        {"isStockCard", {"mnuStockCard", "tb:StockCard"}},
        {"isMILByLoc", {"mnuMasterInv"}},
        {"isMILCon", {"mnuReportMasterListConsolidated"}},
        {"isMILBir", {"mnuMasterBir"}},
        {"isPSL", {"mnuPurchaseLedger"}},
        {"isForOrder", {"mnuForOrder"}},
        {"isSumOfIssuance", {"mnuPurchaseOrder"}},
        {"isPriceList", {"mnuPriceList"}},
        {"isFormRep", {"mnuReportFormulary"}},
        {"isExpiringDrugs", {"mnuReportExpiringDrugs"}},
        {"isInvMon", {"mnuReportUnderStock"}},
        {"isSumOfSales", {"mnuSummaryOfSales"}},
        {"isPrintInv", {"mnuPrintInvoice"}},
        {"isPrintRR", {"mnuPRR"}},
        {"isPrintMRIS", {"mnuPrintMRIS"}},
        {"isPrintReturn", {"mnuPrintReturnsByDoc"}},
        {"isRepOnCor", {"mnuReportOnCorrections"}},
        {"isPrintPIP", {"mnuProofListPriceIncrease"}},
        {"isPrintPC", {"mnuPhysicalOption"}},
        {"isPrintPRRep", {"mnuUPR"}},
        {"isUnPORep", {"mnuUndPR"}},
        {"isPRQuery", {"mnuPRQuery"}},
        {"isRepListRR", {"mnuRR"}},
        {"isDOHRep", {"mnuDOHReport"}},
        {"isRepDiscSup", {"mnuRepDiscSup"}},
    };
    return map;
}

// Items no right governs: enabled whatever the rights.
const QStringList alwaysEnabled{
    "mnuItemWithdrawal", "mnuCategory", "mnuSubClass", "mnuGrpType", "mnuAntibioticClass",
    "mnuPrescription", "mnuCardType", "mnuDiscountedItems", "mnuKit", "mnuKitItems",
    "mnuUpdateStockLocation", "mnuPageSetup", "mnuReportMasterListFormulary", "mnuMasterForDateRange",
    "mnuCCU", "mnuClassReport", "mnuDOHReportUpload", "mnuExit", "mnuLocationType", "mnuBusinessType",
    "mnuDivision", "mnuPRRbyType", "mnuFastMovingReport", "mnuSlowMovingDrugs", "mnuPOandPR"};

// Items and tool-bar widgets whose visibility depends on the site.
const QStringList siteDependent{
    "mnuAdjustCM", "mnuLocationType", "mnuBusinessType", "mnuDivision", "mnuFOGeneric", "mnuFOBB",
    "mnuSIYR", "mnuInventoryReport", "mnuPRR", "mnuPRRbyType", "mnuPOandPR", "mnuFastMovingReport",
    "mnuFastMovingReport_HOB", "mnuSlowMovingDrugs", "mnuMonitoringReport", "mnuMonitoringReport2",
    "mnuSummaryReportofSales", "mnuPOReport", "mnuReceivingReport", "mnuForOrderDailyConsumption",
    "cmdForOrder", "cmdExpiring"};

// Turns a name from the tables above into its action, by three routes. "tb:RIV" loses its
// three-character prefix and asks the tool bar for the key "RIV", a name starting with "cmd" is
// searched by object name, and the rest are menu items. The callers check the result for null
// where a wrong name should be reported by name.
QAction *item(frmInvMain &w, const QString &name)
{
    if (name.startsWith(QLatin1String("tb:")))
        return w.toolbarButton(name.mid(3));
    // The search is typed as QAction on purpose: siteAlertReports() finds a QPushButton under the
    // same object name, so the type decides which of the two comes back. Visibility is tested on
    // the action, clicks go to the button.
    if (name.startsWith(QLatin1String("cmd")))
        return w.findChild<QAction *>(name);
    return w.menuAction(name);
}

// The enabled state an item shows once visible (a hidden action reads as disabled).
bool enabledWhenShown(QAction *a)
{
    if (a->isVisible())
        return a->isEnabled();
    // Qt reports a hidden action as disabled whatever was set on it, so the action is shown for
    // the reading and hidden again straight after. The order matters: reading after the second
    // setVisible() would give false each time. The caller sees the visibility unchanged.
    a->setVisible(true);
    const bool enabled = a->isEnabled();
    a->setVisible(false);
    return enabled;
}

// Gives one "UserID|AppName|LogText" string for each log row, in the order of LogID, so that a
// test can compare a whole entry at once and pick entries by position: the first is the log-in,
// index 1 the log-out.
QStringList userLog(inv::Db &db)
{
    QStringList lines;
    for (const inv::Row &r : db.query(QStringLiteral("SELECT UserID, AppName, LogText FROM tbInvUserLog ORDER BY LogID")))
        lines << r.text(QStringLiteral("UserID")) + QLatin1Char('|') + r.text(QStringLiteral("AppName")) + QLatin1Char('|')
                     + r.text(QStringLiteral("LogText"));
    return lines;
}

// Stand-ins for the access-code prompt and the rights editor, which come
// with the settings screens.
class FakePassword : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(bool PasswordOK READ passwordOK)
public:
    // Static because the form is created by the registered factory, out of the test's reach. It
    // keeps its value from one test row to the next, so set it before each click that opens the
    // prompt.
    static inline bool answer = false;
    bool passwordOK() const { return ok; }
protected:
    void Load() override
    {
        // Cleared on each load, so an accepted code from an earlier opening cannot carry over if
        // the same instance is loaded again.
        ok = false;
        // The zero timer fires only when an event loop runs again, after Load() has returned, so
        // the prompt answers itself without a user. accept() is called for a refused code too: the
        // refusal can be read only from the PasswordOK property, not from the dialog's result.
        QTimer::singleShot(0, this, [this] {
            ok = answer;
            accept();
        });
    }
private:
    bool ok = false;
};

class FakeUserSettings : public inv::Form {
    Q_OBJECT
public:
    // Counts the loads over all instances, since the factory makes the object. It also outlives a
    // test row, which is why the test sets it back to zero before using it.
    static inline int opened = 0;
protected:
    void Load() override
    {
        ++opened;
        // Writes to the database only and leaves the rights in memory alone. The menu can
        // therefore change only if the main window reads the rights again after the editor closes,
        // which is what the test is after. CurrentUser must be set, so a user has to be signed in
        // before this form opens.
        Conn().exec(QStringLiteral("UPDATE tbInvUserSettings SET isPU = 1, isPOTransaction = 1 WHERE UserID = ?"),
                    {CurrentUser->EmployeeCode});
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// Has no content because the tool-bar test asks only whether the form was loaded and took its
// place as a child window.
class FakeStockCard : public inv::Form {
    Q_OBJECT
};
}  // namespace

// Runs the main window against state that outlives a single test: the modInventory globals, the
// form registry and the stored settings. init() and cleanup() bring these back between rows, so a
// test may change them freely. Most timer slots are called directly instead of being waited for,
// which keeps the results independent of timing. Tests whose data function calls addEngineRows()
// are repeated for the database engines and open their database with TESTDB_OPEN.
class TestMainWindow : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir;
    // Stays empty, so a window whose ProgramFolder points here finds no background picture.
    // loadAndClose() uses it for the case without a picture, loadSkipsFailingSteps() uses the real
    // resources folder for the other.
    QTemporaryDir emptyFolder;

    // QFINDTESTDATA looks the path up relative to the test's own location and gives an empty
    // string if the file is not there, so a missing resource shows up later as a failed copy or a
    // missing picture.
    QString resource(const char *name) { return QFINDTESTDATA(QStringLiteral("../../resources/") + QLatin1String(name)); }

private slots:
    void initTestCase()
    {
        // A QSettings made without arguments takes its place from these two names, so they must be
        // set before the first one is created. Together with the temporary paths they keep the
        // tests' store apart from the settings of an installed program, which matters because
        // init() clears the store.
        QCoreApplication::setOrganizationName(QStringLiteral("InventoryTests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_mainwindow"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    }
    // Runs before each test row. The tests of the defaults count on missing keys, and a value
    // stored by an earlier row would hide the default.
    void init() { QSettings().clear(); }
    // Runs after each row, also when a failed QVERIFY has left the test function early, so the
    // tests need no clean-up of their own for this state.
    void cleanup()
    {
        // An empty factory takes the fake out of the registry again.
        // userSettingsFlowReloadsRights() depends on it: its first click is meant to find no
        // prompt, also in the second engine's row.
        inv::registerForm(QStringLiteral("frmPassword"), {});
        inv::registerForm(QStringLiteral("frmUserSettings"), {});
        inv::registerForm(QStringLiteral("frmStockCard"), {});
        ClientName.clear();
        signedin::signOut();
    }

    // Two rows stand beside the table: the empty name switches nothing on, and "isPODelete" is a
    // right with no entry in governedBy(). For both, value() returns an empty list, so all
    // governed items are expected to be disabled.
    void rightsEnableItemsAndButtons_data()
    {
        QTest::addColumn<QString>("right");
        QTest::newRow("all rights off") << QString();
        QTest::newRow("isPODelete (nothing here)") << QStringLiteral("isPODelete");
        for (const QString &right : governedBy().keys())
            QTest::newRow(qPrintable(right)) << right;
    }
    void rightsEnableItemsAndButtons()
    {
        QFETCH(QString, right);
        frmInvMain w;
        // Starts from a fresh record and switches on a single flag, so whatever is enabled
        // afterwards can be put down to that one right.
        Rights = inv::UserRights();
        if (!right.isEmpty())
            *Rights.find(right) = true;
        w.GetMenuRights();
        w.GetReportRights();

        const QStringList expected = governedBy().value(right);
        // Compares in both directions. With "isRIV" on, "mnuPr" and "tb:RIV" must be enabled, and
        // every other name in the table must be disabled, so a right that opens too much fails
        // just as one that opens too little.
        for (const QStringList &names : governedBy())
            for (const QString &name : names) {
                QAction *a = item(w, name);
                QVERIFY2(a, qPrintable(name));
                QVERIFY2(enabledWhenShown(a) == expected.contains(name), qPrintable(name));
            }
        for (const QString &name : alwaysEnabled)
            QVERIFY2(enabledWhenShown(item(w, name)), qPrintable(name));
    }

    void siteVariants_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("enabled");  // site items that start disabled
        // The three items shown when no site is set. "RIQ" loses two of them and "HOB" loses
        // "mnuPRR", which is why those rows spell out their lists instead of adding to this one.
        // The last two rows expect just this list because the site name is compared with its case:
        // "krta" is not "KRTA".
        const QStringList common{"mnuFOGeneric", "mnuFOBB", "mnuPRR"};
        QTest::newRow("no site") << QString() << common << QStringList();
        QTest::newRow("RIQ") << "RIQ" << QStringList{"mnuPRR"} << QStringList();
        QTest::newRow("YEP") << "YEP" << common + QStringList{"mnuSIYR", "mnuInventoryReport"}
                             << QStringList{"mnuSIYR", "mnuInventoryReport"};
        QTest::newRow("HOB") << "HOB"
                             << QStringList{"mnuFOGeneric", "mnuFOBB", "mnuLocationType", "mnuBusinessType",
                                            "mnuPRRbyType", "mnuPOandPR", "mnuFastMovingReport_HOB",
                                            "mnuSlowMovingDrugs"}
                             << QStringList();
        QTest::newRow("GEXO") << "GEXO" << common + QStringList{"mnuFastMovingReport", "cmdForOrder", "cmdExpiring"}
                              << QStringList();
        QTest::newRow("KRTA") << "KRTA"
                              << common + QStringList{"mnuMonitoringReport", "mnuMonitoringReport2",
                                                      "mnuSummaryReportofSales", "mnuPOReport",
                                                      "mnuReceivingReport", "mnuForOrderDailyConsumption"}
                              << QStringList();
        QTest::newRow("ZEKTI") << "ZEKTI" << common + QStringList{"mnuAdjustCM", "mnuDivision"}
                               << QStringList{"mnuAdjustCM"};
        QTest::newRow("krta in lower case") << "krta" << common << QStringList();
        QTest::newRow("Hob in mixed case") << "Hob" << common << QStringList();
    }
    void siteVariants()
    {
        QFETCH(QString, site);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, enabled);
        frmInvMain w;
        // Set after the window is built and before ApplySiteVariants(), which reads it. The
        // variable is shared by the whole program, so cleanup() empties it for the next row.
        ClientName = site;
        w.ApplySiteVariants();
        for (const QString &name : siteDependent) {
            QAction *a = item(w, name);
            QVERIFY2(a, qPrintable(name));
            // An equality, not a one-sided check: an item of siteDependent that the row does not
            // list must be hidden. A new site item has to be added to siteDependent as well, or no
            // row looks at it.
            QVERIFY2(a->isVisible() == shown.contains(name), qPrintable(name));
        }
        // These three start disabled, so showing them is not enough. The reading goes through
        // enabledWhenShown() because most rows hide them, and a hidden action would read as
        // disabled even if the site code had wrongly enabled it.
        for (const QString name : {"mnuAdjustCM", "mnuSIYR", "mnuInventoryReport"})
            QVERIFY2(enabledWhenShown(item(w, name)) == enabled.contains(name), qPrintable(name));
    }

    void workstationSettings_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<double>("inPatientRounding");
        QTest::addColumn<double>("markupIn");
        QTest::addColumn<bool>("autoComputeIn");
        QTest::addColumn<bool>("monday");
        QTest::addColumn<QString>("location");
        QTest::newRow("missing: defaults") << QVariantMap() << 0.05 << 60.0 << true << false << "19";
        // Text is converted to the type of the variable: blanks around the number are ignored ("
        // 45.5 " gives 45.5), "1" gives true and "False" gives false. The location stays text, so
        // "07" keeps its leading zero.
        QTest::newRow("stored as text")
            << QVariantMap{{"InPatientRounding", "0.25"}, {"DefaultMarkupIn", " 45.5 "}, {"AutoComputePriceIn", "1"},
                           {"Monday", "False"}, {"DefaultLocation", "07"}}
            << 0.25 << 45.5 << true << false << "07";
        // A stored 0 is a value of its own and must not be taken for a missing one: the markup
        // becomes 0.0, not the default 60.0. The location is left out of this row and so falls
        // back to "19".
        QTest::newRow("stored as values")
            << QVariantMap{{"InPatientRounding", 0.5}, {"DefaultMarkupIn", 0}, {"AutoComputePriceIn", true},
                           {"Monday", true}}
            << 0.5 << 0.0 << true << true << "19";
        // The first four expected values are the ones the test sets before loading, since text
        // that does not convert leaves the variable as it was. A bad entry does not stop the
        // others: the location "07" is still taken.
        QTest::newRow("unconvertible: unchanged")
            << QVariantMap{{"InPatientRounding", "abc"}, {"DefaultMarkupIn", ""}, {"AutoComputePriceIn", "maybe"},
                           {"Monday", "yes"}, {"DefaultLocation", "07"}}
            << 0.1 << 33.0 << false << true << "07";
    }
    void workstationSettings()
    {
        QFETCH(QVariantMap, stored);
        {
            // The inner block ends this QSettings object, and with it the open group, before the
            // program reads the store through its own.
            QSettings store;
            store.beginGroup(QStringLiteral("Settings"));
            for (auto it = stored.cbegin(); it != stored.cend(); ++it)
                store.setValue(it.key(), it.value());
        }
        // The starting values differ from the defaults (0.1 against 0.05, 33 against 60, false
        // against true, and so on). That lets the rows tell three results apart: a stored value
        // taken, a default applied, or the variable left alone.
        InPatientRounding = 0.1;
        DefaultMarkupIn = 33;
        AutoComputePriceIn = false;
        PRScheduleDays[0] = true;
        DefaultLocation = QStringLiteral("X");

        LoadWorkstationSettings();
        QTEST(InPatientRounding, "inPatientRounding");
        QTEST(DefaultMarkupIn, "markupIn");
        QTEST(AutoComputePriceIn, "autoComputeIn");
        QTEST(PRScheduleDays[0], "monday");
        QTEST(DefaultLocation, "location");
    }

    // Values start at zero, so a stored value that does not convert leaves
    // zero, while a missing one takes its default.
    void workstationSettingsAtStartUp()
    {
        ResetProgramState();
        QCOMPARE(InPatientRounding, 0.0);
        QCOMPARE(DefaultMarkupOut, 0.0);
        QVERIFY(!AutoComputePriceOut);
        QVERIFY(DefaultLocation.isEmpty());
        // The slash names the group, so this is the same entry that beginGroup("Settings") with
        // the key "InPatientRounding" would write. It is the only one stored; the variables
        // checked below it are missing from the store and must show their defaults.
        QSettings().setValue(QStringLiteral("Settings/InPatientRounding"), QStringLiteral("abc"));
        LoadWorkstationSettings();
        QCOMPARE(InPatientRounding, 0.0);
        QCOMPARE(OutPatientRounding, 0.05);
        QCOMPARE(DefaultMarkupOut, 5.0);
        QVERIFY(AutoComputePriceOut);
        QCOMPARE(DefaultLocation, QStringLiteral("19"));
    }

    // Without a connection every step that needs it fails and is skipped; the
    // others still run.
    void loadSkipsFailingSteps()
    {
        testdb::MessageLog messages;
        frmInvMain w;
        // Must come before Load(), which looks for the background picture in this folder. The
        // picture and the stored markup of 70 stand for steps that need no connection, and both
        // must have taken effect although the steps around them failed.
        w.ProgramFolder = QFileInfo(resource("Inventory.jpg")).absolutePath();
        QSettings().setValue(QStringLiteral("Settings/DefaultMarkupIn"), QStringLiteral("70"));
        w.Load();
        QVERIFY(!w.BackgroundPicture().isNull());
        QCOMPARE(DefaultMarkupIn, 70.0);
        QVERIFY(!w.menuAction(QStringLiteral("mnuPO"))->isEnabled());
        QVERIFY(messages.shown.isEmpty());
    }

    void loadAndClose_data() { testdb::addEngineRows(); }
    void loadAndClose()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        // The two rights are chosen for the checks below: "isPOTransaction" enables "mnuPO" and
        // starts the poll, "isStockCard" enables its button, and the "Purchase" button stays
        // disabled because "isPU" is not given.
        testdb::createUser(db, QStringLiteral("U1"), QStringLiteral("pw"), QStringLiteral("00"),
                           QStringLiteral("ANA CRUZ"), {QStringLiteral("isPOTransaction"), QStringLiteral("isStockCard")});
        QVERIFY(signedin::signIn(db, QStringLiteral("U1"), QStringLiteral("pw")));
        QSettings().setValue(QStringLiteral("Settings/OutPatientRounding"), QStringLiteral("0.25"));

        // Created on the heap because WA_DeleteOnClose makes the window delete itself; an object
        // on the stack would be destroyed twice. The QPointer turns null at that moment and so
        // tells when the window is gone.
        auto *w = new frmInvMain;
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<frmInvMain> alive(w);
        w->ProgramFolder = emptyFolder.path();
        w->Load();

        QCOMPARE(w->windowTitle(), QStringLiteral("Inventory System"));
        QCOMPARE(userLog(db), QStringList{QStringLiteral("U1|Inventory|Login User : ANA CRUZ")});
        QCOMPARE(OutPatientRounding, 0.25);
        QVERIFY(w->BackgroundPicture().isNull());  // no picture: plain white, no message
        QVERIFY(w->menuAction(QStringLiteral("mnuPO"))->isEnabled());
        QVERIFY(w->toolbarButton(QStringLiteral("StockCard"))->isEnabled());
        QVERIFY(!w->toolbarButton(QStringLiteral("Purchase"))->isEnabled());
        QVERIFY(w->findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
        QCOMPARE(w->findChild<QTimer *>(QStringLiteral("Timer1"))->interval(), 20000);
        QCOMPARE(w->Panel(1)->text(), QStringLiteral("     ANA CRUZ"));
        QCOMPARE(w->Panel(2)->text(), CurrentUser->ServerName());
        QCOMPARE(w->AlertText, QStringLiteral("Purchase Request detected..."));
        QCOMPARE(w->AlertPosition, short(1));

        // The background window: a disabled child window.
        const auto subs = w->mdiArea()->subWindowList();
        QCOMPARE(subs.size(), 1);
        QVERIFY(qobject_cast<frmTemp *>(subs.first()->widget()));
        QVERIFY(!subs.first()->isEnabled());
        QVERIFY(messages.shown.isEmpty());

        // Leaves something behind for the closing to clear: an entry in the shared employee
        // record, a current report, and two rows of report data, one under this session's key and
        // one under another's.
        SharedEmployee().ReceivingOfficer = QStringLiteral("kept until closing");
        CurrentReport = std::make_shared<inv::report::Report>(std::make_shared<inv::report::Template>());
        db.exec(QStringLiteral("INSERT INTO tbInvRptIssuance (SessionKey, ItemID) VALUES (?, '1'), ('OTHER', '2')"),
                {inv::report::sessionKey()});
        w->show();
        QVERIFY(w->close());
        // Qt puts off the deletion until the event loop runs, so the check has to wait for it; a
        // plain QVERIFY directly after close() could still find the window alive.
        QTRY_VERIFY(!alive);
        // Only the row of the other session may be left. Closing must remove this session's rows
        // by their key and not empty the table, which other workstations share.
        QCOMPARE(db.scalar(QStringLiteral("SELECT SessionKey FROM tbInvRptIssuance")).toString(), QStringLiteral("OTHER"));
        // value(1) gives an empty string if there is no second entry, so a missing log-out line
        // fails the comparison instead of reading past the end of the list.
        QCOMPARE(userLog(db).value(1), QStringLiteral("U1|Inventory|Logout User : ANA CRUZ"));
        QVERIFY(SharedEmployee().ReceivingOfficer.isEmpty());  // a fresh record
        QVERIFY(!CurrentReport);
    }

    void closingWithoutConnection()
    {
        // A log-out line that cannot be written does not keep the window open.
        testdb::MessageLog messages;
        auto *w = new frmInvMain;
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<frmInvMain> alive(w);
        w->show();
        QVERIFY(w->close());
        QTRY_VERIFY(!alive);
        QVERIFY(messages.shown.isEmpty());
    }

    void userSettingsOnlyForDepartment00_data() { testdb::addEngineRows(); }
    void userSettingsOnlyForDepartment00()
    {
        TESTDB_OPEN(db);
        testdb::createUser(db, QStringLiteral("ADM"), QStringLiteral("pw"), QStringLiteral("00"), QStringLiteral("ADMIN"));
        testdb::createUser(db, QStringLiteral("CLERK"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("CLERK"));
        // The department decides, "00" against "4"; neither user has any rights. The separator
        // "mnuSep1001" must follow the item, or it would be left standing alone in the menu. Each
        // round signs in anew and builds its own window, since the visibility is settled during
        // the load.
        for (const auto &[user, sees] : {std::pair{"ADM", true}, std::pair{"CLERK", false}}) {
            QVERIFY(signedin::signIn(db, QLatin1String(user), QStringLiteral("pw")));
            frmInvMain w;
            w.Load();
            QCOMPARE(w.menuAction(QStringLiteral("mnuUserSettings"))->isVisible(), sees);
            QCOMPARE(w.menuAction(QStringLiteral("mnuSep1001"))->isVisible(), sees);
        }
    }

    void userSettingsFlowReloadsRights_data() { testdb::addEngineRows(); }
    void userSettingsFlowReloadsRights()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        testdb::createUser(db, QStringLiteral("ADM"), QStringLiteral("pw"), QStringLiteral("00"), QStringLiteral("ADMIN"),
                           {QStringLiteral("isRIV")});
        QVERIFY(signedin::signIn(db, QStringLiteral("ADM"), QStringLiteral("pw")));
        frmInvMain w;
        w.Load();
        QTimer *poll = w.findChild<QTimer *>(QStringLiteral("Timer1"));
        // The user has "isRIV" only, so the poll is off after the load. This is the starting point
        // for the last check, where the editor grants "isPOTransaction" and the timer must still
        // be off.
        QVERIFY(!poll->isActive());
        auto enabled = [&](const char *name) { return w.menuAction(QLatin1String(name))->isEnabled(); };

        // Before the prompt exists: the rights are still reloaded.
        db.exec(QStringLiteral("UPDATE tbInvUserSettings SET isWD = 1 WHERE UserID = 'ADM'"));
        w.mnuUserSettings_Click();
        QVERIFY(enabled("mnuWithdraw"));

        inv::registerForm(QStringLiteral("frmPassword"), [] { return new FakePassword; });
        inv::registerForm(QStringLiteral("frmUserSettings"), [] { return new FakeUserSettings; });
        FakeUserSettings::opened = 0;

        // Refused code: no editor, but the rights are reloaded from the database.
        FakePassword::answer = false;
        // The right is taken away in the database while the memory still holds it from the
        // sign-in. "mnuPr" and the "RIV" button can go grey only through a reload, so this shows
        // that a refused code leads to one as well.
        db.exec(QStringLiteral("UPDATE tbInvUserSettings SET isRIV = 0 WHERE UserID = 'ADM'"));
        w.mnuUserSettings_Click();
        QCOMPARE(FakeUserSettings::opened, 0);
        QVERIFY(!enabled("mnuPr"));
        QVERIFY(!w.toolbarButton(QStringLiteral("RIV"))->isEnabled());

        // Accepted code: the editor's changes show at once; the poll is not started.
        FakePassword::answer = true;
        w.mnuUserSettings_Click();
        QCOMPARE(FakeUserSettings::opened, 1);
        QVERIFY(enabled("mnuPurchase"));
        QVERIFY(enabled("mnuPO"));
        QVERIFY(!poll->isActive());
        QVERIFY(messages.shown.isEmpty());
    }

    // CAPS shows the Caps Lock key as the window system holds it, never a
    // guess from the letters typed: a box on the key rules turns them upper
    // case with the key off. The offscreen platform holds no key state, so
    // the key shows off there, whatever is typed or pressed.
    void capsPanelShowsTheKey()
    {
        frmInvMain w;
        QWidget screen;
        auto *box = new QLineEdit(&screen);
        // The key rules belong to the screen as their parent and are deleted with it, so the
        // pointer need not be kept.
        new inv::KeyRules(&screen);
        screen.show();
        // The screen has to be the active window before the box can take the focus, and the wait
        // gives the window system time to make it so.
        QApplication::setActiveWindow(&screen);
        QVERIFY(QTest::qWaitForWindowActive(&screen, testwait::CeilingMs));
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("abc"));
        QTest::keyClick(box, Qt::Key_CapsLock);
        QTest::keyClicks(box, QStringLiteral("d"));
        QCOMPARE(box->text(), QStringLiteral("ABCD"));
        w.StatusBar1_Timer();
        // An empty result means that the state of the key cannot be told, which is different from
        // off. The panel has no third state, so value_or(false) below expects it to look off in
        // that case.
        const std::optional<bool> caps = inv::capsLockOn();
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QVERIFY(!caps.has_value());
        QCOMPARE(w.Panel(5)->text(), QStringLiteral("CAPS"));
        QCOMPARE(w.Panel(5)->isEnabled(), caps.value_or(false));
    }

    void toolbarDispatchByKey()
    {
        testdb::MessageLog messages;
        inv::registerForm(QStringLiteral("frmStockCard"), [] { return new FakeStockCard; });
        // Set directly, as nobody is signed in here.
        Rights.isStockCard = true;  // the button's right
        frmInvMain w;
        w.Toolbar1_ButtonClick(QStringLiteral("stockcard"));  // keys compare exactly
        w.Toolbar1_ButtonClick(QStringLiteral("Nothing"));
        // The form is asked for by name, which gives the registered fake, and it must not be
        // loaded yet: "stockcard" differs from the key in case and "Nothing" matches no button.
        // Neither may raise a message.
        QVERIFY(!inv::form(QStringLiteral("frmStockCard"))->isLoaded());
        w.Toolbar1_ButtonClick(QStringLiteral("StockCard"));
        QVERIFY(inv::form(QStringLiteral("frmStockCard"))->isLoaded());
        // The stock card is the only child window because Load() was not called; a loaded main
        // window would hold the background window too.
        QCOMPARE(w.mdiArea()->subWindowList().size(), 1);
        QVERIFY(messages.shown.isEmpty());
    }

    // The alert text with one character in the other case, frame by frame.
    void alertAnimation_data()
    {
        // The text has 28 characters and each frame changes the one at its own position. Position
        // 9 is a blank and position 28 a full stop, neither of which has another case, so these
        // frames show the text as it is. Frame 29 starts over with the first letter.
        QTest::addColumn<int>("frame");
        QTest::addColumn<QString>("caption");
        QTest::newRow("1: first letter") << 1 << "purchase Request detected...";
        QTest::newRow("2: second letter") << 2 << "PUrchase Request detected...";
        QTest::newRow("3: third letter") << 3 << "PuRchase Request detected...";
        QTest::newRow("9: a space shows unchanged") << 9 << "Purchase Request detected...";
        QTest::newRow("10: a capital inside") << 10 << "Purchase request detected...";
        QTest::newRow("28: the closing full stop") << 28 << "Purchase Request detected...";
        QTest::newRow("29: round again") << 29 << "purchase Request detected...";
        QTest::newRow("30") << 30 << "PUrchase Request detected...";
    }
    void alertAnimation()
    {
        QFETCH(int, frame);
        frmInvMain w;
        w.Load();
        QCOMPARE(w.findChild<QTimer *>(QStringLiteral("Timer2"))->interval(), 100);
        // Calls the slot by hand for the exact number of frames. No event loop runs in between, so
        // the real 100 ms timer cannot slip in a frame of its own.
        for (int i = 0; i < frame; ++i)
            w.Timer2_Timer();
        QTEST(w.findChild<QLabel *>(QStringLiteral("lblMsg"))->text(), "caption");
        // The position already points at the next character: after frame 1 it is 2, after frame 28
        // it is 28 % 28 + 1 = 1, and after frame 30 it is 3.
        QCOMPARE(w.AlertPosition, short(frame % 28 + 1));
    }

    // Which requisitions count as waiting for an order.
    void requisitionsWaiting_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("approvedBy");
        QTest::addColumn<QString>("orderLine");  // status of a PO line naming it; "-" none
        QTest::addColumn<bool>("waiting");
        // An empty "approvedBy" or order status is stored as Null, while "-" means that no order
        // line is written at all. The two must stay apart: a line with a Null status counts as an
        // order, no line does not.
        const QList<std::tuple<const char *, const char *, const char *, bool>> cases{
            {"no order line", "", "-", true},
            {"verified, no order line", "EMP1", "-", true},
            {"Null status on the order line", "", "", false},
            {"ordered", "", "U", false},
            {"received", "", "P", false},
            {"only a cancelled order line", "", "C", true},
            {"disapproved", "D", "-", false},
        };
        // Crosses the two engines with the seven cases, which gives 14 rows. The engine has to be
        // a column here because addEngineRows() would add rows without the case columns.
        for (const char *engine : {"sqlite", "postgres"})
            for (const auto &[name, approved, line, waiting] : cases)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(engine), QLatin1String(name))))
                    << QString::fromLatin1(engine) << QString::fromLatin1(approved) << QString::fromLatin1(line) << waiting;
    }
    void requisitionsWaiting()
    {
        QFETCH(QString, approvedBy);
        QFETCH(QString, orderLine);
        QFETCH(bool, waiting);
        TESTDB_OPEN(db);
        // Shows that the database starts with no waiting requisition, so a row found at the end
        // can come only from the data inserted here.
        QVERIFY(inv::callProcedure(db, QStringLiteral("sp_Inv_CheckRIVRequests")).isEmpty());
        db.exec(QStringLiteral("INSERT INTO tbInvRIVHeader (RecordNumber, RIVNumber, Approvedby) VALUES (7, 'R-7', ?)"),
                {approvedBy.isEmpty() ? QVariant() : QVariant(approvedBy)});
        // An order line of another requisition changes nothing.
        db.exec(QStringLiteral("INSERT INTO tbInvPODetails (RecordNumber, SequenceNumber, RIVRecordNumber, OrderStatus) "
                               "VALUES (1, 1, 8, 'U')"));
        // Points at requisition 7, the one under test, and takes sequence number 2 because the
        // line of requisition 8 already uses 1 in the same order.
        if (orderLine != QLatin1String("-"))
            db.exec(QStringLiteral("INSERT INTO tbInvPODetails (RecordNumber, SequenceNumber, RIVRecordNumber, OrderStatus) "
                                   "VALUES (1, 2, 7, ?)"),
                    {orderLine.isEmpty() ? QVariant() : QVariant(orderLine)});
        QCOMPARE(!inv::callProcedure(db, QStringLiteral("sp_Inv_CheckRIVRequests")).isEmpty(), waiting);
    }

    // The poll only reads: it answers while another workstation holds a
    // write transaction, seeing only what was committed.
    void requisitionPollWhileAnotherWrites_data() { testdb::addEngineRows(); }
    void requisitionPollWhileAnotherWrites()
    {
        TESTDB_OPEN(db);
        // A second connection to the same database plays the other workstation. Its transaction
        // must be open, with the row written, before the first poll; otherwise there would be
        // nothing uncommitted to overlook.
        inv::Db other = inv::Db::open(db.spec());
        other.begin();
        other.exec(QStringLiteral("INSERT INTO tbInvRIVHeader (RecordNumber, RIVNumber) VALUES (7, 'R-7')"));
        // Keeps the wait short if the read should be blocked after all, so the test fails quickly
        // with the engine's error instead of hanging.
        db.setCommandTimeout(1);
        // The requisitions waiting, or the failure ("database is locked").
        auto poll = [&]() -> QString {
            try {
                // Count and error text both come back as a string, so a failure shows its cause in
                // the comparison: "0" was expected and "database is locked" came. After the commit
                // the same poll must give "1".
                return QString::number(inv::callProcedure(db, QStringLiteral("sp_Inv_CheckRIVRequests")).size());
            } catch (const inv::AppError &e) {
                return e.description();
            }
        };
        QCOMPARE(poll(), QStringLiteral("0"));
        other.commit();
        QCOMPARE(poll(), QStringLiteral("1"));
    }

    // Rows switch the alert on, no rows off; a failing poll switches it off
    // without a message.
    void requisitionPoll_data() { testdb::addEngineRows(); }
    void requisitionPoll()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        testdb::createUser(db, QStringLiteral("BUYER"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("B"),
                           {QStringLiteral("isPOTransaction")});
        QVERIFY(signedin::signIn(db, QStringLiteral("BUYER"), QStringLiteral("pw")));
        frmInvMain w;
        w.Load();
        QTimer *poll = w.findChild<QTimer *>(QStringLiteral("Timer1"));
        QTimer *animation = w.findChild<QTimer *>(QStringLiteral("Timer2"));
        auto *alert = w.findChild<QLabel *>(QStringLiteral("lblMsg"));
        // Asks isHidden(), not isVisible(): the main window is never shown in this test, so
        // isVisible() would be false for the label even with the alert on. Timer and label are
        // checked together because they must change together, and alertOff() is not simply the
        // opposite: it requires both to be off.
        auto alertOn = [&] { return animation->isActive() && !alert->isHidden(); };
        auto alertOff = [&] { return !animation->isActive() && alert->isHidden(); };
        QVERIFY(poll->isActive());
        QVERIFY(alertOff());  // until the first poll

        w.Timer1_Timer();
        QVERIFY(alertOff());
        db.exec(QStringLiteral("INSERT INTO tbInvRIVHeader (RecordNumber, RIVNumber) VALUES (1, 'R-1')"));
        w.Timer1_Timer();
        QVERIFY(alertOn());
        // Two frames move the position from 1 to 3. The poll that follows finds the same
        // requisition still waiting and must not start the animation again from the first letter.
        w.Timer2_Timer();
        w.Timer2_Timer();
        w.Timer1_Timer();  // still waiting: the animation goes on where it was
        QVERIFY(alertOn());
        QCOMPARE(w.AlertPosition, short(3));

        db.exec(QStringLiteral("INSERT INTO tbInvPODetails (RecordNumber, SequenceNumber, RIVRecordNumber, OrderStatus) "
                               "VALUES (1, 1, 1, 'U')"));
        w.Timer1_Timer();
        QVERIFY(alertOff());
        QCOMPARE(w.AlertPosition, short(3));  // not reset while hidden

        // A cancelled order line no longer covers the requisition, so it waits again and the alert
        // returns without a new requisition.
        db.exec(QStringLiteral("UPDATE tbInvPODetails SET OrderStatus = 'C'"));
        w.Timer1_Timer();
        QVERIFY(alertOn());
        // Without the table the procedure fails. The alert is on at this moment, so the first
        // failing poll has to switch it off; the second shows that repeated failures stay silent.
        // The timer must keep running, so that the poll can recover later.
        db.exec(QStringLiteral("DROP TABLE tbInvPODetails"));
        w.Timer1_Timer();
        w.Timer1_Timer();
        QVERIFY(alertOff());
        QVERIFY(poll->isActive());
        QVERIFY(messages.shown.isEmpty());
    }

    void noPollWithoutTheRight_data() { testdb::addEngineRows(); }
    void noPollWithoutTheRight()
    {
        TESTDB_OPEN(db);
        // Has other rights, among them the one for requisitions, to show that these do not start
        // the poll. Compare requisitionPoll(), where "isPOTransaction" alone does.
        testdb::createUser(db, QStringLiteral("CLERK"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("C"),
                           {QStringLiteral("isRIV"), QStringLiteral("isPU")});
        QVERIFY(signedin::signIn(db, QStringLiteral("CLERK"), QStringLiteral("pw")));
        frmInvMain w;
        w.Load();
        QVERIFY(!w.findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
        QVERIFY(!w.findChild<QTimer *>(QStringLiteral("Timer2"))->isActive());
    }

    // At GEXO each click opens a new viewer; both alerts carry one title.
    void siteAlertReports_data() { testdb::addEngineRows(); }
    void siteAlertReports()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        QVERIFY(signedin::signInTestUser(db));
        ClientName = QStringLiteral("GEXO");
        frmInvMain w;
        w.show();
        w.ApplySiteVariants();
        auto *forOrder = w.findChild<QPushButton *>(QStringLiteral("cmdForOrder"));
        auto *expiring = w.findChild<QPushButton *>(QStringLiteral("cmdExpiring"));
        QVERIFY(item(w, QStringLiteral("cmdForOrder"))->isVisible() && item(w, QStringLiteral("cmdExpiring"))->isVisible());

        QStringList opened;
        // The first button is clicked twice to show that an open viewer is not used again: three
        // clicks must give three child windows. CurrentReport is replaced by each click, so its
        // name and first parameter, the user's ID, are read inside the loop.
        for (QPushButton *button : {forOrder, forOrder, expiring}) {
            button->click();
            QVERIFY(CurrentReport);
            opened << QFileInfo(CurrentReport->name()).completeBaseName();
            QCOMPARE(CurrentReport->parameterValue(0).toString(), QStringLiteral("U1"));
        }
        QCOMPARE(opened, (QStringList{"ForOrderAlert", "ForOrderAlert", "ExpiringDrugsAlert"}));
        const auto subs = w.mdiArea()->subWindowList();
        QCOMPARE(subs.size(), 3);
        for (QMdiSubWindow *sub : subs) {
            QCOMPARE(sub->widget()->windowTitle(), QStringLiteral("Minimum Stock Level Report"));
            auto *viewer = qobject_cast<frmReportViewer *>(sub->widget());
            QVERIFY(viewer);
            QVERIFY(!viewer->CRViewer1->groupTree()->isEnabled());  // the alerts have none
        }
        QVERIFY(messages.shown.isEmpty());

        // A template that cannot be opened: its error once, the pointer restored.
        inv::report::setTemplateSearchRoots({QStringLiteral("/nowhere")});
        expiring->click();
        // The search roots are shared by the whole program, so they are set back at once, before
        // the checks: a failing check leaves the function and would otherwise pass the bad path on
        // to later tests.
        inv::report::setTemplateSearchRoots({});
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(!QApplication::overrideCursor());
        // Still the three viewers from before: the failed report must not leave an empty window
        // behind.
        QCOMPARE(w.mdiArea()->subWindowList().size(), 3);
    }

    void sayingOfTheDay_data() { testdb::addEngineRows(); }
    void sayingOfTheDay()
    {
        TESTDB_OPEN(db);
        QVERIFY(inv::callProcedure(db, QStringLiteral("sp_Inv_GetSayingOfTheDay")).isEmpty());
        const QString insert = QStringLiteral("INSERT INTO tbInvSaying (SayingID, DayOfYear, Saying, Saying2, Verse) VALUES (?, ?, ?, ?, ?)");
        // A saying without a day serves for any day, as long as there is none for today.
        db.exec(insert, {1, QVariant(), QStringLiteral("undated"), QStringLiteral("u2"), QStringLiteral("uv")});
        QCOMPARE(inv::callProcedure(db, QStringLiteral("sp_Inv_GetSayingOfTheDay")).first().text(QStringLiteral("Saying")),
                 QStringLiteral("undated"));
        // The day is asked of the database instead of the test's own clock, so that the row
        // inserted below carries the date the database goes by. The dated saying must then win
        // over the undated one, which is still in the table.
        const int today = inv::toDateTime(db.scalar(QStringLiteral("SELECT {today}"))).date().dayOfYear();
        db.exec(insert, {2, today, QStringLiteral("dated"), QStringLiteral("d2"), QStringLiteral("dv")});
        const inv::Row r = inv::callProcedure(db, QStringLiteral("sp_Inv_GetSayingOfTheDay")).first();
        QCOMPARE(r.text(QStringLiteral("Saying")), QStringLiteral("dated"));
        QCOMPARE(r.text(QStringLiteral("Saying2")), QStringLiteral("d2"));
        // Read in lower case although the column is inserted as "Verse": the name is found
        // whatever its case.
        QCOMPARE(r.text(QStringLiteral("verse")), QStringLiteral("dv"));
    }

    void backgroundWindow_data() { testdb::addEngineRows(); }
    void backgroundWindow()
    {
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        QTemporaryDir folder;
        QVERIFY(QFile::copy(resource("RIM.gif"), folder.filePath(QStringLiteral("RIM.gif"))));

        // Opens the background window afresh. The forms are released first because inv::form() may
        // otherwise return the instance already loaded, with its labels changed. ProgramFolder is
        // set between creating and opening, as the load looks for the animations there. A pointer
        // from an earlier call must not be used after this.
        auto open = [&] {
            inv::releaseForms();
            auto *f = static_cast<frmTemp *>(inv::form(QStringLiteral("frmTemp")));
            f->ProgramFolder = folder.path();
            inv::openForm<frmTemp>(f, inv::ShowAs::Separate);
            return f;
        };
        auto label = [](frmTemp *f, const char *name) { return f->findChild<QLabel *>(QLatin1String(name))->text(); };

        // No saying: the design-time quotation, then an empty saying.
        frmTemp *f = open();
        // Kept for comparison, because the same quotation must reappear in the verse label here
        // and in both labels after the failed read at the end.
        const QString design = label(f, "lblSaying");
        QVERIFY(!design.isEmpty());
        f->Timer1_Timer();
        QCOMPARE(label(f, "lblSaying"), QString());
        QCOMPARE(label(f, "lblVerse"), design);

        db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID, Saying, Saying2, Verse) VALUES (1, ?, ?, ?)"),
                {QStringLiteral("Fir\u00ecst \u00e8\nline two\u00ec"), QStringLiteral("Sec\u00econd"), QStringLiteral("Ve\u00ecrse")});
        f = open();
        QCOMPARE(label(f, "lblSaying"), QStringLiteral("First \u00e8\nline two"));
        QCOMPARE(label(f, "lblVerse"), QStringLiteral("Verse"));
        QTimer *swap = f->findChild<QTimer *>(QStringLiteral("Timer1"));
        QVERIFY(swap->isActive());
        QCOMPARE(swap->interval(), 10000);
        // The swap replaces the first saying by the second and leaves the verse alone.
        f->Timer1_Timer();
        QCOMPARE(label(f, "lblSaying"), QStringLiteral("Second"));
        QCOMPARE(label(f, "lblVerse"), QStringLiteral("Verse"));

        // Only the animation whose file is there is shown.
        QVERIFY(f->findChild<QWidget *>(QStringLiteral("Animation2"))->isHidden());
        // Its file, "RIM.gif", is the only one copied into the folder, which is why the other
        // animation above is hidden.
        QVERIFY(!f->findChild<QWidget *>(QStringLiteral("Animation3"))->isHidden());
        QVERIFY(!f->isEnabled());

        // A Null text is a failing read: the rest of the load is skipped.
        db.exec(QStringLiteral("UPDATE tbInvSaying SET Saying2 = NULL"));
        // Only the second saying is Null, yet the first saying and the verse keep the design text
        // too: the labels are not filled in part. The swap still works afterwards and shows an
        // empty saying.
        f = open();
        QCOMPARE(label(f, "lblSaying"), design);
        QCOMPARE(label(f, "lblVerse"), design);
        QVERIFY(!f->findChild<QWidget *>(QStringLiteral("Animation3"))->findChild<QMovie *>());  // not opened
        f->Timer1_Timer();
        QCOMPARE(label(f, "lblSaying"), QString());
    }

    void splashClosesItself()
    {
        auto *splash = new frmWelcom;
        splash->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<frmWelcom> alive(splash);
        QElapsedTimer shown;  // started before the splash starts its own timer
        shown.start();
        // Nothing here closes the splash. It has to do so through its own timer, and the wait
        // below runs the event loop that lets the timer fire and the deletion take place.
        inv::openForm<inv::Form>(splash, inv::ShowAs::Separate);
        QVERIFY(splash->isVisible());
        QTRY_VERIFY(!alive);
        // A lower limit only: the splash must stay up long enough to be seen. The message gives
        // the milliseconds measured, to show by how much a failing run missed it.
        QVERIFY2(shown.elapsed() >= 450, qPrintable(QString::number(shown.elapsed())));
    }
};

// The include after this must stay, because the classes with Q_OBJECT are declared in this source
// file and not in a header, so their generated code has to be compiled here.
INV_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
