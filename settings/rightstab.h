#pragma once
// The "Restrictions" tab of the user-rights editor without its window: the 43
// right boxes by option number, their parents, Check All and the PO suffix.
// A change the user makes is stored at once through `save` (the changes one
// action makes, in their order, as one batch: one transaction); loading a
// user stores nothing. When the store fails the boxes go back to what they
// showed before the action and the failure is thrown on.
//
//   settings::RightsTab tab([&](const auto &changes) { settings::saveRights(db, user, changes); },
//                           [&](const QString &s) { settings::saveSuffix(db, user, s); }, site());
//   tab.load(settings::loadUserProfile(db, user));
//   tab.setBox(7, true);   // "Master File": stores option 7, enables its five boxes

#include "app/siteprofile.h"
#include "settings/userrights.h"

#include <functional>

namespace settings {

class RightsTab {
public:
    using SaveRights = std::function<void(const QList<RightChange> &)>;
    using SaveSuffix = std::function<void(const QString &)>;

    RightsTab(SaveRights saveRights, SaveSuffix saveSuffix, const SiteProfile &site);

    // The options in the order Check All goes through them.
    static const QList<int> &checkAllOrder();
    // The boxes a parent governs, in the order it clears them; empty for a
    // box that is no parent.
    static const QList<int> &governedBy(int option);

    // Shows a user's row. Children of a cleared parent show their stored
    // columns, disabled. "Approve RIV" is loaded only where the site shows
    // it; elsewhere the hidden box keeps its state.
    void load(const UserProfile &profile);

    // The user ticks or clears a box.
    void setBox(int option, bool ticked);
    // The user ticks or clears "Check All": every box gets its state, in
    // Check All's order, hidden boxes included.
    void setCheckAll(bool ticked);
    // The user edited the suffix box; `text` is what it now holds.
    void suffixEdited(const QString &text);

    bool isTicked(int option) const { return ticked.at(option); }
    bool isEnabled(int option) const { return enabled.at(option); }
    bool isShown(int option) const;
    bool checkAll() const { return checkAllTicked; }
    QString suffix() const { return suffixText; }

private:
    // Sets one box as its click would, with its parent's cascade; appends
    // each box that changes to `changes`.
    void change(int option, bool on, QList<RightChange> &changes);
    void setGovernedEnabled(int parent);
    void store(const std::function<void(QList<RightChange> &)> &action);

    SaveRights saveRights;
    SaveSuffix saveSuffixText;
    bool showsCompanyPrice;
    bool showsApproveRIV;
    std::array<bool, 44> ticked{};
    std::array<bool, 44> enabled{};
    bool checkAllTicked = false;
    QString suffixText;
};

}  // namespace settings
