// The supplier table editor: the code-table design over the supplier
// record, with the supplier's own fields on the edit tab, the terms look-up
// when the focus leaves the terms box, and the supplier list with its
// addresses and terms.

#include "codetables/codetableeditor.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/likeprefix.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "suppliers_locations/clsSupplier.h"
#include "suppliers_locations/recordpicks.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

using codetables::CodeRecord;
using codetables::CodeTable;
using codetables::CodeTableEditor;
using inv::twips;

// The tab index, counted from 0, on which the terms box is checked; checkTerms compares against
// it.
constexpr int EditTab = 1;

// The key is text, which is why SupplierRow passes the code through as a string and takes a blank
// one as new.
const CodeTable SupplierTable{"clsSupplier", "tbInvSupplier", "SupplierID", "SupplierName", "Status",
                              CodeTable::Text, 4};

// The editor's record: the shared supplier record, carried through the
// design's load and save. The name and the status travel as the design's
// description and status.
class SupplierRow : public CodeRecord {
public:
    SupplierRow() : CodeRecord(SupplierTable) {}

    // The supplier on the editor's connection. A record being shown reads
    // its terms on first use, hence a record that a const row hands out.
    clsSupplier &supplier() const
    {
        // Set on each access and not once in the constructor, because the record's connection can
        // be set or changed after it is built.
        held.ActiveConnection = ActiveConnection;
        return held;
    }

    // Copies the name and status from the base record into the supplier and then writes it. The
    // other fields must already be in the supplier, where takeFields puts them.
    bool Update() override
    {
        clsSupplier &s = supplier();
        s.SupplierName = Description;
        s.Status = Status;
        return s.Update();
    }
    // The reverse of Update: the supplier is loaded first, then its name and status are copied
    // out. When the load fails, the base record's description and status are left as they were.
    bool loadListCode(const QString &code) override
    {
        clsSupplier &s = supplier();
        if (!s.LoadSupplier(code))
            return false;
        Description = s.SupplierName;
        Status = s.Status;
        return true;
    }
    // The code lives only in the held supplier, so there is no second copy to keep in step after a
    // load or an update.
    QString codeText() const override { return held.SupplierID; }
    void setCodeText(const QString &code) override { held.SupplierID = code; }
    bool isNewCode(const QString &code) const override { return code.trimmed().isEmpty(); }

private:
    // Mutable because supplier() is const and yet hands out a reference that can be changed:
    // showFields gets a const record, but reading its terms may load them into the supplier.
    mutable clsSupplier held;
};

// The status row is 11 because the constructor fills grid rows 2 to 10 and puts one more field on
// row 12. Moving fields means changing this number along with the rows there.
const codetables::EditorSpec SupplierSpec{
    .caption = "Build File (Supplier)",
    .table = &SupplierTable,
    .record = codetables::recordOf<SupplierRow>,
    .size = {10485, 7395},
    .place = {100, 100},
    .descriptionLength = 100,
    .codeCaption = "Supplier Code",
    .descriptionCaption = "Supplier Name",
    .blankDescription = "Invalid Supplier Name...",
    .statusRow = 11,
    .print = codetables::PrintButton::Prints,
    .report = "Reports\\rptSupplierTable.rpt",
    .reportCaption = "Supplier Table",
};

// A maxLength of 0 sets no limit. The terms box uses this, since a description may be typed in it
// as well as a code.
QLineEdit *lineEdit(const char *name, int maxLength, int width, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    box->setFixedWidth(twips(width));
    return box;
}

QLabel *label(const QString &caption, QWidget *parent)
{
    return new QLabel(caption, parent);
}

// A row of controls in the field column: left to right, then blank room.
QWidget *line(QWidget *parent, std::initializer_list<QWidget *> controls)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(twips(90));
    for (QWidget *c : controls)
        layout->addWidget(c);
    // Takes up the spare width so that the controls keep to the left. Whatever is added to the row
    // afterwards lands at its right end, as the days frame does.
    layout->addStretch(1);
    return row;
}

}  // namespace

// The class sits in a source file and has Q_OBJECT, so the moc output has to be included at the
// end of this file. Fields go out through showFields and come back through takeFields into the
// SupplierRow, whose Update writes them.
class frmBuildSupplier : public CodeTableEditor {
    Q_OBJECT
public:
    frmBuildSupplier();

protected:
    void Load() override;
    CodeTableEditor::ListQuery listQuery(const QString &prefix, bool inactive, bool byCode) const override;
    void listShown() override;
    void clearFields() override;
    void showFields(const CodeRecord *record) override;
    void takeFields(CodeRecord &record) override;

private:
    bool checkTerms();
    void browseTerms();

    // Set by "...": the next check of the terms box lists every active term.
    bool TermsLookupRequested = false;

    QCheckBox *chkFree;
    QLineEdit *txtContact;
    // Index 0 to 2 stands for the supplier's Address1 to Address3.
    QLineEdit *txtAddress[3];
    QLineEdit *txtTelNum;
    QLineEdit *txtTermCode;
    QPushButton *Command1;
    QLineEdit *txtTermDesc;
    // The index stands for the type: 0 regular ("R"), 1 outside ("O"), 2 miscellaneous ("M").
    // showFields and takeFields both rely on this order.
    QRadioButton *optSupplierType[3];
    QLineEdit *txtDelivery;
    QLineEdit *txtSSL;
    QFrame *frmCeilingDays;
    QLineEdit *txtDTdays;
    QCheckBox *chkVAT;
    QLineEdit *txtDOHSupplierCode;
};

frmBuildSupplier::frmBuildSupplier() : CodeTableEditor(SupplierSpec)
{
    QGridLayout *grid = editFields();
    grid->setVerticalSpacing(twips(60));
    fraEdit->layout()->setContentsMargins(twips(225), twips(150), twips(225), twips(150));
    txtDescription->setFixedWidth(twips(5700));

    chkFree = new QCheckBox(QStringLiteral("Free Goods Supplier"), fraEdit);
    chkFree->setObjectName(QStringLiteral("chkFree"));
    codeLine->addWidget(chkFree);

    txtContact = lineEdit("txtContact", 100, 5700, fraEdit);
    grid->addWidget(label(QStringLiteral("Contact Person"), fraEdit), 2, 0);
    grid->addWidget(txtContact, 2, 1, Qt::AlignLeft);
    grid->addWidget(label(QStringLiteral("Address"), fraEdit), 3, 0);
    for (int i : {0, 1, 2}) {
        // The pointer from qPrintable lives only to the end of this statement, which is enough
        // because lineEdit copies the name into a QString.
        txtAddress[i] = lineEdit(qPrintable(QStringLiteral("txtAddress%1").arg(i + 1)), 50, 5700, fraEdit);
        // The three address boxes take rows 3, 4 and 5, beside the one caption on row 3.
        grid->addWidget(txtAddress[i], 3 + i, 1, Qt::AlignLeft);
    }
    txtTelNum = lineEdit("txtTelNum", 50, 3795, fraEdit);
    grid->addWidget(label(QStringLiteral("Telephone #"), fraEdit), 6, 0);
    grid->addWidget(txtTelNum, 6, 1, Qt::AlignLeft);

    txtTermCode = lineEdit("txtTermCode", 0, 900, fraEdit);
    Command1 = new QPushButton(QStringLiteral("..."), fraEdit);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFixedSize(twips(375), txtTermCode->sizeHint().height());
    txtTermDesc = lineEdit("txtTermDesc", 0, 4245, fraEdit);
    txtTermDesc->setReadOnly(true);
    txtTermDesc->setFocusPolicy(Qt::NoFocus);  // shown, never typed in
    grid->addWidget(label(QStringLiteral("Terms"), fraEdit), 7, 0);
    grid->addWidget(line(fraEdit, {txtTermCode, Command1, txtTermDesc}), 7, 1);

    const char *types[3] = {"Regular ", "Outside", "Miscellaneous"};
    for (int i : {0, 1, 2}) {
        optSupplierType[i] = new QRadioButton(QString::fromLatin1(types[i]), fraEdit);
        optSupplierType[i]->setObjectName(QStringLiteral("optSupplierType_%1").arg(i));
        optSupplierType[i]->setMinimumWidth(twips(1215));
    }
    grid->addWidget(label(QStringLiteral("Supplier Type"), fraEdit), 8, 0);
    // line() makes one widget the parent of all three buttons. Qt makes radio buttons with the
    // same parent exclude one another, so no button group is needed.
    grid->addWidget(line(fraEdit, {optSupplierType[0], optSupplierType[1], optSupplierType[2]}), 8, 1);

    // Delivery time in months, and beside it, in a frame of its own, the
    // delivery time in days that only site KRTA keeps.
    txtDelivery = lineEdit("txtDelivery", 10, 900, fraEdit);
    frmCeilingDays = new QFrame(fraEdit);
    frmCeilingDays->setObjectName(QStringLiteral("frmCeilingDays"));
    frmCeilingDays->setFrameShape(QFrame::StyledPanel);
    auto *buffer = label(QStringLiteral("Buffer"), frmCeilingDays);
    // The font is copied, changed and set again, since a widget's own font cannot be altered in
    // place.
    QFont bold = buffer->font();
    bold.setBold(true);
    buffer->setFont(bold);
    txtDTdays = lineEdit("txtDTdays", 10, 900, frmCeilingDays);
    auto *days = new QHBoxLayout(frmCeilingDays);
    days->setContentsMargins(twips(120), twips(15), twips(120), twips(15));
    days->setSpacing(twips(90));
    days->addWidget(buffer);
    days->addSpacing(twips(120));
    days->addWidget(label(QStringLiteral("Delivery time"), frmCeilingDays));
    days->addWidget(txtDTdays);
    days->addWidget(label(QStringLiteral("days"), frmCeilingDays));
    // Hidden until Load knows whether this site keeps the days.
    frmCeilingDays->hide();
    auto *deliveryRow = line(fraEdit, {txtDelivery, label(QStringLiteral("months"), fraEdit)});
    // Added behind the stretch that line() ends with, so the frame stands at the right end of the
    // row, away from the months.
    static_cast<QHBoxLayout *>(deliveryRow->layout())->addWidget(frmCeilingDays);
    grid->addWidget(label(QStringLiteral("Delivery time"), fraEdit), 9, 0);
    grid->addWidget(deliveryRow, 9, 1);

    txtSSL = lineEdit("txtSSL", 10, 900, fraEdit);
    grid->addWidget(label(QStringLiteral("Ceiling Buffer"), fraEdit), 10, 0);
    grid->addWidget(line(fraEdit, {txtSSL, label(QStringLiteral("months"), fraEdit)}), 10, 1);

    // Row 11: the status, and at its end the VAT flag, as the free-goods
    // flag ends the code's row.
    chkVAT = new QCheckBox(QStringLiteral("VAT Supplier"), fraEdit);
    chkVAT->setObjectName(QStringLiteral("chkVAT"));
    statusLine->addWidget(chkVAT);
    txtDOHSupplierCode = lineEdit("txtDOHSupplierCode", 50, 3795, fraEdit);
    grid->addWidget(label(QStringLiteral("DOH Supplier Code"), fraEdit), 12, 0);
    grid->addWidget(txtDOHSupplierCode, 12, 1, Qt::AlignLeft);

    // The terms box is checked when the focus leaves it, except for Cancel
    // and the tabs; "..." offers every active term.
    auto *checks = new inv::FieldChecks(this);
    checks->add(txtTermCode, [this] { return checkTerms(); });
    checks->exempt(cmdCancel);
    checks->exempt(tabBuildFile->tabBar());
    connect(Command1, &QPushButton::clicked, this, &frmBuildSupplier::browseTerms);
}

void frmBuildSupplier::Load()
{
    frmCeilingDays->setVisible(clsSupplier::keepsDeliveryDays());
    // A request left from an earlier use of the form must not make the first check list every
    // term.
    TermsLookupRequested = false;
    CodeTableEditor::Load();
}

// The outer join keeps suppliers whose terms have no row; their terms column is then Null. The
// status is named with its table because the terms table has one too. A type other than "O" or "M"
// reads as regular, as it does in showFields.
CodeTableEditor::ListQuery frmBuildSupplier::listQuery(const QString &prefix, bool inactive, bool byCode) const
{
    return {QStringLiteral("SELECT A.SupplierID AS \"Code\", A.SupplierName AS \"Supplier Name/Description\", "
                           "CASE A.SupplierType WHEN 'O' THEN 'Outside' WHEN 'M' THEN 'Miscellaneous' "
                           "ELSE 'Regular' END AS \"Supplier Type\", "
                           "CASE WHEN A.Status = 'I' THEN 'Inactive' ELSE 'Active' END AS \"Status\", "
                           "A.Address1 AS \"Address1\", A.Address2 AS \"Address2\", A.Address3 AS \"Address3\", "
                           "B.Terms AS \"Terms\" "
                           "FROM tbInvSupplier A LEFT OUTER JOIN tbInvTerms B ON A.TermsID = B.TermsID "
                           "WHERE A.SupplierName {ilike} ?")
                + inv::LikeEscape + statusFilter(QStringLiteral("A.Status"), inactive)
                + (byCode ? QStringLiteral(" ORDER BY A.SupplierID") : QStringLiteral(" ORDER BY A.SupplierName, A.SupplierID")),
            {inv::LikePrefix(prefix)}};
}

// The name 3000 twips wide; the short columns narrowed so that the
// addresses show.
void frmBuildSupplier::listShown()
{
    // Sets only the first four of the eight columns; the addresses and the terms keep the width
    // they have.
    const int widths[] = {700, 3000, 1300, 900};
    for (int col = 0; col < int(std::size(widths)); ++col)
        grdListing->setColWidth(col, widths[col]);
}

void frmBuildSupplier::clearFields()
{
    for (QLineEdit *box : {txtContact, txtAddress[0], txtAddress[1], txtAddress[2], txtTelNum, txtTermCode, txtTermDesc,
                           txtDelivery, txtSSL, txtDTdays, txtDOHSupplierCode})
        box->clear();
    chkFree->setChecked(false);
    chkVAT->setChecked(false);
    // Checking one button clears the other two. Regular is therefore the type of a new supplier
    // unless another is chosen.
    optSupplierType[0]->setChecked(true);
}

void frmBuildSupplier::showFields(const CodeRecord *record)
{
    if (!record) {
        clearFields();
        return;
    }
    clsSupplier &s = static_cast<const SupplierRow *>(record)->supplier();
    // May read the terms from the database on first use, over the connection that supplier() has
    // just set.
    const clsTerms &terms = s.Terms();
    txtAddress[0]->setText(s.Address1);
    txtAddress[1]->setText(s.Address2);
    txtAddress[2]->setText(s.Address3);
    // Code 0 means no terms and is shown as a blank box; takeFields turns a blank back into 0.
    txtTermCode->setText(terms.Code == 0 ? QString() : QString::number(terms.Code));
    txtTermDesc->setText(terms.Description);
    // "O" selects button 1 and "M" button 2. Any other stored value selects button 0 and is then
    // saved as "R".
    optSupplierType[s.SupplierType == QLatin1String("O") ? 1 : s.SupplierType == QLatin1String("M") ? 2 : 0]->setChecked(true);
    txtTelNum->setText(s.TelNum);
    chkFree->setChecked(s.FreeGoods);
    chkVAT->setChecked(s.VATSupplier);
    txtContact->setText(s.ContactPerson);
    txtSSL->setText(inv::CStr(s.SSL));
    txtDelivery->setText(inv::CStr(s.DT));
    txtDTdays->setText(inv::CStr(s.DTDay));
    txtDOHSupplierCode->setText(s.DOHSupplierCode);
}

void frmBuildSupplier::takeFields(CodeRecord &record)
{
    clsSupplier &s = static_cast<SupplierRow &>(record).supplier();
    s.Address1 = txtAddress[0]->text();
    s.Address2 = txtAddress[1]->text();
    s.Address3 = txtAddress[2]->text();
    s.SupplierType = optSupplierType[2]->isChecked()   ? QStringLiteral("M")
                     : optSupplierType[1]->isChecked() ? QStringLiteral("O")
                                                       : QStringLiteral("R");
    // Only the code is taken: "12" gives 12, while blank text or text that is no number gives 0,
    // no terms. The description beside it is for show and is not read back.
    s.Terms().Code = inv::IsNumeric(txtTermCode->text()) ? inv::CLng(inv::Val(txtTermCode->text())) : 0;
    s.TelNum = txtTelNum->text();
    s.FreeGoods = chkFree->isChecked();
    s.VATSupplier = chkVAT->isChecked();
    s.ContactPerson = txtContact->text();
    s.SSL = inv::Val(txtSSL->text());
    s.DT = inv::Val(txtDelivery->text());
    s.DOHSupplierCode = txtDOHSupplierCode->text();
    // At other sites the days box is out of sight, so the record keeps the figure it has.
    if (clsSupplier::keepsDeliveryDays())
        s.DTDay = inv::Val(txtDTdays->text());
}

// A typed code or description is resolved through the terms look-up;
// nothing chosen keeps the focus in the box. A blank box is no terms.
bool frmBuildSupplier::checkTerms()
{
    // The request is read and cleared in one step before any return, so it counts for this one
    // check only.
    const bool listAll = std::exchange(TermsLookupRequested, false);
    if (tabBuildFile->currentIndex() != EditTab)
        return true;  // leaving the edit tab checks nothing
    // Only a blank box that is left in the ordinary way means no terms. After "..." the look-up
    // has to open even when the box is blank.
    if (txtTermCode->text().trimmed().isEmpty() && !listAll) {
        txtTermDesc->clear();
        return true;
    }
    // The look-up works on a local record, so when nothing is chosen both boxes stay as they were.
    clsTerms terms;
    terms.ActiveConnection = ActiveConnection;
    if (!picks::terms(terms, listAll ? QString() : txtTermCode->text()))
        return false;
    // A typed description is replaced by the code of the term found. This matters for saving,
    // because takeFields would store 0 for text that is no number.
    txtTermCode->setText(QString::number(terms.Code));
    txtTermDesc->setText(terms.Description);
    return true;
}

void frmBuildSupplier::browseTerms()
{
    // The flag has to be set before the focus moves, since the move is what runs checkTerms. The
    // box is given the focus first because its check runs only when the focus leaves it.
    TermsLookupRequested = true;
    txtTermCode->setFocus(Qt::OtherFocusReason);
    focusNextChild();  // leaving the box runs its check
}

INV_REGISTER_FORM(frmBuildSupplier);

#include "frmBuildSupplier.moc"
