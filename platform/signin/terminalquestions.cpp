/*
 * Asks questions on a text stream and reads each answer as one line of a device. The public
 * methods all get their answers through line(), which shows the prompt, hides typing if asked and
 * decodes UTF-8; text() builds on optionalText(), and oneOf() on text(). Each refused answer goes
 * to badAnswer(), which either returns, so that the calling loop asks again, or throws and ends
 * the command.
 */
#include "platform/signin/terminalquestions.h"

#include "platform/apperror.h"
#include "platform/signin/useraccounts.h"
#include "platform/utf8text.h"

#include <termios.h>
#include <unistd.h>

namespace inv {

namespace {

// Turns the terminal's echo off while it lives.
class HiddenTyping {
public:
    explicit HiddenTyping(bool hide)
    {
        // Without `hide` the terminal is not touched. On any of these exits `active` stays false,
        // so the destructor restores nothing.
        if (!hide || !isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0)
            return;
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        active = tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
    }
    // Runs also when reading throws, so the echo comes back on every way out of the scope.
    ~HiddenTyping()
    {
        if (active)
            tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    }
    // A copy would restore the terminal a second time, at a moment of its own.
    HiddenTyping(const HiddenTyping &) = delete;
    HiddenTyping &operator=(const HiddenTyping &) = delete;

private:
    // Holds the terminal's settings only when `active` is true.
    termios saved{};
    bool active = false;
};

}  // namespace

TerminalQuestions::TerminalQuestions(QIODevice &in, QTextStream &out, bool hideTyping, OnBadAnswer onBadAnswer,
                                     QString source, QString cancelledText)
    : in(in), out(out), hideTyping(hideTyping), onBadAnswer(onBadAnswer), source(std::move(source)),
      cancelledText(std::move(cancelledText))
{
}

QString TerminalQuestions::text(const QString &prompt, int width)
{
    for (;;) {
        const QString answer = optionalText(prompt, width);
        if (!answer.isEmpty())
            return answer;
        badAnswer(prompt, QStringLiteral("An answer is needed."));
    }
}

QString TerminalQuestions::optionalText(const QString &prompt, int width)
{
    for (;;) {
        // Trimmed before it is measured, so blanks around an answer do not count towards the
        // width.
        const QString answer = line(prompt, false).trimmed();
        if (answer.size() <= width)
            return answer;
        badAnswer(prompt, QStringLiteral("At most %1 characters, please.").arg(width));
    }
}

QString TerminalQuestions::oneOf(const QString &prompt, const QStringList &answers, int width, const QString &why)
{
    for (;;) {
        const QString answer = text(prompt, width);
        if (answers.contains(answer))
            return answer;
        badAnswer(prompt, why);
    }
}

QString TerminalQuestions::password()
{
    const QString prompt = QStringLiteral("Password: ");
    for (;;) {
        // Taken from line() and not text(), which would trim blanks that belong to the password.
        const QString first = line(prompt, true);
        if (const QString fault = passwordFault(first); !fault.isEmpty()) {
            badAnswer(prompt, fault);
            continue;
        }
        if (line(QStringLiteral("Password again: "), true) == first)
            return first;
        // The loop starts over with the first password, as either of the two may hold the slip.
        badAnswer(prompt, QStringLiteral("The two passwords differ."), QStringLiteral(" Please type them again."));
    }
}

QString TerminalQuestions::line(const QString &prompt, bool secret)
{
    for (;;) {
        out << prompt;
        out.flush();
        QByteArray bytes;
        {
            // The inner scope ends right after the read, so the echo is back before anything else
            // is written or thrown.
            HiddenTyping hidden(secret && hideTyping);
            bytes = in.readLine();
        }
        if (secret && hideTyping)
            out << "\n";  // the Enter typed was not shown either
        if (bytes.isEmpty())  // not even a line break: the answers have ended
            throw AppError(AppError::DatabaseErrorNumber, source, cancelledText);
        // Only the line break is removed: "ABC \r\n" becomes "ABC ", its blank kept for a
        // password.
        if (bytes.endsWith('\n'))
            bytes.chop(1);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        if (const std::optional<QString> answer = strictUtf8(bytes))
            return *answer;
        badAnswer(prompt, QStringLiteral("The answer is not UTF-8 text (is the terminal set to another encoding?)."));
    }
}

void TerminalQuestions::badAnswer(const QString &prompt, const QString &why, const QString &askAgainHint)
{
    if (onBadAnswer == OnBadAnswer::AskAgain) {
        out << why << askAgainHint << "\n";
        return;
    }
    // The prompt becomes the start of the error: "User ID: " gives "User ID: An answer is needed.
    // Nothing was written."
    QString question = prompt.trimmed();
    question.chop(question.endsWith(QLatin1Char(':')) ? 1 : 0);
    throw AppError(AppError::DatabaseErrorNumber, source,
                   QStringLiteral("%1: %2 Nothing was written.").arg(question, why));
}

}  // namespace inv
