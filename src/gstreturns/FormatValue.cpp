/*
 * Formats one value by a picture, trying the empty picture, then date pictures, then the two
 * number pictures. A value that cannot be read the way its picture asks falls back to plainText,
 * so unexpected data stays visible instead of turning blank.
 */
#include "gstreturns/FormatValue.h"

#include "gstreturns/Amounts.h"
#include "platform/db/Recordset.h"

namespace gstreturns {

namespace {

// Fixed English names, so the text does not change with the system's language.
const char *const MonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool isDatePicture(const QString &p)
{
    return p.contains(QLatin1String("yyyy"));
}

QDate dateOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    case QMetaType::QString:
        return db::variantDate(value);
    default:
        return QDate();
    }
}

QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString formatDate(const QDate &d, const QString &picture)
{
    QString out;
    for (int i = 0; i < picture.size();) {
        // Each match consumes a whole token, so "Mmm" is not read again as "mm" from its second
        // letter. 5 April 2018 under "dd-Mmm-yyyy" gives "05-Apr-2018"; characters that start no
        // token are copied.
        const QStringView rest = QStringView(picture).mid(i);
        if (rest.startsWith(u"yyyy")) {
            out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            i += 4;
        } else if (rest.startsWith(u"Mmm")) {
            // Needs a valid date: month() of an invalid one is 0 and would index before the array.
            // FormatValue checks this first.
            out += QLatin1String(MonthNames[d.month() - 1]);
            i += 3;
        } else if (rest.startsWith(u"dd")) {
            out += two(d.day());
            i += 2;
        } else if (rest.startsWith(u"MM") || rest.startsWith(u"mm")) {
            out += two(d.month());
            i += 2;
        } else {
            out += picture.at(i);
            ++i;
        }
    }
    return out;
}

bool numberOf(const QVariant &value, double *number)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        *number = value.toDouble();
        return true;
    case QMetaType::QString:
        return readsAsNumber(value.toString().trimmed(), number);
    default:
        return false;
    }
}

} // namespace

QString FormatValue(const QVariant &value, const QString &picture)
{
    if (value.isNull() || !value.isValid())
        return QString();
    if (picture.isEmpty())
        return plainText(value);
    if (isDatePicture(picture)) {
        const QDate d = dateOf(value);
        return d.isValid() ? formatDate(d, picture) : plainText(value);
    }
    if (picture == QLatin1String("0.00") || picture == QLatin1String("#,##0.00")) {
        double number = 0;
        if (!numberOf(value, &number))
            return plainText(value);
        // The two number pictures differ only in the grouping flag; both round to paise in the
        // same way.
        return paiseText(toPaise(number, Rounding::HalfAwayFromZero),
                         picture == QLatin1String("#,##0.00"));
    }
    return plainText(value);
}

QString DateText(const QDate &date)
{
    return FormatValue(date, QStringLiteral("dd-MM-yyyy"));
}

} // namespace gstreturns
