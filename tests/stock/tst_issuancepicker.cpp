// The issuance picker in its three modes, as the transfer entry and the
// MRIS reprint open it: what it lists, which frame is in red, what Select
// and Close hand back, the search, an empty list and a read that fails.

#include "app/modInventory.h"
#include "common/hospitalday.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "common/transferfixture.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"
#include "stock/frmIssuanceList.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace inv;
using hospitalday::click;
using hospitalday::clickCell;

namespace {

frmIssuanceList *picker() { return static_cast<frmIssuanceList *>(inv::form("frmIssuanceList")); }

// Opens the picker modal with the caller's three properties and runs `steps` in it.
void openPicker(const QString &location, const QString &doc, const QString &target, const std::function<void(frmIssuanceList *)> &steps)
{
    frmIssuanceList *p = picker();
    const auto shown = testmodal::whenShown(p, [p, steps] { steps(p); });
    inv::openForm<frmIssuanceList>(p, inv::ShowAs::Modal, [&](frmIssuanceList &f) {
        f.LocationID = location;
        f.DocNum = doc;
        f.TargetLocationID = target;
    });
}

QStringList cells(const ListGrid *g, int col)
{
    QStringList out;
    for (int r = 1; g->gridModel()->hasLine(r - 1); ++r)
        out << g->text(r, col).trimmed();
    return out;
}

bool captionRed(const QGroupBox *frame) { return frame->styleSheet().contains(QColor(Qt::red).name()); }

void doubleClickCell(QAbstractItemView *view, int row, int col)
{
    view->setFocus(Qt::MouseFocusReason);
    const QModelIndex index = view->model()->index(row - 1, col);
    const QPoint at = index.isValid() ? view->visualRect(index).center() : QPoint(5, 5);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);  // the first click of the two
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

class TestIssuancePicker : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { signedin::signOut(); }

    // Each mode with each action: the issuances and lines shown, the frame
    // in red, the caption, then what Select or Close hands back (Close
    // keeps Quantity, RecordNumber and TargetLocationID).
    void modes_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("doc");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("select");
        QTest::addColumn<QStringList>("issuances");
        QTest::addColumn<QStringList>("lines");  // code:qty:amount of the first issuance
        QTest::addColumn<QStringList>("outputs");  // DocNum, RecordNumber, TargetLocationID, ItemID, NetCost, Quantity
        const QStringList lines7{"B2:2:2.5"}, lines4{"A1:6:15", "B2:5:6.25"};
        for (const QString &engine : testdb::engines()) {
            for (bool select : {true, false}) {
                const char *action = select ? " select" : " close";
                const auto closed = [](const QString &target) { return QStringList{"", "88", target, "", "0", "77"}; };
                testdb::newEngineRow(engine, qPrintable(QString("by location") + action))
                    << "10" << "" << "" << select << QStringList{"WD-0007", "WD-0006", "WD-0004"} << lines7
                    << (select ? QStringList{"WD-0007", "11", "20", "B2", "1.25", "2"} : closed(""));
                testdb::newEngineRow(engine, qPrintable(QString("by target") + action))
                    << "" << "" << "20" << select << QStringList{"WD-0007", "WD-0004", "WD-0004"} << lines7
                    << (select ? QStringList{"WD-0007", "11", "20", "B2", "1.25", "2"} : closed("20"));
                testdb::newEngineRow(engine, qPrintable(QString("by document") + action))
                    << "10" << "WD-0004" << "" << select << QStringList{"WD-0004"} << lines4
                    << (select ? QStringList{"WD-0004", "6", "20", "A1", "2.5", "6"} : closed(""));
            }
        }
    }
    void modes()
    {
        QFETCH(QString, location);
        QFETCH(QString, doc);
        QFETCH(QString, target);
        QFETCH(bool, select);
        QFETCH(QStringList, issuances);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, outputs);
        TESTDB_OPEN(db);
        transferfixture::seed(db);
        QVERIFY(transferfixture::signIn(db));
        frmIssuanceList *p = picker();
        p->ItemID = "OLD";
        p->NetCost = 9;
        p->Quantity = 77;
        p->RecordNumber = 88;
        const bool byDocument = !doc.isEmpty();
        openPicker(location, doc, target, [&](frmIssuanceList *f) {
            QCOMPARE(f->windowTitle(), QString("Invoice Information"));
            QCOMPARE(f->ItemID, QString());
            QCOMPARE(f->NetCost, 0.0);
            QCOMPARE(cells(f->flexMSHInvoice, 0), issuances);
            QStringList shown;
            for (int r = 1; f->flexInvDetails->gridModel()->hasLine(r - 1); ++r)
                shown << QStringList{f->flexInvDetails->text(r, 3), QString::number(f->flexInvDetails->value(r, 1).toDouble()),
                                     QString::number(f->flexInvDetails->value(r, 2).toDouble())}
                             .join(":");
            QCOMPARE(shown, lines);
            QCOMPARE(f->flexMSHInvoice->text(0, 3), QString("Destination"));
            QCOMPARE(f->flexMSHInvoice->colWidth(4), 0);
            QCOMPARE(f->flexMSHInvoice->colWidth(5), 0);
            QCOMPARE(captionRed(f->fraInvoice), !byDocument);
            QCOMPARE(captionRed(f->fraInvoiceDetails), byDocument);
            QCOMPARE(f->cmdSelect->text(), byDocument ? QString("&Select Item") : QString("&Select Invoice #"));
            QCOMPARE(f->fraInvoice->isEnabled(), !byDocument);
            QVERIFY(f->cmdSelect->isEnabled());
            click(select ? f->cmdSelect : f->cmdCancel);
        });
        QVERIFY(!p->isVisible());
        const QStringList got{p->DocNum, QString::number(p->RecordNumber), p->TargetLocationID, p->ItemID,
                              QString::number(p->NetCost), QString::number(p->Quantity)};
        QCOMPARE(got, outputs);
    }

    // The four procedures by name give the rows the picker reads: posted
    // issuances that are no correction, newest first, and lines net of
    // the corrections under the number.
    void procedures_data() { testdb::addEngineRows(); }
    void procedures()
    {
        TESTDB_OPEN(db);
        transferfixture::seed(db);
        // Each line as quantity:amount.
        const auto numbers = [](const Rows &rows, int col) {
            QStringList out;
            for (const Row &r : rows)
                out << QString::number(r.number(col)) + ":" + QString::number(r.number(col + 1));
            return out;
        };
        QStringList all;
        for (const Row &r : callProcedure(db, "sp_Inv_IssuanceList", {"10", ""}))
            all << r.text(0);
        QCOMPARE(all, (QStringList{"WD-0007", "WD-0006", "WD-0004"}));
        const Rows one = callProcedure(db, "sp_Inv_IssuanceList", {"10", "WD-0004"});
        QCOMPARE(one.size(), 1);
        QCOMPARE(one[0].number("Amount"), 31.25);
        QCOMPARE(one[0].text("Destination"), QString("WARD 3"));
        QCOMPARE(one[0].integer("RecordNumber"), 6);
        QCOMPARE(callProcedure(db, "sp_Inv_IssuanceListByTargetLocation", {"20", "WD-0004"}).size(), 2);
        QCOMPARE(numbers(callProcedure(db, "sp_Inv_IssuanceListDetails", {"10", "WD-0004"}), 1),
                 (QStringList{"6:15", "5:6.25"}));
        QCOMPARE(numbers(callProcedure(db, "sp_Inv_IssuanceListDetailsByTargetLocation", {"20", "WD-0004"}), 1),
                 (QStringList{"6:15", "5:6.25", "2:200"}));
        // A correction that takes an item whole leaves it out.
        db.exec("UPDATE tbInvWithdrawDetails SET Quantity = -10 WHERE RecordNumber = 8");
        QCOMPARE(numbers(callProcedure(db, "sp_Inv_IssuanceListDetails", {"10", "WD-0004"}), 1), QStringList{"5:6.25"});
    }

    // Select's arithmetic on the current line and issuance: the unit cost
    // of a line without quantity is its amount; quantities round halves to
    // even and hold beyond 16 bits; the target is the cell's own text.
    void selectFigures_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("target");
        QTest::addColumn<double>("netCost");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QString>("targetOut");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "12.5 over 5") << "5" << "12.5" << "20" << 2.5 << 5 << "20";
            testdb::newEngineRow(engine, "over 0") << "0" << "12.5" << "20" << 12.5 << 0 << "20";
            testdb::newEngineRow(engine, "over empty") << "" << "12.5" << "20" << 12.5 << 0 << "20";
            testdb::newEngineRow(engine, "2.5 to 2") << "2.5" << "5" << "20" << 2.0 << 2 << "20";
            testdb::newEngineRow(engine, "3.5 to 4") << "3.5" << "7" << "20" << 2.0 << 4 << "20";
            testdb::newEngineRow(engine, "40000") << "40000" << "100000" << "20" << 2.5 << 40000 << "20";
            testdb::newEngineRow(engine, "target 007") << "1" << "1.23456" << " 007 " << 1.2346 << 1 << "007";
        }
    }
    void selectFigures()
    {
        QFETCH(QString, qty);
        QFETCH(QString, amount);
        QFETCH(QString, target);
        QFETCH(double, netCost);
        QFETCH(int, quantity);
        QFETCH(QString, targetOut);
        TESTDB_OPEN(db);
        transferfixture::seed(db);
        QVERIFY(transferfixture::signIn(db));
        openPicker("10", "WD-0004", "", [&](frmIssuanceList *f) {
            f->flexInvDetails->setText(2, 1, qty);
            f->flexInvDetails->setText(2, 2, amount);
            f->flexMSHInvoice->setText(1, 4, target);
            clickCell(f->flexInvDetails, 2, 0);
            click(f->cmdSelect);
        });
        frmIssuanceList *p = picker();
        QCOMPARE(p->ItemID, QString("B2"));
        QCOMPARE(p->NetCost, netCost);
        QCOMPARE(p->Quantity, quantity);
        QCOMPARE(p->TargetLocationID, targetOut);
    }

    // A search that finds nothing empties the issuances and keeps the
    // lines and Select; one that finds shows its lines.
    void search_data() { testdb::addEngineRows(); }
    void search()
    {
        TESTDB_OPEN(db);
        transferfixture::seed(db);
        QVERIFY(transferfixture::signIn(db));
        openPicker("10", "", "", [&](frmIssuanceList *f) {
            hospitalday::typeInto(f->txtSearch, "NOPE");
            QTest::keyClick(f->txtSearch, Qt::Key_Return);
            QVERIFY(f->isVisible());
            QCOMPARE(cells(f->flexMSHInvoice, 0), QStringList{""});
            QCOMPARE(cells(f->flexInvDetails, 3), QStringList{"B2"});
            QVERIFY(f->cmdSelect->isEnabled());
            hospitalday::typeInto(f->txtSearch, " WD-0004 ");
            QTest::keyClick(f->txtSearch, Qt::Key_Enter);
            QCOMPARE(cells(f->flexMSHInvoice, 0), QStringList{"WD-0004"});
            QCOMPARE(f->flexMSHInvoice->value(1, 2).toDouble(), 31.25);
            QCOMPARE(cells(f->flexInvDetails, 3), (QStringList{"A1", "B2"}));
            click(f->cmdSelect);
        });
        QCOMPARE(picker()->DocNum, QString("WD-0004"));
        QCOMPARE(picker()->RecordNumber, 6.0);
    }

    // Nothing listed: Select stays disabled, and a double-click on the empty
    // list hands back no document, record 0 and no target.
    void nothingListed_data() { testdb::addEngineRows(); }
    void nothingListed()
    {
        TESTDB_OPEN(db);
        transferfixture::seed(db);
        QVERIFY(transferfixture::signIn(db));
        picker()->RecordNumber = 5;
        openPicker("12", "", "", [&](frmIssuanceList *f) {
            QVERIFY(!f->cmdSelect->isEnabled());
            QCOMPARE(f->flexMSHInvoice->cols(), 6);
            QCOMPARE(f->flexInvDetails->cols(), 4);
            doubleClickCell(f->flexMSHInvoice, 1, 0);
        });
        frmIssuanceList *p = picker();
        QCOMPARE(p->DocNum, QString());
        QCOMPARE(p->RecordNumber, 0.0);
        QCOMPARE(p->TargetLocationID, QString());
        QCOMPARE(p->ItemID, QString());
        QCOMPARE(p->Quantity, 0);
    }

    // A read the database refuses shows its text; the picker stays usable.
    void failingRead_data() { testdb::addEngineRows(); }
    void failingRead()
    {
        TESTDB_OPEN(db);
        transferfixture::seed(db);
        QVERIFY(transferfixture::signIn(db));
        db.exec("ALTER TABLE tbInvWithdrawDetails RENAME TO tbInvWithdrawDetailsGone");
        testdb::MessageLog log;
        openPicker("10", "", "", [&](frmIssuanceList *f) {
            QVERIFY(!f->cmdSelect->isEnabled());
            click(f->cmdCancel);
        });
        QCOMPARE(log.shown.size(), 1);
        QVERIFY2(log.shown[0].text.contains("tbInvWithdrawDetails", Qt::CaseInsensitive), qPrintable(log.shown[0].text));
    }

    // As the MRIS reprint opens it, twice in one run: by target, a number
    // typed and Enter, Down to the second issuance, a double-click; then
    // another target, which starts clean, closed without a choice.
    void asReprintTwice_data() { testdb::addEngineRows(); }
    void asReprintTwice()
    {
        TESTDB_OPEN(db);
        transferfixture::seed(db);
        QVERIFY(transferfixture::signIn(db));
        openPicker("", "", "20", [&](frmIssuanceList *f) {
            hospitalday::typeInto(f->txtSearch, "WD-0004");
            QTest::keyClick(f->txtSearch, Qt::Key_Return);
            QCOMPARE(cells(f->flexMSHInvoice, 5), (QStringList{"9", "6"}));
            f->flexMSHInvoice->setFocus();
            QTest::keyClick(f->flexMSHInvoice, Qt::Key_Down);
            QCOMPARE(f->flexMSHInvoice->row(), 2);
            QCOMPARE(cells(f->flexInvDetails, 3), (QStringList{"A1", "B2", "C3"}));
            doubleClickCell(f->flexMSHInvoice, 2, 0);
        });
        frmIssuanceList *p = picker();
        QCOMPARE(p->DocNum, QString("WD-0004"));
        QCOMPARE(p->RecordNumber, 6.0);
        openPicker("", "", "21", [&](frmIssuanceList *f) {
            QCOMPARE(f->txtSearch->text(), QString());
            QCOMPARE(cells(f->flexMSHInvoice, 0), QStringList{"WD-0006"});
            QCOMPARE(cells(f->flexMSHInvoice, 3), QStringList{"EMERGENCY ROOM"});
            QCOMPARE(cells(f->flexInvDetails, 3), QStringList{"C3"});
            click(f->cmdCancel);
        });
        QCOMPARE(p->DocNum, QString());
        QCOMPARE(p->RecordNumber, 6.0);
    }
};

INV_TEST_MAIN(TestIssuancePicker)
#include "tst_issuancepicker.moc"
