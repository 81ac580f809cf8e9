/*
 * Checks how a voucher's type, its OT2 and OT3 columns and the user's rights decide which window
 * opens, and what that window receives. The plain tests call decideVoucherDispatch directly with a
 * lambda in place of the rights lookup. The fixture tests insert rows into a company database,
 * call the OpenXxxForModify functions and look at the windows that result. Those functions pass
 * values through the globals ModifyMode, ModifyVoucher, ModifyAccountID and ModifyItemID, so a
 * fake window copies most of them in its constructor, and the tests can tell whether they were set
 * before the window was built. Windows come from factories in the window registry, which must be
 * filled before anything is opened.
 */
#include "data/VoucherDispatch.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "platform/ui/WindowRegistry.h"
#include "support/DialogScript.h"
#include "support/TestApp.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace data;
using Outcome = VoucherDispatch::Outcome;

namespace {

// Stand-ins for the document and master windows, recording what they were handed.
class FakeWindow : public QWidget
{
    Q_OBJECT
public:
    // Takes its snapshot of the globals at construction, because that is the moment a window
    // opened by hand-over has to find them filled. Values set later would not show up in the
    // AtLoad fields.
    explicit FakeWindow(const QString &name) : name(name)
    {
        setObjectName(name);
        modeAtLoad = ModifyMode;
        // SetUp leaves an empty recordset here, so a window opened without a voucher hand-over
        // keeps voucherAtLoad at -1.
        if (!ModifyVoucher.isEmpty() && !ModifyVoucher.eof())
            voucherAtLoad = ModifyVoucher.id(QStringLiteral("VoucherID"));
        accountAtLoad = ModifyAccountID;
        auto *layout = new QVBoxLayout(this);
        // The starting text differs from both headers the tests expect, so a header that was not
        // replaced before ModifyFields ran shows up in headerAtModify.
        lblHeader = new QLabel(QStringLiteral("QUICK RECEIPT"), this);
        lblHeader->setObjectName(QStringLiteral("lblHeader"));
        txtPaymentAmount = new QLineEdit(this);
        txtPaymentAmount->setObjectName(QStringLiteral("txtPaymentAmount"));
        layout->addWidget(lblHeader);
        layout->addWidget(txtPaymentAmount);
        created().append(this);
    }
    // Leaving the list on destruction keeps created() free of dangling pointers, whoever deletes
    // the window.
    ~FakeWindow() override { created().removeAll(this); }

    // Q_INVOKABLE puts the method in the meta-object, so it can be called by name on a plain
    // QWidget pointer. It records the state at the moment of the call, which lets a test check the
    // order of header, voucher and show.
    Q_INVOKABLE void ModifyFields(qint64 voucherId)
    {
        modifiedVoucher = voucherId;
        headerAtModify = lblHeader->text();
        shownAtModify = isVisible();
    }

    // One list for all instances, in order of construction, so index 0 is the oldest window still
    // alive. It outlives a single test and has to be emptied in TearDown.
    static QList<FakeWindow *> &created()
    {
        static QList<FakeWindow *> windows;
        return windows;
    }

    QString name;
    // The -1 defaults mean "not received" and match no id or mode used in the tests.
    int modeAtLoad = -1;
    qint64 voucherAtLoad = -1;
    qint64 accountAtLoad = -1;
    qint64 modifiedVoucher = -1;
    QString headerAtModify;
    // Starts as true so that a test expecting false passes only if ModifyFields really ran while
    // the window was still hidden.
    bool shownAtModify = true;
    QLabel *lblHeader;
    QLineEdit *txtPaymentAmount;
};

// A window that was built without the receipt window's method.
class PlainWindow : public QWidget
{
};

class Dispatcher : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The company database has to exist before a test inserts rows through exec().
        app.createCompany();
        for (const char *name : {"frmQuickPayment", "frmDeliveryGST", "frmOrderForm",
                                 "frmOrderFormGST", "frmOrderFormGST1"}) {
            const QString n = QString::fromLatin1(name);
            // The name is captured by value because the factory runs long after this loop variable
            // is gone.
            ui::registerWindow(n, [n] { return new FakeWindow(n); });
        }
        for (const char *name : {"frmAccounts", "frmItems"}) {
            const QString n = QString::fromLatin1(name);
            // The extra true marks the master windows as single: a second open reuses the existing
            // window, where the voucher windows above are built anew for each call.
            ui::registerWindow(
                n, [n] { return new FakeWindow(n); }, true);
        }
        // These globals outlive a test, so they are reset here to keep one test's hand-over from
        // leaking into the next.
        ModifyMode = 0;
        ModifyVoucher = db::Recordset();
        CurrentUserPosition = QStringLiteral("CLERK");
    }
    void TearDown() override
    {
        // Deletes the widgets while the fixture's app member still exists, since members are
        // destroyed only after TearDown.
        closeAll();
        ui::clearWindowRegistry();
        CurrentUserPosition.clear();
    }
    void exec(const QString &sql, const db::Params &p = {}) { CompanyDb().execute(sql, p); }
    static void closeAll()
    {
        const QList<FakeWindow *> open = FakeWindow::created(); // each one leaves the list
        qDeleteAll(open);
    }
    // Omitted OT2 and OT3 arguments are passed on as invalid QVariants, which covers vouchers that
    // have no form columns.
    void voucher(qint64 id, const char *type, const QVariant &ot2 = {}, const QVariant &ot3 = {})
    {
        exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, OT2, OT3) "
                            "VALUES (?, ?, ?, ?)"),
             {id, QString::fromLatin1(type), ot2, ot3});
    }
    void right(const char *position, const char *entry, const QVariant &view)
    {
        exec(QStringLiteral("INSERT INTO UserProfile (Position, Entry, View) VALUES (?, ?, ?)"),
             {QString::fromLatin1(position), QString::fromLatin1(entry), view});
    }
    // Names come in construction order and duplicates are kept, so a comparison checks both which
    // windows opened and how often.
    QStringList windows() const
    {
        QStringList names;
        for (const FakeWindow *w : FakeWindow::created())
            names << w->name;
        return names;
    }
    test::TestApp app;
};

} // namespace

TEST(VoucherDispatchDecision, EveryVoucherType)
{
    const auto M = VoucherOpening::ModifyFields, H = VoucherOpening::HandOver,
               N = VoucherOpening::None;
    // Expected result for each type. An empty entry means that the rights lookup must not be
    // called at all. The mode and voucher flags are independent of the outcome: "Purchase" has no
    // window yet still sets both, while "Receipt" opens a window and sets neither. The last three
    // rows show that matching is case-sensitive and that unknown or empty types do nothing.
    const struct
    {
        const char *type;
        const char *entry;
        Outcome outcome;
        VoucherOpening opening;
        const char *window;
        const char *header;
        bool mode, voucher;
    } cases[] = {
        {"Payment", "Account Vouchers", Outcome::NoWindow, N, "", "", false, false},
        {"Receipt", "Account Vouchers", Outcome::Open, M, "frmQuickPayment", "RECEIPT", false,
         false},
        {"Combined Receipt", "Account Vouchers", Outcome::Open, M, "frmQuickPayment", "RECEIPT",
         false, false},
        {"My Receipt", "Account Vouchers", Outcome::Open, M, "frmQuickPayment", "MY RECEIPT", false,
         false},
        {"Sale", "Account Vouchers", Outcome::Open, M, "frmDeliveryGST", "", false, false},
        {"Journal", "Account Vouchers", Outcome::NoWindow, N, "", "", false, false},
        {"Contra", "Account Vouchers", Outcome::NoWindow, N, "", "", false, false},
        {"Debit Note", "Account Vouchers", Outcome::NoWindow, N, "", "", false, false},
        {"Credit Note", "Account Vouchers", Outcome::NoWindow, N, "", "", false, false},
        {"Purchase", "Purchase", Outcome::NoWindow, N, "", "", true, true},
        {"Bill", "Sales", Outcome::NoWindow, N, "", "", true, true},
        {"Quick Bill", "Sales", Outcome::NoWindow, N, "", "", true, true},
        {"Order Form", "Purchase", Outcome::Open, H, "frmOrderForm", "", true, true},
        {"My Order", "Purchase", Outcome::Open, H, "frmOrderForm", "", true, true},
        {"Sale Return", "Sales", Outcome::NoWindow, N, "", "", true, true},
        {"Purchase Return", "Purchase", Outcome::NoWindow, N, "", "", true, true},
        {"Consumption", "", Outcome::NoWindow, N, "", "", false, false},
        {"Production", "", Outcome::NoWindow, N, "", "", false, false},
        {"Milling Prod", "", Outcome::NoWindow, N, "", "", false, true},
        {"Milling Cons", "", Outcome::NoWindow, N, "", "", false, true},
        {"Unassemble Prod", "", Outcome::NoWindow, N, "", "", false, true},
        {"Unassemble Cons", "", Outcome::NoWindow, N, "", "", false, true},
        {"Items Issued", "", Outcome::NoWindow, N, "", "", false, true},
        {"Items Received", "", Outcome::NoWindow, N, "", "", false, true},
        {"TDS Deduction", "", Outcome::NoWindow, N, "", "", true, true},
        {"TDS Submission", "", Outcome::NoWindow, N, "", "", true, true},
        {"receipt", "", Outcome::Nothing, N, "", "", false, false},
        {"Delivery", "", Outcome::Nothing, N, "", "", false, false},
        {"", "", Outcome::Nothing, N, "", "", false, false},
    };
    for (const auto &c : cases) {
        // Adds the voucher type to a failure message, as the checks below are shared by all rows.
        SCOPED_TRACE(c.type);
        QStringList asked;
        const VoucherDispatch d = decideVoucherDispatch(
            QString::fromLatin1(c.type), QVariant(), QVariant(), [&](const QString &entry) {
                asked << entry;
                return QVariant(QString()); // no rights row: allowed
            });
        EXPECT_EQ(d.outcome, c.outcome);
        // Tests the first character of entry, so "" expects no lookup. "Bill" must ask exactly
        // once, for "Sales"; a second or different question fails the comparison.
        EXPECT_EQ(asked, *c.entry ? QStringList{QString::fromLatin1(c.entry)} : QStringList{});
        EXPECT_EQ(d.opening, c.opening);
        EXPECT_EQ(d.window, QLatin1String(c.window));
        EXPECT_EQ(d.header, QLatin1String(c.header));
        EXPECT_EQ(d.setsModifyMode, c.mode);
        EXPECT_EQ(d.setsModifyVoucher, c.voucher);
    }
}

TEST(VoucherDispatchDecision, OrderFormByItsColumnsAndRights)
{
    // OT2 must be exactly "GST" before OT3 counts, and OT3 must then be exactly "Y". So "GST" with
    // "y" gives frmOrderFormGST, while "gst" with "Y" falls back to frmOrderForm.
    const struct
    {
        QVariant ot2, ot3;
        const char *window;
    } forms[] = {
        {QStringLiteral("GST"), QStringLiteral("Y"), "frmOrderFormGST1"},
        {QStringLiteral("GST"), QStringLiteral("N"), "frmOrderFormGST"},
        {QStringLiteral("GST"), QVariant(), "frmOrderFormGST"},
        {QStringLiteral("GST"), QStringLiteral("y"), "frmOrderFormGST"},
        {QStringLiteral("gst"), QStringLiteral("Y"), "frmOrderForm"},
        {QVariant(), QStringLiteral("Y"), "frmOrderForm"},
        {QString(), QString(), "frmOrderForm"},
    };
    for (const auto &f : forms) {
        // An invalid QVariant counts as permission, which leaves the two columns as the only thing
        // that varies.
        const auto allowed = [](const QString &) { return QVariant(); };
        EXPECT_EQ(decideVoucherDispatch(QStringLiteral("My Order"), f.ot2, f.ot3, allowed).window,
                  QLatin1String(f.window))
            << f.ot2.toString().toStdString() << "/" << f.ot3.toString().toStdString();
    }

    // Only "N" refuses; a refusal sets no hand-over value.
    const struct
    {
        QVariant right;
        Outcome outcome;
    } rights[] = {{QStringLiteral("N"), Outcome::Refused},
                  {QStringLiteral("Y"), Outcome::Open},
                  {QString(), Outcome::Open},
                  {QVariant(), Outcome::Open},
                  {QStringLiteral("n"), Outcome::Open}};
    for (const auto &r : rights) {
        const VoucherDispatch d = decideVoucherDispatch(QStringLiteral("Order Form"), {}, {},
                                                        [&](const QString &) { return r.right; });
        EXPECT_EQ(d.outcome, r.outcome) << r.right.toString().toStdString();
        // An allowed "Order Form" sets both flags, so the check applies to the refused row only.
        if (r.outcome == Outcome::Refused) {
            EXPECT_FALSE(d.setsModifyMode || d.setsModifyVoucher);
        }
    }
}

TEST_F(Dispatcher, ReceiptsGetTheirBookHeaderBeforeTheirVoucher)
{
    voucher(1, "My Receipt");
    voucher(2, "Combined Receipt");
    OpenVoucherForModify(1);
    OpenVoucherForModify(2);
    ASSERT_EQ(windows(), (QStringList{"frmQuickPayment", "frmQuickPayment"}));
    const FakeWindow *my = FakeWindow::created()[0];
    EXPECT_EQ(my->modifiedVoucher, 1);
    EXPECT_EQ(my->headerAtModify, QStringLiteral("MY RECEIPT"));
    // ModifyFields has to run before the window is shown, so the user does not see it unfilled.
    EXPECT_FALSE(my->shownAtModify);
    EXPECT_TRUE(my->isVisible());
    // focusWidget() reports the child that last received setFocus, so the check does not depend on
    // the window being active.
    EXPECT_EQ(my->focusWidget(), my->txtPaymentAmount);
    EXPECT_EQ(FakeWindow::created()[1]->headerAtModify, QStringLiteral("RECEIPT"));
    EXPECT_EQ(ModifyMode, 0); // receipts are not handed over through ModifyMode
}

TEST_F(Dispatcher, OrdersOpenInTheFormThatSavedThemOnceForEachDoubleClick)
{
    voucher(3, "Order Form", QStringLiteral("GST"), QStringLiteral("Y"));
    voucher(4, "My Order", QStringLiteral("gst"), QStringLiteral("Y"));
    OpenVoucherForModify(3);
    OpenVoucherForModify(3);
    OpenVoucherForModify(4);
    ASSERT_EQ(windows(), (QStringList{"frmOrderFormGST1", "frmOrderFormGST1", "frmOrderForm"}));
    for (int i = 0; i < 3; ++i) {
        // Mode and voucher were read in the constructor, so these values prove that the hand-over
        // came before the window was built.
        EXPECT_EQ(FakeWindow::created()[i]->modeAtLoad, 1);
        EXPECT_EQ(FakeWindow::created()[i]->voucherAtLoad, i < 2 ? 3 : 4);
        EXPECT_TRUE(FakeWindow::created()[i]->isVisible());
    }
}

TEST_F(Dispatcher, RightsMissingRowsNAndY)
{
    voucher(1, "Receipt");
    voucher(6, "Sale");
    // "Receipt" and "Sale" are both checked under "Account Vouchers", so this single row blocks
    // both.
    right("CLERK", "Account Vouchers", QStringLiteral("N"));
    right("MANAGER", "Account Vouchers", QStringLiteral("Y"));
    OpenVoucherForModify(1);
    OpenVoucherForModify(6);
    EXPECT_TRUE(windows().isEmpty());

    CurrentUserPosition = QStringLiteral("MANAGER");
    OpenVoucherForModify(1);
    CurrentUserPosition = QStringLiteral("COUNTER"); // no rows at all
    OpenVoucherForModify(6);
    EXPECT_EQ(windows(), (QStringList{"frmQuickPayment", "frmDeliveryGST"}));
    EXPECT_EQ(FakeWindow::created()[1]->modifiedVoucher, 6);
}

TEST_F(Dispatcher, TypesWithoutAWindowMissingVouchersAndUnbuiltWindows)
{
    voucher(4, "Purchase");
    voucher(5, "Stock Transfer");
    voucher(6, "Sale");
    test::DialogScript dialogs;
    OpenVoucherForModify(4);
    ASSERT_EQ(dialogs.count(), 1);
    // Only the start of the message is compared, leaving the wording after the error number free
    // to change.
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Error No. : 424\n")));
    // The hand-over happens even though no window follows, in line with the "Purchase" row of the
    // decision table.
    EXPECT_EQ(ModifyMode, 1);
    EXPECT_EQ(ModifyVoucher.id(QStringLiteral("VoucherID")), 4);

    OpenVoucherForModify(5);  // a type outside the table
    OpenVoucherForModify(99); // deleted meanwhile
    EXPECT_EQ(dialogs.count(), 1);
    ui::clearWindowRegistry();
    OpenVoucherForModify(6); // its window is not in this program: a box says so
    ASSERT_EQ(dialogs.count(), 2);
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("The window \"frmDeliveryGST\" is not available in this program."));
    EXPECT_TRUE(windows().isEmpty());

    // This window can be built but has no ModifyFields, so opening the sale ends in error 438
    // instead of the box for a missing window.
    ui::registerWindow(QStringLiteral("frmDeliveryGST"), [] { return new PlainWindow; });
    OpenVoucherForModify(6);
    EXPECT_EQ(dialogs.count(), 3);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Error No. : 438\n")));
}

TEST_F(Dispatcher, MastersOpenTheirSingleWindowOnLargeIds)
{
    // 40000 does not fit a signed 16-bit integer (at most 32767), and the item id 5000000000 below
    // does not fit 32 bits, so a narrowed id anywhere on the way would fail the comparisons.
    exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (40000, 'Asha'), "
                        "(7, 'Ravi')"));
    exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName) VALUES (5000000000, 'Saree')"));
    OpenAccountForModify(40000);
    EXPECT_EQ(ModifyMode, 1);
    EXPECT_EQ(ModifyAccountID, 40000);
    ASSERT_EQ(windows(), QStringList{"frmAccounts"});
    EXPECT_EQ(FakeWindow::created()[0]->accountAtLoad, 40000);
    EXPECT_TRUE(FakeWindow::created()[0]->isVisible());

    // Open already: brought to the front, keeping the account it shows.
    OpenAccountForModify(7);
    EXPECT_EQ(windows(), QStringList{"frmAccounts"});
    EXPECT_EQ(FakeWindow::created()[0]->accountAtLoad, 40000);

    OpenItemForModify(5000000000);
    EXPECT_EQ(ModifyItemID, 5000000000);
    EXPECT_EQ(windows(), (QStringList{"frmAccounts", "frmItems"}));

    // A record that does not exist changes nothing.
    ModifyMode = 0;
    // Neither account 8 nor item 1 was inserted. ModifyAccountID is still 7 afterwards: the
    // earlier call for account 7 did update the global, although the open window kept 40000.
    OpenAccountForModify(8);
    OpenItemForModify(1);
    EXPECT_EQ(ModifyMode, 0);
    EXPECT_EQ(ModifyAccountID, 7);

    // A window not in this program: the values are handed over and a box says so.
    ui::clearWindowRegistry();
    // The window left from above has to go first, or it would still be in the list that must be
    // empty below.
    closeAll();
    test::DialogScript dialogs;
    OpenAccountForModify(40000);
    EXPECT_EQ(ModifyAccountID, 40000);
    EXPECT_TRUE(windows().isEmpty());
    EXPECT_EQ(dialogs.texts(),
              QStringList{"The window \"frmAccounts\" is not available in this program."});
}

#include "VoucherDispatchTest.moc"
