// A new site tried as its first administrator would, on both engines: the
// site set-up on an empty database, the administrator signed in as start-up
// signs him in, then, through the main window's menu and the screens' own
// controls, the steps docs/site.md gives in its order: a location, a
// supplier, a product of that supplier, the location given to himself in
// "User Settings", the product kept at that location, and a first
// requisition for the product saved. An administrator who skips "User
// Settings" is told, on Save, where locations are given. And the whole road
// of a new site: the site, user and import commands, then through the
// screens to a posted receipt against an order, and a second user signed in
// with only the rights and the location he was given.

#include "app/documentlist.h"
#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "app/startup.h"
#include "app/userlocations.h"
#include "common/asuser.h"
#include "common/editordriver.h"
#include "common/gridtyping.h"
#include "common/hospitalday.h"
#include "common/modal.h"
#include "common/purchasinguser.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/gridentry.h"
#include "platform/db/outsideimport.h"
#include "platform/kit/listgrid.h"
#include "platform/signin/sitesetup.h"
#include "platform/signin/useraccounts.h"
#include "requisitions/frmRIVDetails.h"
#include "settings/frmPassword.h"
#include "settings/frmUserSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QBuffer>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace inv;
using asuser::control;

namespace {

const QString AdminPassword = QStringLiteral("Start-2026");

// The site as the set-up leaves it, with the administrator signed in and
// the program-wide state loaded as start-up loads it after the sign-in.
bool startNewSite(Db &db)
{
    setUpSite(db, SiteDetails{QStringLiteral("ST. LUKE GENERAL HOSPITAL"), QStringLiteral("12 RIZAL AVENUE"),
                              {QStringLiteral("ADMIN"), QStringLiteral("SANTOS"), QStringLiteral("MARIA"), {},
                               AdministrationDepartment, AdminPassword}});
    if (!signedin::signIn(db, QStringLiteral("ADMIN"), AdminPassword))
        return false;
    modInventory::LoadInventoryTypeAccess();
    modInventory::LoadHospitalInfo();
    return true;
}

// A click on a check box's own square, whatever the box's width.
void tick(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// A code-table screen opened from its menu item, a new record typed into
// its boxes (each left with Tab), the boxes `ticked` clicked, and saved.
void addRecord(frmInvMain &main, const char *item, const char *screen,
               const QList<std::pair<const char *, QString>> &typed, const QStringList &ticked = {})
{
    EditorDriver e{screen};
    QVERIFY2(asuser::runFromMenu(main, item) && e.find(), item);
    e.clickNew();
    for (const auto &[box, text] : typed)
        asuser::typeAndLeave(e.box(QLatin1String(box)), text);
    for (const QString &box : ticked)
        tick(e.check(box));
    e.clickSave();
    QCOMPARE(e.tabs()->currentIndex(), 0);  // saved: back on the list
}

// The main window of the new site, with the first step done: one location
// made in "Location Table".
std::unique_ptr<frmInvMain> openWithLocation()
{
    auto main = purchasinguser::mainWindow();
    main->Load();
    addRecord(*main, "mnuLocation", "frmBuildLocation", {{"txtDescription", QStringLiteral("central supply")}});
    return main;
}

QStringList texts(QTreeWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        names << list->topLevelItem(i)->text(0);
    return names;
}

// "User Settings" from its menu item: the access code typed (its leading
// blank too, the letters in lower case), `user`'s row clicked in the user
// list, `steps` run in the editor, which Escape then closes.
void inUserSettings(frmInvMain &main, const QString &user, const std::function<void(frmUserSettings *)> &steps)
{
    auto *prompt = qobject_cast<frmPassword *>(inv::form(QStringLiteral("frmPassword")));
    auto *editor = qobject_cast<frmUserSettings *>(inv::form(QStringLiteral("frmUserSettings")));
    QVERIFY(prompt && editor);
    const auto promptSteps = testmodal::whenShown(prompt, [prompt] {
        auto *code = control<QLineEdit>(prompt, "txtPassword");
        QTest::keyClicks(code, QStringLiteral(" plumbox"));
        QTest::keyClick(code, Qt::Key_Return);
    });
    const auto editorSteps = testmodal::whenShown(editor, [editor, user, steps] {
        auto *grid = control<ListGrid>(editor, "flexMSH");
        int row = 0;
        for (int r = 1; r < grid->rows(); ++r)
            if (grid->text(r, 0) == user)
                row = r;
        QVERIFY2(row > 0, qPrintable(user));
        grid->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row - 1, 1)).center());
        QCOMPARE(editor->currentUser(), user);
        steps(editor);
        QTest::keyClick(control<QPushButton>(editor, "cmdAdd"), Qt::Key_Escape);
    });
    main.menuAction(QStringLiteral("mnuUserSettings"))->trigger();
}

// On the "&Location" tab: the named locations ticked with the space bar and
// "&Add >>" pressed.
void addLocations(frmUserSettings *editor, const QStringList &names)
{
    auto *available = control<QTreeWidget>(editor, "lvLocations");
    for (const QString &name : names) {
        const QList<QTreeWidgetItem *> found = available->findItems(name, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(name));
        QTest::mouseClick(available->viewport(), Qt::LeftButton, {}, available->visualItemRect(found.first()).center());
        QTest::keyClick(available, Qt::Key_Space);
        QCOMPARE(found.first()->checkState(0), Qt::Checked);
    }
    QTest::mouseClick(control<QPushButton>(editor, "cmdAdd"), Qt::LeftButton);
}

// Selects the whole text of a box from the keyboard, to be typed over.
void selectWhole(QWidget *box)
{
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
}

// "Update Product Table ( Location )": the location typed over its box,
// "&Add", the product's code (its name must come), Save; the location's
// products, none before, are then that one.
void keepAt(frmInvMain &main, const QString &location, const QString &itemId, const QString &itemName)
{
    EditorDriver s{"frmBuildProductDept"};
    QVERIFY(asuser::runFromMenu(main, "mnuDeptProductTable") && s.find());
    auto *where = s.child<QComboBox>(QStringLiteral("cboLocation"));
    where->setFocus();
    selectWhole(where);  // Ctrl+A is the menu's (the count)
    QTest::keyClicks(where, location.toLower());
    QTest::keyClick(where, Qt::Key_Tab);
    QCOMPARE(where->currentText().toUpper(), location);
    QCOMPARE(s.column(0), QStringList{});
    s.clickNew();  // "&Add"
    QCOMPARE(s.tabs()->currentIndex(), 1);
    asuser::typeAndLeave(s.box(QStringLiteral("txtCode")), itemId);
    QCOMPARE(s.box(QStringLiteral("txtProductName"))->text(), itemName);
    s.clickSave();
    QCOMPARE(s.column(0), QStringList{itemId});
}

// "Purchase Requisition", "&New": the location typed over its box (the box
// offering `offered` locations), the product's code and `packs` typed into
// the first line, Alt+S.
void enterRequisition(frmInvMain &main, const QString &location, int offered, const QString &itemId, const QString &packs)
{
    purchasinguser::openFromMenu(main, QStringLiteral("mnuPr"));
    auto *list = static_cast<DocumentList *>(inv::form(QStringLiteral("frmRIVHeader")));
    QVERIFY(list->isVisible());
    auto *entry = static_cast<frmRIVDetails *>(inv::form(QStringLiteral("frmRIVDetails")));
    {
        const auto entered = testmodal::whenShown(entry, [=] {
            auto *where = control<QComboBox>(entry, "cboLocation");
            QCOMPARE(where->count(), offered);
            where->setFocus();
            selectWhole(where);  // Ctrl+A is the menu's (the count)
            QTest::keyClicks(where, location);
            QTest::keyClick(where, Qt::Key_Tab);
            // The only product the location keeps: taken without the pick list.
            GridEntry *g = entry->grid();
            gridtyping::typeIntoCell(g, 1, rivcol::ItemCode, itemId);
            QCOMPARE(g->TextMatrix(1, rivcol::ItemCode), itemId);
            QTest::keyClicks(g, packs);
            QTest::keyClick(g, Qt::Key_Return);
            QTest::keyClick(entry, Qt::Key_S, Qt::AltModifier);
        });
        list->button(0)->click();
    }
    QVERIFY(!entry->isVisible());
}

// Writes `text` to the file `path`.
bool writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

}  // namespace

class TestNewSite : public QObject {
    Q_OBJECT
    QTemporaryDir settings;  // the workstation's settings of this run

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("InventoryTests"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    }
    void init() { QSettings().clear(); }
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmInvMain *>(w))
                w->close();
        purchasinguser::reset();
    }

    void firstRequisition_data() { testdb::addEngineRows(); }
    void firstRequisition()
    {
        TESTDB_OPEN(db);
        purchasinguser::Answers answers;
        QVERIFY(startNewSite(db));

        // 1. to 3.: the reference data, each in its editor.
        const auto main = openWithLocation();
        QCOMPARE(db.query(QStringLiteral("SELECT Location FROM tbInvLocation")).size(), 1);
        const QString location = db.scalar(QStringLiteral("SELECT LocationID FROM tbInvLocation")).toString();
        QCOMPARE(db.scalar(QStringLiteral("SELECT Location FROM tbInvLocation")).toString(), QStringLiteral("CENTRAL SUPPLY"));

        addRecord(*main, "mnuSupplier", "frmBuildSupplier", {{"txtDescription", QStringLiteral("meridian pharma")}});
        const QString supplier = db.scalar(QStringLiteral("SELECT SupplierID FROM tbInvSupplier")).toString();
        QCOMPARE(db.scalar(QStringLiteral("SELECT SupplierName FROM tbInvSupplier")).toString(), QStringLiteral("MERIDIAN PHARMA"));

        addRecord(*main, "mnuProduct", "frmBuildProduct",
                  {{"txtProductName", QStringLiteral("paracetamol")}, {"txtProductDesc", QStringLiteral("500mg tab")},
                   {"txtSupplierCode", supplier}, {"txtPacking", QStringLiteral("10")}});
        const Row product = db.queryRow(QStringLiteral("SELECT ItemID, ItemName, SupplierID FROM tbInvMaster"));
        QCOMPARE(product.text(QStringLiteral("ItemName")), QStringLiteral("PARACETAMOL"));
        QCOMPARE(product.text(QStringLiteral("SupplierID")), supplier);
        const QString itemId = product.text(QStringLiteral("ItemID"));
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('|')));

        // 4.: "User Settings": the code, himself in the list, the location ticked and added.
        inUserSettings(*main, QStringLiteral("ADMIN"), [](frmUserSettings *editor) {
            QCOMPARE(control<ListGrid>(editor, "flexMSH")->rows() - 1, 1);
            QCOMPARE(texts(control<QTreeWidget>(editor, "lvLocations")), QStringList{"CENTRAL SUPPLY"});
            addLocations(editor, {QStringLiteral("CENTRAL SUPPLY")});
            QCOMPARE(texts(control<QTreeWidget>(editor, "lvAdded")), QStringList{"CENTRAL SUPPLY"});
        });
        QVERIFY(!inv::form(QStringLiteral("frmUserSettings"))->isVisible());
        QCOMPARE(db.scalar(QStringLiteral("SELECT LocationID FROM tbInvUserLocation WHERE UserID = 'ADMIN'")).toString(),
                 location);
        purchasinguser::activate(main.get());

        // 5.: "Update Product Table ( Location )": the product kept at the
        // location (a requisition asks only for the products its location keeps).
        keepAt(*main, QStringLiteral("CENTRAL SUPPLY"), itemId, QStringLiteral("PARACETAMOL"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT LocationID FROM tbInvent WHERE ItemID = ?"), {itemId}).toString(), location);
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('|')));

        // 6.: "Purchase Requisition": "&New", the location, the product, a quantity, Save.
        enterRequisition(*main, QStringLiteral("central"), 1, itemId, QStringLiteral("6"));
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('|')));
        const Row saved = db.queryRow(QStringLiteral("SELECT RecordNumber, LocationID, UserID FROM tbInvRIVHeader"));
        QVERIFY(saved.columnCount());
        QCOMPARE(saved.text(QStringLiteral("LocationID")), location);
        QCOMPARE(saved.text(QStringLiteral("UserID")), QStringLiteral("ADMIN"));
        const Row line = db.queryRow(QStringLiteral("SELECT ItemID, Qty FROM tbInvRIVDetails WHERE RecordNumber = ?"),
                                     {saved.value(QStringLiteral("RecordNumber"))});
        QCOMPARE(line.text(QStringLiteral("ItemID")), itemId);
        QCOMPARE(line.number(QStringLiteral("Qty")), 6.0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvRIVDetails")).toInt(), 1);
    }

    // The road of a new site as docs/site.md gives it: the site, a second
    // user and the sayings set up by their commands (a bad file keeps
    // nothing); the administrator signs in through the sign-in window and,
    // from the menus, makes a warehouse and a pharmacy, the workstation's
    // default location, a supplier, a product at 25.00 a pack of 10 kept at
    // both, takes both locations, requisitions 20 packs, orders them from
    // the requisition, receives them under purchase type 1 (leaving a first
    // receipt mid-work) and posts the receipt; he gives the second user the
    // pharmacy, the transfer right and the stock card. That user signs in
    // with those only: the other entries are disabled and refused, and a
    // transfer from the warehouse is refused.
    void roadToAPostedReceipt_data() { testdb::addEngineRows(); }
    void roadToAPostedReceipt()
    {
        using namespace hospitalday;
        TESTDB_OPEN(db);
        const ConnectionSpec spec = db.spec();
        QTemporaryDir files;
        QVERIFY(files.isValid());

        // The commands.
        QString typed = QStringLiteral("ST. RAPHAEL GENERAL HOSPITAL\n14 MABINI STREET\nadmin\nCRUZ\nANA\n\n")
                        + AdminPassword + QLatin1Char('\n') + AdminPassword + QLatin1Char('\n');
        QString shown;
        {
            QByteArray bytes = typed.toUtf8();
            QBuffer in(&bytes);
            in.open(QIODevice::ReadOnly);
            QTextStream out(&shown);
            QCOMPARE(runSiteSetup(spec, in, out, false), 0);
        }
        typed = QStringLiteral("pharm1\nREYES\nJOSE\nLUNA\n4\nPharm-2026\nPharm-2026\n");
        shown.clear();
        {
            QByteArray bytes = typed.toUtf8();
            QBuffer in(&bytes);
            in.open(QIODevice::ReadOnly);
            QTextStream out(&shown);
            QCOMPARE(runAddUser(spec, in, out, false), 0);
        }
        QVERIFY2(shown.contains(QStringLiteral("User PHARM1 (REYES, JOSE LUNA) added in department 4")), qPrintable(shown));
        const QString sayings = files.filePath(QStringLiteral("sayings.csv"));
        const QString badSayings = files.filePath(QStringLiteral("bad.csv"));
        QVERIFY(writeFile(sayings, "SayingID,Saying,Verse\n1,\"WORK AT IT, WITH ALL YOUR HEART.\",COL 3:23\n"));
        QVERIFY(writeFile(badSayings, "SayingID,DayOfYear,Saying\n2,10,A GOOD ROW\n3,400,A DAY TOO MANY\n"));
        shown.clear();
        {
            QTextStream out(&shown);
            QCOMPARE(runImport(spec, QStringLiteral("tbInvSaying"), sayings, out), 0);
            QCOMPARE(runImport(spec, QStringLiteral("tbInvSaying"), badSayings, out), 1);
        }
        QVERIFY2(shown.startsWith(QStringLiteral("1 rows imported into tbInvSaying\nNothing was imported into tbInvSaying:\nline 3: ")),
                 qPrintable(shown));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvSaying")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Saying FROM tbInvSaying")).toString(), QStringLiteral("WORK AT IT, WITH ALL YOUR HEART."));

        // The administrator signs in through the sign-in window.
        Answers answers;
        Day admin{db, nullptr, {}};
        admin.user = QStringLiteral("ADMIN");
        admin.password = AdminPassword;
        admin.supplier = QStringLiteral("1");
        QVERIFY(admin.signIn());
        frmInvMain &main = *admin.main;
        QCOMPARE(modInventory::HospitalName, QStringLiteral("ST. RAPHAEL GENERAL HOSPITAL"));
        backTo(&main);

        // The locations, then the workstation's default location.
        addRecord(main, "mnuLocation", "frmBuildLocation", {{"txtDescription", QStringLiteral("pharmacy warehouse")}},
                  {QStringLiteral("chkWarehouse"), QStringLiteral("chkPO")});
        addRecord(main, "mnuLocation", "frmBuildLocation", {{"txtDescription", QStringLiteral("main pharmacy")}},
                  {QStringLiteral("chkDispensingArea")});
        const QString warehouse = db.scalar(QStringLiteral("SELECT LocationID FROM tbInvLocation WHERE Location = 'PHARMACY WAREHOUSE'")).toString();
        const QString pharmacy = db.scalar(QStringLiteral("SELECT LocationID FROM tbInvLocation WHERE Location = 'MAIN PHARMACY'")).toString();
        QVERIFY(!warehouse.isEmpty() && !pharmacy.isEmpty());
        auto *options = inv::form(QStringLiteral("frmOptions"));
        {
            const auto settingsSteps = testmodal::whenShown(options, [options] {
                auto *where = control<QComboBox>(options, "cboLocation");
                QCOMPARE(where->count(), 1);  // the warehouse only
                where->setFocus();
                QTest::keyClicks(where, QStringLiteral("pharmacy warehouse"));
                QTest::keyClick(where, Qt::Key_Tab);
                altKey(options, Qt::Key_S);
                QTRY_VERIFY(!options->isVisible());
            });
            QVERIFY(asuser::runFromMenu(main, "mnuSetting"));
        }
        QCOMPARE(modInventory::DefaultLocation, warehouse);
        QCOMPARE(QSettings().value(QStringLiteral("Settings/DefaultLocation")).toString(), warehouse);
        backTo(&main);

        // A supplier and a product of his.
        addRecord(main, "mnuSupplier", "frmBuildSupplier", {{"txtDescription", QStringLiteral("meridian pharma")}});
        QCOMPARE(db.scalar(QStringLiteral("SELECT SupplierID FROM tbInvSupplier")).toString(), admin.supplier);
        {
            EditorDriver product{"frmBuildProduct"};
            QVERIFY(asuser::runFromMenu(main, "mnuProduct") && product.find());
            product.clickNew();
            for (const auto &[box, text] : QList<std::pair<const char *, QString>>{{"txtProductName", "paracetamol"},
                                                                                    {"txtProductDesc", "500mg tab"},
                                                                                    {"txtSupplierCode", admin.supplier},
                                                                                    {"txtPacking", "10"},
                                                                                    {"txtListCost", "25"}})
                asuser::typeAndLeave(product.box(QLatin1String(box)), text);
            // A new list cost asks whether the locations' prices follow: none keeps it yet.
            const auto verification = whenModal("frmPriceIncrease", [](QDialog *d) {
                click(child<QPushButton>(d, "cmdSave"));  // "Don't Update Locations"
            });
            product.clickSave();
        }
        const Row item = db.queryRow(QStringLiteral("SELECT ItemID, SupplierID, Packing, ListCost FROM tbInvMaster"));
        const QString itemId = item.text(QStringLiteral("ItemID"));
        QCOMPARE(item.text(QStringLiteral("SupplierID")), admin.supplier);
        QCOMPARE(item.number(QStringLiteral("Packing")), 10.0);
        QCOMPARE(item.number(QStringLiteral("ListCost")), 25.0);

        // Both locations his; the product kept at both.
        inUserSettings(main, QStringLiteral("ADMIN"), [](frmUserSettings *editor) {
            addLocations(editor, {QStringLiteral("MAIN PHARMACY"), QStringLiteral("PHARMACY WAREHOUSE")});
            QCOMPARE(texts(control<QTreeWidget>(editor, "lvAdded")), (QStringList{"MAIN PHARMACY", "PHARMACY WAREHOUSE"}));
        });
        backTo(&main);
        keepAt(main, QStringLiteral("PHARMACY WAREHOUSE"), itemId, QStringLiteral("PARACETAMOL"));
        keepAt(main, QStringLiteral("MAIN PHARMACY"), itemId, QStringLiteral("PARACETAMOL"));
        QCOMPARE(answers.take(), QStringList{});

        // 20 packs requisitioned at the warehouse and ordered from the requisition.
        enterRequisition(main, QStringLiteral("pharmacy warehouse"), 2, itemId, QStringLiteral("20"));
        const QString riv = db.scalar(QStringLiteral("SELECT RIVNumber FROM tbInvRIVHeader")).toString();
        QVERIFY(!riv.isEmpty());
        DocumentList *orders = admin.openList("mnuPO", "frmPOHeader");
        QVERIFY(orders);
        const OrderSeen ordered = admin.order(orders, riv, std::nullopt, true);
        QCOMPARE(ordered.supplierName, QStringLiteral("MERIDIAN PHARMA"));
        QCOMPARE(ordered.lines, QStringList{itemId + "|" + riv + "|10|20|25|500|500"});
        QCOMPARE(answers.take(), (QStringList{"Are you sure the entries are correct?", "Do you want to print Purchase Order?"}));
        const Row order = db.queryRow(QStringLiteral("SELECT RecordNumber, PONumber, LocationID, SupplierID FROM tbInvPOHeader"));
        const QString po = order.text(QStringLiteral("PONumber"));
        QCOMPARE(order.text(QStringLiteral("LocationID")), warehouse);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Quantity FROM tbInvPODetails")).toDouble(), 20.0);

        // Received under purchase type 1 against the order, after a first
        // receipt left mid-work, and posted.
        DocumentList *receipts = admin.openList("mnuPurchase", "frmRRHeader", "PU");
        QVERIFY(receipts);
        const ReceiptSeen left = admin.receive(receipts, {}, {}, {}, false);
        QVERIFY(left.openedClean);
        QCOMPARE(left.supplierName, QStringLiteral("MERIDIAN PHARMA"));
        const ReceiptSeen received = admin.receive(receipts, QStringLiteral("INV-1001"), po,
                                                   {{itemId, QStringLiteral("20"), QStringLiteral("LOT-A1"), QDate(2028, 12, 31)}});
        QVERIFY(received.openedClean);
        QCOMPARE(received.ordersOffered, QStringList{po});
        QCOMPARE(received.ordered, QStringList{itemId + "|20|25"});
        QCOMPARE(received.lines, QStringList{itemId + "|20|25|500|2.5|LOT-A1|12/31/2028|0|N"});
        QCOMPARE(answers.take(), QStringList{});
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvRRHeader")).toInt(), 1);
        admin.post(receipts, QStringLiteral("INV-1001"));
        QCOMPARE(answers.take(), (QStringList{PostQuestion, "Do you want to print Receiving Report?"}));
        const Row receipt = db.queryRow(QStringLiteral("SELECT Status, PU_ID, LocationID FROM tbInvRRHeader"));
        QCOMPARE(receipt.text(QStringLiteral("Status")), QStringLiteral("P"));
        QCOMPARE(receipt.integer(QStringLiteral("PU_ID")), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT OnHand FROM tbInvent WHERE LocationID = ? AND ItemID = ?"), {warehouse, itemId}).toDouble(),
                 200.0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT OnHand FROM tbInvent WHERE LocationID = ? AND ItemID = ?"), {pharmacy, itemId}).toDouble(),
                 0.0);
        const Row card = db.queryRow(QStringLiteral("SELECT SummaryCode, Quantity, Balance FROM tbInvStockCard WHERE LocationID = ?"), {warehouse});
        QCOMPARE(card.text(QStringLiteral("SummaryCode")), QStringLiteral("PU"));
        QCOMPARE(card.number(QStringLiteral("Quantity")), 200.0);
        QCOMPARE(card.number(QStringLiteral("Balance")), 200.0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT OrderStatus FROM tbInvPODetails")).toString(), QStringLiteral("P"));

        // The second user: the pharmacy, the transfer right and the stock card.
        inUserSettings(main, QStringLiteral("PHARM1"), [](frmUserSettings *editor) {
            addLocations(editor, {QStringLiteral("MAIN PHARMACY")});
            QTabBar *tabs = control<QTabWidget>(editor, "sstab")->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());  // "Restrictions"
            tick(control<QCheckBox>(editor, "chkWD"));
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());  // "Reports"
            tick(control<QCheckBox>(editor, "chkReports_0"));
            click(control<QPushButton>(editor, "cmdSaveRepSet"));
        });
        QCOMPARE(answers.take(), QStringList{"Rights successfully saved!"});
        QCOMPARE(db.scalar(QStringLiteral("SELECT LocationID FROM tbInvUserLocation WHERE UserID = 'PHARM1'")).toString(), pharmacy);
        main.close();
        signedin::signOut();

        Day pharmacist{db, nullptr, {}};
        pharmacist.user = QStringLiteral("PHARM1");
        pharmacist.password = QStringLiteral("Pharm-2026");
        QVERIFY(pharmacist.signIn());
        QCOMPARE(modInventory::CurrentUser->EmployeeCode, QStringLiteral("PHARM1"));
        frmInvMain &his = *pharmacist.main;
        for (const char *lacking : {"mnuPr", "mnuPO", "mnuPurchase", "mnuReturn", "mnuCount", "mnuProduct", "mnuLocation",
                                    "mnuSetting", "mnuMasterInv"}) {
            QVERIFY2(!his.menuAction(QLatin1String(lacking))->isEnabled(), lacking);
            his.RunCommand(QLatin1String(lacking));  // refused, also when run by its name
        }
        QVERIFY(!his.menuAction(QStringLiteral("mnuUserSettings"))->isVisible());
        QVERIFY(his.menuAction(QStringLiteral("mnuWithdraw"))->isEnabled());
        QVERIFY(his.menuAction(QStringLiteral("mnuStockCard"))->isEnabled());
        for (const char *screen : {"frmRIVHeader", "frmPOHeader", "frmOptions", "frmBuildLocation"})
            QVERIFY2(!inv::form(QLatin1String(screen))->isVisible(), screen);
        QVERIFY(!inv::form(QStringLiteral("frmRRHeader"), QStringLiteral("PU"))->isVisible());

        DocumentList *transfers = pharmacist.openList("mnuWithdraw", "frmWithdrawHeader");
        QVERIFY(transfers);
        auto *transfer = inv::form(QStringLiteral("frmTransferInOut"));
        Day::throughNew(transfers, transfer, [&] {
            auto *source = control<QComboBox>(transfer, "cboLocation");
            QCOMPARE(source->count(), 1);
            QCOMPARE(source->itemText(0), QStringLiteral("MAIN PHARMACY"));  // not the workstation's warehouse
            source->setFocus();
            selectWhole(source);  // Ctrl+A is the menu's (the count)
            QTest::keyClicks(source, QStringLiteral("pharmacy warehouse"));
            QTest::keyClick(source, Qt::Key_Tab);
            QCOMPARE(answers.take(), QStringList{inv::UnauthorizedAccess});
            QCOMPARE(QApplication::focusWidget(), source);
            QTest::keyClick(source, Qt::Key_Escape);
        });
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvWithdrawHeader")).toInt(), 0);
    }

    // Straight from the set-up to a requisition: no location to request for,
    // and Save says so instead of doing nothing.
    void withoutLocationSaveSaysWhy_data() { testdb::addEngineRows(); }
    void withoutLocationSaveSaysWhy()
    {
        TESTDB_OPEN(db);
        purchasinguser::Answers answers;
        QVERIFY(startNewSite(db));
        const auto main = openWithLocation();
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvLocation")).toInt(), 1);

        purchasinguser::openFromMenu(*main, QStringLiteral("mnuPr"));
        auto *list = static_cast<DocumentList *>(inv::form(QStringLiteral("frmRIVHeader")));
        auto *entry = static_cast<frmRIVDetails *>(inv::form(QStringLiteral("frmRIVDetails")));
        {
            const auto entered = testmodal::whenShown(entry, [entry, &answers] {
                QCOMPARE(control<QComboBox>(entry, "cboLocation")->count(), 0);
                purchasinguser::activate(entry);
                QTest::keyClick(entry, Qt::Key_S, Qt::AltModifier);
                QTRY_COMPARE(answers.texts, QStringList{"You have no location to request for. Locations are given to users "
                                                    "in \"User Settings\"."});
                QVERIFY(entry->isVisible());
                QTest::keyClick(entry, Qt::Key_Escape);
            });
            list->button(0)->click();
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvRIVHeader")).toInt(), 0);
    }
};

INV_TEST_MAIN(TestNewSite)
#include "tst_newsite.moc"
