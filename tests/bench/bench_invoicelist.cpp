// The supplier document picker over a supplier's 20,000 posted documents
// (and 2,000 returns) on the shared data set: the time from the opening to
// its first rows shown, by receiving reports ("PU") and by invoices and
// returns ("RS"), and the lines of one document.
//   bench_invoicelist [--lines N] [--keep FOLDER]

#include "app/modInventory.h"
#include "common/benchdata.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/kit/listgrid.h"
#include "receiving/frmInvoiceList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace inv;

namespace {

const char *Usage = "bench_invoicelist [--lines N] [--keep FOLDER]\n"
                    "  the document picker over a supplier's 20,000 posted documents: time to its first rows";

double median7(const std::function<void()> &run)
{
    QVector<double> times;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer clock;
        clock.start();
        run();
        times << clock.nsecsElapsed() / 1e6;
    }
    return testbench::median(times);
}

void run(const char *label, Db &db, const testbench::BenchData &data)
{
    testbench::addSupplierInvoices(db, data);
    if (!db.queryRow(QStringLiteral("SELECT 1 AS Found FROM Password.tbPasswordMain WHERE EmployeeId = 'BENCH'")).has(QStringLiteral("Found")))
        testdb::createUser(db, QStringLiteral("BENCH"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("BENCH USER"));
    if (!signedin::signIn(db, QStringLiteral("BENCH"), QStringLiteral("pw")))
        throw AppError(0, "bench", "The bench user could not sign in.");
    frmInvoiceList picker;
    for (const char *kind : {"PU", "RS"}) {
        QString first;
        const double opening = median7([&] {
            picker.SupplierID = QStringLiteral("S2001");
            picker.LocationID = testbench::BenchData::locationId(0);
            picker.InvoiceNum.clear();
            picker.SummaryCode = QString::fromLatin1(kind);
            picker.ensureLoaded();
            first = picker.findChild<ListGrid *>(QStringLiteral("flexMSHInvoice"))->text(1, 0);
            picker.accept();
        });
        std::printf("%s: picker over 20,000 documents, kind %s: first rows (%s) in %.1f ms\n", label, kind, qPrintable(first),
                    opening);
    }
    signedin::signOut();
}

}  // namespace

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage, true))
        return 0;
    QApplication app(argc, argv);
    return testbench::runOnBenchData(argc, argv, run);
}
