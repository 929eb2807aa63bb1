// The terms-of-payment table editor: the code-table design with a
// whole-number code and the number of days of each term beside its
// description. It is the only writer of tbInvTerms.

#include "codetables/codetableeditor.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

using codetables::CodeRecord;
using codetables::CodeTable;
using codetables::CodeTableEditor;

const CodeTable TermsTable{"clsTerms", "tbInvTerms", "TermsID", "Terms", "Status", CodeTable::Integer};

// The most days a term holds: the terms record reads them as a 16-bit number.
constexpr int MostDays = 32767;

// One row of the table as the editor reads and saves it. The description is
// stored trimmed; a failing save reaches the screen with the database's text.
class TermsRow : public codetables::IntegerCodeRecord {
public:
    TermsRow() : IntegerCodeRecord(TermsTable) {}

    qint32 NoDays = 0;

    bool Update() override
    {
        codetables::saveRow(db(), table, Code == 0 ? QVariant() : QVariant(qint64(Code)),
                            {{table.description, Description.trimmed()},
                             {QStringLiteral("NoDays"), NoDays},
                             {table.status, Status}});
        return true;
    }

protected:
    bool loadCode(qint32 code) override
    {
        const inv::Row row = codetables::readRow(db(), table, qint64(code));
        if (!row.columnCount())
            return false;
        Code = qint32(row.integer(table.code));
        Description = row.text(table.description);
        NoDays = qint32(row.integer(QStringLiteral("NoDays")));  // 0 for a Null
        Status = row.text(table.status);
        return true;
    }
};

const codetables::EditorSpec TermsSpec{
    .caption = "Build File (Terms of Payment)",
    .table = &TermsTable,
    .record = codetables::recordOf<TermsRow>,
    .size = {8535, 6435},
    .place = {150, 150},
    .descriptionLength = 50,
    .statusRow = 3,
    .listColumns = "NoDays AS \"Days\"",
    .print = codetables::PrintButton::Prints,
    .report = "rptTerms.rpt",
    .reportCaption = "Terms of Payment Table",
};

}  // namespace

class frmBuildTerms : public CodeTableEditor {
    Q_OBJECT
public:
    frmBuildTerms() : CodeTableEditor(TermsSpec)
    {
        txtNoDays = new QLineEdit(fraEdit);
        txtNoDays->setObjectName(QStringLiteral("txtNoDays"));
        txtNoDays->setFixedWidth(inv::twips(1005));
        editFields()->addWidget(new QLabel(QStringLiteral("No. of Days"), fraEdit), 2, 0);
        editFields()->addWidget(txtNoDays, 2, 1, Qt::AlignLeft);
    }

protected:
    // The description 3000 twips wide; code, days and status narrow.
    void listShown() override
    {
        const int widths[] = {700, 3000, 700, 900};
        for (int col = 0; col < int(std::size(widths)); ++col)
            grdListing->setColWidth(col, widths[col]);
    }
    void clearFields() override { txtNoDays->clear(); }
    void showFields(const CodeRecord *record) override
    {
        txtNoDays->setText(QString::number(record ? static_cast<const TermsRow *>(record)->NoDays : 0));
    }
    void takeFields(CodeRecord &record) override { static_cast<TermsRow &>(record).NoDays = days(); }
    // The days: a whole number from 0 to 32767 ("030" is 30).
    bool checkFields() override
    {
        if (days() >= 0)
            return true;
        inv::MsgBox(QStringLiteral("Invalid Number of Days..."), QMessageBox::Ok, QMessageBox::Critical);
        if (txtNoDays->isVisible())
            txtNoDays->setFocus();
        return false;
    }

private:
    // The number the days box holds, or -1 when it holds none that fits.
    int days() const
    {
        static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
        const QString text = txtNoDays->text().trimmed();
        bool ok = false;
        const int n = digits.match(text).hasMatch() ? text.toInt(&ok) : -1;
        return ok && n <= MostDays ? n : -1;
    }

    QLineEdit *txtNoDays;
};

INV_REGISTER_FORM(frmBuildTerms);

#include "frmBuildTerms.moc"
