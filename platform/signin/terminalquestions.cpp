#include "platform/signin/terminalquestions.h"

#include "platform/apperror.h"

#include <termios.h>
#include <unistd.h>

namespace inv {

namespace {

// Turns the terminal's echo off while it lives.
class HiddenTyping {
public:
    explicit HiddenTyping(bool hide)
    {
        if (!hide || !isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0)
            return;
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        active = tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
    }
    ~HiddenTyping()
    {
        if (active)
            tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    }
    HiddenTyping(const HiddenTyping &) = delete;
    HiddenTyping &operator=(const HiddenTyping &) = delete;

private:
    termios saved{};
    bool active = false;
};

}  // namespace

TerminalQuestions::TerminalQuestions(QTextStream &in, QTextStream &out, bool hideTyping, OnBadAnswer onBadAnswer,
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
        const QString answer = line(prompt, false).trimmed();
        if (answer.size() <= width)
            return answer;
        badAnswer(prompt, QStringLiteral("At most %1 characters, please.").arg(width));
    }
}

QString TerminalQuestions::password()
{
    const QString prompt = QStringLiteral("Password: ");
    for (;;) {
        const QString first = line(prompt, true);
        if (first.isEmpty()) {
            badAnswer(prompt, QStringLiteral("An empty password is not allowed."));
            continue;
        }
        if (line(QStringLiteral("Password again: "), true) == first)
            return first;
        badAnswer(prompt, QStringLiteral("The two passwords differ."), QStringLiteral(" Please type them again."));
    }
}

QString TerminalQuestions::line(const QString &prompt, bool secret)
{
    out << prompt;
    out.flush();
    QString answer;
    bool read;
    {
        HiddenTyping hidden(secret && hideTyping);
        read = in.readLineInto(&answer);
    }
    if (secret && hideTyping)
        out << "\n";  // the Enter typed was not shown either
    if (!read)
        throw AppError(AppError::DatabaseErrorNumber, source, cancelledText);
    return answer;
}

void TerminalQuestions::badAnswer(const QString &prompt, const QString &why, const QString &askAgainHint)
{
    if (onBadAnswer == OnBadAnswer::AskAgain) {
        out << why << askAgainHint << "\n";
        return;
    }
    QString question = prompt.trimmed();
    question.chop(question.endsWith(QLatin1Char(':')) ? 1 : 0);
    throw AppError(AppError::DatabaseErrorNumber, source,
                   QStringLiteral("%1: %2 Nothing was written.").arg(question, why));
}

}  // namespace inv
