/*
 * Drives a code-table editor through its widgets and reaches its table directly with SQL, so a
 * test can set up rows and compare what was stored. The table and column names come from the
 * editor's instance entry.
 */
#include "common/codeeditors.h"

#include <QTest>

using namespace inv;

namespace codeeditors {

// Each row carries the index into Instances, not the entry itself. Without a filter, two engines
// and nine editors make 18 rows.
void addInstanceRows(const QStringList &engines, const std::function<bool(const Instance &)> &which)
{
    QTest::addColumn<int>("instance");
    for (const QString &engine : engines)
        for (int i = 0; i < int(std::size(Instances)); ++i)
            if (!which || which(Instances[i]))
                QTest::newRow(qPrintable(engine + QLatin1Char(' ') + QLatin1String(Instances[i].name))) << i;
}

void Editor::save(const QString &description, bool active, bool isNew) const
{
    button(isNew ? QStringLiteral("cmdOptions_0") : QStringLiteral("cmdOptions_1"))->click();
    // A failed comparison returns from this method only, so the calling test runs on unless it
    // checks for the failure itself.
    QCOMPARE(tabs()->currentIndex(), 1);
    this->description()->setText(description);
    option(active ? QStringLiteral("optStatus_0") : QStringLiteral("optStatus_1"))->click();
    button(QStringLiteral("cmdSave"))->click();
}

void Editor::insert(const QVariant &code, const QVariant &description, const QVariant &status) const
{
    // Names cannot be bound as parameters, so they are put into the text, while the values are
    // bound. An integer key turns "12" into 12.
    db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                .arg(QLatin1String(is.table), QLatin1String(is.code), QLatin1String(is.description),
                     QLatin1String(is.status)),
            {is.integerKey ? QVariant(code.toLongLong()) : QVariant(code.toString()), description, status});
}

void Editor::emptyTable() const { db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(is.table))); }

QMap<QString, QStringList> Editor::rows() const
{
    QMap<QString, QStringList> all;
    // A null status becomes "<null>" to stay distinct from empty text. The map sorts codes as
    // text, "10" before "2".
    for (const Row &r : db.query(QStringLiteral("SELECT %1, %2, %3 FROM %4")
                                     .arg(QLatin1String(is.code), QLatin1String(is.description),
                                          QLatin1String(is.status), QLatin1String(is.table))))
        all.insert(r.value(0).toString(),
                   {r.value(1).toString(), r.value(2).isNull() ? QStringLiteral("<null>") : r.value(2).toString()});
    return all;
}

}  // namespace codeeditors
