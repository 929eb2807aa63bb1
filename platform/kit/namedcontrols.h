#pragma once
// The controls an entry screen builds by the dozen, made with their given
// names (the names the tests and the design state find them by):
//
//   txtProdName = inv::namedBox("txtProdName", true);        // read-only
//   txtDocNum = inv::namedBox("txtDocNum", false, 10);       // at most ten characters
//   cmdOK = inv::namedButton("cmdOK", "&Ok");                // Enter does not press it unasked
//   header->addRow("Document No.", inv::controlRow({txtDocNum, cmdDoc}));

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <initializer_list>

namespace inv {

inline QLineEdit *namedBox(const char *name, bool readOnly = false, int maxLength = 0)
{
    auto *box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(readOnly);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

inline QPushButton *namedButton(const char *name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

inline QLabel *namedLabel(const char *name, const QString &text = {})
{
    auto *label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// The controls side by side in one borderless row.
inline QWidget *controlRow(std::initializer_list<QWidget *> controls)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *c : controls)
        layout->addWidget(c);
    return row;
}

}  // namespace inv
