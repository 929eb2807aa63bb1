/*
 * Fills a settings dialog from three sources: the program-wide values in modInventory, the shared
 * clsEmployee object and the hospital settings row. Entries are checked as the focus leaves their
 * box, and the save first settles the box that still holds the focus. The save then gathers the
 * new values in locals, makes sure the default location exists and writes the database; only after
 * that does it replace the program-wide values and write the workstation settings. The chosen
 * location travels as the combo's tag, not as its text: checkLocation sets the tag, while Load and
 * the save read it.
 */
#include "settings/frmOptions.h"

#include "app/combos.h"
#include "app/modInventory.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "requisitions/requisitionerpick.h"
#include "settings/hospitalsettings.h"
#include "suppliers_locations/clsLocation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

INV_REGISTER_FORM(frmOptions);

namespace {

// Shared by checkDownTime and the save, so the same entry is refused in the same words wherever it
// is caught.
const QString DownTimeRefused = QStringLiteral("Invalid Down Time value");
// Mark-ups are shown as whole numbers and roundings with four decimals. Neither pattern has a
// thousands separator, so the save can read the text back as a plain number.
const QString MarkupPattern = QStringLiteral("####0");
const QString RoundingPattern = QStringLiteral("##0.0000");

// Makes a named line edit owned by the given parent. A maxLength of 0 means no limit of its own:
// the box then keeps Qt's default length.
QLineEdit *optionsBox(QWidget *parent, const char *name, int maxLength = 0)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

// Works for each button class with a constructor taking a caption and a parent; here these are
// QCheckBox, QRadioButton and QPushButton. The caller names the class, since it cannot be deduced
// from the arguments.
template <class Button>
Button *optionsButton(QWidget *parent, const QString &caption, const char *name)
{
    auto *button = new Button(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// Selects `on` of a pair of option buttons; nullptr selects neither.
void selectOption(QRadioButton *on, QRadioButton *first, QRadioButton *second)
{
    // Qt ignores setChecked(false) on the checked button of an auto-exclusive group, so
    // exclusiveness is lifted while a button is set. Without this a pair could not go back to
    // "neither" once one of them had been chosen.
    for (QRadioButton *b : {first, second}) {
        b->setAutoExclusive(false);
        b->setChecked(b == on);
        b->setAutoExclusive(true);
    }
}

// The workstation settings as the boxes hold them.
struct WorkstationValues {
    // Held apart from the modInventory values, so that a save which stops halfway has changed
    // nothing the rest of the program reads.
    QString defaultLocation, localServer;
    double inRounding = 0, outRounding = 0, markupIn = 0, markupOut = 0;
    bool autoIn = false, autoOut = false;
    // Index 0 is Monday and 6 is Sunday, the order in which buildControls creates chkSched. The
    // save assigns the array whole to PRScheduleDays, so that must keep the same order.
    std::array<bool, 7> days{};
};

}  // namespace

frmOptions::frmOptions(QWidget *parent) : inv::Form(parent)
{
    setWindowTitle(QStringLiteral("System Settings"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 9));
    setEscapeCloses(false);
    // Has to come first: the checks, key handlers and connections below take the control pointers,
    // which are not set until this has run.
    buildControls();

    checks = new inv::FieldChecks(this);
    checks->add(txtDelivery, [this] { return checkDownTime(txtDelivery); });
    checks->add(txtSSL, [this] { return checkDownTime(txtSSL); });
    checks->add(txtMarkupIn, [this] { return checkNumberBox(txtMarkupIn, MarkupPattern); });
    checks->add(txtMarkupOut, [this] { return checkNumberBox(txtMarkupOut, MarkupPattern); });
    checks->add(txtRoundInPatient, [this] { return checkNumberBox(txtRoundInPatient, RoundingPattern); });
    checks->add(txtRoundOutPatient, [this] { return checkNumberBox(txtRoundOutPatient, RoundingPattern); });
    checks->add(cboLocation, [this] { return checkLocation(); });
    // Cancel is exempt so that an entry that fails its check does not hold back a user who only
    // wants to leave.
    checks->exempt(cmdCancel);

    new inv::KeyRules(this);
    // The officers are picked as a document's requisitioner is: the typed id,
    // else the employee list; after a choice for the receiving officer the
    // validating officer's box is next.
    inv::onEnter(txtRO, [this] { requisitions::pickRequisitioner(txtRO, lblRO, txtVO); });
    // No box follows the validating officer, hence the nullptr. The "..." button of each officer
    // makes the same call as Enter in that officer's box, so the two ways of picking must be
    // changed together.
    inv::onEnter(txtVO, [this] { requisitions::pickRequisitioner(txtVO, lblVO, nullptr); });
    connect(cmdRO, &QPushButton::clicked, this, [this] { requisitions::pickRequisitioner(txtRO, lblRO, txtVO); });
    connect(cmdVO, &QPushButton::clicked, this, [this] { requisitions::pickRequisitioner(txtVO, lblVO, nullptr); });
    // Both officer boxes report their events to eventFilter, which selects their text when they
    // get the focus.
    txtRO->installEventFilter(this);
    txtVO->installEventFilter(this);
    connect(cmdSave, &QPushButton::clicked, this, &frmOptions::cmdSave_Click);
    // Cancelling needs no undo: what is typed stays in the controls until cmdSave_Click copies it
    // out, and the next Load overwrites it.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmOptions::buildControls()
{
    // Created in the order the focus travels.
    auto *top = new QGridLayout;
    txtLocalServer = optionsBox(this, "txtLocalServer");
    cboLocation = new QComboBox(this);
    cboLocation->setObjectName(QStringLiteral("cboLocation"));
    // The text can be typed as well as picked, and checkLocation judges it. NoInsert keeps typed
    // text out of the list, so a count of 0 in cmdSave_Click still means that no location was
    // offered.
    cboLocation->setEditable(true);
    cboLocation->setInsertPolicy(QComboBox::NoInsert);
    cboLocation->setMinimumWidth(inv::twips(3600));
    top->addWidget(new QLabel(QStringLiteral("Local Server"), this), 0, 0);
    top->addWidget(txtLocalServer, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Default Location"), this), 1, 0);
    top->addWidget(cboLocation, 1, 1);

    auto *price = new QGroupBox(QStringLiteral("Selling Price "), this);
    auto *priceGrid = new QGridLayout(price);
    txtMarkupOut = optionsBox(price, "txtMarkupOut");
    txtRoundOutPatient = optionsBox(price, "txtRoundOutPatient");
    // The price boxes need no caption of their own: the row label on the left and the column
    // heading above name them.
    chkOutPatient = optionsButton<QCheckBox>(price, QString(), "chkOutPatient");
    txtMarkupIn = optionsBox(price, "txtMarkupIn");
    txtRoundInPatient = optionsBox(price, "txtRoundInPatient");
    chkInPatient = optionsButton<QCheckBox>(price, QString(), "chkInPatient");
    for (QLineEdit *box : {txtMarkupOut, txtRoundOutPatient, txtMarkupIn, txtRoundInPatient}) {
        box->setAlignment(Qt::AlignRight);
        box->setFixedWidth(inv::twips(1200));
    }
    priceGrid->addWidget(new QLabel(QStringLiteral("Out-Patient"), price), 0, 1, Qt::AlignHCenter);
    priceGrid->addWidget(new QLabel(QStringLiteral("In-Patient"), price), 0, 2, Qt::AlignHCenter);
    priceGrid->addWidget(new QLabel(QStringLiteral("Default Markup"), price), 1, 0);
    priceGrid->addWidget(new QLabel(QStringLiteral("Rounding Off"), price), 2, 0);
    priceGrid->addWidget(new QLabel(QStringLiteral("Auto Compute Selling Price"), price), 3, 0);
    priceGrid->addWidget(txtMarkupOut, 1, 1);
    priceGrid->addWidget(txtRoundOutPatient, 2, 1);
    priceGrid->addWidget(chkOutPatient, 3, 1, Qt::AlignHCenter);
    priceGrid->addWidget(txtMarkupIn, 1, 2);
    priceGrid->addWidget(txtRoundInPatient, 2, 2);
    priceGrid->addWidget(chkInPatient, 3, 2, Qt::AlignHCenter);

    auto *signatories = new QGroupBox(QStringLiteral("Signatories"), this);
    auto *signGrid = new QGridLayout(signatories);
    txtRO = optionsBox(signatories, "txtRO", 10);
    cmdRO = optionsButton<QPushButton>(signatories, QStringLiteral("..."), "cmdRO");
    lblRO = new QLabel(signatories);
    lblRO->setObjectName(QStringLiteral("lblRO"));
    txtVO = optionsBox(signatories, "txtVO", 10);
    cmdVO = optionsButton<QPushButton>(signatories, QStringLiteral("..."), "cmdVO");
    lblVO = new QLabel(signatories);
    lblVO->setObjectName(QStringLiteral("lblVO"));
    int row = 0;
    // Both officer rows are laid out by one pass each: caption, id box, pick button, then a sunken
    // label for the name. A third officer would need only another tuple here, besides its
    // controls.
    for (auto [caption, id, button, name] : {std::tuple{"Receiving Officer", txtRO, cmdRO, lblRO},
                                             std::tuple{"Validating Officer", txtVO, cmdVO, lblVO}}) {
        id->setFixedWidth(inv::twips(1300));
        button->setFixedWidth(inv::twips(400));
        // In a dialog a push button is auto-default unless told otherwise, and Enter in a line
        // edit would press it. Here Enter in an officer box belongs to the pick set up in the
        // constructor.
        button->setAutoDefault(false);
        name->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        name->setMinimumWidth(inv::twips(3400));
        signGrid->addWidget(new QLabel(QLatin1String(caption), signatories), row, 0);
        signGrid->addWidget(id, row, 1);
        signGrid->addWidget(button, row, 2);
        signGrid->addWidget(name, row, 3);
        ++row;
    }
    signGrid->setColumnStretch(3, 1);

    auto *forOrder = new QGroupBox(QStringLiteral("For Order Computation"), this);
    auto *orderGrid = new QGridLayout(forOrder);
    // Radio buttons with the same parent exclude one another. This pair and the price-update pair
    // therefore need separate group boxes; under one parent, choosing a scheme would clear the
    // price-update choice.
    optMSL = optionsButton<QRadioButton>(forOrder, QStringLiteral("Floor-Ceiling Computation"), "optMSL");
    optAC = optionsButton<QRadioButton>(forOrder, QStringLiteral("Min-Stock Computation"), "optAC");
    txtDelivery = optionsBox(forOrder, "txtDelivery", 10);
    txtSSL = optionsBox(forOrder, "txtSSL", 10);
    orderGrid->addWidget(optMSL, 0, 0, 1, 3);
    orderGrid->addWidget(optAC, 1, 0, 1, 3);
    orderGrid->addWidget(new QLabel(QStringLiteral("Default Delivery time"), forOrder), 2, 0);
    orderGrid->addWidget(txtDelivery, 2, 1);
    orderGrid->addWidget(new QLabel(QStringLiteral("months"), forOrder), 2, 2);
    orderGrid->addWidget(new QLabel(QStringLiteral("Ceiling Buffer"), forOrder), 3, 0);
    orderGrid->addWidget(txtSSL, 3, 1);
    orderGrid->addWidget(new QLabel(QStringLiteral("months"), forOrder), 3, 2);
    for (QLineEdit *box : {txtDelivery, txtSSL}) {
        box->setAlignment(Qt::AlignRight);
        box->setFixedWidth(inv::twips(1200));
    }

    auto *server = new QGroupBox(QStringLiteral("Current Server"), this);
    auto *serverLayout = new QVBoxLayout(server);
    lblServer = new QLabel(server);
    lblServer->setObjectName(QStringLiteral("lblServer"));
    serverLayout->addWidget(lblServer);

    auto *schedule = new QGroupBox(QStringLiteral("PR Schedule"), this);
    auto *scheduleGrid = new QGridLayout(schedule);
    const char *const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (int i = 0; i < 7; ++i) {
        // Kept in a variable because the helper gets only a pointer to the characters, which must
        // stay valid until the object name has been made from them.
        const QByteArray name = "chkSched_" + QByteArray::number(i);
        chkSched[i] = optionsButton<QCheckBox>(schedule, QLatin1String(days[i]), name.constData());
        // Four days to a row: Thursday (3) lands in row 0, column 3, and Friday (4) starts row 1
        // at column 0.
        scheduleGrid->addWidget(chkSched[i], i / 4, i % 4);
    }

    auto *priceUpdate = new QGroupBox(QStringLiteral("Price Update Option"), this);
    auto *updateLayout = new QVBoxLayout(priceUpdate);
    optAverage = optionsButton<QRadioButton>(priceUpdate, QStringLiteral("Based on Average Cost"), "optAverage");
    optListCost = optionsButton<QRadioButton>(priceUpdate, QStringLiteral("Based on List Cost"), "optListCost");
    updateLayout->addWidget(optAverage);
    updateLayout->addWidget(optListCost);

    auto *conversion = new QGroupBox(this);
    auto *conversionGrid = new QGridLayout(conversion);
    chkCanConvert = optionsButton<QCheckBox>(conversion, QStringLiteral("Can Convert"), "chkCanConvert");
    // The box spans three rows, so it stands beside the three labels that together spell out the
    // conversion.
    conversionGrid->addWidget(chkCanConvert, 0, 0, 3, 1);
    conversionGrid->addWidget(new QLabel(QStringLiteral("Individual -> Bulk"), conversion), 0, 1);
    conversionGrid->addWidget(new QLabel(QStringLiteral("to"), conversion), 1, 1, Qt::AlignHCenter);
    conversionGrid->addWidget(new QLabel(QStringLiteral("Bulk -> Individual"), conversion), 2, 1);

    cmdSave = optionsButton<QPushButton>(this, QStringLiteral("&Save"), "cmdSave");
    cmdCancel = optionsButton<QPushButton>(this, QStringLiteral("&Cancel"), "cmdCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {cmdSave, cmdCancel}) {
        // Keeps Enter in a box from pressing Save or Cancel; Enter in the officer boxes has its
        // own meaning.
        b->setAutoDefault(false);
        b->setMinimumWidth(inv::twips(1300));
        buttons->addWidget(b);
    }

    auto *left = new QVBoxLayout;
    left->addWidget(price);
    left->addWidget(signatories);
    left->addWidget(forOrder);
    auto *right = new QVBoxLayout;
    right->addWidget(server);
    right->addWidget(schedule);
    right->addWidget(priceUpdate);
    right->addWidget(conversion);
    right->addStretch(1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    // Ties the dialog's size to what its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Copies the stored values into the controls, overwriting whatever an earlier opening left there.
// The numbers appear as CStr gives them; the display patterns are applied once checkNumberBox runs
// on a box.
void frmOptions::Load()
{
    using namespace modInventory;
    // The guard lives until Load returns, so it also covers the change of focus in the last line.
    // The boxes are half filled until then and not ready to be checked.
    const inv::FieldChecks::Suspend filling(*checks);
    txtLocalServer->setText(LocalServer);
    // The list is filled and the default chosen before the tag is read: the tag, not the visible
    // text, tells whether a location is really selected.
    LoadLocation(cboLocation, false, true, true);
    if (inv::tag(cboLocation).isEmpty())
        cboLocation->setCurrentIndex(-1);  // the default is no warehouse: nothing shown is taken for it
    txtRoundInPatient->setText(inv::CStr(InPatientRounding));
    txtRoundOutPatient->setText(inv::CStr(OutPatientRounding));
    txtMarkupIn->setText(inv::CStr(DefaultMarkupIn));
    txtMarkupOut->setText(inv::CStr(DefaultMarkupOut));
    chkInPatient->setChecked(AutoComputePriceIn);
    chkOutPatient->setChecked(AutoComputePriceOut);
    for (int i = 0; i < 7; ++i)
        chkSched[i]->setChecked(PRScheduleDays[i]);

    // An officer whose tag was cleared reads back no row, which would leave
    // the record's earlier officer shown and saved again: the officers are
    // read from empty, as at start-up.
    clsEmployee &officers = SharedEmployee();
    for (QString *kept : {&officers.ReceivingOfficerID, &officers.ReceivingOfficer, &officers.ValidatingOfficerID,
                          &officers.ValidatingOfficer})
        kept->clear();
    officers.GetDefaultEmployee();
    txtVO->setText(officers.ValidatingOfficerID);
    txtRO->setText(officers.ReceivingOfficerID);
    lblRO->setText(officers.ReceivingOfficer);
    lblVO->setText(officers.ValidatingOfficer);

    // Without a row the two month boxes stay blank, the price update falls back to average cost,
    // the conversion flag is off and no order scheme is chosen.
    const std::optional<settings::HospitalSettings> row = settings::readHospitalSettings(Conn());
    txtDelivery->setText(row ? inv::CStr(row->deliveryMonths) : QString());
    txtSSL->setText(row ? inv::CStr(row->ceilingBuffer) : QString());
    selectOption(row && row->listCost ? optListCost : optAverage, optAverage, optListCost);
    // Three outcomes: no row selects neither button, floorCeiling true selects optMSL, and false
    // selects optAC.
    selectOption(!row ? nullptr : row->floorCeiling ? optMSL : optAC, optMSL, optAC);
    chkCanConvert->setChecked(row && row->canConvert);

    lblServer->setText(CurrentUser ? CurrentUser->ServerName() : QString());
    txtLocalServer->setFocus();
}

void frmOptions::showEvent(QShowEvent *event)
{
    // The base class goes first, so the form has been through its own show handling before it is
    // centred.
    inv::Form::showEvent(event);
    inv::centreOnScreen(this);
}

// Watches only for the officer boxes gaining the focus and consumes nothing: the event goes on to
// the base class, and the box still handles its own focus.
bool frmOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == txtRO || watched == txtVO)) {
        auto *box = static_cast<QLineEdit *>(watched);
        // The selection waits for the event loop, because a mouse click that brings the focus goes
        // on to place the cursor and would undo a selection made now. With the box as context, the
        // call is dropped if the box is destroyed first.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    return inv::Form::eventFilter(watched, event);
}

// Warns but does not hold the user: the result is true even for text that is not a number. A bad
// ceiling buffer is stopped later, in cmdSave_Click, which refuses to go on without a number.
bool frmOptions::checkDownTime(QLineEdit *box)
{
    // A buffer left for "&Save" is the save's to refuse, with the same
    // message: it is not told twice.
    const bool toSave = box == txtSSL && (settlingForSave || QApplication::focusWidget() == cmdSave);
    // Text that is no number in txtSSL gives a message when the focus moves to another box, but
    // none here when it moves to cmdSave or while the save settles the field.
    if (!toSave && !inv::StrictNumber(box->text()))
        inv::MsgBox(DownTimeRefused);
    return true;  // the focus moves on
}

// Returns false, after a message, when the text is not a number; otherwise it rewrites the box in
// its display pattern and accepts it.
bool frmOptions::checkNumberBox(QLineEdit *box, const QString &pattern)
{
    const std::optional<double> value = inv::StrictNumber(box->text());
    if (!value) {
        inv::MsgBox(QStringLiteral("Invalid entry..."), QMessageBox::Ok, QMessageBox::Critical);
        return false;
    }
    // Negative numbers are not refused but raised to zero: -5 is formatted as 0, while 12 stays
    // 12.
    box->setText(inv::Format(*value > 0 ? *value : 0.0, pattern));
    return true;
}

// Turns the text of the combo into a location id and keeps that id as the tag, where cmdSave_Click
// picks it up.
bool frmOptions::checkLocation()
{
    QString id;
    bool stock = false;
    const bool ok = modInventory::ValidateLocation(cboLocation->currentText(), id, stock, true,
                                                   modInventory::LocationScope::AnyLocation);
    // Set on failure too. The id starts out empty, so a previously chosen location does not linger
    // behind text that no longer names it, unless the validation itself supplies an id.
    inv::setTag(cboLocation, id);
    return ok;
}

// Each early return leaves the dialog open with the entries as typed. The order matters: field
// checks, buffer, default location, database, program-wide values, workstation settings. A step
// that can refuse must stay before the first one that writes.
void frmOptions::cmdSave_Click()
{
    // Raised only around the settling call. It tells checkDownTime that a save is under way even
    // when cmdSave does not hold the focus.
    settlingForSave = true;
    // Alt+S presses the button without moving the focus, so the box being edited may not have been
    // checked yet. This runs its check now.
    const bool settled = inv::FieldChecks::settleFocusedField();
    settlingForSave = false;
    if (!settled)
        return;
    // The buffer is stored as a number: one that is none writes nothing.
    const std::optional<double> buffer = inv::StrictNumber(txtSSL->text());
    if (!buffer) {
        inv::MsgBox(DownTimeRefused);
        txtSSL->setFocus();
        return;
    }
    try {
        settings::HospitalSettings row;
        row.deliveryMonths = settings::deliveryMonthsOf(txtDelivery->text());
        // Asks whether optAC is off rather than whether optMSL is on, so having neither button
        // chosen counts as floor-ceiling.
        row.floorCeiling = !optAC->isChecked();
        row.ceilingBuffer = *buffer;
        row.listCost = optListCost->isChecked();
        row.canConvert = chkCanConvert->isChecked();
        WorkstationValues w;
        // A default the list does not offer stays until another is chosen,
        // but only while it exists: the start-up default "19" on a new site
        // would leave every location box without its default.
        w.defaultLocation = inv::tag(cboLocation).isEmpty() ? modInventory::DefaultLocation : inv::tag(cboLocation);
        clsLocation stored;
        stored.ActiveConnection = &modInventory::Conn();
        // Looks up the location that is about to become the default, including one kept from
        // before because the combo's tag is empty. A missing location ends the save before
        // anything is written.
        if (!stored.LoadLocation(w.defaultLocation)) {
            // An empty list calls for adding locations first; with a list to choose from, the
            // message names the id that was not found instead.
            inv::MsgBox(cboLocation->count() == 0
                            ? QStringLiteral("There is no warehouse to be the default location yet: add the site's "
                                             "locations in \"Location Table\" first.")
                            : QStringLiteral("Please choose the default location: location \"%1\" does not exist.")
                                  .arg(w.defaultLocation));
            cboLocation->setFocus();
            return;
        }
        w.localServer = txtLocalServer->text();
        // These four boxes were put in their display pattern when their checks ran, so a negative
        // entry has already become zero by now.
        w.inRounding = inv::Val(txtRoundInPatient->text());
        w.outRounding = inv::Val(txtRoundOutPatient->text());
        w.markupIn = inv::Val(txtMarkupIn->text());
        w.markupOut = inv::Val(txtMarkupOut->text());
        w.autoIn = chkInPatient->isChecked();
        w.autoOut = chkOutPatient->isChecked();
        for (int i = 0; i < 7; ++i)
            w.days[i] = chkSched[i]->isChecked();

        // A false result means no hospital record was found; a database error arrives as AppError
        // in the handler below. In both cases the program-wide values keep what they had.
        if (!settings::saveHospitalSettings(modInventory::Conn(), row,
                                            {txtRO->text().trimmed(), txtVO->text().trimmed()})) {
            inv::MsgBox(QStringLiteral("No Hospital information was found"), QMessageBox::Ok,
                        QMessageBox::Information, QStringLiteral("MESSAGE"));
            return;
        }

        // Only after the commit: a failed save leaves the workstation as it was.
        using namespace modInventory;
        MinimumOrAverage = row.floorCeiling;
        // Follows the flag just set and must change with it: floor-ceiling gives 2, min-stock
        // gives 1.
        ROPScheme = MinimumOrAverage ? 2 : 1;
        DefaultLocation = w.defaultLocation;
        LocalServer = w.localServer;
        InPatientRounding = w.inRounding;
        OutPatientRounding = w.outRounding;
        DefaultMarkupIn = w.markupIn;
        DefaultMarkupOut = w.markupOut;
        AutoComputePriceIn = w.autoIn;
        AutoComputePriceOut = w.autoOut;
        PRScheduleDays = w.days;
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return;
    }
    // By now the database is written and the new values are in use, so a failure here only warns,
    // and the dialog closes all the same.
    if (!modInventory::SaveWorkstationSettings())
        inv::MsgBox(QStringLiteral("The hospital settings and the signatories were saved, but this workstation's "
                                   "settings could not be written; they apply until the program ends."),
                    QMessageBox::Ok, QMessageBox::Warning);
    accept();
}
