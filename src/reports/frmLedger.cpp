/*
 * Lists one account's entries with a running balance and prints what it listed. Typing in the name
 * box refills a pick list; chooseAccount then fixes the id and m_accountName, which typing alone
 * never changes. cmdOK_Click reads the ledger for that id and the two dates, fills the list and
 * boxes, and keeps the result in m_ledger, from which the print is made. clearList empties the
 * list and m_ledger together, so the two stay in step. cmdOK is enabled by a pick or a date change
 * and disabled again once a ledger is listed. An event filter gives the name box and both lists
 * their keys.
 */
#include "reports/frmLedger.h"

#include "data/Databases.h"
#include "data/TextHelpers.h"
#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "reports/ReportSettings.h"
#include "reports/ReportTexts.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <optional>

using namespace reports;

frmLedger::frmLedger(QWidget *parent)
    : ReportWindow({QStringLiteral("frmLedger"),
                    QStringLiteral("Ledger"),
                    QStringLiteral("LEDGER"),
                    widgets::ReportPeriod::FromTo,
                    false,
                    {},
                    QPoint(0, 1),
                    QSize(1014, 641)},
                   parent)
{
    lblHeader->setObjectName(QStringLiteral("lblGroup"));
    txtAccountName = new QLineEdit(this);
    txtAccountName->setObjectName(QStringLiteral("txtAccountName"));
    txtAccountName->setMaxLength(50);
    txtAccountID = new QLineEdit(this);
    txtAccountID->setObjectName(QStringLiteral("txtAccountID"));
    txtAccountID->setMaximumWidth(80);
    // Only an account picked from the list: a typed id could list one customer's entries
    // under another's name.
    txtAccountID->setReadOnly(true);
    txtOpBal = new QLineEdit(this);
    txtOpBal->setObjectName(QStringLiteral("txtOpBal"));
    txtOpBal->setReadOnly(true);
    txtOpBal->setAlignment(Qt::AlignRight);
    txtOpBal->setMaximumWidth(110);
    lblDC = new QLabel(this);
    lblDC->setObjectName(QStringLiteral("lblDC"));
    searchRow()->addWidget(new QLabel(QStringLiteral("Account Name"), this));
    searchRow()->addWidget(txtAccountName, 1);
    searchRow()->addWidget(new QLabel(QStringLiteral("Account ID"), this));
    searchRow()->addWidget(txtAccountID);
    searchRow()->addSpacing(20);
    searchRow()->addWidget(new QLabel(QStringLiteral("Opening Balance"), this));
    searchRow()->addWidget(txtOpBal);
    searchRow()->addWidget(lblDC);

    lvwTemp = new QTreeWidget(this);
    lvwTemp->setObjectName(QStringLiteral("lvwTemp"));
    lvwTemp->setRootIsDecorated(false);
    lvwTemp->setHeaderLabels({QStringLiteral("AccountID"), QStringLiteral("AccountName")});
    lvwTemp->setColumnWidth(0, 80);
    lvwTemp->setMaximumHeight(160);
    lvwTemp->hide();
    listArea()->addWidget(lvwTemp);

    lv1 = new QTreeWidget(this);
    lv1->setObjectName(QStringLiteral("lv1"));
    lv1->setRootIsDecorated(false);
    lv1->setUniformRowHeights(true);
    lv1->setAllColumnsShowFocus(true);
    lv1->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Type"),
                          QStringLiteral("Voucher ID"), QStringLiteral("Name"),
                          QStringLiteral("Debit"), QStringLiteral("Credit"),
                          QStringLiteral("Balance"), QStringLiteral("Long Narration")});
    const int widths[] = {80, 100, 70, 40, 100, 100, 120, 330};
    for (int c = 0; c < 8; ++c)
        lv1->setColumnWidth(c, widths[c]);
    listArea()->addWidget(lv1, 1);

    txtTotalDr = addTotal(QStringLiteral("Total Dr."));
    txtTotalCr = addTotal(QStringLiteral("Total Cr."));
    txtBalance = addTotal(QStringLiteral("Balance"));
    finishControls();
    // Installed after the entry form's: these see their keys first.
    for (QWidget *w : {static_cast<QWidget *>(txtAccountName), static_cast<QWidget *>(lvwTemp),
                       static_cast<QWidget *>(lv1)})
        w->installEventFilter(this);

    // textChanged is also emitted when code calls setText, unlike textEdited. chooseAccount and
    // cmdOK_Click both have to allow for the refill this sets off.
    connect(txtAccountName, &QLineEdit::textChanged, this, [this] { FillAccountPickList(); });
    connect(lvwTemp, &QTreeWidget::itemDoubleClicked, this, [this] { chooseAccount(); });
    connect(lv1, &QTreeWidget::itemDoubleClicked, this, [this] { lv1_DblClick(); });
    onClick(cmdPrint, [this] { cmdPrint_Click(); });
    Form_Load();
    // Connected after Form_Load, so the default dates set there do not reach datesChanged.
    connect(dtpFromDate, &QDateEdit::dateChanged, this, [this] { datesChanged(); });
    connect(dtpToDate, &QDateEdit::dateChanged, this, [this] { datesChanged(); });
    // Before an account is picked there is no id to list, so coming back to the window runs no
    // search.
    refreshOnActivation([this] { return !txtAccountID->text().isEmpty(); });
}

void frmLedger::Form_Load()
{
    openWithDefaults(true);
    // Both buttons wait for chooseAccount, since a ledger needs an account id.
    cmdOK->setEnabled(false);
    cmdPrint->setEnabled(false);
}

void frmLedger::FillAccountPickList()
{
    // The entries listed are dropped as soon as the name changes, before it is known whether
    // another account will be picked.
    clearList();
    QVector<PickAccount> accounts;
    try {
        // Read before lvwTemp is touched, so a failed read leaves the pick list as it was.
        accounts = ledgerAccounts(data::CompanyDb(), txtAccountName->text());
    } catch (const db::DbError &e) {
        showError(e);
        return;
    }
    lvwTemp->show();
    lvwTemp->clear();
    QList<QTreeWidgetItem *> items;
    for (const PickAccount &a : std::as_const(accounts))
        items << new QTreeWidgetItem(QStringList{QString::number(a.accountId), a.name});
    lvwTemp->addTopLevelItems(items);
    // The first match is made current, so Down and then Enter from the name box picks it without
    // further movement.
    if (!items.isEmpty())
        lvwTemp->setCurrentItem(items.first());
}

void frmLedger::chooseAccount()
{
    const QTreeWidgetItem *item = lvwTemp->currentItem();
    if (lvwTemp->topLevelItemCount() == 0 || !item) {
        ui::message(QStringLiteral("No Item to Select...!"), ui::Buttons::Ok, ui::Icon::Critical);
        lvwTemp->hide();
        return;
    }
    // Both texts are copied out first: the setText below can run FillAccountPickList, whose clear
    // deletes the item they come from.
    const QString id = item->text(0);
    const QString name = item->text(1);
    txtAccountID->setText(id);
    m_accountName = name;
    txtAccountName->setText(name);
    // Hidden only after setText, because the refill that setText sets off shows the pick list
    // again.
    lvwTemp->hide();
    cmdOK->setEnabled(true);
    cmdPrint->setEnabled(true);
    // Puts the focus back in the name box, as the list that may have held it is now hidden.
    txtAccountName->setFocus();
}

// The entries shown belong to the old period, so they go at once and the search is offered again.
// Until an account is picked the buttons stay off. cmdPrint can be enabled over an empty list
// because cmdPrint_Click returns when there are no rows.
void frmLedger::datesChanged()
{
    if (txtAccountID->text().isEmpty())
        return;
    clearList();
    cmdOK->setEnabled(true);
    cmdPrint->setEnabled(true);
}

void frmLedger::clearList()
{
    lv1->clear();
    m_ledger = Ledger();
}

// The eight cells follow the headings of lv1. The amount fills either Debit or Credit and leaves
// the other empty: a debit of 500 goes to cell 4 and cell 5 stays blank. lv1_DblClick relies on
// the voucher id being cell 2.
QStringList frmLedger::entryCells(const LedgerEntry &e)
{
    return {e.date.toString(QStringLiteral("dd-MM-yyyy")),
            e.type,
            QString::number(e.voucherId),
            QString(),
            e.debit ? e.amount.toGrouped() : QString(),
            e.debit ? QString() : e.amount.toGrouped(),
            balanceText(e.balance, true),
            e.narration};
}

// Drops the sign, which openingSide tells instead: 250 is shown as 250 with Dr., and -250 as 250
// with Cr.
QString frmLedger::openingText(const data::Money &opening)
{
    return opening.abs().toText();
}

QString frmLedger::openingSide(const data::Money &opening)
{
    // Only an amount above zero is Dr., so an opening balance of exactly zero reads Cr.
    return opening > data::Money() ? QStringLiteral("Dr.") : QStringLiteral("Cr.");
}

// Both conditions must hold for the plain form. An opening of zero followed by a debit of 300 and
// a credit of 300 also closes at zero, but it has entries and so goes through balanceText.
QString frmLedger::closingText(const Ledger &l)
{
    // Without an opening balance or an entry the balance has no side.
    return l.opening.isZero() && l.entries.isEmpty() ? l.closing.abs().toGrouped()
                                                     : balanceText(l.closing, true);
}

void frmLedger::cmdOK_Click()
{
    // Emptied before the read, so a run that fails does not leave old totals beside an empty list.
    for (QLineEdit *box : {txtTotalDr, txtTotalCr, txtBalance})
        box->clear();
    clearList();
    Ledger l;
    try {
        l = ledger(data::CompanyDb(), qint64(data::NumOrZero(txtAccountID->text())),
                   dtpFromDate->date(), dtpToDate->date());
    } catch (const db::DbError &e) {
        // After a failed read the button stays off until an account is picked or a date changes. A
        // refused period, below, does not turn it off.
        cmdOK->setEnabled(false);
        showError(e);
        return;
    } catch (const platform::Refusal &r) {
        txtOpBal->clear();
        lblDC->clear();
        showRefusal(r);
        return;
    }
    // Reached only when the read succeeded, so a failed or refused run is not noted as the search
    // the print describes.
    noteSearch();
    // The name box names the account listed, not a name typed over it and never picked.
    if (txtAccountName->text() != m_accountName) {
        // Without the blocker, setText would run FillAccountPickList, which queries the accounts
        // again and reopens the pick list. The list is hidden here because the typing had opened
        // it.
        const QSignalBlocker quiet(txtAccountName);
        txtAccountName->setText(m_accountName);
        lvwTemp->hide();
    }
    lblDC->setText(openingSide(l.opening));
    txtOpBal->setText(openingText(l.opening));
    QList<QTreeWidgetItem *> items;
    for (const LedgerEntry &e : std::as_const(l.entries)) {
        auto *item = new QTreeWidgetItem(entryCells(e));
        for (int c : {4, 5, 6})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    // The items are made without a parent and added in one call, from which point the tree owns
    // them.
    lv1->addTopLevelItems(items);
    txtTotalDr->setText(l.totalDr.toGrouped());
    txtTotalCr->setText(l.totalCr.toGrouped());
    txtBalance->setText(closingText(l));
    // Moved last, because the boxes and rows above still read from l.
    m_ledger = std::move(l);
    // The list now matches the account and dates, so the button waits for one of them to change.
    cmdOK->setEnabled(false);
}

void frmLedger::cmdPrint_Click()
{
    if (lv1->topLevelItemCount() == 0)
        return;
    // Read once before the loop and copied into each row. It stays empty when the company heading
    // is not to be printed, and the rows then carry no heading columns.
    std::optional<printing::StagingRow> heading;
    try {
        if (printsCompanyHeading(data::CompanyDb()))
            heading = companyHeading(data::CompanyDb());
    } catch (const db::DbError &e) {
        showError(e);
        return;
    }
    const QString title = QStringLiteral("Account of ") + m_accountName + QStringLiteral(" From ");
    const QString period = periodText(QString(), QStringLiteral(" To "));
    const QString opening = QStringLiteral("Op. Bal. = ") + openingText(m_ledger.opening) +
                            QLatin1Char(' ') + openingSide(m_ledger.opening);
    const QString closing = closingText(m_ledger);
    // The list shows every entry of the last run, in order.
    QList<printing::StagingRow> rows;
    // Title, period, column captions, opening balance and totals are the same on every row; only
    // the entry's own columns differ. The cells come from entryCells, so they read as on screen,
    // with the balance in T7 and the always empty Name cell in T3.
    for (const LedgerEntry &e : std::as_const(m_ledger.entries)) {
        const QStringList cells = entryCells(e);
        printing::StagingRow row;
        row.set(QStringLiteral("T16"), title)
            .set(QStringLiteral("T17"), period)
            .set(QStringLiteral("T23"), QStringLiteral("Date"))
            .set(QStringLiteral("T24"), QStringLiteral("Type"))
            .set(QStringLiteral("T25"), QStringLiteral("Account"))
            .set(QStringLiteral("T26"), QStringLiteral("Dr. Amount"))
            .set(QStringLiteral("T27"), QStringLiteral("Cr. Amount"))
            .set(QStringLiteral("T28"), QStringLiteral("Balance"))
            .set(QStringLiteral("T1"), cells.at(0))
            .set(QStringLiteral("T2"), cells.at(1))
            .set(QStringLiteral("N1"), e.voucherId)
            .set(QStringLiteral("T3"), cells.at(3))
            .set(QStringLiteral("T4"), cells.at(4))
            .set(QStringLiteral("T5"), cells.at(5))
            .set(QStringLiteral("T7"), cells.at(6));
        // The narration is taken from the entry itself, indented and put in brackets. T6 is left
        // unset when there is none, which avoids printing an empty pair.
        if (!e.narration.isEmpty())
            row.set(QStringLiteral("T6"),
                    QStringLiteral("        (") + e.narration + QLatin1Char(')'));
        row.set(QStringLiteral("T8"), opening)
            .set(QStringLiteral("T9"), m_ledger.totalDr.toGrouped())
            .set(QStringLiteral("T10"), m_ledger.totalCr.toGrouped())
            .set(QStringLiteral("T11"), closing);
        if (heading)
            for (const auto &[column, value] : heading->values())
                row.set(column, value);
        rows << row;
    }
    // False because the rows already hold the company heading where one is wanted; true would have
    // printDesign add it as well.
    printDesign(10, rows, false);
}

// Also called for Enter and Space, so it goes by the current item, not by a clicked one, and does
// nothing when there is none.
void frmLedger::lv1_DblClick()
{
    const QTreeWidgetItem *item = lv1->currentItem();
    if (lv1->topLevelItemCount() == 0 || !item)
        return;
    openVoucher(item->text(2));
}

// Returning true uses up a key, so the watched control does not act on it as well. Other events
// and keys go on to the base class.
bool frmLedger::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return ReportWindow::eventFilter(watched, event);
    // The cast is valid only because events other than key presses have already returned.
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == txtAccountName) {
        // Down moves into the pick list only while it is showing; otherwise the key takes its
        // usual course.
        if (key == Qt::Key_Down && lvwTemp->isVisible()) {
            lvwTemp->setFocus();
            return true;
        }
        if (enter && txtAccountName->text().isEmpty()) {
            // Enter in an empty box does not change the text, so no signal would fill the pick
            // list and it is filled here directly.
            FillAccountPickList();
            // The id box takes no typing: Enter moves on past it.
            ui::EntryForm::moveToNext(txtAccountName);
            return true;
        }
    } else if (watched == lvwTemp) {
        if (enter) {
            chooseAccount();
            return true;
        }
        // Goes back to the name box to correct the typing. The key is used up by the move, so it
        // deletes no character there.
        if (key == Qt::Key_Backspace) {
            txtAccountName->setFocus();
            return true;
        }
    } else if (watched == lv1 && (enter || key == Qt::Key_Space)) {
        lv1_DblClick();
        return true;
    }
    return ReportWindow::eventFilter(watched, event);
}
