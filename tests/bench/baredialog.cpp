// The least a start to a sign-in window can take: a bare Qt dialog of two
// fields, in a program that links Qt Widgets and nothing else. bench_signin
// starts it as its own process, beside the program, in the same trials.

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Sign In - bare dialog"));
    auto *form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("&User ID:"), new QLineEdit);
    auto *password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("&Password:"), password);
    dialog.show();
    return app.exec();
}
