#pragma once
// The period's totals of an item at a location by kind of movement, shown
// over the stock card; prints them. Its caller sets the properties before
// each showing.

#include "platform/forms/form.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

class frmStockCardSummary : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(QString ItemID MEMBER ItemID)
    Q_PROPERTY(QString LocationID MEMBER LocationID)
    Q_PROPERTY(QString StartDate MEMBER StartDate)
    Q_PROPERTY(QString EndDate MEMBER EndDate)
    Q_PROPERTY(QString Location MEMBER Location)
    Q_PROPERTY(QString ProductCode MEMBER ProductCode)
    Q_PROPERTY(QString ProductName MEMBER ProductName)
    Q_PROPERTY(QString ReportPeriod MEMBER ReportPeriod)
    Q_PROPERTY(QString StockOnHand MEMBER StockOnHand)
    Q_PROPERTY(QString Packing MEMBER Packing)
    Q_PROPERTY(QString AverageCost MEMBER AverageCost)
    Q_PROPERTY(QString ListCost MEMBER ListCost)
    Q_PROPERTY(QString DateRange MEMBER DateRange)
public:
    frmStockCardSummary();

    QString ItemID, LocationID, StartDate, EndDate, Location, ProductCode, ProductName, ReportPeriod, StockOnHand,
        Packing, AverageCost, ListCost, DateRange;

    QLabel *lblTitle;
    QList<QLineEdit *> txtQuantity, txtCost, txtSales;  // control arrays, by index
    QPushButton *cmdPrint, *cmdClose;

    // The 28 values the print hands to the template, in its order.
    QVariantList printValues() const;

protected:
    void Load() override;
    void Activate() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void compute();
    void print();
    bool computed = false;
};
