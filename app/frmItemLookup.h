#pragma once
// The product search "Product Search": active products whose name starts
// with the text or whose code is the (numeric) text, in the whole product
// master or among the items kept at one location. Mark-ups and list cost
// show only to users with the right isViewMarkup.
//
//   const QString id = frmItemLookup::Pick(txtItem->text(), cboLocation->currentText(), locationID);
//   if (!id.isEmpty()) item.LoadItem(id);

#include "app/picklist.h"

class QLineEdit;

class frmItemLookup : public PickList {
    Q_OBJECT
    Q_PROPERTY(QString LocationName MEMBER LocationName)
    Q_PROPERTY(QString LocationCode MEMBER LocationCode)
public:
    explicit frmItemLookup(QWidget *parent = nullptr);

    // Shown in the locked Location box.
    QString LocationName;
    // The location that limits the search; blank searches the whole master.
    QString LocationCode;

    // The whole calling sequence on the one instance.
    static QString Pick(const QString &text, const QString &locationName = {}, const QString &locationCode = {});

    // The search's statement for `text`, in the whole master (`locationCode`
    // blank) or at one location, with the mark-up columns or without.
    static Query productSearch(const QString &text, const QString &locationCode, bool markup);

protected:
    void Load() override;
    Query searchQuery(const QString &text) const override;
    int codeColumn() const override { return 0; }
    int selectColumn() const override { return 0; }
    void searched(bool found) override;

private:
    QLineEdit *txtLocation;
};
