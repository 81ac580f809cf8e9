/*
 * Sets up a report window with one row per job and supplies the parts that JobReportWindow asks of
 * it. readListing reads the orders once and returns a Listing whose row ids, cell texts, text
 * lengths and totals all come from that one result. Column numbers 0 to 10 bind the code together:
 * the constructor's headings, the two switches in readListing and the staging names keep the same
 * order. The two totals likewise stand quantity before amount in the boxes, the texts and the
 * staging names.
 */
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
        // Ten kinds for eleven columns: the zero-width VoucherID column has none, so the first
        // kind belongs to Date and the last to Amount.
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
    for (const JobRow &j : std::as_const(details.jobs))
        l.ids << j.voucherId;
    // A following job of an order leaves the order's columns to its first.
    const auto first = [jobs = details.jobs](qsizetype r) {
        // Only neighbours are compared, so the jobs of an order must stand together. With voucher
        // ids 7, 7, 9 rows 0 and 2 are first and row 1 is not. Row 0 is settled before r - 1 could
        // reach below the list.
        return r == 0 || jobs.at(r - 1).voucherId != jobs.at(r).voucherId;
    };
    // Holds details by value, as the function is called from the returned Listing, after this
    // method's locals are gone.
    l.cell = [details, first](qsizetype r, int column) {
        const JobRow &j = details.jobs.at(r);
        switch (column) {
        case 0:
            return QString::number(j.voucherId);
        case 1:
            return first(r) ? dayText(j.date) : QString();
        case 2:
            return first(r) ? details.text(j.vchNo) : QString();
        case 3:
            return first(r) ? details.text(j.customer) : QString();
        case 4:
            return details.text(j.item);
        case 5:
            return details.text(j.remarks);
        case 6:
            return details.text(j.colour);
        case 7:
            return details.text(j.job);
        case 8:
            return j.qty.toFixed();
        case 9:
            return j.price.toFixed();
        case 10:
            return j.amount.toFixed();
        default:
            return QString();
        }
    };
    // Each length has to agree with the text the cell function gives, hence the zeros where a
    // following job's cell is blank. l.cell is copied here for the remaining columns, so it must
    // be assigned first.
    l.length = [details, first, cell = l.cell](qsizetype r, int column) {
        const JobRow &j = details.jobs.at(r);
        const ListTexts &texts = details.texts;
        switch (column) {
        case 1:
            return first(r) ? dayTextLength(j.date) : 0;
        case 2:
            return first(r) ? texts.length(j.vchNo) : 0;
        case 3:
            return first(r) ? texts.length(j.customer) : 0;
        case 8:
            return amountTextLength(j.qty, true);
        case 9:
            return amountTextLength(j.price, true);
        case 10:
            return amountTextLength(j.amount, true);
        case 4:
            return texts.length(j.item);
        case 5:
            return texts.length(j.remarks);
        case 6:
            return texts.length(j.colour);
        case 7:
            return texts.length(j.job);
        default:
            return cell(r, column).size();
        }
    };
    l.totals = {details.qty.toFixed(), details.amount.toFixed()};
    return l;
}

QList<QLineEdit *> frmOrderDetails::totalBoxes() const
{
    return {txtV2, txtV3};
}

QStringList frmOrderDetails::stagedColumns() const
{
    // Names for list columns 1 to 10, in order; the voucher id in column 0 has none. Qty, column
    // 8, therefore takes the eighth name, T9.
    return {QStringLiteral("T1"),  QStringLiteral("T3"), QStringLiteral("T4"), QStringLiteral("T5"),
            QStringLiteral("T6"),  QStringLiteral("T7"), QStringLiteral("T8"), QStringLiteral("T9"),
            QStringLiteral("T10"), QStringLiteral("T11")};
}

QStringList frmOrderDetails::stagedTotalColumns() const
{
    return {QStringLiteral("T21"), QStringLiteral("T22")};
}
