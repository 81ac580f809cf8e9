/*
 * Gives an SQLite connection a NOCASE collation and a LIKE that ignore case beyond ASCII. Both
 * read UTF-8 one code point at a time through next() and compare the results of fold().
 * registerTextFolding() replaces the built-in versions for one connection, so connections that
 * share an index ordered by NOCASE all need it, or they would disagree about the index's order.
 * compareFolded() gives the same order to strings in memory.
 */
#include "platform/db/TextFolding.h"

#include <QChar>

#include <sqlite3.h>

namespace db {

namespace {

// Reads one code point of UTF-8 text and moves on. A byte that starts no valid sequence
// stands for itself, so any bytes still order the same way every time.
char32_t next(const unsigned char *&p, const unsigned char *end)
{
    const unsigned char c = *p++;
    if (c < 0x80)
        return c;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // A sequence cut off by the end yields its lead byte alone; p has moved past just that byte,
    // so the next call reads the one after it.
    if (more == 0 || end - p < more)
        return c;
    // The mask keeps the lead byte's payload: for C3 A9, more is 1 and C3 & 1F is 3, then 3 << 6 |
    // 29 (hex) gives E9, which is "é".
    char32_t cp = c & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return c;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += more;
    return cp;
}

char32_t fold(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    // One code point folds to one code point, so "ß" does not match "ss".
    return QChar::toCaseFolded(c);
}

int compareUtf8(const unsigned char *a, int na, const unsigned char *b, int nb)
{
    const unsigned char *ea = a + na, *eb = b + nb;
    while (a < ea && b < eb) {
        // Plain ASCII, the usual case, without decoding.
        if (*a < 0x80 && *b < 0x80) {
            const char32_t x = fold(*a++), y = fold(*b++);
            if (x != y)
                return x < y ? -1 : 1;
            continue;
        }
        const char32_t x = fold(next(a, ea)), y = fold(next(b, eb));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With equal beginnings the text that has characters left sorts last: "ab" against "ABC" gives
    // 0 - 1 = -1.
    return (a < ea) - (b < eb);
}

int collate(void *, int na, const void *a, int nb, const void *b)
{
    return compareUtf8(static_cast<const unsigned char *>(a), na,
                       static_cast<const unsigned char *>(b), nb);
}

// LIKE over code points: "%" any run, "_" one character, the escape character takes the
// next one literally; letters compare folded.
bool like(const unsigned char *p, const unsigned char *pe, const unsigned char *s,
          const unsigned char *se, char32_t escape)
{
    while (p < pe) {
        const char32_t c = next(p, pe);
        if (c == '%' && escape != '%') {
            // Each "_" in the run uses up one character now: for "%_b" and "ab" it takes the "a",
            // and "b" is left to match "b".
            while (p < pe) { // runs of "%" and "_" in a row
                const unsigned char *q = p;
                const char32_t d = next(q, pe);
                if (d == '%' && escape != '%') {
                    p = q;
                } else if (d == '_' && escape != '_') {
                    if (s >= se)
                        return false;
                    next(s, se);
                    p = q;
                } else {
                    break;
                }
            }
            if (p >= pe)
                return true;
            // The rest of the pattern is tried at each later character: for "a%c" and "abc" it
            // fails at "bc" and matches at "c".
            for (const unsigned char *t = s; t <= se;) {
                if (like(p, pe, t, se, escape))
                    return true;
                if (t == se)
                    break;
                next(t, se);
            }
            return false;
        }
        if (s >= se)
            return false;
        const char32_t have = next(s, se);
        if (c == '_' && escape != '_')
            continue;
        char32_t want = c;
        // 0 means that no escape was given, so a zero character in the pattern must not act as
        // one.
        if (c == escape && escape != 0) {
            if (p >= pe)
                return false;
            want = next(p, pe);
        }
        if (fold(want) != fold(have))
            return false;
    }
    return s >= se;
}

void likeFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return; // Null
    char32_t escape = 0;
    if (argc == 3) {
        const auto *e = sqlite3_value_text(argv[2]);
        const int n = sqlite3_value_bytes(argv[2]);
        const unsigned char *end = e + n;
        if (n > 0)
            escape = next(e, end);
        // After one code point e must have reached the end. Empty text needs its own test, because
        // there e equals end from the start.
        if (n == 0 || e != end) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    // SQLite passes the pattern first: X LIKE Y arrives as like(Y, X).
    const auto *pattern = sqlite3_value_text(argv[0]);
    const int np = sqlite3_value_bytes(argv[0]);
    const auto *text = sqlite3_value_text(argv[1]);
    const int nt = sqlite3_value_bytes(argv[1]);
    sqlite3_result_int(context, like(pattern, pattern + np, text, text + nt, escape));
}

} // namespace

void registerTextFolding(sqlite3 *connection)
{
    sqlite3_create_collation_v2(connection, "NOCASE", SQLITE_UTF8, nullptr, collate, nullptr);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // SQLite tells functions apart by argument count too, so the form with ESCAPE needs its own
    // entry.
    sqlite3_create_function_v2(connection, "like", 2, flags, nullptr, likeFunction, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(connection, "like", 3, flags, nullptr, likeFunction, nullptr,
                               nullptr, nullptr);
}

int compareFolded(const QString &a, const QString &b)
{
    // Going through UTF-8 orders by code point; UTF-16 units would put characters beyond U+FFFF
    // before some below it.
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    return compareUtf8(reinterpret_cast<const unsigned char *>(x.constData()), int(x.size()),
                       reinterpret_cast<const unsigned char *>(y.constData()), int(y.size()));
}

} // namespace db
