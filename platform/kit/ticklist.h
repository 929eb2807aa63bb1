#pragma once
// A list of check boxes filled from a query: one entry per row, its name
// shown and its id kept in the entry's data (never in its text, so a long
// name cannot spill into the id). The ticks, first entry first, give the
// ids and names a report takes:
//
//   inv::TickList *lstLocation = new inv::TickList(this);
//   lstLocation->fill(db, "SELECT Location, LocationID FROM tbInvLocation ORDER BY Location");
//   ... the user ticks 19 and 120 with Space ...
//   lstLocation->ids();          // {"19", "120"}
//   lstLocation->quotedIds();    // '19','120'
//   lstLocation->asteriskIds();  // *19*,*120*
//   lstLocation->names();        // "PHARMACY WAREHOUSE , WARD 3"

#include "platform/db/db.h"

#include <QListWidget>
#include <QStringList>

namespace inv {

class TickList : public QListWidget {
    Q_OBJECT
public:
    explicit TickList(QWidget *parent = nullptr);

    // Empties the list and adds one unticked entry per row: column 0 the
    // name (Null as empty text), column 1 the id. Raises AppError; the list
    // then holds the entries added before the failure.
    void fill(Db &db, const QString &sql, const Args &args = {});
    void addEntry(const QString &name, const QString &id);

    QStringList ids() const;
    QString quotedIds() const;    // each id in apostrophes, joined by ","
    QString asteriskIds() const;  // the same with "*" for every apostrophe
    // The names with the blanks around them removed, joined by " , ".
    QString names() const;

    void setTicked(int row, bool ticked);
    bool isTicked(int row) const;

private:
    QList<QListWidgetItem *> tickedEntries() const;
};

}  // namespace inv
