#pragma once

#include "support/AppFixture.h"

#include <QDate>
#include <QList>
#include <QPair>

// A company of May 2024 filled through the order road's own stores: orders saved as the
// order form saves them (a shirt and a saree washed at 100 a piece with 9 % SGST and CGST,
// the second book without tax), deliveries in parts with money and discount taken, receipts
// spread over the bills, and a receipt deleted again.
//
//   Asha Rao        opening 100 Dr.; orders 1 (05-01: 2 shirts, 1 saree, 354 less 54
//                   advance) and 3 (05-10: 1 saree, 118 less 18); order 1 delivered on
//                   05-05 (1 shirt, 100 received) and 05-06 (the rest, 50 received, 10
//                   discount); a receipt of 40 on 05-12.
//   Ravi & Sons 100%  opening 50 Cr.; order 2 (05-02: 3 shirts, 354); a receipt of 200 on
//                   05-08; one of 30 on 05-09, deleted.
//   Zoë D'Souza 🙂   order 4 (04-20: 1 shirt, 118); second book order 1 (05-02: 1 shirt,
//                   100) and a second-book receipt of 60 on 05-11.
//   Cash            an account of group 15.
class ReportsFixture : public test::AppFixture
{
protected:
    void SetUp() override;

    // Saves an order of (item, pieces) lines; returns its VoucherID.
    qint64 order(qint64 account, const QString &vchNo, const QDate &date,
                 const QList<QPair<qint64, int>> &lines, int advance,
                 const QString &type = QStringLiteral("Order Form"),
                 const QDate &deliveryDate = QDate());
    // Delivers pieces of the order's lines (by their place in the order) with a new bill.
    qint64 deliver(qint64 orderId, const QDate &date, const QList<QPair<int, int>> &pieces,
                   const QString &received, const QString &discount = QString());
    // A quick receipt spread over the customer's open bills; returns its VoucherID.
    qint64 receipt(qint64 account, const QDate &date, int amount, const QString &remark,
                   bool secondBook = false, int discount = 0);
    // The company above.
    void fillMay();

    static QDate may(int day) { return QDate(2024, 5, day); }

    qint64 asha = 1, ravi = 2, zoe = 3, cash = 4;
    qint64 shirt = 1, saree = 2, coat = 3;
    qint64 order1 = 0, order2 = 0, order3 = 0, order4 = 0, myOrder = 0;

private:
    int m_nextLine = 1;
};
