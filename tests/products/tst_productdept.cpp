// The per-location product screen as a person uses it, on both engines: the
// location's list by sort, search and status with its colours and print; the
// edit tab showing a stored row or a new one, the typed code, the VAT box,
// the site variants and the rights. The entry boxes' checks are tested in
// tst_productdeptchecks, the save in tst_productdeptsave.

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/asuser.h"
#include "common/concurrent.h"
#include "common/editordriver.h"
#include "common/productdeptscreen.h"
#include "common/refusal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"
#include "products/productdept.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>

using namespace inv;
using namespace productdeptscreen;

class TestProductDept : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { signedin::signOut(); }

    // Sort, search and status filter; a search holds for one reading only.
    void list_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("inactive");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("refreshed");
        const QStringList byName{"00001", "00005", "00003", "00002"};
        for (const QString &engine : testdb::engines()) {
            // A Null status counts as active (00002); 00004 is inactive at the location.
            testdb::newEngineRow(engine, "code") << 0 << QString() << false << QStringList{"00001", "00002", "00003", "00005"}
                                                 << QStringList{"00001", "00002", "00003", "00005"};
            testdb::newEngineRow(engine, "description") << 1 << QString() << false << byName << byName;
            // Without a supplier (00003) or a class (00003) an item is not listed.
            testdb::newEngineRow(engine, "supplier") << 2 << QString() << false << QStringList{"00005", "00001", "00002"}
                                                     << QStringList{"00005", "00001", "00002"};
            testdb::newEngineRow(engine, "class") << 3 << QString() << false << QStringList{"00002", "00001", "00005"}
                                                  << QStringList{"00002", "00001", "00005"};
            testdb::newEngineRow(engine, "inactive") << 1 << QString() << true << QStringList{"00004"} << QStringList{"00004"};
            testdb::newEngineRow(engine, "lower-case name") << 1 << QStringLiteral("para") << false << QStringList{"00002"} << byName;
            testdb::newEngineRow(engine, "exact code") << 1 << QStringLiteral("00003") << false << QStringList{"00003"} << byName;
            testdb::newEngineRow(engine, "barcode") << 1 << QStringLiteral("4800002") << false << QStringList{"00002"} << byName;
            testdb::newEngineRow(engine, "supplier start") << 2 << QStringLiteral("mak") << false << QStringList{"00005"}
                                                           << QStringList{"00005", "00001", "00002"};
            testdb::newEngineRow(engine, "class start") << 3 << QStringLiteral("antib") << false << QStringList{"00001", "00005"}
                                                        << QStringList{"00002", "00001", "00005"};
            testdb::newEngineRow(engine, "code start") << 0 << QStringLiteral("0000") << false
                                                       << QStringList{"00001", "00002", "00003", "00005"}
                                                       << QStringList{"00001", "00002", "00003", "00005"};
            // Nothing listed: Refresh stays usable over the empty list and lists all again.
            testdb::newEngineRow(engine, "percent is text") << 1 << QStringLiteral("%") << false << QStringList{} << byName;
        }
    }
    void list()
    {
        QFETCH(int, sort);
        QFETCH(QString, search);
        QFETCH(bool, inactive);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, refreshed);
        TESTDB_OPEN(db);
        Screen s;
        QVERIFY(openScreen(db, s));
        QCOMPARE(s.location()->currentText(), QStringLiteral("PHARMACY"));
        s.option(QStringLiteral("optSorting_%1").arg(sort))->click();
        if (inactive)
            s.check(QStringLiteral("chkActive"))->click();
        if (!search.isEmpty())
            s.searchFor(search);
        QCOMPARE(s.column(0), listed);
        s.clickRefresh();
        QCOMPARE(s.column(0), refreshed);
    }
    // The columns with their headings and widths, the colours, the latest
    // order date across a year end, and a location that is refused.
    void columnsColoursAndLocation_data() { testdb::addEngineRows(); }
    void columnsColoursAndLocation()
    {
        TESTDB_OPEN(db);
        Screen s;
        QVERIFY(openScreen(db, s));
        const ListGrid *g = s.grid();
        QCOMPARE(g->cols(), 14);
        const QStringList headings{"Code", "Product Name", "Description", "Supplier", "In-Patient Markup",
                                   "Out-Patient Markup", "Status", "Packing", "List Cost", "Classification",
                                   "Active Master", "Stock Level", "On Hand", "Last Order Date"};
        const int widths[] = {1000, 3000, 2000, 3000, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 0, 0, 1500};
        for (int c = 0; c < 14; ++c) {
            QCOMPARE(g->text(0, c), headings[c]);
            QCOMPARE(g->columnWidth(c), twips(widths[c]));
        }
        QCOMPARE(s.column(0), (QStringList{"00001", "00005", "00003", "00002"}));
        QCOMPARE(s.column(8), (QStringList{"80.0000", "5.0000", "2.2500", "8.0000"}));
        QCOMPARE(s.column(13), (QStringList{"01/10/2025", "", "", ""}));
        QCOMPARE(s.column(6), (QStringList{"Active", "Active", "Active", "Active"}));
        // 00001 plain; 00005 inactive in the master and below its level: yellow;
        // 00003 inactive in the master only: red; 00002 below its level: yellow.
        QCOMPARE(rowColours(g, 1).size(), 1);
        QVERIFY(rowColours(g, 1).first() != Yellow.name() && rowColours(g, 1).first() != Red.name());
        QCOMPARE(rowColours(g, 2), QStringList{Yellow.name()});
        QCOMPARE(rowColours(g, 3), QStringList{Red.name()});
        QCOMPARE(rowColours(g, 4), QStringList{Yellow.name()});
        QVERIFY(s.form->findChild<QLabel *>(QStringLiteral("shpBelowStockLevel")));

        // A text that names no location keeps the rows; the edit tab goes back to the list.
        testdb::MessageLog log;
        s.location()->setEditText(QStringLiteral("NOWHERE"));
        QCOMPARE(s.column(0).size(), 4);
        s.clickNew();
        QCOMPARE(s.tabs()->currentIndex(), 0);
        s.clickRefresh();  // the key is empty: nothing is listed
        QCOMPARE(s.column(0), QStringList{});
        QCOMPARE(log.shown.size(), 0);
        // Typed letter by letter, a location is taken once its name is whole.
        s.location()->setFocus();
        s.location()->clearEditText();
        QTest::keyClicks(s.location(), QStringLiteral("WARD"));
        QCOMPARE(s.column(0), QStringList{"00001"});
        QCOMPARE(log.shown.size(), 0);
    }
    // Print from the main window's menu: the template, its values and the caption.
    void print_data() { testdb::addEngineRows(); }
    void print()
    {
        TESTDB_OPEN(db);
        seed(db);
        QVERIFY(signedin::signInTestUser(db));
        setUp();
        modInventory::Rights.isLocation = true;
        testdb::MessageLog log;
        frmInvMain main;
        main.show();
        main.RunCommand(QStringLiteral("mnuDeptProductTable"));
        Screen s;
        QVERIFY2(s.find(), qPrintable(log.texts().join(QLatin1Char('/'))));
        QCOMPARE(s.form->windowTitle(), QStringLiteral("Update Product Table ( Location )"));
        QCOMPARE(s.button(QStringLiteral("cmdOptions_0"))->text(), QStringLiteral("&Add"));
        s.option(QStringLiteral("optSorting_0"))->click();
        const EditorDriver::Printout printed = s.print(main.mdiArea());
        QVERIFY2(log.shown.isEmpty(), qPrintable(log.texts().join(QLatin1Char('/'))));
        QCOMPARE(printed.caption, QStringLiteral("Inventory Masterfile -PHARMACY"));
        QCOMPARE(printed.file, QStringLiteral("rptInventMasterByLocation.rpt"));
        for (const char *text : {"AMOXICILLIN", "BETADINE", "Location: PHARMACY", "96.0000"})
            QVERIFY2(printed.texts.contains(QLatin1String(text)), text);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE LogText = 'Open Master Location Entry'")).toInt(), 1);
        s.button(QStringLiteral("cmdOptions_4"))->click();
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE LogText = 'Close Master Location Entry'")).toInt(), 1);
    }
    // A stored row shown; its locked code box left without a question; the
    // VAT box of a stored row; a new row filled from the master.
    void storedAndNewRows_data() { testdb::addEngineRows(); }
    void storedAndNewRows()
    {
        TESTDB_OPEN(db);
        Screen s;
        QVERIFY(openScreen(db, s));
        testdb::MessageLog log;
        s.editCode(QStringLiteral("00001"));
        QCOMPARE(s.tabs()->currentIndex(), 1);
        QVERIFY(s.code()->isReadOnly());
        QCOMPARE(s.focused(), QStringLiteral("txtMarkupIn"));
        QCOMPARE(s.text("txtProductName"), QStringLiteral("AMOXICILLIN"));
        QCOMPARE(s.text("txtManufacturer"), QStringLiteral("MAKER & SONS"));
        QCOMPARE(s.text("txtUOMDesc"), QStringLiteral("TABLET"));
        QCOMPARE(s.text("txtProductClass"), QStringLiteral("ANTIBIOTICS"));
        QCOMPARE(s.text("txtSellingPriceIn"), QStringLiteral("96"));
        QCOMPARE(s.text("txtFloor"), QStringLiteral("5"));
        QVERIFY(s.check(QStringLiteral("chkFloor"))->isChecked());
        QVERIFY(s.box(QStringLiteral("txtFloor"))->isEnabled());
        QVERIFY(s.check(QStringLiteral("chkConvenience"))->isVisible());  // location "20"
        QVERIFY(s.check(QStringLiteral("chkConvenience"))->isChecked());
        // Unticking the floor unticks the ceiling.
        s.check(QStringLiteral("chkFloor"))->click();
        QVERIFY(!s.check(QStringLiteral("chkCeiling"))->isChecked());
        QVERIFY(!s.box(QStringLiteral("txtCeiling"))->isEnabled());

        // The locked code box left: no question, the edits stay.
        s.box(QStringLiteral("txtMinimumStockLevel"))->setText(QStringLiteral("77"));
        s.code()->setFocus();
        QTest::keyClick(s.code(), Qt::Key_Tab);
        QCOMPARE(log.shown.size(), 0);
        QCOMPARE(s.text("txtMinimumStockLevel"), QStringLiteral("77"));
        s.clickCancel();

        // A VAT row after a non-VAT row keeps its stored prices; a click recomputes both.
        s.editCode(QStringLiteral("00002"));
        QVERIFY(s.check(QStringLiteral("chkVAT"))->isChecked());
        QCOMPARE(s.text("txtSellingPriceIn"), QStringLiteral("9.5"));
        QCOMPARE(s.text("txtSellingPriceOut"), QStringLiteral("9.9"));
        s.check(QStringLiteral("chkVAT"))->click();  // off: average cost 0.8 plus 25 % and 50 %
        QCOMPARE(s.text("txtMarkupIn"), QStringLiteral("25.00000"));
        QCOMPARE(s.text("txtSellingPriceIn"), QStringLiteral("1.00000"));
        QCOMPARE(s.text("txtSellingPriceOut"), QStringLiteral("1.2000"));
        s.check(QStringLiteral("chkVAT"))->click();  // on: 12 % more
        QCOMPARE(s.text("txtSellingPriceIn"), QStringLiteral("1.12000"));
        QCOMPARE(s.text("txtSellingPriceOut"), QStringLiteral("1.3400"));
        s.clickCancel();
        s.editCode(QStringLiteral("00001"));
        QVERIFY(!s.check(QStringLiteral("chkVAT"))->isChecked());
        QCOMPARE(s.text("txtSellingPriceIn"), QStringLiteral("96"));
        s.clickCancel();

        // Add after a VAT row: cleared fields, nothing computed.
        s.editCode(QStringLiteral("00002"));
        s.clickCancel();
        s.clickNew();
        QVERIFY(!s.code()->isReadOnly());
        QCOMPARE(s.focused(), QStringLiteral("txtCode"));
        QVERIFY(!s.check(QStringLiteral("chkVAT"))->isChecked());
        QCOMPARE(s.text("txtMarkupIn"), QStringLiteral("0"));
        QCOMPARE(s.text("txtSellingPriceIn"), QStringLiteral("0.00"));
        QCOMPARE(s.text("txtPacking"), QStringLiteral("1"));

        // A barcode typed as the code: the master's data, its mark-ups over "0" only.
        s.type("txtCode", QStringLiteral("4800006"));
        QCOMPARE(log.shown.size(), 0);
        QCOMPARE(s.code()->text(), QStringLiteral("00006"));
        QCOMPARE(s.text("txtProductName"), QStringLiteral("ZINC SULFATE"));
        QCOMPARE(s.text("txtAverageCost"), QStringLiteral("1250"));
        QCOMPARE(s.text("txtListCost"), QStringLiteral("1250"));
        QCOMPARE(s.text("txtMarkupIn"), QStringLiteral("15"));
        QCOMPARE(s.text("txtMarkupOut"), QStringLiteral("25"));
        s.clickCancel();
        s.clickNew();
        s.box(QStringLiteral("txtMarkupIn"))->setText(QStringLiteral("5"));
        s.type("txtCode", QStringLiteral("00006"));
        QCOMPARE(s.text("txtMarkupIn"), QStringLiteral("5"));
        QCOMPARE(s.text("txtMarkupOut"), QStringLiteral("25"));
        // A base cost from plain number text: 1250 plus 25 %.
        s.type("txtMarkupOut", QStringLiteral("25"));
        QCOMPARE(s.text("txtSellingPriceOut"), QStringLiteral("1562.5000"));
        s.clickCancel();
    }
    // A code typed for an item already at the location, answered Yes and No.
    void itemAlreadyThere_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("yes");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "yes") << true;
            testdb::newEngineRow(engine, "no") << false;
        }
    }
    void itemAlreadyThere()
    {
        QFETCH(bool, yes);
        TESTDB_OPEN(db);
        Screen s;
        QVERIFY(openScreen(db, s));
        s.clickNew();
        testdb::MessageLog log(yes ? QMessageBox::Yes : QMessageBox::No);
        s.type("txtCode", QStringLiteral("00001"));
        QCOMPARE(log.texts(), QStringList{"This item is already available in this location. Do you want to update this item ?"});
        QCOMPARE(log.shown.first().icon, QMessageBox::Question);
        QCOMPARE(s.text("txtProductName"), QStringLiteral("AMOXICILLIN"));
        QCOMPARE(s.text("txtSellingPriceIn"), QStringLiteral("96"));
        QCOMPARE(s.code()->isReadOnly(), yes);
        QCOMPARE(s.focused() == QLatin1String("txtCode"), !yes);
    }
    // The site variants and the rights.
    void sitesAndRights_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("markupIn");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "other site") << QString() << true << true;
            testdb::newEngineRow(engine, "KRTA") << QStringLiteral("KRTA") << true << true;
            testdb::newEngineRow(engine, "SUVA") << QStringLiteral("SUVA") << true << true;
            testdb::newEngineRow(engine, "RIQ") << QStringLiteral("RIQ") << true << true;
            testdb::newEngineRow(engine, "no update right") << QString() << false << true;
            testdb::newEngineRow(engine, "no in-patient mark-up right") << QString() << true << false;
        }
    }
    void sitesAndRights()
    {
        QFETCH(QString, site);
        QFETCH(bool, update);
        QFETCH(bool, markupIn);
        TESTDB_OPEN(db);
        seed(db);
        QVERIFY(signedin::signInTestUser(db));
        setUp(site);
        modInventory::Rights.isUpdateLocationTable = update;
        modInventory::Rights.isLocationIPM = markupIn;
        Screen s;
        QVERIFY(s.open(db));
        QStringList locations;
        for (int i = 0; i < s.location()->count(); ++i)
            locations << s.location()->itemText(i);
        // KRTA: every stock-keeping location; elsewhere the user's own.
        const QStringList expected = site == QLatin1String("KRTA") ? QStringList{"OFFICE", "PHARMACY", "SUPPLY ROOM", "WARD"}
                                                                    : QStringList{"PHARMACY", "SUPPLY ROOM", "WARD"};
        QCOMPARE(locations, expected);
        QCOMPARE(s.button(QStringLiteral("cmdOptions_0"))->isEnabled(), update);
        s.editCode(QStringLiteral("00001"));
        QCOMPARE(s.tabs()->currentIndex(), 1);
        QCOMPARE(s.child<QGroupBox>(QStringLiteral("fraEdit"))->isEnabled(), update);
        QCOMPARE(!s.box(QStringLiteral("txtMarkupIn"))->testAttribute(Qt::WA_ForceDisabled), markupIn);  // its own state, inside the frame
        QVERIFY(!s.box(QStringLiteral("txtMarkupOut"))->testAttribute(Qt::WA_ForceDisabled));
        const bool krta = site == QLatin1String("KRTA"), suva = site == QLatin1String("SUVA");
        QCOMPARE(s.box(QStringLiteral("txtLC"))->isVisible(), krta);
        QCOMPARE(s.child<QGroupBox>(QStringLiteral("frmCompanyPrice"))->isVisible(), krta);
        QVERIFY(!s.child<QGroupBox>(QStringLiteral("frmCompanyPrice"))->isEnabled());
        QCOMPARE(s.cabinet()->isVisible(), suva);
        QCOMPARE(s.check(QStringLiteral("chkVAT"))->isVisible(), site != QLatin1String("RIQ"));
        QCOMPARE(s.check(QStringLiteral("chkVAT"))->text(), QStringLiteral("ADD 12% VAT"));
        if (krta) {
            QCOMPARE(s.text("txtLC"), QStringLiteral("7"));
            QCOMPARE(s.text("txtCoPrice"), QStringLiteral("8.4"));  // 7 plus the 20 % mark-up
        }
        if (suva) {
            QCOMPARE(s.cabinet()->count(), 2);  // the active cabinets
            QCOMPARE(HiddenKey::keyOf(s.cabinet()->currentText()), QStringLiteral("2"));
            QVERIFY(s.cabinet()->currentText().startsWith(QStringLiteral("DRAWER B")));
        }
        s.clickCancel();
        QCOMPARE(s.tabs()->currentIndex(), update ? 0 : 1);  // Cancel is disabled with the edit frame
    }
};

INV_TEST_MAIN(TestProductDept)
#include "tst_productdept.moc"
