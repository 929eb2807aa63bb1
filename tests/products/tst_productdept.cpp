// The per-location product screen as a person uses it, on both engines: the
// location's list by sort, search and status with its colours and print; the
// edit tab showing a stored row or a new one, the typed code, the VAT box,
// the site variants and the rights; the checks of the entry boxes with the
// computed prices; the save with its formats, price-update mark, change log
// and user log, its refusals and failures, and two workstations at once.

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/asuser.h"
#include "common/concurrent.h"
#include "common/editordriver.h"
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

namespace {

const QColor Yellow(255, 255, 192), Red(255, 192, 192);

void seed(Db &db)
{
    db.exec(QStringLiteral("INSERT INTO tbInvSupplier (SupplierID, SupplierName, Status) VALUES "
                           "('0001', 'ZENITH PHARMA', 'A'), ('0002', 'MAKER & SONS', 'A')"));
    db.exec(QStringLiteral("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES (1, 'TABLET', 'A')"));
    db.exec(QStringLiteral("INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName) VALUES "
                           "('C1', 'ANTIBIOTICS'), ('C2', 'ANALGESICS')"));
    db.exec(QStringLiteral("INSERT INTO tbInvLocation (LocationID, Location, Status, IsWareHouse, isDispensingArea, isXantebPrice) "
                           "VALUES ('20', 'PHARMACY', 'A', 1, 0, 0), ('30', 'WARD', 'A', 1, 0, 0), "
                           "('40', 'SUPPLY ROOM', 'A', 0, 1, 1), ('50', 'OFFICE', 'A', 0, 1, 0), ('60', 'CLINIC', 'A', 1, 1, 0)"));
    db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES ('U1', '20'), ('U1', '30'), ('U1', '40')"));
    db.exec(QStringLiteral(
        "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, SupplierID, ManufacturerID, UnitOfMeasureID, "
        "ItemClassificationID, Packing, ListCost, AverageCost, MarkupIn, MarkupOut, FixedPrice, FixedCharge, FixedEmp, "
        "barcode, ItemStatus) VALUES "
        "('00001', 'AMOXICILLIN', '500MG CAP', '0001', '0002', 1, 'C1', 100, 80, 0, 20, 30, 1.23456, 0, 0, '4800001', 0), "
        "('00002', 'PARACETAMOL', '500MG TAB', '0001', NULL, 1, 'C2', 10, 8, 0.8, 0, 0, 0, 0, 0, '4800002', 0), "
        "('00003', 'GAUZE PAD', '4X4', NULL, NULL, NULL, NULL, 1, 2.25, 2.25, 0, 0, 0, 0, 0, '', 1), "
        "('00004', 'BETADINE', '60ML', '0002', NULL, NULL, NULL, 1, 50, 50, 0, 0, 0, 0, 0, '', 0), "
        "('00005', 'CEFALEXIN', '250MG CAP', '0002', NULL, 1, 'C1', 1, 5, 5, 0, 0, 0, 0, 0, '', 1), "
        "('00006', 'ZINC SULFATE', '20MG TAB', '0002', NULL, 1, 'C1', 30, 1250, 1250, 15, 25, 10, 11, 12, '4800006', 0)"));
    db.exec(QStringLiteral(
        "INSERT INTO tbInvent (LocationID, ItemID, Markup_In, Markup_Out, SellingPriceIn, SellingPriceOut, ItemStatus, "
        "MinStockLevel, OnHand, WithVAT, isFloor, Floor, isCeiling, Ceiling, GLCode, isADSStock, ADSStock, isConvenience, "
        "CabinetID, ListCost) VALUES "
        "('20', '00001', 20, 30, 96, 104, 0, 10, 50, 0, 1, 5, 1, 50, 'GL1', 1, 3, 1, '2', 7), "
        "('20', '00002', 25, 50, 9.5, 9.9, NULL, 10, 2, 1, 0, 0, 0, 0, '', 0, 0, 0, '', NULL), "
        "('20', '00003', 0, 0, 0, 0, 0, 1, 5, 0, 0, 0, 0, 0, '', 0, 0, 0, '', NULL), "
        "('20', '00004', 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, '', NULL), "
        "('20', '00005', 0, 0, 0, 0, 0, 10, 1, 0, 0, 0, 0, 0, '', 0, 0, 0, '', NULL), "
        "('30', '00001', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, '', NULL)"));
    // Orders of 00001 on either side of a year end.
    db.exec(QStringLiteral("INSERT INTO tbInvPOHeader (RecordNumber, OrderDate) VALUES (1, '2024-12-15 00:00:00'), "
                           "(2, '2025-01-10 00:00:00')"));
    db.exec(QStringLiteral("INSERT INTO tbInvPODetails (RecordNumber, SequenceNumber, ItemID) VALUES (1, 1, '00001'), "
                           "(2, 1, '00001')"));
    db.exec(QStringLiteral("INSERT INTO tbInvCabinet (CabinetID, CabinetName, Status) VALUES "
                           "(1, 'SHELF A', 'A'), (2, 'DRAWER B', 'A'), (3, 'OLD SHELF', 'I')"));
}

// The program-wide state of a signed-in pharmacist at `site`.
void setUp(const QString &site = {})
{
    modInventory::InventoryTypeAccess = QStringLiteral("A");
    modInventory::DefaultLocation = QStringLiteral("20");
    modInventory::ClientName = site;
    modInventory::HospitalVAT = 12;
    modInventory::isListCost = false;
    UserRights &r = modInventory::Rights;
    r.isUpdateLocationTable = r.isLocationIPM = r.isLocationOPM = r.isLocationIPP = r.isLocationOPP = true;
}

struct Screen : EditorDriver {
    Screen() : EditorDriver{"frmBuildProductDept"} {}

    QComboBox *location() const { return child<QComboBox>(QStringLiteral("cboLocation")); }
    QComboBox *cabinet() const { return child<QComboBox>(QStringLiteral("cboCabinet")); }
    QLineEdit *code() const { return box(QStringLiteral("txtCode")); }
    QString text(const char *name) const { return box(QLatin1String(name))->text(); }

    void editCode(const QString &item) const
    {
        selectCode(item);
        clickEdit();
    }
    // Types into a box and leaves it with Tab, as a person does.
    void type(const char *name, const QString &text) const { asuser::typeAndLeave(box(QLatin1String(name)), text); }
    QString focused() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
};

bool openScreen(Db &db, Screen &s, const QString &site = {})
{
    seed(db);
    if (!signedin::signInTestUser(db))
        return false;
    setUp(site);
    return s.open(db);
}

QStringList rowColours(const ListGrid *grid, int row)
{
    QStringList colours;
    for (int c = 0; c < grid->cols(); ++c)
        colours << grid->cellBackColor(row, c).name();
    colours.removeDuplicates();
    return colours;
}

}  // namespace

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

    // The checks of the entry boxes: (boxes, site, flags) to (box, message, focus, prices).
    void entryChecks_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("listCostFlag");
        QTest::addColumn<bool>("vat");
        QTest::addColumn<QString>("averageCost");
        QTest::addColumn<QString>("listCost");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("focusStays");
        QTest::addColumn<QString>("priceIn");
        QTest::addColumn<QString>("priceOut");
        const QString pharmacy = QStringLiteral("PHARMACY"), none;
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "mark-up below 0") << none << pharmacy << false << false << "0" << "80" << "txtMarkupIn" << "-5"
                                                       << "0" << none << false << "80.00000" << "0.00";
            testdb::newEngineRow(e, "mark-up decimals") << none << pharmacy << false << false << "0" << "80" << "txtMarkupIn"
                                                        << "12.345678" << "12.34568" << none << false << "89.88000" << "0.00";
            testdb::newEngineRow(e, "list cost when no average") << none << pharmacy << false << false << "0" << "80" << "txtMarkupIn"
                                                                 << "25" << "25.00000" << none << false << "100.00000" << "0.00";
            testdb::newEngineRow(e, "out-patient four decimals") << none << pharmacy << false << false << "0" << "80" << "txtMarkupOut"
                                                                 << "25" << "25.00000" << none << false << "0.00" << "100.0000";
            testdb::newEngineRow(e, "average cost base") << none << pharmacy << false << false << "50" << "80" << "txtMarkupIn"
                                                         << "25" << "25.00000" << none << false << "62.50000" << "0.00";
            testdb::newEngineRow(e, "list cost setting") << none << pharmacy << true << false << "50" << "80" << "txtMarkupIn"
                                                         << "25" << "25.00000" << none << false << "100.00000" << "0.00";
            testdb::newEngineRow(e, "supply-price location") << none << "SUPPLY ROOM" << false << true << "50" << "100"
                                                             << "txtMarkupIn" << "25" << "25.00000" << none << false
                                                             << "192.00000" << "0.00";
            testdb::newEngineRow(e, "with VAT") << none << pharmacy << false << true << "100" << "80" << "txtMarkupIn" << "60"
                                                << "60.00000" << none << false << "179.20000" << "0.00";
            testdb::newEngineRow(e, "mark-up not a number") << none << pharmacy << false << false << "0" << "80" << "txtMarkupIn"
                                                            << "1X" << "1X" << "Invalid In-patient Markup..." << true << "0.00" << "0.00";
            testdb::newEngineRow(e, "out mark-up not a number") << none << pharmacy << false << false << "0" << "80" << "txtMarkupOut"
                                                                << "" << "" << "Invalid Out-patient Markup..." << true << "0.00" << "0.00";
            testdb::newEngineRow(e, "price below 0") << none << pharmacy << false << false << "0" << "80" << "txtSellingPriceIn"
                                                     << "-1" << "0" << none << false << "0" << "0.00";
            testdb::newEngineRow(e, "price five decimals") << none << pharmacy << false << false << "0" << "80" << "txtSellingPriceOut"
                                                           << "12.3" << "12.30000" << none << false << "0.00" << "12.30000";
            testdb::newEngineRow(e, "price not a number") << none << pharmacy << false << false << "0" << "80" << "txtSellingPriceIn"
                                                          << "ABC" << "ABC" << "Invalid In-patient selling price..." << true << "ABC" << "0.00";
            testdb::newEngineRow(e, "out price not a number") << none << pharmacy << false << false << "0" << "80" << "txtSellingPriceOut"
                                                              << "ABC" << "ABC" << "Invalid out-patient selling price..." << true << "0.00" << "ABC";
            testdb::newEngineRow(e, "stock level whole") << none << pharmacy << false << false << "0" << "80" << "txtMinimumStockLevel"
                                                         << "7.6" << "8" << none << false << "0.00" << "0.00";
            testdb::newEngineRow(e, "stock level not a number") << none << pharmacy << false << false << "0" << "80"
                                                                << "txtMinimumStockLevel" << "X" << "X"
                                                                << "Invalid Minimum Stock Level..." << true << "0.00" << "0.00";
            testdb::newEngineRow(e, "consumption not a number") << none << pharmacy << false << false << "0" << "80"
                                                                << "txtAverageConsumption" << "X" << "X"
                                                                << "Invalid Average Consumption..." << true << "0.00" << "0.00";
            testdb::newEngineRow(e, "floor letters") << none << pharmacy << false << false << "0" << "80" << "txtFloor" << "ABC"
                                                     << "ABC" << "Floor entry is not a valid number." << false << "0.00" << "0.00";
            testdb::newEngineRow(e, "ceiling letters") << none << pharmacy << false << false << "0" << "80" << "txtCeiling" << "ABC"
                                                       << "ABC" << "Ceiling entry is not a valid number." << false << "0.00" << "0.00";
            testdb::newEngineRow(e, "company list cost") << "KRTA" << pharmacy << false << false << "0" << "80" << "txtLC" << "12.3"
                                                         << "12.3000" << none << false << "0.00" << "0.00";
            testdb::newEngineRow(e, "company list cost not a number") << "KRTA" << pharmacy << false << false << "0" << "80" << "txtLC"
                                                                      << "X" << "X" << "Invalid list cost value..." << true << "0.00" << "0.00";
        }
    }
    void entryChecks()
    {
        QFETCH(QString, site);
        QFETCH(QString, location);
        QFETCH(bool, listCostFlag);
        QFETCH(bool, vat);
        QFETCH(QString, averageCost);
        QFETCH(QString, listCost);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        QFETCH(bool, focusStays);
        QFETCH(QString, priceIn);
        QFETCH(QString, priceOut);
        TESTDB_OPEN(db);
        Screen s;
        QVERIFY(openScreen(db, s, site));
        modInventory::isListCost = listCostFlag;
        s.location()->setCurrentText(location);
        s.clickNew();
        QCOMPARE(s.tabs()->currentIndex(), 1);
        s.box(QStringLiteral("txtAverageCost"))->setText(averageCost);
        s.box(QStringLiteral("txtListCost"))->setText(listCost);
        s.check(QStringLiteral("chkVAT"))->setChecked(vat);  // set by the program: nothing computed
        s.check(QStringLiteral("chkFloor"))->setChecked(true);
        s.check(QStringLiteral("chkCeiling"))->setChecked(true);
        testdb::MessageLog log;
        s.type(qPrintable(box), typed);
        QCOMPARE(s.box(box)->text(), shown);
        QCOMPARE(log.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(s.focused() == box, focusStays);
        QCOMPARE(s.text("txtSellingPriceIn"), priceIn);
        QCOMPARE(s.text("txtSellingPriceOut"), priceOut);
        if (box == QLatin1String("txtLC") && message.isEmpty())
            QCOMPARE(s.text("txtCoPrice"), QString());  // no row of the new item at the location yet
    }

    // Floor against ceiling, and a floor or ceiling that is no number: refused, nothing written.
    void floorAndCeiling_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("floorOn");
        QTest::addColumn<QString>("floor");
        QTest::addColumn<bool>("ceilingOn");
        QTest::addColumn<QString>("ceiling");
        QTest::addColumn<QString>("refusal");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "equal") << true << "10" << true << "10" << "Ceiling value must not be less than or equal to Floor.";
            testdb::newEngineRow(e, "floor above") << true << "20" << true << "10" << "Ceiling value must not be less than or equal to Floor.";
            testdb::newEngineRow(e, "ceiling unticked") << true << "10" << false << "5" << "";
            testdb::newEngineRow(e, "below") << true << "5" << true << "10" << "";
            testdb::newEngineRow(e, "floor letters") << true << "ABC" << true << "10" << "Floor entry is not a valid number.";
            testdb::newEngineRow(e, "ceiling letters") << true << "1" << true << "1O" << "Ceiling entry is not a valid number.";
        }
    }
    void floorAndCeiling()
    {
        QFETCH(bool, floorOn);
        QFETCH(QString, floor);
        QFETCH(bool, ceilingOn);
        QFETCH(QString, ceiling);
        QFETCH(QString, refusal);
        TESTDB_OPEN(db);
        Screen s;
        QVERIFY(openScreen(db, s));
        s.editCode(QStringLiteral("00001"));
        s.check(QStringLiteral("chkFloor"))->setChecked(floorOn);
        s.check(QStringLiteral("chkCeiling"))->setChecked(ceilingOn);
        s.box(QStringLiteral("txtFloor"))->setText(floor);
        s.box(QStringLiteral("txtCeiling"))->setText(ceiling);
        testdb::MessageLog log;
        s.clickSave();
        const Row row = db.queryRow(QStringLiteral("SELECT Floor, Ceiling, isCeiling FROM tbInvent WHERE LocationID = '20' AND ItemID = '00001'"));
        const int logged = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvChangePrice")).toInt();
        if (refusal.isEmpty()) {
            QCOMPARE(log.texts(), QStringList{});
            QCOMPARE(s.tabs()->currentIndex(), 0);
            QCOMPARE(row.number(QStringLiteral("Floor")), floor.toDouble());
            QCOMPARE(row.number(QStringLiteral("Ceiling")), ceiling.toDouble());
            QCOMPARE(row.integer(QStringLiteral("isCeiling")), qint64(ceilingOn));
            QCOMPARE(logged, 1);
        } else {
            QCOMPARE(log.texts(), QStringList{refusal});
            if (refusal.startsWith(QLatin1String("Ceiling value"))) {
                QCOMPARE(log.shown.first().title, QStringLiteral("MESSAGE"));
                QCOMPARE(log.shown.first().icon, QMessageBox::Information);
            }
            QCOMPARE(s.tabs()->currentIndex(), 1);
            QCOMPARE(row.number(QStringLiteral("Floor")), 5.0);
            QCOMPARE(row.number(QStringLiteral("Ceiling")), 50.0);
            QCOMPARE(logged, 0);
        }
    }

    // A new row inserted, then updated, per site: the numbers' decimals,
    // empty boxes as 0, the company list cost, the cabinet, the fixed prices,
    // the one price-update row, the change log and the user log; the stock
    // on hand never written.
    void insertThenUpdate_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("cabinet");  // index chosen, -1 none
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "other site") << QString() << -1;
            testdb::newEngineRow(e, "KRTA") << QStringLiteral("KRTA") << -1;
            testdb::newEngineRow(e, "SUVA with a cabinet") << QStringLiteral("SUVA") << 1;
            testdb::newEngineRow(e, "SUVA without a cabinet") << QStringLiteral("SUVA") << -1;
        }
    }
    void insertThenUpdate()
    {
        QFETCH(QString, site);
        QFETCH(int, cabinet);
        TESTDB_OPEN(db);
        Screen s;
        QVERIFY(openScreen(db, s, site));
        const bool krta = site == QLatin1String("KRTA");
        testdb::MessageLog log;
        s.clickNew();
        s.type("txtCode", QStringLiteral("00006"));
        s.type("txtMarkupIn", QStringLiteral("12.345678"));  // 1250 plus 12.34568 %: 1404.32
        s.type("txtMarkupOut", QStringLiteral("20"));        // 1500
        s.box(QStringLiteral("txtMinimumStockLevel"))->setText(QStringLiteral("7.25"));
        s.box(QStringLiteral("txtAverageConsumption"))->setText(QStringLiteral("3.5"));
        s.box(QStringLiteral("txtGLCode"))->setText(QStringLiteral(" GL9 "));
        if (krta)
            s.type("txtLC", QStringLiteral("12.3"));
        s.cabinet()->setCurrentIndex(cabinet);
        s.clickSave();
        QCOMPARE(log.texts(), QStringList{});
        QCOMPARE(s.tabs()->currentIndex(), 0);
        auto stored = [&] {
            return db.queryRow(QStringLiteral("SELECT * FROM tbInvent WHERE LocationID = '20' AND ItemID = '00006'"));
        };
        Row r = stored();
        QVERIFY(r.columnCount() > 0);
        QCOMPARE(r.number(QStringLiteral("Markup_In")), krta ? 12.34568 : 12.35);
        QCOMPARE(r.number(QStringLiteral("Markup_Out")), 20.0);
        QCOMPARE(r.number(QStringLiteral("SellingPriceIn")), 1404.32);
        QCOMPARE(r.number(QStringLiteral("SellingPriceOut")), 1500.0);
        QCOMPARE(r.number(QStringLiteral("AverageCost")), 1250.0);
        QCOMPARE(r.number(QStringLiteral("MinStockLevel")), 7.0);
        QCOMPARE(r.number(QStringLiteral("AveConsumption")), 4.0);
        QCOMPARE(r.text(QStringLiteral("GLCode")), QStringLiteral("GL9"));
        QCOMPARE(r.number(QStringLiteral("Floor")), 0.0);
        QCOMPARE(r.number(QStringLiteral("Ceiling")), 0.0);
        QCOMPARE(r.number(QStringLiteral("ADSStock")), 0.0);
        QCOMPARE(r.number(QStringLiteral("FixedPrice")), 10.0);
        QCOMPARE(r.number(QStringLiteral("FixedEmp")), 12.0);
        QCOMPARE(r.integer(QStringLiteral("ItemStatus")), 0);
        QCOMPARE(r.isNull(QStringLiteral("ListCost")), !krta);
        if (krta)
            QCOMPARE(r.number(QStringLiteral("ListCost")), 12.3);
        QCOMPARE(r.text(QStringLiteral("CabinetID")), cabinet == 1 ? QStringLiteral("1") : QString());  // "SHELF A" after "DRAWER B"
        QCOMPARE(r.number(QStringLiteral("OnHand")), 0.0);

        // Saved again from the list: an update, with decimals kept and the stock on hand left alone.
        s.option(QStringLiteral("optSorting_0"))->click();
        s.editCode(QStringLiteral("00006"));
        QCOMPARE(s.tabs()->currentIndex(), 1);
        s.box(QStringLiteral("txtMinimumStockLevel"))->setText(QStringLiteral("7.25"));
        s.box(QStringLiteral("txtAverageConsumption"))->setText(QStringLiteral("3.5"));
        s.box(QStringLiteral("txtOnHand"))->setText(QStringLiteral("999"));
        s.type("txtSellingPriceIn", QStringLiteral("1500"));
        s.clickSave();
        QCOMPARE(log.texts(), QStringList{});
        r = stored();
        QCOMPARE(r.number(QStringLiteral("MinStockLevel")), 7.25);
        QCOMPARE(r.number(QStringLiteral("AveConsumption")), 3.5);
        QCOMPARE(r.number(QStringLiteral("Markup_In")), 12.35);  // an update keeps two decimals of it, KRTA too
        QCOMPARE(r.number(QStringLiteral("SellingPriceIn")), 1500.0);
        QCOMPARE(r.number(QStringLiteral("OnHand")), 0.0);

        const Rows marks = db.query(QStringLiteral("SELECT UserID, UpdateType FROM tbInvUpdatePrice WHERE ItemID = '00006'"));
        QCOMPARE(marks.size(), 1);
        QCOMPARE(marks.first().text(QStringLiteral("UserID")), QStringLiteral("U1"));
        QCOMPARE(marks.first().text(QStringLiteral("UpdateType")), QStringLiteral("Y"));
        const Rows changes = db.query(QStringLiteral("SELECT * FROM tbInvChangePrice ORDER BY ChangeID"));
        QCOMPARE(changes.size(), 2);
        const Row &first = changes[0], &second = changes[1];
        QCOMPARE(first.text(QStringLiteral("ItemID")), QStringLiteral("00006"));
        QCOMPARE(first.text(QStringLiteral("LocationID")), QStringLiteral("20"));
        QCOMPARE(first.text(QStringLiteral("UserID")), QStringLiteral("U1"));
        QCOMPARE(first.text(QStringLiteral("Source")), QStringLiteral("L"));
        QCOMPARE(first.text(QStringLiteral("PriceKind")), QStringLiteral("B"));
        QCOMPARE(first.number(QStringLiteral("MarkupIn")), 12.34568);
        QCOMPARE(first.number(QStringLiteral("MarkupOut")), 20.0);
        QCOMPARE(first.number(QStringLiteral("OldPriceIn")), 0.0);
        QCOMPARE(first.number(QStringLiteral("NewPriceIn")), 1404.32);
        QCOMPARE(first.number(QStringLiteral("NewPriceOut")), 1500.0);
        QCOMPARE(first.number(QStringLiteral("ListCost")), 1250.0);
        QCOMPARE(first.integer(QStringLiteral("Packing")), 30);
        QCOMPARE(second.number(QStringLiteral("OldPriceIn")), 1404.32);
        QCOMPARE(second.number(QStringLiteral("NewPriceIn")), 1500.0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE LogText = ?"),
                           {QStringLiteral("Save Add/Edit Inventory Location, Item:ZINC SULFATE-20MG TAB")})
                     .toInt(),
                 2);
    }

    // A failing change log leaves nothing written, shows its text and keeps the edit tab.
    void failingLogWritesNothing_data() { testdb::addEngineRows(); }
    void failingLogWritesNothing()
    {
        TESTDB_OPEN(db);
        Screen s;
        QVERIFY(openScreen(db, s));
        refusal::refuse(db, QStringLiteral("tbInvChangePrice"), QStringLiteral("INSERT"), QStringLiteral("change log refused"));
        s.clickNew();
        s.type("txtCode", QStringLiteral("00006"));
        testdb::MessageLog log;
        s.clickSave();
        QCOMPARE(log.texts().size(), 1);
        QVERIFY2(log.texts().first().contains(QLatin1String("change log refused")), qPrintable(log.texts().first()));
        QCOMPARE(s.tabs()->currentIndex(), 1);
        QCOMPARE(s.code()->text(), QStringLiteral("00006"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvent WHERE ItemID = '00006'")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUpdatePrice")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE LogText LIKE 'Save Add/Edit%'")).toInt(), 0);
    }

    // Two workstations adding one item at one location at once: one row, both saved.
    void twoWorkstationsOneNewRow_data() { testdb::addEngineRows(); }
    void twoWorkstationsOneNewRow()
    {
        TESTDB_OPEN(db);
        seed(db);
        const ConnectionSpec spec = db.spec();
        const QStringList errors = testconcurrent::runAtOnce(2, [&](int n) {
            Db mine = Db::open(spec, QStringLiteral("ws%1").arg(n));
            products::InventEntry e;
            e.LocationID = QStringLiteral("30");
            e.ItemID = QStringLiteral("00006");
            e.MarkupIn = 10 + n;
            e.UserID = QStringLiteral("W%1").arg(n);
            products::saveInventEntry(mine, e, false, false);
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QStringLiteral(" / "))));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvent WHERE LocationID = '30' AND ItemID = '00006'")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUpdatePrice WHERE ItemID = '00006'")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvChangePrice WHERE ItemID = '00006'")).toInt(), 2);
    }
};

INV_TEST_MAIN(TestProductDept)
#include "tst_productdept.moc"
