// The long lists read their rows from an index in the order they show
// them, so that the first rows never wait for a sort of every row. On
// PostgreSQL sorting is priced out of reach (enable_sort off), so a plan
// with a sort left in it means no index gives the order.

#include "common/testmain.h"
#include "app/frmItemLookup.h"
#include "common/testdb.h"
#include "products/itemmasterlist.h"
#include "receiving/invoicelists.h"

using namespace inv;

namespace {

// The statement with its values written in (EXPLAIN takes no bound values
// on PostgreSQL); the values are the test's own texts.
QString withValues(const QString &sql, const Args &args)
{
    QString out;
    int next = 0;
    for (const QChar c : sql) {
        if (c == u'?' && next < args.size())
            out += QLatin1Char('\'') + args.at(next++).toString().replace(QLatin1Char('\''), QLatin1String("''"))
                   + QLatin1Char('\'');
        else
            out += c;
    }
    return out;
}

// The plan's lines, and whether it sorts.
struct Plan {
    QString text;
    bool sorts = false;
};

Plan planOf(Db &db, const QString &sql, const Args &args)
{
    const bool pg = db.engine() == Engine::PostgreSQL;
    if (pg)
        db.exec(QStringLiteral("SET enable_sort = off"));
    const Rows rows = db.query((pg ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + withValues(sql, args));
    if (pg)
        db.exec(QStringLiteral("RESET enable_sort"));
    Plan plan;
    for (const Row &r : rows) {
        const QString line = r.text(pg ? 0 : r.columnCount() - 1);
        plan.text += line + QLatin1Char('\n');
        plan.sorts = plan.sorts || (pg ? line.contains(QLatin1String("Sort  (")) : line.contains(QLatin1String("FOR ORDER BY")));
    }
    return plan;
}

}  // namespace

class TestListIndexes : public QObject {
    Q_OBJECT

private slots:
    void firstRowsWithoutASort_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("list");
        for (const QString &engine : testdb::engines())
            for (const char *list : {"stock card of a location", "stock card of an item", "product pick list",
                                     "product master by name", "supplier's invoices"})
                testdb::newEngineRow(engine, list) << QString::fromLatin1(list);
    }
    void firstRowsWithoutASort()
    {
        QFETCH(QString, list);
        TESTDB_OPEN(db);
        QString sql;
        Args args;
        if (list == QLatin1String("stock card of a location")) {
            sql = QStringLiteral("SELECT ItemID, TransDate, RefNum, SummaryCode, Quantity, Balance FROM tbInvStockCard "
                                 "WHERE LocationID = ? ORDER BY TransDate, StockCardID");
            args = {QStringLiteral("19")};
        } else if (list == QLatin1String("stock card of an item")) {
            sql = QStringLiteral("SELECT TransDate, SummaryCode, RefNum, Quantity, Balance FROM tbInvStockCard "
                                 "WHERE LocationID = ? AND ItemID = ? ORDER BY TransDate, StockCardID");
            args = {QStringLiteral("19"), QStringLiteral("00001")};
        } else if (list == QLatin1String("product pick list")) {
            const PickList::Query q = frmItemLookup::productSearch(QString(), QString(), true);
            sql = q.sql;
            args = q.args;
        } else if (list == QLatin1String("product master by name")) {
            const auto q = products::itemMasterListQuery(false, false, false, QString());
            sql = q.sql;
            args = q.args;
        } else {
            receiving::InvoiceListQuery query;
            query.supplierId = QStringLiteral("7");
            query.kind = QStringLiteral("PU");
            const receiving::InvoiceStatement s = receiving::invoiceList(db, query);
            sql = s.sql;
            args = s.args;
        }
        const Plan plan = planOf(db, sql, args);
        QVERIFY2(!plan.sorts, qPrintable(plan.text));
    }
};

INV_TEST_MAIN(TestListIndexes)
#include "tst_listindexes.moc"
