// "Print MRIS" as a user has it: the target and number checked on leaving
// (a number of another target refused, blanks never looked up), the
// issuance picker by target (closed empties the number, a pick is not
// looked up), the full form for the main pharmacy and the small one for
// every other target, with the values the transfer slip takes.

#include "common/testmain.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/commandrights.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/reportsfixture.h"
#include "common/reporttexts.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "platform/report/report.h"
#include "reports/frmPrintMRIS.h"
#include "reports/reportdialog.h"
#include "stock/frmIssuanceList.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace reports;

namespace {

// Posted issuances: WD-1 into the main pharmacy, WD-2 into the emergency
// room and WD-7 into the warehouse.
void seedTransfers(inv::Db &db)
{
    struct Transfer { int record; const char *source, *target, *number; };
    for (const Transfer &t : {Transfer{1, "19", "20", "WD-1"}, Transfer{2, "19", "21", "WD-2"}, Transfer{3, "20", "19", "WD-7"}}) {
        testdb::insertRow(db, "tbInvWithdrawHeader", {{"RecordNumber", t.record}, {"LocationID", t.source},
                                                      {"TargetLocationID", t.target}, {"TransNum", t.number}, {"Status", "P"},
                                                      {"CorrectionEntry", 0}, {"TransDate", QDateTime(QDate(2024, 3, 5), QTime(9, 0))}});
        testdb::insertRow(db, "tbInvWithdrawDetails", {{"RecordNumber", t.record}, {"ItemID", "A001"}, {"Quantity", 4},
                                                       {"UnitCost", 2.5}, {"ForRetail", "N"}, {"isADS", 0}, {"isTrans", 0}});
    }
}

void typeInto(QWidget *box, QLineEdit *edit, const QString &text)
{
    box->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

}  // namespace

class TestPrintMris : public QObject {
    Q_OBJECT

    std::unique_ptr<frmInvMain> main;
    QString viewerCaption;
    bool viewerTree = true;

    frmPrintMRIS *dialog() { return static_cast<frmPrintMRIS *>(inv::form(QStringLiteral("frmPrintMRIS"))); }
    frmIssuanceList *picker() { return static_cast<frmIssuanceList *>(inv::form(QStringLiteral("frmIssuanceList"))); }

    void open(inv::Db &db)
    {
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedTransfers(db);
        commandrights::hold({"isPrintMRIS"});
        main = mainwindow::openActive();
        QVERIFY(main);
    }

private slots:
    void init()
    {
        viewerCaption.clear();
        viewerTree = true;
        setViewerOpener([this](bool tree, const QString &caption) {
            viewerTree = tree;
            viewerCaption = caption;
        });
    }
    void cleanup()
    {
        main.reset();
        reportsfixture::endReportTest();
    }

    // The template by target and the values it takes.
    void templateByTarget_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("report");
        QTest::newRow("main pharmacy") << "20" << "rptMRISReport.rpt";
        QTest::newRow("main pharmacy with blanks") << " 20 " << "rptMRISReport.rpt";
        QTest::newRow("warehouse") << "19" << "rptMRISReport_Small.rpt";
        QTest::newRow("emergency room") << "21" << "rptMRISReport_Small.rpt";
    }
    void templateByTarget()
    {
        QFETCH(QString, target);
        QFETCH(QString, report);
        ReportRequest r;
        r.locationId = target;
        r.options.insert(QStringLiteral("txtDocNum"), QStringLiteral(" WD-1 "));
        const ReportVariant v = mrisVariant();
        QCOMPARE(v.templateFor(r), report);
        inv::Db none;
        QCOMPARE(v.values(r, none), (QVariantList{target.trimmed(), "WD-1", "", "T"}));
        r.options.insert(QStringLiteral("txtDocNum"), QStringLiteral("   "));
        QCOMPARE(v.check(r), InvalidMrisText);
    }

    // Twice from the menu: first a number of another target refused and
    // Escape; then a clean dialog: blanks refused, another target's number
    // refused by Alt+O, the main pharmacy's number and Alt+O.
    void numberTypedFromTheMenu_data() { testdb::addEngineRows(); }
    void numberTypedFromTheMenu()
    {
        TESTDB_OPEN(db);
        open(db);
        frmPrintMRIS *f = dialog();
        testdb::MessageLog messages;
        {
            const auto done = testmodal::whenShown(f, [&] {
                QCOMPARE(f->windowTitle(), QStringLiteral("Print MRIS"));
                typeInto(f->cboTargetLocation, f->cboTargetLocation->lineEdit(), QStringLiteral("main pharmacy"));
                QCOMPARE(inv::tag(f->cboTargetLocation), QStringLiteral("20"));
                typeInto(f->txtDocNum, f->txtDocNum, QStringLiteral("WD-2"));  // the emergency room's
                QCOMPARE(QApplication::focusWidget(), f->txtDocNum);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            });
            main->RunCommand(QStringLiteral("mnuPrintMRIS"));
        }
        QCOMPARE(messages.texts(), QStringList{MissingMrisText});
        QVERIFY(viewerCaption.isEmpty());
        messages.shown.clear();
        {
            const auto done = testmodal::whenShown(f, [&] {
                QCOMPARE(f->txtDocNum->text(), QString());
                QCOMPARE(f->cboTargetLocation->currentText(), QStringLiteral("PHARMACY WAREHOUSE"));
                // Blanks are not looked up on leaving, and refused by OK.
                typeInto(f->txtDocNum, f->txtDocNum, QStringLiteral("   "));
                QTest::mouseClick(f->cmdOK, Qt::LeftButton);
                QCOMPARE(messages.texts(), QStringList{InvalidMrisText});
                QCOMPARE(QApplication::focusWidget(), f->txtDocNum);
                typeInto(f->cboTargetLocation, f->cboTargetLocation->lineEdit(), QStringLiteral("main pharmacy"));
                // Another target's number refused by Alt+O from the box: told once, the box kept.
                f->txtDocNum->setFocus();
                f->txtDocNum->selectAll();
                QTest::keyClicks(f->txtDocNum, QStringLiteral("WD-2"));
                QTest::keyClick(f->txtDocNum, Qt::Key_O, Qt::AltModifier);
                // The mnemonic presses the button a moment later, as a click would.
                QTRY_COMPARE(messages.texts(), (QStringList{InvalidMrisText, MissingMrisText}));
                QVERIFY(testwait::buttonsReleased(f));
                testwait::settle();
                QCOMPARE(messages.texts().size(), 2);
                QVERIFY(f->isVisible());
                QCOMPARE(QApplication::focusWidget(), f->txtDocNum);
                f->txtDocNum->selectAll();
                QTest::keyClicks(f->txtDocNum, QStringLiteral(" WD-1 "));
                QTest::keyClick(f->txtDocNum, Qt::Key_O, Qt::AltModifier);
            });
            main->RunCommand(QStringLiteral("mnuPrintMRIS"));
        }
        QCOMPARE(messages.texts(), (QStringList{InvalidMrisText, MissingMrisText}));
        QCOMPARE(viewerCaption, QStringLiteral("MRIS Report"));
        QVERIFY(!viewerTree);
        QVERIFY(!f->isVisible());
        const auto &report = *modInventory::CurrentReport;
        QCOMPARE(report.name(), QStringLiteral("rptMRISReport.rpt"));
        QCOMPARE(report.parameterValue(0).toString(), QStringLiteral("20"));
        QCOMPARE(report.parameterValue(1).toString(), QStringLiteral("WD-1"));
        const QStringList texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
        QVERIFY2(texts.join(QLatin1Char(' ')).contains(QLatin1String("WD-1")), qPrintable(texts.join(QLatin1Char('|'))));
    }

    // The target is checked without the access test: a user without
    // inventory access still takes the main pharmacy.
    void targetTakenWithoutAccess_data() { testdb::addEngineRows(); }
    void targetTakenWithoutAccess()
    {
        TESTDB_OPEN(db);
        open(db);
        modInventory::InventoryTypeAccess.clear();
        frmPrintMRIS *f = dialog();
        testdb::MessageLog messages;
        const auto done = testmodal::whenShown(f, [&] {
            typeInto(f->cboTargetLocation, f->cboTargetLocation->lineEdit(), QStringLiteral("main pharmacy"));
            QCOMPARE(inv::tag(f->cboTargetLocation), QStringLiteral("20"));
            QCOMPARE(QApplication::focusWidget(), f->txtDocNum);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        main->RunCommand(QStringLiteral("mnuPrintMRIS"));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    }

    // "..." lists the issuances into the target: closed it empties a typed
    // number; a double-clicked one fills it, unchecked, and OK prints the
    // small form for the warehouse.
    void numberPicked_data() { testdb::addEngineRows(); }
    void numberPicked()
    {
        TESTDB_OPEN(db);
        open(db);
        // An earlier caller's source must not narrow the list.
        picker()->LocationID = QStringLiteral("21");
        frmPrintMRIS *f = dialog();
        frmIssuanceList *pick = picker();
        testdb::MessageLog messages;
        const auto done = testmodal::whenShown(f, [&] {
            f->txtDocNum->setFocus();
            QTest::keyClicks(f->txtDocNum, QStringLiteral("WD-7"));
            {
                const auto closed = testmodal::whenShown(pick, [&] { pick->cmdCancel->click(); });
                QTest::mouseClick(f->cmdInvoice, Qt::LeftButton);
            }
            QCOMPARE(f->txtDocNum->text(), QString());
            {
                const auto picked = testmodal::whenShown(pick, [&] {
                    auto *grid = pick->flexMSHInvoice;
                    QCOMPARE(grid->rows(), 2);  // the heading and WD-7
                    grid->setCurrentCell(1, 0);
                    emit grid->doubleClicked(grid->currentIndex());
                });
                QTest::mouseClick(f->cmdInvoice, Qt::LeftButton);
            }
            QCOMPARE(f->txtDocNum->text(), QStringLiteral("WD-7"));
            QCOMPARE(f->focusWidget(), f->cmdOK);
            QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        });
        main->RunCommand(QStringLiteral("mnuPrintMRIS"));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        QCOMPARE(viewerCaption, QStringLiteral("MRIS Report"));
        QCOMPARE(modInventory::CurrentReport->name(), QStringLiteral("rptMRISReport_Small.rpt"));
    }
};

INV_TEST_MAIN(TestPrintMris)
#include "tst_printmris.moc"
