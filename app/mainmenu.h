#pragma once
// The main window's menu tree and tool bar as data: for each item its object
// name, caption, shortcut, visibility at design time, the right that enables
// it and the site rule that changes it. The window builds its menus from
// these tables and applies rights and sites by reading them; what each item
// does is the command table (maincommands.h).

#include "app/siteprofile.h"

#include <QString>
#include <span>

namespace mainmenu {

// What a site code does to an item.
enum class SiteEffect { Keep, Show, Hide, ShowAndEnable };

// At a site whose profile has `behaviour` the item gets `withIt`; at every
// other site it gets `without`.
struct SiteRule {
    bool SiteProfile::*behaviour = nullptr;
    SiteEffect withIt = SiteEffect::Keep;
    SiteEffect without = SiteEffect::Keep;
};

struct MenuItem {
    int level;              // 0 a menu of the menu bar, 1 its items, 2 and 3 submenu items
    const char *name;       // object name
    const char *caption;    // "-" is a separator line
    const char *shortcut;   // empty: none
    bool shown;             // visibility at design time
    bool enabled;           // enabled state at design time
    const char *right;      // empty: not governed by a right
    SiteRule site;
};

struct ToolButton {
    const char *key;        // empty: a separator
    const char *toolTip;
    const char *item;       // the menu item whose command and right the button shares
};

// A tool-bar widget changed by a site rule.
struct SiteWidget {
    const char *name;
    SiteRule site;
};

std::span<const MenuItem> menuItems();
std::span<const ToolButton> toolButtons();
std::span<const SiteWidget> siteWidgets();

const MenuItem *findItem(const QString &name);

// The department that sees "User Settings".
inline constexpr const char *UserSettingsDepartment = "00";

}  // namespace mainmenu
