#pragma once
// "List of Previous Costs": the costs one item was bought at before, newest
// first; "&Select" hands the chosen cost back in ListCost (0: none chosen).
//
//   auto *costs = static_cast<frmCost *>(inv::form("frmCost"));
//   costs->ItemID = code;
//   costs->Description = description;
//   inv::openForm<frmCost>(costs, inv::ShowAs::Modal);
//   if (costs->ListCost > 0) setCost(costs->ListCost);

#include "platform/forms/form.h"

class QPushButton;
namespace inv { class ListGrid; }

class frmCost : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(QString ItemID MEMBER ItemID)
    Q_PROPERTY(double ListCost MEMBER ListCost)
    Q_PROPERTY(QString Description MEMBER Description)
public:
    explicit frmCost(QWidget *parent = nullptr);

    QString ItemID;
    double ListCost = 0;  // 0 after every load
    QString Description;

protected:
    void Load() override;
    void showEvent(QShowEvent *event) override;

private:
    void select();
    inv::ListGrid *flexMSH;
    QPushButton *cmdSelect;
    QPushButton *cmdClose;
};
