#pragma once
// Code lists whose entries carry their key out of sight: each entry is the
// display text, a run of blanks and the key, and the key is read back as the
// entry's last 10 characters without surrounding blanks. The entry's whole
// text is kept as the item's text (callers read it), the key also as the
// item's data; the chosen key is kept in the box's Tag.
//
//   inv::HiddenKey terms(cboTerms);
//   terms.add("30 DAYS", "7");                        // "30 DAYS" + 100 blanks + "7"
//   terms.bind(rows, "Terms");                        // data-bound: one entry per row's "Terms" value
//   const QString id = terms.key();                   // "7" for the entry shown
//   terms.keepKey();                                  // Tag = "7"
//   inv::tag(cboTerms);                               // "7"
//
// Tag: a text a screen keeps with any control (the key chosen, an id).

#include "platform/db/db.h"

#include <QString>

class QComboBox;
class QWidget;

namespace inv {

QString tag(const QWidget *control);
void setTag(QWidget *control, const QString &value);

// A list filled from rows (a data-bound drop-down): the entries become
// `column` of each row (Null as empty text). The entry shown stays shown when
// the new list holds it; no change signal fires while the list is replaced.
//   inv::bindCombo(cboLocation, rows, "Location");
void bindCombo(QComboBox *box, const Rows &rows, const QString &column);

class HiddenKey {
public:
    static constexpr int KeyLength = 10;
    static constexpr int DefaultBlanks = 100;

    explicit HiddenKey(QComboBox *box) : box(box) {}

    // display + blanks + key; a key has at most 10 characters.
    static QString entry(const QString &display, const QString &key, int blanks = DefaultBlanks);
    // The key of an entry: its last 10 characters, trimmed.
    static QString keyOf(const QString &entry);

    void add(const QString &display, const QString &key, int blanks = DefaultBlanks);
    void addEntry(const QString &entry);
    // bindCombo, each entry with its key.
    void bind(const Rows &rows, const QString &column);

    QString text() const;  // the whole entry shown
    QString key() const;   // its key
    // Shows the first entry whose key (or whose whole text) is the one given.
    bool select(const QString &key);
    bool selectEntry(const QString &entry);
    // Tag = the key of the entry shown.
    void keepKey();

private:
    void keepBlanksOutOfSize();
    // An entry set without a change of index (the list replaced, the same
    // entry chosen) leaves its edit at the end, where only the key shows.
    void showStart();
    QComboBox *box;
};

}  // namespace inv
