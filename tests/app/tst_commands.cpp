// The main window's commands: which screen each item opens, the values set
// before its opening steps and after them, the way it is shown, the reuse of
// open windows, the two document-list instances, the direct reports, the
// stock-card balance update and the screens not built yet.

#include "common/commandrights.h"
#include "common/testmain.h"
#include "app/frmInvMain.h"
#include "app/frmReportViewer.h"
#include "app/toolbaricons.h"
#include "app/mainmenu.h"
#include "app/maincommands.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/signedin.h"
#include "common/testdb.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QTreeWidget>

using namespace modInventory;
using inv::ShowAs;

namespace {

// Every control the commands set on report screens.
const QStringList AllControls{"Frame1", "cboTargetLocation", "Label1_3", "cboLocation", "Label1_1",
                              "dtpReportDate", "Label1_0", "chkAll", "chkNegative", "dtEndDate", "Label5"};
// Differs from every caption the commands give, so a test can tell a title the command set from
// one it left alone. The rows of screensGetTheirValues with an empty caption expect exactly this
// text.
const QString LoadCaption = QStringLiteral("caption set by load");

// A stand-in for any screen. Its opening steps record the properties they
// see, set the caption and put each control in the state given in `atLoad`;
// showing it records what the user then sees. A modal showing closes itself.
class FakeScreen : public inv::Form {
public:
    // Static, because the screen is constructed inside RunCommand and the registered factory takes
    // no arguments. A test that relies on this or on atLoad must assign it before the command
    // runs, and the values outlast that test.
    static inline QStringList watched;                // properties recorded at load
    // Only "Hidden" is told apart when the value is applied; with any other value the control
    // starts visible and enabled.
    static inline QMap<QString, QString> atLoad;      // control -> "Shown" / "Hidden" / "Enabled"

    // Counts per instance, so a value still at 1 after a second command shows that the window was
    // reused without running its opening steps again.
    int loads = 0;
    // Holds variants rather than strings, so that the test can check the type of a value as well
    // as the value itself.
    QVariantMap seenAtLoad;
    // Recorded at the moment of showing, since a modal showing has already closed when RunCommand
    // returns and the test looks at the screen.
    QString shownAs;                                  // "child", "separate", "modal"
    QString titleShown;
    QMap<QString, QString> controlsShown;

    // The controls are plain widgets known only by their object names, and the screen owns them as
    // their parent. They are made in the constructor so that they exist both for Load and for a
    // command that looks them up earlier.
    FakeScreen()
    {
        for (const QString &name : AllControls)
            (new QWidget(this))->setObjectName(name);
    }

protected:
    // Reads the watched properties before changing anything, then puts caption and controls in a
    // known starting state. What differs from that state when the screen is shown was therefore
    // done by the command after loading.
    void Load() override
    {
        ++loads;
        // The class declares none of these properties, so a value set by name is kept as a dynamic
        // property. One that was not set before loading is recorded as an invalid variant and
        // fails the later comparison.
        for (const QString &p : watched)
            seenAtLoad.insert(p, property(p.toLatin1().constData()));
        // Overwrites a caption given too early: a command has to set its own caption after the
        // opening steps for it to reach titleShown.
        setWindowTitle(LoadCaption);
        for (auto it = atLoad.cbegin(); it != atLoad.cend(); ++it) {
            // Each key of atLoad has to be one of AllControls, because the widget found is used
            // without a null check. A row that names a new control needs that name added to the
            // list as well.
            QWidget *c = findChild<QWidget *>(it.key());
            c->setVisible(it.value() != QLatin1String("Hidden"));
            // Starts the control enabled in every case, so "Disabled" in controlsShown can only
            // come from the command.
            c->setEnabled(true);
        }
    }
    void showEvent(QShowEvent *event) override
    {
        inv::Form::showEvent(event);
        // Modality is tested first, and only then whether the screen sits in an MDI sub-window. A
        // screen that is neither modal nor a child counts as a separate window.
        shownAs = testAttribute(Qt::WA_ShowModal) ? QStringLiteral("modal")
                  : subWindow()                   ? QStringLiteral("child")
                                                  : QStringLiteral("separate");
        titleShown = windowTitle();
        // A reused window can be shown more than once; clearing keeps only what the latest showing
        // looked like.
        controlsShown.clear();
        for (const QString &name : atLoad.keys()) {
            QWidget *c = findChild<QWidget *>(name);
            // Disabled is tested before hidden, so a control that is both is reported as
            // "Disabled". isHidden() gives the control's own state, whereas isVisible() would also
            // depend on whether its parents are on screen yet.
            controlsShown.insert(name, !c->isEnabled() ? QStringLiteral("Disabled")
                                       : c->isHidden() ? QStringLiteral("Hidden")
                                                       : QStringLiteral("Shown"));
        }
        // Without this a modal showing would wait for a user and the test would hang. The zero
        // timer delays the closing until an event loop runs again, after the showing is complete.
        if (shownAs == QLatin1String("modal"))
            QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// The receiving and return list: its opening steps set the caption from the
// document code, as the real list does.
class FakeRRHeader : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(QString SummaryCode MEMBER SummaryCode)
public:
    // The property is bound straight to this field, so a value set by name before loading is
    // already here when Load chooses the caption.
    QString SummaryCode;
    int loads = 0;

protected:
    void Load() override
    {
        ++loads;
        // Any code but "PU", an empty one included, gives the return caption. A receiving list
        // whose code arrived after loading would therefore carry the wrong title, which
        // receivingAndReturnListsSideBySide would notice.
        setWindowTitle(SummaryCode == QLatin1String("PU") ? QStringLiteral("Purchase Recording")
                                                           : QStringLiteral("Return to Supplier"));
    }
};

// The stock-card balance update: closes at once, after an update from
// `start` to `end`, or without one when `start` is not set (the times of an
// earlier update stay).
class FakeBalanceUpdate : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(QDateTime StartTime MEMBER StartTime)
    Q_PROPERTY(QDateTime EndTime MEMBER EndTime)
public:
    // Counts loads over all instances, so the test can check for 0 without having an instance to
    // ask. It has to be reset before each run.
    static inline int opened = 0;
    // Stand for the update the next opening performs; an invalid `start` means that the user
    // leaves the screen without running one.
    static inline QDateTime start, end;
    // These are what the command can read once the screen has closed. If the same instance is
    // opened again without an update, they still hold the earlier times.
    QDateTime StartTime, EndTime;

protected:
    void Load() override
    {
        ++opened;
        if (start.isValid()) {
            StartTime = start;
            EndTime = end;
        }
        // Queued during loading, the closing takes effect only when an event loop next runs, so
        // the command passes through its normal showing first.
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// The selling-price update, to see the kind and location it is given.
class FakePriceUpdate : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(QString UpdateInOut MEMBER UpdateInOut)
    Q_PROPERTY(QString LocationID MEMBER LocationID)
public:
    QString UpdateInOut, LocationID;
    // Joins both values as they stood during loading, for example "IN@33". A value that came too
    // late would leave its side of the @ empty.
    QString seenAtLoad;
    int loads = 0;

protected:
    void Load() override
    {
        ++loads;
        // Later changes to the two properties do not alter this text, so it keeps showing what the
        // first opening was given.
        seenAtLoad = UpdateInOut + QLatin1Char('@') + LocationID;
    }
};

// The editor of a reference table, to see the connection it is given.
class FakeEditor : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(inv::Db *ActiveConnection MEMBER ActiveConnection)
public:
    inv::Db *ActiveConnection = nullptr;
    // A copy taken during loading; it stays null if the connection was handed over only afterwards
    // or not at all.
    inv::Db *connectionAtLoad = nullptr;

protected:
    void Load() override { connectionAtLoad = ActiveConnection; }
};

// Finds the open screen registered under a name, with the role telling apart several instances of
// one screen. The result is null if the screen is of another class, so callers can use it to test
// for the expected fake too.
template <class T>
T *opened(const QString &name, const QString &role = {})
{
    // A dynamic_cast rather than a qobject_cast, since FakeScreen has no Q_OBJECT and so no
    // meta-object of its own to be recognised by.
    return dynamic_cast<T *>(inv::form(name, role));
}

// An icon's picture, to compare icons by what they show.
QImage iconImage(const QIcon &icon)
{
    // QIcon has no comparison of its own, and two icons made separately from one picture are
    // different objects. Rendering both at the same size gives images that can be compared pixel
    // by pixel.
    return icon.pixmap(16, 16).toImage();
}

}  // namespace

// Each test registers fakes under the names of the real screens, runs commands on a new main
// window through RunCommand or Toolbar1_ButtonClick, and then reads what the fakes recorded.
// Screens without a registered fake count as not built, which some of the tests depend on.
class TestCommands : public QObject {
    Q_OBJECT

    frmInvMain *w = nullptr;
    // The names cleanup has to unregister. Tests should register through registerAs, since a fake
    // registered directly would stay in place for later tests.
    QStringList registered;

    void registerAs(const QString &name, inv::FormFactory factory)
    {
        inv::registerForm(name, std::move(factory));
        registered << name;
    }
    QList<QMdiSubWindow *> childWindows() const { return w->mdiArea()->subWindowList(); }

private slots:
    // Qt Test calls this before every test and every data row, so each one starts with a new
    // window, no site name and all rights. A test that needs a site sets ClientName itself before
    // running its command.
    void init()
    {
        ClientName.clear();
        commandrights::holdEveryRight();  // the commands, not the rights, are tested here
        w = new frmInvMain;
        w->show();
    }
    // Runs after each row even when a check in it has failed, so no fake, open screen, site name
    // or sign-in is carried into the next row.
    void cleanup()
    {
        // An empty factory takes the fake away again. screenNotBuiltYet depends on this: its item
        // mnuPr opens frmRIVHeader, for which a row of screensGetTheirValues registered a fake
        // earlier in the same run.
        for (const QString &name : std::as_const(registered))
            inv::registerForm(name, {});
        registered.clear();
        delete w;
        inv::releaseForms();
        ClientName.clear();
        signedin::signOut();
    }

    // Every screen-opening row of the command tables, written out here from
    // the menus' design rather than read from the program's table.
    void screensGetTheirValues_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<QString>("caption");  // empty: the screen's own
        // Only the controls whose state the command itself must change are listed; controls a row
        // leaves out are not checked.
        QTest::addColumn<QStringList>("controls");  // "name=State"
        QTest::addColumn<QString>("shown");

        // One expected opening, in the order the rows below are written. The site comes last with
        // a default, so that only rows for a particular site have to name it.
        struct Row {
            const char *item, *screen;
            QVariantMap properties;
            const char *caption;
            QStringList controls;
            const char *shown;
            const char *site = "";
        };
        const QString frame = QStringLiteral("Frame1=Shown");
        const QStringList locationHidden{"cboLocation=Hidden", "Label1_1=Hidden"};
        // The number is an int and the code a string, and the test compares types too, so writing
        // the 2 as a string here would make the rows fail.
        const QVariantMap rr{{"WhatReport", 2}, {"SummaryCode", "PU"}};
        // Works on a copy, so the shared values stay as they are for the next row. withType("2")
        // gives WhatReport 2, SummaryCode "PU" and PU_Type "2", the last as a string.
        auto withType = [&](const char *type) {
            QVariantMap m = rr;
            m.insert(QStringLiteral("PU_Type"), QString::fromLatin1(type));
            return m;
        };
        // An item may appear more than once when the site decides what it opens.
        // mnuProofListPriceIncrease expects the modal frmPriceIncreaseProoflistFromMaster at GEXO,
        // but frmProofList as a separate window at XANTEB and with no site name.
        const QList<Row> rows{
            // Screens opened without any setting.
            {"mnuPr", "frmRIVHeader", {}, "", {}, "child"},
            {"mnuPO", "frmPOHeader", {}, "", {}, "child"},
            {"mnuItemWithdrawal", "frmTransferItem", {}, "", {}, "child"},
            {"mnuCount", "frmAdjustCount", {}, "", {}, "child"},
            {"mnuAdjustCM", "frmAdjustCreditMemo", {}, "", {}, "child"},
            {"mnuStockCard", "frmStockCard", {}, "", {}, "child"},
            {"mnuPRQuery", "frmPRQuery", {}, "", {}, "child"},
            {"mnuRecompute", "frmRecompute", {}, "", {}, "modal"},
            {"mnuSetting", "frmOptions", {}, "", {}, "modal"},
            {"mnuMasterInv", "frmMasterInvList", {{"Variant", "byLocation"}}, "", {}, "modal"},
            {"mnuReportMasterListFormulary", "frmMasterInvListFormulary", {{"Variant", "formularyMonth"}}, "", {}, "modal"},
            {"mnuMasterForDateRange", "frmMasterInvListForDate", {{"Variant", "formularyRange"}}, "", {}, "modal"},
            {"mnuReportMasterListConsolidated_DrugandNonDrug", "frmMasterInvConsolidated", {{"Variant", "drugAndNonDrug"}},
             "", {}, "modal"},
            {"mnuReportMasterListConsolidated_AllClassification", "frmMasterInvConsolidated",
             {{"Variant", "allClassification"}}, "", {}, "modal"},
            {"mnuPriceByClassProduct", "frmPriceList", {{"Variant", "byClassAndProduct"}}, "", {}, "modal"},
            {"mnuPrintMRIS", "frmPrintMRIS", {}, "", {}, "modal"},
            {"mnuPOandPR", "frmSumofPoandPr", {{"Variant", "ordersAndRequisitions"}}, "", {}, "modal"},
            {"mnuKitItems", "frmBuildKitItems", {}, "", {}, "modal"},
            {"mnuDiscountedItems", "frmCardDiscountedItems", {}, "", {}, "modal"},
            // Summary of issuances.
            {"mnuRPDetailed", "frmIssuance", {{"Variant", "detailed"}}, "", {frame}, "modal"},
            {"mnuRPByItem", "frmIssuance", {{"Variant", "byItem"}}, "", {frame}, "modal"},
            {"mnuClass", "frmIssuance", {{"Variant", "byClass"}}, "", {frame}, "modal"},
            {"mnuByTargetLoc", "frmIssuance", {{"Variant", "byTargetLocation"}}, "",
             {"cboTargetLocation=Shown", "Label1_3=Shown", frame}, "modal"},
            {"mnuPhysicalOld", "frmIssuance", {{"Variant", "physicalCountOld"}}, "", {}, "separate"},
            // Date-range reports.
            {"mnuRRall", "frmReportRangeDate", {{"Variant", "allReceivingReports"}}, "LIST OF RECEIVING REPORTS", locationHidden, "modal"},
            {"mnuLRR", "frmReportRangeDate", {{"Variant", "receivingReportsByLocation"}}, "LIST OF RECEIVING REPORTS",
             {"cboLocation=Shown", "Label1_1=Shown"}, "modal"},
            {"mnuFastMovingReport", "frmReportRangeDate", {{"Variant", "fastMoving"}}, "Fast Moving Drugs", {}, "modal", "GEXO"},
            {"mnuDOHReport", "frmReportRangeDate", {{"Variant", "essentialDrugs"}}, "Essential Drugs Report", locationHidden, "modal"},
            {"mnuMonitoringReport", "frmReportRangeDate", {{"Variant", "monitoringAndCostOfSales"}},
             "Inventory Monitoring and Cost of Sales Report", {}, "modal"},
            {"mnuPOReport", "frmReportRangeDate", {{"Variant", "outstandingOrders"}},
             "Outstanding Purchase Orders and Back Orders Report", {}, "modal"},
            {"mnuReceivingReport", "frmReportRangeDate", {{"Variant", "receivingReports"}}, "List of Receiving Report", {}, "modal"},
            {"mnuMonitoringReport2", "frmReportRangeDate", {{"Variant", "monitoring"}}, "Inventory Monitoring Report", {}, "modal"},
            {"mnuFastMovingByRank", "frmReportRangeDate", {{"Variant", "fastMovingByRank"}}, "Fast Moving Drugs by Rank", {}, "modal"},
            {"mnuFastMovingByUnitCost", "frmReportRangeDate", {{"Variant", "fastMovingByCost"}}, "Fast Moving Drugs by Cost", {}, "modal"},
            {"mnuFastMovingByTotalCost", "frmReportRangeDate", {{"Variant", "fastMovingByTotalCost"}},
             "Fast Moving Drugs by Total NetCost", {}, "modal"},
            {"mnuDOHReportUpload", "frmReportRangeDate", {{"Variant", "essentialDrugsUpload"}}, "Essential Drugs Report", locationHidden, "modal"},
            // Prints of invoices, returns and receiving reports.
            {"mnuPrintInvoice", "frmPrintInvoice", {{"WhatReport", 1}, {"SummaryCode", "PU"}}, "", {}, "modal"},
            {"mnuPrintReturnsByDoc", "frmPrintInvoice", {{"WhatReport", 1}, {"SummaryCode", "RS"}}, "",
             {"dtEndDate=Hidden", "dtpReportDate=Hidden", "Label1_0=Hidden", "Label5=Hidden"}, "modal"},
            {"mnuPRR", "frmPrintInvoice", rr, "Print Receiving Report", {}, "modal"},
            {"mnuRRRegular", "frmPrintInvoice", withType("1"), "Print Receiving Report", {}, "modal"},
            {"RREmergency", "frmPrintInvoice", withType("2"), "Print Receiving Report", {}, "modal"},
            {"mnuRRFree", "frmPrintInvoice", withType("3"), "Print Receiving Report", {}, "modal"},
            {"mnuRRDonations", "frmPrintInvoice", withType("4"), "Print Receiving Report", {}, "modal"},
            {"mnuRRConsignment", "frmPrintInvoice", withType("5"), "Print Receiving Report", {}, "modal"},
            // Master inventory lists.
            {"mnuMasterBir", "frmMasterInvListBIR", {{"Variant", "bir"}}, "", {}, "separate"},
            {"mnuBelowStock", "frmMasterInvListBIR", {{"Variant", "belowMinimum"}}, "", {"dtpReportDate=Disabled"}, "separate"},
            {"mnuPerLocation", "frmMasterInvListBIR", {{"Variant", "priceListPerLocation"}}, "",
             {"dtpReportDate=Hidden", "Label1_0=Hidden"}, "separate"},
            {"mnuSlowMovingDrugs", "frmMasterInvListBIR", {{"Variant", "slowMoving"}}, "Slow Moving Drugs Reports", {}, "modal"},
            // Other report screens.
            {"mnuAllItmems", "frmPurchaseLedger_Item", {{"Variant", "allItems"}}, "", {}, "modal"},
            {"mnuSLAS", "frmIssuanceTransType", {{"Variant", "allSuppliers"}}, "", {"chkAll=Shown"}, "modal"},
            {"mnuSLBS", "frmPurchaseLedger_Supplier", {{"Variant", "bySupplier"}}, "", {}, "modal"},
            {"mnuSRR", "frmPurchaseLedger_Supplier", {{"Variant", "receivingBySupplier"}}, "", {}, "modal"},
            {"mnuRRConsolidated", "frmDateRange", {{"Variant", "consolidated"}}, "", {"chkAll=Shown"}, "modal"},
            {"mnuSubsidiaryLedger", "frmPurchaseLedger", {{"Variant", "subsidiaryLedger"}}, "", {}, "modal"},
            {"mnuFreeGoods", "frmPurchaseLedger", {{"Variant", "freeGoods"}}, "", {}, "modal"},
            {"mnuInitialStocks", "frmPurchaseLedger", {{"Variant", "initialStocks"}}, "", {}, "modal"},
            {"mnuReplacements", "frmPurchaseLedger", {{"Variant", "replacements"}}, "", {}, "modal"},
            {"mnuReportFormulary", "frmFormulary", {{"Variant", "formulary"}}, "", {}, "modal"},
            {"mnuPriceFormulary", "frmFormulary", {{"Variant", "formularyPrices"}}, "", {}, "modal"},
            {"mnuFOGeneric", "frmFormulary", {{"Variant", "byGeneric"}}, "", {}, "modal"},
            {"mnuFOBB", "frmFormulary", {{"Variant", "byBrand"}}, "", {}, "modal"},
            {"mnuUPR", "frmFormulary", {{"Variant", "unservedRequisitions"}}, "", {}, "modal"},
            {"mnuUndPR", "frmFormulary", {{"Variant", "undeliveredRequisitions"}}, "", {}, "modal"},
            {"mnuExpiredPurchase", "frmExpiringDrugs", {{"Variant", "purchases"}}, "", {}, "modal"},
            {"mnuExpiredTransfers", "frmExpiringDrugs", {{"Variant", "transfers"}}, "", {}, "modal"},
            {"mnuExpiredInventory", "frmExpiringDrugs", {{"Variant", "inventory"}}, "", {}, "modal"},
            {"mnuReportUnderStock", "frmMonitor", {{"Variant", "understock"}}, "", {}, "modal"},
            {"mnuInventoryReport", "frmMonitor", {{"Variant", "inventoryReport"}}, "", {}, "separate"},
            {"mnuCCU", "frmMonitor", {{"Variant", "ccu"}}, "", {}, "modal"},
            {"mnuReportOnCorrections", "frmMonitor", {{"Variant", "corrections"}}, "", {}, "modal"},
            {"mnuSummaryOfSalesbyLocation", "frmConsolidated", {{"Variant", "salesByLocation"}}, "", {}, "modal"},
            {"mnuSummaryOfSalesAllLocation", "frmConsolidated", {{"Variant", "salesAllLocations"}}, "", {}, "modal"},
            {"mnuSummaryReportofSales", "frmConsolidated", {{"Variant", "salesSummary"}}, "Summary Report of Sales", {}, "modal"},
            {"mnuSIYR", "frmIssuancesTabular", {{"Variant", "yearlyIssuances"}}, "", {}, "modal"},
            // The dialog's variant shows and hides its controls (tests/reports).
            {"mnuPhysical", "frmMasterInvListDate", {{"Variant", "newFormat"}}, "", {}, "modal"},
            {"mnuForOrderDailyConsumption", "frmConsolidatedClassification", {{"Variant", "reordering"}}, "Inventory Reordering Report", {}, "modal"},
            // The price-increase proof list, by site.
            {"mnuProofListPriceIncrease", "frmPriceIncreaseProoflistFromMaster", {{"Variant", "fromMaster"}}, "", {}, "modal", "GEXO"},
            {"mnuProofListPriceIncrease", "frmProofList", {{"Variant", "proposals"}}, "", {}, "separate"},
            {"mnuProofListPriceIncrease", "frmProofList", {{"Variant", "proposals"}}, "", {}, "separate", "XANTEB"},
        };
        // The site is part of the row name because the item alone is not unique: the three
        // mnuProofListPriceIncrease rows could not be told apart in a failure report.
        for (const Row &r : rows)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(r.item), QLatin1String(r.site))))
                << QString::fromLatin1(r.site) << QString::fromLatin1(r.item) << QString::fromLatin1(r.screen)
                << r.properties << QString::fromLatin1(r.caption) << r.controls << QString::fromLatin1(r.shown);
    }
    // Runs one command against a FakeScreen and checks it in three stages: the properties seen
    // during loading, the way the screen was shown, and the caption and controls at that moment.
    // Splitting it this way proves the order of the command's steps, not just their final result.
    void screensGetTheirValues()
    {
        QFETCH(QString, site);
        QFETCH(QString, item);
        QFETCH(QString, screen);
        QFETCH(QVariantMap, properties);
        QFETCH(QString, caption);
        QFETCH(QStringList, controls);
        QFETCH(QString, shown);
        testdb::MessageLog messages;
        // Has to precede RunCommand, since the site can decide which screen an item opens.
        ClientName = site;

        // Each control starts, after the screen's own opening steps, in the
        // state opposite to the one the command gives it.
        QMap<QString, QString> expected, atLoad;
        for (const QString &c : controls) {
            const QString name = c.section(QLatin1Char('='), 0, 0), state = c.section(QLatin1Char('='), 1);
            expected.insert(name, state);
            // Both "Hidden" and "Disabled" start from "Shown". For dtpReportDate=Disabled the
            // control is visible and enabled after loading, so the expected state appears only if
            // the command disables it afterwards.
            atLoad.insert(name, state == QLatin1String("Shown") ? QStringLiteral("Hidden") : QStringLiteral("Shown"));
        }
        // Both statics must be filled before the command, because the screen is constructed,
        // loaded and shown within that one call.
        FakeScreen::watched = properties.keys();
        FakeScreen::atLoad = atLoad;
        registerAs(screen, [] { return new FakeScreen; });

        // For a modal screen this returns only after the fake has closed itself; the instance must
        // still be found by name afterwards for the checks below.
        w->RunCommand(item);
        auto *f = opened<FakeScreen>(screen);
        QVERIFY(f);
        QCOMPARE(f->loads, 1);
        for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
            const QVariant seen = f->seenAtLoad.value(it.key());
            // Equality alone is not enough, as variants holding different numeric types, such as
            // an int 2 and a 64-bit 2, compare as equal. The type check makes sure the screen gets
            // the kind of value the row states.
            QVERIFY2(seen == it.value() && seen.metaType() == it.value().metaType(),
                     qPrintable(it.key() + QLatin1String(" = ") + seen.toString()));
        }
        QCOMPARE(f->shownAs, shown);
        QCOMPARE(f->titleShown, caption.isEmpty() ? LoadCaption : caption);
        // Both maps have the same keys, as they were filled from the same list, so one comparison
        // covers every control. For a row without controls both are empty.
        QCOMPARE(f->controlsShown, expected);
        QVERIFY(messages.shown.isEmpty());
    }

    // The menus and tool bar have a command for every item that should have one.
    void everyItemHasACommand()
    {
        // These are checked in both directions: the loop lets them lack a command, and a later
        // check fails if one of them gets one. Giving such an item a command means taking it off
        // this list.
        const QStringList withoutCommand{
            "mnuWindowCascade", "mnuWindowTileHorizontal", "mnuWindowTileVertical",
            // hidden holders of rights that other screens use
            "mnuUpdateStockCardBalance", "mnuRepDiscSup"};
        const auto items = mainmenu::menuItems();
        QStringList missing, names;
        for (size_t i = 0; i < items.size(); ++i) {
            // Names are collected before anything is skipped, because the check of the command
            // table below needs submenus and exempted items in the list too.
            const QString name = QString::fromLatin1(items[i].name);
            names << name;
            // The menu is a flat list in which nesting shows only by level. An item followed by
            // one with a higher level is the head of a submenu, for example level 1 followed by
            // level 2. The bounds test comes first because the last item has no successor.
            const bool submenu = items[i].level == 0 || (i + 1 < items.size() && items[i + 1].level > items[i].level);
            if (submenu || QLatin1String(items[i].caption) == QLatin1String("-") || withoutCommand.contains(name))
                continue;
            // "Fast Moving Drugs" has its command at GEXO only.
            if (!maincommands::find(name, SiteProfile::of({})) && !maincommands::find(name, SiteProfile::of(QStringLiteral("GEXO"))))
                missing << name;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
        for (const QString &name : withoutCommand)
            QVERIFY2(!maincommands::find(name, SiteProfile::of({})), qPrintable(name));
        // The reverse check: a command whose item name is misspelt or no longer in the menus could
        // not be reached from them.
        for (const maincommands::Command &c : maincommands::commands())
            QVERIFY2(names.contains(c.item), qPrintable(c.item));
        // A button with an empty key needs no command. For the others the item must have one
        // without any site name, not only at a particular site.
        for (const mainmenu::ToolButton &b : mainmenu::toolButtons())
            QVERIFY(!*b.key || maincommands::find(QString::fromLatin1(b.item), SiteProfile::of({})));
        // Site names are matched with regard to case: "gexo" does not get the command that "GEXO"
        // has.
        QVERIFY(!maincommands::find(QStringLiteral("mnuFastMovingReport"), SiteProfile::of(QStringLiteral("gexo"))));
    }

    // A second command on an open window: new values, no second load, the
    // same window, brought forward.
    void reopeningReusesTheWindow()
    {
        testdb::MessageLog messages;
        FakeScreen::watched = {QStringLiteral("Variant")};
        FakeScreen::atLoad = {};
        registerAs(QStringLiteral("frmMasterInvListBIR"), [] { return new FakeScreen; });
        // Opens the screen with Variant "belowMinimum"; the next command uses the same screen with
        // "bir", so a changed value can be told from the old one.
        w->RunCommand(QStringLiteral("mnuBelowStock"));
        auto *f = opened<FakeScreen>(QStringLiteral("frmMasterInvListBIR"));
        QVERIFY(f->isVisible());
        w->RunCommand(QStringLiteral("mnuMasterBir"));
        QCOMPARE(opened<FakeScreen>(QStringLiteral("frmMasterInvListBIR")), f);
        QCOMPARE(f->loads, 1);
        // Read from the screen itself, as seenAtLoad still holds the value of the first and only
        // load.
        QCOMPARE(f->property("Variant"), QVariant(QStringLiteral("bir")));  // the BIR list now
        QVERIFY(f->isVisible());

        registerAs(QStringLiteral("frmStockCard"), [] { return new FakeScreen; });
        w->RunCommand(QStringLiteral("mnuStockCard"));
        // Another window is opened in between, so that the tool-bar button has to find the
        // existing stock card again rather than act on the window opened last.
        w->RunCommand(QStringLiteral("mnuBelowStock"));
        w->Toolbar1_ButtonClick(QStringLiteral("StockCard"));
        auto *card = opened<FakeScreen>(QStringLiteral("frmStockCard"));
        QCOMPARE(card->loads, 1);
        // The below-stock list is open as well, but as a separate window, so it does not count
        // among the MDI children.
        QCOMPARE(childWindows().size(), 1);
        QCOMPARE(w->mdiArea()->activeSubWindow(), card->subWindow());
        QVERIFY(messages.shown.isEmpty());
    }

    void receivingAndReturnListsSideBySide()
    {
        registerAs(QStringLiteral("frmRRHeader"), [] { return new FakeRRHeader; });
        w->RunCommand(QStringLiteral("mnuPurchase"));
        // The button and the menu item stand for the same list, so the number of child windows
        // must stay at one.
        w->Toolbar1_ButtonClick(QStringLiteral("Purchase"));
        QCOMPARE(childWindows().size(), 1);
        w->RunCommand(QStringLiteral("mnuReturn"));
        QCOMPARE(childWindows().size(), 2);

        // Both windows are the same screen, frmRRHeader; only the role, equal to the document
        // code, keeps the two instances apart.
        auto *receiving = opened<FakeRRHeader>(QStringLiteral("frmRRHeader"), QStringLiteral("PU"));
        auto *returns = opened<FakeRRHeader>(QStringLiteral("frmRRHeader"), QStringLiteral("RS"));
        QVERIFY(receiving && returns && receiving != returns);
        QCOMPARE(receiving->SummaryCode, QStringLiteral("PU"));
        QCOMPARE(returns->SummaryCode, QStringLiteral("RS"));
        // The titles come from FakeRRHeader's Load, so they also prove that each instance had its
        // code before loading. Reading them from the sub-window checks that they reach the frame
        // the user sees.
        QCOMPARE(receiving->subWindow()->windowTitle(), QStringLiteral("Purchase Recording"));
        QCOMPARE(returns->subWindow()->windowTitle(), QStringLiteral("Return to Supplier"));
        // Images 1 and 3 of the main window's image list.
        QCOMPARE(iconImage(receiving->windowIcon()), iconImage(imageListIcon(1)));
        QCOMPARE(iconImage(returns->windowIcon()), iconImage(imageListIcon(3)));
        // Guards the comparisons around it: if both images were the same or blank, they would pass
        // whichever icon was set.
        QVERIFY(iconImage(imageListIcon(1)) != iconImage(imageListIcon(3)));
        QCOMPARE(iconImage(receiving->subWindow()->windowIcon()), iconImage(imageListIcon(1)));
        QCOMPARE(w->mdiArea()->activeSubWindow(), returns->subWindow());

        // Back to the receiving list: the same window comes forward.
        w->Toolbar1_ButtonClick(QStringLiteral("Purchase"));
        QCOMPARE(childWindows().size(), 2);
        QCOMPARE(receiving->loads, 1);
        QCOMPARE(w->mdiArea()->activeSubWindow(), receiving->subWindow());
    }

    // The two selling-price items: one instance per kind, the workstation's
    // location as it is when the item is chosen, child windows with the focus.
    void sellingPriceUpdatesPerKind()
    {
        registerAs(QStringLiteral("frmUpdateSellingPrice"), [] { return new FakePriceUpdate; });
        // The location changes between the two commands. A value read once at start-up or shared
        // by both instances would not give "IN@33" and "OUT@34".
        DefaultLocation = QStringLiteral("33");
        w->RunCommand(QStringLiteral("mnuUpdateIPP"));
        DefaultLocation = QStringLiteral("34");
        w->RunCommand(QStringLiteral("mnuUpdateOPP"));
        auto *in = opened<FakePriceUpdate>(QStringLiteral("frmUpdateSellingPrice"), QStringLiteral("IN"));
        auto *out = opened<FakePriceUpdate>(QStringLiteral("frmUpdateSellingPrice"), QStringLiteral("OUT"));
        QVERIFY(in && out && in != out);
        QCOMPARE(in->seenAtLoad, QStringLiteral("IN@33"));
        QCOMPARE(out->seenAtLoad, QStringLiteral("OUT@34"));
        QCOMPARE(childWindows().size(), 2);
        QCOMPARE(w->mdiArea()->activeSubWindow(), out->subWindow());
        w->RunCommand(QStringLiteral("mnuUpdateIPP"));
        // Choosing the first kind again must bring its window forward without loading it a second
        // time, although the location has changed since.
        QCOMPARE(in->loads, 1);
        QCOMPARE(w->mdiArea()->activeSubWindow(), in->subWindow());
    }

    void withdrawalListPlacedWithItsIcon()
    {
        registerAs(QStringLiteral("frmWithdrawHeader"), [] { return new FakeScreen; });
        w->RunCommand(QStringLiteral("mnuWithdraw"));
        auto *f = opened<FakeScreen>(QStringLiteral("frmWithdrawHeader"));
        QCOMPARE(f->subWindow()->pos(), QPoint(inv::twips(30), inv::twips(30)));
        QCOMPARE(iconImage(f->windowIcon()), iconImage(imageListIcon(2)));
        QVERIFY(iconImage(imageListIcon(2)) != iconImage(imageListIcon(1)));
        // Moves the window away first; otherwise the position check after the second command would
        // pass even if that command did not place the window.
        f->subWindow()->move(200, 200);
        w->Toolbar1_ButtonClick(QStringLiteral("Withdraw"));
        QCOMPARE(f->subWindow()->pos(), QPoint(inv::twips(30), inv::twips(30)));
        QCOMPARE(w->mdiArea()->activeSubWindow(), f->subWindow());
    }

    void screenNotBuiltYet_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::newRow("menu item") << "mnuPr" << "Purchase Requisition";
        // The "tb:" prefix exists only in this table. The test cuts off its three characters and
        // passes the rest, here "Count", to the tool-bar handler instead of running a menu item.
        QTest::newRow("tool-bar button") << "tb:Count" << "Adjust Physical Count";
        QTest::newRow("submenu caption") << "mnuPurchaseLedger" << "";  // no command, no message
        QTest::newRow("second instance") << "mnuReturn" << "Return to Supplier";
        QTest::newRow("ampersand dropped") << "mnuSLAS" << "All Suppliers";
    }
    void screenNotBuiltYet()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        testdb::MessageLog messages;
        if (item.startsWith(QLatin1String("tb:")))
            w->Toolbar1_ButtonClick(item.mid(3));
        else
            w->RunCommand(item);
        // Holds for every row: whether or not a message is shown, no empty window may be left
        // behind.
        QVERIFY(childWindows().isEmpty());
        if (caption.isEmpty()) {
            QVERIFY(messages.shown.isEmpty());
            return;
        }
        QCOMPARE(messages.texts(), QStringList{maincommands::notAvailableText(caption)});
        // The line above compares with the program's own text function and would accept any
        // wording it returns; this check fixes the essential words.
        QVERIFY(messages.texts().first().contains(QLatin1String("not available")));
        QCOMPARE(messages.shown.first().icon, QMessageBox::Information);
    }

    void stockCardBalanceUpdate_data()
    {
        QTest::addColumn<bool>("built");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("elapsed");  // empty: no completion message
        const QDateTime t(QDate(2026, 3, 2), QTime(10, 0, 0));
        QTest::newRow("answered No") << true << QMessageBox::No << t << t.addSecs(5) << "";
        // 3723 seconds are 1 hour (3600), 2 minutes (120) and 3 seconds, hence "01:02:03".
        QTest::newRow("update ran") << true << QMessageBox::Yes << t << t.addSecs(3723) << "01:02:03";
        QTest::newRow("left without an update") << true << QMessageBox::Yes << QDateTime() << QDateTime() << "";
        // 26 * 3600 + 1 seconds must read "26:00:01": the hours go on past 24 instead of starting
        // again at 0, as a time of day would.
        QTest::newRow("over a day") << true << QMessageBox::Yes << t << t.addSecs(26 * 3600 + 1) << "26:00:01";
        QTest::newRow("screen not built") << false << QMessageBox::Yes << t << t << "";
    }
    // The number of messages tells the outcomes apart. The question always comes first; a second
    // message follows only if the screen is not built or an update really ran. Answering No, or
    // leaving the screen without an update, ends with the question alone.
    void stockCardBalanceUpdate()
    {
        QFETCH(bool, built);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QString, elapsed);
        // Left unregistered, the screen counts as not built, which is what the last row needs.
        if (built)
            registerAs(QStringLiteral("frmAdjustBalanceLocation"), [] { return new FakeBalanceUpdate; });
        FakeBalanceUpdate::opened = 0;
        FakeBalanceUpdate::start = start;
        FakeBalanceUpdate::end = end;
        testdb::MessageLog messages(answer);

        w->RunCommand(QStringLiteral("mnuUpdateStockLocation"));
        QCOMPARE(messages.shown.first().text,
                 QStringLiteral("This procedure may take some time.  Do you still wish to continue?"));
        QCOMPARE(messages.shown.first().buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(messages.shown.first().icon, QMessageBox::Question);
        // The condition covers both parts before the question mark: 1 is expected only if the
        // screen is built and the answer was Yes, otherwise 0.
        QCOMPARE(FakeBalanceUpdate::opened, built && answer == QMessageBox::Yes ? 1 : 0);
        if (answer == QMessageBox::No) {
            QCOMPARE(messages.shown.size(), 1);
        } else if (!built) {
            QCOMPARE(messages.shown.size(), 2);
            QVERIFY(messages.shown.last().text.contains(QLatin1String("not available")));
        } else if (elapsed.isEmpty()) {
            QCOMPARE(messages.shown.size(), 1);
        } else {
            QCOMPARE(messages.shown.size(), 2);
            const inv::ShownMessage done = messages.shown.last();
            QCOMPARE(done.text, QStringLiteral("Stock card balance update has been completed (%1).").arg(elapsed));
            QCOMPARE(done.title, QStringLiteral("MESSAGE"));
            QCOMPARE(done.icon, QMessageBox::Information);
        }
        QVERIFY(childWindows().isEmpty());

        // Opened again and left without an update: the earlier update is not
        // reported again.
        if (built) {
            // With an invalid start the fake leaves its time fields untouched. If the instance is
            // still the one from the first opening, it holds the old times, and a command that
            // only looked at those would announce the earlier update again.
            FakeBalanceUpdate::start = FakeBalanceUpdate::end = QDateTime();
            messages.shown.clear();
            // The row may have answered No, in which case this second command is the first to open
            // the screen; the question alone is expected either way.
            messages.answer = QMessageBox::Yes;
            w->RunCommand(QStringLiteral("mnuUpdateStockLocation"));
            QCOMPARE(messages.texts(),
                     QStringList{QStringLiteral("This procedure may take some time.  Do you still wish to continue?")});
        }
    }

    void editorsGetTheSharedConnection_data() { testdb::addEngineRows(); }
    void editorsGetTheSharedConnection()
    {
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        // init granted the rights before anyone was signed in. They are granted again here because
        // a sign-in brings the rights of the user concerned.
        commandrights::holdEveryRight();
        registerAs(QStringLiteral("frmBuildSupplier"), [] { return new FakeEditor; });
        registerAs(QStringLiteral("frmBuildDivision"), [] { return new FakeEditor; });
        w->RunCommand(QStringLiteral("mnuSupplier"));
        w->RunCommand(QStringLiteral("mnuDivision"));
        for (const char *name : {"frmBuildSupplier", "frmBuildDivision"}) {
            auto *editor = opened<FakeEditor>(QLatin1String(name));
            // Compares addresses, so the editor must have been given the shared connection itself,
            // and before its opening steps ran.
            QCOMPARE(editor->connectionAtLoad, &Conn());
            QVERIFY(editor->isVisible());
        }
        // The two editors differ in how they are shown: the supplier editor is an MDI child, the
        // division editor is not.
        QVERIFY(opened<FakeEditor>(QStringLiteral("frmBuildSupplier"))->subWindow());
        QVERIFY(!opened<FakeEditor>(QStringLiteral("frmBuildDivision"))->subWindow());
    }

    // The two reports run straight into a viewer with the group tree.
    void directReports_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("title");
        for (const char *engine : {"sqlite", "postgres"}) {
            // Puts the engine into the row name, because the same four cases are run once for each
            // engine and the names have to stay distinct.
            auto row = [&](const char *name, const char *site, const char *item, const char *report, const char *title) {
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(engine), QLatin1String(name))))
                    << QString::fromLatin1(engine) << site << item << report << title;
            };
            row("all locations", "", "mnuPriceAll", "PriceListAll", "PRICE LIST - ALL LOCATION");
            row("all locations at XANTEB", "XANTEB", "mnuPriceAll", "PriceListAllWithSC", "PRICE LIST - ALL LOCATION");
            // Only the exact spelling "XANTEB" selects PriceListAllWithSC; in lower case the site
            // gets the ordinary report.
            row("all locations at xanteb", "xanteb", "mnuPriceAll", "PriceListAll", "PRICE LIST - ALL LOCATION");
            row("item classification", "", "mnuClassReport", "rptItemClass", "Item List - Classification");
        }
    }
    void directReports()
    {
        QFETCH(QString, site);
        QFETCH(QString, item);
        QFETCH(QString, report);
        QFETCH(QString, title);
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        QVERIFY(signedin::signInTestUser(db));
        commandrights::holdEveryRight();
        ClientName = site;
        // Distinct sample texts, so the checks on the report's first text and its two parameters
        // can show that name and address arrived, and in the right order.
        HospitalName = QStringLiteral("ST. ANNE HOSPITAL");
        HospitalAddress = QStringLiteral("12 RIVER ROAD");
        w->RunCommand(item);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        QCOMPARE(childWindows().size(), 1);
        auto *viewer = qobject_cast<frmReportViewer *>(childWindows().first()->widget());
        QVERIFY(viewer);
        QCOMPARE(viewer->windowTitle(), title);
        QVERIFY(CurrentReport);
        // The base name leaves out folder and extension, so the check does not depend on where the
        // report files are kept.
        QCOMPARE(QFileInfo(CurrentReport->name()).completeBaseName(), report);
        QCOMPARE(CurrentReport->text(0), HospitalName);
        // The hospital's name and address as its two values; the group tree usable (shown once it has groups).
        QCOMPARE(CurrentReport->parameterValue(0).toString(), QStringLiteral("ST. ANNE HOSPITAL"));
        QCOMPARE(CurrentReport->parameterValue(1).toString(), QStringLiteral("12 RIVER ROAD"));
        QVERIFY(viewer->CRViewer1->groupTree()->isEnabled());
        // overrideCursor() is null only when no override is left, so a wait cursor set while the
        // report ran must have been restored by now.
        QVERIFY(!QApplication::overrideCursor());
    }

    void failingCommandShowsItsErrorOnce()
    {
        // No one signed in: the editor cannot be given a connection.
        testdb::MessageLog messages;
        // The fake is registered so that the command gets past the check for a missing screen; the
        // failure then comes from the connection.
        registerAs(QStringLiteral("frmBuildSupplier"), [] { return new FakeEditor; });
        w->RunCommand(QStringLiteral("mnuSupplier"));
        QCOMPARE(messages.shown.size(), 1);
        // The instance already exists when the connection fails, so it can be looked up, but its
        // opening steps must not have run.
        QVERIFY(!opened<FakeEditor>(QStringLiteral("frmBuildSupplier"))->isLoaded());
        // The error path has to restore the cursor too; otherwise the user would be left with a
        // busy pointer after closing the message.
        QVERIFY(!QApplication::overrideCursor());
    }
};

// The generated moc code is included below because the Q_OBJECT classes are defined in this source
// file rather than in a header; without it their meta-objects would be missing at link time.
INV_TEST_MAIN(TestCommands)
#include "tst_commands.moc"
