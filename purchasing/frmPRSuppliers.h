#pragma once
// "PR Suppliers": the suppliers with requisition lines still to order in a
// chosen month at a location, and how many items; "&OK" or a double click
// hands one back with the month picker's value. An empty list says why under
// it (purchasing/orderlists.h).
//
//   auto *pick = static_cast<frmPRSuppliers *>(inv::form("frmPRSuppliers"));
//   pick->LocationID = location;
//   pick->EP = emergency;
//   inv::openForm<frmPRSuppliers>(pick, inv::ShowAs::Modal);
//   if (pick->TheresEntry) useSupplier(pick->SupplierID, pick->SupplierName, pick->PRDate);

#include "platform/forms/form.h"

#include <QDateTime>

class QDateTimeEdit;
class QLabel;
class QPushButton;
namespace inv { class ListGrid; }

class frmPRSuppliers : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(QString SupplierName MEMBER SupplierName)
    Q_PROPERTY(QString SupplierID MEMBER SupplierID)
    Q_PROPERTY(QDateTime PRDate MEMBER PRDate)
    Q_PROPERTY(QString LocationID MEMBER LocationID)
    Q_PROPERTY(bool TheresEntry MEMBER TheresEntry)
    Q_PROPERTY(bool EP MEMBER EP)
public:
    explicit frmPRSuppliers(QWidget *parent = nullptr);

    QString SupplierName;
    QString SupplierID;
    QDateTime PRDate;     // the picker's whole value: day and time too
    QString LocationID;
    bool TheresEntry = false;  // False after every load; True only when a supplier was taken
    bool EP = false;           // emergency purchases

    // Lists the suppliers for the picker's month; a failing list is shown
    // and leaves the three headings over one empty row.
    void LoadList();

protected:
    void Load() override;
    void showEvent(QShowEvent *event) override;

private:
    void choose();
    inv::ListGrid *flexMSHRIV;
    QDateTimeEdit *dp;
    QLabel *lblEmpty;  // why the list is empty, shown only then
    QPushButton *cmdOK;
    QPushButton *cmdClose;
    bool listed = false;  // rows came
};
