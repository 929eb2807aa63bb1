// Procedures of the background window.

#include "platform/procedures/procedures.h"

using namespace inv;

// The day's sayings: the row dated for today's day of the year, else the
// undated rows in turn, one a day. No row when there are no sayings.
INV_PROCEDURE(sp_Inv_GetSayingOfTheDay)
{
    const int day = toDateTime(db.scalar(QStringLiteral("SELECT {today}"))).date().dayOfYear();
    const QString select = QStringLiteral("SELECT Saying, Saying2, Verse AS verse FROM tbInvSaying ");
    Rows dated = db.query(select + QStringLiteral("WHERE DayOfYear = ? ORDER BY SayingID LIMIT 1"), {day});
    if (!dated.isEmpty())
        return dated;
    const qint64 inTurn = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvSaying WHERE DayOfYear IS NULL")).toLongLong();
    if (inTurn == 0)
        return {};
    return db.query(select + QStringLiteral("WHERE DayOfYear IS NULL ORDER BY SayingID LIMIT 1 OFFSET ?"),
                    {(day - 1) % inTurn});
}
