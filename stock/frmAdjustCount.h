#pragma once
// "Adjust Physical Count" records the counted quantity of one item at one
// location; "Adjust Credit Memo" (frmAdjustCreditMemo) brings a returned
// quantity back. One screen, two kinds: the credit memo has no reason, hides
// the computer count and the last count date, lists the stock-keeping
// locations and asks for its number. Each save is one transaction
// (stock::saveCount, stock::saveCreditMemo); the screen stays open for the
// next item at the same location, date and document number.

#include "platform/forms/form.h"
#include "stock/adjustment.h"

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace inv { class FieldChecks; class DesignState; }

// The parts the stock entry screens share: the transaction date (the
// server's time, no later day than the server's) and the location check.
namespace stockentry {
QDateTimeEdit *transactionDateBox(QWidget *parent);
void startTransactionDate(QDateTimeEdit *box);
// ValidateLocation with the access check; the box's Tag the location id, or
// empty when refused.
bool checkLocation(QComboBox *box);
QLabel *caption(const QString &text, bool red, QWidget *parent);
}  // namespace stockentry

class frmAdjustCount : public inv::Form {
    Q_OBJECT
public:
    enum class Kind { Count, CreditMemo };
    explicit frmAdjustCount(Kind kind = Kind::Count);
    ~frmAdjustCount() override;

    Kind kind() const { return kind_; }

    QComboBox *cboLocation;
    QDateTimeEdit *txtTransDate;
    QLineEdit *txtDocNum, *txtProdCode, *txtProdName, *txtProdDesc, *txtOnHand, *txtManualCount;
    QLineEdit *txtLastInventoryCount, *txtExpiration;
    QPlainTextEdit *txtRemarks = nullptr;
    QPushButton *cmdReason = nullptr;
    QPushButton *cmdOption[4];  // "&Save", "E&xit", "&Ignore", "&Print Correction Report"

    // The actions by index, as the buttons run them.
    void option(int index);
    void ClearEntry();

protected:
    void Load() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool reasonGiven();
    void save();
    void print();
    void pickReason();
    bool checkProduct();
    bool checkManualCount();
    bool isCount() const { return kind_ == Kind::Count; }

    Kind kind_;
    inv::FieldChecks *checks;
    inv::DesignState *built;
    QLabel *lblOnHand, *lblLastCount;
};
