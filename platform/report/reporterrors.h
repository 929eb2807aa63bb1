#pragma once
// Error numbers the report engine raises (AppError::number).

namespace inv::report {

constexpr long FileNotFoundNumber = 53;            // no template under the name asked for
constexpr long InvalidArgumentNumber = 5;          // "Invalid procedure call or argument"
constexpr long SubscriptOutOfRangeNumber = 9;      // a value read beyond the caller's list
constexpr long NoObjectNumber = 91;                // no current report
constexpr long TemplateErrorNumber = 20500;        // a fault in a template file
constexpr long ParameterErrorNumber = 20501;       // a value that does not fit its parameter field
constexpr long MissingSubreportNumber = 20502;     // no sub-report of that name
constexpr long PrintErrorNumber = 20503;           // printing or exporting failed

}  // namespace inv::report
