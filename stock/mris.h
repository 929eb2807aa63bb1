#pragma once
// The values rptMRISReport.rpt (and its small form) is opened with: 1 the
// location, 2 the document number, each trimmed, 3 the name printed as
// "Prepared by", 4 the side the location is on ("" the source, "T" the
// target). The transfer list prints by source; the reprint by target.
//
//   modInventory::OpenReport(path, stock::mrisParameters(target, number, {}, stock::MrisSide::Target));

#include <QString>
#include <QVariantList>

namespace stock {

enum class MrisSide { Source, Target };

QVariantList mrisParameters(const QString &location, const QString &documentNumber, const QString &preparedBy = {},
                            MrisSide side = MrisSide::Source);

}  // namespace stock
