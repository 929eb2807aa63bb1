#pragma once
// A workstation killed half-way through a save or a posting. The running
// test function starts this test program again for itself and its data
// row; in that second process the function does its work inside one
// transaction, and the process is killed (SIGKILL) once every statement
// of the work has run, before the commit. The first process then looks at
// what the database kept.
//
//   void killedMidPosting()
//   {
//       QFETCH(...);
//       if (killedworkstation::inChild()) {
//           inv::Db mine = inv::Db::open(killedworkstation::spec());
//           killedworkstation::dieInside(mine, [&] { post(mine, killedworkstation::argument(0).toInt()); });
//       }
//       TESTDB_OPEN(db);
//       ... seed, save ...
//       QVERIFY(killedworkstation::run(db.spec(), {QString::number(record)}));
//       ... nothing kept; post again: posted once
//   }

#include "platform/db/db.h"

#include <QStringList>
#include <functional>

namespace killedworkstation {

// Whether this process is the one to be killed.
bool inChild();
// In the child: the database and the arguments the first process gave.
inv::ConnectionSpec spec();
QString argument(int i);

// In the child: runs `work` in one transaction and kills the process before
// the commit. A work that fails ends the child without the kill, which
// run() reports.
[[noreturn]] void dieInside(inv::Db &db, const std::function<void()> &work);

// Runs the current test function and data row in a child process and waits
// for it. True when the child was killed after its work; false otherwise,
// with the child's output given to the test as a warning.
bool run(const inv::ConnectionSpec &spec, const QStringList &arguments = {});

// A command killed after each of its writes in turn: in the child, runs
// `work` (which commits as it goes) and kills the process right after the
// `write`-th statement that writes (INSERT, UPDATE, DELETE or COMMIT; a
// kill after a COMMIT keeps what it committed). A work that ends before
// that write ends the child normally.
//
//   for (int write = 1;; ++write) {
//       ... a fresh database ...
//       const auto end = killedworkstation::runToWrite(spec, write);
//       QVERIFY(end != killedworkstation::End::Failed);
//       ... run the command again: it finishes ...
//       if (end == killedworkstation::End::Finished) break;
//   }
[[noreturn]] void dieAfterWrite(int write, const std::function<void()> &work);
enum class End { Killed, Finished, Failed };
// Runs the current test function and data row in a child process for
// `write` (given to the child as argument(0)). Failed, with the child's
// output as a warning, when it neither was killed there nor finished.
End runToWrite(const inv::ConnectionSpec &spec, int write);

}  // namespace killedworkstation
