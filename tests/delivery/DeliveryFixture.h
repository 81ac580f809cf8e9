#pragma once

#include "delivery/DeliveryStore.h"
#include "platform/db/Database.h"
#include "support/TestApp.h"

#include <QDate>
#include <QString>

#include <gtest/gtest.h>

// Readable amounts and tax lines in failure messages.
namespace data {
inline void PrintTo(const Money &m, std::ostream *os)
{
    *os << m.toText().toStdString();
}
} // namespace data
namespace delivery {
inline void PrintTo(const TaxRow &r, std::ostream *os)
{
    *os << "{" << r.hsn.toStdString() << " " << r.taxPercent.toText().toStdString()
        << "%: " << r.amount.toText().toStdString() << " / " << r.sgst.toText().toStdString()
        << " / " << r.cgst.toText().toStdString() << " / " << r.igst.toText().toStdString() << " / "
        << r.cess.toText().toStdString() << "}";
}
} // namespace delivery

namespace test {

// A company with customers, and orders written into the tables as the order form saves
// them: the Voucher row, one Transaction row per garment line, one Details row per job
// with its GST figures, the advance as a Tran row and the bill as a Ref row.
class DeliveryFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    db::Database &db();
    void exec(const QString &sql, const db::Params &params = {});
    QVariant scalar(const QString &sql, const db::Params &params = {});

    struct Job
    {
        QString name;
        QString hsn;
        double qty; // job quantity
        double rate;
        double discount; // amount
        double sgstRate;
        double cgstRate;
        double igstRate = 0;
        double cessRate = 0;
    };
    struct Line
    {
        qint64 transactionId;
        QString item;
        double qty;
        QList<Job> jobs;
        double sentToStore = 0; // ON16
        double broughtBack = 0; // ON17
    };
    // Writes an order; returns its VoucherID. The net amount is the sum of the jobs' net
    // amounts, the balance that less the advance.
    qint64 addOrder(qint64 id, const QString &vchNo, qint64 account, const QDate &date,
                    const QList<Line> &lines, double advance = 0,
                    const QString &type = delivery::OrderFormType);
    void setOption(const QString &column, const QVariant &value);

    // A delivery of whole balances of the given lines.
    delivery::DeliveryInput deliveryOf(qint64 orderId, const QList<qint64> &lines,
                                       const QString &received = {}, const QString &discount = {});

    TestApp app;
};

} // namespace test
