/*
 * Runs a filtered search over a period's job rows and lists, totals, prints and exports the
 * result, while subclasses supply the query, the total boxes and the staging columns. A change in
 * either search box goes through cmdOK_Click to fillList, which runs readListing by way of
 * searchApart and keeps the result in m_listing. Printing reads m_listing, whereas the export and
 * the double click read pagedList, so the two must change together.
 */
#include "reports/JobReportWindow.h"

#include "platform/db/DbError.h"
#include "platform/db/StopSwitch.h"
#include "platform/widgets/PagedList.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace reports;

JobReportWindow::JobReportWindow(const Design &design, const QStringList &columns,
                                 const QList<int> &widths, QWidget *parent)
    : ReportWindow(design, parent)
{
    auto *searchFrame = new QGroupBox(QStringLiteral("Search"), this);
    auto *row = new QHBoxLayout(searchFrame);
    cboSearch = new QComboBox(searchFrame);
    cboSearch->setObjectName(QStringLiteral("cboSearch"));
    txtSearch = new QLineEdit(searchFrame);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    cboSearch1 = new QComboBox(searchFrame);
    cboSearch1->setObjectName(QStringLiteral("cboSearch1"));
    txtSearch1 = new QLineEdit(searchFrame);
    txtSearch1->setObjectName(QStringLiteral("txtSearch1"));
    for (QComboBox *c : {cboSearch, cboSearch1})
        c->addItems(jobSearchColumns());
    for (QLineEdit *t : {txtSearch, txtSearch1})
        t->setMaxLength(50);
    cmdRefresh = new QPushButton(QStringLiteral("&Refresh"), searchFrame);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    row->addWidget(cboSearch);
    row->addWidget(txtSearch, 1);
    row->addWidget(cboSearch1);
    row->addWidget(txtSearch1, 1);
    row->addWidget(cmdRefresh);
    searchRow()->addWidget(searchFrame, 1);

    pagedList = addPagedList(QStringLiteral("lv1"));
    // A year's rows are measured for the columns' widths while the window answers.
    pagedList->setWholeListInSlices(true);
    pagedList->setColumns(columns, widths);

    // Connected to the text boxes only: each edit runs the search at once, while picking another
    // column in a combo does not start one here.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { cmdOK_Click(); });
    connect(txtSearch1, &QLineEdit::textChanged, this, [this] { cmdOK_Click(); });
    onClick(cmdRefresh, [this] { cmdRefresh_Click(); });
    onClick(cmdPrint, [this] { cmdPrint_Click(); });
    onClick(cmdExcel, [this] { cmdExcel_Click(); });
    connect(pagedList, &widgets::PagedList::rowOpened, this, [this] { lv1_DblClick(); });
}

void JobReportWindow::Form_Load()
{
    openWithDefaults(true);
    // These indexes count from 0 in jobSearchColumns(), so reordering that list means changing
    // them too.
    cboSearch->setCurrentIndex(2);  // JobName
    cboSearch1->setCurrentIndex(1); // ItemName
}

JobSearch JobReportWindow::jobSearch() const
{
    JobSearch s;
    s.from = dtpFromDate->date();
    s.to = dtpToDate->date();
    s.book = book();
    // The column goes by its displayed name, which the query checks against jobSearchColumns(); a
    // name outside that list matches no rows.
    s.first = {cboSearch->currentText(), txtSearch->text()};
    s.second = {cboSearch1->currentText(), txtSearch1->text()};
    return s;
}

void JobReportWindow::setRows(const Listing &listing)
{
    noteSearch();
    // The list makes a row's texts as it shows them (none of a listing with no rows).
    pagedList->setResult(listing.size(), listing.cell, listing.length);
    pagedList->fillWholeList();
}

void JobReportWindow::fillList()
{
    // Read apart from the window; Cancel leaves the list as it was.
    const JobSearch search = jobSearch();
    // Filled on its own and moved into m_listing only on success, so a cancelled search leaves the
    // print matching the list still shown.
    Listing listing;
    try {
        if (!searchApart([&](db::Database &database, const db::StopSwitch &) {
                listing = readListing(database, search);
            }))
            return;
        m_listing = std::move(listing);
    } catch (const db::DbError &e) {
        // Emptied before the error is shown, so that cmdPrint_Click finds no rows instead of
        // printing those of the earlier search.
        m_listing = Listing();
        setRows({});
        for (QLineEdit *box : totalBoxes())
            box->setText(QStringLiteral("0.00"));
        showError(e);
        return;
    } catch (const platform::Refusal &r) {
        m_listing = Listing();
        setRows({});
        for (QLineEdit *box : totalBoxes())
            box->setText(QStringLiteral("0.00"));
        showRefusal(r);
        return;
    }
    setRows(m_listing);
    // Box b takes total b, so readListing must give its totals in the order of totalBoxes();
    // value() leaves a box empty where a total is missing.
    const QList<QLineEdit *> boxes = totalBoxes();
    for (int b = 0; b < boxes.size(); ++b)
        boxes.at(b)->setText(m_listing.totals.value(b));
}

void JobReportWindow::cmdOK_Click()
{
    fillList();
}

void JobReportWindow::cmdRefresh_Click()
{
    // Clearing a box that holds text emits textChanged, and that runs the search; with both filled
    // it runs once per box.
    txtSearch->clear();
    txtSearch1->clear();
}

void JobReportWindow::cmdPrint_Click()
{
    // The list shows the rows of the last query, in its order: those rows are printed.
    const Listing &l = m_listing;
    if (l.size() == 0)
        return;
    const QString title =
        periodText(QStringLiteral("ORDER DETAILS REGISTER FROM "), QStringLiteral(" TO "));
    // Each row made as it is staged, from the listing held by the source: a year's tax lines
    // are never made into staging rows all at once.
    const printing::StagingSource rows{
        l.size(), [title, columns = stagedColumns(), totalColumns = stagedTotalColumns(),
                        listing = l, totalsShown = m_totalsShown](qsizetype r) {
            printing::StagingRow row;
            row.set(QStringLiteral("T16"), title).set(QStringLiteral("N1"), listing.ids.at(r));
            // List column 0 is the order's id, already staged as N1, so staging column 0 takes
            // list column 1, staging column 1 takes list column 2, and so on.
            for (int c = 0; c < columns.size(); ++c)
                row.set(columns.at(c), listing.cell(r, c + 1));
            // The totals are the same on every staged row; when hidden from the user their columns
            // are not set at all.
            if (totalsShown)
                for (int t = 0; t < totalColumns.size(); ++t)
                    row.set(totalColumns.at(t), listing.totals.value(t));
            return row;
        }};
    printDesign(reportNumber(), rows, true, true);
}

void JobReportWindow::cmdExcel_Click()
{
    // Unlike the print, every row's texts are built up front, so a long list is held in memory
    // whole.
    QVector<QStringList> rows;
    for (int r = 0; r < pagedList->rowCount(); ++r)
        rows << pagedList->rowTexts(r);
    exportList(searched().header,
               {QStringLiteral("Order"), QStringLiteral("Details"),
                periodText(QStringLiteral("From "), QStringLiteral(" To "))},
               pagedList->headings(), rows, pagedList->columnKinds());
}

void JobReportWindow::lv1_DblClick()
{
    // An empty list has no row whose key could name an order to open.
    if (pagedList->rowCount() == 0)
        return;
    openVoucher(pagedList->selectedKey());
}
