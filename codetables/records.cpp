/*
 * Loads and saves single code-table rows through record objects. The integer-coded classes pass
 * their reads to the shared base and differ in how a failure comes out: as false with its source
 * kept, or raised under the method's name. The text-coded item class reads and writes its own
 * columns.
 */
#include "codetables/records.h"

#include "app/modInventory.h"

using inv::AppError;
using inv::Db;

bool clsUnitOfMeasure::LoadUOM(qint32 code)
{
    LoadFailure.clear();
    try {
        return read([this]() -> Db & { return ActiveConnection ? *ActiveConnection : modInventory::Conn(); }, code);
    } catch (const AppError &e) {
        LoadFailure = e.source();
        return false;
    }
}

bool clsGroupType::LoadUOM(qint32 code) { return readOrRaise(code, QStringLiteral("LoadUOM Method")); }

bool clsCardType::LoadCardType(qint32 code) { return readOrRaise(code, QStringLiteral("LoadCardType Method")); }

bool clsItemClass::LoadItemClass(const QString &code)
{
    // An equal code is answered from memory, so a change made to the row meanwhile is not seen.
    if (code == Code)
        return true;
    try {
        // A blank code skips the read and leaves a row without columns, just as a code not found
        // does; the return value below tells the two apart.
        const inv::Row row = code.trimmed().isEmpty() ? inv::Row() : codetables::readRow(db(), table, code);
        if (!row.columnCount()) {
            reset();
            return code.trimmed().isEmpty();
        }
        Code = row.text(table.code);
        Description = row.text(table.description);
        Status = row.isNull(table.status) ? QStringLiteral("A") : row.text(table.status);
        ClassType = row.isNull(QStringLiteral("ClassificationType")) ? QStringLiteral("N")
                                                                     : row.text(QStringLiteral("ClassificationType"));
        StockType = row.isNull(QStringLiteral("isFixedAsset")) || row.integer(QStringLiteral("isFixedAsset")) != 0;
        return true;
    } catch (const AppError &) {
        raise(QStringLiteral("LoadItemClass Method"));
    }
}

bool clsItemClass::Update()
{
    try {
        const bool isNew = Code.trimmed().isEmpty() || Code == QLatin1String("New");
        const QVariant saved = codetables::saveRow(
            db(), table, isNew ? QVariant() : QVariant(Code),
            {{table.description, Description},
             {table.status, Status},
             {QStringLiteral("ClassificationType"), ClassType},
             {QStringLiteral("isFixedAsset"), StockType ? 1 : 0}},
            true);
        // Without this, Code would stay blank or "New" and a second Update would insert another
        // row.
        if (isNew)
            Code = saved.toString();
        return true;
    } catch (const AppError &e) {
        refuseSave(e);
    }
}

void clsItemClass::reset()
{
    Code.clear();
    Description.clear();
    Status.clear();
    StockType = false;
}
