// The print that follows the purchase-order save: the template by VAT and
// short form, the free goods, "REPRINTED" on reprints, and each printed
// line naming its item once.

#include "app/frmReportViewerModal.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/ordersave.h"
#include "common/ordersite.h"
#include "common/reporttexts.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "purchasing/poprint.h"

#include <QApplication>
#include <QTimer>
#include <functional>

using namespace inv;
using ordersave::Entry;
using ordersave::saveWithoutPrint;
using ordersite::count;

namespace {

// Records the report each modal viewer shows and closes it.
struct ViewerWatch {
    QStringList templates;
    QStringList marks;
    QList<bool> freeGoodsGiven;
    std::function<void()> whileShown;  // runs on each viewer before it closes
    QTimer timer;
    ViewerWatch()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *viewer = qobject_cast<frmReportViewerModal *>(QApplication::activeModalWidget());
            if (!viewer)
                return;
            const auto &report = modInventory::CurrentReport;
            templates << (report ? report->name() : QString());
            marks << (report ? report->parameterValue(3).toString() : QString());
            bool given = false;
            if (report)
                for (const auto &sub : report->subreports())
                    given = given || (sub->name().contains("POSubFree") && sub->hasParameterValue(0));
            freeGoodsGiven << given;
            if (whileShown)
                whileShown();
            viewer->close();
        });
        timer.start();
    }
};

}  // namespace

class TestOrderPrint : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ordersite::close(); }

    // The print after the save: the template by VAT and short form, the
    // free goods below a long order, "REPRINTED" from the second print
    // when reprints are marked, nothing written when they are not.
    void printTemplates_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("isShort");
        QTest::addColumn<int>("vat");
        QTest::addColumn<QString>("name");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "long") << false << 0 << "PO";
            testdb::newEngineRow(engine, "long, VAT") << false << 1 << "PO_Vat";
            testdb::newEngineRow(engine, "short") << true << 0 << "PO_Short";
            testdb::newEngineRow(engine, "short, VAT") << true << 1 << "Po_Short_VAT";
        }
    }
    void printTemplates()
    {
        QFETCH(bool, isShort);
        QFETCH(int, vat);
        QFETCH(QString, name);
        TESTDB_OPEN(db);
        QVERIFY(ordersite::open(db));
        modInventory::isPORePrint = true;
        Entry e;
        e.po.header.vat = vat;
        e.po.header.printShort = isShort;
        e.addLine("A1", "1", "1");
        e.addFree("F9", "NAME F9 DESC", "1", "1");
        ViewerWatch watch;
        {
            testdb::MessageLog yes(QMessageBox::Yes);
            e.saved = e.save();
            QVERIFY(e.saved.recordNumber != 0);
            QCOMPARE(yes.texts(), QStringList{"Do you want to print Purchase Order?"});
        }
        purchasing::PrintPurchaseOrder(e.saved.recordNumber, isShort, true);
        QCOMPARE(watch.templates.size(), 2);
        QVERIFY2(watch.templates.first().startsWith(name + ".rpt", Qt::CaseInsensitive), qPrintable(watch.templates.first()));
        QCOMPARE(watch.marks, (QStringList{"", "REPRINTED"}));
        QCOMPARE(watch.freeGoodsGiven.first(), !isShort);
        QCOMPARE(count(db, "SELECT isPrinted FROM tbInvPOHeader"), 1);
    }

    // Each printed line names its item once: the description follows the
    // name unless the name already holds it; the free goods alike.
    void printedItemNames_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("isShort");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "long") << false;
            testdb::newEngineRow(engine, "short") << true;
        }
    }
    void printedItemNames()
    {
        QFETCH(bool, isShort);
        TESTDB_OPEN(db);
        QVERIFY(ordersite::open(db));
        db.exec("UPDATE tbInvMaster SET ItemName = 'AMOXICILLIN 500MG CAPSULE', ItemDesc = 'AMOXICILLIN 500MG' WHERE ItemID = 'B2'");
        db.exec("UPDATE tbInvMaster SET ItemName = 'GAUZE PAD', ItemDesc = '' WHERE ItemID = 'C3'");
        Entry e;
        e.addLine("A1", "1", "1");
        e.addLine("B2", "1", "1");
        e.addLine("C3", "1", "1");
        e.addFree("B2", "AMOXICILLIN 500MG CAPSULE", "1", "1");
        QVERIFY(saveWithoutPrint(e));
        // The texts of the order the viewer shows, read while it is open.
        QStringList texts;
        ViewerWatch watch;
        watch.whileShown = [&] { texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db)); };
        purchasing::PrintPurchaseOrder(e.saved.recordNumber, isShort, true);
        QVERIFY(!texts.isEmpty());
        const QString all = texts.join('|');
        QVERIFY2(texts.contains("NAME A1 DESC"), qPrintable(all));
        QVERIFY2(texts.contains("GAUZE PAD"), qPrintable(all));
        QCOMPARE(texts.count("AMOXICILLIN 500MG CAPSULE"), isShort ? 1 : 2);  // the line, and the free good on a long order
        QVERIFY2(!all.contains("CAPSULE AMOXICILLIN"), qPrintable(all));
    }

    void printWithoutReprintsOrOnNo_data() { testdb::addEngineRows(); }
    void printWithoutReprintsOrOnNo()
    {
        TESTDB_OPEN(db);
        QVERIFY(ordersite::open(db));
        Entry e;
        e.addLine("A1", "1", "1");
        ViewerWatch watch;
        QVERIFY(saveWithoutPrint(e));
        QVERIFY(watch.templates.isEmpty());
        modInventory::isPORePrint = false;
        purchasing::PrintPurchaseOrder(e.saved.recordNumber, false, true);
        purchasing::PrintPurchaseOrder(e.saved.recordNumber, false, true);
        QCOMPARE(watch.marks, (QStringList{"", ""}));
        QCOMPARE(count(db, "SELECT isPrinted FROM tbInvPOHeader"), 0);
    }
};

INV_TEST_MAIN(TestOrderPrint)
#include "tst_orderprint.moc"
