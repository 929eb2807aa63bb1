#pragma once
// Several workstations at once: runs `work(n)` for n = 0 .. count-1 on
// threads of their own, started together, and gives back the descriptions of
// the errors they raised.
//
//   const QStringList errors = testconcurrent::runAtOnce(2, [&](int n) {
//       inv::Db mine = inv::Db::open(spec);
//       ...
//   });
//   QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" / ")));

#include <QStringList>
#include <functional>

namespace testconcurrent {

QStringList runAtOnce(int count, const std::function<void(int)> &work);

}  // namespace testconcurrent
