#include "data/TaxCodes.h"

#include "platform/core/Refusal.h"

namespace data {

namespace {

const QLatin1String GstinCharacters("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// A character's value in a GSTIN (0-35), or -1 for one a GSTIN does not hold.
int gstinValueOf(QChar c)
{
    return int(QString(GstinCharacters).indexOf(c));
}

bool gstinStateCode(const QString &gstin)
{
    if (!gstin.at(0).isDigit() || !gstin.at(1).isDigit())
        return false;
    const int state = gstin.left(2).toInt();
    return (state >= 1 && state <= 38) || state == 97 || state == 99;
}

QString notAGstin(const QString &gstin, const QString &why)
{
    return QStringLiteral("%1 is not a GSTIN: %2").arg(gstin, why);
}

} // namespace

QString gstinAsStored(const QString &typed)
{
    QString stored;
    stored.reserve(typed.size());
    for (const QChar c : typed)
        if (!c.isSpace())
            stored.append(c.toUpper());
    return stored;
}

QChar gstinCheckCharacter(const QString &first14)
{
    int sum = 0;
    for (int i = 0; i < 14 && i < first14.size(); ++i) {
        const int product = std::max(0, gstinValueOf(first14.at(i))) * (i % 2 == 0 ? 1 : 2);
        sum += product / 36 + product % 36;
    }
    return GstinCharacters.at((36 - sum % 36) % 36);
}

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
    const QChar check = gstinCheckCharacter(gstin);
    if (gstin.at(14) != check)
        return notAGstin(gstin, QStringLiteral("its check character should be %1.").arg(check));
    return QString();
}

void checkGstinChange(const QString &stored, const QString &typed)
{
    const QString gstin = gstinAsStored(typed);
    if (gstin.isEmpty() || gstin == gstinAsStored(stored))
        return;
    const QString fault = gstinFault(gstin);
    if (!fault.isEmpty())
        throw platform::Refusal(fault, QString(), platform::Severity::Exclamation);
}

bool hsnCodeFileable(const QString &code)
{
    if (code.size() != 4 && code.size() != 6 && code.size() != 8)
        return false;
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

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
