/*
 * Checks and normalises the tax details a clerk types: GSTINs, HSN/SAC codes and GST rates. The
 * functions ending in Fault return the sentence to show, or an empty string when the value passes;
 * the two check functions throw such a sentence as a platform::Refusal. A typed GSTIN runs through
 * gstinAsStored() first and gstinFault() after, since the latter judges the text as it stands.
 * Rates are compared as whole units, not as doubles.
 */
#include "data/TaxCodes.h"

#include "platform/core/Refusal.h"

#include <QRegularExpression>

#include <cmath>

namespace data {

namespace {

// A character's position is its value, so the order must not change: gstinValueOf() searches this
// string and gstinCheckCharacter() indexes into it.
const QLatin1String GstinCharacters("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// A character's value in a GSTIN (0-35), or -1 for one a GSTIN does not hold.
int gstinValueOf(QChar c)
{
    return int(QString(GstinCharacters).indexOf(c));
}

// Needs at least two characters; gstinFault() has checked the length before it calls this. 01 and
// 38 pass, 00 and 39 do not.
bool gstinStateCode(const QString &gstin)
{
    if (!gstin.at(0).isDigit() || !gstin.at(1).isDigit())
        return false;
    const int state = gstin.left(2).toInt();
    return (state >= 1 && state <= 38) || state == 97 || state == 99;
}

// Both texts go into one arg() call, so a "%1" or "%2" inside a typed GSTIN is not itself
// replaced.
QString notAGstin(const QString &gstin, const QString &why)
{
    return QStringLiteral("%1 is not a GSTIN: %2").arg(gstin, why);
}

// The tool's shapes of a recipient's GSTIN: regular, UIN, TDS and non-resident.
bool gstinShapeTaken(const QString &gstin)
{
    static const QRegularExpression shapes(
        QStringLiteral("\\A(?:[0-9]{2}[A-Z]{5}[0-9]{4}[A-Z][1-9A-Z][Z1-9A-J][0-9A-Z]"
                       "|[0-9]{4}[A-Z]{3}[0-9]{5}[UO]N[0-9A-Z]"
                       "|[0-9]{2}[A-Z]{4}[0-9A-Z][0-9]{4}[A-Z][1-9A-Z]D[0-9A-Z]"
                       "|[0-9]{4}[A-Z]{3}[0-9]{5}NR[0-9A-Z])\\z"));
    return shapes.match(gstin).hasMatch();
}

// A rate in ten-thousandths of a per cent, so that 3.75 + 3.75 is 7.5.
qint64 rateUnits(double percent)
{
    return std::llround(percent * 10000);
}

// In the units of rateUnits(): 0.25 is 2500 and 28 is 280000. Keep this list in step with the
// wording in gstRatesTaken().
constexpr qint64 RatesTakenUnits[] = {1000,  2500,  10000,  15000,  30000,
                                      50000, 75000, 120000, 180000, 280000};

} // namespace

// "29 abcde1234 f1z5" becomes "29ABCDE1234F1Z5".
QString gstinAsStored(const QString &typed)
{
    QString stored;
    stored.reserve(typed.size());
    for (const QChar c : typed)
        if (!c.isSpace())
            stored.append(c.toUpper());
    return stored;
}

// Looks at fourteen characters at most, so gstinFault() can pass the whole GSTIN. For
// 29ABCDE1234F1Z the sum is 184; 184 % 36 is 4, and 36 - 4 = 32 is the position of W.
QChar gstinCheckCharacter(const QString &first14)
{
    int sum = 0;
    for (int i = 0; i < 14 && i < first14.size(); ++i) {
        // A character outside the set counts as 0 instead of -1; gstinFault() has already turned
        // such text away.
        const int product = std::max(0, gstinValueOf(first14.at(i))) * (i % 2 == 0 ? 1 : 2);
        // Z in an even place gives 35 * 2 = 70, which is 1 and 34 in base 36 and adds 35.
        sum += product / 36 + product % 36;
    }
    // The outer remainder turns 36 into 0 when the sum is already a multiple of 36; without it the
    // index would run past the last character.
    return GstinCharacters.at((36 - sum % 36) % 36);
}

// Removes blanks at the ends only; one inside the text stays, unlike in gstinAsStored().
QString gstinAsFiled(const QString &stored)
{
    return stored.trimmed().toUpper();
}

// The order matters: the length check makes the later at() calls valid, and the character check
// leaves the state code and check character only values they can work with.
QString gstinFault(const QString &gstin)
{
    if (gstin.size() != 15)
        return notAGstin(gstin, QStringLiteral("a GSTIN has 15 characters."));
    for (const QChar c : gstin)
        if (gstinValueOf(c) < 0)
            return notAGstin(gstin, QStringLiteral("a GSTIN has only digits and capital letters."));
    if (!gstinStateCode(gstin))
        return notAGstin(gstin, QStringLiteral("its first two digits should be a state code (01 "
                                               "to 38, 97 or 99)."));
    if (!gstinShapeTaken(gstin))
        return QStringLiteral("%1 is not a GSTIN the GST offline tool takes: its shape is none of "
                              "regular, UIN, TDS or non-resident.")
            .arg(gstin);
    const QChar check = gstinCheckCharacter(gstin);
    if (gstin.at(14) != check)
        return notAGstin(gstin, QStringLiteral("its check character should be %1.").arg(check));
    return QString();
}

void checkGstinChange(const QString &stored, const QString &typed)
{
    const QString gstin = gstinAsStored(typed);
    // Both sides are normalised before they are compared, so a stored GSTIN retyped with other
    // spacing or in small letters is no change.
    if (gstin.isEmpty() || gstin == gstinAsStored(stored))
        return;
    const QString fault = gstinFault(gstin);
    if (!fault.isEmpty())
        throw platform::Refusal(fault, QString(), platform::Severity::Exclamation);
}

QString gstRatesTaken()
{
    return QStringLiteral("0.1, 0.25, 1, 1.5, 3, 5, 7.5, 12, 18 and 28");
}

bool gstRateTaken(double percent)
{
    const qint64 units = rateUnits(percent);
    // Zero is tested apart because the table, like the text of gstRatesTaken(), leaves it out.
    if (units == 0)
        return true;
    for (const qint64 taken : RatesTakenUnits)
        if (units == taken)
            return true;
    return false;
}

// CGST 9 and SGST 9 are 90000 units each and together 18, which is taken; IGST may then be 0 or
// 18, while 12 is a fault.
QString jobRatesFault(double sgst, double cgst, double igst)
{
    const qint64 s = rateUnits(sgst), c = rateUnits(cgst), i = rateUnits(igst);
    if (s != c || !gstRateTaken(sgst + cgst))
        return QStringLiteral("CGST % and SGST % must be equal, and together 0 or one of the "
                              "rates the GST return takes: %1.")
            .arg(gstRatesTaken());
    if (i != 0 && i != s + c)
        return QStringLiteral("IGST % must be 0 or the sum of CGST % and SGST %, one of the rates "
                              "the GST return takes: %1.")
            .arg(gstRatesTaken());
    return QString();
}

bool hsnCodeFileable(const QString &code)
{
    if (code.size() != 4 && code.size() != 6 && code.size() != 8)
        return false;
    // Compares with '0' and '9' directly because QChar::isDigit() would also accept the digits of
    // other scripts.
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The code is not trimmed, so "1234 " counts five characters and is refused.
void checkHsnCode(const QString &code, const QString &caption)
{
    if (code.isEmpty() || hsnCodeFileable(code))
        return;
    throw platform::Refusal(
        QStringLiteral("%1 is not an HSN or SAC code: %2 must have 4, 6 or 8 digits.")
            .arg(code, caption),
        QString(), platform::Severity::Exclamation);
}

} // namespace data
