#pragma once
// The one error type the program raises: a number, a source and a
// description, as the screens show them. Database failures also carry a
// kind, taken from the engine's own error code, so a caller can tell a
// duplicate key or a lost connection from any other failure:
//
//   try { ... } catch (const inv::AppError &e) {
//       if (e.kind() == inv::ErrorKind::UniqueViolation) ...
//       showMessage(e.description());  // the database's own text
//   }

#include <QString>
#include <exception>
#include <string>

namespace inv {

enum class ErrorKind {
    Other,                 // any other failure, and every error that is not the database's
    UniqueViolation,       // a primary key or unique constraint refused the row
    SerializationFailure,  // the engine could not serialise two transactions
    Deadlock,              // two transactions waited for each other
    LockTimeout,           // a lock was not granted in time (SQLite: database busy)
    ConnectionLost,        // the server ended the session or cannot be reached
    OutcomeUnknown,        // the answer to a COMMIT was lost and whether it committed cannot be told
};

// Kinds after which the whole unit of work may be run again from the top.
constexpr bool isRetryable(ErrorKind kind)
{
    return kind == ErrorKind::UniqueViolation || kind == ErrorKind::SerializationFailure
           || kind == ErrorKind::Deadlock || kind == ErrorKind::LockTimeout
           || kind == ErrorKind::ConnectionLost;
}

class AppError : public std::exception {
public:
    // Number used for failures reported by the database engine.
    static constexpr long DatabaseErrorNumber = -2147217900;

    AppError(long number, QString source, QString description, ErrorKind kind = ErrorKind::Other)
        : num(number), src(std::move(source)), desc(std::move(description)), knd(kind),
          utf8(desc.toStdString()) {}

    long number() const { return num; }
    const QString &source() const { return src; }
    const QString &description() const { return desc; }
    ErrorKind kind() const { return knd; }
    bool isRetryable() const { return inv::isRetryable(knd); }
    const char *what() const noexcept override { return utf8.c_str(); }

private:
    long num;
    QString src;
    QString desc;
    ErrorKind knd;
    std::string utf8;
};

}  // namespace inv
