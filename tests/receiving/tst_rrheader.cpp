// The lists of pending receiving reports and returns as the clerk reads
// and works them from the main window: plain headings, dates and amounts
// in the program's formats, the focus after a posting, and the list in
// front after a save.

#include "app/frmInvMain.h"
#include "common/commandrights.h"
#include "common/hospitalday.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/rrfixture.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"
#include "receiving/frmRRHeader.h"
#include "receiving/frmReturnToSupplier.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

using namespace inv;
using hospitalday::backTo;
using hospitalday::click;
using hospitalday::clickCell;

namespace {

const QString PostQuestion = QStringLiteral(
    "Please make sure that all information in this transaction are correct before posting. You can no longer edit this "
    "transaction after it has been posted. Proceed ?");

// The receiving fixture, invoice INV-1 posted (A 10 packs of 10, lot L1),
// two pending receipts (INV-2, INV-3) and three pending returns of A
// against INV-1 (CM-1 to CM-3, 2, 3 and 4 pieces at 2.5).
bool seed(Db &db)
{
    rrfixture::seed(db);
    rrfixture::receipt(db, 1, "INV-1", {{"A", 10, 10, 250.0, "L1", QDate(2028, 6, 30)}});
    rrfixture::receipt(db, 2, "INV-2", {{"A", 1, 10, 2200.0, "L2", {}}, {"B", 3, 10, 1800.5, "L3", {}}}, rrfixture::Supplier,
                       true, QDateTime(QDate(2026, 12, 13), QTime(9, 41, 5)));
    rrfixture::receipt(db, 3, "INV-3", {{"B", 2, 10, 4000.0, "L4", {}}}, rrfixture::Supplier, true);
    for (int n = 1; n <= 3; ++n)
        rrfixture::returned(db, 3 + n, QStringLiteral("CM-%1").arg(n), "INV-1", {{"A", double(n + 1), 1, 2.5 * (n + 1), "L1", {}}},
                            true);
    if (!signedin::signInAt(db, {rrfixture::Loc}))
        return false;
    commandrights::hold({"isPU", "isRT"});
    return true;
}

frmRRHeader *openList(frmInvMain &main, const QString &item, const QString &role)
{
    main.RunCommand(item);
    auto *list = static_cast<frmRRHeader *>(inv::form(QStringLiteral("frmRRHeader"), role));
    return list && list->isVisible() ? list : nullptr;
}

// The main window, active, and the list of its menu item.
struct Desk {
    std::unique_ptr<frmInvMain> main = mainwindow::openActive();
    frmRRHeader *list = nullptr;
    Desk(const QString &item, const QString &role)
    {
        if (main)
            list = openList(*main, item, role);
    }
};

QStringList documents(const DocumentList *list)
{
    QStringList numbers;
    for (int r = 1; r < list->grid()->rows(); ++r)
        numbers << list->grid()->text(r, 3);
    return numbers;
}

}  // namespace

class TestRRHeader : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { signedin::signOut(); }

    // Both lists head their columns in words, show the date as a date and
    // the total as an amount of two places, right-aligned.
    void headingsAndFormats_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("first");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "receipts") << "mnuPurchase" << "PU" << "INV-2";
            testdb::newEngineRow(engine, "returns") << "mnuReturn" << "RS" << "CM-1";
        }
    }
    void headingsAndFormats()
    {
        QFETCH(QString, item);
        QFETCH(QString, role);
        QFETCH(QString, first);
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        const Desk desk(item, role);
        frmRRHeader *list = desk.list;
        QVERIFY(list);
        ListGrid *g = list->grid();
        QCOMPARE(g->text(1, 3), first);
        QStringList shown;
        for (int c = 0; c < g->cols(); ++c)
            if (g->colWidth(c) > 0)
                shown << g->text(0, c);
        QCOMPARE(shown, (QStringList{"Location", "Supplier", "Doc. #", "Trans. Date", "Total Cost", "PO/Inv#", "Remarks"}));
        QCOMPARE(g->columnFormat(4).kind, CellFormat::Kind::Date);
        QCOMPARE(g->columnFormat(5).kind, CellFormat::Kind::Number);
        QCOMPARE(g->columnFormat(5).decimals, 2);
        const QModelIndex total = g->model()->index(0, 5);
        QVERIFY(g->model()->data(total, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
        QVERIFY(g->colWidth(4) >= hospitalday::child<QWidget>(list, "flexMSHHeader")->fontMetrics().horizontalAdvance("00/00/0000"));
        if (role == "PU") {
            QCOMPARE(g->value(1, 4).toDateTime(), QDateTime(QDate(2026, 12, 13), QTime(9, 41, 5)));
            QCOMPARE(g->value(1, 5).toDouble(), 4000.5);
        }
    }

    // A posting gives no message of its own: the row goes, and the focus
    // is on the row that took its place (the last row when it was last),
    // in both lists.
    void postingKeepsThePlace_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("posted");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("current");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "first return") << "mnuReturn" << "RS" << "CM-1" << QStringList{"CM-2", "CM-3"} << "CM-2";
            testdb::newEngineRow(engine, "middle return") << "mnuReturn" << "RS" << "CM-2" << QStringList{"CM-1", "CM-3"} << "CM-3";
            testdb::newEngineRow(engine, "last return") << "mnuReturn" << "RS" << "CM-3" << QStringList{"CM-1", "CM-2"} << "CM-2";
            testdb::newEngineRow(engine, "first receipt") << "mnuPurchase" << "PU" << "INV-2" << QStringList{"INV-3"} << "INV-3";
        }
    }
    void postingKeepsThePlace()
    {
        QFETCH(QString, item);
        QFETCH(QString, role);
        QFETCH(QString, posted);
        QFETCH(QStringList, left);
        QFETCH(QString, current);
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        const Desk desk(item, role);
        frmRRHeader *list = desk.list;
        QVERIFY(list);
        const int row = int(documents(list).indexOf(posted)) + 1;
        QVERIFY(row > 0);
        clickCell(list->grid(), row, 1);
        hospitalday::Answers answers({PostQuestion});  // and No to printing
        hospitalday::altKey(list, Qt::Key_O);
        QStringList asked{PostQuestion};
        if (role == "PU")
            asked << "Do you want to print Receiving Report?";
        QCOMPARE(answers.take(), asked);
        QCOMPARE(db.scalar("SELECT Status FROM tbInvRRHeader WHERE TransNum = ?", {posted}).toString(), QString("P"));
        QCOMPARE(documents(list), left);
        QCOMPARE(list->grid()->text(list->grid()->row(), 3), current);
        QVERIFY(list->grid()->hasFocus());
    }

    // With both lists open, a return saved from the return list leaves the
    // return list in front, listing the return with its new values.
    void listStaysInFrontAfterSave_data() { testdb::addEngineRows(); }
    void listStaysInFrontAfterSave()
    {
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        const Desk desk("mnuPurchase", "PU");
        frmRRHeader *receipts = desk.list;
        frmRRHeader *returns = desk.main ? openList(*desk.main, "mnuReturn", "RS") : nullptr;
        QVERIFY(receipts && returns);
        QMdiArea *area = returns->subWindow()->mdiArea();
        QCOMPARE(area->activeSubWindow(), returns->subWindow());
        clickCell(returns->grid(), 2, 1);
        auto *e = static_cast<frmReturnToSupplier *>(inv::form(QStringLiteral("frmReturnToSupplier")));
        {
            const auto saved = testmodal::whenShown(e, [&] {
                QCOMPARE(e->txtDocNum->text(), QString("CM-2"));
                auto *picker = inv::form(QStringLiteral("frmInvoiceList"));
                {
                    const auto picked = testmodal::whenShown(picker, [picker] {
                        click(hospitalday::child<QPushButton>(picker, "cmdSelect"));
                    });
                    click(e->cmdItem);
                }
                backTo(e);
                hospitalday::typeInto(e->txtDocNum, "CM-22");
                hospitalday::altKey(e, Qt::Key_S);
            });
            click(returns->button(1));
        }
        backTo(returns);
        QVERIFY(!e->isVisible());
        QCOMPARE(area->activeSubWindow(), returns->subWindow());
        QCOMPARE(documents(returns), (QStringList{"CM-1", "CM-22", "CM-3"}));
    }
};

INV_TEST_MAIN(TestRRHeader)
#include "tst_rrheader.moc"
