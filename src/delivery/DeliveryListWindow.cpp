#include "delivery/DeliveryListWindow.h"

#include "data/Money.h"
#include "data/PeriodDefaults.h"
#include "data/TextHelpers.h"
#include "data/VoucherDispatch.h"
#include "platform/ui/EntryForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

DeliveryListWindow::DeliveryListWindow(const QString &objectName, const QString &header,
                                       QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_DeleteOnClose);
    lblHeader = new QLabel(header, this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    QFont font = lblHeader->font();
    font.setPointSizeF(15.75);
    font.setBold(true);
    lblHeader->setFont(font);
    dtpFromDate = new QDateEdit(this);
    dtpToDate = new QDateEdit(this);
    for (QDateEdit *d : {dtpFromDate, dtpToDate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    }
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdExcel = new QPushButton(QStringLiteral("&Excel"), this);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    LV1 = new widgets::PagedList(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setPageCaption(QStringLiteral("Page No. : "));
    LV1->setSpaceOpens(true);
    chkEnableFastSearch = new QCheckBox(QStringLiteral("Enable &Fast Search"), this);

    auto *top = new QHBoxLayout;
    top->addWidget(lblHeader);
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("From"), this));
    top->addWidget(dtpFromDate);
    top->addWidget(new QLabel(QStringLiteral("To"), this));
    top->addWidget(dtpToDate);
    for (QPushButton *b : {cmdOK, cmdPrint, cmdExcel, cmdClose})
        top->addWidget(b);
    searchRow = new QHBoxLayout;
    fraTotals = new QWidget(this);
    totalsRow = new QHBoxLayout(fraTotals);
    totalsRow->setContentsMargins(0, 0, 0, 0);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(chkEnableFastSearch);
    bottom->addStretch();
    bottom->addWidget(fraTotals);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(searchRow);
    main->addWidget(LV1, 1);
    main->addLayout(bottom);

    m_form = new ui::EntryForm(this);
    m_form->setCancelButton(cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(LV1, &widgets::PagedList::rowOpened, this, [this] { openSelected(); });
    // A page link refills the list: its totals follow.
    connect(LV1->list()->model(), &QAbstractItemModel::rowsInserted, this,
            [this] { updateTotals(); });
    connect(LV1->list()->model(), &QAbstractItemModel::modelReset, this,
            [this] { updateTotals(); });
}

DeliveryListWindow::~DeliveryListWindow()
{
    // The list empties itself as it goes; the totals of a window being destroyed are moot.
    LV1->list()->model()->disconnect(this);
    m_form->release();
}

QLineEdit *DeliveryListWindow::addTotal(const QString &caption)
{
    auto *box = new QLineEdit(fraTotals);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(110);
    auto *column = new QVBoxLayout;
    column->addWidget(new QLabel(caption, fraTotals));
    column->addWidget(box);
    totalsRow->addLayout(column);
    return box;
}

data::Money DeliveryListWindow::columnSum(int column) const
{
    data::Money sum;
    for (int r = 0; r < LV1->rowCount(); ++r)
        sum += data::Money::fromText(LV1->list()->topLevelItem(r)->text(column));
    return sum;
}

void DeliveryListWindow::showResult(int count, widgets::PagedList::RowFetcher fetch, bool paged)
{
    LV1->setResult(count, std::move(fetch));
    LV1->counterFrame()->setVisible(paged);
    if (paged)
        LV1->fillListPage(0);
    else
        LV1->fillWholeList();
    updateTotals();
}

QVector<QStringList> DeliveryListWindow::shownRows() const
{
    QVector<QStringList> rows;
    for (int r = 0; r < LV1->rowCount(); ++r)
        rows << LV1->rowTexts(r);
    return rows;
}

QStringList DeliveryListWindow::shownHeadings() const
{
    return LV1->headings();
}

void DeliveryListWindow::openSelected()
{
    const QString key = LV1->selectedKey();
    if (LV1->rowCount() == 0 || key.isEmpty())
        return;
    data::OpenVoucherForModify(qint64(data::NumOrZero(key)));
}

QString DeliveryListWindow::periodText(const QString &from, const QString &to) const
{
    const QString format = QStringLiteral("dd-MM-yyyy");
    return from + dtpFromDate->date().toString(format) + to + dtpToDate->date().toString(format);
}
