// The system settings dialog on both engines: what an opening shows, the
// checks of its boxes, the officers' look-ups, the save of the settings row,
// the officers and the workstation settings (all of it or, on a failure,
// none of it), and the dialog as a user works it from the main window.

#include "app/clsEmployee.h"
#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "app/startup.h"
#include "common/asuser.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/refusal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/forms/form.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>

using namespace inv;
using asuser::control;

namespace {

// stored() walks this list, so its results come in this fixed order and save() can compare them
// with a literal list. A key the dialog writes that is not named here would go unnoticed by the
// tests.
const QStringList StoreKeys{"LocalServer",       "DefaultLocation",    "InPatientRounding", "OutPatientRounding",
                            "DefaultMarkupIn",   "DefaultMarkupOut",   "AutoComputePriceIn", "AutoComputePriceOut",
                            "Monday",            "Tuesday",            "Wednesday",          "Thursday",
                            "Friday",            "Saturday",           "Sunday"};

// Full fills the columns the dialog shows, Nulls inserts a row with Company alone so that the
// others are left to their defaults, and None leaves the table empty.
enum class HospitalRow { Full, Nulls, None };

// Four locations (two active warehouses, a ward, a closed store), staff E1 to
// E4 with E1 and E2 tagged as the officers, and the settings row.
void seed(Db &db, HospitalRow row = HospitalRow::Full)
{
    // The location combo is expected to offer L1 and L2, which have IsWareHouse 0 and
    // isDispensingArea 1; L3 has the two flags the other way round and is left out. L2's Null
    // status counts as active, while L4's 'I' drops it from the list.
    db.exec(QStringLiteral("INSERT INTO tbInvLocation (LocationID, Location, Status, IsWareHouse, isDispensingArea) "
                           "VALUES ('L1', 'PHARMACY', 'A', 0, 1), ('L2', 'CENTRAL SUPPLY', NULL, 0, 1), "
                           "('L3', 'WARD 3', 'A', 1, 0), ('L4', 'OLD STORE', 'I', 0, 1)"));
    // E3 and E4 share a last name on purpose: "santos" is then ambiguous and opens the list with
    // two rows, whereas an id such as "e3" finds one employee.
    db.exec(QStringLiteral("INSERT INTO tbInvEmployee (EmployeeID, LastName, FirstName, MiddleName, isInventoryStaff, Status) "
                           "VALUES ('E1', 'CRUZ', 'ANA', 'B', 1, 'A'), ('E2', 'REYES', 'BEN', 'C', 1, 'A'), "
                           "('E3', 'SANTOS', 'CARLA', 'D', 1, 'A'), ('E4', 'SANTOS', 'DINO', 'E', 1, 'A')"));
    // Type 1 is the receiving officer (txtRO) and type 2 the validating officer (txtVO).
    db.exec(QStringLiteral("INSERT INTO tbInvSignatory (SignatoryType, EmployeeID) VALUES (1, 'E1'), (2, 'E2')"));
    // Clears any row already there, so that None really means no row and the other two cases mean
    // exactly one. settingsRow() reads the table without a condition and relies on that.
    db.exec(QStringLiteral("DELETE FROM tbHospitalInfo"));
    // With these values the dialog opens with optMSL, optListCost and chkCanConvert on, the
    // "10011" of opening_data().
    if (row == HospitalRow::Full)
        testdb::insertRow(db, QStringLiteral("tbHospitalInfo"),
                          {{"Company", "GENERAL HOSPITAL"}, {"POMonthsToDeliver", 3}, {"MinimumOrAverage", 1},
                           {"SSL", 1.5}, {"isListCost", 1}, {"IsCanConvert", 1}, {"VAT", 12}});
    else if (row == HospitalRow::Nulls)
        testdb::insertRow(db, QStringLiteral("tbHospitalInfo"), {{"Company", "GENERAL HOSPITAL"}});
}

// The workstation as start-up leaves it.
void setWorkstation()
{
    using namespace modInventory;
    // The in-patient and out-patient values differ in each pair (0.05 and 0.25, 60 and 5, true and
    // false), so a box bound to the wrong variable shows up in a comparison.
    LocalServer = QStringLiteral("LOCALBOX");
    DefaultLocation = QStringLiteral("L2");
    InPatientRounding = 0.05;
    OutPatientRounding = 0.25;
    DefaultMarkupIn = 60;
    DefaultMarkupOut = 5;
    AutoComputePriceIn = true;
    AutoComputePriceOut = false;
    // Monday first: this is Monday and Friday, which workstation() and opening() both spell
    // "1000100".
    PRScheduleDays = {true, false, false, false, true, false, false};
    // The location check needs this to be set; fieldChecks() empties it to get "Unauthorized
    // Access...".
    InventoryTypeAccess = QStringLiteral("A");
}

// Signs in with the settings right, the database seeded and the settings row
// read as start-up reads it.
bool prepare(Db &db, HospitalRow row = HospitalRow::Full)
{
    // The right isSystemSettings goes with the user because the tests that start from the main
    // window need mnuSetting enabled.
    testdb::createUser(db, QStringLiteral("U1"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("U"),
                       {QStringLiteral("isSystemSettings")});
    // A failure is returned, not checked here: a QVERIFY would leave just this helper, so the
    // tests wrap the call as QVERIFY(prepare(...)) and stop themselves.
    if (!signedin::signIn(db, QStringLiteral("U1"), QStringLiteral("pw")))
        return false;
    seed(modInventory::Conn(), row);
    // Has to follow seed(), since it takes the program's values from the row just inserted. save()
    // later counts on the 3, 1.5 and true read here still being in memory.
    modInventory::ReadHospitalInfo();
    setWorkstation();
    return true;
}

// Looked up by name at each use. The tests rely on repeated calls giving the same dialog:
// openWith() waits on the result of one call and opens the result of another.
Form *options() { return inv::form(QStringLiteral("frmOptions")); }

// Finds a control of the dialog by object name. Text boxes are the default type; for anything else
// the caller names the class, as in at<QComboBox>("cboLocation").
template <class T = QLineEdit>
T *at(const char *name) { return control<T>(options(), name); }

// Runs `steps` on the dialog opened modally, as the main window opens it.
void openWith(std::function<void()> steps, std::source_location where = std::source_location::current())
{
    // Set up before openForm(), which does not return until the modal dialog is closed, and held
    // in a named variable so that it lives that long. The steps therefore have to end with the
    // dialog closed, by Cancel or by a save that succeeds. A failing QCOMPARE inside them leaves
    // the steps, not the test function.
    const auto guard = testmodal::whenShown(options(), std::move(steps), where);
    openForm(options(), ShowAs::Modal);
}


// The settings row as text in the order delivery, scheme, buffer, price basis, conversion. Numbers
// go through QString::number, so 1.50 and 1.5 read the same whatever column type an engine uses.
QStringList settingsRow(Db &db)
{
    const Row r = db.queryRow(QStringLiteral(
        "SELECT POMonthsToDeliver, MinimumOrAverage, SSL, isListCost, IsCanConvert FROM tbHospitalInfo"));
    // No row gives an empty list, which differs from a row of Nulls, given as five times "<null>".
    if (!r.columnCount())
        return {};
    QStringList values;
    for (const char *c : {"POMonthsToDeliver", "MinimumOrAverage", "SSL", "isListCost", "IsCanConvert"})
        values << (r.isNull(QLatin1String(c)) ? QStringLiteral("<null>") : QString::number(r.number(QLatin1String(c))));
    return values;
}

// The tagged officers as type=id in the order of the types, for example "1=E1", "2=E2". An officer
// whose tag was removed is simply absent from the list.
QStringList officers(Db &db)
{
    QStringList tagged;
    for (const Row &r : db.query(QStringLiteral("SELECT SignatoryType, EmployeeID FROM tbInvSignatory ORDER BY SignatoryType")))
        tagged << r.text(QStringLiteral("SignatoryType")) + QLatin1Char('=') + r.text(QStringLiteral("EmployeeID"));
    return tagged;
}

// Section Settings as stored, key=text, in the order of the keys.
QStringList stored()
{
    // Opened anew at each call, so the path set by the latest QSettings::setPath applies, as do
    // the organisation and application names from initTestCase().
    QSettings store;
    store.beginGroup(QStringLiteral("Settings"));
    QStringList values;
    // A key that is missing is skipped, not shown as empty, so an empty result proves that none of
    // the listed keys was written.
    for (const QString &key : StoreKeys)
        if (store.contains(key))
            values << key + QLatin1Char('=') + store.value(key).toString();
    return values;
}

// The program-wide values the dialog sets.
QStringList workstation()
{
    using namespace modInventory;
    // One digit for each day, Monday first, joined below into a single entry.
    QStringList days;
    for (bool d : PRScheduleDays)
        days << (d ? QStringLiteral("1") : QStringLiteral("0"));
    // The first nine entries are the values that the settings store also holds; the last two come
    // from the settings row. save() cuts the list with mid(0, 9) for that reason, so keep new
    // store values before MinimumOrAverage and adjust the count there.
    return {LocalServer, DefaultLocation, QString::number(InPatientRounding), QString::number(OutPatientRounding),
            QString::number(DefaultMarkupIn), QString::number(DefaultMarkupOut),
            QString::number(AutoComputePriceIn), QString::number(AutoComputePriceOut), days.join(QString()),
            QString::number(MinimumOrAverage), QString::number(ROPScheme)};
}

// Everything a save writes: the row, the officers, the store and the
// program-wide values.
QStringList everything(Db &db)
{
    // The bars keep the four parts apart in one flat list, so a value missing from one part cannot
    // be made up for by an extra one in the next. Tests take this before and after a refused save
    // and compare the two.
    return settingsRow(db) + QStringList{QStringLiteral("|")} + officers(db) + QStringList{QStringLiteral("|")}
           + stored() + QStringList{QStringLiteral("|")} + workstation();
}

// A click on an option button or check box, where its mark is.
void tick(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); }

// Asks the application, so the dialog's window must be active for this to be true. Where that is
// not certain, the tests ask options()->focusWidget(), which is the dialog's own focus child even
// when another window is active.
bool hasFocus(QWidget *w) { return QApplication::focusWidget() == w; }

}  // namespace

// Each test runs once for every row its _data function adds, and each row names a database engine;
// TESTDB_OPEN opens that engine's database as db. A test then calls prepare(), works the dialog in
// steps that run while it is open, and compares database, settings store and program values
// afterwards. The program's state is global, so init(), prepare() and cleanup() are what keep the
// rows independent of each other.
class TestSystemSettings : public QObject {
    Q_OBJECT

    QTemporaryDir storeDir;

private slots:
    void initTestCase()
    {
        // The two names decide which file a default QSettings uses; storeNotWritable() builds its
        // blocking folder from the same two, so they have to change together.
        QCoreApplication::setOrganizationName(QStringLiteral("InventoryTests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_systemsettings"));
        // Sends the user's settings to a temporary folder, which is removed with the test object,
        // so a run does not read or overwrite the settings of the person running it.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, storeDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, storeDir.path());
    }
    // Runs before every data row, so each test starts with an empty store and can take an empty
    // stored() as proof that nothing was written.
    void init() { QSettings().clear(); }
    // Qt Test calls this after a failed test too, so a test that stops half-way does not leave its
    // user signed in for the next.
    void cleanup() { signedin::signOut(); }

    // Every opening shows the workstation, the officers and the settings row;
    // Null columns of the row read as 0 and off, no row leaves its boxes empty
    // and neither scheme chosen.
    void opening_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("delivery");
        QTest::addColumn<QString>("buffer");
        QTest::addColumn<QString>("ticks");  // optMSL optAC optAverage optListCost chkCanConvert
        for (const QString &engine : testdb::engines()) {
            // The digits of ticks follow the order in the comment above: optMSL, optAC,
            // optAverage, optListCost, chkCanConvert. "10011" is thus the floor-ceiling scheme,
            // list cost and conversion allowed.
            testdb::newEngineRow(engine, "full row") << int(HospitalRow::Full) << "3" << "1.5" << "10011";
            // A Null scheme counts as 0 and chooses optAC, and a Null price basis chooses
            // optAverage: "01100".
            testdb::newEngineRow(engine, "Null columns") << int(HospitalRow::Nulls) << "0" << "0" << "01100";
            // Unlike the scheme, the price basis still has a button on without a row: optAverage,
            // the third digit.
            testdb::newEngineRow(engine, "no row") << int(HospitalRow::None) << "" << "" << "00100";
        }
    }
    void opening()
    {
        QFETCH(int, row);
        QFETCH(QString, delivery);
        QFETCH(QString, buffer);
        QFETCH(QString, ticks);
        TESTDB_OPEN(db);
        // The enum travels through the data table as an int, which needs no metatype registration,
        // and is turned back here.
        QVERIFY(prepare(db, HospitalRow(row)));
        testdb::MessageLog messages;
        openWith([&] {
            QCOMPARE(options()->windowTitle(), QStringLiteral("System Settings"));
            QCOMPARE(options()->font().family(), QStringLiteral("Arial"));
            QCOMPARE(at("txtLocalServer")->text(), QStringLiteral("LOCALBOX"));
            auto *location = at<QComboBox>("cboLocation");
            QStringList listed;
            for (int i = 0; i < location->count(); ++i)
                listed << location->itemText(i);
            // The order is by name, not by id: CENTRAL SUPPLY is L2 and PHARMACY is L1.
            QCOMPARE(listed, (QStringList{"CENTRAL SUPPLY", "PHARMACY"}));  // active warehouses only
            QCOMPARE(location->currentText(), QStringLiteral("CENTRAL SUPPLY"));
            // The combo shows the name and carries the location's id in its tag; the tag is what
            // ties the choice to DefaultLocation.
            QCOMPARE(inv::tag(location), QStringLiteral("L2"));
            // On opening the step is shown as stored. The padding to four decimals, such as
            // "0.2500", comes when the box is left, see fieldChecks_data().
            QCOMPARE(at("txtRoundInPatient")->text(), QStringLiteral("0.05"));
            QCOMPARE(at("txtRoundOutPatient")->text(), QStringLiteral("0.25"));
            QCOMPARE(at("txtMarkupIn")->text(), QStringLiteral("60"));
            QCOMPARE(at("txtMarkupOut")->text(), QStringLiteral("5"));
            QVERIFY(at<QCheckBox>("chkInPatient")->isChecked());
            QVERIFY(!at<QCheckBox>("chkOutPatient")->isChecked());
            QString days;
            // The index in the box's name is the day's position in PRScheduleDays, so the string
            // compares directly with the Monday-first "1000100".
            for (const char *name : {"chkSched_0", "chkSched_1", "chkSched_2", "chkSched_3", "chkSched_4",
                                     "chkSched_5", "chkSched_6"})
                days += at<QCheckBox>(name)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
            QCOMPARE(days, QStringLiteral("1000100"));
            // Pins the last index to Sunday, and with it the week's start on Monday.
            QCOMPARE(at<QCheckBox>("chkSched_6")->text(), QStringLiteral("Sun"));
            QCOMPARE(at("txtRO")->text(), QStringLiteral("E1"));
            QCOMPARE(at<QLabel>("lblRO")->text(), QStringLiteral("CRUZ, ANA B"));
            QCOMPARE(at("txtVO")->text(), QStringLiteral("E2"));
            QCOMPARE(at<QLabel>("lblVO")->text(), QStringLiteral("REYES, BEN C"));
            QCOMPARE(at("txtDelivery")->text(), delivery);
            QCOMPARE(at("txtSSL")->text(), buffer);
            QString shown;
            for (const char *name : {"optMSL", "optAC", "optAverage", "optListCost"})
                shown += at<QRadioButton>(name)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
            shown += at<QCheckBox>("chkCanConvert")->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
            QCOMPARE(shown, ticks);
            // The server signed in to, which is separate from the LOCALBOX in txtLocalServer.
            QCOMPARE(at<QLabel>("lblServer")->text(), modInventory::CurrentUser->ServerName());
            QCOMPARE(at("txtDelivery")->maxLength(), 10);
            QCOMPARE(at("txtRO")->maxLength(), 10);
            // Escape does nothing here.
            QTest::keyClick(at("txtLocalServer"), Qt::Key_Escape);
            QVERIFY(options()->isVisible());
            at<QPushButton>("cmdCancel")->click();
        });
        // Compared after the dialog has closed, so a message raised by Cancel would be caught as
        // well.
        QCOMPARE(messages.texts(), QStringList());
    }

    // Leaving a box checks it: what the box then shows, whether the focus is
    // held there, and the message.
    void fieldChecks_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        // False means that InventoryTypeAccess is emptied before the dialog opens.
        QTest::addColumn<bool>("access");
        QTest::addColumn<QString>("shown");    // the box's text after leaving it
        QTest::addColumn<bool>("held");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        // Stored as int because Qt Test requires a value's type to match its column's, and the
        // icon column is an int.
        const int none = QMessageBox::NoIcon, critical = QMessageBox::Critical;
        for (const QString &engine : testdb::engines()) {
            // A negative mark-up is corrected to 0 without a message and the focus may move on.
            testdb::newEngineRow(engine, "mark-up below 0") << "txtMarkupOut" << "-5" << true << "0" << false << "" << none;
            // Mark-ups are whole numbers, rounded and not cut off: 62.4 gives 62 here and 7.6
            // gives 8 in save().
            testdb::newEngineRow(engine, "mark-up with decimals") << "txtMarkupIn" << "62.4" << true << "62" << false << "" << none;
            // Nothing typed is not taken as 0: the box complains and keeps the focus.
            testdb::newEngineRow(engine, "empty mark-up") << "txtMarkupIn" << "" << true << "" << true << "Invalid entry..." << critical;
            // A valid step is rewritten with four decimals and a leading zero.
            testdb::newEngineRow(engine, "rounding step") << "txtRoundInPatient" << ".25" << true << "0.2500" << false << "" << none;
            // The letters come out in upper case because the typing rule acts before the check on
            // leaving.
            testdb::newEngineRow(engine, "rounding that is no number")
                << "txtRoundOutPatient" << "abc" << true << "ABC" << true << "Invalid entry..." << critical;
            // Delivery time and buffer differ from the rounding boxes: the message comes up
            // without an icon, the text stays and the focus is let go, so the save has to deal
            // with such a value again.
            testdb::newEngineRow(engine, "delivery that is no number")
                << "txtDelivery" << "abc" << true << "ABC" << false << "Invalid Down Time value" << none;
            // The comma is not read as a thousands separator, so "1,5" is refused and does not
            // become 15.
            testdb::newEngineRow(engine, "buffer with a thousands comma")
                << "txtSSL" << "1,5" << true << "1,5" << false << "Invalid Down Time value" << none;
            testdb::newEngineRow(engine, "buffer") << "txtSSL" << "2.5" << true << "2.5" << false << "" << none;
            // A name that is not in the list holds the focus silently, with no message.
            testdb::newEngineRow(engine, "unknown location") << "cboLocation" << "nowhere" << true << "NOWHERE" << true << "" << none;
            // The name itself is valid here; it is the missing access that holds the focus, this
            // time with a message.
            testdb::newEngineRow(engine, "location without inventory access")
                << "cboLocation" << "pharmacy" << false << "PHARMACY" << true << "Unauthorized Access..." << none;
            testdb::newEngineRow(engine, "another warehouse") << "cboLocation" << "pharmacy" << true << "PHARMACY" << false << "" << none;
        }
    }
    void fieldChecks()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(bool, access);
        QFETCH(QString, shown);
        QFETCH(bool, held);
        QFETCH(QString, message);
        QFETCH(int, icon);
        TESTDB_OPEN(db);
        QVERIFY(prepare(db));
        // Done after prepare(), which sets the access.
        if (!access)
            modInventory::InventoryTypeAccess.clear();
        testdb::MessageLog messages;
        openWith([&] {
            auto *location = at<QComboBox>("cboLocation");
            // In the combo the typing goes to its inner line edit, while the focus may be reported
            // for the combo or for that editor. Both are kept so that the focus check below can
            // accept either.
            QLineEdit *edit = box == QLatin1String("cboLocation") ? location->lineEdit() : at(qPrintable(box));
            QWidget *field = box == QLatin1String("cboLocation") ? static_cast<QWidget *>(location) : edit;
            asuser::typeOver(edit, typed);
            // Leaving by Tab is what sets off the box's check.
            QTest::keyClick(edit, Qt::Key_Tab);
            QCOMPARE(edit->text(), shown);
            QCOMPARE(hasFocus(field) || hasFocus(edit), held);
            // A refused location leaves the tag empty, so no old id stays behind a new text. The
            // one combo row that is accepted types "pharmacy", hence L1.
            if (box == QLatin1String("cboLocation"))
                QCOMPARE(inv::tag(location), held ? QString() : QStringLiteral("L1"));
            QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
            if (!message.isEmpty()) {
                QCOMPARE(int(messages.shown.first().icon), icon);
                QCOMPARE(messages.shown.first().title, inv::applicationTitle());
            }
            // "&Cancel" leaves any box unchecked and closes.
            asuser::typeOver(edit, QStringLiteral("x"));
            // Empties the log, so the comparison after the click sees just what Cancel itself
            // brings up.
            messages.shown.clear();
            // A real mouse click, not click(), so that the button is pressed as a user would press
            // it while the box still holds an unchecked "x".
            QTest::mouseClick(at<QPushButton>("cmdCancel"), Qt::LeftButton);
            QVERIFY(!options()->isVisible());
            QCOMPARE(messages.texts(), QStringList());
        });
        // These are the seeded values: whatever was typed and checked, cancelling writes neither
        // the row nor the store.
        QCOMPARE(settingsRow(db), (QStringList{"3", "1", "1.5", "1", "1"}));
        QCOMPARE(stored(), QStringList());
    }

    // Every box and the combo take upper case without apostrophes, and Enter
    // moves on.
    void typingRules_data() { testdb::addEngineRows(); }
    void typingRules()
    {
        TESTDB_OPEN(db);
        QVERIFY(prepare(db));
        testdb::MessageLog messages;
        openWith([&] {
            // The first box has the focus as soon as the dialog opens, without a click.
            QCOMPARE(QApplication::focusWidget(), at("txtLocalServer"));
            asuser::typeOver(at("txtLocalServer"), QStringLiteral("srv'1"));
            QTest::keyClick(at("txtLocalServer"), Qt::Key_Return);
            // The apostrophe is dropped and the rest put in upper case: "srv'1" becomes "SRV1".
            QCOMPARE(at("txtLocalServer")->text(), QStringLiteral("SRV1"));
            auto *location = at<QComboBox>("cboLocation");
            QCOMPARE(QApplication::focusWidget(), location);
            asuser::typeOver(location->lineEdit(), QStringLiteral("pharm'acy"));
            QTest::keyClick(location->lineEdit(), Qt::Key_Return);
            QCOMPARE(location->currentText(), QStringLiteral("PHARMACY"));
            // The cleaned text is matched against the list when Enter leaves the combo, so the tag
            // already holds the new id.
            QCOMPARE(inv::tag(location), QStringLiteral("L1"));
            // From the combo, Enter goes on to txtMarkupOut.
            QCOMPARE(QApplication::focusWidget(), at("txtMarkupOut"));
            at<QPushButton>("cmdCancel")->click();
        });
        QCOMPARE(messages.texts(), QStringList());
    }

    // The officers: an id the search finds is taken at Enter without the
    // list; otherwise the list opens on the typed text.
    void officerFoundWithoutTheList_data() { testdb::addEngineRows(); }
    void officerFoundWithoutTheList()
    {
        TESTDB_OPEN(db);
        QVERIFY(prepare(db));
        testdb::MessageLog messages;
        openWith([&] {
            asuser::typeOver(at("txtRO"), QStringLiteral("e3"));
            QTest::keyClick(at("txtRO"), Qt::Key_Return);
            // The leading blank is deliberate: the look-up has to ignore it, as it ignores lower
            // case.
            asuser::typeOver(at("txtVO"), QStringLiteral(" e4"));
            QTest::keyClick(at("txtVO"), Qt::Key_Return);
            QCOMPARE(at("txtRO")->text(), QStringLiteral("E3"));
            QCOMPARE(at<QLabel>("lblRO")->text(), QStringLiteral("SANTOS, CARLA D"));
            QCOMPARE(at("txtVO")->text(), QStringLiteral("E4"));
            QCOMPARE(at<QLabel>("lblVO")->text(), QStringLiteral("SANTOS, DINO E"));
            // frmDispenser is the list that opens when the search does not settle on one employee.
            QVERIFY(!inv::form(QStringLiteral("frmDispenser"))->isVisible());
            // Entering the box again selects its whole text.
            at("txtRO")->setFocus();
            // Waits with QTRY_COMPARE because the selection may be made only once the event loop
            // has run after the focus change.
            QTRY_COMPARE(at("txtRO")->selectedText(), QStringLiteral("E3"));
            at<QPushButton>("cmdCancel")->click();
        });
        QCOMPARE(messages.texts(), QStringList());
    }

    // The list: closed without a choice it empties id and name; a choice
    // found fills them (the receiving officer's moves the focus to the
    // validating officer's box); a choice no longer found keeps the box.
    void officerFromTheList_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("choose");     // empty: the list is closed
        QTest::addColumn<bool>("goneMeanwhile");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("message");
        for (const QString &engine : testdb::engines()) {
            // The box held "santos" by then, so the empty id shows that closing the list clears
            // the typed text too, not just the former officer.
            testdb::newEngineRow(engine, "receiving, list closed") << "RO" << "" << false << "" << "" << "" << "";
            testdb::newEngineRow(engine, "validating, list closed") << "VO" << "" << false << "" << "" << "" << "";
            testdb::newEngineRow(engine, "receiving, chosen") << "RO" << "E4" << false << "E4" << "SANTOS, DINO E" << "txtVO" << "";
            // The focus stays on the button that opened the list; there is no further officer's
            // box to move to.
            testdb::newEngineRow(engine, "validating, chosen") << "VO" << "E3" << false << "E3" << "SANTOS, CARLA D" << "cmdVO" << "";
            // The look-up after the choice fails, so the box keeps the typed "SANTOS" and the
            // label keeps the former officer's name, CRUZ, ANA B.
            testdb::newEngineRow(engine, "receiving, chosen but gone")
                << "RO" << "E4" << true << "SANTOS" << "CRUZ, ANA B" << "cmdRO" << "Employee not found!";
        }
    }
    void officerFromTheList()
    {
        QFETCH(QString, box);
        QFETCH(QString, choose);
        QFETCH(bool, goneMeanwhile);
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, focus);
        QFETCH(QString, message);
        TESTDB_OPEN(db);
        QVERIFY(prepare(db));
        testdb::MessageLog messages;
        QStringList listed;
        openWith([&] {
            // "RO" or "VO" completes the names of the box, its button and its label, so one set of
            // steps serves both officers.
            auto *txt = at(qPrintable(QStringLiteral("txt") + box));
            auto *cmd = at<QPushButton>(qPrintable(QStringLiteral("cmd") + box));
            auto *lbl = at<QLabel>(qPrintable(QStringLiteral("lbl") + box));
            asuser::typeOver(txt, QStringLiteral("santos"));
            QWidget *picker = inv::form(QStringLiteral("frmDispenser"));
            {
                // Registered before the click on the button, which returns only when the list has
                // been closed. The braces end the guard before the results are compared.
                const auto list = testmodal::whenShown(picker, [&] {
                    auto *grid = picker->findChild<ListGrid *>(QStringLiteral("flexMSHList"));
                    // Row 0 is the heading, so the employees start at row 1; column 0 holds the
                    // id.
                    for (int r = 1; r < grid->rows(); ++r) {
                        listed << grid->text(r, 0);
                        if (grid->text(r, 0) == choose)
                            grid->setCurrentCell(r, 0);
                    }
                    // Makes the employee inactive while the list still shows the row, so the list
                    // offers a choice that the look-up after cmdOK can no longer find.
                    if (goneMeanwhile)
                        modInventory::Conn().exec(QStringLiteral("UPDATE tbInvEmployee SET Status = 'I' WHERE EmployeeID = ?"), {choose});
                    control<QPushButton>(picker, choose.isEmpty() ? "cmdCancel" : "cmdOK")->click();
                });
                QTest::mouseClick(cmd, Qt::LeftButton);
            }
            // Holds in every case: the list opens on the typed "santos" and so shows just the two
            // employees of that name.
            QCOMPARE(listed, (QStringList{"E3", "E4"}));
            QCOMPARE(txt->text(), id);
            QCOMPARE(lbl->text(), name);
            if (!focus.isEmpty())
                QCOMPARE(options()->focusWidget() ? options()->focusWidget()->objectName() : QString(), focus);
            at<QPushButton>("cmdCancel")->click();
        });
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            // These messages carry the title "MESSAGE" and an information icon, unlike the field
            // checks, which use the application's title.
            QCOMPARE(messages.shown.first().icon, QMessageBox::Information);
            QCOMPARE(messages.shown.first().title, QStringLiteral("MESSAGE"));
        }
    }

    // From the menu, with keys: Enter in the receiving officer's box opens
    // the list, and the officer chosen there by Down and Enter leaves the
    // focus in the validating officer's box (the dialog is then cancelled
    // mid-work). Opened again, the receiving officer is cleared by the list
    // closed without a choice and saved so; the third opening shows it
    // cleared, the validating officer kept.
    void officerChosenAndClearedAsAUser_data() { testdb::addEngineRows(); }
    void officerChosenAndClearedAsAUser()
    {
        TESTDB_OPEN(db);
        QVERIFY(prepare(db));
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        // Sets the menu according to the signed-in user's rights, so it comes before the check
        // that the item is enabled.
        main->GetMenuRights();
        QAction *item = main->menuAction(QStringLiteral("mnuSetting"));
        QVERIFY(item && item->isEnabled());
        testdb::MessageLog messages;
        Form *picker = inv::form(QStringLiteral("frmDispenser"));
        // Types `text` into the receiving officer's box and presses Enter;
        // `inList` runs in the list that opens.
        auto enterOfficer = [&](const QString &text, std::function<void()> inList) {
            // Works with a click, Ctrl+A and single keys, so the old id is replaced in the way a
            // user would do it.
            QTest::mouseClick(at("txtRO"), Qt::LeftButton);
            QTest::keyClick(at("txtRO"), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(at("txtRO"), text);
            // Has to be in place before Enter is pressed, because that key press does not return
            // until the list is closed.
            const auto list = testmodal::whenShown(picker, std::move(inList));
            QTest::keyClick(at("txtRO"), Qt::Key_Return);
            // Makes sure that the list did open; otherwise the checks inside it would have been
            // passed over silently. A failure here leaves this lambda and not the whole test.
            QVERIFY(list.ran());
            QVERIFY(asuser::activate(*options()));   // as the desktop does when the list closes
        };
        {
            const auto first = testmodal::whenShown(options(), [&] {
                enterOfficer(QStringLiteral("santos"), [&] {
                    auto *search = control<QLineEdit>(picker, "txtSearch");
                    // The list's window becomes active with some delay, so wait for its search box
                    // before sending keys.
                    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(search));
                    QTest::keyClick(search, Qt::Key_Down);   // E3, the list's first row
                    // The first Down moved the focus from the search box into the list, so the
                    // further keys go to whatever has the focus now.
                    QWidget *list = QApplication::focusWidget();
                    QTest::keyClick(list, Qt::Key_Down);     // E4
                    QTest::keyClick(list, Qt::Key_Return);
                });
                QCOMPARE(at("txtRO")->text(), QStringLiteral("E4"));
                QCOMPARE(at<QLabel>("lblRO")->text(), QStringLiteral("SANTOS, DINO E"));
                QCOMPARE(options()->focusWidget(), at("txtVO"));
                QTest::mouseClick(at<QPushButton>("cmdCancel"), Qt::LeftButton);
            });
            // Does not return until the dialog is closed, so the steps above have run by the time
            // the next line is reached.
            item->trigger();
        }
        // The officer chosen in the cancelled dialog was not written.
        QCOMPARE(officers(db), (QStringList{"1=E1", "2=E2"}));
        {
            const auto second = testmodal::whenShown(options(), [&] {
                QCOMPARE(at("txtRO")->text(), QStringLiteral("E1"));
                // "zz" matches nobody, so the list opens, and Escape closes it without a choice.
                // The dialog itself ignores Escape, see opening().
                enterOfficer(QStringLiteral("zz"), [&] { QTest::keyClick(picker, Qt::Key_Escape); });
                QCOMPARE(at("txtRO")->text(), QString());
                QCOMPARE(at<QLabel>("lblRO")->text(), QString());
                // The mnemonic of "&Save", so the save also works from the keyboard.
                QTest::keyClick(options(), Qt::Key_S, Qt::AltModifier);
                QTRY_VERIFY(!options()->isVisible());
            });
            item->trigger();
        }
        QVERIFY(!options()->isVisible());
        // Clearing an officer removes the tag's row; it does not leave a row with an empty id.
        QCOMPARE(officers(db), QStringList{"2=E2"});
        {
            const auto third = testmodal::whenShown(options(), [&] {
                QCOMPARE(at("txtRO")->text(), QString());
                QCOMPARE(at<QLabel>("lblRO")->text(), QString());
                QCOMPARE(at("txtVO")->text(), QStringLiteral("E2"));
                QCOMPARE(at<QLabel>("lblVO")->text(), QStringLiteral("REYES, BEN C"));
                QTest::mouseClick(at<QPushButton>("cmdCancel"), Qt::LeftButton);
            });
            item->trigger();
        }
        QCOMPARE(officers(db), QStringList{"2=E2"});
        QCOMPARE(messages.texts(), QStringList());
    }

    // "&Save" writes the row and the officers, sets the scheme and the
    // workstation values at once and every key of the settings store, and
    // closes; the delivery time, buffer and price basis wait for the next
    // start.
    void save_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("delivery");
        QTest::addColumn<QString>("buffer");
        QTest::addColumn<QString>("scheme");
        // The expected row in the order of settingsRow().
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<int>("ropScheme");
        QTest::addColumn<QStringList>("messages");
        for (const QString &engine : testdb::engines()) {
            // optMSL gives scheme 2 and MinimumOrAverage 1. The last two values are 0 in every
            // case because save() chooses optAverage and unticks chkCanConvert.
            testdb::newEngineRow(engine, "floor-ceiling")
                << "2" << "1.5" << "optMSL" << QStringList{"2", "1", "1.5", "0", "0"} << 2 << QStringList();
            // A delivery time that is no number is saved as 0 after its message, whereas a buffer
            // that is no number stops the save, see bufferRefused(). optAC gives scheme 1 and
            // MinimumOrAverage 0.
            testdb::newEngineRow(engine, "min-stock, delivery no number")
                << "abc" << "4" << "optAC" << QStringList{"0", "0", "4", "0", "0"} << 1
                << QStringList{"Invalid Down Time value"};
            // The number at the start, 2.345, is used and stored as 2.35; the X still brings up
            // the message.
            testdb::newEngineRow(engine, "delivery's leading number, to two decimals")
                << "2.345X" << "0" << "optMSL" << QStringList{"2.35", "1", "0", "0", "0"} << 2
                << QStringList{"Invalid Down Time value"};
        }
    }
    void save()
    {
        QFETCH(QString, delivery);
        QFETCH(QString, buffer);
        QFETCH(QString, scheme);
        QFETCH(QStringList, row);
        QFETCH(int, ropScheme);
        QFETCH(QStringList, messages);
        TESTDB_OPEN(db);
        QVERIFY(prepare(db));
        testdb::MessageLog shown;
        openWith([&] {
            asuser::typeOver(at("txtDelivery"), delivery);
            // Leaving the box brings up its message, and the expected list holds it once, so the
            // save must not repeat it.
            QTest::keyClick(at("txtDelivery"), Qt::Key_Tab);
            asuser::typeOver(at("txtSSL"), buffer);
            tick(at<QRadioButton>(qPrintable(scheme)));
            tick(at<QRadioButton>("optAverage"));
            // The next three clicks reverse seeded values: conversion from on to off, the
            // in-patient price flag from on to off, and Wednesday from off to on.
            at<QCheckBox>("chkCanConvert")->click();
            at<QCheckBox>("chkInPatient")->click();
            at<QCheckBox>("chkSched_2")->click();
            // Not left by Tab, so the rounding to 8 has to happen by the time of the save.
            asuser::typeOver(at("txtMarkupOut"), QStringLiteral("7.6"));
            asuser::typeOver(at("txtRO"), QStringLiteral("e3"));
            QTest::keyClick(at("txtRO"), Qt::Key_Return);
            asuser::typeOver(at("txtVO"), QString());
            QTest::mouseClick(at<QPushButton>("cmdSave"), Qt::LeftButton);
            QVERIFY(!options()->isVisible());
        });
        // Named shown here because messages is already the column with the expected texts.
        QCOMPARE(shown.texts(), messages);
        QCOMPARE(settingsRow(db), row);
        // An empty validating officer removes its tag; the one loaded stays.
        QCOMPARE(officers(db), QStringList{"1=E3"});
        // Reads the tags back through the procedure: type 1 gives one row for E3, and type 2 gives
        // none as its tag is gone.
        const Rows receiving = callProcedure(db, QStringLiteral("sp_Inv_GetDefaultEmployee"), {1});
        QCOMPARE(receiving.size(), 1);
        QCOMPARE(receiving.first().text(QStringLiteral("Employee Name")), QStringLiteral("SANTOS, CARLA D"));
        QVERIFY(callProcedure(db, QStringLiteral("sp_Inv_GetDefaultEmployee"), {2}).isEmpty());
        clsEmployee officer;
        // An id set beforehand shows what GetDefaultEmployee does without a tag: it replaces the
        // receiving officer's id and leaves this one as it was.
        officer.ValidatingOfficerID = QStringLiteral("E2");
        officer.GetDefaultEmployee(db);
        QCOMPARE(officer.ReceivingOfficerID, QStringLiteral("E3"));
        QCOMPARE(officer.ValidatingOfficerID, QStringLiteral("E2"));

        // Every key, flags changed or not; the untouched combo keeps its default.
        QCOMPARE(stored(), (QStringList{"LocalServer=LOCALBOX", "DefaultLocation=L2", "InPatientRounding=0.05",
                                        "OutPatientRounding=0.25", "DefaultMarkupIn=60", "DefaultMarkupOut=8",
                                        "AutoComputePriceIn=False", "AutoComputePriceOut=False", "Monday=True",
                                        "Tuesday=False", "Wednesday=True", "Thursday=False", "Friday=True",
                                        "Saturday=False", "Sunday=False"}));
        // ROPScheme is a long, and QCOMPARE needs both sides to be of the same type.
        QCOMPARE(modInventory::ROPScheme, long(ropScheme));
        QCOMPARE(modInventory::MinimumOrAverage, ropScheme == 2);
        // Kept for the comparison at the end, after the program's state has been reset.
        const QStringList saved = workstation();
        // Against setWorkstation() the mark-up went from 5 to 8, the in-patient flag from 1 to 0,
        // and the days from "1000100" to "1010100".
        QCOMPARE(saved.mid(0, 9), (QStringList{"LOCALBOX", "L2", "0.05", "0.25", "60", "8", "0", "0", "1010100"}));
        // Until the next start the program keeps the delivery time, the
        // buffer and the price basis it read.
        QCOMPARE(modInventory::POMonthsToDeliver, 3.0);
        QCOMPARE(modInventory::HospitalSSL, 1.5);
        QVERIFY(modInventory::isListCost);
        // Stands for the next start: it reads the row again, and now the saved delivery time and
        // price basis take effect.
        modInventory::LoadHospitalInfo();
        QCOMPARE(QString::number(modInventory::POMonthsToDeliver), row.at(0));
        QVERIFY(!modInventory::isListCost);

        // Wipes the values in memory and loads them from the store alone, so equality proves that
        // what was written can be read back. It comes last because it discards the state that the
        // checks above look at.
        modInventory::ResetProgramState();
        modInventory::LoadWorkstationSettings();
        QCOMPARE(workstation().mid(0, 9), saved.mid(0, 9));
    }

    // A default location that is no warehouse is not offered: the combo
    // shows none, and a save with the combo untouched keeps the default.
    void defaultLocationOutsideTheList_data() { testdb::addEngineRows(); }
    void defaultLocationOutsideTheList()
    {
        TESTDB_OPEN(db);
        QVERIFY(prepare(db));
        // Set after prepare(), which would put L2 back. L3 exists but is not offered, and existing
        // is enough for the save, unlike the "19" of the next test.
        modInventory::DefaultLocation = QStringLiteral("L3");
        testdb::MessageLog messages;
        openWith([&] {
            QCOMPARE(at<QComboBox>("cboLocation")->currentText(), QString());
            QCOMPARE(inv::tag(at<QComboBox>("cboLocation")), QString());
            // Some other change, so that the save is made with the combo untouched.
            asuser::typeOver(at("txtMarkupIn"), QStringLiteral("45"));
            QTest::mouseClick(at<QPushButton>("cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(messages.texts(), QStringList());
        // The empty combo must not overwrite the default with an empty id.
        QVERIFY(stored().contains(QStringLiteral("DefaultLocation=L3")));
        QCOMPARE(modInventory::DefaultLocation, QStringLiteral("L3"));
    }

    // A default location that does not exist (the start-up default "19" on a
    // new site) is refused by the save with a message, nothing written; on a
    // site with warehouses, one typed into the box is then saved.
    void defaultLocationThatDoesNotExist_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("noLocations");
        QTest::addColumn<QString>("said");
        for (const QString &engine : testdb::engines()) {
            // With no locations at all the message sends the user to the location table, since
            // there is nothing to choose from.
            testdb::newEngineRow(engine, "new site") << true
                << "There is no warehouse to be the default location yet: add the site's locations in \"Location Table\" first.";
            // Here there are warehouses to choose from, so the message asks for a choice and names
            // the missing id.
            testdb::newEngineRow(engine, "19 not among them") << false
                << "Please choose the default location: location \"19\" does not exist.";
        }
    }
    void defaultLocationThatDoesNotExist()
    {
        QFETCH(bool, noLocations);
        QFETCH(QString, said);
        TESTDB_OPEN(db);
        QVERIFY(prepare(db));
        // Done after prepare(), which inserts the four locations.
        if (noLocations)
            db.exec(QStringLiteral("DELETE FROM tbInvLocation"));
        modInventory::DefaultLocation = QStringLiteral("19");
        const QStringList rowBefore = settingsRow(db);
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        main->GetMenuRights();
        testdb::MessageLog messages;
        {
            const auto steps = testmodal::whenShown(options(), [&] {
                auto *where = at<QComboBox>("cboLocation");
                QCOMPARE(where->currentText(), QString());
                // 2 stands for the two locations offered, CENTRAL SUPPLY and PHARMACY.
                QCOMPARE(where->count(), noLocations ? 0 : 2);
                // Serves as a marker: after the refused save DefaultMarkupIn must still be 60, and
                // after the one that succeeds it must be 45.
                asuser::typeOver(at("txtMarkupIn"), QStringLiteral("45"));
                QTest::keyClick(at("txtMarkupIn"), Qt::Key_Tab);
                QTest::keyClick(options(), Qt::Key_S, Qt::AltModifier);
                QTRY_COMPARE(messages.texts(), QStringList{said});
                QVERIFY(options()->isVisible());
                // The refusal puts the focus on the combo, which the typing further down depends
                // on.
                QCOMPARE(QApplication::focusWidget(), where);
                if (noLocations) {
                    // "&Cancel" by its mnemonic. With no location to choose, leaving without a
                    // save is what remains.
                    QTest::keyClick(options(), Qt::Key_C, Qt::AltModifier);
                    QTRY_VERIFY(!options()->isVisible());
                    return;
                }
                QTest::keyClicks(where, QStringLiteral("central supply"));
                // Leaving the combo matches the text with the list and sets the tag to L2 before
                // the second save.
                QTest::keyClick(where, Qt::Key_Tab);
                QTest::keyClick(options(), Qt::Key_S, Qt::AltModifier);
                QTRY_VERIFY(!options()->isVisible());
            });
            QVERIFY(asuser::runFromMenu(*main, "mnuSetting"));
        }
        QVERIFY(!options()->isVisible());
        // Still one message: the second save, with a location chosen, adds none.
        QCOMPARE(messages.texts(), QStringList{said});
        if (noLocations) {
            QCOMPARE(stored(), QStringList());
            QCOMPARE(settingsRow(db), rowBefore);
            QCOMPARE(modInventory::DefaultLocation, QStringLiteral("19"));
            QCOMPARE(modInventory::DefaultMarkupIn, 60.0);
        } else {
            QVERIFY(stored().contains(QStringLiteral("DefaultLocation=L2")));
            QCOMPARE(modInventory::DefaultLocation, QStringLiteral("L2"));
            QCOMPARE(modInventory::DefaultMarkupIn, 45.0);
        }
    }

    // A buffer that is no number is refused by the save: nothing written,
    // the focus in the buffer's box.
    void bufferRefused_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("buffer");
        QTest::addColumn<bool>("byKey");   // Alt+S from the buffer's box, else a click
        for (const QString &engine : testdb::engines()) {
            // The empty buffer is refused too; it is not taken as 0.
            testdb::newEngineRow(engine, "empty") << QString() << false;
            testdb::newEngineRow(engine, "letters") << QStringLiteral("abc") << false;
            testdb::newEngineRow(engine, "letters, Alt+S") << QStringLiteral("abc") << true;
        }
    }
    void bufferRefused()
    {
        QFETCH(QString, buffer);
        QFETCH(bool, byKey);
        TESTDB_OPEN(db);
        QVERIFY(prepare(db));
        // Taken after prepare() and before the dialog opens, so it is the state that a refused
        // save has to leave as it was.
        const QStringList before = everything(db);
        testdb::MessageLog messages;
        openWith([&] {
            // A change that a save would carry into the row and into ROPScheme, so writing any
            // part of it would show in the final comparison.
            tick(at<QRadioButton>("optAC"));
            asuser::typeOver(at("txtSSL"), buffer);
            // Alt+S leaves the focus in the box, whereas a click on the button can move it and set
            // off the box's own check first. Both ways have to end with the same single message.
            if (byKey)
                QTest::keyClick(at("txtSSL"), Qt::Key_S, Qt::AltModifier);
            else
                QTest::mouseClick(at<QPushButton>("cmdSave"), Qt::LeftButton);
            QTRY_COMPARE(messages.texts(), QStringList{"Invalid Down Time value"});
            QVERIFY(options()->isVisible());
            QCOMPARE(options()->focusWidget(), at("txtSSL"));
            at<QPushButton>("cmdCancel")->click();
        });
        QCOMPARE(everything(db), before);
    }

    // The officers' write failing takes the row's write back with it; the
    // dialog stays open with everything typed, nothing else changes.
    void failedSaveChangesNothing_data() { testdb::addEngineRows(); }
    void failedSaveChangesNothing()
    {
        TESTDB_OPEN(db);
        QVERIFY(prepare(db));
        // Makes the database refuse updates of the officers' table with this text, so the save
        // fails after the row's part has been written.
        refusal::refuse(db, QStringLiteral("tbInvSignatory"), QStringLiteral("UPDATE"), QStringLiteral("officers refused"));
        const QStringList before = everything(db);
        testdb::MessageLog messages;
        openWith([&] {
            tick(at<QRadioButton>("optAC"));
            asuser::typeOver(at("txtMarkupIn"), QStringLiteral("45"));
            asuser::typeOver(at("txtRO"), QStringLiteral("e3"));
            QTest::keyClick(at("txtRO"), Qt::Key_Return);
            QTest::mouseClick(at<QPushButton>("cmdSave"), Qt::LeftButton);
            QVERIFY(options()->isVisible());
            // One message, and it has to carry the database's own text.
            QCOMPARE(messages.texts().size(), 1);
            QVERIFY2(messages.texts().first().contains(QStringLiteral("officers refused")),
                     qPrintable(messages.texts().first()));
            // The dialog keeps what was typed, so the user can try again without entering it anew.
            QCOMPARE(at("txtMarkupIn")->text(), QStringLiteral("45"));
            QCOMPARE(at("txtRO")->text(), QStringLiteral("E3"));
            QVERIFY(at<QRadioButton>("optAC")->isChecked());
            at<QPushButton>("cmdCancel")->click();
        });
        // optAC would have set MinimumOrAverage to 0. Finding 1 again shows that the row's write
        // was undone, and the unchanged store and program values show that they are set after the
        // database part.
        QCOMPARE(everything(db), before);
    }

    // Without a settings row the save says so, as start-up does, and writes
    // nothing: not the officers either.
    void noSettingsRow_data() { testdb::addEngineRows(); }
    void noSettingsRow()
    {
        TESTDB_OPEN(db);
        QVERIFY(prepare(db, HospitalRow::None));
        const QStringList before = everything(db);
        testdb::MessageLog messages;
        openWith([&] {
            // Without a row both boxes open empty, and an empty buffer would be refused before the
            // missing row is noticed, so numbers are typed here.
            asuser::typeOver(at("txtDelivery"), QStringLiteral("2"));
            asuser::typeOver(at("txtSSL"), QStringLiteral("1"));
            tick(at<QRadioButton>("optMSL"));
            // If the officers were written after all, this would remove the tag "2=E2" and the
            // last comparison would fail.
            asuser::typeOver(at("txtVO"), QString());
            QTest::mouseClick(at<QPushButton>("cmdSave"), Qt::LeftButton);
            QVERIFY(options()->isVisible());
            at<QPushButton>("cmdCancel")->click();
        });
        QCOMPARE(messages.texts(), QStringList{"No Hospital information was found"});
        QCOMPARE(messages.shown.first().icon, QMessageBox::Information);
        QCOMPARE(messages.shown.first().title, QStringLiteral("MESSAGE"));
        QCOMPARE(everything(db), before);
    }

    // A settings store that cannot be written is told, after the database
    // part was saved; the workstation keeps the new values until it ends.
    void storeNotWritable_data() { testdb::addEngineRows(); }
    void storeNotWritable()
    {
        TESTDB_OPEN(db);
        QVERIFY(prepare(db));
        QTemporaryDir blocked;
        // A folder where the store's file would be: the file cannot be written.
        QVERIFY(QDir(blocked.path()).mkpath(QStringLiteral("InventoryTests/tst_systemsettings.conf")));
        // Applies to QSettings objects created from now on, so the dialog's save meets the blocked
        // path.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, blocked.path());
        testdb::MessageLog messages;
        openWith([&] {
            asuser::typeOver(at("txtMarkupIn"), QStringLiteral("45"));
            QTest::mouseClick(at<QPushButton>("cmdSave"), Qt::LeftButton);
        });
        // Put back before the checks, since a failing one would end the test and leave the later
        // tests with the blocked path.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, storeDir.path());
        QVERIFY(!options()->isVisible());
        QCOMPARE(messages.texts().size(), 1);
        // Looks for a part of the text, which tells the user that the database part did go
        // through.
        QVERIFY2(messages.texts().first().contains(QStringLiteral("were saved")), qPrintable(messages.texts().first()));
        QCOMPARE(settingsRow(db), (QStringList{"3", "1", "1.5", "1", "1"}));
        // The new mark-up is in force in the running program although the store did not take it.
        QCOMPARE(modInventory::DefaultMarkupIn, 45.0);
    }

    // The two procedures by name, as other callers run them.
    void procedures_data() { testdb::addEngineRows(); }
    void procedures()
    {
        TESTDB_OPEN(db);
        // No sign-in and no dialog: the procedures need just the database.
        seed(db);
        // The arguments come in the order of settingsRow(): delivery, scheme, buffer, price basis,
        // conversion.
        callProcedure(db, QStringLiteral("sp_Inv_UpdateHospitalInfo"), {3.0, 1, 2, 0, 1});
        QCOMPARE(settingsRow(db), (QStringList{"3", "1", "2", "0", "1"}));
        // First the receiving, then the validating officer; an empty id removes that officer's
        // tag.
        callProcedure(db, QStringLiteral("sp_Inv_TagSignatories"), {QStringLiteral("E4"), QString()});
        QCOMPARE(officers(db), QStringList{"1=E4"});
        callProcedure(db, QStringLiteral("sp_Inv_TagSignatories"), {QStringLiteral("E4"), QStringLiteral("X9")});
        QCOMPARE(officers(db), (QStringList{"1=E4", "2=X9"}));  // stored as given, unchecked
    }

    // As a user: the menu item opens the dialog; a first opening saves what
    // was typed, the second shows it and is cancelled after typing, and the
    // third shows the saved values again.
    void asAUser_data() { testdb::addEngineRows(); }
    void asAUser()
    {
        TESTDB_OPEN(db);
        // Starts from Null columns, so the first save also shows them turning into real values.
        QVERIFY(prepare(db, HospitalRow::Nulls));
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        main->GetMenuRights();
        QAction *item = main->menuAction(QStringLiteral("mnuSetting"));
        QVERIFY(item && item->isEnabled());
        QCOMPARE(item->text(), QStringLiteral("System Setting"));
        testdb::MessageLog messages;
        {
            const auto first = testmodal::whenShown(options(), [&] {
                QVERIFY(at<QRadioButton>("optAC")->isChecked());
                asuser::typeOver(at("txtMarkupIn"), QStringLiteral("45"));
                QTest::keyClick(at("txtMarkupIn"), Qt::Key_Tab);
                // Tab goes from the in-patient mark-up to the in-patient rounding.
                QCOMPARE(QApplication::focusWidget(), at("txtRoundInPatient"));
                // Typed without clearing the box first: entering it selects the old "0.05", which
                // the new text replaces.
                QTest::keyClicks(at("txtRoundInPatient"), QStringLiteral(".1"));
                QTest::keyClick(at("txtRoundInPatient"), Qt::Key_Tab);
                // The box pads the value to four decimals, but the store gets "0.1", and so the
                // next opening shows "0.1".
                QCOMPARE(at("txtRoundInPatient")->text(), QStringLiteral("0.1000"));
                tick(at<QRadioButton>("optMSL"));
                tick(at<QCheckBox>("chkSched_2"));
                asuser::typeOver(at("txtRO"), QStringLiteral("e3"));
                QTest::keyClick(at("txtRO"), Qt::Key_Return);
                QTest::mouseClick(at<QPushButton>("cmdSave"), Qt::LeftButton);
            });
            item->trigger();
        }
        QVERIFY(!options()->isVisible());
        // The Null delivery, buffer, price basis and conversion are now 0, and the scheme is 1
        // from optMSL.
        QCOMPARE(settingsRow(db), (QStringList{"0", "1", "0", "0", "0"}));
        QCOMPARE(officers(db), (QStringList{"1=E3", "2=E2"}));
        const QStringList saved = stored();
        QVERIFY(saved.contains(QStringLiteral("DefaultMarkupIn=45")));
        QVERIFY(saved.contains(QStringLiteral("InPatientRounding=0.1")));
        QVERIFY(saved.contains(QStringLiteral("Wednesday=True")));
        QCOMPARE(modInventory::ROPScheme, 2L);
        const QStringList workstationSaved = workstation();

        // The order matters: the first pass types and cancels, and the second one's checks at the
        // top then prove that nothing of that typing stayed in the dialog.
        for (const bool cancelAfterTyping : {true, false}) {
            const auto again = testmodal::whenShown(options(), [&] {
                QCOMPARE(at("txtMarkupIn")->text(), QStringLiteral("45"));
                QCOMPARE(at("txtRoundInPatient")->text(), QStringLiteral("0.1"));
                QCOMPARE(at("txtLocalServer")->text(), QStringLiteral("LOCALBOX"));
                QVERIFY(at<QRadioButton>("optMSL")->isChecked());
                QVERIFY(at<QCheckBox>("chkSched_2")->isChecked());
                QVERIFY(!at<QCheckBox>("chkSched_3")->isChecked());
                QCOMPARE(at("txtRO")->text(), QStringLiteral("E3"));
                QCOMPARE(at<QLabel>("lblRO")->text(), QStringLiteral("SANTOS, CARLA D"));
                if (cancelAfterTyping) {
                    asuser::typeOver(at("txtLocalServer"), QStringLiteral("other"));
                    asuser::typeOver(at("txtMarkupIn"), QStringLiteral("99"));
                    // Leaving the box runs its check on a valid value, which must not reach
                    // DefaultMarkupIn before a save.
                    QTest::keyClick(at("txtMarkupIn"), Qt::Key_Tab);
                    tick(at<QCheckBox>("chkSched_3"));
                    tick(at<QRadioButton>("optAC"));
                }
                QTest::mouseClick(at<QPushButton>("cmdCancel"), Qt::LeftButton);
            });
            item->trigger();
            // Compared after each pass, so a cancelled dialog that wrote to the store, the
            // program's values or the row is caught at once.
            QCOMPARE(stored(), saved);
            QCOMPARE(workstation(), workstationSaved);
            QCOMPARE(settingsRow(db), (QStringList{"0", "1", "0", "0", "0"}));
        }
        QCOMPARE(messages.texts(), QStringList());
    }
};

// Supplies the program's main function. The .moc file has to be included after the class because
// Q_OBJECT is used in a source file here, not in a header.
INV_TEST_MAIN(TestSystemSettings)
#include "tst_systemsettings.moc"
