/*
 * Words the question about restarting bill numbers and stores the options after a rights check.
 * Storing does not ask the question, so the caller has to.
 */
#include "admin/OptionsChecks.h"

#include "data/Lookups.h"
#include "data/ShopOptions.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

namespace admin {

QString billNumberRestartWarning(const data::ShopOptions &options)
{
    const QDate from = options.ResetBillNumbersFrom;
    // The year is ignored: 1 April of any year gives no warning, while 2 April 2025 gives one
    // showing 02-04-2025.
    if (!options.ResetBillNumbers || !from.isValid() || (from.month() == 4 && from.day() == 1))
        return QString();
    return QStringLiteral("Bill numbers will start again on %1, which is not 1 April: GST invoice "
                          "numbers must not repeat within a financial year. Save anyway?")
        .arg(from.toString(QStringLiteral("dd-MM-yyyy")));
}

void storeOptions(db::Database &database, const QString &position, const data::ShopOptions &options)
{
    db::Transaction tx(database);
    // A refusal thrown here leaves the save and the commit unreached.
    data::checkRight(database, position, data::rights::Options, data::rights::View);
    data::saveShopOptions(database, options);
    tx.commit();
}

} // namespace admin
