/*
 * Prepares and clears the database rows and global state that the order tests run on. open() signs
 * the user in before it seeds, then grants the wards it has just inserted; close() resets the
 * globals, which would otherwise carry over into the next test.
 */
#include "common/ordersite.h"

#include "app/modInventory.h"
#include "common/signedin.h"
#include "common/testdb.h"

namespace ordersite {

namespace {
void seedSite(inv::Db &db, const QString &client)
{
    // Leaves the row below as the only hospital record, so its client name is the one found.
    db.exec("DELETE FROM tbHospitalInfo");
    testdb::insertRow(db, "tbHospitalInfo", {{"Company", "GENERAL HOSPITAL"}, {"ClientName", client}});
    for (const QString &loc : {QString("101"), QString("102")})
        testdb::insertRow(db, "tbInvLocation", {{"LocationID", loc}, {"Location", "WARD " + loc}, {"POPrefix", "PW"}});
    testdb::insertRow(db, "tbInvUnitOfMeasure", {{"UnitOfMeasureID", 4}, {"UnitOfMeasure", "BOX"}});
    for (const QString &item : {QString("A1"), QString("B2"), QString("C3"), QString("F9")})
        testdb::insertRow(db, "tbInvMaster", {{"ItemID", item}, {"ItemName", "NAME " + item}, {"ItemDesc", "DESC"}, {"GLCode", "GL" + item}});
}
}  // namespace

bool open(inv::Db &db, const QString &client)
{
    if (!signedin::signInTestUser(db))
        return false;
    seedSite(db, client);
    testdb::giveLocations(db, "U1", {"101", "102"});
    // Set by hand, because the sign-in ran before the row naming this client was inserted.
    modInventory::ClientName = client;
    return true;
}

void close()
{
    modInventory::isPORePrint = false;
    signedin::signOut();
}

int count(inv::Db &db, const QString &sql, const inv::Args &args) { return db.scalar(sql, args).toInt(); }

}  // namespace ordersite
