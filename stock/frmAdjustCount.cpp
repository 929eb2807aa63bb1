/*
 * Builds and runs the entry screen for a physical count or a returned quantity, with a few helpers
 * other stock screens can share. The constructor lays out the controls for one kind and registers
 * the field checks; Load() then restores that layout, sets the date and fills the locations.
 * Checking the product code fills the item's fields, and save() copies the fields into one record
 * for the stock functions, clearing the entry only when that succeeds. The location id travels in
 * the combo's tag, and modInventory::SearchClicked tells the product check whether a search or
 * typed code started it.
 */
#include "stock/frmAdjustCount.h"

#include "app/combos.h"
#include "app/documentchecks.h"
#include "app/frmLookup.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "app/siteprofile.h"
#include "platform/forms/designstate.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/namedcontrols.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "products/clsItem.h"
#include "products/clsItemMaster.h"
#include "products/productpicks.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace inv;

namespace stockentry {

QDateTimeEdit *transactionDateBox(QWidget *parent)
{
    auto *box = new QDateTimeEdit(parent);
    box->setObjectName(QStringLiteral("txtTransDate"));
    box->setDisplayFormat(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    box->setCalendarPopup(true);
    return box;
}

// The limit is set before the value, because the box clamps a value above its current maximum: a
// box last opened yesterday would otherwise pull today's time back to yesterday 23:59:59.
void startTransactionDate(QDateTimeEdit *box)
{
    modInventory::RefreshServerDate();
    const QDateTime now = modInventory::ServerDate;
    box->setMaximumDateTime(QDateTime(now.date(), QTime(23, 59, 59)));
    // Rebuilt from hour, minute and second, which drops the milliseconds the display does not
    // show: 14:05:09.730 becomes 14:05:09.000.
    box->setDateTime(QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())));
}

// The count screen takes its location from this tag, not from the visible text, when it searches,
// saves and prints. Emptying the tag on a refusal keeps the id of an earlier location from
// standing behind a new text.
bool checkLocation(QComboBox *box)
{
    QString id;
    bool stock = false;
    const bool ok = modInventory::ValidateLocation(box->currentText(), id, stock, true);
    setTag(box, ok ? id : QString());
    return ok;
}

QLabel *caption(const QString &text, bool red, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    if (red)
        label->setStyleSheet(QStringLiteral("color: red;"));
    return label;
}

}  // namespace stockentry

namespace {

// The blank form of the expiration mask: two, two and four spaces around the slashes. It has to
// keep the shape of the input mask set in the constructor.
const QString NoExpiry = QStringLiteral("  /  /    ");

// A blank or half-filled mask does not parse and gives an invalid QDate, which save() passes on as
// the expiry without a message of its own.
QDate expiryOf(const QLineEdit *box)
{
    return QDate::fromString(box->text().trimmed(), QStringLiteral("MM/dd/yyyy"));
}

// Returns nothing, so that save() can write "return refused(...)" and leave in the same statement.
// The focus moves after the message is closed, straight to the field to correct.
void refused(const QString &text, QWidget *focus)
{
    MsgBox(text, QMessageBox::Ok, QMessageBox::Critical);
    focus->setFocus();
}

}  // namespace

// Both kinds share these controls, and the differences hang on the local count. The object name
// follows the kind too, matching the two names under which the form is registered at the end.
frmAdjustCount::frmAdjustCount(Kind kind) : kind_(kind), built(new DesignState)
{
    const bool count = isCount();
    setObjectName(count ? QStringLiteral("frmAdjustCount") : QStringLiteral("frmAdjustCreditMemo"));
    setWindowTitle(count ? QStringLiteral("Adjust Physical Count") : QStringLiteral("Adjust Credit Memo"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setEscapeCloses(false);

    cboLocation = new QComboBox(this);
    cboLocation->setObjectName(QStringLiteral("cboLocation"));
    cboLocation->setEditable(true);
    cboLocation->setInsertPolicy(QComboBox::NoInsert);
    txtTransDate = stockentry::transactionDateBox(this);
    txtDocNum = namedBox("txtDocNum", false, 10);
    txtProdCode = namedBox("txtProdCode", false, 20);
    txtProdName = namedBox("txtProdName", true);
    txtProdDesc = namedBox("txtProdDesc", true);
    txtOnHand = namedBox("txtOnHand", true);
    txtManualCount = namedBox("txtManualCount");
    txtLastInventoryCount = namedBox("txtLastInventoryCount", true);
    txtLastInventoryCount->setAlignment(Qt::AlignCenter);
    txtLastInventoryCount->setStyleSheet(QStringLiteral("background-color: palette(tool-tip-base);"));
    txtExpiration = namedBox("txtExpiration", false, 10);
    // In this mask a 9 allows a digit without requiring one, and the blank after the semicolon is
    // the filler, so the date may stay empty.
    txtExpiration->setInputMask(QStringLiteral("99/99/9999; "));

    auto *fields = new QGridLayout;
    int row = 0;
    // Adds one label and field to the grid and moves on to the next row. A caller that must reach
    // the label later, as for hiding it, passes keep to receive the pointer.
    auto add = [&](const QString &label, QWidget *field, QLabel **keep = nullptr) {
        // The labels of the fields a save needs are red on the count.
        static const QStringList red{"Location", "Transaction Date", "Document No.", "Product Code", "Manual Count"};
        QLabel *l = stockentry::caption(label, count && red.contains(label), this);
        if (keep)
            *keep = l;
        fields->addWidget(l, row, 0);
        fields->addWidget(field, row++, 1);
    };
    add(QStringLiteral("Location"), cboLocation);
    add(QStringLiteral("Transaction Date"), txtTransDate);
    add(count ? QStringLiteral("Document No.") : QStringLiteral("Credit Memo No."), txtDocNum);
    add(QStringLiteral("Product Code"), txtProdCode);
    add(QStringLiteral("Product Name"), txtProdName);
    add(QStringLiteral("Description"), txtProdDesc);
    add(QStringLiteral("Computer Count"), txtOnHand, &lblOnHand);
    add(count ? QStringLiteral("Manual Count") : QStringLiteral("Quantity Returned"), txtManualCount);
    add(QStringLiteral("Last Adjustment Date"), txtLastInventoryCount, &lblLastCount);
    add(QStringLiteral("Expiration Date"), txtExpiration);
    // Only the count creates txtRemarks and cmdReason. On the credit memo both stay null, so code
    // shared by the kinds has to test the pointer or isCount() before using them.
    if (count) {
        txtRemarks = new QPlainTextEdit(this);
        txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
        txtRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        txtRemarks->setTabChangesFocus(true);
        connect(txtRemarks, &QPlainTextEdit::textChanged, this, [this] {
            // At most 255 characters, as the column.
            if (txtRemarks->toPlainText().size() > 255) {
                // Setting the text fires textChanged again, but that second pass finds 255
                // characters and stops. setPlainText() also puts the cursor at the start, so it is
                // moved to the end for typing to go on there.
                QTextCursor c = txtRemarks->textCursor();
                txtRemarks->setPlainText(txtRemarks->toPlainText().left(255));
                c.movePosition(QTextCursor::End);
                txtRemarks->setTextCursor(c);
            }
        });
        cmdReason = namedButton("cmdReason", QStringLiteral("..."));
        auto *reasonLabel = new QLabel(QStringLiteral("Justification\n/Reason"), this);
        fields->addWidget(reasonLabel, row, 0, Qt::AlignTop);
        fields->addWidget(txtRemarks, row, 1);
        fields->addWidget(cmdReason, row++, 2, Qt::AlignTop);
        txtRemarks->setFixedHeight(twips(1100));
    } else {
        // Filled by the search, not shown.
        for (QWidget *w : {static_cast<QWidget *>(txtOnHand), static_cast<QWidget *>(txtLastInventoryCount),
                           static_cast<QWidget *>(lblOnHand), static_cast<QWidget *>(lblLastCount)})
            w->hide();
    }

    static const char *const captions[] = {"&Save", "E&xit", "&Ignore", "&Print Correction Report"};
    auto *buttons = new QVBoxLayout;
    // The loop position is both the suffix of the object name and the index handed to option(), so
    // the order of the captions must match the cases there.
    for (int i = 0; i < 4; ++i) {
        cmdOption[i] = namedButton(qPrintable(QStringLiteral("cmdOption_%1").arg(i)), QString::fromLatin1(captions[i]));
        buttons->addWidget(cmdOption[i]);
        connect(cmdOption[i], &QPushButton::clicked, this, [this, i] { option(i); });
    }
    buttons->addStretch();
    auto *main = new QHBoxLayout(this);
    main->addLayout(fields, 1);
    main->addLayout(buttons);
    resize(twips(8500), twips(count ? 6500 : 5200));

    new KeyRules(this);
    checks = new FieldChecks(this);
    checks->add(cboLocation, [this] { return stockentry::checkLocation(cboLocation); });
    checks->add(txtProdCode, [this] { return checkProduct(); });
    checks->add(txtManualCount, [this] { return checkManualCount(); });
    // Exit and Ignore give up the entry, so an invalid field need not be corrected before they are
    // used.
    checks->exempt(cmdOption[1]);
    checks->exempt(cmdOption[2]);
    for (QLineEdit *box : {txtManualCount, txtExpiration})
        box->installEventFilter(this);
    if (cmdReason)
        connect(cmdReason, &QPushButton::clicked, this, &frmAdjustCount::pickReason);
    if (count)
        connect(this, &Form::unloaded, this, [] { modInventory::SaveUserLog(QStringLiteral("Close Adjust Physical Count")); });
    // Tab and Enter follow the reading order, top to bottom, then the buttons.
    QList<QWidget *> order{cboLocation,    txtTransDate, txtDocNum,      txtProdCode,           txtProdName,
                           txtProdDesc,    txtOnHand,    txtManualCount, txtLastInventoryCount, txtExpiration};
    if (count)
        order << txtRemarks << cmdReason;
    for (QPushButton *b : cmdOption)
        order << b;
    // Each control is chained to the one before it, so the pairs have to be set from first to
    // last. A new control gets its place by being put into the list above.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Taken last, once the controls, texts and tab order are complete, since Load() goes back to
    // this state at every opening.
    built->take(this);
}

// The form owns the design state; it was created without a parent, so nothing else would free it.
frmAdjustCount::~frmAdjustCount() { delete built; }

// The restore comes first, because it would undo whatever is filled in before it. The checks are
// suspended while the date, locations and fields are set by code rather than by the user.
void frmAdjustCount::Load()
{
    built->restore();
    FieldChecks::Suspend filling(*checks);
    if (isCount())
        modInventory::SaveUserLog(QStringLiteral("Open Adjust Physical Count"));
    stockentry::startTransactionDate(txtTransDate);
    // The count: the user's locations; the credit memo: the stock-keeping ones.
    if (isCount())
        modInventory::LoadLocation(cboLocation, false, true, false, false, true);
    else
        modInventory::LoadLocation(cboLocation, true, true, true);
    txtExpiration->setText(QString());
    ClearEntry();
}

// Runs at opening, after a successful save and on Ignore. Location, date, document number and
// expiration date are left as they are; checkProduct() rewrites the expiration with the next item
// it finds.
void frmAdjustCount::ClearEntry()
{
    FieldChecks::Suspend clearing(*checks);
    for (QLineEdit *box : {txtProdCode, txtProdName, txtProdDesc})
        box->clear();
    if (txtRemarks)
        txtRemarks->clear();
    txtOnHand->setText(QStringLiteral("0"));
    txtManualCount->setText(QStringLiteral("0"));
    if (txtProdCode->isEnabled())
        txtProdCode->setFocus();
}

// Selects the whole text when the count or expiration box gets the focus, so that typing replaces
// it. The zero timer waits until the focus event, and a mouse click that caused it, have been
// handled, as these could drop the selection again. The box is the timer's context, so the call
// lapses if the box is destroyed first.
bool frmAdjustCount::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
    return Form::eventFilter(watched, event);
}

// A false result marks the field as refused and leaves the typed text in place for correction. A
// valid number is written back in its normal form, which save() later reads from the box.
bool frmAdjustCount::checkManualCount()
{
    // Read strictly: "1,234" would otherwise be taken as 1.
    const std::optional<double> typed = StrictNumber(txtManualCount->text());
    if (!typed) {
        MsgBox(QStringLiteral("Invalid entry..."));
        return false;
    }
    const double v = *typed;
    // The pattern has no decimal places, and a negative number becomes zero: -4 is shown, and then
    // saved, as 0.
    txtManualCount->setText(v >= 0 ? Format(v, QStringLiteral("#########0")) : QStringLiteral("0"));
    return true;
}

// Three ways lead through here. An empty code without a search passes, so the user can leave the
// field; a search opens the pick with an empty search text; a typed code is first turned from
// barcode to item id. Only a found item fills the fields, and a pick without a result refuses the
// field.
bool frmAdjustCount::checkProduct()
{
    const QString typed = txtProdCode->text().trimmed();
    if (typed.isEmpty() && !modInventory::SearchClicked) {
        txtProdName->clear();
        return true;
    }
    bool found = false;
    try {
        const QString search = modInventory::SearchClicked ? QString() : modInventory::BarcodeToItemID(typed);
        clsItem item;
        item.ActiveConnection = &modInventory::Conn();
        found = picks::item(item, search, cboLocation->currentText(), tag(cboLocation));
        if (found) {
            clsItemMaster &master = item.ItemMaster();
            // The code box is rewritten from inside its own check, so the checks are held off
            // while the fields are filled.
            FieldChecks::Suspend filling(*checks);
            txtProdCode->setText(item.ItemID);
            txtProdName->setText(master.ItemName);
            txtProdDesc->setText(master.ItemDesc);
            txtOnHand->setText(CStr(item.OnHand));
            // zeroDate() stands for "no date" in the item. It is shown as an empty box here, and
            // as the blank mask for the expiration below.
            txtLastInventoryCount->setText(item.LastInventoryCount == modInventory::zeroDate()
                                               ? QString()
                                               : item.LastInventoryCount.toString(QStringLiteral("M/d/yyyy h:mm:ss AP")));
            txtExpiration->setText(item.ExpiryDate == modInventory::zeroDate() ? NoExpiry : FormatDate(item.ExpiryDate.date()));
        }
    } catch (const AppError &) {
        found = false;  // the focus stays, without a message
    }
    // Reached after a failure too, since the handler falls through to it. Were the flag left set,
    // the next typed code would be ignored and treated as a search.
    modInventory::SearchClicked = false;
    return found;
}

// The text already entered, without its leading spaces, is the search for the lookup. What comes
// back replaces the whole remark and is cut to the column's length by the textChanged handler.
void frmAdjustCount::pickReason()
{
    QString search = txtRemarks->toPlainText();
    while (!search.isEmpty() && search.front().isSpace())
        search.remove(0, 1);
    // A cancel empties the reason.
    txtRemarks->setPlainText(frmLookup::Pick(8, search));
}

bool frmAdjustCount::reasonGiven()
{
    // isCount() has to be tested first: it ends the condition for the credit memo, where
    // txtRemarks is null.
    if (!isCount() || !site().countNeedsReason || !txtRemarks->toPlainText().isEmpty())
        return true;
    MsgBox(QStringLiteral("Please indicate the reason/justification of your request(s)."), QMessageBox::Ok,
           QMessageBox::Information, QStringLiteral("MESSAGE"));
    txtRemarks->setFocus();
    return false;
}

void frmAdjustCount::option(int index)
{
    if (!reasonGiven())
        return;
    switch (index) {
    case 0:
        save();
        break;
    case 1:
        if (MsgBox(QStringLiteral("Are you sure you want to exit w/o saving?"), QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes)
            close();
        break;
    case 2:
        if (MsgBox(QStringLiteral("Are you sure you want to ignore changes?"), QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes)
            ClearEntry();
        break;
    case 3:
        print();
        break;
    }
}

void frmAdjustCount::print()
{
    try {
        // The wait cursor lives inside the try block, so it is gone before the handler shows its
        // message.
        WaitCursor busy;
        const QString folder = QCoreApplication::applicationDirPath();
        modInventory::OpenReport(folder + (isCount() ? QStringLiteral("/rptCorrection.rpt") : QStringLiteral("/Reports/rptCorrection.rpt")),
                                 {tag(cboLocation).trimmed(), txtDocNum->text().trimmed()});
        modInventory::ShowReportViewer(false, QStringLiteral("Correction Report"));
    } catch (const AppError &e) {
        MsgBox(e.description());
    }
}

// Checks the entry, fills the record for the kind and hands it to the stock function. Any refusal
// or error returns early with the entry still on screen, so the user can correct it and save
// again.
void frmAdjustCount::save()
{
    // Alt+S can start a save without the focus leaving the edited box, so that box's check is
    // settled here first; a refused value stops the save.
    if (!FieldChecks::settleFocusedField())
        return;
    const QDateTime at = txtTransDate->dateTime();
    if (!at.isValid() || at.date() > QDate::currentDate())
        return refused(stock::InvalidTransactionDate, txtTransDate);
    if (txtProdCode->text().isEmpty())
        return refused(stock::InvalidProductCode, txtProdCode);
    const QString user = modInventory::CurrentUser->EmployeeCode;
    const QDate expiry = expiryOf(txtExpiration);
    try {
        if (isCount()) {
            stock::Count c;
            c.locationId = tag(cboLocation);
            c.itemId = txtProdCode->text();
            c.documentNo = txtDocNum->text();
            c.purpose = txtRemarks->toPlainText();
            c.userId = user;
            c.transDate = at;
            c.expiry = expiry;
            c.counted = Val(txtManualCount->text());
            // The on-hand quantity goes along as the screen showed it, filled in by checkProduct()
            // when the item was found, and is not read anew here.
            c.shownOnHand = Val(txtOnHand->text());
            stock::saveCount(modInventory::Conn(), c);
        } else {
            // Val() takes whatever number it can read from the start of a text, so an entry that
            // is not strictly a number is refused before it gets that far.
            if (!StrictNumber(txtManualCount->text()))
                return refused(stock::InvalidQuantity, txtManualCount);
            if (txtDocNum->text().trimmed().isEmpty())
                return refused(QStringLiteral("Pls supply Credit Memo #..."), txtDocNum);
            stock::CreditMemoAdjustment m;
            m.locationId = tag(cboLocation);
            m.itemId = txtProdCode->text();
            m.creditMemoNo = txtDocNum->text();
            m.userId = user;
            m.transDate = at;
            m.expiry = expiry;
            m.returned = Val(txtManualCount->text());
            stock::saveCreditMemo(modInventory::Conn(), m);
        }
    } catch (const AppError &e) {
        // The stock functions report bad input by these same message constants, and comparing the
        // texts finds the box to focus. Rewording a message is harmless only when both sides keep
        // using the constant. Other errors are shown without moving the focus.
        if (e.description() == stock::InvalidProductCode)
            return refused(e.description(), txtProdCode);
        if (e.description() == stock::InvalidTransactionDate)
            return refused(e.description(), txtTransDate);
        if (e.description() == stock::InvalidQuantity)
            return refused(e.description(), txtManualCount);
        MsgBox(e.description());
        return;
    }
    ClearEntry();
}

// One class serves two form names: the macro registers the count, the constructor's default kind,
// and the registrar below creates the credit memo.
INV_REGISTER_FORM(frmAdjustCount);
static const inv::FormRegistrar frmAdjustCreditMemo_formRegistrar(
    "frmAdjustCreditMemo", []() -> inv::Form * { return new frmAdjustCount(frmAdjustCount::Kind::CreditMemo); });
