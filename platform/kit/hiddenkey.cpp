#include "platform/kit/hiddenkey.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace inv {

namespace {
const char *TagProperty = "Tag";
const char *PreparedMark = "invHiddenKeyPrepared";
}

QString tag(const QWidget *control) { return control->property(TagProperty).toString(); }

void setTag(QWidget *control, const QString &value) { control->setProperty(TagProperty, value); }

QString HiddenKey::entry(const QString &display, const QString &key, int blanks)
{
    return display + QString(blanks, QLatin1Char(' ')) + key;
}

QString HiddenKey::keyOf(const QString &entry) { return entry.right(KeyLength).trimmed(); }

// The blanks and the key must not widen the box or its list, and an
// editable box shows the start of its entry: the key stays out of sight.
void HiddenKey::keepBlanksOutOfSize()
{
    if (box->property(PreparedMark).toBool())
        return;
    box->setProperty(PreparedMark, true);
    if (box->sizeAdjustPolicy() == QComboBox::AdjustToContentsOnFirstShow) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(12);
    }
    box->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QComboBox *b = box;
    QObject::connect(b, &QComboBox::currentIndexChanged, b, [b] {
        if (b->lineEdit())
            b->lineEdit()->setCursorPosition(0);
    });
}

void HiddenKey::add(const QString &display, const QString &key, int blanks)
{
    addEntry(entry(display, key, blanks));
}

void HiddenKey::addEntry(const QString &entry)
{
    keepBlanksOutOfSize();
    box->addItem(entry, keyOf(entry));
}

void bindCombo(QComboBox *box, const Rows &rows, const QString &column)
{
    const QSignalBlocker quiet(box);
    const QString shown = box->currentText();
    box->clear();
    for (const Row &r : rows)
        box->addItem(r.text(column));
    const int again = box->findText(shown, Qt::MatchExactly);
    if (again >= 0)
        box->setCurrentIndex(again);
    else if (box->isEditable())
        box->setEditText(shown);
    else
        box->setCurrentIndex(-1);
}

void HiddenKey::bind(const Rows &rows, const QString &column)
{
    keepBlanksOutOfSize();
    bindCombo(box, rows, column);
    for (int i = 0; i < box->count(); ++i)
        box->setItemData(i, keyOf(box->itemText(i)));
    showStart();
}

QString HiddenKey::text() const { return box->currentText(); }

QString HiddenKey::key() const { return keyOf(box->currentText()); }

bool HiddenKey::select(const QString &key)
{
    const int i = box->findData(key.trimmed());
    if (i >= 0)
        box->setCurrentIndex(i);
    showStart();
    return i >= 0;
}

bool HiddenKey::selectEntry(const QString &entry)
{
    const int i = box->findText(entry, Qt::MatchExactly);
    if (i >= 0)
        box->setCurrentIndex(i);
    showStart();
    return i >= 0;
}

void HiddenKey::showStart()
{
    if (box->lineEdit())
        box->lineEdit()->setCursorPosition(0);
}

void HiddenKey::keepKey() { setTag(box, key()); }

}  // namespace inv
