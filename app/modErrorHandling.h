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

}  // namespace modErrorHandling
