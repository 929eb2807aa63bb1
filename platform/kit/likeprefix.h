#pragma once
// Every LIKE search binds the typed text through these: a typed %, _ or
// backslash stands for itself, never for a wildcard or an escape. The
// escape clause is always stated, as SQLite has no default escape character
// and PostgreSQL's is the backslash; both engines then find the same rows.
//
//   db.query("SELECT ... WHERE ItemName {ilike} ?" + inv::LikeEscape, {inv::LikePrefix(text)});
//   inv::LikePrefix("50%_A")    // "50\%\_A%"   starts with
//   inv::LikeContains("50%_A")  // "%50\%\_A%"  holds

#include <QString>

namespace inv {

inline const QString LikeEscape = QStringLiteral(" ESCAPE '\\' ");

// The text as a pattern that matches only itself.
inline QString LikeLiteral(const QString &text)
{
    QString pattern;
    pattern.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern;
}

inline QString LikePrefix(const QString &text) { return LikeLiteral(text) + QLatin1Char('%'); }

inline QString LikeContains(const QString &text) { return QLatin1Char('%') + LikeLiteral(text) + QLatin1Char('%'); }

}  // namespace inv
