#pragma once
// The packing dialog " Change Packing": converts one grid line to another
// packing, keeping its pieces and their cost. The caller sets the line's
// Packing, Quantity (packs) and UnitCost (of a pack) as texts, shows it
// modally and, when isCanceled is false, writes the three back.
//
//   auto *dlg = static_cast<frmChangePacking *>(inv::form("frmChangePacking"));
//   dlg->Packing = "10"; dlg->Quantity = "3"; dlg->UnitCost = "50";
//   inv::openForm<frmChangePacking>(dlg, inv::ShowAs::Modal);
//   if (!dlg->isCanceled) use(dlg->Packing, dlg->Quantity, dlg->UnitCost);   // "4", "8", "20"

#include "platform/forms/form.h"

class QLineEdit;
class QPushButton;
namespace inv { class FieldChecks; }

class frmChangePacking : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(QString Packing MEMBER Packing)
    Q_PROPERTY(QString Quantity MEMBER Quantity)
    Q_PROPERTY(QString UnitCost MEMBER UnitCost)
    Q_PROPERTY(bool isCanceled MEMBER isCanceled)
public:
    explicit frmChangePacking(QWidget *parent = nullptr);

    QString Packing;
    QString Quantity;
    QString UnitCost;
    bool isCanceled = false;

    // Works out the new quantity and unit cost from the typed packing (a
    // packing not typed leaves the values as given). False
    // (the focus stays in the packing box) for an empty box, and, with a
    // message, for a packing that is 0 or not a number or an old packing of 0.
    bool Convert();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void apply();
    QLineEdit *txtOldPacking, *txtOldQuantity, *txtOldUnitCost;
    QLineEdit *txtPacking, *txtQuantity, *txtUnitCost;
    QPushButton *cmdApply, *cmdCancel;
    inv::FieldChecks *checks;
    bool edited = false;  // the packing was typed since the dialog showed
};
