/*
 * Keeps each entry's name as its text and its id under Qt::UserRole, and builds a report's texts
 * from the ticked entries in row order. The name and id lists both start from tickedEntries(); the
 * quoted form is made from the ids and the asterisk form from the quoted one, so a change to one
 * carries into the next.
 */
#include "platform/kit/ticklist.h"

namespace inv {

TickList::TickList(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TickList::fill(Db &db, const QString &sql, const Args &args)
{
    // Emptied before the query runs, so a query that throws leaves no entries of the previous
    // fill.
    clear();
    const Rows rows = db.query(sql, args);
    for (const Row &r : rows)
        addEntry(r.value(0).toString(), r.value(1).toString());
}

void TickList::addEntry(const QString &name, const QString &id)
{
    auto *entry = new QListWidgetItem(name, this);
    entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    entry->setCheckState(Qt::Unchecked);
    entry->setData(Qt::UserRole, id);
    // Only the first entry added becomes current; later ones leave the current row alone.
    if (currentRow() < 0)
        setCurrentRow(0);
}

QList<QListWidgetItem *> TickList::tickedEntries() const
{
    QList<QListWidgetItem *> ticked;
    for (int i = 0; i < count(); ++i)
        if (item(i)->checkState() == Qt::Checked)
            ticked << item(i);
    return ticked;
}

QStringList TickList::ids() const
{
    QStringList list;
    for (const QListWidgetItem *e : tickedEntries())
        list << e->data(Qt::UserRole).toString();
    return list;
}

QString TickList::quotedIds() const
{
    QStringList quoted;
    for (const QString &id : ids())
        quoted << QLatin1Char('\'') + id + QLatin1Char('\'');
    // With nothing ticked this is an empty text, without even a pair of apostrophes.
    return quoted.join(QLatin1Char(','));
}

QString TickList::asteriskIds() const
{
    QString text = quotedIds();
    return text.replace(QLatin1Char('\''), QLatin1Char('*'));
}

QString TickList::names() const
{
    QStringList list;
    for (const QListWidgetItem *e : tickedEntries())
        list << e->text().trimmed();
    return list.join(QStringLiteral(" , "));
}

void TickList::setTicked(int row, bool ticked)
{
    // A row outside the list has no item, and the call then does nothing.
    if (QListWidgetItem *e = item(row))
        e->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

bool TickList::isTicked(int row) const
{
    const QListWidgetItem *e = item(row);
    return e && e->checkState() == Qt::Checked;
}

}  // namespace inv
