#pragma once

#include "platform/db/Database.h"
#include "receipts/QuickReceiptStore.h"
#include "support/AppFixture.h" // readable QString failures
#include "support/TestApp.h"

#include <gtest/gtest.h>

// A company with its year 2024-25, two customers and orders written as the order save
// writes them: the voucher (TotalAmount = what is left after the advance), the advance
// posting and the "New Ref" bill in Ref.
class ReceiptsFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    // Signed in as a clerk, with the receipt windows registered and no others.
    void registerReceiptWindowsForClerk();

    db::Database &db();
    void exec(const QString &sql, const db::Params &params = {});
    // Returns the order's VoucherID (its bill's RefID).
    qint64 order(qint64 account, const QString &number, const QDate &date, double net,
                 double advance, const QString &type = QStringLiteral("Order Form"));
    receipts::QuickReceipt receipt(qint64 account, const QDate &date, double amount,
                                   double discount = 0,
                                   receipts::Book book = receipts::Book::Standard);
    // Saves a receipt spread over the customer's open bills as the grid spreads it.
    qint64 saveSpread(qint64 account, const QDate &date, double amount, double discount = 0,
                      receipts::Book book = receipts::Book::Standard);

    double bill(qint64 refId, receipts::Book book = receipts::Book::Standard);
    double customer(qint64 account, receipts::Book book = receipts::Book::Standard);
    int count(const QString &sql, const db::Params &params = {});

    test::TestApp app;
    qint64 asha = 1;
    qint64 ravi = 2;
};

QDate day(int month, int d);
