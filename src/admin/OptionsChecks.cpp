#include "admin/OptionsChecks.h"

#include "data/ShopOptions.h"

namespace admin {

QString billNumberRestartWarning(const data::ShopOptions &options)
{
    const QDate from = options.ResetBillNumbersFrom;
    if (!options.ResetBillNumbers || !from.isValid() || (from.month() == 4 && from.day() == 1))
        return QString();
    return QStringLiteral("Bill numbers will start again on %1, which is not 1 April: GST invoice "
                          "numbers must not repeat within a financial year. Save anyway?")
        .arg(from.toString(QStringLiteral("dd-MM-yyyy")));
}

} // namespace admin
