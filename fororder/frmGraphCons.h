#pragma once
// The for-order figure of one purchase-order line: the item's monthly
// consumption over a period, its average, stock, packing and list cost, and
// the packs to order by average consumption or by minimum stock; with the
// order's free goods of other items below. The purchase-order entry sets the
// properties, shows it modally, and reads them back: the line's figures are
// valid when HaveEntry is true, Free and FreeGoods always.
//
// The dialog writes nothing to the database: the free goods are the entry
// screen's own lines, handed in through FreeGoods (a list of maps with Code,
// Description, Quantity, UnitCost, TotalCost) and handed back edited by
// "&Apply for ORDER / Save Free Goods"; "&Close" leaves them as handed in.
// The entry's save writes them under the order's real record number.

#include "platform/forms/form.h"

#include <QDate>
#include <QVariantList>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace inv {
class GridEntry;
class ValueChart;
}

class frmGraphCons : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(qint32 PORecordNumber MEMBER PORecordNumber)
    Q_PROPERTY(QString PONumber MEMBER PONumber)
    Q_PROPERTY(bool NoUpdate MEMBER NoUpdate)
    Q_PROPERTY(QString ItemCode MEMBER ItemCode)
    Q_PROPERTY(QString Location MEMBER Location)
    Q_PROPERTY(QString LocationID MEMBER LocationID)
    Q_PROPERTY(QString StartDate MEMBER StartDate)
    Q_PROPERTY(QString EndDate MEMBER EndDate)
    Q_PROPERTY(double MinStock MEMBER MinStock)
    Q_PROPERTY(bool MinStockOrAvg MEMBER MinStockOrAvg)
    Q_PROPERTY(qint16 Free MEMBER Free)
    Q_PROPERTY(double ForOrder MEMBER ForOrder)
    Q_PROPERTY(double AvgCons MEMBER AvgCons)
    Q_PROPERTY(double DownTime MEMBER DownTime)
    Q_PROPERTY(bool HaveEntry MEMBER HaveEntry)
    Q_PROPERTY(QVariantList FreeGoods MEMBER FreeGoods)
public:
    frmGraphCons();

    qint32 PORecordNumber = 0;
    QString PONumber;
    // The order can no longer change: the free goods are shown read-only.
    bool NoUpdate = false;
    QString ItemCode, Location, LocationID;
    QString StartDate, EndDate;  // "mm/dd/yyyy", or empty for the default period
    double MinStock = 0;
    bool MinStockOrAvg = false;
    qint16 Free = 0;
    double ForOrder = 0, AvgCons = 0, DownTime = 0;
    bool HaveEntry = false;
    QVariantList FreeGoods;
    // The workstation's date the default period counts from; the clock's when empty.
    QDate Today;

    int intMonthsConsumption = 0;

    void LoadLineItem();
    void RefreshConsumptionChart();
    void RecomputeOrderFigures();
    void Apply();
    // The up-down of the Free box.
    void FreeUp();
    void FreeDown();
    // The free-goods grid: its buttons, the Code cell's lookup and the step down.
    void AddFreeItem();
    void DeleteFreeItem();
    void LookUpFreeItem();
    void StepDownQuantity();

    QGroupBox *fraItem;
    QLabel *lblProdCode, *lblProdName, *lblQuantity, *lblForOrder, *lblWithdraw, *lblPacking, *lblAveCons, *lblOnHand,
            *lblAveCost, *lblTotalCost, *lblMonths, *lblTotalCons;
    QLineEdit *txtMonths, *txtMinStock, *txtFree;
    QRadioButton *optMinStock, *optAveCons;
    QToolButton *udFreeUp, *udFreeDown;
    inv::ValueChart *MSChart1;
    QComboBox *cboGraph;
    QDateEdit *dpStart, *dpEnd;
    inv::GridEntry *geFree;
    QPushButton *cmdAdd, *cmdDelete, *cmdOK, *cmdClose;

protected:
    void Load() override;
    void showEvent(QShowEvent *event) override;

private:
    void fillFreeGoods();
    QVariantList editedFreeGoods() const;
    void minimumStockChanged();
    // The unit cost of each free-goods row (row - 1); Null for a line added here.
    QVariantList unitCosts;
    bool loading = false;
};
