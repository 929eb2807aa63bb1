#pragma once
// The supplier code box of an entry screen or a print dialog, with its name
// box and its "..." button:
//
//   checks->add(txtSupplierCode, [=] { return CheckSupplierCode(txtSupplierCode, txtSupplierName); });
//   connect(cmdSearch, &QPushButton::clicked, [=] { SearchSupplierClicked(txtSupplierCode, true); });

class QLineEdit;

namespace modInventory {

// The check when the focus leaves the code box: a typed code, or the
// button's search (SearchClicked, with an empty text: every supplier), runs
// the supplier look-up; the choice fills both boxes, no choice refuses
// (the focus stays). A blank code empties the name. SearchClicked is cleared;
// a failure shows its text and accepts.
bool CheckSupplierCode(QLineEdit *code, QLineEdit *name);

// The "..." button: SearchClicked set, the focus put into the code box
// (when `focusFirst` and the box can take it), then moved on by a Tab so
// that the box's check runs the search.
void SearchSupplierClicked(QLineEdit *code, bool focusFirst);

}  // namespace modInventory
