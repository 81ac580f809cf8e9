// The combined receipt's waits of bench_counter_waits (see there): its opening, numbers, Enter and
// Save, its buttons on a new receipt and from a shown one, and both receipt windows opening
// with 20,000 remarks and narrations typed apart.
#include "data/ReceiptRepair.h"
#include "receipts/CombinedReceiptStore.h"
#include "receipts/frmCombinedReceipt.h"
#include "receipts/frmQuickPayment.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "support/CounterWaits.h"

namespace counter_waits {

namespace {

// What the combined receipt shows at its opening, read bare: the customers, the remarks and the
// long narrations.
void readCombinedLists(db::Database &d)
{
    readReceiptLists(d);
    readBare(d, 1,
             QStringLiteral("SELECT Narration FROM ReceiptNarrations WHERE TransactionType = "
                            "'Receipt'"));
}

// The combined receipts of the standard book as their buttons read them: those saved since the
// start (none after it: its repair splits them), from their own index.
QVector<qint64> storedCombinedReceipts(db::Database &d)
{
    return d.queryIds(QStringLiteral(
        "SELECT VoucherID FROM Voucher INDEXED BY ix_Voucher_UnsplitReceipts WHERE "
        "TransactionType = 'Receipt' AND AccountName IS NULL ORDER BY Date, VchNo, VoucherID"));
}

// The combined receipts saved since the start made `count`: none, as after the start (the
// repair splits them), or topped up with receipts of one line each saved through the store.
void keepCombinedReceipts(benchmark::State &state, int count)
{
    db::Database &d = data::CompanyDb();
    const qsizetype stored = storedCombinedReceipts(d).size();
    if (count == 0) {
        if (stored > 0)
            data::RepairReceipts(d);
        return;
    }
    const qint64 customer = customerWithBills(d);
    const QString name =
        d.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {customer})
            .toString();
    for (qsizetype i = stored; i < count; ++i) {
        receipts::CombinedReceipt r;
        r.date = HistoryCompany::LastDay;
        r.vchNo = QString::number(receipts::nextCombinedVoucherNo(d, r.book));
        r.longNarration = QStringLiteral("Counter");
        r.lines.append({QString::number(receipts::nextReceiptNo(d, r.book)), customer, name,
                        data::Money(5), QStringLiteral("Cash")});
        receipts::saveCombinedReceipt(d, data::CurrentUserPosition, r);
    }
    if (storedCombinedReceipts(d).size() != count)
        state.SkipWithError("the combined receipts were not saved");
}

// The floor of a button: the combined receipts it decides among, read bare from their index,
// and the receipt it shows, its voucher and postings by its key.
void readCombinedShown(db::Database &d, qint64 shown)
{
    readBare(d, 3,
             QStringLiteral("SELECT VoucherID, Date, VchNo FROM Voucher INDEXED BY "
                            "ix_Voucher_UnsplitReceipts WHERE TransactionType = 'Receipt' AND "
                            "AccountName IS NULL"));
    if (shown == 0)
        return;
    for (const char *table : {"Voucher", "Tran"})
        readBare(d, int(d.columns(QLatin1String(table)).size()),
                 QStringLiteral("SELECT * FROM %1 WHERE VoucherID = ?").arg(QLatin1String(table)),
                 {shown});
}

} // namespace

// ---- the combined receipt

void BM_CombinedReceiptOpen(benchmark::State &state)
{
    readCompany(state);
    std::unique_ptr<frmCombinedReceipt> w;
    timeWait(
        state, "combined open",
        [&] {
            w = std::make_unique<frmCombinedReceipt>();
            w->show();
        },
        [&] { readCombinedLists(data::CompanyDb()); }, [&] { w.reset(); });
}

void BM_CombinedReceiptNumbers(benchmark::State &state)
{
    readCompany(state);
    const qint64 last = lastVoucher(data::CompanyDb());
    timeWait(
        state, "combined numbers",
        [&] {
            db::Database &d = data::CompanyDb();
            receipts::nextCombinedVoucherNo(d, receipts::Book::Standard);
            const qint64 next = receipts::nextReceiptNo(d, receipts::Book::Standard);
            receipts::receiptNumberUse(d, QString::number(next), receipts::Book::Standard);
        },
        [&] { readOneVoucher(data::CompanyDb(), last); });
}

// Enter in the receipt number box on the number the window proposed: its check, and the focus
// on to the customers' list, which drops down.
void BM_CombinedReceiptEnter(benchmark::State &state)
{
    readCompany(state);
    int boxes = 0;
    answerAtTheCounter(&boxes);
    std::unique_ptr<frmCombinedReceipt> w;
    const qint64 last = lastVoucher(data::CompanyDb());
    bool dropped = true;
    timeWait(
        state, "combined Enter",
        [&] {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(w->txtReceiptNo, &enter);
            dropped = dropped && w->cboAccountName->view()->isVisible();
        },
        [&] { readOneVoucher(data::CompanyDb(), last); },
        [&] {
            if (!w || cacheOf(state) == Cache::Cold)
                w = std::make_unique<frmCombinedReceipt>();
            w->cboAccountName->hidePopup();
            bringForward(*w);
            w->dtpDate->setFocus();
            w->txtReceiptNo->setFocus(); // the number proposed
            QApplication::processEvents();
        });
    if (w)
        w->cboAccountName->hidePopup();
    if (boxes > 0)
        state.SkipWithError("Enter refused the number the window proposed");
    else if (!dropped)
        state.SkipWithError("the customers' list did not drop down");
    ui::setResponder({});
}

void BM_CombinedReceiptSave(benchmark::State &state)
{
    ownCompany(state);
    const qint64 customer = customerWithBills(data::CompanyDb());
    const QString name = data::CompanyDb()
                             .scalar(QStringLiteral("SELECT AccountName FROM Account WHERE "
                                                    "AccountID = ?"),
                                     {customer})
                             .toString();
    qint64 saved = 0;
    timeWait(
        state, "combined Save",
        [&] {
            db::Database &d = data::CompanyDb();
            receipts::CombinedReceipt r;
            r.date = HistoryCompany::LastDay;
            r.vchNo = QString::number(receipts::nextCombinedVoucherNo(d, r.book));
            const qint64 next = receipts::nextReceiptNo(d, r.book);
            for (int i = 0; i < 3; ++i)
                r.lines.append({QString::number(next + i), customer, name, data::Money(5),
                                QStringLiteral("Cash")});
            saved = receipts::saveCombinedReceipt(d, data::CurrentUserPosition, r);
        },
        [&] { rewriteVoucher(data::CompanyDb(), saved); });
}

// A combined receipt of three lines saved since the start, opened and saved again as it was,
// as the window hands it to the store: its rows read, then rewritten in one transaction.
void BM_CombinedReceiptSavedAgain(benchmark::State &state)
{
    ownCompany(state);
    db::Database &d = data::CompanyDb();
    const qint64 customer = customerWithBills(d);
    const QString name =
        d.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {customer})
            .toString();
    receipts::CombinedReceipt stored;
    stored.date = HistoryCompany::LastDay;
    stored.vchNo = QString::number(receipts::nextCombinedVoucherNo(d, stored.book));
    stored.longNarration = QStringLiteral("Counter");
    const qint64 next = receipts::nextReceiptNo(d, stored.book);
    for (int i = 0; i < 3; ++i)
        stored.lines.append(
            {QString::number(next + i), customer, name, data::Money(5), QStringLiteral("Cash")});
    const qint64 receipt = receipts::saveCombinedReceipt(d, data::CurrentUserPosition, stored);
    timeWait(
        state, "combined opened, saved again",
        [&] {
            db::Database &c = data::CompanyDb();
            receipts::saveCombinedReceipt(c, data::CurrentUserPosition,
                                          receipts::loadCombinedReceipt(c, receipt));
        },
        [&] {
            db::Database &c = data::CompanyDb();
            for (const char *table : {"Voucher", "Tran"})
                readBare(c, int(c.columns(QLatin1String(table)).size()),
                         QStringLiteral("SELECT * FROM %1 WHERE VoucherID = ?")
                             .arg(QLatin1String(table)),
                         {receipt});
            rewriteVoucher(c, receipt);
        });
    if (receipts::loadCombinedReceipt(data::CompanyDb(), receipt).lines.size() != 3)
        state.SkipWithError("the receipt was not saved again");
}

// |<< or >>| (state.range(3): 0 or 1) on a new combined receipt, the window just opened, with
// none stored (as after every start) or six saved since the start (state.range(2): 0 or 6),
// untimed; with none it says "No More Records".
void BM_CombinedReceiptEnds(benchmark::State &state)
{
    ownCompany(state);
    const int stored = int(state.range(2));
    const bool last = state.range(3) != 0;
    int boxes = 0;
    answerAtTheCounter(&boxes);
    std::unique_ptr<frmCombinedReceipt> w;
    qint64 shown = 0;
    bool right = true;
    timeWait(
        state,
        QStringLiteral("combined %1, %2 stored")
            .arg(last ? QStringLiteral(">>|") : QStringLiteral("|<<"))
            .arg(stored)
            .toStdString(),
        [&] {
            const int before = boxes;
            (last ? w->cmdLast : w->cmdFirst)->click();
            shown = w->voucherId;
            const QVector<qint64> order = storedCombinedReceipts(data::CompanyDb());
            right = right && (stored == 0 ? shown == 0 && boxes == before + 1
                                          : shown == (last ? order.last() : order.first()));
        },
        [&] { readCombinedShown(data::CompanyDb(), shown); },
        [&] {
            keepCombinedReceipts(state, stored);
            w = std::make_unique<frmCombinedReceipt>();
            bringForward(*w);
        });
    if (!right)
        state.SkipWithError("the button did not show the receipt its order names");
    ui::setResponder({});
}

// A move from the third of six combined receipts saved since the start (state.range(2): 0 |<<,
// 1 <<, 2 >>, 3 >>|), the window showing it, untimed.
void BM_CombinedReceiptMove(benchmark::State &state)
{
    ownCompany(state);
    const auto step = receipts::CombinedStep(state.range(2));
    static const char *const buttons[] = {"|<<", "<<", ">>", ">>|"};
    answerAtTheCounter();
    std::unique_ptr<frmCombinedReceipt> w;
    qint64 shown = 0;
    qint64 from = 0;
    bool right = true;
    timeWait(
        state, std::string("combined ") + buttons[state.range(2)] + " from a shown one",
        [&] {
            QPushButton *const button[] = {w->cmdFirst, w->cmdPrev, w->cmdNext, w->cmdLast};
            button[state.range(2)]->click();
            shown = w->voucherId;
            right = right && shown == receipts::stepCombinedReceipt(
                                          data::CompanyDb(), receipts::Book::Standard, step, from)
                                          .value_or(from);
        },
        [&] { readCombinedShown(data::CompanyDb(), shown); },
        [&] {
            keepCombinedReceipts(state, 6);
            if (!w || cacheOf(state) == Cache::Cold) {
                w = std::make_unique<frmCombinedReceipt>();
                bringForward(*w);
            }
            from = storedCombinedReceipts(data::CompanyDb()).value(2);
            w->ClearEntryFields();
            w->ShowReceiptVoucher(from);
        });
    if (!right || shown == 0)
        state.SkipWithError("the move did not show the receipt its order names");
    ui::setResponder({});
}

// ---- remarks: 20,000 typed apart

// The company's own copy with 20,000 remarks on its receipts, typed apart over the years: a
// posting of nothing more on receipts spread over the history, each with its remark.
void addTwentyThousandRemarks(benchmark::State &state)
{
    ownCompany(state);
    db::Database &d = data::CompanyDb();
    constexpr int Remarks = 20000;
    if (d.scalar(QStringLiteral("SELECT count(*) FROM ReceiptRemarks WHERE TranType = "
                                "'Receipt'"))
            .toInt() >= Remarks)
        return;
    const QVector<qint64> receipts = d.queryIds(
        QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = 'Receipt' AND "
                       "IFNULL(ON2, 0) = 0 AND AccountName IS NOT NULL ORDER BY VoucherID"));
    if (receipts.isEmpty()) {
        state.SkipWithError("no receipt to carry the remarks");
        return;
    }
    static const char *ways[] = {"Paid by", "Cheque of", "UPI from", "Sent through", "Cash with"};
    // Each typed in a quick receipt of its own on the day of one of the history's, which keeps
    // it as its posting's remark and as its own narration.
    const qint64 top = lastVoucher(d);
    db::Transaction tx(d);
    for (int n = 0; n < Remarks; ++n) {
        const qint64 receipt = receipts.at(qsizetype(n) * receipts.size() / Remarks);
        const QString remark =
            QStringLiteral("%1 %2, slip %3")
                .arg(QLatin1String(ways[n % 5]), history::historyCustomerName(n % 18000 + 1))
                .arg(n + 1);
        // One in 5,000 a combined receipt of its own (no customer on the voucher), which the
        // combined receipt window moves among.
        d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Date, "
                                 "EntryDate, VchNo, AccountID, AccountName, TotalAmount, "
                                 "LongNarration) SELECT ?, 'Receipt', Date, EntryDate, ?, "
                                 "AccountID, CASE WHEN ? THEN NULL ELSE AccountName END, 0, ? "
                                 "FROM Voucher WHERE VoucherID = ?"),
                  {top + 1 + n, QString::number(900000 + n), n % 5000 == 0, remark, receipt});
        d.execute(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, "
                                 "AccountName, Amount, DC, ShortNarration) SELECT VoucherID, "
                                 "Date, 'Receipt', AccountID, AccountName, 0, 'C', ? FROM "
                                 "Voucher WHERE VoucherID = ?"),
                  {remark, top + 1 + n});
    }
    tx.commit();
}

void BM_QuickReceiptOpenRemarks(benchmark::State &state)
{
    addTwentyThousandRemarks(state);
    std::unique_ptr<frmQuickPayment> w;
    timeWait(
        state, "quick open, 20,000 remarks",
        [&] {
            w = std::make_unique<frmQuickPayment>();
            w->show();
        },
        [&] { readReceiptLists(data::CompanyDb()); }, [&] { w.reset(); });
    state.counters["remarks"] = w ? w->cboShortNarration->count() : 0;
}

void BM_CombinedReceiptOpenRemarks(benchmark::State &state)
{
    addTwentyThousandRemarks(state);
    std::unique_ptr<frmCombinedReceipt> w;
    timeWait(
        state, "combined open, 20,000 remarks",
        [&] {
            w = std::make_unique<frmCombinedReceipt>();
            w->show();
        },
        [&] { readCombinedLists(data::CompanyDb()); }, [&] { w.reset(); });
    state.counters["remarks"] = w ? w->cboShortNarration->count() : 0;
}

} // namespace counter_waits
