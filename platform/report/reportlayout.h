#pragma once
// Filling and pagination: bands, groups with their totals, page headers and
// footers from the current row ("page N of M"), wrapped cells, cross-tabs,
// and sub-reports placed in group footers or around the report footer.

#include "platform/db/db.h"
#include "platform/report/reportdocument.h"

#include <functional>
#include <memory>

namespace inv::report {

class Report;

// Told of each page as it is laid out (with the detail rows laid out so far),
// so that a viewer shows the first pages while the fill goes on. `pagesSoFar` gives the pages laid out, numbered as
// far as known ("Page 2 of 5+"); it copies little (pages share their items)
// but is meant for now and then, not for every page.
class FillProgress {
public:
    virtual ~FillProgress() = default;
    // Returns false to stop the fill: the document then holds the pages laid
    // out so far, and Document::whole is false.
    virtual bool pageLaidOut(int pages, qint64 rows,
                             const std::function<std::shared_ptr<const Document>()> &pagesSoFar) = 0;
};

// Fills `report` from its queries on `db` and lays out its pages, telling
// `progress` (when given) of each page.
std::shared_ptr<Document> layOut(const Report &report, Db &db, FillProgress *progress = nullptr);

}  // namespace inv::report
