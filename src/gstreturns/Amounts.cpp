#include "gstreturns/Amounts.h"

#include "platform/db/Recordset.h"

#include <QRegularExpression>

#include <cmath>

namespace gstreturns {

qint64 toMicros(double value)
{
    return std::llround(value * 1e6);
}

qint64 toPaise(double value, Rounding rounding)
{
    const qint64 micros = toMicros(value);
    const qint64 unit = 10000; // millionths in a paisa
    qint64 whole = micros / unit;
    const qint64 rest = micros % unit; // same sign as micros
    const qint64 twice = 2 * (rest < 0 ? -rest : rest);
    const int sign = micros < 0 ? -1 : 1;
    if (twice > unit)
        whole += sign;
    else if (twice == unit) {
        if (rounding == Rounding::HalfAwayFromZero || (whole % 2) != 0)
            whole += sign;
    }
    return whole;
}

QString paiseText(qint64 paise, bool grouped)
{
    const bool negative = paise < 0;
    const quint64 magnitude = negative ? quint64(-paise) : quint64(paise);
    QString whole = QString::number(magnitude / 100);
    if (grouped) {
        for (int i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));
    }
    const QString cents = QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return (negative ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') + cents;
}

QString plainNumber(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        text = QString::number(value, 'f', 6);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

QString plainText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return plainNumber(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    default:
        return db::variantText(value);
    }
}

bool readsAsNumber(const QString &text, double *value)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!number.match(text).hasMatch())
        return false;
    if (value)
        *value = text.toDouble();
    return true;
}

} // namespace gstreturns
