// Every window of the ribbon, and every master a box opens with F3, reached by keys alone sent
// to the focused control: each opens with the focus inside it, on the control a clerk types
// into first, closes by Esc or Ctrl+F4, and gives the keyboard back where it came from.
#include "ShellFixture.h"

#include "admin/frmUsers.h"
#include "data/Globals.h"
#include "masters/frmItems.h"
#include "masters/frmItemsList.h"
#include "orders/OrderFormWindow.h"
#include "platform/db/DbError.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/WindowShape.h"
#include "platform/widgets/Ribbon.h"
#include "receipts/frmQuickPayment.h"
#include "shell/Globals.h"
#include "shell/MdiMain.h"
#include "shell/Windows.h"
#include "support/DialogScript.h"
#include "support/FocusNames.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace test;

namespace {

class KeyboardSweep : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The one window the test activates itself.
        ASSERT_NO_FATAL_FAILURE(openMainAtScreenSize());
        main->MakeMenuOn();
        settleKeys();
    }

    static void settleKeys()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // A key to the control that has the focus, or to the window in front while none has.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : QApplication::activeWindow(), key, modifiers);
        if (modifiers & Qt::AltModifier)
            QTest::qWait(300); // a button's Alt key clicks it after its pressed look
        settleKeys();
    }
    // A list dropped down as its box took the focus is put away by Esc, as a clerk does
    // before F3.
    void putAwayDroppedList()
    {
        if (QWidget *focus = QApplication::focusWidget(); focus && focus->window() != main)
            press(Qt::Key_Escape);
    }
    QWidget *front() const
    {
        QMdiSubWindow *sub = main->mdiArea->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
    // The focus inside `window`, on a control that takes keys.
    static void focusedIn(const QWidget *window, const std::string &step)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(window && focus && liesInside(window, focus))
            << step << ": the focus is on " << controlName(focus) << ", outside "
            << controlName(window);
        EXPECT_TRUE(focus->isEnabled() && focus->isVisible()) << step << ": " << controlName(focus);
    }
    // Tab round to the ribbon's tabs, the arrows to the button's page, Tab to the button and
    // Enter: the window opens in front.
    void openFromRibbon(const char *id)
    {
        QAbstractButton *button = main->ACPRibbon2->button(QLatin1String(id));
        ASSERT_NE(button, nullptr);
        auto *tabs = main->ACPRibbon2->findChild<QTabBar *>();
        for (int i = 0; i < 60 && QApplication::focusWidget() != tabs; ++i)
            press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), tabs);
        int page = -1;
        const QStringList pages = main->ACPRibbon2->tabIds();
        for (int p = 0; p < pages.size(); ++p)
            for (const QString &category : main->ACPRibbon2->categoryIds(pages[p]))
                if (main->ACPRibbon2->buttonIds(category).contains(QLatin1String(id)))
                    page = p;
        ASSERT_GE(page, 0);
        for (int i = 0; i < 10 && tabs->currentIndex() != page; ++i)
            press(tabs->currentIndex() < page ? Qt::Key_Right : Qt::Key_Left);
        for (int i = 0; i < 40 && QApplication::focusWidget() != button; ++i)
            press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), button);
        press(Qt::Key_Return);
        ASSERT_NE(front(), nullptr);
    }
    // A button's accelerator whose handler shows the program's real boxes, each answered by
    // keys as `script` expects them; the window given back before the next key.
    static void answering(Qt::Key key, const std::function<void(DialogScript &)> &script)
    {
        DialogScript dialogs(DialogScript::Boxes::Real);
        script(dialogs);
        press(key, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&dialogs] { return dialogs.allAnswered(); },
                                    DialogScript::DeadlineMs));
        EXPECT_TRUE(dialogs.windowBack());
        settleKeys();
    }
    static void answering(Qt::Key key, const QList<std::pair<QString, ui::Answer>> &boxes)
    {
        answering(key, [&boxes](DialogScript &dialogs) {
            for (const auto &[text, answer] : boxes)
                dialogs.answer(answer, text);
        });
    }
    // Esc, and Ctrl+F4 where Esc leaves the window open, close the window in front.
    void closeByKeys(const std::string &step)
    {
        QPointer<QWidget> window = front();
        DialogScript dialogs;
        press(Qt::Key_Escape);
        if (window)
            press(Qt::Key_F4, Qt::ControlModifier);
        settleKeys();
        EXPECT_TRUE(window.isNull()) << step << ": still open";
        EXPECT_EQ(dialogs.count(), 0) << step << ": " << dialogs.lastText().toStdString();
    }
};

// The control a window opens on where its own rules name one: the others open on their first
// control that takes the focus.
const QHash<QString, QString> &namedOpeningControls()
{
    static const QHash<QString, QString> named = {
        {QStringLiteral("frmOrderForm"), QStringLiteral("cmdNew")},
        {QStringLiteral("frmOrderFormGST"), QStringLiteral("cmdNew")},
        {QStringLiteral("frmOrderFormGST1"), QStringLiteral("cmdNew")},
        {QStringLiteral("frmDeliveryGST"), QStringLiteral("txtSearch")},
        {QStringLiteral("frmStore"), QStringLiteral("txtSearch")},
        {QStringLiteral("frmShop"), QStringLiteral("txtSearch")},
        {QStringLiteral("frmStockChecking"), QStringLiteral("txtOrderNo")},
        {QStringLiteral("frmOptions"), QStringLiteral("txtON1")},
    };
    return named;
}

} // namespace

// Tab and the arrows along the ribbon, Enter on each button: the window opens with the
// keyboard in it, and closing it, by keys or by its own code, gives the keyboard back to the
// button.
TEST_F(KeyboardSweep, EveryRibbonWindowOpensAndClosesByKeysWithTheFocusInIt)
{
    auto *tabs = main->ACPRibbon2->findChild<QTabBar *>();
    ASSERT_NE(tabs, nullptr);
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), tabs);
    QStringList opened;
    for (int page = 0; page < tabs->count(); ++page) {
        ASSERT_EQ(tabs->currentIndex(), page);
        // The page's buttons in the ribbon's order, each reached by Tab.
        QList<QAbstractButton *> buttons;
        for (const QString &category :
             main->ACPRibbon2->categoryIds(main->ACPRibbon2->tabIds()[page]))
            for (const QString &id : main->ACPRibbon2->buttonIds(category))
                buttons << main->ACPRibbon2->button(id);
        ASSERT_FALSE(buttons.isEmpty());
        for (QAbstractButton *button : std::as_const(buttons)) {
            const QString id = button->property("ribbonId").toString();
            for (int i = 0; i < 4 && QApplication::focusWidget() != button; ++i)
                press(Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), button) << id.toStdString();
            if (id == QLatin1String("302"))
                continue; // starts the returns program: no window of this one
            const std::string step = button->text().toStdString();
            {
                DialogScript dialogs;
                press(Qt::Key_Return);
                EXPECT_EQ(dialogs.count(), 0) << step << ": " << dialogs.lastText().toStdString();
            }
            QWidget *window = front();
            ASSERT_NE(window, nullptr) << step << ": Enter opened nothing";
            opened << window->objectName();
            focusedIn(window, step);
            if (const QString named = namedOpeningControls().value(window->objectName());
                !named.isEmpty()) {
                EXPECT_EQ(QApplication::focusWidget()->objectName(), named) << step;
            }
            closeByKeys(step);
            EXPECT_EQ(QApplication::focusWidget(), button)
                << step << ": the keyboard is on " << controlName(QApplication::focusWidget());
            // Opened again and closed by its own code, as a save's handler closes it after its
            // box, with the main window left as the window goes and before the program has
            // gone on (the box's window and the main one swapping places late on a busy
            // machine): as it comes back the main window hands the keyboard to the first
            // control of its chain, the ribbon's tabs, and it still ends on the button.
            press(Qt::Key_Return);
            QPointer<QWidget> again = front();
            ASSERT_NE(again, nullptr) << step << ": Enter opened nothing the second time";
            focusedIn(again, step + ", opened again");
            {
                QMetaObject::Connection leave;
                leave = QObject::connect(main->mdiArea, &QMdiArea::subWindowActivated, main,
                                         [&leave](QMdiSubWindow *sub) {
                                             if (sub)
                                                 return;
                                             QObject::disconnect(leave);
                                             QApplication::setActiveWindow(nullptr);
                                         });
                again->close();
                settleKeys();
                QObject::disconnect(leave);
            }
            QApplication::setActiveWindow(main);
            settleKeys();
            EXPECT_TRUE(again.isNull() || !again->isVisible()) << step << ": still open";
            EXPECT_EQ(QApplication::focusWidget(), button)
                << step << ", closed by its code: the keyboard is on "
                << controlName(QApplication::focusWidget());
        }
        // Round to the tabs, and on to the next page.
        for (int i = 0; i < 40 && QApplication::focusWidget() != tabs; ++i)
            press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), tabs);
        press(Qt::Key_Right);
    }
    // The ribbon's windows, every one of them reached.
    for (const char *name :
         {"frmAddressBook",  "frmItemsList",     "frmJob",          "frmOrderForm",
          "frmDeliveryGST",  "frmQuickPayment",  "frmOrderList",    "frmOrderRegister",
          "frmSummary",      "frmStockChecking", "frmSeries",       "frmCategory",
          "frmDeliveryMode", "frmCreateCompany", "frmOptions",      "frmSMSTemplate",
          "frmStore",        "frmShop",          "frmUsers",        "frmPosition",
          "frmTaxReport",    "frmPending",       "frmDeliveryList", "frmCustomerStatement"})
        EXPECT_TRUE(opened.contains(QLatin1String(name))) << name;
}

// F3 in the boxes that open a master: the master opens with the keyboard in it; closing it
// by Ctrl+F4 brings the box that opened it back with the keyboard.
TEST_F(KeyboardSweep, EveryMasterOpenedByF3TakesTheFocusAndGivesItBack)
{
    struct F3Case
    {
        const char *ribbon; // the button that opens the window
        bool startsEntry;   // the window's entry is opened with Alt+N first
        const char *box;
        const char *master;
        const char *typed = ""; // into the first box, which may not be left empty
    };
    const F3Case cases[] = {
        {"31", true, "cboSeriesName", "frmSeries"},
        {"31", true, "txtAccountName", "frmAccounts"},
        {"31", true, "txtItemName", "frmItems"},
        {"34", false, "cboAccountName", "frmAccounts"},
        // The items list's New opens the item master on a new item, in its place.
        {"25", true, "cboJobName", "frmJob", "Saree"},
    };
    press(Qt::Key_Tab);
    for (const F3Case &c : cases) {
        const std::string step = std::string(c.box) + " " + c.master;
        QAbstractButton *button = main->ACPRibbon2->button(QLatin1String(c.ribbon));
        ASSERT_NE(button, nullptr);
        for (int i = 0; i < 40 && QApplication::focusWidget() != button; ++i)
            press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), button) << step;
        press(Qt::Key_Return);
        if (c.startsEntry)
            press(Qt::Key_N, Qt::AltModifier);
        QWidget *window = front();
        ASSERT_NE(window, nullptr) << step;
        auto *box = window->findChild<QWidget *>(QLatin1String(c.box));
        ASSERT_NE(box, nullptr) << step;
        QTest::keyClicks(QApplication::focusWidget(), QLatin1String(c.typed));
        // Tab along the fields, past what Enter would ask of each.
        for (int i = 0; i < 20 && !liesInside(box, QApplication::focusWidget()); ++i) {
            putAwayDroppedList();
            press(Qt::Key_Tab);
            ASSERT_TRUE(liesInside(window, QApplication::focusWidget()))
                << step << ": Tab left the window for " << controlName(QApplication::focusWidget());
        }
        ASSERT_TRUE(liesInside(box, QApplication::focusWidget()))
            << step << ": Tab stopped on " << controlName(QApplication::focusWidget());
        putAwayDroppedList();
        press(Qt::Key_F3);
        QWidget *master = front();
        ASSERT_TRUE(master && master->objectName() == QLatin1String(c.master))
            << step << ": " << controlName(master);
        focusedIn(master, step);
        press(Qt::Key_F4, Qt::ControlModifier);
        ASSERT_EQ(front(), window) << step;
        EXPECT_TRUE(liesInside(box, QApplication::focusWidget()))
            << step << ": the keyboard came back to " << controlName(QApplication::focusWidget());
        // The entry put away, and the window closed: the keyboard is back on the ribbon.
        {
            DialogScript dialogs;
            dialogs.defaultAnswer = ui::Answer::Yes; // "Do you want to Cancel Transaction?"
            putAwayDroppedList();
            press(Qt::Key_F4, Qt::ControlModifier);
        }
        EXPECT_EQ(front(), nullptr) << step;
        ASSERT_TRUE(liesInside(main->ACPRibbon2, QApplication::focusWidget()))
            << step << ": " << controlName(QApplication::focusWidget());
    }
}

// In every window, a box whose frame is disabled or hidden while the box has the keyboard (as
// an entry is locked after its save) hands the keyboard to the next control of the same
// window, never to the ribbon, another window or nothing.
TEST_F(KeyboardSweep, EveryWindowKeepsTheKeyboardWhenTheBoxUnderItGoes)
{
    int handedOn = 0;
    for (const QString &name : ui::registeredWindows()) {
        SCOPED_TRACE(name.toStdString());
        DialogScript dialogs;
        dialogs.defaultAnswer = ui::Answer::No;
        QPointer<QWidget> window;
        try {
            window = ui::openWindow(name);
        } catch (const db::DbError &) {
            continue; // the report preview, with no report staged
        }
        settleKeys();
        if (!window || front() != window)
            continue; // a window that hands over to another as it opens
        for (int step = 0; step < 6 && window; ++step) {
            QWidget *focus = QApplication::focusWidget();
            if (!focus || focus->window() != main || !liesInside(window, focus))
                break;
            // The box's frame, or the box itself where it lies on the window.
            QWidget *going = focus->parentWidget() && focus->parentWidget() != window.data()
                                 ? focus->parentWidget()
                                 : focus;
            bool others = false;
            for (QWidget *w : window->findChildren<QWidget *>())
                others = others || (w != going && !going->isAncestorOf(w) && w->isVisible() &&
                                    w->isEnabled() && (w->focusPolicy() & Qt::TabFocus));
            for (const bool hide : {false, true}) {
                const std::string what = (hide ? "hiding " : "disabling ") + controlName(going) +
                                         " under " + controlName(focus);
                focus->setFocus(); // back on the box for the second round
                settleKeys();
                if (hide)
                    going->hide();
                else
                    going->setEnabled(false);
                settleKeys();
                QWidget *now = QApplication::focusWidget();
                if (others) {
                    ++handedOn;
                    EXPECT_TRUE(now && liesInside(window, now) && !liesInside(going, now))
                        << what << ": the keyboard went to " << controlName(now);
                }
                if (hide)
                    going->show();
                else
                    going->setEnabled(true);
                settleKeys();
            }
            focus->setFocus();
            press(Qt::Key_Tab);
        }
        if (window)
            ui::closeWindow(window);
        settleKeys();
    }
    EXPECT_GE(handedOn, 100);
}

// The program's real boxes, answered by keys sent to the box itself: once a box has closed
// and the window manager has given the window back, the keyboard is where the next key
// expects it, inside the window worked in, never on the ribbon or on a control disabled
// meanwhile.
TEST_F(KeyboardSweep, RealBoxesGiveTheKeyboardBackWhereTheNextKeyIs)
{
    press(Qt::Key_Tab);
    QAbstractButton *button = main->ACPRibbon2->button(QStringLiteral("31"));
    for (int i = 0; i < 40 && QApplication::focusWidget() != button; ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), button);
    press(Qt::Key_Return);
    auto *form = qobject_cast<OrderFormWindow *>(front());
    ASSERT_NE(form, nullptr);
    press(Qt::Key_N, Qt::AltModifier);
    for (int i = 0; i < 20 && QApplication::focusWidget() != form->txtAccountName; ++i) {
        putAwayDroppedList();
        press(Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), form->txtAccountName);
    press(Qt::Key_F3);
    QWidget *accounts = front();
    ASSERT_EQ(accounts->objectName(), QStringLiteral("frmAccounts"));
    auto *add = accounts->findChild<QPushButton *>(QStringLiteral("cmdAdd"));
    press(Qt::Key_N, Qt::AltModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("NEW CUSTOMER"));
    {
        DialogScript dialogs(DialogScript::Boxes::Real);
        dialogs.answer(ui::Answer::Ok, QStringLiteral("New Account has been Added."));
        press(Qt::Key_S, Qt::AltModifier);
        settleKeys();
        EXPECT_TRUE(dialogs.allAnswered());
    }
    EXPECT_EQ(QApplication::focusWidget(), add) << controlName(QApplication::focusWidget());
}

// Every small master and the series, by keys from the ribbon with their real boxes: a save
// refused for want of a name keeps the keyboard on the name box; a save, and a delete once
// asked, leave it on "&New"; the window closed gives it back to the ribbon's button. The row to
// delete is opened as its double click opens it, the one step a clerk's keys do not take.
TEST_F(KeyboardSweep, EveryMasterSavesRefusesAndDeletesWithItsRealBoxes)
{
    struct MasterCase
    {
        const char *ribbon;
        const char *window;
        const char *refusal; // an empty name saved
        const char *added;
        const char *question;
        const char *deleted;
    };
    const MasterCase cases[] = {
        {"26", "frmJob", "Fill up Job Name", "New Job has been Added.",
         "Job Name: SWEEP\nAre you sure you want to Delete this Job?", "Job Deleted"},
        {"22", "frmCategory", "Fill up Category Name", "New Category has been Added.",
         "Category Name: SWEEP\nAre you sure you want to Delete this Category?",
         "Category Deleted"},
        {"24", "frmDeliveryMode", "Fill up DeliveryMode Name", "New DeliveryMode has been Added.",
         "DeliveryMode Name: SWEEP\nAre you sure you want to Delete this DeliveryMode?",
         "DeliveryMode Deleted"},
        {"27", "frmSeries", "", "New Series has been Added.",
         "Series Name: SWEEP\nAre you sure you want to Delete this Series?", "Series Deleted"},
        {"7", "frmPosition", "Fill up Position Name", "New Position has been Added.",
         "Position Name: SWEEP\nAre you sure you want to Delete this Position?",
         "Position Deleted"},
    };
    for (const MasterCase &c : cases) {
        SCOPED_TRACE(c.window);
        ASSERT_NO_FATAL_FAILURE(openFromRibbon(c.ribbon));
        QAbstractButton *button = main->ACPRibbon2->button(QLatin1String(c.ribbon));
        QWidget *window = front();
        ASSERT_TRUE(window && window->objectName() == QLatin1String(c.window))
            << controlName(window);
        QPushButton *add = nullptr;
        for (QPushButton *b : window->findChildren<QPushButton *>())
            if (b->text() == ui::caption::New)
                add = b;
        ASSERT_NE(add, nullptr);
        press(Qt::Key_N, Qt::AltModifier);
        QWidget *name = QApplication::focusWidget();
        ASSERT_TRUE(qobject_cast<QLineEdit *>(name) && liesInside(window, name))
            << controlName(name);

        answering(Qt::Key_S, {{QLatin1String(c.refusal), ui::Answer::Ok}});
        EXPECT_EQ(QApplication::focusWidget(), name)
            << "refused: " << controlName(QApplication::focusWidget());

        QTest::keyClicks(name, QStringLiteral("SWEEP"));
        answering(Qt::Key_S, {{QLatin1String(c.added), ui::Answer::Ok}});
        EXPECT_EQ(QApplication::focusWidget(), add)
            << "saved: " << controlName(QApplication::focusWidget());

        auto *list = window->findChild<QTreeWidget *>();
        ASSERT_NE(list, nullptr);
        const QList<QTreeWidgetItem *> rows =
            list->findItems(QStringLiteral("SWEEP"), Qt::MatchExactly | Qt::MatchRecursive, 1) +
            list->findItems(QStringLiteral("SWEEP"), Qt::MatchExactly | Qt::MatchRecursive, 0);
        ASSERT_FALSE(rows.isEmpty());
        list->setCurrentItem(rows.first());
        emit list->itemDoubleClicked(rows.first(), 1);
        settleKeys();
        answering(Qt::Key_D, {{QLatin1String(c.question), ui::Answer::Yes},
                              {QLatin1String(c.deleted), ui::Answer::Ok}});
        QWidget *focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && liesInside(window, focus) && focus->isEnabled())
            << "deleted: " << controlName(focus);

        closeByKeys(c.window);
        EXPECT_EQ(QApplication::focusWidget(), button)
            << "closed: " << controlName(QApplication::focusWidget());
    }
}

// The users' window by keys with its real boxes: a user saved without a password is refused, a
// name searched that nobody holds is told, the user saved closes the window, and found again by
// the search's input box he is deleted once asked. After each box the keyboard is inside the
// window on a control that takes it; the window closed gives it back to the ribbon's button.
TEST_F(KeyboardSweep, TheUsersWindowSavesFindsAndDeletesWithItsRealBoxes)
{
    const auto inUsers = [this](const std::string &step) {
        QWidget *window = front();
        ASSERT_TRUE(window && window->objectName() == QLatin1String("frmUsers"))
            << step << ": " << controlName(window);
        focusedIn(window, step);
    };
    // Another super user, so that the one saved may be deleted.
    exec(QStringLiteral("INSERT INTO Users (UserID, UserName, UserPosition) "
                        "VALUES (90, 'RAVI', 'SUPER USER')"));
    QAbstractButton *button = main->ACPRibbon2->button(QStringLiteral("6"));
    ASSERT_NO_FATAL_FAILURE(openFromRibbon("6"));
    ASSERT_NO_FATAL_FAILURE(inUsers("opened"));
    auto *users = qobject_cast<frmUsers *>(front());
    ASSERT_NE(users, nullptr);
    QLineEdit *name = users->txtUserName;
    QLineEdit *password = users->txtPassword;

    press(Qt::Key_N, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), name);
    QTest::keyClicks(name, QStringLiteral("SWEEP"));
    answering(Qt::Key_S, {{QStringLiteral("Fill up all the required fields."), ui::Answer::Ok}});
    ASSERT_NO_FATAL_FAILURE(inUsers("refused"));
    for (int i = 0; i < 10 && QApplication::focusWidget() != password; ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), password);
    QTest::keyClicks(password, QStringLiteral("sweep"));
    answering(Qt::Key_S, {{QStringLiteral("New user has been added."), ui::Answer::Ok}});
    EXPECT_EQ(front(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), button)
        << "saved: " << controlName(QApplication::focusWidget());

    press(Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(inUsers("opened again"));
    users = qobject_cast<frmUsers *>(front());
    ASSERT_NE(users, nullptr);
    name = users->txtUserName;
    answering(Qt::Key_S, [](DialogScript &dialogs) {
        dialogs.answerText(QStringLiteral("NOBODY"), QStringLiteral("Enter User Name: "));
        dialogs.answer(ui::Answer::Ok, QStringLiteral("User Name: NOBODY not found!"));
    });
    ASSERT_NO_FATAL_FAILURE(inUsers("not found"));
    answering(Qt::Key_S, [](DialogScript &dialogs) {
        dialogs.answerText(QStringLiteral("SWEEP"), QStringLiteral("Enter User Name: "));
    });
    ASSERT_NO_FATAL_FAILURE(inUsers("found"));
    EXPECT_EQ(name->text(), QStringLiteral("SWEEP"));
    answering(Qt::Key_D,
              {{QStringLiteral("User Name: SWEEP\nAre you sure you want to Delete this user?"),
                ui::Answer::Yes},
               {QStringLiteral("User Deleted."), ui::Answer::Ok}});
    ASSERT_NO_FATAL_FAILURE(inUsers("deleted"));
    EXPECT_EQ(name->text(), QString());

    closeByKeys("frmUsers");
    EXPECT_EQ(QApplication::focusWidget(), button)
        << "closed: " << controlName(QApplication::focusWidget());
}

// The items master by keys from its list with its real boxes: a nameless item is refused with
// the keyboard left on the name box, the item saved leaves it on "&New"; found again in the
// list and opened by Enter it is deleted once asked, the keyboard staying in the window.
TEST_F(KeyboardSweep, TheItemsMasterSavesRefusesAndDeletesWithItsRealBoxes)
{
    QAbstractButton *button = main->ACPRibbon2->button(QStringLiteral("25"));
    ASSERT_NO_FATAL_FAILURE(openFromRibbon("25"));
    ASSERT_EQ(front()->objectName(), QStringLiteral("frmItemsList"));
    press(Qt::Key_N, Qt::AltModifier);
    auto *items = qobject_cast<frmItems *>(front());
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), items->txtItemName);

    answering(Qt::Key_S, {{QStringLiteral("Fill up Item Name"), ui::Answer::Ok}});
    EXPECT_EQ(QApplication::focusWidget(), items->txtItemName)
        << "refused: " << controlName(QApplication::focusWidget());
    QTest::keyClicks(items->txtItemName, QStringLiteral("SWEEP"));
    answering(Qt::Key_S, {{QStringLiteral("New Product has been Added."), ui::Answer::Ok}});
    EXPECT_EQ(QApplication::focusWidget(), items->cmdAdd)
        << "saved: " << controlName(QApplication::focusWidget());
    closeByKeys("frmItems");
    EXPECT_EQ(QApplication::focusWidget(), button)
        << "closed: " << controlName(QApplication::focusWidget());

    press(Qt::Key_Return);
    auto *list = qobject_cast<frmItemsList *>(front());
    ASSERT_NE(list, nullptr);
    focusedIn(list, "the list");
    for (int i = 0; i < 10 && QApplication::focusWidget() != list->lv1; ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), list->lv1);
    const auto onSweep = [list] {
        const QTreeWidgetItem *row = list->lv1->currentItem();
        for (int c = 0; row && c < list->lv1->columnCount(); ++c)
            if (row->text(c) == QLatin1String("SWEEP"))
                return true;
        return false;
    };
    press(Qt::Key_Home);
    for (int i = 0; i < list->lv1->topLevelItemCount() && !onSweep(); ++i)
        press(Qt::Key_Down);
    ASSERT_TRUE(onSweep());
    press(Qt::Key_Return);
    items = qobject_cast<frmItems *>(front());
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->txtItemName->text(), QStringLiteral("SWEEP"));
    answering(Qt::Key_L,
              {{QStringLiteral("Item Name: SWEEP\n\nAre you sure you want to Delete this Item?"),
                ui::Answer::Yes},
               {QStringLiteral("Item Deleted."), ui::Answer::Ok}});
    focusedIn(items, "deleted");
    EXPECT_EQ(items->txtItemName->text(), QString());
    closeByKeys("frmItems");
}
