#pragma once
// One way for record classes to raise an application error.

#include "platform/apperror.h"

namespace modErrorHandling {

// The error code record classes raise.
constexpr long DataClassError = 9999;
// Application errors are numbered above this base (hexadecimal 80040000).
constexpr long ObjectErrorBase = -2147221504;

// The program keeps no table of error texts.
QString GetErrorText(long number);

// Raises `number` above the object-error base with the caller's source
// ("clsSupplier:LoadSupplier Method") and GetErrorText(number).
[[noreturn]] void RaiseAppError(long number, const QString &source);

// A save that failed raises DataClassError of `source`, as RaiseAppError, and
// the error carries the database's own text when the database refused it
// (`failure` of DatabaseErrorNumber), or every failure's text when
// `anyFailure`. The record shows nothing: the screen that saved shows
// RefusalText first, then the error.
[[noreturn]] void RaiseRefusedSave(const QString &source, const inv::AppError &failure, bool anyFailure = false);
// The text a refused save carries; empty for any other error.
QString RefusalText(const inv::AppError &error);

}  // namespace modErrorHandling
