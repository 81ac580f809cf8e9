#include "ReceiptsFixture.h"

#include "platform/ui/WindowRegistry.h"
#include "receipts/frmCombinedReceipt.h"
#include "receipts/frmQuickPayment.h"
#include "support/DialogScript.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace receipts;

namespace {

// Both receipt windows, each with a receipt entered and ready to save.
class ReceiptDateTyping : public ReceiptsFixture
{
protected:
    void SetUp() override
    {
        ReceiptsFixture::SetUp();
        registerReceiptWindowsForClerk();
        order(asha, QStringLiteral("11"), day(6, 1), 500, 0);
    }
    void TearDown() override { ui::clearWindowRegistry(); }

    // The controls the test types into and clicks.
    struct Entered
    {
        QDateEdit *date;
        QPushButton *save;
    };
    struct ReceiptWindow
    {
        const char *name;
        // A receipt of 100 from Asha on 10 June, numbered.
        std::function<Entered(QWidget *, int)> enter;
        const char *saved; // the save's message
    };
    static const ReceiptWindow Windows[2];

    std::unique_ptr<QWidget> open(const ReceiptWindow &kind)
    {
        std::unique_ptr<QWidget> w(ui::createWindow(QLatin1String(kind.name)));
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    int vouchers() { return count(QStringLiteral("SELECT count(*) FROM Voucher")); }
    QDate newestVoucherDate()
    {
        return db()
            .scalar(QStringLiteral("SELECT Date FROM Voucher ORDER BY VoucherID DESC LIMIT 1"))
            .toDate();
    }
};

const ReceiptDateTyping::ReceiptWindow ReceiptDateTyping::Windows[2] = {
    {"frmQuickPayment",
     [](QWidget *window, int number) {
         auto *w = qobject_cast<frmQuickPayment *>(window);
         w->dtpDate->setDate(day(6, 10));
         w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(1));
         w->txtPaymentAmount->setText(QStringLiteral("100"));
         w->txtDiscountAmount->setFocus();
         QTest::keyClick(w->txtDiscountAmount, Qt::Key_Return); // the bills it pays
         w->cmdContinue->click();
         w->txtVchNo->setText(QString::number(number));
         return Entered{w->dtpDate, w->cmdSave};
     },
     "Receipt Saved Successfully"},
    {"frmCombinedReceipt",
     [](QWidget *window, int number) {
         auto *w = qobject_cast<frmCombinedReceipt *>(window);
         w->dtpDate->setDate(day(6, 10));
         w->txtReceiptNo->setFocus();
         w->txtReceiptNo->setText(QString::number(number));
         w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(1));
         w->txtReceiptAmount->setText(QStringLiteral("100"));
         w->cmdAddItemDr->click();
         return Entered{w->dtpDate, w->cmdSave};
     },
     "Receipt Transaction Saved"},
};

} // namespace

// Save while a date is being typed into the receipt's date box (no Enter, no Tab) ends the
// typing first: a date typed is the receipt's date, whether the typing ended at the year's last
// key or is ended by the click; what names no date is refused, naming it, and nothing is saved,
// the box keeping its date and the focus. By the mouse (which takes the focus from the box) and
// by the program's click (which leaves it there) alike.
TEST_F(ReceiptDateTyping, SaveTakesTheDateBeingTypedOrSavesNothing)
{
    const struct
    {
        const char *typed;
        QDate date; // invalid: refused at the save
    } rows[] = {
        {"15-06-2024", day(6, 15)}, // taken at its last key
        {"20-06-24", day(6, 20)},   // a year of two digits may go on: taken at the save
        {"25-06", day(6, 25)},      // the year shown
        {"31-04-24", QDate()},      {"31-06", QDate()}, {"15-06-202", QDate()},
    };
    int number = 0;
    for (const ReceiptWindow &kind : Windows) {
        for (const bool byMouse : {true, false}) {
            for (const auto &row : rows) {
                SCOPED_TRACE(std::string(kind.name) + " " + row.typed +
                             (byMouse ? " by the mouse" : " by the program"));
                test::DialogScript dialogs;
                const std::unique_ptr<QWidget> w = open(kind);
                const auto [date, save] = kind.enter(w.get(), ++number);
                date->setFocus();
                date->setSelectedSection(QDateTimeEdit::DaySection);
                QTest::keyClicks(date, QLatin1String(row.typed));
                ASSERT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
                const int before = vouchers();
                if (byMouse)
                    QTest::mouseClick(save, Qt::LeftButton);
                else
                    save->click();
                if (row.date.isValid()) {
                    EXPECT_TRUE(dialogs.texts().contains(QLatin1String(kind.saved)))
                        << dialogs.texts().join(QLatin1Char('|')).toStdString();
                    ASSERT_EQ(vouchers(), before + 1);
                    EXPECT_EQ(newestVoucherDate(), row.date);
                    continue;
                }
                EXPECT_EQ(dialogs.texts(), QStringList{QLatin1String(row.typed) +
                                                       QStringLiteral(" is not a date.")});
                EXPECT_EQ(vouchers(), before);
                EXPECT_EQ(date->date(), day(6, 10));
                EXPECT_EQ(QApplication::focusWidget(), date);
                EXPECT_FALSE(save->isDown());
            }
        }
    }
}
