#include "reports/frmOrderDetails.h"

#include "data/Databases.h"
#include "reports/ReportTexts.h"

#include <QFrame>
#include <QLineEdit>

using namespace reports;

frmOrderDetails::frmOrderDetails(QWidget *parent)
    : JobReportWindow({QStringLiteral("frmOrderDetails"),
                       QStringLiteral("Order Details"),
                       QStringLiteral("ORDER DETAILS"),
                       widgets::ReportPeriod::FromTo,
                       true,
                       {{QStringLiteral("ORDER DETAILS"), QStringLiteral("MY ORDER DETAILS"),
                         QStringLiteral("FULL ORDER DETAILS")}},
                       QPoint(0, 1)},
                      {QStringLiteral("VoucherID"), QStringLiteral("Date"),
                       QStringLiteral("O. No."), QStringLiteral("Customer"), QStringLiteral("Item"),
                       QStringLiteral("Remarks"), QStringLiteral("Colour"), QStringLiteral("Job"),
                       QStringLiteral("Qty"), QStringLiteral("Price"), QStringLiteral("Amount")},
                      {0, 93, 60, 133, 127, 100, 67, 93, 67, 100, 100}, parent)
{
    pagedList->setColumnAlignments({Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter,
                                    Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft,
                                    Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight});
    {
        using K = xlsx::ColumnKind;
        pagedList->setColumnKinds({K::Date, K::Code, K::Text, K::Text, K::Text, K::Text, K::Text,
                                   K::Number, K::Amount, K::Amount});
    }
    txtV2 = addTotal(QStringLiteral("Total Qty"));
    txtV3 = addTotal(QStringLiteral("Amount"));
    fraTotals->setObjectName(QStringLiteral("Frame1"));
    finishControls();
    Form_Load();
    m_totalsShown = totalsAllowed();
    fraTotals->setVisible(m_totalsShown);
}

JobReportWindow::Listing frmOrderDetails::readListing(db::Database &database,
                                                      const JobSearch &search) const
{
    const OrderDetails details = orderDetails(database, search);
    Listing l;
    l.ids.reserve(details.jobs.size());
    l.rows.reserve(details.jobs.size());
    qint64 previous = -1;
    for (const JobRow &j : std::as_const(details.jobs)) {
        const bool first = j.voucherId != previous;
        l.ids << j.voucherId;
        l.rows << QStringList{QString::number(j.voucherId),
                              first ? dayText(j.date) : QString(),
                              first ? j.vchNo : QString(),
                              first ? j.customer : QString(),
                              j.item,
                              j.remarks,
                              j.colour,
                              j.job,
                              j.qty.toFixed(),
                              j.price.toFixed(),
                              j.amount.toFixed()};
        previous = j.voucherId;
    }
    l.totals = {details.qty.toFixed(), details.amount.toFixed()};
    return l;
}

QList<QLineEdit *> frmOrderDetails::totalBoxes() const
{
    return {txtV2, txtV3};
}

QStringList frmOrderDetails::stagedColumns() const
{
    return {QStringLiteral("T1"),  QStringLiteral("T3"), QStringLiteral("T4"), QStringLiteral("T5"),
            QStringLiteral("T6"),  QStringLiteral("T7"), QStringLiteral("T8"), QStringLiteral("T9"),
            QStringLiteral("T10"), QStringLiteral("T11")};
}

QStringList frmOrderDetails::stagedTotalColumns() const
{
    return {QStringLiteral("T21"), QStringLiteral("T22")};
}
