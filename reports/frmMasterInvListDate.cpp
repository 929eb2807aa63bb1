/*
 * Prints physical count sheets in four forms from one variant. The report type buttons are reduced
 * to a CountSheet value by countSheetOf, and the template, the work table fill and the parameter
 * values all branch on that value, so they cannot disagree about the form chosen. The dialog shows
 * the supplier or the unit code box to suit the type. The two searches fill a code and its name,
 * but only the code reaches the report, as text read from the box when the values are built.
 */
#include "reports/frmMasterInvListDate.h"

#include "app/fillers.h"
#include "app/modInventory.h"
#include "codetables/codepicks.h"
#include "codetables/records.h"
#include "platform/kit/keyrules.h"
#include "platform/msgbox.h"
#include "suppliers_locations/clsSupplier.h"
#include "suppliers_locations/recordpicks.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace reports {

namespace {

// The form of the count sheet. A new member needs a case in both switches of the variant, where
// anything not handled falls through to the supplier form.
enum class CountSheet { None, Supplier, Formulary, Unit };

CountSheet countSheetOf(const ReportRequest &r)
{
    if (r.ticked(QStringLiteral("chkFormulary")))
        return CountSheet::Formulary;
    if (r.ticked(QStringLiteral("chkUOM")))
        return CountSheet::Unit;
    if (r.ticked(QStringLiteral("OptNone")))
        return CountSheet::None;
    // Supplier is the fallback and its button is never asked, so a request with none of the other
    // three ticked still yields a valid form.
    return CountSheet::Supplier;
}

}  // namespace

ReportVariant countSheetVariant()
{
    return {
        .name = QStringLiteral("newFormat"),
        .caption = QStringLiteral("Master Inventory List"),
        .chooseReport = [](const ReportRequest &r) {
            switch (countSheetOf(r)) {
            case CountSheet::Formulary: return QStringLiteral("rptPhysicalCount_Formulary.rpt");
            case CountSheet::Unit: return QStringLiteral("rptPhysicalCountByUOM.rpt");
            case CountSheet::None: return QStringLiteral("rptPhysicalCountNone.rpt");
            // Leaves the switch for the return below it, which keeps a return on every path of the
            // lambda.
            case CountSheet::Supplier: break;
            }
            return QStringLiteral("rptPhysicalCountSupplier.rpt");
        },
        .exportWhere = [](const SiteProfile &site) { return site.exportsCountSheets; },
        .shown = {QStringLiteral("chkNegative")},
        .hidden = {QStringLiteral("dtpReportDate"), QStringLiteral("Label1_0")},
        .fill = [](inv::Db &db, const QString &session, const ReportRequest &r) {
            // Only the formulary form needs rows prepared beforehand; the other three fill nothing
            // here.
            if (countSheetOf(r) == CountSheet::Formulary)
                modInventory::worktables::formulary(db, session, r.locationId, 2);
        },
        .values = [](const ReportRequest &r, inv::Db &) {
            // Every form takes this flag as its last value, as 1 or 0.
            const int negative = r.ticked(QStringLiteral("chkNegative")) ? 1 : 0;
            switch (countSheetOf(r)) {
            case CountSheet::Formulary:
                // Passes the picker's date as a date, not as text. The picker is hidden, so this
                // is whatever date it holds without the user having set it.
                return QVariantList{r.date(QStringLiteral("dtpReportDate")), r.locationId, negative};
            case CountSheet::Unit:
                return QVariantList{r.locationId, r.hospitalName, r.hospitalAddress,
                                    r.text(QStringLiteral("txtUOMCode")).trimmed(), negative};
            case CountSheet::None:
                // Keeps the same five places as the supplier form, with an empty text where the
                // supplier code would stand.
                return QVariantList{r.locationId, QString(), r.hospitalName, r.hospitalAddress, negative};
            case CountSheet::Supplier: break;
            }
            // The code is taken as typed, apart from outer blanks. It counts even if no search was
            // run to confirm it.
            return QVariantList{r.locationId, r.text(QStringLiteral("txtSupplierCode")).trimmed(), r.hospitalName,
                                r.hospitalAddress, negative};
        },
        .viewerCaption = QStringLiteral("Physical Inventory"),
    };
}

namespace {
// The month picker stays in the spec although the only variant hides it, because the formulary
// values still read its date.
const DialogSpec CountSheetSpec{
    .caption = QStringLiteral("Master Inventory List"),
    .pickers = {{QStringLiteral("dtpReportDate"), QStringLiteral("Report Date"), QStringLiteral("Label1_0"),
                 Picker::Month}},
    .variants = {countSheetVariant()},
};

// A frame of a code box, its "..." search and its read-only name.
QGroupBox *countSheetCodeFrame(QWidget *parent, const QString &caption, QLineEdit *&code, QPushButton *&search,
                               QLineEdit *&name)
{
    // The code, search and name pointers are passed by reference and receive the new widgets, so
    // the caller's members are set by this call. The widgets belong to the frame and are deleted
    // with it.
    auto *frame = new QGroupBox(caption, parent);
    frame->setStyleSheet(QStringLiteral("QGroupBox { color: red; font-weight: bold; }"));
    code = new QLineEdit(frame);
    code->setMaximumWidth(inv::twips(1200));
    search = new QPushButton(QStringLiteral("..."), frame);
    search->setMaximumWidth(inv::twips(450));
    name = new QLineEdit(frame);
    // The name only mirrors the last search. Without focus it is also skipped by the Tab key.
    name->setReadOnly(true);
    name->setFocusPolicy(Qt::NoFocus);
    auto *row = new QHBoxLayout(frame);
    row->addWidget(code);
    row->addWidget(search);
    row->addWidget(name, 1);
    return frame;
}
}  // namespace

}  // namespace reports

frmMasterInvListDate::frmMasterInvListDate() : ReportDialog(reports::CountSheetSpec)
{
    chkNegative = new QCheckBox(QStringLiteral("Negative OnHand"), this);
    chkNegative->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // Hidden at first; the variant lists it among its shown controls.
    chkNegative->hide();

    fraReportType = new QGroupBox(QStringLiteral("Report Type"), this);
    OptNone = new QRadioButton(QStringLiteral("None"), fraReportType);
    chkSupplier = new QRadioButton(QStringLiteral("by Supplier"), fraReportType);
    chkFormulary = new QRadioButton(QStringLiteral("by Formulary"), fraReportType);
    chkUOM = new QRadioButton(QStringLiteral("by Unit of Measure"), fraReportType);
    // The starting state is set by hand: supplier is checked, its frame stays visible and the unit
    // frame is hidden further down. Change all three together, since showFrames runs only on a
    // click.
    chkSupplier->setChecked(true);
    auto *types = new QVBoxLayout(fraReportType);
    for (QRadioButton *b : {OptNone, chkSupplier, chkFormulary, chkUOM})
        types->addWidget(b);

    fraSupplier = reports::countSheetCodeFrame(this, QStringLiteral("Supplier"), txtSupplierCode, cmdSearchSupplier,
                                               txtSupplierName);
    fraUOM = reports::countSheetCodeFrame(this, QStringLiteral("Unit of Measure"), txtUOMCode, cmdSearch, txtUOMDesc);
    fraUOM->hide();

    // countSheetOf and the values lambda look controls up by these names, so a renamed control
    // must be changed there too.
    inv::nameControls({{chkNegative, "chkNegative"}, {fraReportType, "fraReportType"}, {OptNone, "OptNone"},
                       {chkSupplier, "chkSupplier"}, {chkFormulary, "chkFormulary"}, {chkUOM, "chkUOM"},
                       {fraSupplier, "fraSupplier"}, {txtSupplierCode, "txtSupplierCode"},
                       {cmdSearchSupplier, "cmdSearchSupplier"}, {txtSupplierName, "txtSupplierName"},
                       {fraUOM, "fraUOM"}, {txtUOMCode, "txtUOMCode"}, {cmdSearch, "cmdSearch"},
                       {txtUOMDesc, "txtUOMDesc"}});

    const int row = nextRow();
    body()->addWidget(chkNegative, row, 1, 1, 2);
    body()->addWidget(fraReportType, row + 1, 0, 1, 3);
    // The two code frames share one place; the report type shows one.
    body()->addWidget(fraSupplier, row + 2, 0, 1, 3);
    body()->addWidget(fraUOM, row + 2, 0, 1, 3);

    for (QRadioButton *b : {OptNone, chkSupplier, chkFormulary, chkUOM})
        connect(b, &QRadioButton::clicked, this, &frmMasterInvListDate::showFrames);
    connect(cmdSearchSupplier, &QPushButton::clicked, this, &frmMasterInvListDate::SearchSupplier);
    connect(cmdSearch, &QPushButton::clicked, this, &frmMasterInvListDate::SearchUOM);
    // Enter in a code box runs the same search as the button beside it.
    inv::onEnter(txtSupplierCode, [this] { SearchSupplier(); });
    inv::onEnter(txtUOMCode, [this] { SearchUOM(); });
}

void frmMasterInvListDate::showFrames()
{
    // Checking "None" or "by Formulary" hides both frames, as neither form uses a code. Text left
    // in a hidden box is kept and comes back with its frame.
    fraSupplier->setVisible(chkSupplier->isChecked());
    fraUOM->setVisible(chkUOM->isChecked());
}

void frmMasterInvListDate::SearchSupplier()
{
    try {
        clsSupplier supplier;
        // The record needs its connection before the pick below uses it.
        supplier.ActiveConnection = &modInventory::Conn();
        const bool found = picks::supplier(supplier, txtSupplierCode->text());
        // Without a match both boxes are emptied, so no unconfirmed code remains, but the sheet
        // then covers every supplier. If the pick throws, neither box has been touched yet and the
        // old text stays after the message.
        txtSupplierCode->setText(found ? supplier.SupplierID : QString());
        txtSupplierName->setText(found ? supplier.SupplierName : QString());
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
    }
}

void frmMasterInvListDate::SearchUOM()
{
    try {
        clsUnitOfMeasure unit;
        const bool found = picks::unit(unit, txtUOMCode->text());
        // The unit's code is a number and is written back as text, so a found unit 7 puts "7" in
        // the box. As with suppliers, no match empties both boxes and an error leaves them
        // unchanged.
        txtUOMCode->setText(found ? QString::number(unit.Code) : QString());
        txtUOMDesc->setText(found ? unit.Description : QString());
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
    }
}

INV_REGISTER_FORM(frmMasterInvListDate);
