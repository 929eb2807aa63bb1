#pragma once
// Names and codes as long as their columns hold (the data dictionary's
// widths), on the demo hospital: every product's name, description and
// brand, every medicine's health-department code (40 characters, one word),
// the suppliers', generics', classifications', units', terms' and
// locations' names. A report that cuts one of them shows it.
//
//   QVERIFY(demo::seedDemoData(db));
//   longtexts::lengthen(db);

#include "platform/db/db.h"

namespace longtexts {

void lengthen(inv::Db &db);

}  // namespace longtexts
