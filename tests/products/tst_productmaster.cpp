// The product master editor as a person uses it, on both engines: the
// listing and its search, the modes of the two tabs, a product shown with
// its linked records, the barcode picture, the field checks, look-ups and
// the Medicare and DOH rules of the edit tab.

#include "app/modInventory.h"
#include "common/editordriver.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"
#include "products/frmBuildProduct.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>

using namespace inv;

namespace {

// Five products, two classes (drug "D", supply "N"), a unit, a group type,
// a supplier, a generic without a therapeutic class.
void seed(Db &db)
{
    // lookups() counts on exactly these two suppliers: the full list shows 2, while the typed code
    // "1" matches MERIDIAN alone.
    testdb::insertRow(db, "tbInvSupplier", {{"SupplierID", "1"}, {"SupplierName", "MERIDIAN"}, {"Status", "A"}});
    testdb::insertRow(db, "tbInvSupplier", {{"SupplierID", "2"}, {"SupplierName", "MERCURY"}, {"Status", "A"}});
    // The types "D" and "N" are what dohLock() switches between: the DOH code can be typed under
    // DRUGS and not under SUPPLIES.
    testdb::insertRow(db, "tbInvClassification",
                      {{"ItemClassificationID", "1"}, {"ItemClassificationName", "DRUGS"}, {"Status", "A"}, {"ClassificationType", "D"}});
    testdb::insertRow(db, "tbInvClassification",
                      {{"ItemClassificationID", "2"}, {"ItemClassificationName", "SUPPLIES"}, {"Status", "A"}, {"ClassificationType", "N"}});
    testdb::insertRow(db, "tbInvUnitOfMeasure", {{"UnitOfMeasureID", 5}, {"UnitOfMeasure", "BOX"}, {"Status", "A"}});
    testdb::insertRow(db, "tbInvGroupType", {{"GroupCode", 3}, {"GroupDescription", "ORAL"}, {"Status", "A"}});
    // Inactive on purpose. The category list does not offer it, yet product 1 refers to it, so
    // showProduct() can check that its name still appears.
    testdb::insertRow(db, "tbInvCategory", {{"CategoryID", "1"}, {"Category", "RETIRED CAT"}, {"Active", "I"}});
    // No class "X" is seeded, which leaves the generic class of product 1 empty while its generic
    // name is found.
    testdb::insertRow(db, "tbforGeneric", {{"GenericID", "G1"}, {"GenericName", "AMOXICILLIN"}, {"ClassificationID", "X"}});
    // Takes the map by value, so it can fill in the shared fields without touching the caller's.
    // Packing falls back to 1 only when the map lacks it: product 1 keeps its 100, the others get
    // 1.
    auto product = [&](const char *id, const char *name, QVariantMap more) {
        more.insert("ItemID", id);
        more.insert("ItemName", name);
        more.insert("ItemDesc", "500MG");
        more.insert("Packing", more.value("Packing", 1));
        testdb::insertRow(db, "tbInvMaster", more);
    };
    // The discount amount is 0 and the percentage 10, so the screen should choose the percent
    // option and show 10. Item class "X" belongs to no tagging option, so none may be ticked.
    product("1", "AMOXIL", {{"SupplierID", "1"}, {"ItemClassificationID", "1"}, {"barcode", "4800016644290"},
                            {"UnitOfMeasureID", 5}, {"GenericID", "G1"}, {"MedicareType", "3"},
                            {"MedicareCategory", "B"}, {"ListCost", 12.5}, {"MarkupIn", 20}, {"MarkupOut", 30},
                            {"Packing", 100}, {"MacDiscAmount", 0}, {"MacDiscPercent", 10}, {"ItemClass", "X"},
                            {"Indication", "INFECTIONS"}, {"ItemCategory", "1"}});
    // The name carries an apostrophe, % and _ for the search rows. Item class "E" and non-Medicare
    // type "2" tick the first tagging option and optMT[1], which showProduct() expects a new
    // product to keep.
    product("2", "AMOX'S 50%_MIX", {{"MedicareType", "N"}, {"NM_MedicareType", "2"}, {"ItemClass", "E"}});
    // Unit 0 and group 0 stand for none: showProduct() expects empty boxes, not a 0.
    product("3", "BANDAGE", {{"ItemClassificationID", "2"}, {"UnitOfMeasureID", 0}, {"GroupCode", 0}});
    // The one inactive product. Its name also starts with AMOX, so a prefix search that forgot the
    // status would list it.
    product("4", "AMOXICLAV", {{"ItemStatus", 1}});
    // The only partner product, and the only one with a group type above 0. showFailures() drops
    // the group type table and then shows this product to make its load fail.
    product("5", "ZINC", {{"IsTavrosa", 1}, {"GroupCode", 3}});
}

// The driver opens the form by its name, and form() casts without a check. The cast holds only
// while that name and the class in it agree, and only once the driver has opened the form.
struct Screen {
    EditorDriver e{"frmBuildProduct"};
    frmBuildProduct *form() const { return static_cast<frmBuildProduct *>(e.form); }
};

// The default for openScreen(). A test of a missing right passes its own list, as listCostRight()
// does without isMasterLC.
const QStringList AllRights{"isMasterIPM", "isMasterOPM", "isMasterLC", "isMasterAC", "isMasterPacking"};

// Signs in, sets the site and the rights, then opens the form, so the form starts with both in
// place. Returns false when the sign-in or the opening fails. A name in rights must be one that
// Rights already holds, because the result of find is dereferenced at once.
bool openScreen(Db &db, Screen &s, const QStringList &rights = AllRights, const QString &site = {})
{
    if (!signedin::signInTestUser(db))
        return false;
    modInventory::ClientName = site;
    for (const QString &r : rights)
        *modInventory::Rights.find(r) = true;
    return s.e.open(db);
}

// The codes in the order of the rows, so comparing with a list checks the sorting as well as the
// selection.
QStringList listedCodes(const Screen &s) { return s.e.column(0); }

// Leaves `box` for the brand name box, a field without a check; true when
// the focus moved.
bool leave(QWidget *box)
{
    QApplication::setActiveWindow(box->window());  // as it is again after a dialog
    box->setFocus();
    // The box must really hold the focus before it is moved, since losing the focus is what starts
    // a field's check. The second settle lets that check finish, including any step that puts the
    // focus back.
    testwait::settle();
    box->window()->findChild<QLineEdit *>(QStringLiteral("txtBrandName"))->setFocus(Qt::TabFocusReason);
    testwait::settle();
    // A check that refuses the value returns the focus to the box, so "still focused" means
    // refused.
    return !box->hasFocus();
}

}  // namespace

class TestProductMaster : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        // includeInMaster() changes this global while its screen is open, and a failed check
        // returns from a test early. Resetting it here rather than at the end of a test covers
        // both.
        modInventory::ClientName.clear();
        signedin::signOut();
    }

    // The listing's (inactive, sort, search) to its rows; the search text is
    // bound, so apostrophes, % and _ are only text; a scanned barcode lists
    // its product by code.
    void listing_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("inactive");
        QTest::addColumn<bool>("byCode");
        QTest::addColumn<QString>("typed");
        // Empty means that the search box keeps what was typed; otherwise it is the text that the
        // box must hold after the search.
        QTest::addColumn<QString>("searchAfter");
        QTest::addColumn<QStringList>("listed");
        for (const QString &engine : testdb::engines()) {
            // Product 4 is missing because it is inactive. By name, AMOX'S (2) comes before AMOXIL
            // (1), so the order differs from the one by code in the next row.
            testdb::newEngineRow(engine, "all by name") << false << false << "" << "" << QStringList{"2", "1", "3", "5"};
            testdb::newEngineRow(engine, "all by code") << false << true << "" << "" << QStringList{"1", "2", "3", "5"};
            testdb::newEngineRow(engine, "prefix, any case") << false << false << "amox" << "" << QStringList{"2", "1"};
            testdb::newEngineRow(engine, "inactive") << true << false << "" << "" << QStringList{"4"};
            testdb::newEngineRow(engine, "apostrophe, % and _ as text") << false << false << "AMOX'S 50%_" << "" << QStringList{"2"};
            // The sort is by name here and no name starts with 3, so the row can only come from a
            // match on the code.
            testdb::newEngineRow(engine, "exact code") << false << false << "3" << "3" << QStringList{"3"};
            // The box ends up with the product's code 1 in place of the 13 digits that were
            // scanned.
            testdb::newEngineRow(engine, "scanned barcode") << false << false << "4800016644290" << "1" << QStringList{"1"};
            testdb::newEngineRow(engine, "nothing found") << false << false << "Q" << "Q" << QStringList{};
        }
    }
    void listing()
    {
        QFETCH(bool, inactive);
        QFETCH(bool, byCode);
        QFETCH(QString, typed);
        QFETCH(QString, searchAfter);
        QFETCH(QStringList, listed);
        TESTDB_OPEN(db);
        seed(db);
        testdb::MessageLog messages;
        Screen s;
        QVERIFY(openScreen(db, s));
        // The sort and the inactive box are set before the search, so the search has to respect
        // both.
        s.e.option(byCode ? "optSorting_0" : "optSorting_1")->click();
        if (inactive)
            s.e.check("chkActive")->click();
        // With no text no search is run at all, and the rows checked are those of the plain
        // listing.
        if (!typed.isEmpty())
            s.e.searchFor(typed);
        QCOMPARE(s.e.box("txtSearch")->text(), searchAfter.isEmpty() ? typed : searchAfter);
        QCOMPARE(listedCodes(s), listed);
        // An empty listing disables the grid, so no row can be picked from it.
        QCOMPARE(s.e.grid()->isEnabled(), !listed.isEmpty());
        QCOMPARE(messages.texts(), QStringList{});
    }

    // A search typed with an apostrophe: the key rules are off on the list
    // tab, so the text reaches the listing as typed.
    void apostropheInSearch_data() { testdb::addEngineRows(); }
    void apostropheInSearch()
    {
        TESTDB_OPEN(db);
        seed(db);
        Screen s;
        QVERIFY(openScreen(db, s));
        s.e.box("txtSearch")->setText("amox's");
        // Lower case also has to match: "amox's" finds AMOX'S 50%_MIX and leaves out AMOXIL, which
        // has no apostrophe.
        QTest::keyClick(s.e.box("txtSearch"), Qt::Key_Return);
        QCOMPARE(listedCodes(s), QStringList{"2"});
    }

    // At QANDRILO the list leaves the partner filter off (its box stays
    // unticked): every active product shows, as elsewhere.
    void partnerListing_data() { testdb::addEngineRows(); }
    void partnerListing()
    {
        TESTDB_OPEN(db);
        seed(db);
        // The expected codes are read from the database, so each engine's own sort order applies
        // to both sides. A Null status counts as active, as it does for the seeded products that
        // set none.
        QStringList active;
        for (const Row &r : db.query("SELECT ItemID FROM tbInvMaster WHERE ItemStatus <> 1 OR ItemStatus IS NULL "
                                     "ORDER BY ItemName, ItemDesc, ItemID"))
            active << r.text("ItemID");
        // The partner filter would leave one product, ZINC. With more than one active product
        // expected, a filtered list cannot pass the comparison below.
        QVERIFY(active.size() > 1);
        Screen s;
        QVERIFY(openScreen(db, s, AllRights, "QANDRILO"));
        QCOMPARE(listedCodes(s), active);
        // The procedure itself: partner 1 lists only the partner's products.
        QCOMPARE(callProcedure(db, "sp_Inv_ItemMaster_withTavrosa", {0, 0, 1, ""}).size(), 1);
    }

    // Refresh after a search lists everything while the box keeps the text;
    // a search finding nothing keeps Edit on the product chosen last; back on
    // the list with no rows, only New opens (a blank product).
    void listModes_data() { testdb::addEngineRows(); }
    void listModes()
    {
        TESTDB_OPEN(db);
        seed(db);
        testdb::MessageLog messages;
        Screen s;
        QVERIFY(openScreen(db, s));
        s.e.searchFor("BAND");
        QCOMPARE(listedCodes(s), QStringList{"3"});
        s.e.clickRefresh();
        QCOMPARE(s.e.box("txtSearch")->text(), QStringLiteral("BAND"));
        // All four active products are back although the box still says BAND: refreshing does not
        // apply the text in the box.
        QCOMPARE(listedCodes(s).size(), 4);

        // Chosen before the search that finds nothing, since this is the product that Edit must
        // still open once the grid is empty.
        s.e.selectCode("2");
        s.e.searchFor("QQ");
        QVERIFY(!s.e.grid()->isEnabled());
        QVERIFY(s.e.button("cmdOptions_1")->isEnabled());
        s.e.clickEdit();
        QCOMPARE(s.e.tabs()->currentIndex(), 1);
        QCOMPARE(s.e.box("txtCode")->text(), QStringLiteral("2"));

        s.e.clickCancel();
        QCOMPARE(s.e.tabs()->currentIndex(), 0);
        // Edit was still enabled right after the empty search. It goes off only on the return from
        // the edit tab, so the two moments are checked separately.
        for (const char *b : {"cmdOptions_1", "cmdOptions_2", "cmdOptions_3"})
            QVERIFY2(!s.e.button(b)->isEnabled(), b);
        QVERIFY(!s.e.grid()->isEnabled());
        QVERIFY(!s.e.tabs()->isTabEnabled(1));
        s.e.clickNew();
        // "New" and an empty name show that product 2, opened a moment ago, is not brought up
        // again.
        QCOMPARE(s.e.box("txtCode")->text(), QStringLiteral("New"));
        QCOMPARE(s.e.box("txtProductName")->text(), QString());
        QCOMPARE(messages.texts(), QStringList{});
    }

    // Cancel from a field holding an invalid value returns to the list
    // without the field's complaint.
    void cancelSkipsCheck_data() { testdb::addEngineRows(); }
    void cancelSkipsCheck()
    {
        TESTDB_OPEN(db);
        seed(db);
        testdb::MessageLog messages;
        Screen s;
        QVERIFY(openScreen(db, s));
        s.e.clickNew();
        QLineEdit *cost = s.form()->txtListCost;
        // The field has to hold the focus, otherwise the click on Cancel would not take it away
        // and the check would never be at stake.
        cost->setFocus();
        cost->setText("abc");
        // A simulated mouse click can move the focus as a person's would, which
        // QPushButton::click() does not do. The cost box would thus be left holding "abc", which
        // fieldChecks() shows to be refused elsewhere.
        QTest::mouseClick(s.e.button("cmdCancel"), Qt::LeftButton);
        QCOMPARE(s.e.tabs()->currentIndex(), 0);
        QCOMPARE(messages.texts(), QStringList{});
    }

    // The Medicare boxes and options a stored product shows, also right
    // after a product of the other kind.
    void medicare_data()
    {
        QTest::addColumn<QString>("engine");
        // The code of a product to show first, or empty for none. It reveals leftovers from one
        // product in the next.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<bool>("medicare");
        QTest::addColumn<bool>("nonMedicare");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("category");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "OT supplies") << "" << QVariantMap{{"MedicareType", "3"}, {"MedicareCategory", "B"}} << true << false << "3" << "B";
            // A MedicareType of "N" hands over to NM_MedicareType, so the type expected from the
            // form is the "2" of the second column.
            testdb::newEngineRow(engine, "non-Medicare PH") << "" << QVariantMap{{"MedicareType", "N"}, {"NM_MedicareType", "2"}} << false << true << "2" << "";
            // With neither column set both boxes stay unticked and the type reads "N", unlike a
            // new product, for which medicareRules() expects an empty type.
            testdb::newEngineRow(engine, "both empty") << "" << QVariantMap{} << false << false << "N" << "";
            // Product 2 ticks the non-Medicare box, which disables the other one. Showing a
            // Medicare product next has to enable that box again before it can count as ticked and
            // usable.
            testdb::newEngineRow(engine, "Medicare after non-Medicare") << "2" << QVariantMap{{"MedicareType", "1"}} << true << false << "1" << "";
        }
    }
    void medicare()
    {
        QFETCH(QString, before);
        QFETCH(QVariantMap, stored);
        QFETCH(bool, medicare);
        QFETCH(bool, nonMedicare);
        QFETCH(QString, type);
        QFETCH(QString, category);
        TESTDB_OPEN(db);
        seed(db);
        // QFETCH made a local copy, so these additions stay within this run. Code 9 is not used by
        // seed().
        stored.insert("ItemID", "9");
        stored.insert("ItemName", "SHOWN");
        testdb::insertRow(db, "tbInvMaster", stored);
        testdb::MessageLog messages;
        Screen s;
        QVERIFY(openScreen(db, s));
        frmBuildProduct *f = s.form();
        // New opens the edit tab; ShowProduct() is then called directly, without choosing a row in
        // the list.
        s.e.clickNew();
        if (!before.isEmpty())
            f->ShowProduct(before);
        f->ShowProduct("9");
        QCOMPARE(f->chkMedicare->isChecked(), medicare);
        QCOMPARE(f->chkNonMedicare->isChecked(), nonMedicare);
        // Each box is disabled exactly when the other is ticked, so with neither ticked both stay
        // enabled.
        QCOMPARE(f->chkNonMedicare->isEnabled(), !medicare);
        QCOMPARE(f->chkMedicare->isEnabled(), !nonMedicare);
        QCOMPARE(f->GetMedicareType(), type);
        QCOMPARE(f->GetMedicareCategory(), category);
        QCOMPARE(f->fraOT->isEnabled(), type == "3");
        QCOMPARE(messages.texts(), QStringList{});
    }

    // A product's fields, the kept values, the linked records' names; a new
    // product's defaults and what it keeps from the one shown before.
    void showProduct_data() { testdb::addEngineRows(); }
    void showProduct()
    {
        TESTDB_OPEN(db);
        seed(db);
        testdb::MessageLog messages;
        Screen s;
        QVERIFY(openScreen(db, s));
        frmBuildProduct *f = s.form();
        s.e.clickNew();
        f->ShowProduct("1");
        QCOMPARE(s.e.box("txtCode")->text(), QStringLiteral("1"));
        QCOMPARE(f->txtSupplierName->text(), QStringLiteral("MERIDIAN"));
        QCOMPARE(f->txtUOMCode->text(), QStringLiteral("5"));
        QCOMPARE(f->txtUOMDesc->text(), QStringLiteral("BOX"));
        QCOMPARE(f->cboClass->currentText(), QStringLiteral("DRUGS"));
        QCOMPARE(f->cboCategory->currentText(), QStringLiteral("RETIRED CAT"));  // a name the list lacks
        QCOMPARE(f->txtGenericName->text(), QStringLiteral("AMOXICILLIN"));
        QCOMPARE(f->txtGenericClass->text(), QString());                    // a generic without a class
        QCOMPARE(f->txtListCost->text(), QStringLiteral("12.5"));
        QCOMPARE(f->txtPacking->text(), QStringLiteral("100"));
        // Follows from the stored pair: amount 0 and percentage 10 give the percent option with 10
        // in the value box.
        QVERIFY(f->optPercent->isChecked());
        QCOMPARE(f->txtValue->text(), QStringLiteral("10"));
        QCOMPARE(f->drawnBarcode().text, QStringLiteral("4800016644290"));
        // The Old fields hold the numbers as loaded. They must match the record just shown, and
        // they go to 0, 0, 0 and 1 for a new product.
        QCOMPARE(QList<double>({f->OldListCost, f->OldMarkupIn, f->OldMarkupOut, f->OldPacking}),
                 QList<double>({12.5, 20, 30, 100}));
        for (QRadioButton *o : f->optTagging)
            QVERIFY(!o->isChecked());                                       // tag "X"
        QCOMPARE(f->contractDateText(), QStringLiteral("  /  /    "));
        QCOMPARE(f->txtDrugInfo[0]->text(), QStringLiteral("INFECTIONS"));

        f->ShowProduct("3");
        QCOMPARE(f->txtUOMCode->text(), QString());                         // unit 0
        QCOMPARE(f->txtGroupCode->text(), QString());                       // group 0

        // New: defaults, and the account code, tagging and options kept.
        f->ShowProduct("2");
        f->txtGLCode->setText("GL-7");
        // An empty code asks for a new product. Product 2 was shown just before it, so whatever
        // remains afterwards comes from product 2 or from the GL-7 typed over it.
        f->ShowProduct("");
        QCOMPARE(s.e.box("txtCode")->text(), QStringLiteral("New"));
        QCOMPARE(f->txtPacking->text(), QStringLiteral("1"));
        for (QLineEdit *b : {f->txtMarkupIn, f->txtMarkupOut, f->txtListCost, f->txtAverageCost, f->txtDownTime, f->txtQty, f->txtValue})
            QCOMPARE(b->text(), QStringLiteral("0"));
        QCOMPARE(f->txtGLCode->text(), QStringLiteral("GL-7"));
        // Kept from product 2: its item class "E" ticked the first tagging option, and its
        // non-Medicare type "2" ticked optMT[1].
        QVERIFY(f->optTagging[0]->isChecked());
        QVERIFY(f->optMT[1]->isChecked());
        QCOMPARE(f->dtpExpiry->date(), QDate::currentDate());
        // The Medicare options stay, but the two boxes above them are cleared, so a new product
        // belongs to neither kind until one is ticked.
        QVERIFY(!f->chkMedicare->isChecked() && !f->chkNonMedicare->isChecked());
        QCOMPARE(QList<double>({f->OldListCost, f->OldMarkupIn, f->OldMarkupOut, f->OldPacking}),
                 QList<double>({0, 0, 0, 1}));
        QCOMPARE(messages.texts(), QStringList{});
    }

    // A code without a product: the message, nothing changed. A linked
    // record that fails to load: the tab cleared and Save disabled, so the
    // new code never stands over the previous product's fields.
    void showFailures_data() { testdb::addEngineRows(); }
    void showFailures()
    {
        TESTDB_OPEN(db);
        seed(db);
        testdb::MessageLog messages;
        Screen s;
        QVERIFY(openScreen(db, s));
        frmBuildProduct *f = s.form();
        s.e.clickNew();
        f->ShowProduct("1");
        f->ShowProduct("77");
        // The supplier and OldListCost are checked after this too, because a code that is not
        // found must leave both the boxes and the kept values of product 1 alone.
        QCOMPARE(messages.texts(), QStringList{"Error Loading Record..."});
        QCOMPARE(s.e.box("txtCode")->text(), QStringLiteral("1"));
        QCOMPARE(f->txtSupplierName->text(), QStringLiteral("MERIDIAN"));
        QCOMPARE(f->OldListCost, 12.5);

        // Makes one linked record fail while the product itself still loads: product 5 has group
        // code 3 and so needs this table.
        db.exec("DROP TABLE tbInvGroupType");
        messages.shown.clear();
        f->ShowProduct("5");
        // Only the number of messages is checked, since the wording of a database error differs
        // between engines.
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(s.e.box("txtCode")->text(), QString());
        QCOMPARE(f->txtProductName->text(), QString());
        QCOMPARE(f->txtSupplierName->text(), QString());
        QVERIFY(!s.e.button("cmdSave")->isEnabled());
        // Product 1 has no group code, so it loads without the dropped table. A good load must
        // enable Save again, or one failure would lock the screen until it is reopened.
        f->ShowProduct("1");
        QVERIFY(s.e.button("cmdSave")->isEnabled());
    }

    // At YEP the master report flag is read with the product; elsewhere it keeps.
    void includeInMaster_data() { testdb::addEngineRows(); }
    void includeInMaster()
    {
        TESTDB_OPEN(db);
        seed(db);
        // Written straight to the table for product 1 alone; product 2 stays Null for the last
        // step.
        db.exec("UPDATE tbInvMaster SET IncludeInMasterRpt = 1 WHERE ItemID = '1'");
        Screen s;
        QVERIFY(openScreen(db, s));
        frmBuildProduct *f = s.form();
        s.e.clickNew();
        f->ShowProduct("1");
        QVERIFY(!f->chkIncludeInMaster->isChecked());
        // Changed while the form is open, so the site has to be looked at each time a product is
        // shown and not just once at opening.
        modInventory::ClientName = QStringLiteral("YEP");
        f->ShowProduct("1");
        QVERIFY(f->chkIncludeInMaster->isChecked());
        // Null has to clear the tick that product 1 left behind, not merely leave the box as it
        // was.
        f->ShowProduct("2");  // Null
        QVERIFY(!f->chkIncludeInMaster->isChecked());
    }

    // The barcode: (text) to (symbology, text drawn, file written).
    void barcode_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("text");
        // The symbology compared as a number. As the row names show, 5 characters give Code 39 as
        // 0, 13 digits give EAN-13 as 14, and 14 characters give Code 128 as 5.
        QTest::addColumn<int>("symbology");
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<bool>("file");
        // One engine is enough, as the picture depends on the text in the box and not on stored
        // data.
        const QString engine = QStringLiteral("sqlite");
        // Too short to draw: the picture shows "0" instead of the text, and no file is written.
        testdb::newEngineRow(engine, "1 character") << "7" << 0 << "0" << false;
        testdb::newEngineRow(engine, "5: Code 39") << "AB123" << 0 << "AB123" << true;
        testdb::newEngineRow(engine, "13: EAN-13") << "4800016644290" << 14 << "4800016644290" << true;
        testdb::newEngineRow(engine, "14: Code 128") << "48000166442901" << 5 << "48000166442901" << true;
        // EAN-13 takes digits only, so the A sends a text of the right length to Code 128.
        testdb::newEngineRow(engine, "13 with letters: Code 128") << "48000A6644290" << 5 << "48000A6644290" << true;
    }
    void barcode()
    {
        QFETCH(QString, text);
        QFETCH(int, symbology);
        QFETCH(QString, drawn);
        QFETCH(bool, file);
        TESTDB_OPEN(db);
        Screen s;
        QVERIFY(openScreen(db, s));
        s.e.clickNew();
        // Removed after New and before the text is set, so a file found below can only come from
        // this text.
        QFile::remove(frmBuildProduct::barcodeFilePath());
        // Setting the text is enough to redraw; the box need not be left first.
        s.form()->txtBarCode->setText(text);
        QCOMPARE(int(s.form()->drawnBarcode().symbology), symbology);
        QCOMPARE(s.form()->drawnBarcode().text, drawn);
        QCOMPARE(s.form()->drawnBarcode().fileWritten, file);
        QCOMPARE(QFile::exists(frmBuildProduct::barcodeFilePath()), file);
        // There is a picture even in the one-character row, where no file is written.
        QVERIFY(!s.form()->barcode->pixmap().isNull());
    }

    // Leaving a box: (box, text) to (text after, message, focus kept).
    void fieldChecks_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message");
        // True when the check refuses the value and holds the focus in the box; the typed text
        // then stays as it was.
        QTest::addColumn<bool>("kept");
        const QString e = QStringLiteral("sqlite");
        testdb::newEngineRow(e, "cost empty") << "txtListCost" << "" << "" << "Invalid entry..." << true;
        testdb::newEngineRow(e, "cost 12.5") << "txtListCost" << "12.5" << "12.50000" << "" << false;
        // A negative cost is replaced without a message and shows as a bare 0, not as 0.00000. A
        // negative down time, by contrast, shows as 0.00, so the formats cannot be shared.
        testdb::newEngineRow(e, "cost -2") << "txtListCost" << "-2" << "0" << "" << false;
        testdb::newEngineRow(e, "cost letters") << "txtListCost" << "ABC" << "ABC" << "Invalid entry..." << true;
        testdb::newEngineRow(e, "markup in") << "txtMarkupIn" << "X" << "X" << "Invalid In-patient Markup..." << true;
        testdb::newEngineRow(e, "markup out 5") << "txtMarkupOut" << "5" << "5.00000" << "" << false;
        testdb::newEngineRow(e, "markup out blank") << "txtMarkupOut" << " " << " " << "Invalid Out-patient Markup..." << true;
        // A negative packing turns into 1, yet a typed 0 stays 0 in the next row: only values
        // below zero are replaced.
        testdb::newEngineRow(e, "packing -3") << "txtPacking" << "-3" << "1" << "" << false;
        testdb::newEngineRow(e, "packing 0") << "txtPacking" << "0" << "0" << "" << false;
        testdb::newEngineRow(e, "packing 2.4") << "txtPacking" << "2.4" << "2" << "" << false;
        testdb::newEngineRow(e, "packing 40000") << "txtPacking" << "40000" << "40000" << "Invalid Packing..." << true;
        testdb::newEngineRow(e, "down time -1") << "txtDownTime" << "-1" << "0.00" << "" << false;
        testdb::newEngineRow(e, "down time 1.5") << "txtDownTime" << "1.5" << "1.50" << "" << false;
        // An empty discount passes while an empty cost is refused. Spaces do not count as empty
        // here: the next row expects them to be refused.
        testdb::newEngineRow(e, "discount empty") << "txtValue" << "" << "" << "" << false;
        testdb::newEngineRow(e, "discount spaces") << "txtValue" << "   " << "   " << "Invalid Discount Rate/Amount." << true;
        testdb::newEngineRow(e, "discount 7") << "txtValue" << "7" << "7.00" << "" << false;
    }
    void fieldChecks()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(QString, message);
        QFETCH(bool, kept);
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        Screen s;
        QVERIFY(openScreen(db, s));
        s.e.clickNew();
        QLineEdit *b = s.e.box(box);
        b->setFocus();
        b->setText(typed);
        // leave() returns true when the focus moved on, hence the negation for "kept".
        QCOMPARE(!leave(b), kept);
        QCOMPARE(b->text(), after);
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    }

    // The discount expiry only warns: the focus moves on.
    void expiryWarning_data() { testdb::addEngineRows(); }
    void expiryWarning()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        Screen s;
        QVERIFY(openScreen(db, s));
        s.e.clickNew();
        // Today is the boundary: the date must be later than today, so today itself already brings
        // the warning.
        s.form()->dtpExpiry->setDate(QDate::currentDate());
        QVERIFY(leave(s.form()->dtpExpiry));
        QCOMPARE(messages.texts(), QStringList{"Discount Expiry Date must be later than today."});
    }

    // Another product's barcode is refused, for a new product too; the
    // product's own passes; the emptied box then passes.
    void barcodeTaken_data() { testdb::addEngineRows(); }
    void barcodeTaken()
    {
        TESTDB_OPEN(db);
        seed(db);
        testdb::MessageLog messages;
        Screen s;
        QVERIFY(openScreen(db, s));
        frmBuildProduct *f = s.form();
        s.e.clickNew();
        // The empty code is a new product, which has no code of its own to compare with the
        // barcode's owner; "2" is a stored one.
        for (const char *product : {"", "2"}) {
            f->ShowProduct(product);
            f->txtBarCode->setFocus();
            f->txtBarCode->setText("4800016644290");
            // The refusal keeps the focus, empties the box and redraws the picture as "0". That
            // empty box is what lets the second leave() below succeed.
            QVERIFY(!leave(f->txtBarCode));
            QCOMPARE(f->txtBarCode->text(), QString());
            QCOMPARE(f->drawnBarcode().text, QStringLiteral("0"));
            QVERIFY(leave(f->txtBarCode));
        }
        // One message for each of the two rounds, so leaving the emptied box added none. The text
        // names the owner by code, name and description.
        QCOMPARE(messages.texts(), QStringList(2, "Barcode already assigned to (1) AMOXIL 500MG."));
        // The barcode now belongs to the product shown, so the search for another owner must leave
        // the product itself out.
        f->ShowProduct("1");
        QVERIFY(leave(f->txtBarCode));
    }

    // The look-ups: a blank box clears the name unseen; "..." lists all even
    // with a code typed, a cancel keeps the focus; a unit comes back as 5.
    void lookups_data() { testdb::addEngineRows(); }
    void lookups()
    {
        TESTDB_OPEN(db);
        seed(db);
        testdb::MessageLog messages;
        Screen s;
        QVERIFY(openScreen(db, s));
        frmBuildProduct *f = s.form();
        s.e.clickNew();
        f->ShowProduct("1");
        f->txtSupplierCode->clear();
        QVERIFY(leave(f->txtSupplierCode));
        QCOMPARE(f->txtSupplierName->text(), QString());

        QWidget *lookup = inv::form(QStringLiteral("frmLookup"));
        // Starts at a value that no listing gives, so the comparison with 2 also fails if the
        // look-up never appears.
        int listed = -1;
        {
            // The reaction is set up before the click on "...", because the look-up is modal and
            // needs closing from inside that click.
            auto cancelled = testmodal::whenShown(lookup, [&] {
                // One is taken off for the grid's heading row.
                listed = lookup->findChild<ListGrid *>(QStringLiteral("grdLookup"))->rows() - 1;
                lookup->findChild<QPushButton *>(QStringLiteral("cmdOptions_0"))->click();
            });
            f->txtSupplierCode->setText("1");
            f->cmdSearch[0]->click();
        }
        // Both suppliers are listed although "1" stands in the box. Leaving the box with the same
        // "1" further down does narrow the search, to MERIDIAN.
        QCOMPARE(listed, 2);
        QCOMPARE(f->focusWidget(), f->txtSupplierCode);
        QCOMPARE(f->txtSupplierCode->text(), QStringLiteral("1"));
        QVERIFY(!f->blnSearch);
        QVERIFY(leave(f->txtSupplierCode));  // the typed code again: a single match
        QCOMPARE(f->txtSupplierName->text(), QStringLiteral("MERIDIAN"));

        // The start of the name is enough: "BO" matches BOX alone, and the box then takes the
        // unit's code 5 in place of the typed letters.
        f->txtUOMCode->setText("BO");
        QVERIFY(leave(f->txtUOMCode));
        QCOMPARE(f->txtUOMCode->text(), QStringLiteral("5"));
        QCOMPARE(f->txtUOMDesc->text(), QStringLiteral("BOX"));
        QCOMPARE(messages.texts(), QStringList{});
    }

    // The DOH item code takes typing only under a class of type "D"; a class
    // that matches none locks it.
    void dohLock_data() { testdb::addEngineRows(); }
    void dohLock()
    {
        TESTDB_OPEN(db);
        seed(db);
        Screen s;
        QVERIFY(openScreen(db, s));
        frmBuildProduct *f = s.form();
        s.e.clickNew();
        // The order matters, because the DOH box is not emptied between cases. SUPPLIES leaves it
        // empty, DRUGS lets "D1" in, and under the unknown class it keeps that "D1"; keys that got
        // through would be added to it as "D1D1".
        const struct {
            const char *cls;
            QString expected;
        } cases[] = {{"SUPPLIES", ""}, {"DRUGS", "D1"}, {"NO SUCH CLASS", "D1"}};
        for (const auto &c : cases) {
            f->cboClass->setEditText(QLatin1String(c.cls));
            f->txtDOHCode->setFocus();
            QTest::keyClicks(f->txtDOHCode, "D1");
            QVERIFY2(f->txtDOHCode->text() == c.expected, c.cls);
        }
        // Checks the lock itself as well, since the text alone could also read "D1" if the typing
        // had replaced it.
        QVERIFY(f->txtDOHCode->isReadOnly());
    }

    // Medicare boxes exclude each other; a non-Medicare OT is "Others";
    // RB after OT clears the category.
    void medicareRules_data() { testdb::addEngineRows(); }
    void medicareRules()
    {
        TESTDB_OPEN(db);
        Screen s;
        QVERIFY(openScreen(db, s));
        frmBuildProduct *f = s.form();
        s.e.clickNew();
        // Right after New no type is chosen yet, so the type is empty rather than "N".
        QVERIFY(f->GetMedicareType().isEmpty());
        f->chkMedicare->click();
        QVERIFY(!f->chkNonMedicare->isEnabled() && !f->chkNonMedicare->isChecked());
        // A second click unticks the box and must free both; otherwise a wrong first choice could
        // not be changed.
        f->chkMedicare->click();
        QVERIFY(f->chkNonMedicare->isEnabled() && f->chkMedicare->isEnabled());
        QVERIFY(!f->chkMedicare->isChecked() && !f->chkNonMedicare->isChecked());
        f->chkNonMedicare->click();
        QVERIFY(!f->chkMedicare->isEnabled());
        // The index of an option is not its type. optMT[3] gives "3", but optMT[0] gives "1", and
        // showProduct() sees type "2" in optMT[1].
        f->optMT[3]->click();
        QCOMPARE(f->GetMedicareType(), QStringLiteral("3"));
        QCOMPARE(f->GetMedicareCategory(), QStringLiteral("C"));
        // The category is set to "C" and its two options are locked, so under non-Medicare no
        // other category can be picked.
        QVERIFY(!f->optOT[0]->isEnabled() && !f->optOT[1]->isEnabled());
        f->optMT[0]->click();
        QCOMPARE(f->GetMedicareType(), QStringLiteral("1"));
        QCOMPARE(f->GetMedicareCategory(), QString());
        // Ticked and unticked again: the contract date must come back as the blank mask, not as
        // the date that the tick may have brought.
        f->chkWithContract->click();
        f->chkWithContract->click();
        QCOMPARE(f->contractDateText(), QStringLiteral("  /  /    "));
    }

    // "QTY ALLOWED" takes digits and letters in upper case only.
    void quantityKeys_data() { testdb::addEngineRows(); }
    void quantityKeys()
    {
        TESTDB_OPEN(db);
        Screen s;
        QVERIFY(openScreen(db, s));
        s.e.clickNew();
        QLineEdit *qty = s.form()->txtQty;
        qty->setFocus();
        // New puts a 0 in this box, which would otherwise stand in front of the typed keys.
        qty->clear();
        // Sent as key presses because the rule works on typing: "a" arrives as "A" and the point
        // is dropped.
        QTest::keyClicks(qty, "12a.");
        QCOMPARE(qty->text(), QStringLiteral("12A"));
    }

    // Without isMasterLC the list cost stays disabled after New and Edit.
    void listCostRight_data() { testdb::addEngineRows(); }
    void listCostRight()
    {
        TESTDB_OPEN(db);
        seed(db);
        Screen s;
        QVERIFY(openScreen(db, s, {"isMasterIPM", "isMasterOPM", "isMasterAC", "isMasterPacking"}));
        s.e.clickNew();
        QVERIFY(!s.form()->txtListCost->isEnabled());
        // The markup stays enabled, which shows that only the missing right closes its box and not
        // the whole tab.
        QVERIFY(s.form()->txtMarkupIn->isEnabled());
        // Edit is a second way into the tab and might enable the boxes anew, so the right is
        // checked again after it with a stored product.
        s.e.clickCancel();
        s.e.selectCode("1");
        s.e.clickEdit();
        QCOMPARE(s.e.box("txtCode")->text(), QStringLiteral("1"));
        QVERIFY(!s.form()->txtListCost->isEnabled());
        QVERIFY(s.form()->txtPacking->isEnabled());
    }
};

INV_TEST_MAIN(TestProductMaster)
#include "tst_productmaster.moc"
