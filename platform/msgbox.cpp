/*
 * Shows a modal message box and returns the button chosen, or, while a callback is set, passes it
 * the same text, resolved title, buttons and icon and returns its answer.
 */
#include "platform/msgbox.h"

#include <QApplication>

namespace inv {

namespace {
MessageInterceptor &interceptor()
{
    // Built on first call, so it exists whenever the setter or MsgBox reaches it.
    static MessageInterceptor current;
    return current;
}
}  // namespace

QString applicationTitle()
{
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Inventory") : name;
}

void setMessageInterceptor(MessageInterceptor i) { interceptor() = std::move(i); }

QMessageBox::StandardButton MsgBox(const QString &text, QMessageBox::StandardButtons buttons,
                                   QMessageBox::Icon icon, const QString &title,
                                   QMessageBox::StandardButton defaultButton)
{
    const ShownMessage shown{text, title.isEmpty() ? applicationTitle() : title, buttons, icon};
    // An empty std::function tests false, so setting one brings the windows back. The default
    // button is not passed on.
    if (interceptor())
        return interceptor()(shown);
    QMessageBox box(icon, shown.title, text, buttons, QApplication::activeWindow());
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace inv
