#pragma once
// Prefix searches ("starts with") with the typed text bound as a value: a
// typed %, _ or \ stands for itself, never for a wildcard. Both engines take
// the same escape clause.
//
//   db.query("SELECT ... WHERE ItemName {ilike} ?" + inv::LikeEscape, {inv::LikePrefix(text)});
//   inv::LikePrefix("50%_A")  // "50\%\_A%"

#include <QString>

namespace inv {

inline const QString LikeEscape = QStringLiteral(" ESCAPE '\\' ");

inline QString LikePrefix(const QString &text)
{
    QString pattern;
    pattern.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern + QLatin1Char('%');
}

}  // namespace inv
