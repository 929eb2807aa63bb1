#pragma once
// The requisitioner of a document, picked into an employee-id box and the
// name label beside it: the typed id when it is an employee, else the
// employee picker (frmDispenser) opened on it. The requisition, order and
// receiving entries share it:
//
//   inv::onEnter(txtReq, [this] { requisitions::pickRequisitioner(txtReq, lblReq, txtRemarks); });
//   // while a saved document loads: no picker, an unknown id just empties the box
//   requisitions::pickRequisitioner(txtReq, lblReq, nullptr, requisitions::PickQuietly);
//
// The box takes the employee's id and the label the complete name. Closing
// the picker without a choice empties both; a choice that is no longer an
// employee says "Employee not found!" and leaves both as they were. After a
// choice in the picker the focus goes to `next` (when given).

class QLabel;
class QLineEdit;
class QWidget;

namespace requisitions {

enum PickMode { PickAsked, PickQuietly };

// True when the box now holds an employee.
bool pickRequisitioner(QLineEdit *code, QLabel *name, QWidget *next, PickMode mode = PickAsked);

}  // namespace requisitions
