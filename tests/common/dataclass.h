#pragma once
// What a record class raised: the source of its DataClassError
// ("clsSupplier:LoadSupplier Method"), empty when the work raised nothing,
// "another error: <description>" for any other error.
//
//   QCOMPARE(testdataclass::source([&] { supplier.LoadSupplier("5"); }),
//            QStringLiteral("clsSupplier:LoadSupplier Method"));
//   QCOMPARE(testdataclass::lastRefusal(), QString());

#include <QString>
#include <functional>

namespace testdataclass {

QString source(const std::function<void()> &work);
// What the error source() caught last carried for the screen to show first
// (modErrorHandling::RefusalText): a failed save's own text, else empty.
QString lastRefusal();

}  // namespace testdataclass
