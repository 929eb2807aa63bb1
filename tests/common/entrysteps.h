#pragma once
// Steps a clerk takes in the requisition and order entries, on the
// purchasing fixture of purchasinguser:
//
//   entrysteps::pickItemByEnter(requisition, "10001");
//   entrysteps::manualOrderForS1(order);

#include <QString>

class frmPODetails;
class frmRIVDetails;

namespace entrysteps {

// Enter on the current line's empty item code: the product search opens,
// the code is typed in its search box and Enter there, then "&Select".
void pickItemByEnter(frmRIVDetails *e, const QString &code);

// A new order for S1 typed by hand: Manual, the supplier by the start of
// its name and Enter.
void manualOrderForS1(frmPODetails *e);

// A new order for S1 made from its requisitions: Automatic, the supplier
// chosen in the requisition-supplier picker by Enter, then Alt+A and
// every requisition line taken with Alt+O in the requisition-line picker.
// Gives the requisition number the picker named.
QString automaticOrderForS1(frmPODetails *e);

}  // namespace entrysteps
