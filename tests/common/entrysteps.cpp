/*
 * Plays a clerk's keystrokes and clicks on the requisition and order entries. Where a step opens a
 * modal dialog, its answer is registered with whenShown before the key that opens it, since the
 * opening call may not return until the dialog closes. Afterwards the entry is activated again, so
 * that the next keys reach it.
 */
#include "common/entrysteps.h"

#include "common/modal.h"
#include "common/purchasinguser.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/listgrid.h"
#include "purchasing/frmPODetails.h"
#include "requisitions/frmListRIV.h"
#include "requisitions/frmRIVDetails.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using purchasinguser::child;

namespace entrysteps {

void pickItemByEnter(frmRIVDetails *e, const QString &code)
{
    inv::GridEntry *g = e->grid();
    auto *lookup = inv::form(QStringLiteral("frmItemLookup"));
    // The guard must stay alive until the dialog has been answered, hence the named variable.
    const auto picked = testmodal::whenShown(lookup, [lookup, code] {
        auto *search = child<QLineEdit>(lookup, "txtSearch");
        search->setFocus();
        search->selectAll();
        QTest::keyClicks(search, code);
        QTest::keyClick(search, Qt::Key_Return);
        // Checks that the search put the wanted code in the first data row before it is selected.
        QCOMPARE(child<inv::ListGrid>(lookup, "grdLookup")->text(1, 0), code);
        child<QPushButton>(lookup, "cmdOptions_1")->click();
    });
    g->setFocus();
    g->setCol(rivcol::ItemCode);
    QTest::keyClick(g, Qt::Key_Return);
    purchasinguser::activate(e);
}

void manualOrderForS1(frmPODetails *e)
{
    e->optManual->click();
    // The start of the name is enough: the entry replaces "alpha" with the code S1 and fills in
    // the supplier's name.
    e->txtSupplierCode->setFocus();
    QTest::keyClicks(e->txtSupplierCode, "alpha");
    QTest::keyClick(e->txtSupplierCode, Qt::Key_Return);
    QCOMPARE(e->txtSupplierCode->text(), QString("S1"));
    QCOMPARE(e->lblSupplierName->text(), QString("ALPHA SUPPLY"));
}

QString automaticOrderForS1(frmPODetails *e)
{
    e->optAutomatic->click();
    auto *suppliers = inv::form(QStringLiteral("frmPRSuppliers"));
    {
        // The block ends this guard before the next dialog is prepared. The handler looks for S1
        // by its code, so its place in the list does not matter.
        const auto picked = testmodal::whenShown(suppliers, [suppliers] {
            auto *list = child<inv::ListGrid>(suppliers, "flexMSHRIV");
            for (int r = 1; r < list->rows(); ++r)
                if (list->text(r, 0) == "S1")
                    list->setCurrentCell(r, 0);
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
        });
        e->txtSupplierCode->setFocus();
        e->txtSupplierCode->selectAll();
        // Only "S" is typed; S1 itself is chosen in the picker.
        QTest::keyClicks(e->txtSupplierCode, "S");
        QTest::keyClick(e->txtSupplierCode, Qt::Key_Return);
    }
    purchasinguser::activate(e);
    auto *picker = static_cast<frmListRIV *>(inv::form(QStringLiteral("frmListRIV")));
    {
        const auto taken = testmodal::whenShown(picker, [picker] { QTest::keyClick(picker, Qt::Key_O, Qt::AltModifier); });
        QTest::keyClick(e, Qt::Key_A, Qt::AltModifier);
        // The picker may be answered only after keyClick has returned, so events are processed
        // until the handler has run.
        QTest::qWaitFor([&] { return taken.ran(); });  // the guard fails the test when it never ran
    }
    purchasinguser::activate(e);
    // Read only once the picker has been answered.
    return picker->RIVNumber;
}

}  // namespace entrysteps
