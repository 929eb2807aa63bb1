// The yearly issuances of a location: the values the dialog gives (the
// class's id and name out of its entry, the year, the half), the year
// capped at the moment the dialog opens, the template's cross-tab on a
// year of transfers, and the dialog opened from its menu item twice.

#include "common/testmain.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/commandrights.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/monitorfixture.h"
#include "common/reportsfixture.h"
#include "common/reporttexts.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/report/report.h"
#include "reports/frmIssuancesTabular.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>

using namespace reports;

namespace {

const QDateTime TestClock(QDate(2024, 9, 17), QTime(14, 3, 9));
const QString Blanks(100, QLatin1Char(' '));

ReportRequest yearAtWarehouse(const QString &classEntry, bool firstHalf)
{
    ReportRequest r;
    r.locationId = QStringLiteral("19 ");
    r.locationName = QStringLiteral("PHARMACY WAREHOUSE ");
    r.dates = {{QStringLiteral("dpYear"), QDate(2024, 5, 17)}};
    r.listTexts.insert(QStringLiteral("cboClass"), classEntry);
    r.options.insert(QStringLiteral("optFirst"), firstHalf);
    r.options.insert(QStringLiteral("optSecond"), !firstHalf);
    r.now = TestClock;
    return r;
}

QStringList crossTabRows(const inv::Rows &rows)
{
    QStringList out;
    for (const inv::Row &row : rows)
        if (!row.text(QStringLiteral("ItemID")).isEmpty())  // not the month list's rows
            out << row.text(QStringLiteral("ItemID")) + QLatin1Char('|') + QString::number(row.number(QStringLiteral("MonthPos")))
                   + QLatin1Char('|') + QString::number(row.number(QStringLiteral("Quantity")));
    out.sort();
    return out;
}

}  // namespace

class TestIssuancesTabular : public QObject {
    Q_OBJECT

    std::unique_ptr<frmInvMain> main;
    QString viewerCaption;
    bool viewerTree = true;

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
        modInventory::ClientName.clear();
        reportsfixture::endReportTest();
    }

    // The class's id is the entry's last ten characters trimmed, its name
    // the first ninety trimmed; a typed name passes as its own id.
    void values_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("firstHalf");
        QTest::addColumn<QVariantList>("values");
        QTest::newRow("chosen, first half") << QStringLiteral("ANTIBIOTICS") + Blanks + QStringLiteral("CL1") << true
                                            << QVariantList{"CL1", 2024, 1, "ANTIBIOTICS", "19", "PHARMACY WAREHOUSE"};
        QTest::newRow("chosen, second half") << QStringLiteral("MEDICAL SUPPLIES") + Blanks + QStringLiteral("CL2") << false
                                             << QVariantList{"CL2", 2024, 2, "MEDICAL SUPPLIES", "19", "PHARMACY WAREHOUSE"};
        QTest::newRow("typed") << QStringLiteral("  SUPPLIES") << true
                               << QVariantList{"SUPPLIES", 2024, 1, "SUPPLIES", "19", "PHARMACY WAREHOUSE"};
    }
    void values()
    {
        QFETCH(QString, entry);
        QFETCH(bool, firstHalf);
        QFETCH(QVariantList, values);
        inv::Db none;
        const QVariantList given = yearlyIssuancesVariant().values(yearAtWarehouse(entry, firstHalf), none);
        QCOMPARE(given, values);
        QCOMPARE(given.at(1).typeId(), QMetaType::Int);
        QCOMPARE(given.at(2).typeId(), QMetaType::Int);
    }

    // The items of the class issued in each half, a column per month;
    // corrections net, pending and other locations' documents stay out.
    void crossTab_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("firstHalf");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("printed");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "antibiotics, first half")
                << QStringLiteral("ANTIBIOTICS") + Blanks + QStringLiteral("CL1") << true
                << QStringList{"A001|2|-5", "A001|2|20", "A001|2|4", "A001|3|9", "A005|1|3", "A006|4|2.5"}
                << QStringList{"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "19", "28", "AMPICILLIN", "2.5", "33.5"};  // 3 + 19 + 9 + 2.5
            testdb::newEngineRow(engine, "antibiotics, second half")
                << QStringLiteral("ANTIBIOTICS") + Blanks + QStringLiteral("CL1") << false << QStringList{"A001|1|6"}
                << QStringList{"JULY", "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER", "6"};
            testdb::newEngineRow(engine, "supplies, first half")
                << QStringLiteral("MEDICAL SUPPLIES") + Blanks + QStringLiteral("CL2") << true << QStringList{"A003|2|2"}
                << QStringList{"GAUZE", "2"};
        }
    }
    void crossTab()
    {
        QFETCH(QString, entry);
        QFETCH(bool, firstHalf);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, printed);
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        monitorfixture::seedMonth(db);
        testdb::MessageLog messages;
        QCOMPARE(runReport(yearlyIssuancesVariant(), yearAtWarehouse(entry, firstHalf)), Outcome::Shown);
        QCOMPARE(crossTabRows(modInventory::CurrentReport->runQuery(db)), rows);
        const QStringList texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
        for (const QString &p : printed)
            QVERIFY2(texts.contains(p), qPrintable(p + QLatin1String(" missing from\n") + texts.join(QLatin1Char('|'))));
        // Every month is headed by its name, issued or not.
        const QStringList months = firstHalf ? QStringList{"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE"}
                                             : QStringList{"JULY", "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
        const qsizetype headings = texts.indexOf(QStringLiteral("Code"));
        QCOMPARE(texts.mid(headings, 10), QStringList({"Code", "Item", "Description"}) + months + QStringList{"Total"});
        QCOMPARE(texts.at(headings + 10), rows.first().section(QLatin1Char('|'), 0, 0));  // the month list prints no line
    }

    // From the menu twice: the second half chosen and a year typed, left
    // with Escape; then clean (the first half, the starter class, this
    // year, no later one), the second half by Alt+2, OK by Alt+O.
    void fromTheMenuTwice_data() { testdb::addEngineRows(); }
    void fromTheMenuTwice()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        monitorfixture::seedMonth(db);
        modInventory::ClientName = QStringLiteral("YEP");
        setClock([] { return TestClock; });
        commandrights::hold({"isSumOfIssuance"});
        main = mainwindow::openActive();
        QVERIFY(main);
        auto *f = static_cast<frmIssuancesTabular *>(inv::form(QStringLiteral("frmIssuancesTabular")));
        QVERIFY(f);
        QDateEdit *year = f->picker(QStringLiteral("dpYear"));
        testdb::MessageLog messages;
        {
            const auto done = testmodal::whenShown(f, [&] {
                QCOMPARE(f->windowTitle(), QStringLiteral("Yearly Issuances Report"));
                QTest::keyClick(f, Qt::Key_2, Qt::AltModifier);
                // The mnemonic presses the button a moment later, as a click would.
                QTRY_VERIFY(f->optSecond->isChecked());
                year->setFocus();
                year->setSelectedSection(QDateTimeEdit::YearSection);
                QTest::keyClicks(year, QStringLiteral("2023"));
                QCOMPARE(year->date().year(), 2023);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            });
            main->RunCommand(QStringLiteral("mnuSIYR"));
        }
        QVERIFY(viewerCaption.isEmpty());
        {
            const auto done = testmodal::whenShown(f, [&] {
                QVERIFY(f->optFirst->isChecked());
                QCOMPARE(year->date(), TestClock.date());
                QCOMPARE(year->maximumDate(), TestClock.date());
                QCOMPARE(year->displayFormat(), QStringLiteral("yyyy"));
                QCOMPARE(f->cboClass->currentText(), QStringLiteral("ANTIBIOTICS") + Blanks + QStringLiteral("CL1"));
                // The box shows the name from its start, the id out of sight.
                QCOMPARE(f->cboClass->lineEdit()->cursorPosition(), 0);
                QCOMPARE(f->cboClass->count(), 2);  // the inactive class is not offered
                // Tabbed into from the location, it still shows the name,
                // not the id at the end of its entry.
                f->cboLocation->setFocus();
                QTest::keyClick(f->cboLocation->lineEdit(), Qt::Key_Tab);
                QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->cboClass));
                QCOMPARE(f->cboClass->lineEdit()->cursorPosition(), 0);
                // No year after this one.
                year->setFocus();
                year->setSelectedSection(QDateTimeEdit::YearSection);
                QTest::keyClicks(year, QStringLiteral("2025"));
                QTest::keyClick(year, Qt::Key_Tab);
                QCOMPARE(year->date().year(), 2024);
                QTest::keyClick(f, Qt::Key_2, Qt::AltModifier);
                QTest::keyClick(f, Qt::Key_O, Qt::AltModifier);
            });
            main->RunCommand(QStringLiteral("mnuSIYR"));
        }
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        QVERIFY(!f->isVisible());
        QCOMPARE(viewerCaption, QStringLiteral("Report on Issuances"));
        QVERIFY(!viewerTree);
        const auto &report = *modInventory::CurrentReport;
        QCOMPARE(report.name(), QStringLiteral("IssuancesReport.rpt"));
        QCOMPARE(report.parameterValue(2).toInt(), 2);
        const QStringList texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
        QVERIFY2(texts.contains(QStringLiteral("JULY")) && texts.contains(QStringLiteral("AMOXICILLIN")),
                 qPrintable(texts.join(QLatin1Char('|'))));
    }
};

INV_TEST_MAIN(TestIssuancesTabular)
#include "tst_issuancestabular.moc"
