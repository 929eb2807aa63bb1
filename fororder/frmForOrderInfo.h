#pragma once
// The item profile: one item at one location over a consumption period, with
// its monthly consumption chart and for-order figures under the hospital's
// scheme. The caller sets ItemID, Location, LocationID, StartDate and
// EndDate and shows it modally; "&Use For Order" hands back the packs, the
// AMC and the period (TheresEntry true); "&Close" and Escape hand back
// TheresEntry false and QuantityForOrder 0. Without a period it shows the
// item's own consumption period at the location. It reads only.

#include "platform/forms/form.h"

#include <QDate>

class QDateEdit;
class QLabel;
class QPushButton;

namespace inv {
class ListGrid;
class ValueChart;
}

class frmForOrderInfo : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(QString ItemID MEMBER ItemID)
    Q_PROPERTY(QString Location MEMBER Location)
    Q_PROPERTY(QString LocationID MEMBER LocationID)
    Q_PROPERTY(QDate StartDate MEMBER StartDate)
    Q_PROPERTY(QDate EndDate MEMBER EndDate)
    Q_PROPERTY(double QuantityForOrder MEMBER QuantityForOrder)
    Q_PROPERTY(double AMC MEMBER AMC)
    Q_PROPERTY(bool TheresEntry MEMBER TheresEntry)
public:
    frmForOrderInfo();

    QString ItemID, Location, LocationID;
    QDate StartDate, EndDate;
    double QuantityForOrder = 0;
    double AMC = 0;
    bool TheresEntry = false;

    // The grid rows of the figures.
    enum FigureRow { RowPacking, RowBOH, RowAMC, RowCeiling, RowFloor, RowIT, RowPieces, RowPacks };

    // The chart and the figures of the period (first and last day).
    void LoadGraph(const QString &locationId, const QString &itemId, const QDate &start, const QDate &end);
    void LoadGrid(const QString &itemId, const QString &locationId, const QDate &start, const QDate &end);

    QLabel *lblLocation, *lblCode, *lblItemName, *lblGeneric, *lblAcctCode, *lblScheme;
    inv::ListGrid *flexMSH;
    inv::ValueChart *MSChart;
    QDateEdit *dpStart, *dpEnd;
    QPushButton *cmdUse, *cmdClose;

protected:
    void Load() override;
    void showEvent(QShowEvent *event) override;

private:
    void reloadPeriod();
    void useForOrder();
    bool loading = false;
};
