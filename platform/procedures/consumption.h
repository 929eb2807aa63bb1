#pragma once
// The consumption period arithmetic the averaging procedures share.

#include <QDate>

namespace inv {

// The whole months from the first day to the day after the last: 1 February
// to 31 July is 6, 15 February to 15 August also 6. A period shorter than a
// month counts as one, so the average of a few days is their total.
int monthsIn(const QDate &first, const QDate &last);

}  // namespace inv
