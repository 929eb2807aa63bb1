// What the supplier document picker shows: plain headings wide enough to
// read in both lists (no raw column names), dates as mm/dd/yyyy, amounts
// and costs each in one format, right-aligned, on both engines; what Select
// hands back is still the stored value.

#include "app/modInventory.h"
#include "common/modal.h"
#include "common/rrfixture.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"
#include "receiving/frmInvoiceList.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTest>

using namespace inv;

namespace {

frmInvoiceList *picker() { return static_cast<frmInvoiceList *>(inv::form(QStringLiteral("frmInvoiceList"))); }
ListGrid *grid(frmInvoiceList *f, const char *name) { return f->findChild<ListGrid *>(QString::fromLatin1(name)); }

QStringList headings(ListGrid *g)
{
    QStringList h;
    for (int c = 0; c < g->cols(); ++c)
        if (g->colWidth(c) > 0)
            h << g->text(0, c);
    return h;
}

QStringList shownRow(ListGrid *g, int row)
{
    QStringList cells;
    for (int c = 0; c < g->cols(); ++c)
        if (g->colWidth(c) > 0)
            cells << g->shownText(row, c);
    return cells;
}

// Every shown heading fits its column, and no cell of the rows is cut.
void checkReadable(ListGrid *g)
{
    for (int c = 0; c < g->cols(); ++c) {
        if (g->colWidth(c) == 0)
            continue;
        const QHeaderView *header = g->horizontalHeader();
        const int needed = header->fontMetrics().horizontalAdvance(g->text(0, c)) +
                           2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        QVERIFY2(needed <= g->columnWidth(c), qPrintable(g->text(0, c)));
        for (int r = 1; r < g->rows(); ++r)
            QVERIFY2(g->cutText(r, c).isEmpty(), qPrintable(g->shownText(r, c)));
    }
}

Qt::Alignment alignmentOf(ListGrid *g, int col)
{
    return g->model()->data(g->model()->index(0, col), Qt::TextAlignmentRole).value<Qt::Alignment>();
}

}  // namespace

class TestInvoiceListLayout : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { signedin::signOut(); }

    // A delivery of two lines in the thousands, one with an expiry; the
    // picker opened twice, for a document and then for a line.
    void headingsAndFormats_data() { testdb::addEngineRows(); }
    void headingsAndFormats()
    {
        TESTDB_OPEN(db);
        rrfixture::seed(db);
        rrfixture::receipt(db, 1, "SI-20451", {{"A", 12, 10, 26400.0, "LT-4100", QDate(2028, 6, 30)}, {"B", 2.5, 10, 33079.3, "", {}}},
                           "7", false, QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
        QVERIFY(signedin::signInTestUser(db));

        for (const QString &invoiceNum : {QString(), QStringLiteral("SI-20451")}) {
            frmInvoiceList *f = picker();
            f->SupplierID = rrfixture::Supplier;
            f->LocationID = rrfixture::Loc;
            f->SummaryCode = QStringLiteral("PU");
            f->InvoiceNum = invoiceNum;
            const auto shown = testmodal::whenShown(f, [f] {
                ListGrid *documents = grid(f, "flexMSHInvoice"), *lines = grid(f, "flexInvDetails");
                QCOMPARE(headings(documents), (QStringList{"Invoice #", "Date", "Amount", "P.O. #", "R.I.V #"}));
                QCOMPARE(shownRow(documents, 1), (QStringList{"SI-20451", "12/10/2026", "59,479.30", "PO-SI-20451", ""}));
                QCOMPARE(alignmentOf(documents, 2), Qt::AlignRight | Qt::AlignVCenter);
                checkReadable(documents);

                QCOMPARE(headings(lines), (QStringList{"Product Name", "Quantity", "Amount", "Item Code", "Lot No.",
                                                       "Expiry Date", "Packing", "Net Cost"}));
                QCOMPARE(shownRow(lines, 1).mid(1), (QStringList{"12.00", "26,400.00", "A", "LT-4100", "06/30/2028", "10",
                                                                 "220.0000"}));
                QCOMPARE(shownRow(lines, 2).mid(1), (QStringList{"2.50", "33,079.30", "B", "", "", "10", "1,323.1720"}));
                for (int c : {1, 2, 6, 7})
                    QCOMPARE(alignmentOf(lines, c), Qt::AlignRight | Qt::AlignVCenter);
                checkReadable(lines);

                lines->setCurrentCell(2, 0);
                f->findChild<QPushButton *>(QStringLiteral("cmdSelect"))->click();
            });
            inv::openForm<frmInvoiceList>(f, inv::ShowAs::Modal);
            // The picked line as stored: the grid's formats change no value.
            QCOMPARE(f->InvoiceNum, QStringLiteral("SI-20451"));
            QCOMPARE(f->ItemID, QStringLiteral("B"));
            QCOMPARE(f->Quantity, 2.5);
            QCOMPARE(f->NetCost, 33079.3 / 2.5);
            QCOMPARE(f->ExpirationDate, QString());
        }
    }
};

INV_TEST_MAIN(TestInvoiceListLayout)
#include "tst_invoicelistlayout.moc"
