#pragma once
// "PR Query": the requisition lines of one location (the list offers the
// stock-keeping ones; any other may be typed) over a range of requisition
// dates, narrowed by a search text, each coloured by how far it got: white
// without an order, light green on an order ("PO #" filled), light red when
// complete ("RR #" filled). Opened as a child window from the menu "PR Query".

#include "platform/forms/form.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
namespace inv { class FieldChecks; class ListGrid; }

class frmPRQuery : public inv::Form {
    Q_OBJECT
public:
    explicit frmPRQuery(QWidget *parent = nullptr);

    // Runs sp_Inv_PRQuery for the location the box's key holds, the two
    // dates as they stand and the search text, and shows its rows; a query
    // without rows leaves the headings only. A failure is shown and leaves
    // the grid as it was.
    void RunQuery();

protected:
    void Load() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Takes the typed location when it is a known one, stock-keeping or not,
    // and runs the query for it; else refuses it and shows the location the
    // key holds.
    bool takeLocation();
    QComboBox *cboLocation;
    QLineEdit *txtSearch;
    QPushButton *cmdSearch;
    QDateEdit *dpStart, *dpEnd;
    inv::ListGrid *grdDetails;
    QPushButton *cmdClose;
    inv::FieldChecks *checks;
    QString shownLocation;  // the name of the location the key holds
};
