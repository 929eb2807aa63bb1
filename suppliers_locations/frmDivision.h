#pragma once
// "Division List": the small modeless window from which the location editor
// picks a location's division. It lists the active divisions by the start of
// their name or by exact code, and copies the chosen one into the editor's
// division code and name boxes.
//
//   frmDivision *picker = ...;            // inv::form("frmDivision")
//   picker->ActiveConnection = &db;
//   picker->setTargets(txtDivision, txtName);
//   picker->txtSearch->setText("7");
//   picker->RefreshList(2);               // by code
//   picker->DivisionChoose();             // "7" and its name into the two boxes

#include "platform/db/db.h"
#include "platform/forms/form.h"

#include <QPointer>

class QLineEdit;
class QPushButton;
namespace inv {
class ListGrid;
}

class frmDivision : public inv::Form {
    Q_OBJECT
public:
    frmDivision();

    // The connection its lists are read on; let go when the window closes.
    inv::Db *ActiveConnection = nullptr;
    // The boxes DivisionChoose fills: the division's code and its name.
    void setTargets(QLineEdit *code, QLineEdit *name);

    // Lists the active divisions, by name, whose name starts with the search
    // text (mode 1) or whose code is that text (any other mode). A failing
    // reading is shown and leaves the list as it was.
    void RefreshList(int mode);
    // When the current row holds a division, its code and name go to the
    // target boxes; otherwise nothing changes.
    void DivisionChoose();

    QLineEdit *txtSearch;
    inv::ListGrid *grdListing;
    QPushButton *cmdSave;    // "&OK"
    QPushButton *cmdCancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose();
    QPointer<QLineEdit> targetCode, targetName;
};
