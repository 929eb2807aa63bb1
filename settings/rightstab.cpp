/*
 * Keeps the ticked and enabled state of the right boxes in two arrays indexed by option number,
 * and turns a user's action into a list of changes for the save callback. setBox and setCheckAll
 * both go through store, which lets change alter the arrays first and saves afterwards, so a
 * failed save has to be undone from copies. load fills the same arrays directly and calls neither
 * callback.
 */
#include "settings/rightstab.h"

namespace settings {

namespace rightstab_detail {
constexpr int RIV = 28, RIVDelete = 29, POTransaction = 1, PODelete = 2, Master = 7, Location = 13,
              UpdateProductTable = 30, CompanyPrice = 31, ApproveRIV = 34;
}  // namespace rightstab_detail
using namespace rightstab_detail;

RightsTab::RightsTab(SaveRights saveRights, SaveSuffix saveSuffix, const SiteProfile &site)
    : saveRights(std::move(saveRights)), saveSuffixText(std::move(saveSuffix)),
      showsCompanyPrice(site.rightsShowCompanyPrice), showsApproveRIV(site.rightsShowApproveRIV)
{
    enabled.fill(true);
    enabled[CompanyPrice] = false;
}

const QList<int> &RightsTab::checkAllOrder()
{
    // Parents stand before their children (28 before 29, 7 before 8), so when Check All is cleared
    // the parent's cascade has already cleared them and their own turn adds no second change.
    static const QList<int> order{28, 29, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12, 11, 18,
                                  19, 20, 21, 22, 23, 24, 25, 26, 27, 30, 31, 33, 13, 14, 15,
                                  16, 17, 32, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43};
    return order;
}

const QList<int> &RightsTab::governedBy(int option)
{
    static const QList<int> none;
    static const QList<int> rivDelete{RIVDelete}, poDelete{PODelete}, master{8, 9, 10, 12, 11},
        location{14, 15, 16, 17}, companyPrice{CompanyPrice};
    switch (option) {
    case RIV: return rivDelete;
    case POTransaction: return poDelete;
    case Master: return master;
    case Location: return location;
    case UpdateProductTable: return companyPrice;
    default: return none;
    }
}

bool RightsTab::isShown(int option) const
{
    if (option == CompanyPrice)
        return showsCompanyPrice;
    if (option == ApproveRIV)
        return showsApproveRIV;
    return option < 35;  // the create, edit and approval boxes from 35 on are never shown
}

void RightsTab::setGovernedEnabled(int parent)
{
    for (int child : governedBy(parent))
        enabled[child] = ticked[parent];
}

void RightsTab::load(const UserProfile &profile)
{
    for (int option = 1; option <= 43; ++option)
        if (option != ApproveRIV || showsApproveRIV)
            ticked[option] = profile.rights[option];
    // Must follow the loop above, because a child's enabled state is taken from its parent's
    // freshly loaded tick.
    for (int parent : {RIV, POTransaction, Master, Location, UpdateProductTable})
        setGovernedEnabled(parent);
    suffixText = profile.suffix;
}

void RightsTab::change(int option, bool on, QList<RightChange> &changes)
{
    // A box already in the wanted state records nothing and starts no cascade.
    if (ticked[option] == on)
        return;
    // "Update Product Table" settles "Company Price" before its own save;
    // the other parents save first and then clear their boxes.
    if (option == UpdateProductTable && !on)
        change(CompanyPrice, false, changes);
    ticked[option] = on;
    // Clearing 7 while 8 and 10 are ticked records 7, 8, 10; clearing 30 while 31 is ticked
    // records 31, then 30.
    changes.append({option, on});
    if (option != UpdateProductTable && !on)
        for (int child : governedBy(option))
            change(child, false, changes);
    setGovernedEnabled(option);
}

void RightsTab::store(const std::function<void(QList<RightChange> &)> &action)
{
    const auto tickedBefore = ticked;
    const auto enabledBefore = enabled;
    const bool checkAllBefore = checkAllTicked;
    QList<RightChange> changes;
    action(changes);
    // With no box changed nothing is saved, but a new Check All state stays set.
    if (changes.isEmpty())
        return;
    try {
        saveRights(changes);
    } catch (...) {
        ticked = tickedBefore;
        enabled = enabledBefore;
        checkAllTicked = checkAllBefore;
        throw;
    }
}

void RightsTab::setBox(int option, bool on)
{
    store([&](QList<RightChange> &changes) { change(option, on, changes); });
}

void RightsTab::setCheckAll(bool on)
{
    store([&](QList<RightChange> &changes) {
        checkAllTicked = on;
        for (int option : checkAllOrder())
            change(option, on, changes);
    });
}

void RightsTab::suffixEdited(const QString &text)
{
    // The save comes first: if it throws, suffixText still holds the previous text and needs no
    // restoring.
    saveSuffixText(text);
    suffixText = text;
}

}  // namespace settings
