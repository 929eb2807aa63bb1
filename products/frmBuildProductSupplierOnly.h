#pragma once
// "Change Supplier for Items": the product master editor in its
// supplier-only mode, opened modal by the purchase-order entry with
// SupplierOnly set. It lists products by a statement of its own, shows a
// product's main fields read-only and saves one thing: the product's
// supplier. It writes no user log.

#include "products/frmBuildProduct.h"

class frmBuildProductSupplierOnly : public frmBuildProduct {
    Q_OBJECT
public:
    frmBuildProductSupplierOnly();

    void DisableControl(bool enable) override;

protected:
    void Load() override;
    ListQuery listQuery(const QString &prefix, bool inactive, bool byCode) const override;
    void bindList(const QString &prefix, bool inactive, bool byCode) override;
    QString searchTextOf(const QString &typed) override { return typed; }
    void LoadEditor(const QString &code) override;
    void Save() override;
    bool browseMovesFocus() const override;

private:
    void hideOtherFields();
};
