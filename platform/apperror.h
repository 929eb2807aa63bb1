#pragma once
// The one error type the program raises: a number, a source and a
// description, as the screens show them.

#include <QString>
#include <exception>
#include <string>

namespace inv {

class AppError : public std::exception {
public:
    // Number used for failures reported by the database engine.
    static constexpr long DatabaseErrorNumber = -2147217900;

    AppError(long number, QString source, QString description)
        : num(number), src(std::move(source)), desc(std::move(description)),
          utf8(desc.toStdString()) {}

    long number() const { return num; }
    const QString &source() const { return src; }
    const QString &description() const { return desc; }
    const char *what() const noexcept override { return utf8.c_str(); }

private:
    long num;
    QString src;
    QString desc;
    std::string utf8;
};

}  // namespace inv
