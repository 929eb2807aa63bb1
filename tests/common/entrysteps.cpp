#include "common/entrysteps.h"

#include "common/modal.h"
#include "common/purchasinguser.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/listgrid.h"
#include "purchasing/frmPODetails.h"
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
    const auto picked = testmodal::whenShown(lookup, [lookup, code] {
        auto *search = child<QLineEdit>(lookup, "txtSearch");
        search->setFocus();
        search->selectAll();
        QTest::keyClicks(search, code);
        QTest::keyClick(search, Qt::Key_Return);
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
    e->txtSupplierCode->setFocus();
    QTest::keyClicks(e->txtSupplierCode, "alpha");
    QTest::keyClick(e->txtSupplierCode, Qt::Key_Return);
    QCOMPARE(e->txtSupplierCode->text(), QString("S1"));
    QCOMPARE(e->lblSupplierName->text(), QString("ALPHA SUPPLY"));
}

}  // namespace entrysteps
