/*
 * Builds the search box, the two side buttons and the account list that the balance windows share,
 * and ties them to one search. Typing, a click on a side button or an activation of the window
 * leads to fillList, which a derived window supplies; side, accountCells and setRows are there for
 * it to use. The export and the double click then work from the list as it was last filled.
 */
#include "reports/BalanceWindow.h"

#include "data/Lookups.h"
#include "data/TextHelpers.h"
#include "platform/widgets/PagedList.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace reports;

BalanceWindow::BalanceWindow(const Design &design, const QStringList &extraColumns,
                             const QList<int> &extraWidths,
                             const QList<xlsx::ColumnKind> &extraKinds, QWidget *parent)
    : ReportWindow(design, parent)
{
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
    optDrBalance = new QRadioButton(QStringLiteral("Show Receivables Only (Dr. Balances)"), this);
    optDrBalance->setObjectName(QStringLiteral("optDrBalance"));
    optDrBalance->setChecked(true);
    optCrBalance = new QRadioButton(QStringLiteral("Show Payables Only (Cr. Balances)"), this);
    optCrBalance->setObjectName(QStringLiteral("optCrBalance"));
    auto *sides = new QVBoxLayout;
    sides->addWidget(optDrBalance);
    sides->addWidget(optCrBalance);
    searchRow()->addLayout(sides);

    pagedList = addPagedList(QStringLiteral("lv1"));
    lv1 = pagedList->list();
    // Names and widths are matched by position, so the extra columns need one width each. The
    // account ID has width 0.
    pagedList->setColumns(QStringList{QStringLiteral("Account ID"), QStringLiteral("Name"),
                                      QStringLiteral("Area"), QStringLiteral("City"),
                                      QStringLiteral("Phone"), QStringLiteral("Mobile 1"),
                                      QStringLiteral("Mobile 2")} +
                              extraColumns,
                          QList<int>{0, 200, 110, 100, 90, 90, 90} + extraWidths);
    pagedList->setColumnKinds(
        QList<xlsx::ColumnKind>{xlsx::ColumnKind::Text, xlsx::ColumnKind::Text,
                                xlsx::ColumnKind::Text, xlsx::ColumnKind::Code,
                                xlsx::ColumnKind::Code, xlsx::ColumnKind::Code} +
        extraKinds);

    // textChanged also fires when code changes the text, which cmdRefresh_Click relies on.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { cmdOK_Click(); });
    onClick(cmdRefresh, [this] { cmdRefresh_Click(); });
    onClick(optDrBalance, [this] { cmdOK_Click(); });
    onClick(optCrBalance, [this] { cmdOK_Click(); });
    onClick(cmdExcel, [this] { cmdExcel_Click(); });
    connect(pagedList, &widgets::PagedList::rowOpened, this, [this] { lv1_DblClick(); });
    // The constructor must not fill the list itself: fillList is pure virtual here, and the
    // derived window does not exist yet.
    refreshOnActivation();
}

Side BalanceWindow::side() const
{
    return optCrBalance->isChecked() ? Side::Payable : Side::Receivable;
}

QStringList BalanceWindow::accountCells(const AccountRow &a)
{
    return {QString::number(a.accountId), a.name, a.area, a.city, a.phone, a.mobile1, a.mobile2};
}

void BalanceWindow::setRows(const QVector<QStringList> &rows)
{
    noteSearch();
    // The lambda holds its own copy of the rows, because the list may ask for a page after the
    // caller's vector is gone.
    pagedList->setResult(int(rows.size()),
                         [rows](int first, int count) { return rows.mid(first, count); });
    pagedList->fillWholeList();
}

void BalanceWindow::cmdOK_Click()
{
    fillList();
}

void BalanceWindow::cmdRefresh_Click()
{
    // Emptying the box emits textChanged, and that runs the search, so calling cmdOK_Click here as
    // well would fill the list twice.
    txtSearch->clear();
}

void BalanceWindow::cmdExcel_Click()
{
    QVector<QStringList> rows;
    for (int r = 0; r < pagedList->rowCount(); ++r)
        rows << pagedList->rowTexts(r);
    // The header and date come from the noted search and not from the controls, which may have
    // been changed since the list was filled.
    exportList(searched().header,
               {QStringLiteral("Balance"), QStringLiteral("Report"),
                QStringLiteral("As On ") + searched().to.toString(QStringLiteral("dd-MM-yyyy"))},
               pagedList->headings(), rows, pagedList->columnKinds());
}

void BalanceWindow::lv1_DblClick()
{
    // An empty list has no account to open.
    if (pagedList->rowCount() == 0)
        return;
    data::OpenAccountRecord(qint64(data::NumOrZero(pagedList->selectedKey())));
}
