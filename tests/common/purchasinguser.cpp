/*
 * Sets up a signed-in purchasing clerk over the requisition fixture and drives the main window and
 * its grids as a user would. seed prepares the database and then the program-wide settings,
 * mainWindow and openFromMenu bring up a screen, and verifyRefused types into a grid while an
 * Answers object handles the message boxes. Answers works through the one program-wide message
 * interceptor, so it has to be alive before a box can appear.
 */
#include "common/purchasinguser.h"

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/commandrights.h"
#include "common/waits.h"
#include "common/gridtyping.h"
#include "common/requisitionseed.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/kit/gridentry.h"

#include <QApplication>
#include <QTest>

namespace purchasinguser {

bool seed(inv::Db &db, const QString &site)
{
    // Must come first: the renaming and the updates below work on the rows it inserts.
    requisitionseed::seed(db);
    testdb::insertRow(db, QStringLiteral("tbInvEmployee"),
                      {{"EmployeeID", "U1"}, {"LastName", "CRUZ"}, {"FirstName", "ANA"}, {"isInventoryStaff", 1}});
    testdb::insertRow(db, QStringLiteral("tbInvUnitOfMeasure"), {{"UnitOfMeasureID", 1}, {"UnitOfMeasure", "BOX"}});
    const QList<std::tuple<QString, QString, double>> items{
        {"PLAIN1", "10001", 12.5}, {"B1A", "10002", 20}, {"B1B", "10003", 30}, {"B2A", "10004", 40},
        {"PLAIN2", "10005", 7},    {"OTH", "10006", 2},  {"B1C", "10007", 25}};
    for (const auto &[from, to, cost] : items) {
        // The code is changed in the master and in the four tables that refer to it, so the lines
        // still match their item.
        for (const char *table : {"tbInvMaster", "tbInvent", "tbInvRIVDetails", "tbInvPODetails", "tbInvRRDetails"})
            db.exec(QStringLiteral("UPDATE %1 SET ItemID = ? WHERE ItemID = ?").arg(QLatin1String(table)), {to, from});
        // Looks the item up by its new code, so it has to follow the renaming.
        db.exec(QStringLiteral("UPDATE tbInvMaster SET ListCost = ?, UnitOfMeasureID = 1 WHERE ItemID = ?"), {cost, to});
    }
    if (!signedin::signInTestUser(db))
        return false;
    commandrights::hold({"isRIV", "isPOTransaction"});  // the clerk opens requisitions and orders from the menu
    testdb::insertRow(modInventory::Conn(), QStringLiteral("tbInvUserLocation"), {{"UserID", "U1"}, {"LocationID", "10"}});
    // No WHERE: every seeded requisition becomes the clerk's.
    db.exec(QStringLiteral("UPDATE tbInvRIVHeader SET UserID = 'U1'"));
    // Saved orders are unprocessed until receiving touches them.
    db.exec(QStringLiteral("UPDATE tbInvPOHeader SET OrderStatus = 'U' WHERE OrderStatus IS NULL"));
    modInventory::ClientName = site;
    modInventory::DefaultLocation = QStringLiteral("10");
    modInventory::InventoryTypeAccess = QStringLiteral("A");
    modInventory::ServerDate = QDateTime(QDate::currentDate(), QTime(10, 30));
    modInventory::isPOEntered = false;
    return true;
}

void reset()
{
    modInventory::ClientName.clear();
    modInventory::isPOEntered = false;
    modInventory::UseMultiplePO = false;
    modInventory::Rights = {};
    signedin::signOut();
}

Answers::Answers(QHash<QString, QMessageBox::StandardButton> byText) : byText(std::move(byText))
{
    // The handler keeps a pointer to this object, which must therefore stay where it is until its
    // destructor runs.
    inv::setMessageInterceptor([this](const inv::ShownMessage &m) {
        texts << m.text;
        // Needs this->, since the plain name would be the constructor's parameter, already moved
        // from.
        if (this->byText.contains(m.text))
            return this->byText.value(m.text);
        return m.buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
    });
}

// Installs an empty handler rather than the previous one, so two Answers should not overlap.
Answers::~Answers() { inv::setMessageInterceptor({}); }

void activate(QWidget *window)
{
    window->activateWindow();
    testwait::active(window);
}

void verifyRefused(inv::GridEntry *grid, int row, int col, const QString &typed, const QString &message, Answers &answers)
{
    const QString before = grid->TextMatrix(row, col);
    // Drops earlier texts, so the comparison below sees only what this typing caused.
    answers.texts.clear();
    gridtyping::typeIntoCell(grid, row, col, typed);
    // A failed check returns from this function only; the calling test goes on to its next
    // statement.
    QCOMPARE(answers.texts, QStringList{message});
    QCOMPARE(grid->TextMatrix(row, col), before);
    QVERIFY(grid->isEditing());
    QTest::keyClick(grid, Qt::Key_Escape);
    QVERIFY(!grid->isEditing());
    QCOMPARE(grid->TextMatrix(row, col), before);
}

std::unique_ptr<frmInvMain> mainWindow(const QString &item)
{
    auto main = std::make_unique<frmInvMain>();
    main->show();
    activate(main.get());
    if (!item.isEmpty())
        openFromMenu(*main, item);
    return main;
}

void openFromMenu(frmInvMain &main, const QString &item)
{
    main.RunCommand(item);
    activate(&main);
}

QStringList column(const inv::GridEntry *grid, int col)
{
    QStringList texts;
    // Row 0 holds the headings and is skipped; a grid with no other row gives an empty list.
    for (int r = 1; r < grid->Rows(); ++r)
        texts << grid->TextMatrix(r, col);
    return texts;
}

}  // namespace purchasinguser
