// The packing dialog: the conversion that keeps the pieces and their cost,
// and the packings it refuses with the focus kept in the packing box.

#include "common/modal.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "requisitions/frmChangePacking.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Runs the packing dialog once for each row of a table. The test puts the old packing, quantity
// and cost on the form as text, then opens it modally. The steps handed to whenShown work the
// boxes and buttons while the dialog is up, and must end by closing it through Apply or Cancel.
// What the dialog decided is read from its fields after openForm returns.
class TestChangePacking : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { inv::releaseForms(); }

    // Pieces are quantity times packing, and the cost follows the packing. From 10 to 4, 3 packs
    // are 30 pieces or 7.5 new packs, rounded to 8, and 50 / 10 * 4 gives a cost of 20.
    void conversion_data()
    {
        QTest::addColumn<QString>("packing");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<bool>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("newQuantity");
        QTest::addColumn<QString>("newCost");
        QTest::addColumn<bool>("message");
        QTest::newRow("10 to 4") << "10" << "3" << "50" << true << "4" << true << "8" << "20" << false;
        QTest::newRow("12 to 24, 2.5 to even") << "12" << "5" << "30" << true << "24" << true << "2" << "60" << false;
        // Entering the same packing still converts: 3.5 rounds to 4 and the cost loses its
        // trailing zeros. The next row applies without typing, so both texts stay as they were.
        QTest::newRow("same packing") << "10" << "3.5" << "50.0000" << true << "10" << true << "4" << "50" << false;
        QTest::newRow("apply untyped") << "10" << "3.5" << "50.0000" << false << "" << true << "3.5" << "50.0000" << false;
        // An empty box is refused silently, while the refusals below also show a message.
        QTest::newRow("empty box") << "10" << "3" << "50" << true << "" << false << "" << "" << false;
        QTest::newRow("zero") << "10" << "3" << "50" << true << "0" << false << "" << "" << true;
        QTest::newRow("not a number") << "10" << "3" << "50" << true << "abc" << false << "" << "" << true;
        // The typed 4 is valid here. The old packing of 0 causes the refusal, as it gives no
        // pieces to convert.
        QTest::newRow("old packing 0") << "0" << "3" << "50" << true << "4" << false << "" << "" << true;
    }
    void conversion()
    {
        QFETCH(QString, packing);
        QFETCH(QString, quantity);
        QFETCH(QString, cost);
        QFETCH(bool, type);
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        QFETCH(QString, newQuantity);
        QFETCH(QString, newCost);
        QFETCH(bool, message);

        auto *dlg = static_cast<frmChangePacking *>(inv::form(QStringLiteral("frmChangePacking")));
        QVERIFY(dlg);
        dlg->Packing = packing;
        dlg->Quantity = quantity;
        dlg->UnitCost = cost;
        testdb::MessageLog messages;
        const auto steps = testmodal::whenShown(dlg, [&] {
            auto *box = dlg->findChild<QLineEdit *>(QStringLiteral("txtPacking"));
            auto *apply = dlg->findChild<QPushButton *>(QStringLiteral("cmdApply"));
            QCOMPARE(box->text(), packing);
            QCOMPARE(box->selectedText(), packing);  // the whole text, ready to type over
            if (type) {
                // The whole text is selected, so one Backspace empties the box, also for the row
                // that types nothing.
                QTest::keyClick(box, Qt::Key_Backspace);
                QTest::keyClicks(box, typed);
                QTest::keyClick(box, Qt::Key_Return);
            }
            if (!taken) {
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
                QTest::mouseClick(apply, Qt::LeftButton);   // refused again: the click never lands
                QVERIFY(dlg->isVisible());
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
                // click() does not move the focus, so Cancel is reached although the box holds on
                // to it. Without it the dialog would stay open.
                dlg->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
                return;
            }
            QCOMPARE(dlg->findChild<QLineEdit *>(QStringLiteral("txtQuantity"))->text(), newQuantity);
            QCOMPARE(dlg->findChild<QLineEdit *>(QStringLiteral("txtUnitCost"))->text(), newCost);
            QTest::mouseClick(apply, Qt::LeftButton);
        });
        inv::openForm<frmChangePacking>(dlg, inv::ShowAs::Modal);
        // A failed check inside the lambda leaves only the lambda, and steps that were not run
        // would check nothing, so this is asked separately.
        QVERIFY(steps.ran());
        QCOMPARE(dlg->isCanceled, !taken);
        QCOMPARE(!messages.shown.isEmpty(), message);
        if (taken) {
            // An accepted packing comes back as the typed text. After a refusal the form still
            // holds the old one.
            QCOMPARE(dlg->Packing, type ? typed : packing);
            QCOMPARE(dlg->Quantity, newQuantity);
            QCOMPARE(dlg->UnitCost, newCost);
        } else {
            QCOMPARE(dlg->Packing, packing);
        }
    }
};

INV_TEST_MAIN(TestChangePacking)
#include "tst_changepacking.moc"
