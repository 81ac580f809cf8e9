#include "gstreturns/Classification.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

namespace gstreturns {

namespace {

// The class rules in their defining order: a later rule overwrites what an earlier one
// wrote. Each sets OT11, OT12 or both on the lines its condition matches.
struct Rule
{
    const char *ot11;
    const char *ot12;
    QString condition;
};

const QString LocalUrdType = QStringLiteral(
    "TransactionType IN ('Purchase') AND PurchaseTypeID IN (SELECT PurchaseTypeID FROM "
    "PurchaseType WHERE Region = 'Local' AND TaxationType = 'Unregistered Dealer')");
const QString CentralUrdType = QStringLiteral(
    "TransactionType IN ('Purchase') AND PurchaseTypeID IN (SELECT PurchaseTypeID FROM "
    "PurchaseType WHERE Region = 'Central' AND TaxationType = 'Unregistered Dealer')");

QVector<Rule> rules()
{
    // After the two unregistered-dealer rules, OT11 is "URDC" exactly where the central
    // rule matched, and "URD" where only the local one did.
    const QString urdc = QLatin1Char('(') + CentralUrdType + QLatin1Char(')');
    const QString urd = QStringLiteral("(%1) AND NOT (%2)").arg(LocalUrdType, CentralUrdType);
    const QString purchase =
        QStringLiteral("TaxSystem = 'GST' AND TransactionType IN ('Purchase') AND "
                       "TaxationType <> 'Unregistered Dealer' AND ");
    return {
        // Lines with input tax credit, of any document type.
        {"B2BL", nullptr,
         QStringLiteral("InputTaxCredit = 'Y' AND TaxSystem = 'GST' AND Region = 'Local'")},
        {"B2BC", nullptr,
         QStringLiteral("InputTaxCredit = 'Y' AND TaxSystem = 'GST' AND Region = 'Central'")},
        // Sales to consumers: large interstate bills, local ones, small interstate ones.
        {"B2CL", nullptr,
         QStringLiteral("TransactionType IN ('Sale') AND InputTaxCredit = 'N' AND Region = "
                        "'Central' AND TotalAmount > 250000 AND TaxSystem = 'GST'")},
        {"B2CSL", nullptr,
         QStringLiteral("TransactionType IN ('Sale') AND InputTaxCredit = 'N' AND Region = "
                        "'Local' AND TaxSystem = 'GST'")},
        {"B2CSC", nullptr,
         QStringLiteral("TransactionType IN ('Sale') AND InputTaxCredit = 'N' AND Region = "
                        "'Central' AND TotalAmount <= 250000 AND TaxSystem = 'GST'")},
        // Every line of a voucher that carries a booklet number.
        {nullptr, "Advance",
         QStringLiteral("VoucherID IN (SELECT VoucherID FROM Voucher WHERE BookletNo IS NOT "
                        "NULL AND BookletNo <> '')")},
        // Purchases from registered dealers, then from unregistered ones.
        {"PB2BL", "PB2BLITC",
         purchase + QStringLiteral("InputTaxCredit = 'Y' AND Region = 'Local'")},
        {"PB2BC", "PB2BCITC",
         purchase + QStringLiteral("InputTaxCredit = 'Y' AND Region = 'Central'")},
        {"B2C", "PB2CLNITC",
         purchase + QStringLiteral("InputTaxCredit = 'N' AND Region = 'Local'")},
        {"B2CC", "PB2CCNITC",
         purchase + QStringLiteral("InputTaxCredit = 'N' AND Region = 'Central'")},
        {"URD", nullptr, LocalUrdType},
        {"URDC", nullptr, CentralUrdType},
        {nullptr, "URDITC", urd + QStringLiteral(" AND InputTaxCredit = 'Y'")},
        {nullptr, "URDNITC", urd + QStringLiteral(" AND InputTaxCredit = 'N'")},
        {nullptr, "URDCITC", urdc + QStringLiteral(" AND InputTaxCredit = 'Y'")},
        {nullptr, "URDCNITC", urdc + QStringLiteral(" AND InputTaxCredit = 'N'")},
    };
}

// The value a column ends with: that of the last rule that matches, or Null when none
// does (so a line that no longer matches keeps no class of an earlier run).
QString finalValue(const QVector<Rule> &list, bool first)
{
    QString sql = QStringLiteral("CASE");
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        const char *value = first ? it->ot11 : it->ot12;
        if (value)
            sql += QStringLiteral(" WHEN %1 THEN '%2'").arg(it->condition, QLatin1String(value));
    }
    return sql + QStringLiteral(" ELSE NULL END");
}

} // namespace

void ClassifyVatRows(db::Database &company)
{
    // One pass computes what the rules, applied one after another over cleared columns,
    // leave in each line; only lines whose class changes are written.
    static const QString statement = [] {
        const QVector<Rule> list = rules();
        const QString ot11 = finalValue(list, true), ot12 = finalValue(list, false);
        return QStringLiteral("UPDATE VAT SET OT11 = %1, OT12 = %2 WHERE OT11 IS NOT %1 OR "
                              "OT12 IS NOT %2")
            .arg(ot11, ot12);
    }();
    db::Transaction t(company);
    company.execute(statement);
    t.commit();
}

double MrpValue(const QDate &, const QString &, const QString &)
{
    return 0;
}

} // namespace gstreturns
