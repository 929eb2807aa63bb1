#pragma once
// The pick lists of the unit, group-type and card-type records. They open a
// window, so they live with the screens; the records stay plain records:
//
//   clsUnitOfMeasure unit;
//   if (picks::unit(unit, txtUOM->text()))    // an exact match is taken unseen
//       txtUOMDesc->setText(unit.Description);
//
// Each answers true when a row was chosen and loaded into the record, false
// with the record unchanged when the list was closed without a choice.

#include <QString>

class clsUnitOfMeasure;
class clsGroupType;
class clsCardType;

namespace picks {

// A unit whose read fails shows the error's source and answers false.
bool unit(clsUnitOfMeasure &record, const QString &text);
bool groupType(clsGroupType &record, const QString &text);
bool cardType(clsCardType &record, const QString &text);

}  // namespace picks
