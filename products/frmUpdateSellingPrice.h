#pragma once
// The batch update of patient selling prices of one location, in-patient or
// out-patient by UpdateInOut: the prices the database proposes, listed with
// the colours of their state, marked line by line ("Y" update, "N" ignore,
// "D" delete) and applied in one transaction.
//
//   openForm(form("frmUpdateSellingPrice", "IN"), ShowAs::Child,
//            [](Form &f) { f.setProperty("UpdateInOut", "IN"); f.setProperty("LocationID", DefaultLocation); });

#include "platform/forms/form.h"
#include "products/priceupdate.h"

#include <QColor>

class QComboBox;
class QLabel;
class QPushButton;
namespace inv { class FieldChecks; class ListGrid; }

class frmUpdateSellingPrice : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(QString UpdateInOut MEMBER UpdateInOut)
    Q_PROPERTY(QString LocationID MEMBER LocationID)
public:
    frmUpdateSellingPrice();

    QString UpdateInOut;
    QString LocationID;

    void ColorExcludedLocation();
    void ColorWithVAT();
    void ColorSupplyFormula();

    // The colours of the list and its legend.
    static inline const QColor ExcludedNoMarkup{255, 192, 192};
    static inline const QColor Excluded{192, 255, 192};
    static inline const QColor NoMarkup{192, 192, 255};
    static inline const QColor SupplyFormula{192, 0, 192};
    static inline const QColor WithVAT{0, 0, 255};

    QComboBox *cboLocation;
    QPushButton *cmdInclude, *cmdExclude;
    QLabel *lblOutPatient;
    inv::ListGrid *grdItems;
    QPushButton *cmdPrint, *cmdUpdate, *cmdCancel;

protected:
    void Load() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    products::PriceKind kind() const { return products::priceKindOf(UpdateInOut); }
    void LoadPriceIncreaseList();
    void chooseLocation(const QString &text);
    bool checkLocation();
    void markLocation(const QString &mark);
    void markCurrent(const QString &mark);
    void toggleCurrent();
    bool PostSellingPriceUpdate();
    void update();
    void print();
    void applyColours();
    void installColours();
    void placeByKind();

    inv::FieldChecks *checks;
    bool excludedColours = false, vatColours = false, formulaColours = false;
    bool placePending = false;
};
