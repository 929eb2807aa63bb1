// The product master list showing its first rows: LoadProductList (the
// listing procedure, the grid bound and painted) over the 20,000 products of
// the benchmark data set, in both sorts, with and without a search, against
// the listing statement run bare with its first batch of rows read (the
// least any list can do); medians of seven runs.
//   bench_productmaster [--lines N] [--keep FOLDER] [--only sqlite|postgres]

#include "common/benchdata.h"
#include "common/signedin.h"
#include "platform/forms/form.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"
#include "products/frmBuildProduct.h"
#include "products/itemmasterlist.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <cstdio>

using namespace inv;

namespace {

void bench(const char *label, Db &db, const testbench::BenchData &)
{
    // A kept data set has the test user from an earlier run.
    if (!signedin::signIn(db, QStringLiteral("U1"), QStringLiteral("pw")) && !signedin::signInTestUser(db)) {
        std::printf("%s: sign-in failed\n", label);
        return;
    }
    auto *form = static_cast<frmBuildProduct *>(inv::form(QStringLiteral("frmBuildProduct")));
    form->ActiveConnection = &db;
    inv::openForm(form, inv::ShowAs::Separate);
    if (!QTest::qWaitForWindowExposed(form)) {
        std::printf("%s: the window was not shown\n", label);
        return;
    }
    auto *grid = form->findChild<ListGrid *>(QStringLiteral("grdListing"));
    auto *search = form->findChild<QLineEdit *>(QStringLiteral("txtSearch"));
    struct Case {
        const char *name;
        bool byCode;
        const char *text;
    };
    const Case cases[] = {{"by name, all", false, ""}, {"by code, all", true, ""},
                          {"by name, search ITEM 1", false, "ITEM 1"}, {"by code, search ITEM 1", true, "ITEM 1"}};
    std::printf("%s: %lld products\n", label, db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvMaster")).toLongLong());
    for (const Case &c : cases) {
        form->findChild<QRadioButton *>(c.byCode ? QStringLiteral("optSorting_0") : QStringLiteral("optSorting_1"))
            ->setChecked(true);
        QVector<double> screen, bare;
        int rows = 0;
        for (int run = 0; run < 7; ++run) {
            QElapsedTimer t;
            t.start();
            {
                // The least any list can do: the listing statement run bare
                // and the first batch of its rows read.
                const auto q = products::itemMasterListQuery(false, c.byCode, false, QString::fromLatin1(c.text));
                QSqlQuery bareQuery(db.handle());
                bareQuery.setForwardOnly(true);
                bareQuery.prepare(db.expand(q.sql));
                for (const QVariant &a : q.args)
                    bareQuery.addBindValue(a);
                bareQuery.exec();
                for (int row = 0; row < ListGridModel::Batch && bareQuery.next(); ++row)
                    for (int col = 0; col < 11; ++col)
                        (void)bareQuery.value(col);
            }
            bare << t.nsecsElapsed() / 1e6;
            search->setText(QString::fromLatin1(c.text));
            t.restart();
            QTest::keyClick(search, Qt::Key_Return);
            grid->viewport()->repaint();
            screen << t.nsecsElapsed() / 1e6;
            rows = grid->rows() - 1;
        }
        const double s = testbench::median(screen), b = testbench::median(bare);
        std::printf("  %-24s %6d rows: first rows shown %7.1f ms, bare first batch %7.1f ms, ratio %.2f\n", c.name,
                    rows, s, b, s / b);
    }
    form->close();
    signedin::signOut();
}

}  // namespace

const char *const Usage =
    "bench_productmaster [--lines N] [--keep FOLDER] [--only sqlite|postgres]\n  the product master list to its first rows against the bare listing procedure\n";

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage, true))
        return 0;
    QApplication app(argc, argv);
    return testbench::runOnBenchData(argc, argv, bench);
}
