#pragma once
// The pick list of reference values, one dialog for eight kinds chosen by
// LookupType: 1 supplier, 2 terms of payment, 3 unit of measure, 4 group
// type, 5 pharmacy card type, 6 requisition purpose, 7 lot number,
// 8 adjustment purpose.
//
//   const QString code = frmLookup::Pick(3, txtUnit->text());   // "" when nothing was chosen
//   if (!code.isEmpty()) uom.LoadUOM(code);

#include "app/picklist.h"

class frmLookup : public PickList {
    Q_OBJECT
    Q_PROPERTY(int LookupType MEMBER LookupType)
public:
    explicit frmLookup(QWidget *parent = nullptr);

    qint16 LookupType = 0;

    // The kind's caption; empty for a kind outside 1 to 8.
    static QString caption(int lookupType);
    // The whole calling sequence on the one instance.
    static QString Pick(int lookupType, const QString &text);

protected:
    void Load() override;
    Query searchQuery(const QString &text) const override;
    int codeColumn() const override;
    int selectColumn() const override { return 1; }
    void searched(bool found) override;
};
