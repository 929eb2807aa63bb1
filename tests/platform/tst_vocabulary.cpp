// The document kinds' stored codes: what the stock card and the document
// counters hold must read back as the same kind, and the stock movements
// write their kind's code.

#include "common/dbtestmain.h"
#include "platform/db/stockmovement.h"
#include "platform/vocabulary.h"

#include <QTest>

using namespace inv;

Q_DECLARE_METATYPE(inv::DocumentKind)

class TestVocabulary : public QObject {
    Q_OBJECT

private slots:
    void documentKinds_data()
    {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("stored");
        QTest::newRow("receipt") << DocumentKind::Receipt << "PU";
        QTest::newRow("return to supplier") << DocumentKind::ReturnToSupplier << "RS";
        QTest::newRow("withdrawal") << DocumentKind::Withdrawal << "WD";
        QTest::newRow("transfer in") << DocumentKind::TransferIn << "RT";
        QTest::newRow("count") << DocumentKind::Count << "AD";
        QTest::newRow("credit memo") << DocumentKind::CreditMemo << "CM";
        QTest::newRow("credit PC") << DocumentKind::CreditPC << "PC";
        QTest::newRow("credit CC") << DocumentKind::CreditCC << "CC";
        QTest::newRow("sale PH") << DocumentKind::SalePH << "PH";
        QTest::newRow("sale CS") << DocumentKind::SaleCS << "CS";
        QTest::newRow("receiving report") << DocumentKind::ReceivingReport << "RR";
        QTest::newRow("purchase order") << DocumentKind::PurchaseOrder << "PO";
        QTest::newRow("requisition") << DocumentKind::Requisition << "RIV";
        QTest::newRow("several orders") << DocumentKind::SeveralOrders << "MPO";
    }
    void documentKinds()
    {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, stored);
        QCOMPARE(code(kind), stored);
        QCOMPARE(quoted(kind), "'" + stored + "'");
        QCOMPARE(documentKind(stored), std::optional<DocumentKind>(kind));
        QCOMPARE(documentKind(" " + stored + " "), std::optional<DocumentKind>(kind));  // a padded column
        QCOMPARE(documentKind(stored.toLower()), std::optional<DocumentKind>());       // codes are upper case
    }

    void unknownCodes()
    {
        for (const char *stored : {"", "P", "XX", "PUR"})
            QVERIFY2(!documentKind(QLatin1String(stored)).has_value(), stored);
    }

    // Each stock movement writes its own kind's code, and no two share one.
    void movementsWriteTheirKind()
    {
        QSet<QString> codes;
        for (const MovementCode &m : movement::All) {
            QCOMPARE(QString::fromLatin1(m.code), code(m.kind));
            codes << code(m.kind);
        }
        QCOMPARE(codes.size(), int(std::size(movement::All)));
    }
};

INV_DB_TEST_MAIN(TestVocabulary)
#include "tst_vocabulary.moc"
