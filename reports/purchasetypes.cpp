/*
 * Builds the purchase-type list and turns its hidden tag into the number the purchase reports
 * filter by.
 */
#include "reports/purchasetypes.h"

#include "platform/forms/form.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/values.h"

#include <QComboBox>
#include <limits>

namespace reports {

QComboBox *addPurchaseTypeBox(QWidget *dialog)
{
    auto *box = new QComboBox(dialog);
    box->setObjectName(QStringLiteral("cboTransType"));
    box->setMinimumWidth(inv::twips(3600));
    auto *leaving = new inv::FieldChecks(dialog);
    // The check refreshes the tag and accepts whatever is entered, so it does not hold the user in
    // the list.
    leaving->add(box, [box] {
        inv::HiddenKey(box).keepKey();
        return true;
    });
    return box;
}

int purchaseTypeOf(const QString &tag)
{
    const double value = inv::Val(tag);
    // Tested before rounding, since a double outside the range of int cannot be converted; such a
    // tag counts as 0, which means every type.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return 0;
    return qRound(value);
}

int chosenPurchaseType(const ReportRequest &r)
{
    return r.ticked(QStringLiteral("chkAll")) ? 0 : purchaseTypeOf(r.text(QStringLiteral("cboTransType")));
}

}  // namespace reports
