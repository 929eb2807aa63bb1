#pragma once
// A stock transfer as the transfer entry edits it and its save takes it:
// the header and its lines in the grid's order. The grid is only its view.
//
//   stock::Transfer t;
//   t.sourceId = "10"; t.targetId = "20"; t.documentNumber = "WD-0001";
//   t.transDate = QDateTime(QDate(2026, 12, 12), QTime(9, 30));
//   stock::TransferLine l;
//   l.itemId = "A1"; l.quantity = 10; l.unitCost = 2.5;
//   t.lines << l;
//
// Quantities are base units, typed positive also in a correction: the save
// stores a correction's negated.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

namespace stock {

struct TransferLine {
    QString itemId;
    QString name;        // the item's name and description, shown only
    double quantity = 0;
    double unitCost = 0;
    bool forRetail = false;
    bool ads = false;      // taken from the ADS stock
    bool convert = false;  // converted into the item's transfer code at posting
    QDate expiry;          // null: none recorded

    double total() const { return quantity * unitCost; }
};

struct Transfer {
    qint32 recordNumber = 0;  // 0: a new document
    QString requestNumber;    // the withdrawal request it answers, "" for none
    QString sourceId, sourceName;
    QString targetId, targetName;
    QString documentNumber;
    QDateTime transDate;
    bool correction = false;
    QVector<TransferLine> lines;

    double total() const
    {
        double sum = 0;
        for (const TransferLine &l : lines)
            sum += l.total();
        return sum;
    }
};

}  // namespace stock
