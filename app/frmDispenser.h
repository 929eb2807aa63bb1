#pragma once
// The employee picker "List of Users": lists the employees whose ID or last
// name starts with the search text, again at every change of the text, and
// hands back the chosen employee's Code and Employeename (both empty when
// the picker was closed without a choice).
//
//   auto *picker = static_cast<frmDispenser *>(inv::form("frmDispenser"));
//   picker->SearchString = typedID;
//   picker->ListAll = chkAll->isChecked();   // every employee, not only the inventory staff
//   inv::openForm<frmDispenser>(picker, inv::ShowAs::Modal);
//   if (!picker->Code.isEmpty()) ...
//
// ListAll lists every employee for this opening only; the next opening
// lists the inventory staff unless its caller sets it again.

#include "platform/forms/form.h"

class QLineEdit;
class QPushButton;
namespace inv { class ListGrid; }

class frmDispenser : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(QString SearchString MEMBER SearchString)
    Q_PROPERTY(bool ListAll MEMBER ListAll)
    Q_PROPERTY(QString Code MEMBER Code)
    Q_PROPERTY(QString Employeename MEMBER Employeename)
public:
    explicit frmDispenser(QWidget *parent = nullptr);

    QString SearchString;
    // Set by the caller: list every employee instead of the inventory staff.
    // Back to false when the picker closes, so it holds for one opening.
    bool ListAll = false;
    // The choice of the last close.
    QString Code;
    QString Employeename;

    // Lists the employees matching the search box's text; a failing list is
    // shown and leaves the list as it was.
    void FillList();
    // 1 when an Up arrow on the first row returns to the search box.
    int topRowLatch() const { return latch; }

public slots:
    void reject() override;

protected:
    void Load() override;
    void showEvent(QShowEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose();
    void setColumnWidths();
    QLineEdit *txtSearch;
    inv::ListGrid *flexMSHList;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    int latch = 0;
};
