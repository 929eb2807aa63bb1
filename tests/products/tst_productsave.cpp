// The product master's save as a person works it, on both engines: the
// plain save with its discount, fixed prices and picture; the proposal of
// new prices and the three answers; the price change at the locations and
// its log; failures that leave everything as it was; two workstations
// adding products at once; and the supplier-only change screen.

#include "app/modInventory.h"
#include "common/editordriver.h"
#include "common/modal.h"
#include "common/refusal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/db/transaction.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"
#include "products/clsItemMaster.h"
#include "products/frmBuildProduct.h"
#include "products/frmPriceIncrease.h"
#include "products/productsave.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QTimer>
#include <thread>

using namespace inv;

namespace {

// Three locations (the reference "19", a ward, an emergency room left out
// of price updates), two classes, two suppliers; product 1 kept at the
// three, product 3 only at the ward; a stale location row under "New".
void seed(Db &db)
{
    // Location 19 is the one the price proposal takes its old prices from. Location 21 differs
    // from the others by ExcludePriceUpdate, so a price change must pass it by, while the fixed
    // prices of a plain save still reach it.
    testdb::insertRow(db, "tbInvLocation", {{"LocationID", "19"}, {"Location", "PHARMACY"}, {"Status", "A"}});
    testdb::insertRow(db, "tbInvLocation", {{"LocationID", "20"}, {"Location", "WARD"}, {"Status", "A"}});
    testdb::insertRow(db, "tbInvLocation",
                      {{"LocationID", "21"}, {"Location", "ER"}, {"Status", "A"}, {"ExcludePriceUpdate", 1}});
    testdb::insertRow(db, "tbInvSupplier", {{"SupplierID", "1"}, {"SupplierName", "MERIDIAN"}, {"Status", "A"}});
    testdb::insertRow(db, "tbInvSupplier", {{"SupplierID", "2"}, {"SupplierName", "MERCURY"}, {"Status", "A"}});
    testdb::insertRow(db, "tbInvClassification",
                      {{"ItemClassificationID", "1"}, {"ItemClassificationName", "DRUGS"}, {"Status", "A"}, {"ClassificationType", "D"}});
    testdb::insertRow(db, "tbInvClassification",
                      {{"ItemClassificationID", "2"}, {"ItemClassificationName", "SUPPLIES"}, {"Status", "A"}, {"ClassificationType", "N"}});
    testdb::insertRow(db, "tbInvCategory", {{"CategoryID", "C1"}, {"Category", "TABLETS"}, {"Active", "A"}});
    // The old values that the proposal and the roll-back checks compare with: list cost 100,
    // mark-ups 20 and 10, packing 100, discount 10 percent. A test that types other values relies
    // on these to know that something changed.
    testdb::insertRow(db, "tbInvMaster",
                      {{"ItemID", "1"}, {"ItemName", "AMOXIL"}, {"ItemDesc", "500MG"}, {"SupplierID", "1"},
                       {"ItemClassificationID", "1"}, {"ListCost", 100}, {"MarkupIn", 20}, {"MarkupOut", 10},
                       {"Packing", 100}, {"MacDiscPercent", 10}, {"MacDiscAmount", 0}, {"ItemStatus", 0}});
    testdb::insertRow(db, "tbInvMaster", {{"ItemID", "3"}, {"ItemName", "BANDAGE"}, {"ItemDesc", "ROLL"}, {"Packing", 1}});
    testdb::insertRow(db, "tbInvMaster",
                      {{"ItemID", "4"}, {"ItemName", "AMOXICLAV"}, {"ItemDesc", "625MG"}, {"Packing", 1}, {"ItemStatus", 1}});
    // The highest code in the seed. The next product saved gets 6, which several tests below name
    // outright, so another product added here with a higher code would break them.
    testdb::insertRow(db, "tbInvMaster", {{"ItemID", "5"}, {"ItemName", "ZINC"}, {"ItemDesc", "TAB"}, {"Packing", 1}});
    // Writes one location row. The mark-ups are the same 20 and 10 for all rows; just the two
    // prices vary.
    auto kept = [&](const char *location, const char *item, double in, double out) {
        testdb::insertRow(db, "tbInvent", {{"LocationID", location}, {"ItemID", item}, {"SellingPriceIn", in},
                                           {"SellingPriceOut", out}, {"Markup_In", 20}, {"Markup_Out", 10}});
    };
    // The stored in-patient price of 125 is not what list cost 100 plus 20 % gives (120). A price
    // read from the location row can therefore be told from one worked out again from the master.
    kept("19", "1", 125, 110);
    kept("20", "1", 125, 110);
    kept("21", "1", 130, 115);
    kept("20", "3", 0, 0);
    // A row whose item code is the word the code box shows for an unsaved product. If a save used
    // that word as a key instead of the code it was given, this row would change, and the tests
    // look at it for that.
    kept("20", "New", 1, 1);
}

// Ties the general editor driver to the product master. form() casts without checking the type, so
// it may be used just after openScreen() has succeeded.
struct Screen {
    EditorDriver e{"frmBuildProduct"};
    frmBuildProduct *form() const { return static_cast<frmBuildProduct *>(e.form); }
};

// Signs in, grants the master rights for mark-ups, costs and packing, and then opens the screen.
// The result of find() is dereferenced at once, so a name in the list has to be one that the
// rights know.
bool openScreen(Db &db, Screen &s)
{
    if (!signedin::signInTestUser(db))
        return false;
    for (const char *r : {"isMasterIPM", "isMasterOPM", "isMasterLC", "isMasterAC", "isMasterPacking"})
        *modInventory::Rights.find(QLatin1String(r)) = true;
    return s.e.open(db);
}

// Brings the edit tab up for a product. "New" goes through the New button; another code is chosen
// in the list first, because Edit works on the chosen row.
void showProduct(const Screen &s, const QString &code)
{
    if (code == QLatin1String("New")) {
        s.e.clickNew();
    } else {
        s.e.selectCode(code);
        s.e.clickEdit();
    }
}

// The tests fetch this pointer before they click Save and hook their answer to it. That works
// because the save shows the same instance that the form lookup returns here.
frmPriceIncrease *priceDialog() { return static_cast<frmPriceIncrease *>(inv::form(QStringLiteral("frmPriceIncrease"))); }

// Notes (and cancels) a price dialog that shows where none should.
struct NoPriceDialog {
    // Stays true once a dialog has been seen, so a test can ask after the save, when the dialog is
    // long closed.
    bool shown = false;
    QTimer timer;
    NoPriceDialog()
    {
        // The timer is both the sender and a member, so the connection ends with this object and
        // the captured pointer cannot outlive it.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (frmPriceIncrease *d = priceDialog(); d && d->isVisible()) {
                shown = true;
                // A modal dialog would hold the save in its own event loop and the test would
                // hang. The timer still fires inside that loop, so cancelling from here lets the
                // save return and the test fail with a plain check.
                d->cmdCancel->click();
            }
        });
        // Polls every 20 ms, which needs a running event loop; the dialog's own loop provides it.
        timer.start(20);
    }
};

QVariant cell(Db &db, const QString &sql) { return db.scalar(sql); }

// Counts by the fixed start of the log text, so lines for other products count as well. The tests
// rely on a fresh database where no such line exists before the save.
int saveLogLines(Db &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE LogText LIKE 'Save Item : %'")).toInt();
}

// The item's rows at each location as "location:value/value/..", in
// location order, for the columns named.
QString locationRows(Db &db, const QString &item, const QStringList &columns)
{
    // Column names cannot be bound as parameters, so they are put into the statement as text;
    // callers pass constant names. The item code is bound. An item without location rows gives an
    // empty string.
    QStringList rows;
    for (const Row &r : db.query(QStringLiteral("SELECT LocationID, %1 FROM tbInvent WHERE ItemID = ? ORDER BY LocationID")
                                     .arg(columns.join(QStringLiteral(", "))),
                                 {item})) {
        QStringList values;
        // The shortest form that reads back to the same number is used, so 125.0 becomes "125" and
        // 7.25 stays "7.25". Expected strings can then be written by hand without trailing zeros.
        for (const QString &c : columns)
            values << QString::number(r.number(c), 'g', QLocale::FloatingPointShortest);
        rows << r.text("LocationID") + QLatin1Char(':') + values.join(QLatin1Char('/'));
    }
    return rows.join(QLatin1Char(' '));
}

// Gives for example "19:5.5/6/7.25" per location. The seed sets none of these columns, and they
// read as 0, so "0/0/0" in a check means untouched.
QString fixedPrices(Db &db, const QString &item)
{
    return locationRows(db, item, {QStringLiteral("FixedPrice"), QStringLiteral("FixedCharge"), QStringLiteral("FixedEmp")});
}

// In-patient comes before out-patient, for the prices and then for the mark-ups:
// "19:125/110/20/10" is price 125 in and 110 out with mark-ups 20 and 10.
QString prices(Db &db, const QString &item)
{
    return locationRows(db, item, {QStringLiteral("SellingPriceIn"), QStringLiteral("SellingPriceOut"),
                                   QStringLiteral("Markup_In"), QStringLiteral("Markup_Out")});
}

// The log rows the price change from the master wrote for the item, by location.
Rows masterLog(Db &db, const QString &item)
{
    return db.query(QStringLiteral("SELECT * FROM tbInvChangePrice WHERE Source = 'M' AND ItemID = ? ORDER BY LocationID"), {item});
}

}  // namespace

// Each test opens a database for the engine of its data row, seeds it, works the screen or calls
// the save code directly, and then reads the tables back. Dialogs block the click that opens them,
// so whatever answers a dialog has to be set up before that click.
class TestProductSave : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each data row, also when a check failed and left the test early. The
    // rounding steps and the client name are global, so without the reset the steps of one
    // proposal row would change the prices of the next.
    void cleanup()
    {
        modInventory::ClientName.clear();
        modInventory::InPatientRounding = modInventory::OutPatientRounding = 0;
        signedin::signOut();
    }

    // A name of blanks: the message, nothing written, no log line.
    void blankName_data() { testdb::addEngineRows(); }
    void blankName()
    {
        TESTDB_OPEN(db);
        seed(db);
        testdb::MessageLog messages;
        Screen s;
        QVERIFY(openScreen(db, s));
        showProduct(s, "1");
        s.e.box("txtProductName")->setText("   ");
        // The list cost goes from 100 to 150, which would bring up the price dialog if the name
        // were accepted. Nothing here answers that dialog, so the name has to be refused before
        // the proposal.
        s.e.box("txtListCost")->setText("150");
        s.e.clickSave();
        QCOMPARE(messages.texts(), QStringList{"Invalid Product Name..."});
        QCOMPARE(messages.shown.first().icon, QMessageBox::Critical);
        QCOMPARE(cell(db, "SELECT ItemName FROM tbInvMaster WHERE ItemID = '1'").toString(), QStringLiteral("AMOXIL"));
        QCOMPARE(saveLogLines(db), 0);
    }

    // The plain road, an existing product and a new one: what the boxes hold
    // is stored, with the discount, the fixed prices of every location row
    // and the picture; no price dialog for a packing change.
    void plainRoad_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("savedAs");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "existing product") << "1" << "1";
            // The seed's codes run up to 5, with 2 left out, so a new product is expected under 6:
            // one more than the highest code, not the first gap.
            testdb::newEngineRow(engine, "new product") << "New" << "6";
        }
    }
    void plainRoad()
    {
        QFETCH(QString, code);
        QFETCH(QString, savedAs);
        TESTDB_OPEN(db);
        seed(db);
        testdb::MessageLog messages;
        NoPriceDialog noDialog;
        Screen s;
        QVERIFY(openScreen(db, s));
        // Removes a picture left by an earlier row or run; otherwise the size check at the end
        // would pass without this save having written anything.
        QFile::remove(frmBuildProduct::barcodeSavePath());
        showProduct(s, code);
        frmBuildProduct *f = s.form();
        f->txtProductName->setText("AMOXIL FORTE");
        f->txtProductDesc->setText("1G");
        f->txtPacking->setText("24");
        // The blanks around the code and the apostrophe inside it are both changed on the way to
        // the table: the stored value is trimmed and has a backquote, 10`20.
        f->txtGLCode->setText(" 10'20 ");
        f->txtBarCode->setText("ABC123");
        // A class that matches no record does not stop the save; the product ends with an empty
        // classification. The category below, typed with blanks around it, is still matched and
        // stored as C1.
        f->cboClass->setEditText("NO SUCH CLASS");
        f->cboCategory->setEditText(" TABLETS ");
        f->chkEndorse->setChecked(true);
        f->chkNonMedicare->setChecked(true);
        f->optMT[1]->setChecked(true);
        // Qt does not let the checked button of an auto-exclusive group be unchecked. Exclusion is
        // switched off for the moment of clearing and on again afterwards, which leaves the group
        // with nothing chosen.
        for (QRadioButton *o : f->optTagging)
            o->setAutoExclusive(false), o->setChecked(false), o->setAutoExclusive(true);
        // The percent option is cleared the same way. The 15 typed below then belongs to neither
        // kind of discount and must end in neither column.
        f->optPercent->setAutoExclusive(false);
        f->optPercent->setChecked(false);
        f->optAmount->setChecked(false);
        f->txtValue->setText("15");
        f->dtpExpiry->setDate(QDate(2031, 5, 17));
        f->txtFixedPrice->setText("5.5");
        f->txtFixedCharge->setText("6");
        f->txtFixedEmp->setText("7.25");
        s.e.clickSave();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(" / ")));
        // Packing goes from 100 to 24 while list cost and mark-ups stay as loaded, and this must
        // not count as a price change.
        QVERIFY(!noDialog.shown);
        QCOMPARE(s.e.tabs()->currentIndex(), 0);  // relisted

        const Row m = db.queryRow(QStringLiteral("SELECT * FROM tbInvMaster WHERE ItemID = ?"), {savedAs});
        // Makes sure a record was found under the expected code before its columns are read.
        QVERIFY(m.columnCount() > 0);
        QCOMPARE(m.text("ItemName"), QStringLiteral("AMOXIL FORTE"));
        QCOMPARE(m.integer("Packing"), 24);
        QCOMPARE(m.text("GLCode"), QStringLiteral("10`20"));
        QCOMPARE(m.text("OralInject"), QStringLiteral("O"));
        QCOMPARE(m.text("MedicareType"), QStringLiteral("N"));
        QCOMPARE(m.text("NM_Medicaretype"), QStringLiteral("2"));
        QCOMPARE(m.text("ItemClassificationID"), QString());
        QCOMPARE(m.text("ItemCategory"), QStringLiteral("C1"));
        if (code != QLatin1String("New"))
            QCOMPARE(m.text("ItemClass"), QString());
        // Neither discount option: both 0, the expiry written all the same.
        QCOMPARE(m.number("MacDiscPercent"), 0.0);
        QCOMPARE(m.number("MacDiscAmount"), 0.0);
        QCOMPARE(m.date("ExpiryDate"), QDate(2031, 5, 17));
        // A new product has no location rows, so there is nothing to write and the helper returns
        // an empty string. For product 1 location 21 is updated too: its exclusion concerns price
        // updates, not fixed prices.
        QCOMPARE(fixedPrices(db, savedAs), code == QLatin1String("New") ? QString() : QStringLiteral("19:5.5/6/7.25 20:5.5/6/7.25 21:5.5/6/7.25"));
        QCOMPARE(fixedPrices(db, "New"), QStringLiteral("20:0/0/0"));  // the code shown is never a product
        QVERIFY(QFileInfo(frmBuildProduct::barcodeSavePath()).size() > 0);
        QCOMPARE(cell(db, "SELECT LogText FROM tbInvUserLog WHERE LogText LIKE 'Save Item%'").toString(),
                 QStringLiteral("Save Item : AMOXIL FORTE/1G"));
    }

    // The options of the discount on the plain road.
    void plainDiscount_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("option");
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("amount");
        for (const QString &engine : testdb::engines()) {
            // The same typed 12.5 goes to the column of the chosen option, and the other column
            // must be 0. Both are checked, so a value written to the wrong column or to both is
            // caught.
            testdb::newEngineRow(engine, "percent") << "optPercent" << 12.5 << 0.0;
            testdb::newEngineRow(engine, "amount") << "optAmount" << 0.0 << 12.5;
        }
    }
    void plainDiscount()
    {
        QFETCH(QString, option);
        QFETCH(double, percent);
        QFETCH(double, amount);
        TESTDB_OPEN(db);
        seed(db);
        testdb::MessageLog messages;
        NoPriceDialog noDialog;
        Screen s;
        QVERIFY(openScreen(db, s));
        showProduct(s, "New");
        s.e.box("txtProductName")->setText("NEW ONE");
        s.e.option(option)->setChecked(true);
        s.e.box("txtValue")->setText("12.5");
        s.e.clickSave();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(" / ")));
        QCOMPARE(cell(db, "SELECT MacDiscPercent FROM tbInvMaster WHERE ItemID = '6'").toDouble(), percent);
        QCOMPARE(cell(db, "SELECT MacDiscAmount FROM tbInvMaster WHERE ItemID = '6'").toDouble(), amount);
    }

    // The proposal: the dialog's twelve boxes for a change of list cost or
    // mark-up, from the old prices at the reference location. Cancelled, so
    // nothing is written.
    void proposal_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("listCost");
        QTest::addColumn<QString>("markupIn");
        QTest::addColumn<QString>("markupOut");
        QTest::addColumn<double>("stepIn");
        QTest::addColumn<double>("stepOut");
        QTest::addColumn<QStringList>("pricesShown");  // old in, old out, new in, new out
        for (const QString &engine : testdb::engines()) {
            // With the list cost unchanged, the new in-patient price is simply 100 plus 30 %, 130.
            // It is proposed although the out-patient price of 110 lies below the old in-patient
            // price; that comparison matters in the rows where the cost changes.
            testdb::newEngineRow(engine, "I.P. mark-up only") << "1" << "100" << "30" << "10" << 0.0 << 0.0
                                                            << QStringList{"125", "110", "130", "110"};
            // Out-patient is 105 plus 10 %, 115.5, which is below the old in-patient price of 125.
            // The in-patient price therefore stays at 125 instead of becoming 105 plus 20 %, 126.
            testdb::newEngineRow(engine, "cost, O.P. below old I.P.") << "1" << "105" << "20" << "10" << 0.0 << 0.0
                                                                    << QStringList{"125", "110", "125", "115.5"};
            // The boundary: 113.6363636 plus 10 % is 124.99999996, which rounds to 125. The
            // rounded price is compared with the old 125, is not below it, and so in-patient moves
            // to 136.36. Comparing before rounding would have kept it at 125.
            testdb::newEngineRow(engine, "cost, O.P. equal to old I.P.") << "1" << "113.6363636" << "20" << "10" << 0.0 << 0.0
                                                                       << QStringList{"125", "110", "136.36", "125"};
            // Out-patient becomes 132, above the old 125, so in-patient follows the new cost: 120
            // plus 20 %, 144.
            testdb::newEngineRow(engine, "cost, O.P. above old I.P.") << "1" << "120" << "20" << "10" << 0.0 << 0.0
                                                                    << QStringList{"125", "110", "144", "132"};
            // Steps round upwards: 144.012 goes to 144.05 with a step of 0.05, and 132.011 goes to
            // 132.25 with a step of 0.25. Rounding to the nearest step would give 144 and 132.
            testdb::newEngineRow(engine, "steps 0.05 and 0.25") << "1" << "120.01" << "20" << "10" << 0.05 << 0.25
                                                              << QStringList{"125", "110", "144.05", "132.25"};
            // Product 3 has a row at location 20 but none at 19, so its old prices show as 0.
            // Without mark-ups both new prices equal the list cost of 50.
            testdb::newEngineRow(engine, "no row at the reference") << "3" << "50" << "0" << "0" << 0.0 << 0.0
                                                                  << QStringList{"0", "0", "50", "50"};
        }
    }
    void proposal()
    {
        QFETCH(QString, code);
        QFETCH(QString, listCost);
        QFETCH(QString, markupIn);
        QFETCH(QString, markupOut);
        QFETCH(double, stepIn);
        QFETCH(double, stepOut);
        QFETCH(QStringList, pricesShown);
        TESTDB_OPEN(db);
        seed(db);
        testdb::MessageLog messages;
        Screen s;
        QVERIFY(openScreen(db, s));
        // A step of 0 still leaves prices at two decimals, as the 136.36 above shows. cleanup()
        // puts both steps back.
        modInventory::InPatientRounding = stepIn;
        modInventory::OutPatientRounding = stepOut;
        showProduct(s, code);
        s.e.box("txtListCost")->setText(listCost);
        s.e.box("txtMarkupIn")->setText(markupIn);
        s.e.box("txtMarkupOut")->setText(markupOut);
        s.e.box("txtPacking")->setText("50");
        frmPriceIncrease *d = priceDialog();
        QStringList boxes;
        QString caption;
        {
            // The hook is made before the click because clickSave() does not return until the
            // dialog is closed. The inner block ends the hook's life together with the save it
            // belongs to.
            const auto answered = testmodal::whenShown(d, [&] {
                caption = d->windowTitle();
                for (QLineEdit *b : d->txtPrice)
                    boxes << b->text();
                d->cmdCancel->click();
            });
            s.e.clickSave();
        }
        QCOMPARE(caption, QStringLiteral("Price Increase Verification"));
        // The order of the dialog's boxes: 0 to 2 are the old list cost and mark-ups, 3 the new
        // list cost, 6 and 7 the old prices, 8 and 9 the new ones, in-patient first, and 10 and 11
        // the old and new packing.
        QCOMPARE((QStringList{boxes[6], boxes[7], boxes[8], boxes[9]}), pricesShown);
        QCOMPARE(boxes[3], listCost);
        QCOMPARE(boxes[11], QStringLiteral("50"));
        QCOMPARE(boxes[10], code == QLatin1String("1") ? QStringLiteral("100") : QStringLiteral("1"));
        // Product 3 is seeded without list cost and mark-ups, so these old values are compared for
        // product 1 alone.
        if (code == QLatin1String("1"))
            QCOMPARE((QStringList{boxes[0], boxes[1], boxes[2]}), (QStringList{"100", "20", "10"}));
        QVERIFY(messages.shown.isEmpty());
    }

    // The answers: which statements run, in which order and with which
    // values; what is stored; the tab and the log line.
    void answers_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("answer");  // 4: the close box
        QTest::addColumn<QString>("discount");
        for (const QString &engine : testdb::engines()) {
            // Answers 1 to 3 are both the position of the button in the array below and the
            // OptionSave value expected after it. The close box has no value of its own and must
            // read as 3, the same as Cancel.
            testdb::newEngineRow(engine, "update locations") << "1" << 1 << "5";
            testdb::newEngineRow(engine, "update locations, new product") << "New" << 1 << "5";
            testdb::newEngineRow(engine, "don't update, discount 0") << "1" << 2 << "0";
            testdb::newEngineRow(engine, "cancel") << "1" << 3 << "5";
            testdb::newEngineRow(engine, "close box") << "1" << 4 << "5";
        }
    }
    void answers()
    {
        QFETCH(QString, code);
        QFETCH(int, answer);
        QFETCH(QString, discount);
        TESTDB_OPEN(db);
        seed(db);
        testdb::MessageLog messages;
        // A location row waiting under the code a new product takes ("6"),
        // so that the change shows which code it named.
        testdb::insertRow(db, "tbInvent", {{"LocationID", "19"}, {"ItemID", "6"}, {"SellingPriceIn", 2}, {"SellingPriceOut", 2}});
        Screen s;
        QVERIFY(openScreen(db, s));
        showProduct(s, code);
        s.e.box("txtProductName")->setText("AMOXIL");
        s.e.box("txtListCost")->setText("120");
        s.e.box("txtMarkupIn")->setText("20");
        s.e.box("txtMarkupOut")->setText("10");
        s.e.box("txtPacking")->setText("99.5");
        s.e.box("txtAverageCost")->setText("1.75");
        s.e.option("optPercent")->setChecked(true);
        s.e.box("txtValue")->setText(discount);
        frmPriceIncrease *d = priceDialog();
        {
            const auto answered = testmodal::whenShown(d, [&] {
                QPushButton *buttons[3] = {d->cmdSaveWithUpdate, d->cmdSave, d->cmdCancel};
                if (answer == 4)
                    d->close();
                else
                    buttons[answer - 1]->click();
            });
            s.e.clickSave();
        }
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(" / ")));
        QCOMPARE(d->OptionSave, answer == 4 ? 3 : answer);
        // One line is expected for all the answers, also when the dialog is cancelled and the
        // product stays unsaved. A save that fails with an error leaves none, as
        // failingPriceChange() checks.
        QCOMPARE(saveLogLines(db), 1);
        const QString savedAs = code == QLatin1String("New") ? QStringLiteral("6") : code;
        // After Cancel or the close box the user goes on editing: the tab stays, the typed 120 is
        // still in its box, and the table keeps its 100.
        if (answer >= 3) {
            QCOMPARE(s.e.tabs()->currentIndex(), 1);
            QCOMPARE(s.form()->focusWidget(), s.e.box("txtCode"));
            QCOMPARE(s.e.box("txtListCost")->text(), QStringLiteral("120"));
            QCOMPARE(cell(db, "SELECT ListCost FROM tbInvMaster WHERE ItemID = '1'").toDouble(), 100.0);
            QCOMPARE(cell(db, "SELECT COUNT(*) FROM tbInvChangePrice").toInt(), 0);
            return;
        }
        QCOMPARE(s.e.tabs()->currentIndex(), 0);
        QCOMPARE(cell(db, QStringLiteral("SELECT ListCost FROM tbInvMaster WHERE ItemID = '%1'").arg(savedAs)).toDouble(), 120.0);
        QCOMPARE(cell(db, QStringLiteral("SELECT MacDiscPercent FROM tbInvMaster WHERE ItemID = '%1'").arg(savedAs)).toDouble(),
                 Val(discount));
        QCOMPARE(fixedPrices(db, "1"), QStringLiteral("19:0/0/0 20:0/0/0 21:0/0/0"));  // not this road's to write
        if (answer == 2) {
            QCOMPARE(cell(db, "SELECT COUNT(*) FROM tbInvChangePrice").toInt(), 0);
            return;
        }
        // Logged, then changed, under the code saved (never "New"), at
        // every location that takes price updates.
        QCOMPARE(cell(db, "SELECT COUNT(*) FROM tbInvChangePrice").toInt(), code == QLatin1String("New") ? 1 : 2);
        const Rows log = masterLog(db, savedAs);
        QCOMPARE(log.first().text("LocationID"), QStringLiteral("19"));
        for (const Row &r : log) {
            QCOMPARE(r.number("MarkupOut"), 10.0);
            QCOMPARE(r.number("MarkupIn"), 20.0);
            QCOMPARE(r.number("Packing"), 100.0);  // 99.5 as read, rounded by the log
            QCOMPARE(r.number("AverageCost"), 1.75);
            QVERIFY(qAbs(r.dateTime("ChangeDate").secsTo(QDateTime::currentDateTime())) < 120);  // the server's time of the save
            QCOMPARE(r.text("UserID"), modInventory::CurrentUser->EmployeeCode);
            // The log and the price change are separate statements, so the prices now in force are
            // compared with those the log names as new; if the two were given different values it
            // would show here.
            const Row now = db.queryRow(QStringLiteral("SELECT SellingPriceIn, SellingPriceOut FROM tbInvent WHERE ItemID = ? "
                                                       "AND LocationID = ?"),
                                        {savedAs, r.text("LocationID")});
            QCOMPARE(now.number("SellingPriceIn"), r.number("NewPriceIn"));
            QCOMPARE(now.number("SellingPriceOut"), r.number("NewPriceOut"));
        }
        QCOMPARE(prices(db, "New"), QStringLiteral("20:1/1/20/10"));
    }

    // The price change at the locations: an excluded location keeps its
    // prices; one log row, with the old prices, per location changed.
    void bodies_data() { testdb::addEngineRows(); }
    void bodies()
    {
        TESTDB_OPEN(db);
        seed(db);
        // Each location's log row keeps that location's old prices.
        db.exec(QStringLiteral("UPDATE tbInvent SET SellingPriceIn = 124.5, SellingPriceOut = 108.25 "
                               "WHERE ItemID = '1' AND LocationID = '20'"));
        // The arguments name out-patient before in-patient: mark-ups 12 and 25, then prices 121.5
        // and 130.25. The stored row reads the other way round, 130.25/121.5/25/12, so swapped
        // arguments would be seen.
        const Args seven{QStringLiteral("1"), 12.0, 25.0, 100, 121.5, 130.25, 1.5};
        // The log has to be written before the prices change, because it takes the old prices from
        // the location rows. Called the other way round, it would record 130.25 as the old
        // in-patient price instead of 125. It takes the same seven values plus the time and the
        // user.
        callProcedure(db, QStringLiteral("Inv_PriceChangeFromMaster_SaveChange"),
                      Args(seven) << QDateTime(QDate(2026, 3, 4), QTime(14, 5, 6)) << QStringLiteral("U1"));
        callProcedure(db, QStringLiteral("Inv_PriceChangeFromMaster"), seven);
        QCOMPARE(prices(db, "1"), QStringLiteral("19:130.25/121.5/25/12 20:130.25/121.5/25/12 21:130/115/20/10"));
        const Rows log = db.query(QStringLiteral("SELECT * FROM tbInvChangePrice ORDER BY LocationID"));
        QCOMPARE(log.size(), 2);
        QCOMPARE(log[0].text("LocationID"), QStringLiteral("19"));
        QCOMPARE(log[1].text("LocationID"), QStringLiteral("20"));
        QCOMPARE(log[0].number("OldPriceIn"), 125.0);
        QCOMPARE(log[0].number("OldPriceOut"), 110.0);
        // Location 20 was given 124.5 and 108.25 above, so a log that copied the prices of 19 to
        // all its rows would fail here.
        QCOMPARE(log[1].number("OldPriceIn"), 124.5);
        QCOMPARE(log[1].number("OldPriceOut"), 108.25);
        for (const Row &r : log) {
            QCOMPARE(r.text("Source"), QStringLiteral("M"));
            QCOMPARE(r.text("UserID"), QStringLiteral("U1"));
            QCOMPARE(r.text("ItemID"), QStringLiteral("1"));
            QCOMPARE(r.dateTime("ChangeDate"), QDateTime(QDate(2026, 3, 4), QTime(14, 5, 6)));
            QCOMPARE(r.number("NewPriceIn"), 130.25);
            QCOMPARE(r.number("NewPriceOut"), 121.5);
            QCOMPARE(r.number("ListCost"), 100.0);
        }
    }

    // A price change that fails leaves the product, its discount, the
    // prices and the log as they were; its text shows once, after the
    // roll-back; the list is not made again.
    void failingPriceChange_data() { testdb::addEngineRows(); }
    void failingPriceChange()
    {
        TESTDB_OPEN(db);
        seed(db);
        // Makes the database itself refuse an update of the in-patient price. The failure thus
        // comes late in the save, after earlier steps have something to lose.
        refusal::refuse(db, QStringLiteral("tbInvent"), QStringLiteral("UPDATE OF SellingPriceIn"),
                        QStringLiteral("price change refused"));
        QStringList shown;
        bool shownInTransaction = false;
        inv::setMessageInterceptor([&](const ShownMessage &m) {
            shown << m.text;
            // Collects over all messages, so one shown while the transaction is open is enough to
            // fail the check. An open message box would otherwise keep the transaction, and what
            // it has locked, waiting for the user.
            shownInTransaction |= db.inTransaction();
            return QMessageBox::Ok;
        });
        Screen s;
        QVERIFY(openScreen(db, s));
        showProduct(s, "1");
        s.e.box("txtListCost")->setText("120");
        // A discount of 3 instead of the stored 10, so that the check below can tell whether the
        // discount was rolled back along with the product.
        s.e.box("txtValue")->setText("3");
        frmPriceIncrease *d = priceDialog();
        {
            const auto answered = testmodal::whenShown(d, [&] { d->cmdSaveWithUpdate->click(); });
            s.e.clickSave();
        }
        inv::setMessageInterceptor({});
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains(QLatin1String("price change refused")), qPrintable(shown.first()));
        QVERIFY(!shownInTransaction);
        // Still on the edit tab: a failed save must not go back to the list as a successful one
        // does.
        QCOMPARE(s.e.tabs()->currentIndex(), 1);
        QCOMPARE(cell(db, "SELECT ListCost FROM tbInvMaster WHERE ItemID = '1'").toDouble(), 100.0);
        QCOMPARE(cell(db, "SELECT MacDiscPercent FROM tbInvMaster WHERE ItemID = '1'").toDouble(), 10.0);
        QCOMPARE(prices(db, "1"), QStringLiteral("19:125/110/20/10 20:125/110/20/10 21:130/115/20/10"));
        QCOMPARE(cell(db, "SELECT COUNT(*) FROM tbInvChangePrice").toInt(), 0);
        QCOMPARE(saveLogLines(db), 0);
    }

    // A record that refuses its values: the database's text, then the
    // record's own, each once and after the roll-back; nothing written.
    void recordFailure_data() { testdb::addEngineRows(); }
    void recordFailure()
    {
        TESTDB_OPEN(db);
        seed(db);
        QStringList shown;
        bool shownInTransaction = false;
        inv::setMessageInterceptor([&](const ShownMessage &m) {
            shown << m.text;
            shownInTransaction |= db.inTransaction();
            return QMessageBox::Ok;
        });
        NoPriceDialog noDialog;
        Screen s;
        QVERIFY(openScreen(db, s));
        showProduct(s, "1");
        // Read as a date this is month 13, day 45, which does not exist, so the record cannot be
        // stored.
        s.e.box("txtDueDate")->setText("13452026");
        // The fixed price goes to the location rows, not to the record that fails. It must not
        // arrive there either, which shows that both belong to one transaction.
        s.e.box("txtFixedPrice")->setText("9");
        s.e.clickSave();
        inv::setMessageInterceptor({});
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[0].contains("contract date"), qPrintable(shown[0]));
        QCOMPARE(shown[1], QStringLiteral("An unknown error has occurred!"));
        QVERIFY(!shownInTransaction);
        QCOMPARE(fixedPrices(db, "1"), QStringLiteral("19:0/0/0 20:0/0/0 21:0/0/0"));
        QCOMPARE(saveLogLines(db), 0);
    }

    // A barcode another workstation took since the box was left.
    void barcodeTakenMeanwhile_data() { testdb::addEngineRows(); }
    void barcodeTakenMeanwhile()
    {
        TESTDB_OPEN(db);
        seed(db);
        testdb::MessageLog messages;
        NoPriceDialog noDialog;
        Screen s;
        QVERIFY(openScreen(db, s));
        showProduct(s, "1");
        s.e.box("txtBarCode")->setText("4800016644290");
        // Product 5 gets the barcode after it was typed for product 1 and before the save. The
        // save must therefore look it up again in the database; the message names the holder by
        // code, name and description.
        db.exec(QStringLiteral("UPDATE tbInvMaster SET barcode = '4800016644290' WHERE ItemID = '5'"));
        s.e.clickSave();
        QCOMPARE(messages.texts(), QStringList{"Barcode already assigned to (5) ZINC TAB."});
        QCOMPARE(cell(db, "SELECT barcode FROM tbInvMaster WHERE ItemID = '1'").toString(), QString());
    }

    // Inside a save's transaction the record joins it: a failure a second
    // try can cure (here a barcode taken under it) reaches the runner as
    // such, with no message while the transaction is open, and the second
    // try saves.
    void updateJoinsTransaction_data() { testdb::addEngineRows(); }
    void updateJoinsTransaction()
    {
        TESTDB_OPEN(db);
        seed(db);
        testdb::MessageLog messages;
        int attempts = 0;
        // The runner repeats the whole body when the failure is one that a retry can cure, and
        // returns what the body returns. The counter lives outside the body because a roll-back
        // does not undo C++ variables.
        const QString id = runInTransaction(db, [&] {
            // The first try puts the same barcode into the table within its own transaction, so
            // Update() collides with it. The roll-back removes product 90 again, and the second
            // try, which skips this insert, finds the barcode free.
            if (++attempts == 1)
                db.exec(QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName, barcode) VALUES ('90', 'TAKER', 'DUP1')"));
            // The record is built inside the body, so a second try starts from fresh values and
            // not from what the failed one left in it.
            clsItemMaster m;
            m.ActiveConnection = &db;
            m.ItemID = QStringLiteral("New");
            m.ItemName = QStringLiteral("SECOND TRY");
            m.barcode = QStringLiteral("DUP1");
            // The linked records the record saves the codes of, all empty.
            m.Supplier(), m.Manufacturer(), m.ItemClass(), m.UnitOfMeasure(), m.GroupDescription();
            m.ClassCategory(), m.ClassSub(), m.AntibioticClass(), m.KitType(), m.Prescription();
            m.Update();
            // Update() replaces "New" by the code it gave the product, which is read back here to
            // find the row.
            return m.ItemID;
        });
        QCOMPARE(attempts, 2);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(" / ")));
        QCOMPARE(cell(db, QStringLiteral("SELECT ItemName FROM tbInvMaster WHERE ItemID = '%1'").arg(id)).toString(),
                 QStringLiteral("SECOND TRY"));
        // Product 90 is gone, so the first try really was rolled back before the second began.
        QCOMPARE(cell(db, "SELECT COUNT(*) FROM tbInvMaster WHERE ItemID = '90'").toInt(), 0);
    }

    // The supplier change both screens make: the product named (codes as
    // typed, trimmed) takes the new supplier, its neighbour keeps its own;
    // a product gone changes nothing and says so; inside a transaction that
    // rolls back, nothing is kept.
    void changeItemSupplier_data() { testdb::addEngineRows(); }
    void changeItemSupplier()
    {
        TESTDB_OPEN(db);
        seed(db);
        // Product 3 is seeded without a supplier. Both start from supplier 1 here, so that a
        // change to the wrong row shows.
        db.exec(QStringLiteral("UPDATE tbInvMaster SET SupplierID = '1' WHERE ItemID IN ('1', '3')"));
        auto suppliers = [&] {
            QStringList s;
            for (const Row &r : db.query(QStringLiteral("SELECT ItemID, SupplierID FROM tbInvMaster WHERE ItemID IN ('1', '3') "
                                                        "ORDER BY ItemID")))
                s << r.text("ItemID") + QLatin1Char(':') + r.text("SupplierID");
            return s.join(QLatin1Char(' '));
        };
        QVERIFY(products::changeItemSupplier(db, QStringLiteral(" 3 "), QStringLiteral("2 ")));
        QCOMPARE(suppliers(), QStringLiteral("1:1 3:2"));
        QVERIFY(!products::changeItemSupplier(db, QStringLiteral("99"), QStringLiteral("2")));
        QCOMPARE(suppliers(), QStringLiteral("1:1 3:2"));
        try {
            runInTransaction(db, [&] {
                // A failing QVERIFY returns just from this lambda. The exception is then not
                // thrown, and the QFAIL below reports the test as failed.
                QVERIFY(products::changeItemSupplier(db, QStringLiteral("1"), QStringLiteral("2")));
                // Stands for a later step of a larger save that fails. The supplier change made
                // just before has to go with it, and the error must reach the caller with its text
                // unchanged.
                throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("test"), QStringLiteral("later step failed"));
            });
            QFAIL("no error raised");
        } catch (const AppError &e) {
            QCOMPARE(e.description(), QStringLiteral("later step failed"));
        }
        QCOMPARE(suppliers(), QStringLiteral("1:1 3:2"));
    }

    // Two workstations saving new products at once, one through the screen:
    // each product its own code, discount and expiry; no message.
    void twoWorkstations_data() { testdb::addEngineRows(); }
    void twoWorkstations()
    {
        TESTDB_OPEN(db);
        seed(db);
        testdb::MessageLog messages;
        NoPriceDialog noDialog;
        Screen s;
        QVERIFY(openScreen(db, s));
        constexpr int each = 8;
        QString otherError;
        // The second workstation opens its own connection inside its thread instead of sharing the
        // one the screen uses, so the two saves compete in the database as they would from two
        // machines.
        std::thread other([&] {
            try {
                Db mine = Db::open(db.spec());
                for (int i = 0; i < each; ++i) {
                    products::ProductEntry e;
                    e.code = QStringLiteral("New");
                    e.name = QStringLiteral("OTHER %1").arg(i);
                    e.packing = 1;
                    // Discounts of 100 to 107 here against 0 to 7 from the screen: a discount that
                    // ended on the other side's product is recognised by its size.
                    e.discountValue = 100 + i;
                    e.discountExpiry = QDate(2030, 1, 1);
                    products::saveProduct(mine, e, products::Road::Plain);
                }
            } catch (const AppError &e) {
                // An exception that left the thread function would end the program, so the text is
                // kept and checked later. It is read after join(), when the thread can no longer
                // be writing it.
                otherError = e.description();
            }
        });
        // No check that returns early may be placed between the start of the thread and join():
        // destroying a std::thread that is still joinable ends the whole program instead of
        // failing one test.
        for (int i = 0; i < each; ++i) {
            showProduct(s, "New");
            s.e.box("txtProductName")->setText(QStringLiteral("MINE %1").arg(i));
            s.e.option("optPercent")->setChecked(true);
            s.e.box("txtValue")->setText(QString::number(i));
            s.e.clickSave();
        }
        other.join();
        QVERIFY2(otherError.isEmpty(), qPrintable(otherError));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(" / ")));
        const Rows rows = db.query(QStringLiteral("SELECT ItemName, MacDiscPercent FROM tbInvMaster "
                                                  "WHERE ItemName LIKE 'MINE %' OR ItemName LIKE 'OTHER %'"));
        // Two times eight products must be there. A code given out twice would lose a product or
        // raise an error, and either shows up here or in the checks above.
        QCOMPARE(rows.size(), 2 * each);
        for (const Row &r : rows) {
            const QString name = r.text("ItemName");
            // The number in the name tells which discount belongs to it: "MINE 3" must have 3 and
            // "OTHER 3" must have 103.
            const double n = name.section(QLatin1Char(' '), 1).toDouble();
            QCOMPARE(r.number("MacDiscPercent"), name.startsWith(QLatin1String("MINE")) ? n : 100 + n);
        }
    }
};

// The class with Q_OBJECT is declared in this source file, so the code moc generates for it has to
// be included below, after the class is complete.
INV_TEST_MAIN(TestProductSave)
#include "tst_productsave.moc"
