#pragma once
// What the benchmarks of list windows and order lists share: the main over
// the document set, the timing of a list window's first rows, and the bare
// statement of a supplier's orders open for receiving.
//
//   int main(int argc, char **argv) {
//       QApplication app(argc, argv);
//       return testbench::runOnDocumentSet([](const char *label, inv::Db &db, const testbench::DocumentSet &set) {
//           testbench::FirstBatch first(db, listSql, inv::ListGridModel::Batch);
//           const auto t = testbench::timeListWindow(list, [&] { first.run({set.userId}); });
//       });
//   }

#include "common/bareread.h"
#include "common/benchdata.h"
#include "common/benchpaint.h"

#include <functional>

class DocumentList;

namespace testbench {

// Reads --documents N, makes the document set on each engine (schema up to
// date) and runs `bench`; the program's exit code.
int runOnDocumentSet(const std::function<void(const char *label, inv::Db &db, const DocumentSet &set)> &bench);

// Medians of 7 rounds of the list window's first rows (FirstRowsTiming in
// common/benchpaint.h), `bare` the least the list can do: the first batch
// of its statement read through the client library (FirstBatch in
// common/bareread.h).
struct ListTiming : FirstRowsTiming {
    int rows = 0;  // rows the list shows
};
ListTiming timeListWindow(DocumentList &list, const std::function<void()> &bare);

// A supplier's regular orders at a location with lines open for receiving,
// the order picker's columns, without formatting: supplier and location bound.
QString bareOpenOrdersSql();

}  // namespace testbench
