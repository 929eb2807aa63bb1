// Requisition numbers: one counter for the whole hospital a year, so the
// requisitions of different locations never share a number, and a new year
// starts again at 1.

#include "common/concurrent.h"
#include "common/docfixture.h"
#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "requisitions/requisition.h"

#include <QMutex>

using namespace inv;

namespace {

// A requisition of one line at `location`, dated `day`; its RIV number.
QString savedNumber(Db &db, const QString &location, const QDate &day)
{
    requisitions::Requisition r;
    r.date = QDateTime(day, QTime(9, 0));
    r.locationId = location;
    r.requisitionerId = QStringLiteral("U1");
    requisitions::RequisitionLine line;
    line.itemId = QStringLiteral("A");
    line.description = QStringLiteral("Item A");
    line.packing = 10;
    line.quantity = 2;
    line.price1 = 20;
    r.lines.append(line);
    requisitions::RequisitionSave save;
    save.userId = QStringLiteral("EMP1");  // works at every location of the fixture
    const qint32 record = requisitions::saveRequisition(db, r, save);
    return db.scalar("SELECT RIVNumber FROM tbInvRIVHeader WHERE RecordNumber = ?", {record}).toString();
}

}  // namespace

class TestRequisitionNumbers : public QObject {
    Q_OBJECT
private slots:
    // Pharmacy, central supply and ward in turn, across a new year and back.
    void oneCounterAYear_data() { testdb::addEngineRows(); }
    void oneCounterAYear()
    {
        TESTDB_OPEN(db);
        const docfixture::Documents fx(db);
        const struct {
            QString location;
            QDate day;
            QString number;
        } saves[] = {
            {fx.pharmacyId, QDate(2026, 3, 2), "2026-00001"}, {fx.centralId, QDate(2026, 3, 2), "2026-00002"},
            {fx.wardId, QDate(2026, 3, 3), "2026-00003"},     {fx.centralId, QDate(2027, 1, 4), "2027-00001"},
            {fx.pharmacyId, QDate(2027, 1, 4), "2027-00002"}, {fx.pharmacyId, QDate(2026, 12, 31), "2026-00004"},
        };
        for (const auto &s : saves)
            QCOMPARE(savedNumber(db, s.location, s.day), s.number);
    }

    // Two locations' workstations saving at once: forty numbers, none twice.
    void twoLocationsAtOnce_data() { testdb::addEngineRows(); }
    void twoLocationsAtOnce()
    {
        TESTDB_OPEN(db);
        const docfixture::Documents fx(db);
        QStringList numbers;
        QMutex lock;
        const QStringList errors = testconcurrent::runAtOnce(2, [&](int n) {
            Db mine = Db::open(db.spec());
            for (int i = 0; i < 20; ++i) {
                const QString number = savedNumber(mine, n == 0 ? fx.pharmacyId : fx.centralId, QDate(2026, 5, 4));
                QMutexLocker hold(&lock);
                numbers << number;
            }
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" / ")));
        numbers.sort();
        QCOMPARE(numbers.size(), 40);
        QCOMPARE(numbers.first(), QStringLiteral("2026-00001"));
        QCOMPARE(numbers.last(), QStringLiteral("2026-00040"));
        QCOMPARE(numbers.removeDuplicates(), 0);
    }
};

INV_DB_TEST_MAIN(TestRequisitionNumbers)
#include "tst_requisitionnumbers.moc"
