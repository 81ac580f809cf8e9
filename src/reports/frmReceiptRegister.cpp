/*
 * Lists the receipts of a period and book in two steps: search reads the voucher ids into m_ids,
 * then fill reads the rows for one page or for the whole list into m_shown. The list's filled
 * signal leads to showTotals, which sums m_shown. Typing in the search box takes the paged way,
 * while cmdOK_Click lets chkEnableFastSearch decide. The print uses m_shown beside the list's
 * rows, so the two have to stay in the same order.
 */
#include "reports/frmReceiptRegister.h"

#include "data/Databases.h"
#include "platform/db/DbError.h"
#include "platform/widgets/PagedList.h"
#include "reports/ReportTexts.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace reports;

frmReceiptRegister::frmReceiptRegister(QWidget *parent)
    : ReportWindow({QStringLiteral("frmReceiptRegister"),
                    QStringLiteral("Receipt Register"),
                    QStringLiteral("RECEIPT REG."),
                    widgets::ReportPeriod::FromTo,
                    true,
                    {{QStringLiteral("RECEIPT REG."), QStringLiteral("MY RECEIPT REG.")}},
                    QPoint(2, 2)},
                   parent)
{
    chkEnableFastSearch = new QCheckBox(QStringLiteral("Enable &Fast Search"), this);
    chkEnableFastSearch->setObjectName(QStringLiteral("chkEnableFastSearch"));
    chkEnableFastSearch->setChecked(true);
    auto *searchFrame = new QGroupBox(QStringLiteral("Search"), this);
    auto *row = new QHBoxLayout(searchFrame);
    txtSearch = new QLineEdit(searchFrame);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setMaxLength(50);
    cmdRefresh = new QPushButton(QStringLiteral("&Refresh"), searchFrame);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    row->addWidget(new QLabel(QStringLiteral("Account Name"), searchFrame));
    row->addWidget(txtSearch, 1);
    row->addWidget(cmdRefresh);
    searchRow()->addWidget(searchFrame, 1);
    searchRow()->addWidget(chkEnableFastSearch);

    pagedList = addPagedList(QStringLiteral("lv1"));
    lv1 = pagedList->list();
    pagedList->setColumns({QStringLiteral("VoucherID"), QStringLiteral("Date"),
                           QStringLiteral("Receipt No."), QStringLiteral("Customer "),
                           QStringLiteral("Remarks"), QStringLiteral("Receipt Amt"),
                           QStringLiteral("Discount")},
                          {0, 93, 93, 267, 267, 110, 110});
    // Six kinds for seven columns: the zero-width VoucherID column has none, so the kinds start at
    // Date.
    pagedList->setColumnKinds({xlsx::ColumnKind::Date, xlsx::ColumnKind::Code,
                               xlsx::ColumnKind::Text, xlsx::ColumnKind::Text,
                               xlsx::ColumnKind::Amount, xlsx::ColumnKind::Amount});
    pagedList->counterFrame()->show();
    txtBalance = addTotal(QStringLiteral("Total Receipt Amt"));
    txtBalance1 = addTotal(QStringLiteral("Total Discount Amt"));
    finishControls();

    // Each change of the text searches anew and shows the first page, whatever the fast search box
    // says. After a failed search nothing is filled here, because search has already emptied the
    // list.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] {
        if (search())
            FillReceiptPage(0);
    });
    onClick(cmdRefresh, [this] { cmdRefresh_Click(); });
    onClick(cmdPrint, [this] { cmdPrint_Click(); });
    onClick(cmdExcel, [this] { cmdExcel_Click(); });
    connect(pagedList, &widgets::PagedList::rowOpened, this, [this] { lv1_DblClick(); });
    connect(pagedList, &widgets::PagedList::filled, this, [this] { showTotals(); });
    Form_Load();
    refreshOnActivation();
}

void frmReceiptRegister::Form_Load()
{
    openWithDefaults(false);
}

// Returns true only when m_ids holds the new result. Both failures leave m_ids empty, show an
// empty first page and tell the user, so callers just stop on false; noteSearch is reached only on
// success.
bool frmReceiptRegister::search()
{
    try {
        m_ids = receiptRegister(data::CompanyDb(), dtpFromDate->date(), dtpToDate->date(), book(),
                                txtSearch->text());
    } catch (const db::DbError &e) {
        // Emptied before the fill, which would otherwise list the previous search's receipts.
        m_ids.clear();
        FillReceiptPage(0);
        showError(e);
        return false;
    } catch (const platform::Refusal &r) {
        m_ids.clear();
        FillReceiptPage(0);
        showRefusal(r);
        return false;
    }
    noteSearch();
    return true;
}

void frmReceiptRegister::cmdOK_Click()
{
    if (!search())
        return;
    if (chkEnableFastSearch->isChecked())
        FillReceiptPage(0);
    else
        FillReceiptList();
}

namespace {

// The cells stand in the order of the columns set in the constructor, the voucher id first; a
// column added there needs its cell here at the same place.
QVector<QStringList> receiptTexts(const QVector<ReceiptRow> &rows)
{
    QVector<QStringList> out;
    out.reserve(rows.size());
    for (const ReceiptRow &r : rows)
        out << QStringList{
            QString::number(r.voucherId), dayText(r.date),     r.receiptNo, r.customer, r.remarks,
            r.amount.toFixed(),           r.discount.toFixed()};
    return out;
}

} // namespace

void frmReceiptRegister::fill(bool paged, int page)
{
    // One call serves both ways: receiptRows reads the rows, m_shown takes them and receiptTexts
    // makes their cells. For the whole list the page is given as 0.
    fillByIds(pagedList, m_ids, m_shown, &reports::receiptRows, receiptTexts, paged, page);
}

void frmReceiptRegister::FillReceiptPage(int page)
{
    fill(true, page);
}

void frmReceiptRegister::FillReceiptList()
{
    fill(false, 0);
}

void frmReceiptRegister::showTotals()
{
    data::Money amount, discount;
    // Only the shown rows count: with 45 receipts found and 20 on the page, the boxes give the sum
    // of those 20.
    for (const ReceiptRow &r : std::as_const(m_shown)) {
        amount += r.amount;
        discount += r.discount;
    }
    txtBalance->setText(amount.toFixed());
    txtBalance1->setText(discount.toFixed());
}

void frmReceiptRegister::cmdRefresh_Click()
{
    // When the box held text, clearing it fires textChanged, whose handler runs the search and
    // fills the first page.
    txtSearch->clear();
}

void frmReceiptRegister::cmdPrint_Click()
{
    if (pagedList->rowCount() == 0)
        return;
    const QString title =
        periodText(searched().header + QStringLiteral(" FROM "), QStringLiteral(" TO "));
    QList<printing::StagingRow> rows;
    // The list shows the rows last read, in their order: the amounts come from those rows.
    for (int r = 0; r < pagedList->rowCount() && r < m_shown.size(); ++r) {
        const QTreeWidgetItem *item = lv1->topLevelItem(r);
        printing::StagingRow row;
        // Date, number, customer and remarks are taken as shown in columns 1 to 4; the two amounts
        // go as numbers from m_shown, with no text to parse back.
        row.set(QStringLiteral("T16"), title)
            .set(QStringLiteral("T1"), item->text(1))
            .set(QStringLiteral("T2"), item->text(2))
            .set(QStringLiteral("T3"), item->text(3))
            .set(QStringLiteral("T4"), item->text(4))
            .set(QStringLiteral("N2"), m_shown.at(r).amount.toDouble())
            .set(QStringLiteral("N3"), m_shown.at(r).discount.toDouble());
        rows << row;
    }
    printDesign(609, rows);
}

void frmReceiptRegister::cmdExcel_Click()
{
    QVector<QStringList> rows;
    for (int r = 0; r < pagedList->rowCount(); ++r)
        rows << pagedList->rowTexts(r);
    exportList(searched().header,
               {searched().header, QStringLiteral("Register"),
                periodText(QStringLiteral("From "), QStringLiteral(" To "))},
               pagedList->headings(), rows, pagedList->columnKinds());
}

void frmReceiptRegister::lv1_DblClick()
{
    // Checked first, since an empty list has no selected receipt to open.
    if (pagedList->rowCount() == 0)
        return;
    openVoucher(pagedList->selectedKey());
}
