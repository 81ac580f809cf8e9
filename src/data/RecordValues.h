#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QVariant>

// Reading and writing the typed fields of the one-row records (ShopOptions, CompanyRecord).
namespace data::record {

// A Null stays a null QString; an empty text is an empty, non-null one.
inline QString textOf(const QVariant &v)
{
    if (v.isNull())
        return QString();
    const QString t = db::variantText(v);
    return t.isNull() ? QStringLiteral("") : t;
}

// A box's text as a field: empty, never Null.
inline QString entered(const QString &s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

inline QVariant textValue(const QString &s)
{
    return s.isNull() ? QVariant() : QVariant(s);
}

} // namespace data::record
