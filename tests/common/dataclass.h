#pragma once
// What a record class raised: the source of its DataClassError
// ("clsSupplier:LoadSupplier Method"), empty when the work raised nothing,
// "another error: <description>" for any other error.
//
//   QCOMPARE(testdataclass::source([&] { supplier.LoadSupplier("5"); }),
//            QStringLiteral("clsSupplier:LoadSupplier Method"));

#include <QString>
#include <functional>

namespace testdataclass {

QString source(const std::function<void()> &work);

}  // namespace testdataclass
