/*
 * Pairs values of the company's row with numbered heading names, stopping with an error before any
 * pair is built when there is no row.
 */
#include "delivery/ListOutput.h"

#include "data/Databases.h"
#include "data/Lookups.h"

namespace delivery {

QList<QPair<QString, QVariant>> companyColumns()
{
    const db::Recordset shop = data::CompanyRow();
    if (shop.isEmpty())
        throw db::DbError(db::err::NoCurrentRecord,
                          QStringLiteral("No current record. (The company's row was not found.)"));
    // The shop's GST number is kept in GSTNo.
    const char *columns[] = {"CompanyName", "Address", "Address2", "City", "Phone",
                             "Mobile",      "Email",   "GSTNo",    "CSTNo"};
    QList<QPair<QString, QVariant>> out;
    // Position alone sets the name, so index 7, GSTNo, becomes C8; reordering the array shifts the
    // headings, and the bound must match its length.
    for (int c = 0; c < 9; ++c)
        out << qMakePair(QStringLiteral("C%1").arg(c + 1), shop.value(QLatin1String(columns[c])));
    return out;
}

} // namespace delivery
