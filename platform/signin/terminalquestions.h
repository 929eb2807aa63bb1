#pragma once
// Questions asked on the terminal by the commands that run without a window
// (the site set-up, adding a user): each answer is one line of `in`, UTF-8
// text (an answer in another encoding is not taken, as an imported file in
// one is not). With `hideTyping` (`in` reads the terminal on standard input)
// a password is not shown as it is typed; tests and scripts give the answers
// as lines.

#include <QIODevice>
#include <QTextStream>

namespace inv {

// What a question does with an answer it cannot use: ask again (a person at
// the terminal), or end the command with nothing written.
enum class OnBadAnswer { AskAgain, Refuse };

class TerminalQuestions {
public:
    // `source` names the command in the errors thrown; `cancelledText` is
    // the error's text when the answers end before the last question.
    TerminalQuestions(QIODevice &in, QTextStream &out, bool hideTyping, OnBadAnswer onBadAnswer,
                      QString source, QString cancelledText);

    // A trimmed, non-blank answer of at most `width` characters.
    QString text(const QString &prompt, int width);
    // The same, a blank answer allowed.
    QString optionalText(const QString &prompt, int width);
    // One of `answers`, compared exactly after trimming; `why` says which
    // are taken.
    QString oneOf(const QString &prompt, const QStringList &answers, int width, const QString &why);
    // A password the program's rule takes (passwordFault), typed the same
    // twice; kept exactly as typed.
    QString password();

private:
    QString line(const QString &prompt, bool secret);
    // Says why an answer is not taken; throws AppError when refusing.
    void badAnswer(const QString &prompt, const QString &why, const QString &askAgainHint = {});

    QIODevice &in;
    QTextStream &out;
    bool hideTyping;
    OnBadAnswer onBadAnswer;
    QString source;
    QString cancelledText;
};

}  // namespace inv
