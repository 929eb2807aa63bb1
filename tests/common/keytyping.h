#pragma once
// Keys a user types into a report dialog's boxes.
//
//   testkeys::typeDate(dialog->picker("dpStart"), QDate(2024, 3, 1));   // month, day, year keyed
//   testkeys::typeAndLeave(dialog->cboLocation, "MAIN PHARMACY");        // typed over, then Tab

#include <QDate>
#include <QString>

class QComboBox;
class QDateEdit;

namespace testkeys {

// Focuses the picker and keys the month, the day and the year into their
// sections.
void typeDate(QDateEdit *picker, const QDate &day);
// Focuses the editable box, types over its text and presses Tab.
void typeAndLeave(QComboBox *box, const QString &text);

}  // namespace testkeys
