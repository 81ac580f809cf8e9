#include "printing/AmountInWords.h"

#include "data/Money.h"
#include "platform/db/DbError.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace printing {

namespace {

// The spellings are the ones the shop's bills have always printed ("FOURTY").
const char *const Digits[] = {"",      "ONE ", "TWO ",   "THREE ", "FOUR ",
                              "FIVE ", "SIX ", "SEVEN ", "EIGHT ", "NINE "};
const char *const Tens[] = {"",       "",       "TWENTY ",  "THIRTY ", "FOURTY ",
                            "FIFTY ", "SIXTY ", "SEVENTY ", "EIGHTY ", "NINETY "};
const char *const Teens[] = {"TEN ",     "ELEVEN ",  "TWELVE ",    "THIRTEEN ", "FOURTEEN ",
                             "FIFTEEN ", "SIXTEEN ", "SEVENTEEN ", "EIGHTEEN ", "NINETEEN "};

int digitAt(const QString &s, int i)
{
    return s.at(i).unicode() - '0';
}

QString DigitWord(int digit)
{
    return QLatin1String(Digits[digit]);
}

QString TeenWord(int units)
{
    return QLatin1String(Teens[units]);
}

// The tens word; for 1 the teen word of the pair, and the pair is then complete.
QString TensWord(int tens, int units, bool &complete)
{
    complete = tens == 1;
    return complete ? TeenWord(units) : QLatin1String(Tens[tens]);
}

QString TwoDigitWords(const QString &pair)
{
    const int tens = digitAt(pair, 0), units = digitAt(pair, 1);
    if (tens == 0 && units == 0)
        return {};
    bool complete = false;
    QString words = TensWord(tens, units, complete);
    if (!complete)
        words += DigitWord(units);
    return words;
}

// Words of a whole number of rupees (digits only). Above nine digits the crores are
// counted in words of their own, so every amount names its true number.
QString rupeeWords(QString digits, bool allowAnd)
{
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    QString words;
    if (digits.size() > 9) {
        words = rupeeWords(digits.left(digits.size() - 7), allowAnd);
        if (!words.isEmpty())
            words += QStringLiteral("CRORE ");
        digits = digits.right(7);
    }
    const QString field = digits.rightJustified(9, QLatin1Char('0'));
    const auto group = [&words](const QString &w, const char *scale) {
        if (!w.isEmpty())
            words += w + QLatin1String(scale);
    };
    group(TwoDigitWords(field.mid(0, 2)), "CRORE ");
    group(TwoDigitWords(field.mid(2, 2)), "LAKH ");
    group(TwoDigitWords(field.mid(4, 2)), "THOUSAND ");
    group(DigitWord(digitAt(field, 6)), "HUNDRED ");
    const QString last = field.mid(7, 2);
    if (allowAnd && !words.isEmpty() && last != QLatin1String("00"))
        words += QStringLiteral("AND ");
    return words + TwoDigitWords(last);
}

struct Amount
{
    bool negative = false;
    QString rupees; // digits
    QString paise;  // two digits
};

// Adds one to a string of digits.
QString increment(QString digits)
{
    int i = int(digits.size()) - 1;
    while (i >= 0 && digits[i] == QLatin1Char('9'))
        digits[i--] = QLatin1Char('0');
    if (i < 0)
        digits.prepend(QLatin1Char('1'));
    else
        digits[i] = QChar(digits[i].unicode() + 1);
    return digits;
}

// Reads the decimal text exactly and rounds it to two places, halves to the even digit. The
// rupees stay a string of digits, so that amounts of any length are spelled; the paise are
// rounded by Money, whose carry adds a rupee.
bool readAmount(const QString &text, Amount &amount)
{
    static const QRegularExpression plain(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    auto m = plain.match(t);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) {
        // Other ways of writing a number (an exponent): through a double.
        bool ok = false;
        const double d = QLocale::c().toDouble(text.trimmed(), &ok);
        if (!ok || !std::isfinite(d))
            return false;
        m = plain.match(QString::number(d, 'f', 6));
        if (!m.hasMatch())
            return false;
    }
    amount.negative = m.captured(1) == QLatin1String("-");
    QString rupees = m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2);
    const data::Money paise =
        data::Money::fromText(QStringLiteral("0.") + m.captured(3)).rounded(2);
    QString fixed = paise.toFixed(); // "0.xx", or "1.00" when the paise carry
    if (fixed.startsWith(QLatin1Char('1')))
        rupees = increment(rupees);
    amount.rupees = rupees;
    amount.paise = fixed.right(2);
    return true;
}

} // namespace

QString AmountInWords(const QString &text)
{
    if (text.isEmpty())
        return {};
    Amount amount;
    if (!readAmount(text == QLatin1String(".") ? QStringLiteral("0.00") : text, amount))
        throw db::DbError(13, QStringLiteral("Type mismatch"));

    const QString paiseWords = TwoDigitWords(amount.paise);
    const QString rupees = rupeeWords(amount.rupees, paiseWords.isEmpty());
    QString words;
    if (!rupees.isEmpty() && paiseWords.isEmpty())
        words = rupees + QStringLiteral("ONLY");
    else if (rupees.isEmpty() && !paiseWords.isEmpty())
        words = QStringLiteral("PAISE: ") + paiseWords + QStringLiteral("ONLY");
    else if (!rupees.isEmpty())
        words = rupees + QStringLiteral("AND PAISE: ") + paiseWords + QStringLiteral("ONLY");
    if (amount.negative && !words.isEmpty())
        words.prepend(QStringLiteral("MINUS "));
    return words;
}

} // namespace printing
