#pragma once

#include <QString>

struct sqlite3;

// Letter case for every script, in the engine and in our code alike. Names are matched
// regardless of case ("chloë" finds "CHLOË"), so the engine's NOCASE collation and its LIKE
// fold every letter with Unicode's simple case folding, not A-Z only. For ASCII text both
// order exactly as the engine's own did, so indexes over ASCII names stay valid; an index
// built before over other letters is rebuilt once (REINDEX NOCASE).
namespace db {

// Replaces NOCASE and like() on the connection.
void registerTextFolding(sqlite3 *connection);

// The collation's order: < 0, 0 or > 0.
int compareFolded(const QString &a, const QString &b);

} // namespace db
