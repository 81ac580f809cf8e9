#pragma once

#include "platform/db/Database.h"
#include "support/BenchGstin.h"

#include <QDate>

#include <cmath>

// Sale bills of a busy shop for the returns, written straight into the company file: customers
// 1..`customers`, one in four registered (with a GST number) and one in three across the state
// ("7", the rest "27"); `bills` GST sale bills (keys 1..bills) spread evenly over `days` days
// from `from`, bill b to customer b % customers + 1, each of three tax lines of HSN 9988 at 5,
// 12 and 18 % (IGST across the state, else CGST and SGST), its voucher's total their sum.
// The caller holds the transaction.
inline void addGstCustomers(db::Database &d, int customers)
{
    for (int c = 1; c <= customers; ++c)
        d.execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName, OT21, OT23) "
                                 "VALUES (?, ?, ?, ?)"),
                  {c, QStringLiteral("Customer %1").arg(c),
                   c % 4 == 0
                       ? benchGstin(QStringLiteral("27ABCDE%1F1Z").arg(c, 4, 10, QLatin1Char('0')))
                       : QString(),
                   c % 3 == 0 ? QStringLiteral("7") : QStringLiteral("27")});
}

inline void addGstSaleBills(db::Database &d, int bills, int customers, const QDate &from, int days)
{
    const double rates[] = {5, 12, 18};
    for (int b = 1; b <= bills; ++b) {
        const int customer = b % customers + 1;
        const bool registered = customer % 4 == 0;
        const bool inter = customer % 3 == 0;
        const QDate date = from.addDays(qint64(b) * days / (bills + 1));
        const QString number = QStringLiteral("GST/24-25/%1").arg(b, 6, 10, QLatin1Char('0'));
        double total = 0, taxable[3], tax[3];
        for (int i = 0; i < 3; ++i) {
            taxable[i] = 100 + (b * 7 + i * 13) % 900;
            tax[i] = std::round(taxable[i] * rates[i]) / 100;
            total += taxable[i] + tax[i];
        }
        d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, "
                                 "EntryDate, PurchaseBillNo, TotalAmount, PartyID, TaxSystem) "
                                 "VALUES (?, 'Sale', ?, ?, ?, ?, ?, ?, 'GST')"),
                  {b, QString::number(b), date, date, number, total, customer});
        for (int i = 0; i < 3; ++i) {
            const double half = std::round(tax[i] * 50) / 100;
            d.execute(
                QStringLiteral(
                    "INSERT INTO VAT (VoucherID, TransactionType, Date, EntryDate, PartyID, "
                    "TaxableAmt, TaxationType, Region, InputTaxCredit, TaxSystem, HSNCode, "
                    "IGSTPercentage, IGSTAmount, CGSTPercentage, CGSTAmount, SGSTPercentage, "
                    "SGSTAmount, StateCode, GSTIN, TotalAmount, PurchaseBillNo) VALUES (?, "
                    "'Sale', ?, ?, ?, ?, 'Taxable', ?, ?, 'GST', '9988', ?, ?, ?, ?, ?, ?, ?, ?, "
                    "?, ?)"),
                {b, date, date, customer, taxable[i],
                 inter ? QStringLiteral("Central") : QStringLiteral("Local"),
                 registered ? QStringLiteral("Y") : QStringLiteral("N"), inter ? rates[i] : 0.0,
                 inter ? tax[i] : 0.0, inter ? 0.0 : rates[i] / 2, inter ? 0.0 : half,
                 inter ? 0.0 : rates[i] / 2, inter ? 0.0 : tax[i] - half,
                 inter ? QStringLiteral("7") : QStringLiteral("27"),
                 registered ? QStringLiteral("x") : QString(), total, number});
        }
    }
}

// Purchases from `suppliers` registered dealers (accounts after the customers, from
// `firstAccount`), `bills` bills (keys from `firstVoucher`) of two tax lines at 18 % in the
// state spread evenly over `days` days from `from`. The caller holds the transaction.
inline void addGstPurchaseBills(db::Database &d, int bills, qint64 firstVoucher, int suppliers,
                                qint64 firstAccount, const QDate &from, int days)
{
    for (int s = 0; s < suppliers; ++s)
        d.execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName, OT21, OT23) "
                                 "VALUES (?, ?, ?, '27')"),
                  {firstAccount + s, QStringLiteral("Supplier %1").arg(s + 1),
                   benchGstin(QStringLiteral("27AABCS%1M1Z").arg(s + 1, 4, 10, QLatin1Char('0')))});
    for (int b = 0; b < bills; ++b) {
        const qint64 id = firstVoucher + b;
        const qint64 supplier = firstAccount + b % suppliers;
        const QDate date = from.addDays(qint64(b) * days / (bills + 1));
        const QString number = QStringLiteral("P/%1").arg(b + 1);
        const double taxable[] = {1000.0 + b % 500, 250.0 + b % 90};
        double total = 0;
        for (const double t : taxable)
            total += t + 2 * std::round(t * 9) / 100;
        d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, "
                                 "EntryDate, PurchaseBillNo, TotalAmount, PartyID, TaxSystem) "
                                 "VALUES (?, 'Purchase', ?, ?, ?, ?, ?, ?, 'GST')"),
                  {id, QString::number(b + 1), date, date, number, total, supplier});
        for (const double t : taxable) {
            const double half = std::round(t * 9) / 100;
            d.execute(
                QStringLiteral(
                    "INSERT INTO VAT (VoucherID, TransactionType, Date, EntryDate, PartyID, "
                    "TaxableAmt, TaxationType, Region, InputTaxCredit, TaxSystem, HSNCode, "
                    "CGSTPercentage, CGSTAmount, SGSTPercentage, SGSTAmount, StateCode, GSTIN, "
                    "TotalAmount, PurchaseBillNo) VALUES (?, 'Purchase', ?, ?, ?, ?, 'Taxable', "
                    "'Local', 'Y', 'GST', '3402', 9, ?, 9, ?, '27', ?, ?, ?)"),
                {id, date, date, supplier, t, half, half,
                 benchGstin(QStringLiteral("27AABCS%1M1Z")
                                .arg(b % suppliers + 1, 4, 10, QLatin1Char('0'))),
                 total, number});
        }
    }
}
