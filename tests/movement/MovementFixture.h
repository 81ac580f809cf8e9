#pragma once

#include "support/AppFixture.h"
#include "support/DialogScript.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace test {

// A company with three customers, two items (a shirt of 2 tags, a saree of 3) and orders
// written as the order form saves them: the Voucher row, one Transaction row per garment
// line with its piece counters, one Details row per line's job. The movement windows are
// registered and a clerk is signed in.
class MovementFixture : public AppFixture
{
protected:
    void SetUp() override;

    struct Line
    {
        qint64 transactionId;
        qint64 itemId; // 1 shirt, 2 saree
        double qty;
        double delivered = 0; // ON15
        double sent = 0;      // ON16
        double back = 0;      // ON17
    };
    // Writes an order, each line with its item's tags per piece as they stand (none for an
    // item not in the master), and returns its VoucherID.
    qint64 addOrder(qint64 id, const QString &vchNo, qint64 account, const QDate &date,
                    const QList<Line> &lines, const QString &type = QStringLiteral("Order Form"),
                    const QString &mark = QStringLiteral("Order"));
    void setOption(const QString &column, const QVariant &value);
    // ON15, ON16 and ON17 of a line, as plain numbers.
    QStringList counters(qint64 transactionId);
    // Every row of a table as text, for "nothing else changed".
    QStringList rowsOf(const QString &table);
};

} // namespace test
