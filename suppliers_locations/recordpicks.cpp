// The pick lists of the supplier and terms records. They open a window, so
// they are built with the screens; the records themselves are not.

#include "app/frmLookup.h"
#include "platform/kit/values.h"
#include "suppliers_locations/clsSupplier.h"
#include "suppliers_locations/clsTerms.h"

namespace {
constexpr int SupplierLookup = 1, TermsLookup = 2;
}

bool clsSupplier::SearchSupplier(const QString &text)
{
    const QString chosen = frmLookup::Pick(SupplierLookup, text);
    return !chosen.isEmpty() && LoadSupplier(chosen);
}

bool clsTerms::SearchTerms(const QString &text)
{
    const QString chosen = frmLookup::Pick(TermsLookup, text);
    return !chosen.isEmpty() && LoadTerms(inv::CLng(inv::Val(chosen)));
}
