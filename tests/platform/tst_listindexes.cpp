// The long lists read their rows from an index in the order they show
// them, so that the first rows never wait for a sort of every row. On
// PostgreSQL sorting is priced out of reach (enable_sort off), so a plan
// with a sort left in it means no index gives the order. A product found by
// its barcode reads the barcode index in the plan kept for any value.

#include "common/testmain.h"
#include "app/documentchecks.h"
#include "app/frmItemLookup.h"
#include "common/testdb.h"
#include "platform/db/placeholders.h"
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

// The plan the server keeps for a statement whatever its values (SQLite
// plans a statement once for any; PostgreSQL's prepared statements come to
// a generic plan after a few runs).
QString planForAnyValue(Db &db, const QString &sql, const QString &value)
{
    QString text;
    if (db.engine() == Engine::SQLite) {
        for (const Row &r : db.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, {value}))
            text += r.text(r.columnCount() - 1) + QLatin1Char('\n');
        return text;
    }
    db.exec(QStringLiteral("SET plan_cache_mode = force_generic_plan"));
    db.exec(QStringLiteral("PREPARE lookup AS ") + QString::fromUtf8(numberedPlaceholders(sql)));
    for (const Row &r : db.query(withValues(QStringLiteral("EXPLAIN EXECUTE lookup(?)"), {value})))
        text += r.text(0) + QLatin1Char('\n');
    db.exec(QStringLiteral("DEALLOCATE lookup"));
    db.exec(QStringLiteral("RESET plan_cache_mode"));
    return text;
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
                                     "product master by name", "supplier's invoices",
                                     "supplier's invoices and returns at a location"})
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
            // The picker by receiving reports, any location, and by invoices
            // with the returns made against them, at one location.
            receiving::InvoiceListQuery query;
            query.supplierId = QStringLiteral("7");
            query.kind = QStringLiteral("PU");
            if (list.contains(QLatin1String("returns"))) {
                query.kind = QStringLiteral("RS");
                query.locationId = QStringLiteral("19");
            }
            const receiving::InvoiceStatement s = receiving::invoiceList(db, query);
            sql = s.sql;
            args = s.args;
        }
        const Plan plan = planOf(db, sql, args);
        QVERIFY2(!plan.sorts, qPrintable(plan.text));
    }

    // A product looked up by its barcode (each search of the product master,
    // each code typed in receiving) reads the barcode index, not every
    // product, in the plan kept for any barcode.
    void barcodeLookupReadsItsIndex_data() { testdb::addEngineRows(); }
    void barcodeLookupReadsItsIndex()
    {
        TESTDB_OPEN(db);
        const QString plan = planForAnyValue(db, modInventory::BarcodeLookup(QStringLiteral("ItemID")), QStringLiteral("4800016"));
        QVERIFY2(plan.contains(QLatin1String("ix_tbInvMaster_barcode"), Qt::CaseInsensitive), qPrintable(plan));
    }
};

INV_TEST_MAIN(TestListIndexes)
#include "tst_listindexes.moc"
