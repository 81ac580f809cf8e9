#include "gstreturns/Classification.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

namespace gstreturns {

void ClassifyVatRows(db::Database &company)
{
    static const char *const statements[] = {
        "UPDATE VAT SET OT11 = NULL, OT12 = NULL",
        // Lines with input tax credit, of any document type.
        "UPDATE VAT SET OT11 = 'B2BL' WHERE InputTaxCredit = 'Y' AND TaxSystem = 'GST' "
        "AND Region = 'Local'",
        "UPDATE VAT SET OT11 = 'B2BC' WHERE InputTaxCredit = 'Y' AND TaxSystem = 'GST' "
        "AND Region = 'Central'",
        // Sales to consumers: large interstate bills, then the small ones.
        "UPDATE VAT SET OT11 = 'B2CL' WHERE TransactionType IN ('Sale') AND InputTaxCredit = 'N' "
        "AND Region = 'Central' AND TotalAmount > 250000 AND TaxSystem = 'GST'",
        "UPDATE VAT SET OT11 = 'B2CSL' WHERE TransactionType IN ('Sale') AND InputTaxCredit = 'N' "
        "AND Region = 'Local' AND TaxSystem = 'GST'",
        "UPDATE VAT SET OT11 = 'B2CSC' WHERE TransactionType IN ('Sale') AND InputTaxCredit = 'N' "
        "AND Region = 'Central' AND TotalAmount <= 250000 AND TaxSystem = 'GST'",
        // Every line of a voucher that carries a booklet number.
        "UPDATE VAT SET OT12 = 'Advance' WHERE VoucherID IN (SELECT VoucherID FROM Voucher "
        "WHERE BookletNo IS NOT NULL AND BookletNo <> '')",
        // Purchases from registered and unregistered dealers.
        "UPDATE VAT SET OT11 = 'PB2BL', OT12 = 'PB2BLITC' WHERE InputTaxCredit = 'Y' "
        "AND TaxSystem = 'GST' AND Region = 'Local' AND TransactionType IN ('Purchase') "
        "AND TaxationType <> 'Unregistered Dealer'",
        "UPDATE VAT SET OT11 = 'PB2BC', OT12 = 'PB2BCITC' WHERE InputTaxCredit = 'Y' "
        "AND TaxSystem = 'GST' AND Region = 'Central' AND TransactionType IN ('Purchase') "
        "AND TaxationType <> 'Unregistered Dealer'",
        "UPDATE VAT SET OT11 = 'B2C', OT12 = 'PB2CLNITC' WHERE InputTaxCredit = 'N' "
        "AND TaxSystem = 'GST' AND Region = 'Local' AND TransactionType IN ('Purchase') "
        "AND TaxationType <> 'Unregistered Dealer'",
        "UPDATE VAT SET OT11 = 'B2CC', OT12 = 'PB2CCNITC' WHERE InputTaxCredit = 'N' "
        "AND TaxSystem = 'GST' AND Region = 'Central' AND TransactionType IN ('Purchase') "
        "AND TaxationType <> 'Unregistered Dealer'",
        "UPDATE VAT SET OT11 = 'URD' WHERE TransactionType IN ('Purchase') AND PurchaseTypeID IN "
        "(SELECT PurchaseTypeID FROM PurchaseType WHERE Region = 'Local' "
        "AND TaxationType = 'Unregistered Dealer')",
        "UPDATE VAT SET OT11 = 'URDC' WHERE TransactionType IN ('Purchase') AND PurchaseTypeID IN "
        "(SELECT PurchaseTypeID FROM PurchaseType WHERE Region = 'Central' "
        "AND TaxationType = 'Unregistered Dealer')",
        "UPDATE VAT SET OT12 = 'URDITC' WHERE TransactionType IN ('Purchase') "
        "AND OT11 IN ('URD') AND InputTaxCredit = 'Y'",
        "UPDATE VAT SET OT12 = 'URDNITC' WHERE TransactionType IN ('Purchase') "
        "AND OT11 IN ('URD') AND InputTaxCredit = 'N'",
        "UPDATE VAT SET OT12 = 'URDCITC' WHERE TransactionType IN ('Purchase') "
        "AND OT11 IN ('URDC') AND InputTaxCredit = 'Y'",
        "UPDATE VAT SET OT12 = 'URDCNITC' WHERE TransactionType IN ('Purchase') "
        "AND OT11 IN ('URDC') AND InputTaxCredit = 'N'",
    };
    db::Transaction t(company);
    for (const char *sql : statements)
        company.execute(QString::fromLatin1(sql));
    t.commit();
}

double MrpValue(const QDate &, const QString &, const QString &)
{
    return 0;
}

} // namespace gstreturns
