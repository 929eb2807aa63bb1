// Every template statement that divides gives the exact quotient on both
// engines: whole numbers that divide unevenly (a list cost of 665.00 over a
// packing of 10) are stored as integers by SQLite, where a plain division
// would cut them. Each row runs one template's statement (or its
// sub-report's) over such figures and compares with figures worked by hand;
// the statements the program runs itself are checked the same way.

#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "platform/procedures/procedures.h"
#include "platform/report/report.h"
#include "receiving/invoicelists.h"

#include <QCoreApplication>

namespace {

QDateTime at(const char *when) { return QDateTime::fromString(QString::fromLatin1(when), "yyyy-MM-dd HH:mm"); }

// At the warehouse "19", June 2024:
//   the price checklist's work table: Q1 665.00 a pack of 10, Q2 1,327.00 a
//   pack of 100, Q3 7.00 without a packing;
//   Q1 received 100 in May, given out 3 at 10.00 and 4 at 5.00 in June:
//   7 out for 50.00, 93 on hand at the end;
//   order 501's free goods: 3 of Q1 for 100.00;
//   receipts RR-Q1, RR-Q6 and RR-Q7 (regular, initial stocks, replacements)
//   of one line each: 3 packs at 333.00 less 5 %, 12 % VAT; and RR-QI of
//   invoice INV-QI: 3 packs of 7 of Q2 for 100.00.
void seedUnevenFigures(inv::Db &db)
{
    using testdb::insertRow;
    insertRow(db, "tbInvLocation", {{"LocationID", "19"}, {"Location", "PHARMACY WAREHOUSE"}, {"Status", "A"},
                                    {"IsWareHouse", 1}});
    insertRow(db, "tbInvSupplier", {{"SupplierID", "1"}, {"SupplierName", "ALPHA DRUG"}, {"Status", "A"}});
    insertRow(db, "tbInvClassification", {{"ItemClassificationID", "1"}, {"ItemClassificationName", "ANTIBIOTICS"},
                                          {"Status", "A"}, {"ClassificationType", "D"}});
    for (const char *item : {"Q1", "Q2", "Q3"}) {
        insertRow(db, "tbInvMaster", {{"ItemID", item}, {"ItemName", QStringLiteral("ITEM %1").arg(item)},
                                      {"ItemClassificationID", "1"}, {"ItemStatus", 0}, {"AverageCost", 1}});
        insertRow(db, "tbInvent", {{"LocationID", "19"}, {"ItemID", item}, {"OnHand", 0}, {"ItemStatus", 0}});
    }
    struct Price { const char *item; double listCost; int packing; };
    for (const Price &p : {Price{"Q1", 665, 10}, Price{"Q2", 1327, 100}, Price{"Q3", 7, 0}})
        insertRow(db, "tbInvRptPriceList", {{"SessionKey", inv::report::sessionKey()}, {"ItemID", p.item},
                                            {"ItemName", QStringLiteral("ITEM %1").arg(p.item)},
                                            {"ListCost", p.listCost}, {"Packing", p.packing}});
    struct Card { const char *code; double quantity, cost; const char *when; };
    for (const Card &c : {Card{"PU", 100, 4, "2024-05-02 08:00"}, Card{"WD", 3, 10, "2024-06-03 09:00"},
                          Card{"WD", 4, 5, "2024-06-20 09:00"}})
        insertRow(db, "tbInvStockCard", {{"LocationID", "19"}, {"ItemID", "Q1"}, {"SummaryCode", c.code},
                                         {"Quantity", c.quantity}, {"NetCost", c.cost}, {"TransDate", at(c.when)}});
    insertRow(db, "tbInvPOFree", {{"PORecordNumber", 501}, {"ItemID", "Q1"}, {"Quantity", 3}, {"TotalCost", 100}});

    struct Receipt { int record; const char *rr, *invoice; int type; const char *item; double listCost, discount, vat; int packing; double total; };
    for (const Receipt &r : {Receipt{1, "RR-Q1", "INV-Q1", 1, "Q1", 333, 5, 12, 10, 1062.936},
                             Receipt{2, "RR-Q6", "INV-Q6", 6, "Q1", 333, 5, 12, 10, 1062.936},
                             Receipt{3, "RR-Q7", "INV-Q7", 7, "Q1", 333, 5, 12, 10, 1062.936},
                             Receipt{4, "RR-QI", "INV-QI", 1, "Q2", 0, 0, 0, 7, 100}}) {
        insertRow(db, "tbInvRRHeader", {{"RecordNumber", r.record}, {"SummaryCode", "PU"}, {"RRNumber", r.rr},
                                        {"LocationID", "19"}, {"SupplierID", "1"}, {"TransDate", at("2024-06-10 10:00")},
                                        {"TransNum", r.invoice}, {"InvoiceDate", QDate(2024, 6, 10)}, {"PU_ID", r.type},
                                        {"CorrectionEntry", 0}, {"Status", "P"}});
        insertRow(db, "tbInvRRDetails", {{"RecordNumber", r.record}, {"ItemID", r.item}, {"Quantity", 3},
                                         {"ListCost", r.listCost}, {"Discount", r.discount}, {"VAT", r.vat},
                                         {"VatInclusive", "N"}, {"Packing", r.packing}, {"TotalNetCost", r.total},
                                         {"LotNumber", "L1"}});
    }
}

// The value of `column` in the row whose `key` is `keyValue`; Null when
// there is no such row.
QVariant valueOf(const inv::Rows &rows, const QString &key, const QString &keyValue, const QString &column)
{
    for (const inv::Row &row : rows)
        if (row.text(key).trimmed() == keyValue)
            return row.value(column);
    return {};
}

qint64 micros(double v) { return qRound64(v * 1e6); }

}  // namespace

class TestTemplateQuotients : public QObject {
    Q_OBJECT

private slots:
    void templates_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("subreport");
        QTest::addColumn<QVariantMap>("parameters");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("keyValue");
        QTest::addColumn<QString>("column");
        QTest::addColumn<double>("expected");
        const QVariantMap june{{"{?StartDate}", QDate(2024, 6, 1)}, {"{?EndDate}", QDate(2024, 6, 30)},
                               {"{?LocationID}", "19"}};
        const QVariantMap order{{"{?RecordNumber}", 501}};
        for (const QString &e : testdb::engines()) {
            const auto row = [&](const char *name, const char *report, const char *sub, const QVariantMap &parameters,
                                 const char *key, const char *keyValue, const char *column, double expected) {
                testdb::newEngineRow(e, name) << QString::fromLatin1(report) << QString::fromLatin1(sub) << parameters
                                              << QString::fromLatin1(key) << QString::fromLatin1(keyValue)
                                              << QString::fromLatin1(column) << expected;
            };
            row("checklist 665 / 10", "rptPriceCheckList.rpt", "", {}, "ItemID", "Q1", "PieceCost", 66.5);
            row("checklist 1327 / 100", "rptPriceCheckList.rpt", "", {}, "ItemID", "Q2", "PieceCost", 13.27);
            row("checklist without packing", "rptPriceCheckList.rpt", "", {}, "ItemID", "Q3", "PieceCost", 7);
            // 50.00 over 7 out.
            for (const char *report : {"FastMovingDrugs.rpt", "rptFastMovingDrugs_ByRank.rpt",
                                       "rptFastMovingDrugs_ByTotalCost.rpt", "rptFastMovingDrugs_ByUnitCost.rpt"})
                row(report, report, "", june, "ItemID", "Q1", "UnitCost", 50.0 / 7);
            // 93 on hand, 7 out in six months: 93 x 6 / 7 months.
            row("slow moving", "SlowMovingDrugs.rpt", "", {{"{?LocationID}", "19"}, {"{?ReportDate}", QDate(2024, 6, 30)}},
                "ItemID", "Q1", "MonthsOfStock", 93.0 * 6 / 7);
            // 100.00 for 3 free.
            row("order's free goods", "PO.rpt", "POSubFree.rpt", order, "ItemID", "Q1", "UnitCost", 100.0 / 3);
            row("order's free goods, VAT form", "PO_Vat.rpt", "POSubFree.rpt", order, "ItemID", "Q1", "UnitCost",
                100.0 / 3);
            // 3 x 333.00 x 5 %.
            row("ledger", "rptSubsidiaryLedger.rpt", "", june, "RRNumber", "RR-Q1", "DiscountAmount", 49.95);
            row("initial stocks", "rptSubsidiaryLedger_3.rpt", "", june, "RRNumber", "RR-Q6", "DiscountAmount", 49.95);
            row("replacements", "rptSubsidiaryLedger_4.rpt", "", june, "RRNumber", "RR-Q7", "DiscountAmount", 49.95);
        }
    }
    void templates()
    {
        QFETCH(QString, report);
        QFETCH(QString, subreport);
        QFETCH(QVariantMap, parameters);
        QFETCH(QString, key);
        QFETCH(QString, keyValue);
        QFETCH(QString, column);
        QFETCH(double, expected);
        TESTDB_OPEN(db);
        seedUnevenFigures(db);
        const auto opened = inv::report::Report::open(QCoreApplication::applicationDirPath() + QStringLiteral("\\Reports\\")
                                                      + report);
        inv::report::Report &r = subreport.isEmpty() ? *opened : opened->subreport(subreport);
        int given = 0;
        for (int i = 0; i < r.parameterCount(); ++i)
            if (parameters.contains(r.parameterName(i))) {
                r.setParameterValue(i, parameters.value(r.parameterName(i)));
                ++given;
            }
        QCOMPARE(given, parameters.size());
        const QVariant got = valueOf(r.runQuery(db), key, keyValue, column);
        QVERIFY2(!got.isNull(), qPrintable(QStringLiteral("no %1 for %2").arg(column, keyValue)));
        QCOMPARE(micros(got.toDouble()), micros(expected));
    }

    // The statements the program runs itself: the order's free goods as the
    // order lists them (100.00 for 3), and an invoice's lines in pieces as
    // a return picks them (100.00 for 3 packs of 7: 4.7619 a piece).
    void programStatements_data() { testdb::addEngineRows(); }
    void programStatements()
    {
        TESTDB_OPEN(db);
        seedUnevenFigures(db);
        const inv::Rows free = inv::callProcedure(db, QStringLiteral("sp_Inv_ListFree"), {501});
        QCOMPARE(free.size(), 1);
        QCOMPARE(micros(free.first().number(QStringLiteral("Unit Cost"))), micros(100.0 / 3));

        const receiving::InvoiceStatement lines = receiving::invoiceLines(db, QStringLiteral("1"), QStringLiteral("19"),
                                                                           QStringLiteral("INV-QI"), QStringLiteral("RS"));
        const inv::Rows picked = db.query(lines.sql, lines.args);
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first().number(QStringLiteral("Quantity")), 21.0);
        QCOMPARE(picked.first().number(QStringLiteral("NetCost")), 4.7619);
    }
};

INV_DB_TEST_MAIN(TestTemplateQuotients)
#include "tst_templatequotients.moc"
