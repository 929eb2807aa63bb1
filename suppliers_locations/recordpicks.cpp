/*
 * Joins the look-up window to the record loads; an empty answer returns before the load, which
 * leaves the record untouched.
 */
#include "suppliers_locations/recordpicks.h"

#include "app/frmLookup.h"
#include "platform/kit/values.h"
#include "suppliers_locations/clsSupplier.h"
#include "suppliers_locations/clsTerms.h"

namespace picks {

namespace {
constexpr int SupplierLookup = 1, TermsLookup = 2;
}

bool supplier(clsSupplier &record, const QString &text)
{
    const QString chosen = frmLookup::Pick(SupplierLookup, text);
    return !chosen.isEmpty() && record.LoadSupplier(chosen);
}

bool terms(clsTerms &record, const QString &text)
{
    const QString chosen = frmLookup::Pick(TermsLookup, text);
    // The look-up answers in text, while LoadTerms takes a number.
    return !chosen.isEmpty() && record.LoadTerms(inv::CLng(inv::Val(chosen)));
}

}  // namespace picks
