// The physical count sheets, through their dialog: OK at once, the
// negative flag on every sheet, the supplier and unit searches, a code
// typed without a search, the site without the export, and the rows each
// sheet prints on its pages.

#include "common/testmain.h"
#include "app/frmLookup.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/modal.h"
#include "common/reportsfixture.h"
#include "common/reporttexts.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/workbook.h"
#include "platform/report/report.h"
#include "reports/frmMasterInvListDate.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace reports;

namespace {

QStringList parameterTexts(const inv::report::Report &report)
{
    QStringList texts;
    for (int i = 0; i < report.parameterCount(); ++i)
        texts << report.parameterValue(i).toString();
    return texts;
}

// A click on an option's circle or box (a click beside its caption misses).
void clickOption(QAbstractButton *option)
{
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
}

// Cancels the next pick list.
[[nodiscard]] testmodal::Steps cancelLookup(std::source_location where = std::source_location::current())
{
    QWidget *lookup = inv::form(QStringLiteral("frmLookup"));
    return testmodal::whenShown(lookup, [lookup] {
        lookup->findChild<QPushButton *>(QStringLiteral("cmdOptions_0"))->click();
    }, where);
}

}  // namespace

class TestCountSheets : public QObject {
    Q_OBJECT

    QStringList captions;
    frmMasterInvListDate *dialog = nullptr;

    // The dialog as the menu item "New Format" opens it.
    void openSheets()
    {
        dialog = static_cast<frmMasterInvListDate *>(inv::form(QStringLiteral("frmMasterInvListDate")));
        QVERIFY(dialog);
        dialog->setVariantName(QStringLiteral("newFormat"));
        inv::showForm((dialog->ensureLoaded(), dialog), inv::ShowAs::Separate);
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog, testwait::CeilingMs));
    }

private slots:
    void init()
    {
        captions.clear();
        setViewerOpener([this](bool, const QString &caption) { captions << caption; });
    }
    void cleanup()
    {
        reportsfixture::endReportTest();
    }

    // The sheet by supplier with an empty code, the default location and
    // flag 0; every supplier's items, each supplier on its own page.
    void okAtOnce_data() { testdb::addEngineRows(); }
    void okAtOnce()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        openSheets();
        QVERIFY(dialog->chkNegative->isVisible());
        QVERIFY(!dialog->picker(QStringLiteral("dtpReportDate"))->isVisible());
        QVERIFY(dialog->chkSupplier->isChecked());
        QVERIFY(dialog->fraSupplier->isVisible());
        QVERIFY(!dialog->fraUOM->isVisible());
        testdb::MessageLog messages(QMessageBox::No);
        dialog->cmdOK->click();
        QCOMPARE(messages.texts(), QStringList{"Do you wish to export the report?"});
        QCOMPARE(captions, QStringList{"Physical Inventory"});
        QVERIFY(!dialog->isVisible());
        QCOMPARE(QFileInfo(modInventory::CurrentReport->name()).completeBaseName(), QStringLiteral("rptPhysicalCountSupplier"));
        QCOMPARE(parameterTexts(*modInventory::CurrentReport),
                 (QStringList{"19", " ", "GENERAL HOSPITAL", "1 MAIN STREET", "0"}));
        const auto doc = modInventory::CurrentReport->fill(db);
        QCOMPARE(doc->pages.size(), 2);
        const QStringList first = testreport::pageTexts(*doc, 0), second = testreport::pageTexts(*doc, 1);
        QVERIFY(first.contains(QStringLiteral("AMOXICILLIN")) && first.contains(QStringLiteral("GAUZE")));
        QVERIFY(!first.contains(QStringLiteral("PARACETAMOL")));
        QVERIFY(second.contains(QStringLiteral("PARACETAMOL")));
        QVERIFY(!testreport::documentTexts(*doc).contains(QStringLiteral("OLD SYRUP")));
        QVERIFY(second.join(QLatin1Char(' ')).contains(QLatin1String("Approved by")));
        QVERIFY(!first.join(QLatin1Char(' ')).contains(QLatin1String("Approved by")));
    }

    // The sheet of every supplier exported: each row of the workbook names
    // its own supplier, as each page of the paper does, and the title lines
    // above the table name none.
    void workbookNamesEachRowsSupplier_data() { testdb::addEngineRows(); }
    void workbookNamesEachRowsSupplier()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        QTemporaryDir profile;
        qputenv("USERPROFILE", profile.path().toLocal8Bit());
        openSheets();
        testdb::MessageLog messages(QMessageBox::Yes);
        QTest::keyClick(dialog, Qt::Key_O, Qt::AltModifier);
        // The mnemonic presses the button a moment later, as a click would.
        QTRY_COMPARE(messages.texts().size(), 2);
        qunsetenv("USERPROFILE");
        const QString done = QStringLiteral("Report was successfully exported to ");
        QVERIFY2(messages.texts().last().startsWith(done), qPrintable(messages.texts().join(QLatin1Char('|'))));
        const QStringList sheet = workbook::lines(messages.texts().last().mid(done.size()));
        const qsizetype headings = sheet.indexOf(QStringLiteral("Supplier | Code | Item Name | Description | Unit | On Hand | "
                                                                "Actual Count | Remarks"));
        QVERIFY2(headings > 0, qPrintable(sheet.join(QLatin1Char('\n'))));
        QVERIFY2(sheet.mid(0, headings).filter(QStringLiteral("ALPHA")).isEmpty(), qPrintable(sheet.join(QLatin1Char('\n'))));
        QCOMPARE(sheet.mid(headings + 1, 3), (QStringList{"ALPHA DRUG | A001 | AMOXICILLIN | 500MG CAP | CAP | 100",
                                                          "ALPHA DRUG | A003 | GAUZE | 4X4 | PC | 0",
                                                          "BETA PHARMA | A002 | PARACETAMOL | 500MG TAB | TAB | -5"}));
        // The paper: each supplier over its own page.
        const auto doc = modInventory::CurrentReport->fill(db);
        QCOMPARE(doc->pages.size(), 2);
        QVERIFY(testreport::pageTexts(*doc, 0).contains(QStringLiteral("Supplier: ALPHA DRUG")));
        QVERIFY(testreport::pageTexts(*doc, 1).contains(QStringLiteral("Supplier: BETA PHARMA")));
    }

    // "Negative OnHand" ends every sheet's values with 1 and keeps only the
    // items below zero; at KRTA nothing is asked.
    void negativeOnHand_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("report");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "none") << QStringLiteral("OptNone") << QStringLiteral("rptPhysicalCountNone");
            testdb::newEngineRow(e, "supplier") << QStringLiteral("chkSupplier") << QStringLiteral("rptPhysicalCountSupplier");
            testdb::newEngineRow(e, "formulary") << QStringLiteral("chkFormulary") << QStringLiteral("rptPhysicalCount_Formulary");
            testdb::newEngineRow(e, "unit") << QStringLiteral("chkUOM") << QStringLiteral("rptPhysicalCountByUOM");
        }
    }
    void negativeOnHand()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        QFETCH(QString, sheet);
        QFETCH(QString, report);
        modInventory::ClientName = QStringLiteral("KRTA");
        openSheets();
        clickOption(dialog->findChild<QRadioButton *>(sheet));
        clickOption(dialog->chkNegative);
        QCOMPARE(dialog->fraSupplier->isVisible(), sheet == QLatin1String("chkSupplier"));
        QCOMPARE(dialog->fraUOM->isVisible(), sheet == QLatin1String("chkUOM"));
        testdb::MessageLog messages;
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        QCOMPARE(captions.size(), 1);
        QCOMPARE(QFileInfo(modInventory::CurrentReport->name()).completeBaseName(), report);
        QCOMPARE(parameterTexts(*modInventory::CurrentReport).last(), QStringLiteral("1"));
        const QStringList texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
        QVERIFY2(texts.contains(QStringLiteral("PARACETAMOL")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(!texts.contains(QStringLiteral("AMOXICILLIN")));
        QVERIFY(!texts.contains(QStringLiteral("GAUZE")));
    }

    // Every sheet lists the location's active items, the GAUZE whose status
    // was never set (Null) among them, and leaves the inactive OLD SYRUP
    // out; the unit sheet lists the unit chosen.
    void activeItemsListed_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QStringList>("listed");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "none") << QStringLiteral("OptNone") << QStringList{"AMOXICILLIN", "GAUZE", "PARACETAMOL"};
            testdb::newEngineRow(e, "supplier") << QStringLiteral("chkSupplier") << QStringList{"AMOXICILLIN", "GAUZE", "PARACETAMOL"};
            testdb::newEngineRow(e, "unit") << QStringLiteral("chkUOM") << QStringList{"GAUZE"};
        }
    }
    void activeItemsListed()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        QFETCH(QString, sheet);
        QFETCH(QStringList, listed);
        modInventory::ClientName = QStringLiteral("KRTA");  // no export asked
        openSheets();
        clickOption(dialog->findChild<QRadioButton *>(sheet));
        if (sheet == QLatin1String("chkUOM")) {
            dialog->txtUOMCode->setFocus();
            QTest::keyClicks(dialog->txtUOMCode, QStringLiteral("3"));  // PC
        }
        testdb::MessageLog messages;
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        const QStringList texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
        QStringList names;
        for (const QString &name : {"AMOXICILLIN", "GAUZE", "OLD SYRUP", "PARACETAMOL"})
            if (texts.contains(name))
                names << name;
        QCOMPARE(names, listed);
    }

    // The searches: one match taken at once, a cancelled list empties both
    // boxes; a code typed without a search goes as typed; the hidden frame
    // keeps its boxes.
    void searchesAndTypedCodes_data() { testdb::addEngineRows(); }
    void searchesAndTypedCodes()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        openSheets();
        testdb::MessageLog messages(QMessageBox::No);
        dialog->txtSupplierCode->setFocus();
        QTest::keyClicks(dialog->txtSupplierCode, QStringLiteral("beta"));
        QTest::keyClick(dialog->txtSupplierCode, Qt::Key_Return);
        QCOMPARE(dialog->txtSupplierCode->text(), QStringLiteral("2"));
        QCOMPARE(dialog->txtSupplierName->text(), QStringLiteral("BETA PHARMA"));
        {
            const auto cancelled = cancelLookup();
            dialog->txtSupplierCode->setText(QStringLiteral("ZZZ"));
            QTest::mouseClick(dialog->cmdSearchSupplier, Qt::LeftButton);
        }
        QCOMPARE(dialog->txtSupplierCode->text(), QString());
        QCOMPARE(dialog->txtSupplierName->text(), QString());

        clickOption(dialog->chkUOM);
        dialog->txtUOMCode->setFocus();
        QTest::keyClicks(dialog->txtUOMCode, QStringLiteral("ta"));
        QTest::keyClick(dialog->txtUOMCode, Qt::Key_Return);
        QCOMPARE(dialog->txtUOMCode->text(), QStringLiteral("2"));
        QCOMPARE(dialog->txtUOMDesc->text(), QStringLiteral("TAB"));

        // Back to the supplier: a code typed and never searched.
        clickOption(dialog->chkSupplier);
        QCOMPARE(dialog->txtUOMCode->text(), QStringLiteral("2"));
        dialog->txtSupplierCode->setFocus();
        QTest::keyClicks(dialog->txtSupplierCode, QStringLiteral("1"));
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        QCOMPARE(parameterTexts(*modInventory::CurrentReport),
                 (QStringList{"19", "1 ", "GENERAL HOSPITAL", "1 MAIN STREET", "0"}));
        const QStringList texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
        QVERIFY(texts.contains(QStringLiteral("AMOXICILLIN")));
        QVERIFY(!texts.contains(QStringLiteral("PARACETAMOL")));

        // The next opening starts from the design.
        openSheets();
        QVERIFY(dialog->chkSupplier->isChecked());
        QVERIFY(!dialog->chkNegative->isChecked());
        QCOMPARE(dialog->txtSupplierCode->text(), QString());
        QCOMPARE(dialog->txtUOMCode->text(), QString());
        QVERIFY(dialog->fraSupplier->isVisible());
        QVERIFY(!dialog->fraUOM->isVisible());
        dialog->close();
    }
};

INV_TEST_MAIN(TestCountSheets)
#include "tst_countsheets.moc"
