// A new site tried as its first administrator would, on both engines: the
// site set-up on an empty database, the administrator signed in as start-up
// signs him in, then, through the main window's menu and the screens' own
// controls, the steps docs/site.md gives in its order: a location, a
// supplier, a product of that supplier, the location given to himself in
// "User Settings", the product kept at that location, and a first
// requisition for the product saved. An administrator who skips "User
// Settings" is told, on Save, where locations are given.

#include "app/documentlist.h"
#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "app/startup.h"
#include "common/asuser.h"
#include "common/editordriver.h"
#include "common/gridtyping.h"
#include "common/modal.h"
#include "common/purchasinguser.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/listgrid.h"
#include "platform/signin/sitesetup.h"
#include "requisitions/frmRIVDetails.h"
#include "settings/frmPassword.h"
#include "settings/frmUserSettings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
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
                              QStringLiteral("ADMIN"), QStringLiteral("SANTOS, MARIA"), AdminPassword});
    if (!signedin::signIn(db, QStringLiteral("ADMIN"), AdminPassword))
        return false;
    modInventory::LoadInventoryTypeAccess();
    modInventory::LoadHospitalInfo();
    return true;
}

// A code-table screen opened from its menu item, a new record typed into
// its boxes (each left with Tab) and saved.
void addRecord(frmInvMain &main, const char *item, const char *screen,
               const QList<std::pair<const char *, QString>> &typed)
{
    EditorDriver e{screen};
    QVERIFY2(asuser::runFromMenu(main, item) && e.find(), item);
    e.clickNew();
    for (const auto &[box, text] : typed)
        asuser::typeAndLeave(e.box(QLatin1String(box)), text);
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

}  // namespace

class TestNewSite : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { purchasinguser::reset(); }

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
        auto *prompt = qobject_cast<frmPassword *>(inv::form(QStringLiteral("frmPassword")));
        auto *editor = qobject_cast<frmUserSettings *>(inv::form(QStringLiteral("frmUserSettings")));
        QVERIFY(prompt && editor);
        {
            const auto promptSteps = testmodal::whenShown(prompt, [prompt] {
                auto *code = control<QLineEdit>(prompt, "txtPassword");
                QTest::keyClicks(code, QStringLiteral(" plumbox"));
                QTest::keyClick(code, Qt::Key_Return);
            });
            const auto editorSteps = testmodal::whenShown(editor, [editor] {
                auto *grid = control<ListGrid>(editor, "flexMSH");
                QCOMPARE(grid->rows() - 1, 1);
                QCOMPARE(grid->text(1, 0), QStringLiteral("ADMIN"));
                grid->setFocus(Qt::MouseFocusReason);
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                  grid->visualRect(grid->model()->index(0, 1)).center());
                QCOMPARE(editor->currentUser(), QStringLiteral("ADMIN"));
                auto *available = control<QTreeWidget>(editor, "lvLocations");
                QCOMPARE(texts(available), QStringList{"CENTRAL SUPPLY"});
                QTreeWidgetItem *row = available->topLevelItem(0);
                QTest::mouseClick(available->viewport(), Qt::LeftButton, {}, available->visualItemRect(row).center());
                QTest::keyClick(available, Qt::Key_Space);
                QCOMPARE(row->checkState(0), Qt::Checked);
                QTest::mouseClick(control<QPushButton>(editor, "cmdAdd"), Qt::LeftButton);
                QCOMPARE(texts(control<QTreeWidget>(editor, "lvAdded")), QStringList{"CENTRAL SUPPLY"});
                QTest::keyClick(control<QPushButton>(editor, "cmdAdd"), Qt::Key_Escape);
            });
            main->menuAction(QStringLiteral("mnuUserSettings"))->trigger();
        }
        QVERIFY(!editor->isVisible());
        QCOMPARE(db.scalar(QStringLiteral("SELECT LocationID FROM tbInvUserLocation WHERE UserID = 'ADMIN'")).toString(),
                 location);
        purchasinguser::activate(main.get());

        // 5.: "Update Product Table ( Location )": the product kept at the
        // location (a requisition asks only for the products its location keeps).
        {
            EditorDriver s{"frmBuildProductDept"};
            QVERIFY(asuser::runFromMenu(*main, "mnuDeptProductTable") && s.find());
            auto *where = s.child<QComboBox>(QStringLiteral("cboLocation"));
            QCOMPARE(where->count(), 1);
            where->setFocus();
            QTest::keyClicks(where, QStringLiteral("central supply"));
            QTest::keyClick(where, Qt::Key_Tab);
            QCOMPARE(where->currentText().toUpper(), QStringLiteral("CENTRAL SUPPLY"));
            QCOMPARE(s.column(0), QStringList{});
            s.clickNew();  // "&Add"
            QCOMPARE(s.tabs()->currentIndex(), 1);
            asuser::typeAndLeave(s.box(QStringLiteral("txtCode")), itemId);
            QCOMPARE(s.box(QStringLiteral("txtProductName"))->text(), QStringLiteral("PARACETAMOL"));
            s.clickSave();
            QCOMPARE(s.column(0), QStringList{itemId});
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT LocationID FROM tbInvent WHERE ItemID = ?"), {itemId}).toString(), location);
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('|')));

        // 6.: "Purchase Requisition": "&New", the location, the product, a quantity, Save.
        purchasinguser::openFromMenu(*main, QStringLiteral("mnuPr"));
        auto *list = static_cast<DocumentList *>(inv::form(QStringLiteral("frmRIVHeader")));
        QVERIFY(list->isVisible());
        auto *entry = static_cast<frmRIVDetails *>(inv::form(QStringLiteral("frmRIVDetails")));
        {
            const auto entered = testmodal::whenShown(entry, [entry, itemId] {
                auto *where = control<QComboBox>(entry, "cboLocation");
                QCOMPARE(where->count(), 1);
                where->setFocus();
                QTest::keyClicks(where, QStringLiteral("central"));
                QTest::keyClick(where, Qt::Key_Tab);
                // The only product the location keeps: taken without the pick list.
                GridEntry *g = entry->grid();
                gridtyping::typeIntoCell(g, 1, rivcol::ItemCode, itemId);
                QCOMPARE(g->TextMatrix(1, rivcol::ItemCode), itemId);
                QTest::keyClicks(g, QStringLiteral("6"));
                QTest::keyClick(g, Qt::Key_Return);
                QTest::keyClick(entry, Qt::Key_S, Qt::AltModifier);
            });
            list->button(0)->click();
        }
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('|')));
        QVERIFY(!entry->isVisible());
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
