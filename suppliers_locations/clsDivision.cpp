/*
 * Loads and saves one division through the shared code-table helpers, with the table and column
 * names taken from the description its constructor passes on.
 */
#include "suppliers_locations/clsDivision.h"


using inv::AppError;

bool clsDivision::LoadDivision(const QString &code)
{
    try {
        // A row without columns means that no row matched, so a stored row with Null fields still
        // counts as found.
        const inv::Row row = codetables::readRow(db(), table, code);
        const bool found = row.columnCount() > 0;
        Code = found ? row.text(table.code) : QString();
        Description = found ? row.text(table.description) : QString();
        Status = found && !row.isNull(table.status) ? row.text(table.status) : QStringLiteral("A");
        return found;
    } catch (const AppError &) {
        raise(QStringLiteral("LoadDivision Method"));
    }
}

bool clsDivision::Update()
{
    try {
        const QString key = Code.trimmed();
        const bool isNew = key.isEmpty() || key == QLatin1String("New");
        // The trimmed key serves only this test; any other Code goes to saveRow as it stands.
        codetables::saveRow(db(), table, isNew ? QVariant() : QVariant(Code),
                            {{table.description, Description}, {table.status, Status}});
        return true;
    } catch (const AppError &e) {
        refuseSave(e);
    }
}
