#pragma once
// Every message box of the program is shown through MsgBox, so a test can
// read what would have been shown and give the answer instead of a person.

#include <QMessageBox>
#include <QString>
#include <functional>

namespace inv {

struct ShownMessage {
    QString text;
    QString title;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon;
};

// The title used when a box is shown without one.
QString applicationTitle();

// Shows a message box and returns the button chosen. An empty title shows the
// application's title. `defaultButton` is the one Enter chooses.
QMessageBox::StandardButton MsgBox(const QString &text,
                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                   QMessageBox::Icon icon = QMessageBox::NoIcon,
                                   const QString &title = {},
                                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// Test seam: while set, MsgBox calls this instead of showing a window.
using MessageInterceptor = std::function<QMessageBox::StandardButton(const ShownMessage &)>;
void setMessageInterceptor(MessageInterceptor interceptor);

}  // namespace inv
