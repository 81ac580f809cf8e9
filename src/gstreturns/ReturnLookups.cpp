#include "gstreturns/ReturnLookups.h"

#include "data/Databases.h"

#include <QHash>

namespace gstreturns {

QString StripSpecialChars(const QString &text)
{
    static const QString removed = QStringLiteral("`~!@#$%^&*()_\\/,;:'[]|{}- ");
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!removed.contains(c))
            out += c;
    }
    return out;
}

namespace {

const QHash<QString, QString> &stateNames()
{
    static const QHash<QString, QString> names = [] {
        const char *const table[][2] = {{"01", "Jammu & Kashmir"},
                                        {"02", "Himachal Pradesh"},
                                        {"03", "Punjab"},
                                        {"04", "Chandigarh"},
                                        {"05", "Uttarakhand"},
                                        {"06", "Haryana"},
                                        {"07", "Delhi"},
                                        {"08", "Rajasthan"},
                                        {"09", "Uttar Pradesh"},
                                        {"10", "Bihar"},
                                        {"11", "Sikkim"},
                                        {"12", "Arunachal Pradesh"},
                                        {"13", "Nagaland"},
                                        {"14", "Manipur"},
                                        {"15", "Mizoram"},
                                        {"16", "Tripura"},
                                        {"17", "Meghalaya"},
                                        {"18", "Assam"},
                                        {"19", "West Bengal"},
                                        {"20", "Jharkhand"},
                                        {"21", "Odisha"},
                                        {"22", "Chhattisgarh"},
                                        {"23", "Madhya Pradesh"},
                                        {"24", "Gujarat"},
                                        {"25", "Daman & Diu"},
                                        {"26", "Dadra & Nagar Haveli"},
                                        {"27", "Maharashtra"},
                                        {"29", "Karnataka"},
                                        {"30", "Goa"},
                                        {"31", "Lakshdweep"},
                                        {"32", "Kerala"},
                                        {"33", "Tamil Nadu"},
                                        {"34", "Pondicherry"},
                                        {"35", "Andaman & Nicobar Islands"},
                                        {"36", "Telengana"},
                                        {"37", "Andhra Pradesh"},
                                        {"97", "Other Territory"}};
        QHash<QString, QString> h;
        for (const auto &row : table)
            h.insert(QLatin1String(row[0]),
                     QLatin1String(row[0]) + QLatin1Char('-') + QLatin1String(row[1]));
        return h;
    }();
    return names;
}

QVariant fieldOf(const char *table, const char *key, const QVariant &id, const QString &column,
                 bool noValue)
{
    const QVariant empty = noValue ? QVariant() : QVariant(QString());
    if (id.isNull() || !id.isValid() || (noValue && id.toLongLong() == 0))
        return empty;
    const db::Recordset rs = data::CompanyDb().query(
        QStringLiteral("SELECT %1 AS a FROM %2 WHERE %3 = ?")
            .arg(db::quoteName(column), QLatin1String(table), QLatin1String(key)),
        {id});
    if (rs.isEmpty())
        return empty;
    const QVariant v = rs.value(0);
    return v.isNull() ? QVariant(QString()) : v;
}

} // namespace

QString twoDigitStateCode(const QString &code)
{
    if (code.size() == 1 && code.at(0) >= QLatin1Char('1') && code.at(0) <= QLatin1Char('9'))
        return QLatin1Char('0') + code;
    return code;
}

QString StateNameFromCode(const QString &code)
{
    return stateNames().value(twoDigitStateCode(code));
}

QVariant PurchaseTypeField(const QVariant &purchaseTypeId, const QString &column)
{
    return fieldOf("PurchaseType", "PurchaseTypeID", purchaseTypeId, column, false);
}

QVariant SaleTypeField(const QVariant &saleTypeId, const QString &column)
{
    return fieldOf("SaleType", "SaleTypeID", saleTypeId, column, false);
}

QVariant ItemField(const QVariant &itemId, const QString &column)
{
    return fieldOf("Items", "ItemID", itemId, column, true);
}

QVariant VatSlabField(const QVariant &vatSlabId, const QString &column)
{
    return fieldOf("VATSlab", "VATSlabID", vatSlabId, column, true);
}

QString SeriesRange(db::Database &company, const QDate &from, const QDate &to, const QString &type,
                    SeriesEnd end, const QString &extraCondition, const db::Params &extraParams)
{
    db::Params params{type, from, to.addDays(1)};
    params += extraParams;
    const db::Recordset rs = company.query(
        QStringLiteral("SELECT PurchaseBillNo, VchNo FROM Voucher WHERE TransactionType = ? "
                       "AND EntryDate >= ? AND EntryDate < ?") +
            extraCondition + QStringLiteral(" ORDER BY VchNo, VoucherID"),
        params);
    if (rs.isEmpty())
        return QString();
    auto billNo = [&](int row) {
        const QVariant bill = rs.at(row, QStringLiteral("PurchaseBillNo"));
        return db::variantText(bill.isNull() ? rs.at(row, QStringLiteral("VchNo")) : bill);
    };
    const QString first = billNo(0), last = billNo(rs.recordCount() - 1);
    switch (end) {
    case SeriesEnd::First:
        return first;
    case SeriesEnd::Last:
        return last;
    case SeriesEnd::Range:
        break;
    }
    return first + QStringLiteral(" To ") + last;
}

void ShowVoucher(qint64) {}

double exportedRate(double igst, double cgst, double sgst)
{
    return igst != 0 ? igst : cgst + sgst;
}

} // namespace gstreturns
