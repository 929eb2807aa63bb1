/*
 * Opens the lookup window for a record type, turns the chosen text into a number and has the
 * record load that code.
 */
#include "codetables/codepicks.h"

#include "app/frmLookup.h"
#include "codetables/records.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"

namespace picks {

namespace {

constexpr int UnitLookup = 3, GroupTypeLookup = 4, CardTypeLookup = 5;

}  // namespace

bool unit(clsUnitOfMeasure &record, const QString &text)
{
    const QString chosen = frmLookup::Pick(UnitLookup, text);
    if (chosen.isEmpty())
        return false;
    // Only a failed load goes on to the message; with LoadFailure empty it answers false silently.
    if (record.LoadUOM(inv::CLng(inv::Val(chosen))))
        return true;
    if (!record.LoadFailure.isEmpty())
        inv::MsgBox(record.LoadFailure);
    return false;
}

bool groupType(clsGroupType &record, const QString &text)
{
    const QString chosen = frmLookup::Pick(GroupTypeLookup, text);
    // The test for an empty choice comes first, so a closed list never reaches the loader.
    return !chosen.isEmpty() && record.LoadUOM(inv::CLng(inv::Val(chosen)));
}

bool cardType(clsCardType &record, const QString &text)
{
    const QString chosen = frmLookup::Pick(CardTypeLookup, text);
    return !chosen.isEmpty() && record.LoadCardType(inv::CLng(inv::Val(chosen)));
}

}  // namespace picks
