#include "app/demodata.h"

#include "app/rights.h"
#include "platform/signin/passwordhash.h"

namespace demo {

namespace {

void insertRows(inv::Db &db, const QString &sql, const QVector<inv::Args> &rows)
{
    for (const inv::Args &row : rows)
        db.exec(sql, row);
}

void seedUsers(inv::Db &db)
{
    db.exec(QStringLiteral("INSERT INTO Password.tbPasswordMain "
                           "(EmployeeId, Password, DepartmentID, Right_Code1, Right_Code2, EmployeeName) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(AdminUser), inv::hashSecret(QString::fromLatin1(AdminPassword)),
             QStringLiteral("00"), QStringLiteral("A"), QStringLiteral("S"),
             QStringLiteral("DELA CRUZ, MARIA SANTOS")});
    db.exec(QStringLiteral("INSERT INTO Password.tbPasswordMain "
                           "(EmployeeId, Password, DepartmentID, EmployeeName) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("PHARM1"), inv::hashSecret(QStringLiteral("pharm123")), QStringLiteral("4"),
             QStringLiteral("REYES, JOSE LUIS")});

    // The administrator holds every right.
    const QStringList rights = inv::UserRights::transactionRightNames() << QStringLiteral("isApproveRIV");
    QStringList marks(rights.size(), QStringLiteral("1"));
    db.exec(QStringLiteral("INSERT INTO tbInvUserSettings (UserID, %1) VALUES (?, %2)")
                .arg(rights.join(QLatin1String(", ")), marks.join(QLatin1String(", "))),
            {QString::fromLatin1(AdminUser)});
    const QStringList reports = inv::UserRights::reportRightNames();
    marks = QStringList(reports.size(), QStringLiteral("1"));
    db.exec(QStringLiteral("INSERT INTO tbInvUserSettingsReport (UserID, %1) VALUES (?, %2)")
                .arg(reports.join(QLatin1String(", ")), marks.join(QLatin1String(", "))),
            {QString::fromLatin1(AdminUser)});
    // The pharmacist receives and withdraws but keeps no master files.
    db.exec(QStringLiteral("INSERT INTO tbInvUserSettings (UserID, isPU, isWD, isRT, isRIV) "
                           "VALUES (?, 1, 1, 1, 1)"), {QStringLiteral("PHARM1")});
    db.exec(QStringLiteral("INSERT INTO tbInvUserSettingsReport (UserID, isStockCard, isPriceList) "
                           "VALUES (?, 1, 1)"), {QStringLiteral("PHARM1")});
    for (const char *loc : {"19", "20", "21"})
        db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES (?, ?)"),
                {QString::fromLatin1(AdminUser), QString::fromLatin1(loc)});
    db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES (?, ?)"),
            {QStringLiteral("PHARM1"), QStringLiteral("19")});
}

void seedHospital(inv::Db &db)
{
    db.exec(QStringLiteral(
        "INSERT INTO tbHospitalInfo (Company, Address1, POMonthsToDeliver, MinimumOrAverage, "
        "isPOEntered, isWDNumberEntered, SSL, VAT, ClientName, isWDPerLocation, isPORePrint, "
        "isListCost, IsCanConvert) VALUES (?, ?, 1, 1, 0, 0, 1, 12, '', 0, 0, 1, 0)"),
        {QStringLiteral("ST. RAPHAEL GENERAL HOSPITAL"),
         QStringLiteral("1200 Magsaysay Avenue, San Isidro City")});

    insertRows(db, QStringLiteral("INSERT INTO tbInvEmployee (EmployeeID, LastName, FirstName, "
                                  "MiddleName, isInventoryStaff, Status) VALUES (?, ?, ?, ?, ?, 'A')"),
               {{QStringLiteral("ADMIN"), QStringLiteral("DELA CRUZ"), QStringLiteral("MARIA"), QStringLiteral("SANTOS"), 1},
                {QStringLiteral("PHARM1"), QStringLiteral("REYES"), QStringLiteral("JOSE"), QStringLiteral("LUIS"), 1},
                {QStringLiteral("E0103"), QStringLiteral("GARCIA"), QStringLiteral("ANA"), QStringLiteral("MARIE"), 1},
                {QStringLiteral("E0104"), QStringLiteral("MENDOZA"), QStringLiteral("CARLO"), QStringLiteral("B."), 0},
                {QStringLiteral("E0105"), QStringLiteral("O'BRIEN"), QStringLiteral("PATRICK"), QStringLiteral(""), 1}});
    insertRows(db, QStringLiteral("INSERT INTO tbInvSignatory (SignatoryType, EmployeeID) VALUES (?, ?)"),
               {{1, QStringLiteral("E0103")}, {2, QStringLiteral("PHARM1")}});

    insertRows(db, QStringLiteral("INSERT INTO tbInvSaying (SayingID, DayOfYear, Saying, Saying2, Verse) "
                                  "VALUES (?, NULL, ?, ?, ?)"),
               {{1, QStringLiteral("Count twice, dispense once."),
                 QStringLiteral("A clean stock card is a quiet audit."),
                 QStringLiteral("Whatever you do, work at it with all your heart.")},
                {2, QStringLiteral("The right drug, the right dose, the right patient."),
                 QStringLiteral("Expired stock helps no one: first to expire, first out."),
                 QStringLiteral("Let all things be done decently and in order.")},
                {3, QStringLiteral("Every unit on the shelf was paid for by someone."),
                 QStringLiteral("Order what is used, use what is ordered."),
                 QStringLiteral("A faithful steward is trusted with much.")},
                {4, QStringLiteral("Good records today spare a search tomorrow."),
                 QStringLiteral("Care is in the details."),
                 QStringLiteral("Be kind to one another.")}});
}

}  // namespace

bool seedDemoData(inv::Db &db)
{
    inv::Transaction t(db);
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Password.tbPasswordMain")).toInt() > 0)
        return false;
    seedUsers(db);
    seedHospital(db);
    t.commit();
    return true;
}

}  // namespace demo
