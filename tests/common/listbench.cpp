/*
 * Runs a benchmark on each engine over a freshly made document set, and times a list window
 * against a bare read of the same kind of rows. runOnDocumentSet prepares the database and calls
 * the benchmark, which can use timeListWindow and bareOpenOrdersSql for its figures.
 */
#include "common/listbench.h"

#include "app/documentlist.h"
#include "common/testdb.h"
#include "platform/db/schema.h"
#include "platform/kit/listgrid.h"
#include "purchasing/orderlists.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace testbench {

int runOnDocumentSet(const std::function<void(const char *label, inv::Db &db, const DocumentSet &set)> &bench)
{
    const QStringList args = QCoreApplication::arguments();
    DocumentSet set;
    const int at = int(args.indexOf(QStringLiteral("--documents")));
    // Index 0 is the program itself. A missing or non-numeric value after the option reads as 0
    // documents, not as the default.
    if (at > 0)
        set.documents = args.value(at + 1).toInt();
    try {
        // An AppError on one engine ends the whole run with exit code 1; later engines are not
        // tried.
        testdb::forEachBenchEngine([&](const char *label, const inv::ConnectionSpec &spec) {
            inv::Db db = inv::Db::open(spec);
            inv::upgradeSchema(db);
            set.create(db);
            bench(label, db, set);
        });
    } catch (const inv::AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}

ListTiming timeListWindow(DocumentList &list, const std::function<void()> &bare)
{
    QVector<double> read, shown, bareRead;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer clock;
        clock.start();
        list.loadList();
        read << clock.nsecsElapsed() / 1e6;
        // repaint() paints at once, where update() would only queue it. The clock runs on from the
        // load, so `shown` includes `read`: 3 ms to load and 2 ms to paint give 5.
        list.grid()->viewport()->repaint();
        shown << clock.nsecsElapsed() / 1e6;
        clock.restart();
        bare();
        bareRead << clock.nsecsElapsed() / 1e6;
    }
    ListTiming t;
    t.read = median(read);
    t.shown = median(shown);
    t.bare = median(bareRead);
    t.drawn = barePaintMs(*list.grid());
    t.rows = list.grid()->rows() - 1;
    return t;
}

QString bareOpenOrdersSql()
{
    // EXISTS gives an order once, however many of its lines are open. The aliases d and h must
    // match those passed to openForReceivingSql.
    return QStringLiteral("SELECT h.PONumber, h.OrderDate, h.TotalCost, h.RIVNumber, h.RIVDate, h.RecordNumber, "
                          "h.InvoiceNumber, h.Remarks FROM tbInvPOHeader h WHERE h.SupplierID = ? AND h.LocationID = ? "
                          "AND h.isEP = 0 AND EXISTS (SELECT 1 FROM tbInvPODetails d WHERE d.RecordNumber = h.RecordNumber "
                          "AND %1) ORDER BY h.OrderDate, h.RecordNumber")
        .arg(purchasing::openForReceivingSql(QStringLiteral("d"), QStringLiteral("h")));
}

}  // namespace testbench
