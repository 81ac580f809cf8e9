#pragma once

#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Upgrade.h"
#include "platform/db/Transaction.h"

#include "support/BenchCompany.h"

#include <QDate>

// A busy company: 2,000 customers, 100,000 orders (or as many as asked) and half as many
// receipts spread over a year, second-book ones among them, with the advance of each order
// posted as an order line as the order forms do. Orders carry no customer name, as the order
// forms save them. Left open.
struct BusyCompany : BenchCompany
{
    static constexpr int Customers = 2000;
    static constexpr int DefaultOrders = 100000;
    static inline const QDate FirstDay{2024, 4, 1};

    explicit BusyCompany(int orders = DefaultOrders) : Orders(orders)
    {
        data::OpenCompanyDatabase();
        data::UpgradeCompanyDatabase();
        db::Database &d = data::CompanyDb();
        db::Transaction tx(d);
        for (int c = 1; c <= Customers; ++c)
            d.execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName, OpBal, DC) "
                                     "VALUES (?, ?, ?, ?)"),
                      {c, QStringLiteral("Customer %1").arg(c), c % 7 * 10.0,
                       c % 2 ? QStringLiteral("D") : QStringLiteral("C")});
        qint64 id = 0;
        for (int i = 0; i < Orders; ++i) {
            const qint64 customer = i % Customers + 1;
            const QDate date = FirstDay.addDays(i * 365 / Orders);
            const QString type =
                i % 10 == 0 ? QStringLiteral("My Order") : QStringLiteral("Order Form");
            ++id;
            d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Date, "
                                     "AccountID, TotalAmount) VALUES (?, ?, ?, ?, ?)"),
                      {id, type, date, customer, 150.0 + i % 300});
            d.execute(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, "
                                     "Amount, DC) VALUES (?, ?, ?, ?, ?, 'D')"),
                      {id, date, type, customer, 50.0});
            if (i % 2 == 1) {
                const QString receipt =
                    i % 20 == 1 ? QStringLiteral("My Receipt") : QStringLiteral("Receipt");
                ++id;
                d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Date, "
                                         "AccountID, AccountName, TotalAmount) "
                                         "VALUES (?, ?, ?, ?, 'x', ?)"),
                          {id, receipt, date, customer, 100.0});
                d.execute(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, "
                                         "Amount, DC) VALUES (?, ?, ?, ?, ?, 'C')"),
                          {id, date, receipt, customer, 100.0});
            }
        }
        tx.commit();
    }

    const int Orders;
};
