#pragma once
// The end of a command-line command (site set-up, users, imports): its
// work says on `out` what it did and the exit code is 0; a failure says its
// reason there instead and the exit code is 1.

#include "platform/apperror.h"

#include <QTextStream>

namespace inv {

template <typename Work>
int answerCommand(QTextStream &out, Work &&work)
{
    int exitCode = 0;
    try {
        work();
    } catch (const AppError &e) {
        out << e.description() << "\n";
        exitCode = 1;
    }
    out.flush();
    return exitCode;
}

}  // namespace inv
