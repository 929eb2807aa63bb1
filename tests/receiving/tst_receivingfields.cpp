// The receiving entry's line boxes on both engines, driven as the clerk
// uses them with the answers given through the message-box seam: each
// box's field check, and the quantity rules.

#include "app/modInventory.h"
#include "common/receivingentry.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "receiving/frmPurchaseRecording.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>

using namespace inv;
using namespace receivingentry;

// Text is put into the form's own boxes, the matching check method is called directly, and what
// comes back is compared: the return value, the box's text afterwards and the messages shown. A
// check may rewrite the box even when it refuses, so the text is compared in both cases.
class TestReceivingFields : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this slot after each data row, also when a failed check left the test function
    // early, so the test functions need no tidying code of their own.
    void cleanup() { cleanUp(); }

    // The field checks of the line entry: formats, messages and refusals.
    void fieldChecks_data()
    {
        // There are eight columns but each row below streams seven values, because newEngineRow
        // supplies the engine. Qt Test pairs values with columns by position, so a new column
        // needs its value at the same place in every row.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("accepted");
        // The box's text after the check, which differs from the typed text where the check
        // reformats or limits the value.
        QTest::addColumn<QString>("shows");
        QTest::addColumn<QString>("message");
        const QString invalid = "Invalid entry...";
        const QString costChange = "Warning! The List Cost has been changed from the previous delivery. Are you certain that it is correct?";
        const QString packingChange =
            "Warning! The packing has been changed from the previous delivery. Are you certain that it is correct?";
        // Qt Test wants a streamed value to have exactly the column's type, so the buttons are
        // held as int here and cast back in fieldChecks().
        const int yes = QMessageBox::Yes, no = QMessageBox::No;
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "deal abc") << "txtDeal1" << "abc" << "" << yes << false << "abc" << invalid;
            // A negative deal is raised to 0 and accepted without a message, while a negative
            // discount, two rows on, keeps its sign.
            testdb::newEngineRow(engine, "deal -3") << "txtDeal1" << "-3" << "" << yes << true << "0" << "";
            testdb::newEngineRow(engine, "deal 4.4") << "txtDeal2" << "4.4" << "" << yes << true << "4" << "";
            testdb::newEngineRow(engine, "discount -0.4") << "txtDiscount" << "-0.4" << "" << yes << true << "-0.40" << "";
            testdb::newEngineRow(engine, "discount empty") << "txtDiscount" << "" << "" << yes << true << "" << "";
            // 40000 is above 32767, the largest signed 16-bit number, and is refused with the text
            // left as typed.
            testdb::newEngineRow(engine, "VAT beyond 16 bits") << "txtVAT" << "40000" << "" << yes << false << "40000" << invalid;
            testdb::newEngineRow(engine, "list cost 0") << "txtUnitCost" << "0" << "" << yes << false << "0"
                                                         << "Invalid entry for List Cost.";
            testdb::newEngineRow(engine, "list cost abc") << "txtUnitCost" << "abc" << "" << yes << false << "abc"
                                                           << "Invalid entry for List Cost.";
            testdb::newEngineRow(engine, "list cost 12abc") << "txtUnitCost" << "12abc" << "" << yes << false << "12abc" << invalid;
            // The question comes up because 12 differs from the previous cost; the row typing 5
            // gets none. The box already reads "12." when the question is asked, so answering No
            // refuses the value but keeps the new format.
            testdb::newEngineRow(engine, "list cost 12") << "txtUnitCost" << "12" << "" << yes << true << "12." << costChange;
            testdb::newEngineRow(engine, "list cost 12, No") << "txtUnitCost" << "12" << "" << no << false << "12." << costChange;
            testdb::newEngineRow(engine, "list cost 5 unchanged") << "txtUnitCost" << "5" << "" << yes << true << "5." << "";
            // Five decimals are kept, so 12.123456 is rounded to 12.12346. The GEXO row keeps all
            // six.
            testdb::newEngineRow(engine, "list cost 12.123456") << "txtUnitCost" << "12.123456" << "" << yes << true << "12.12346"
                                                                 << costChange;
            testdb::newEngineRow(engine, "list cost GEXO") << "txtUnitCost" << "12.123456" << "GEXO" << yes << true << "12.123456"
                                                            << costChange;
            testdb::newEngineRow(engine, "list cost 12 TOLVA") << "txtUnitCost" << "12" << "TOLVA" << yes << true << "12." << costChange;
            testdb::newEngineRow(engine, "list cost -5") << "txtUnitCost" << "-5" << "" << yes << true << "0.00" << costChange;
            // A packing of 0 becomes 1 first and is compared afterwards: 1 differs from the
            // previous 10, so the question follows. With No the box still shows the 1.
            testdb::newEngineRow(engine, "packing 0") << "txtNewPacking" << "0" << "" << yes << true << "1" << packingChange;
            testdb::newEngineRow(engine, "packing 0, No") << "txtNewPacking" << "0" << "" << no << false << "1" << packingChange;
            testdb::newEngineRow(engine, "packing 10") << "txtNewPacking" << "10" << "" << yes << true << "10" << "";
            testdb::newEngineRow(engine, "packing beyond 16 bits") << "txtNewPacking" << "40000" << "" << yes << false << "40000"
                                                                    << invalid;
            // An empty quantity counts as 0 and is written out as such, unlike the empty discount
            // above, which stays empty.
            testdb::newEngineRow(engine, "quantity empty") << "txtWithdraw" << "" << "" << yes << true << "0.00" << "";
            testdb::newEngineRow(engine, "quantity abc") << "txtWithdraw" << "abc" << "" << yes << false << "abc" << invalid;
            testdb::newEngineRow(engine, "quantity 2.5") << "txtWithdraw" << "2.5" << "" << yes << true << "2.50" << "";
            // Never the 1 before the comma.
            testdb::newEngineRow(engine, "quantity 1,234") << "txtWithdraw" << "1,234" << "" << yes << false << "1,234"
                                                           << invalid;
            testdb::newEngineRow(engine, "quantity 1,234.5") << "txtWithdraw" << "1,234.5" << "" << yes << false << "1,234.5"
                                                             << invalid;
        }
    }
    void fieldChecks()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, site);
        QFETCH(int, answer);
        QFETCH(bool, accepted);
        QFETCH(QString, shows);
        QFETCH(QString, message);
        TESTDB_OPEN(db);
        setUp(db, site);
        frmPurchaseRecording *e = openWithTypedLine("10001", "4");
        auto *box = e->findChild<QLineEdit *>(field);
        // A field name in the table that matches no line edit stops the row here instead of
        // crashing on a null pointer below.
        QVERIFY(box);
        box->setText(typed);
        Answers answers({QMessageBox::StandardButton(answer)});
        bool result = false;
        // The box itself selects the check. Both deal boxes, the discount and the VAT share the
        // last branch.
        if (box == e->txtUnitCost)
            result = e->CheckListCost();
        else if (box == e->txtNewPacking)
            result = e->CheckPacking();
        else if (box == e->txtWithdraw)
            result = e->CheckQuantity();
        else
            result = e->CheckPercentOrDeal(box);
        QCOMPARE(result, accepted);
        QCOMPARE(box->text(), shows);
        // An empty message column demands that nothing was shown, not that an empty message was.
        QCOMPARE(answers.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }
    // A quantity above what was posted is refused in a correction; the back
    // order follows the deal; an expiry date not after today is told.
    void quantityRules_data() { testdb::addEngineRows(); }
    void quantityRules()
    {
        TESTDB_OPEN(db);
        setUp(db);
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 3);
        // The document kind is set directly, so no corrected report has to exist. It stays set for
        // the rest of this test.
        e->document = frmPurchaseRecording::Document::Correction;
        // This label holds the quantity the correction may not exceed: 6 against 5 is refused.
        e->lblStockQty->setText("5");
        e->txtWithdraw->setText("6");
        {
            Answers answers;
            QVERIFY(!e->CheckQuantity());
            QCOMPARE(answers.texts(), QStringList{"Correction entry is greater than quantity received."});
            QCOMPARE(answers.shown.first().title, QString("MESSAGE"));
        }
        // The label's text ends in a blank and must still be read as a number: with 10 ordered and
        // a deal of 10, a quantity of 8 leaves 2.
        e->lblQtyOrdered->setText("10 ");
        e->txtDeal1->setText("10");
        // Setting the text is enough to refresh the back order; no check is called in between.
        e->txtWithdraw->setText("8");
        QCOMPARE(e->txtBackOrder->text(), QString("2"));
        e->txtWithdraw->setText("10");
        // With nothing outstanding the box is empty rather than "0".
        QCOMPARE(e->txtBackOrder->text(), QString());

        // One log covers both dates, so the single text expected below proves that today is told
        // and tomorrow passes silently.
        Answers answers;
        e->txtExpiration->setText(Now.date().toString("MM/dd/yyyy"));
        e->CheckExpiry();
        e->txtExpiration->setText(Now.date().addDays(1).toString("MM/dd/yyyy"));
        e->CheckExpiry();
        QCOMPARE(answers.texts(), QStringList{"Expiration date should be greater than current date."});
        QCOMPARE(e->txtExpiration->displayText(), Now.date().addDays(1).toString("MM/dd/yyyy"));
    }
};

INV_TEST_MAIN(TestReceivingFields)
#include "tst_receivingfields.moc"
