#pragma once
// What every menu item and tool-bar button of the main window does, in one
// table. Most rows open a screen: by its registered name, with public
// properties set before its opening steps, caption and control settings
// applied after them, shown as a child window, a separate window or a modal
// dialog, with or without the focus. A few rows run a report straight into a
// viewer or one of the main window's own flows.
//
// Screens receive their properties by name through QObject::setProperty, so
// a screen declares them as Q_PROPERTY (or reads them as dynamic properties
// in its Load). ActiveConnection arrives as an `inv::Db *`, the signed-in
// user's connection. Control settings find the screen's controls by object
// name; item n of a control array is named "<array>_<n>" (Label1_3).

#include "app/siteprofile.h"
#include "platform/forms/form.h"

#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QString>
#include <QVariant>

namespace maincommands {

enum class Kind {
    Screen,            // open a screen
    Report,            // run a report template with the hospital texts into a viewer
    StockCardBalance,  // ask, open the balance update modally, tell how long it took
    Exit,              // the main window's own flows
    PrinterSetup,
    UserSettings,
};

// Stands in the table for the signed-in user's connection; set on the
// screen as an `inv::Db *`.
struct SharedConnection {};
// Stands in the table for the workstation's DefaultLocation, read when the
// command runs.
struct WorkstationLocation {};

struct Property {
    QString name{};
    QVariant value{};  // text, integer, SharedConnection or WorkstationLocation
};

enum class ControlState { Shown, Hidden, Disabled };

struct ControlSetting {
    QString control{};  // object name
    ControlState state{};
};

struct Command {
    QString item{};                   // menu item's object name
    bool SiteProfile::*onlyWhere = nullptr;    // the site behaviour the row is limited to
    bool SiteProfile::*exceptWhere = nullptr;  // the site behaviour the row does not apply to
    Kind kind = Kind::Screen;
    QString screen{};                 // registered screen name
    // A report dialog's variant, by name: it sets the dialog's property
    // Variant before the opening steps, and the dialog takes its caption,
    // controls and report from it.
    QString variant{};
    QString role{};                   // which instance, for a screen opened in several roles
    QList<Property> properties{};     // before the opening steps
    QString caption{};                // after the opening steps (for a report: the viewer's title)
    QList<ControlSetting> controls{}; // after the opening steps
    inv::ShowAs how = inv::ShowAs::Modal;
    bool focus = false;
    int icon = 0;                     // window icon, an image of the main window's image list
    QPoint position{-1, -1};          // window position in twips (left, top), before showing
    QString report{};                 // Kind::Report: template path under the program folder
};

const QList<Command> &commands();

// The command of a menu item at a site; nullptr for an item without one.
const Command *find(const QString &item, const SiteProfile &site);

// The value a property row puts on a screen.
QVariant propertyValue(const QVariant &tableValue);

// The one message for a command whose screen is not part of the program yet.
QString notAvailableText(const QString &itemCaption);

// The balance update's duration, "hh:mm:ss"; zero for times never set, and
// whole hours beyond a day rather than a wrapped clock.
QString elapsedText(const QDateTime &start, const QDateTime &end);

}  // namespace maincommands
