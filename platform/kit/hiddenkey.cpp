#include "platform/kit/hiddenkey.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace inv {

namespace {
const char *TagProperty = "Tag";
const char *PreparedMark = "invHiddenKeyPrepared";

// Focus reaches an editable box's edit through the box, and a Tab into it
// selects the whole entry with the cursor at its end, where only the key
// shows: after the box has taken the focus its edit shows the entry from
// its start again (the selection kept, from the end back to the start). A
// click places the cursor where it falls.
class StartShownOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        auto *box = static_cast<QComboBox *>(watched);
        static_cast<QObject *>(box)->event(event);  // the box's own handling first
        QLineEdit *edit = box->lineEdit();
        if (edit && static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason) {
            const qsizetype n = edit->text().size();
            if (edit->hasSelectedText() && edit->selectedText().size() == n)
                edit->setSelection(int(n), -int(n));
            else
                edit->setCursorPosition(0);
        }
        return true;
    }
};
}  // namespace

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
    b->installEventFilter(new StartShownOnFocus(b));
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
