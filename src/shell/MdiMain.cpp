#include "shell/MdiMain.h"

#include "companies/DailyBackup.h"

#include "companies/Windows.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/ShopOptions.h"
#include "data/WebPost.h"
#include "platform/core/Settings.h"
#include "platform/db/DbError.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusKeeping.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/WindowShape.h"
#include "platform/widgets/Ribbon.h"
#include "shell/Commands.h"
#include "shell/Globals.h"
#include "shell/RibbonPictures.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace shell {

namespace {

MdiMain *g_main = nullptr;

// The vendor's web address and support mail, as the installation's settings name them.
QString vendorHost()
{
    const QUrl url = data::VendorUrl(QStringLiteral("/"));
    return url.isValid() ? url.host() : QString();
}

QString supportMail()
{
    const QString mail =
        platform::Settings::value(QStringLiteral("Web/SupportMail")).toString().trimmed();
    return mail.contains(QLatin1Char('@')) && !mail.contains(QLatin1Char('?')) ? mail : QString();
}

} // namespace

MdiMain::MdiMain(QWidget *parent) : QMainWindow(parent)
{
    g_main = this;
    setObjectName(QStringLiteral("MdiMain"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1024, 720);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ACPRibbon2 = new widgets::Ribbon(central);
    ACPRibbon2->setObjectName(QStringLiteral("ACPRibbon2"));
    ACPRibbon2->hide();
    mdiArea = new QMdiArea(central);
    mdiArea->setBackground(palette().brush(QPalette::Dark));
    // Closing a window (a preview above all) brings back the one that was in front before
    // it; the area's own order would bring back whichever was opened first.
    mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // The area maximises the window it brings to the front while the one before it was
    // maximised (a preview being closed); a window that cannot be maximised by its own
    // button goes back to its own size.
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow *sub) {
        if (!sub || !sub->isMaximized() || !sub->widget())
            return;
        const ui::WindowShape shape = ui::windowShape(sub->widget());
        if (shape.placement == ui::Placement::Maximised || shape.minMax)
            return;
        // The frame is shown again at its size: the control that had the keyboard keeps it,
        // where showing it again would hand it to the next one.
        const QPointer<QWidget> focus = QApplication::focusWidget();
        sub->showNormal();
        if (focus && sub->isAncestorOf(focus) && QApplication::focusWidget() != focus)
            focus->setFocus(Qt::OtherFocusReason);
    });
    // With no window left in front the keyboard goes back to the ribbon, to the button that
    // opened the last window, so that Enter opens it again.
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
        if (sub)
            m_ribbonOwed = false;
        else
            QTimer::singleShot(0, this, [this] { focusRibbonIfIdle(); });
    });
    layout->addWidget(ACPRibbon2);
    layout->addWidget(mdiArea, 1);
    setCentralWidget(central);
    connect(ACPRibbon2, &widgets::Ribbon::ButtonClick, this, &MdiMain::ACPRibbon2_ButtonClick);

    buildMenus();
    buildStatusBar();
    // Ctrl+F4 closes the window in front (see eventFilter).
    qApp->installEventFilter(this);
    ui::setWindowHost([this](QWidget *w) { showChild(w); });

    // The load step.
    runGuarded([this] {
        ShowCompanyClosedState();
        UnfocusedFieldColour = QStringLiteral("15987693");
        FocusedFieldColour = 16777215;
    });
}

MdiMain::~MdiMain()
{
    // The program is ending: a daily copy under way stops and removes its file.
    companies::cancelDailyBackup();
    if (g_main == this) {
        g_main = nullptr;
        ui::setWindowHost(nullptr);
    }
}

MdiMain *MdiMain::instance()
{
    return g_main;
}

MdiMain *showMainWindow()
{
    MdiMain *main = MdiMain::instance();
    if (!main)
        main = new MdiMain;
    main->showMaximized();
    return main;
}

QAction *MdiMain::addItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    m_items.insert(QLatin1String(name), a);
    return a;
}

void MdiMain::buildMenus()
{
    // Six menus, defined hidden and never shown: none of their items can be chosen, and
    // they carry no shortcut keys (the ledger's key is a shortcut of the window, below).
    QMenuBar *bar = menuBar();
    bar->setNativeMenuBar(false);
    const auto topMenu = [this, bar](const char *name, const QString &caption) {
        QMenu *m = bar->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        m->menuAction()->setVisible(false);
        m_menus.insert(QLatin1String(name), m);
        return m;
    };
    mnuCompany = topMenu("mnuCompany", QStringLiteral("&Company"));
    mnuAdministration = topMenu("mnuAdministration", QStringLiteral("&Administration"));
    mnuTransaction = topMenu("mnuTransaction", QStringLiteral("&Transaction"));
    mnuDisplay = topMenu("mnuDisplay", QStringLiteral("&Display"));
    mnuUtilities = topMenu("mnuUtilities", QStringLiteral("&Utilities"));
    mnuhelp = topMenu("mnuhelp", QStringLiteral("&Help"));
    bar->hide();

    const auto item = [this](QMenu *menu, const char *name, const QString &caption,
                             void (MdiMain::*handler)() = nullptr) {
        QAction *a = addItem(menu, name, caption);
        if (handler)
            connect(a, &QAction::triggered, this, handler);
    };
    item(mnuCompany, "mnuCreateCompany", QStringLiteral("&New"), &MdiMain::mnuCreateCompany_Click);
    item(mnuCompany, "mnuOpen", QStringLiteral("&Open"), &MdiMain::mnuOpen_Click);
    item(mnuCompany, "mnuCompanyInfo", QStringLiteral("Company &Info"),
         &MdiMain::mnuCompanyInfo_Click);
    item(mnuCompany, "mnuClose", QStringLiteral("&Close"), &MdiMain::mnuClose_Click);
    item(mnuCompany, "mnuBackup", QStringLiteral("&Backup"), &MdiMain::mnuBackup_Click);
    item(mnuCompany, "mnuRestore", QStringLiteral("&Restore"), &MdiMain::mnuRestore_Click);
    item(mnuCompany, "mnuRepair", QStringLiteral("Re&pair"), &MdiMain::mnuRepair_Click);
    item(mnuCompany, "mnuDeleteCompany", QStringLiteral("&Delete Company"),
         &MdiMain::mnuDeleteCompany_Click);
    item(mnuCompany, "mnuChangeDatabasePath", QStringLiteral("Change Database &Path"),
         &MdiMain::mnuChangeDatabasePath_Click);
    item(mnuCompany, "mnuChangeFinancialYear", QStringLiteral("Change &Financial Year"),
         &MdiMain::mnuChangeFinancialYear_Click);
    item(mnuCompany, "mnuExit", QStringLiteral("E&xit"), &MdiMain::mnuExit_Click);

    item(mnuAdministration, "mnuUser", QStringLiteral("&User"), &MdiMain::mnuUser_Click);
    item(mnuAdministration, "mnuUserProfile", QStringLiteral("User &Profile"),
         &MdiMain::mnuUserProfile_Click);
    item(mnuAdministration, "mnuOptions", QStringLiteral("&Options"), &MdiMain::mnuOptions_Click);
    item(mnuAdministration, "mnuShowHomeScreen", QStringLiteral("Show &Home Screen"));
    item(mnuAdministration, "mnuVoucherNumbering", QStringLiteral("&Voucher Numbering"));
    item(mnuAdministration, "mnuCategory", QStringLiteral("&Category"),
         &MdiMain::mnuCategory_Click);
    item(mnuAdministration, "mnuDeliveryMode", QStringLiteral("&Delivery Mode"),
         &MdiMain::mnuDeliveryMode_Click);
    item(mnuAdministration, "mnuJob", QStringLiteral("&Job"), &MdiMain::mnuJob_Click);

    item(mnuTransaction, "mnuOrderForm", QStringLiteral("&Order Form"),
         &MdiMain::mnuOrderForm_Click);
    item(mnuTransaction, "mnuCombinedReceipt", QStringLiteral("Combined Receipt"),
         &MdiMain::mnuCombinedReceipt_Click);

    item(mnuDisplay, "mnuOrderRegister", QStringLiteral("&Order Register"),
         &MdiMain::mnuOrderRegister_Click);
    item(mnuDisplay, "mnuQuickBillRegister", QStringLiteral("&Quick Bill Register"));
    item(mnuDisplay, "mnuBillRegister", QStringLiteral("&Bill Register"));
    item(mnuDisplay, "mnuDailyTransactions", QStringLiteral("Daily &Transactions"));
    item(mnuDisplay, "mnuPartyDetails", QStringLiteral("&Party Details"));
    item(mnuDisplay, "mnuPendencyReport", QStringLiteral("Pendency Report"));
    item(mnuDisplay, "mnuPendencyReportOrderWise", QStringLiteral("Pendency Report Order Wise"));
    item(mnuDisplay, "mnuDeliveryReportOrdeWise", QStringLiteral("Delivery Report Order Wise"));
    item(mnuDisplay, "mnuBalanceSheet", QStringLiteral("&Balance Sheet"));
    item(mnuDisplay, "mnuProfitLoss", QStringLiteral("&Profit and Loss"));
    item(mnuDisplay, "mnuTradingAccount", QStringLiteral("&Trading Account"));
    item(mnuDisplay, "mnuTrialBalance", QStringLiteral("Trial Balance"));
    item(mnuDisplay, "mnuDayBookViewer", QStringLiteral("Day Book"));
    item(mnuDisplay, "mnuLedger", QStringLiteral("&Ledger"), &MdiMain::mnuLedger_Click);
    item(mnuDisplay, "mnuCashViewer", QStringLiteral("Cash/Bank Book"));
    item(mnuDisplay, "mnuAccountBooks", QStringLiteral("Account Books"));
    QMenu *outstanding = mnuDisplay->addMenu(QStringLiteral("O&utstanding Analysis"));
    outstanding->menuAction()->setObjectName(QStringLiteral("mnuOutstandingAnalysis"));
    outstanding->setObjectName(QStringLiteral("mnuOutstandingAnalysis"));
    m_menus.insert(QStringLiteral("mnuOutstandingAnalysis"), outstanding);
    item(outstanding, "mnuAmountReceivable", QStringLiteral("Amount &Receivable"),
         &MdiMain::mnuAmountReceivable_Click);
    item(mnuDisplay, "mnuMonthlySummary", QStringLiteral("Monthly Summary"));

    // No calculator is started by this program; the item stays without a command.
    item(mnuUtilities, "mnuCalculator", QStringLiteral("&Calculator"));
    item(mnuUtilities, "mnuCalendar", QStringLiteral("Ca&lendar"), &MdiMain::mnuCalendar_Click);
    item(mnuUtilities, "mnuConversion", QStringLiteral("C&onversion House"),
         &MdiMain::mnuConversion_Click);

    item(mnuhelp, "mnuRemoveNull", QStringLiteral("Remove null"), &MdiMain::mnuRemoveNull_Click);
    item(mnuhelp, "mnuSendFeedback", QStringLiteral("Send &Feedback"),
         &MdiMain::mnuSendFeedback_Click);

    // Of the hidden items' keys only the ledger's acts, so that the ledger can be reached at
    // all; it acts while its item would be enabled. F11 and the others do nothing.
    auto *ledgerKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
    ledgerKey->setObjectName(QStringLiteral("mnuLedgerKey"));
    connect(ledgerKey, &QShortcut::activated, this, [this] {
        if (isItemEnabled(QStringLiteral("mnuDisplay")) &&
            isItemEnabled(QStringLiteral("mnuLedger")))
            mnuLedger_Click();
    });
}

void MdiMain::buildStatusBar()
{
    st1 = statusBar();
    st1->setObjectName(QStringLiteral("st1"));
    lblBackup = new QLabel(st1);
    lblBackup->setObjectName(QStringLiteral("lblBackup"));
    st1->addWidget(lblBackup, 1);
    const QString host = vendorHost();
    const QStringList panels{host.isEmpty() ? QString() : host, QStringLiteral("CAPS"),
                             supportMail(), QStringLiteral("NUM"),
                             QStringLiteral("Counter and books for laundry and dry cleaning")};
    for (const QString &text : panels) {
        auto *panel = new QLabel(text, st1);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        st1->addPermanentWidget(panel, text.size() > 10 ? 1 : 0);
    }
}

void MdiMain::showBackupStatus(const QString &text, const QString &tip)
{
    lblBackup->setText(text);
    lblBackup->setToolTip(tip.isEmpty() ? text : tip);
}

void MdiMain::ShowCompanyClosedState()
{
    ACPRibbon2->hide();
    const QHash<QString, bool> states = closedMenuStates();
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        setItemEnabled(it.key(), it.value());
    setWindowTitle(programFileName());
}

void MdiMain::ShowCompanyOpenState()
{
    applyOpenState(openMenuStates(data::CurrentUserPosition));
}

void MdiMain::applyOpenState(const MenuStates &states)
{
    ACPRibbon2->show();
    for (auto it = states.enabled.cbegin(); it != states.enabled.cend(); ++it)
        setItemEnabled(it.key(), it.value());
    m_items.value(QStringLiteral("mnuUserProfile"))->setVisible(states.userProfileVisible);
}

void MdiMain::setItemEnabled(const QString &name, bool enabled)
{
    // A menu keeps its flag on the menu widget: a hidden title's action reads disabled, and
    // a submenu's action follows its parent menu.
    if (QMenu *menu = m_menus.value(name))
        menu->setEnabled(enabled);
    else if (QAction *item = m_items.value(name))
        item->setEnabled(enabled);
}

bool MdiMain::isItemEnabled(const QString &name) const
{
    if (QMenu *menu = m_menus.value(name))
        return menu->isEnabled();
    const QAction *item = m_items.value(name);
    return item && item->isEnabled();
}

void MdiMain::MakeMenuOn()
{
    applyRibbon(ribbonPlan(data::CurrentUserPosition));
}

void MdiMain::applyRibbon(const RibbonPlan &plan)
{
    ACPRibbon2->show();
    ACPRibbon2->setTheme(widgets::Ribbon::Blue);
    mdiArea->setBackground(QBrush(ACPRibbon2->backColor(), ACPRibbon2->loadBackground()));
    if (ImageList1.isEmpty())
        ImageList1 = ribbonPictures();
    ACPRibbon2->setImageList(ImageList1);
    ACPRibbon2->setButtonCenter(false);
    for (const RibbonTab &t : plan.tabs)
        ACPRibbon2->addTab(t.id, t.caption);
    for (const RibbonCategory &c : plan.categories)
        ACPRibbon2->addCat(c.id, c.tab, c.caption, c.dialogButton);
    for (const RibbonButton &b : plan.buttons)
        ACPRibbon2->addButton(b.id, b.category, b.caption, b.picture, false, b.toolTip);
    ACPRibbon2->refresh();
}

void MdiMain::ACPRibbon2_ButtonClick(const QString &id, const QString &)
{
    runCommand(id, *this);
}

void MdiMain::showChild(QWidget *window)
{
    for (QMdiSubWindow *sub : mdiArea->subWindowList()) {
        if (sub->widget() == window) {
            sub->show();
            window->show();
            // A preview shown again opens maximised as it did the first time.
            if (ui::windowShape(window).placement == ui::Placement::Maximised)
                sub->showMaximized();
            mdiArea->setActiveSubWindow(sub);
            return;
        }
    }
    // Closing a child window ends it, as the windows expect.
    window->setAttribute(Qt::WA_DeleteOnClose);
    const ui::WindowShape shape = ui::windowShape(window);
    const bool sized = window->testAttribute(Qt::WA_Resized);
    const QSize size = window->size();
    QMdiSubWindow *sub = mdiArea->addSubWindow(window, ui::frameFlags(shape));
    sub->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> frame(sub);
    connect(window, &QObject::destroyed, this, [frame] {
        if (frame)
            QMetaObject::invokeMethod(frame.data(), &QWidget::close, Qt::QueuedConnection);
    });
    sub->show();
    window->show();
    // The area opens a new child maximised while another one is: that state is the other
    // window's, not this one's.
    if (shape.placement != ui::Placement::Maximised && sub->isMaximized())
        sub->showNormal();
    // A window that chose its own size keeps it inside the frame.
    if (sized)
        sub->resize(sub->size() - window->size() + size);
    // Where the window opens is its own choice, not the area's cascade.
    if (shape.placement == ui::Placement::Maximised) {
        // Restored to its own size, it still lies inside the area: its edges and scroll
        // bars stay in reach.
        ui::WindowShape restored = shape;
        restored.placement = ui::Placement::Centred;
        sub->setGeometry(ui::placeIn(restored, sub->size(), mdiArea->viewport()->size()));
        sub->showMaximized();
    } else
        sub->setGeometry(ui::placeIn(shape, sub->size(), mdiArea->viewport()->size()));
    mdiArea->setActiveSubWindow(sub);
}

bool MdiMain::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+F4 closes the window in front, once what it asks before closing is answered. The
    // key is taken before any shortcut: a titled window's own menu carries the same key, and
    // the two would cancel each other out.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == this && key->key() == Qt::Key_F4 &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            event->accept();
            if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
                closeWindowInFront();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MdiMain::closeWindowInFront()
{
    QMdiSubWindow *sub = mdiArea->activeSubWindow();
    if (sub && sub->widget() && ui::mayCloseWindow(sub->widget()))
        ui::closeWindow(sub->widget());
}

void MdiMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Given back after a box, once the window has put the keyboard where it goes: a window
    // left open keeps it, never the ribbon nor a control disabled while the box was up.
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow())
        QTimer::singleShot(0, this, [this] { keepKeyboardInWindows(); });
    else
        m_windowsWhenLeft = holdsWindows();
}

void MdiMain::keepKeyboardInWindows()
{
    const bool closedMeanwhile = m_windowsWhenLeft && !holdsWindows();
    m_windowsWhenLeft = false;
    if ((closedMeanwhile || m_ribbonOwed) && !holdsWindows() && isActiveWindow()) {
        // The last window closed while a box was in front (by the box's handler), or while
        // the main window was between two activations: whatever took the keyboard as the main
        // window came back (the first control of the chain, the ribbon's tabs), it goes to the
        // ribbon's button.
        focusRibbonIfIdle();
        return;
    }
    QMdiSubWindow *sub = mdiArea->activeSubWindow();
    if (!sub)
        sub = mdiArea->currentSubWindow();
    if (!isActiveWindow() || !holdsWindows() || !sub || !sub->widget() || !sub->isVisible())
        return;
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus->isEnabled() && focus->isVisible() && mdiArea->isAncestorOf(focus))
        return;
    ui::focusWindow(sub->widget());
}

bool MdiMain::holdsWindows() const
{
    // While a box is in front the area reports no active window: a window open is one shown.
    const QList<QMdiSubWindow *> subs = mdiArea->subWindowList();
    return std::any_of(subs.cbegin(), subs.cend(),
                       [](const QMdiSubWindow *sub) { return sub->isVisible(); });
}

void MdiMain::focusRibbonIfIdle()
{
    // Whatever control took the keyboard as the last window went (the next in the chain, the
    // ribbon's tabs as a rule) took it by chance: the button that opened the window gets it.
    if (holdsWindows() || !ACPRibbon2->isVisible())
        return;
    if (!isActiveWindow()) {
        // Given once the main window is active again.
        m_ribbonOwed = true;
        return;
    }
    m_ribbonOwed = false;
    ACPRibbon2->takeFocus();
}

QList<QWidget *> MdiMain::childWindows() const
{
    QList<QWidget *> out;
    for (QMdiSubWindow *sub : mdiArea->subWindowList())
        if (sub->widget())
            out << sub->widget();
    return out;
}

void MdiMain::showSingle(const QString &name)
{
    QPointer<QWidget> &w = m_single[name];
    if (!w)
        w = ui::createWindow(name);
    ui::showWindow(w);
}

void MdiMain::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the program; open windows go without a question, and a
    // daily copy under way stops and removes its file (the next sign-in takes it again).
    companies::cancelDailyBackup();
    event->accept();
}

void MdiMain::mnuCreateCompany_Click()
{
    openGuarded(QStringLiteral("frmCreateCompany"));
}

void MdiMain::mnuCompanyInfo_Click()
{
    // Its own window in details mode, apart from the creation window opened by name.
    runGuarded([] { companies::showCompanyDetails(); });
}

void MdiMain::mnuOptions_Click()
{
    openGuarded(QStringLiteral("frmOptions"));
}

void MdiMain::mnuBackup_Click()
{
    openGuarded(QStringLiteral("frmBackup"));
}

void MdiMain::mnuRestore_Click()
{
    openGuarded(QStringLiteral("frmRestore"));
}

void MdiMain::mnuRepair_Click()
{
    openGuarded(QStringLiteral("frmRepair"));
}

void MdiMain::mnuUser_Click()
{
    openGuarded(QStringLiteral("frmUsers"));
}

void MdiMain::mnuUserProfile_Click()
{
    openGuarded(QStringLiteral("frmPosition"));
}

void MdiMain::mnuChangeDatabasePath_Click()
{
    openGuarded(QStringLiteral("frmChangeDatabasePath"));
}

void MdiMain::mnuChangeFinancialYear_Click()
{
    // The start screen, as the program shows it at its start: each company listed with the
    // year it starts, the one to work in opened from there.
    openGuarded(QStringLiteral("frmCompanyMaster"));
}

void MdiMain::mnuExit_Click()
{
    runGuarded([this] {
        if (m_items.value(QStringLiteral("mnuClose"))->isEnabled()) {
            ui::message(QStringLiteral("First Close the Company"), ui::Buttons::Ok,
                        ui::Icon::Critical);
            return;
        }
        close();
    });
}

void MdiMain::mnuCategory_Click()
{
    openGuarded(QStringLiteral("frmCategory"));
}

void MdiMain::mnuDeliveryMode_Click()
{
    openGuarded(QStringLiteral("frmDeliveryMode"));
}

void MdiMain::mnuJob_Click()
{
    openGuarded(QStringLiteral("frmJob"));
}

void MdiMain::mnuOrderForm_Click()
{
    runGuarded([] {
        data::ModifyMode = 0;
        // A company without its options row books without GST.
        ui::openWindow(
            orderFormName(data::findShopOptions(data::CompanyDb()).value_or(data::ShopOptions{})));
    });
}

void MdiMain::mnuOrderRegister_Click()
{
    runGuarded([] { openOrderRegister({}); });
}

void MdiMain::mnuClose_Click()
{
    runGuarded([this] {
        companies::cancelDailyBackup();
        ShowCompanyClosedState();
    });
}

void MdiMain::mnuCombinedReceipt_Click()
{
    runGuarded([] {
        data::ModifyMode = 0;
        QWidget *window = ui::createWindow(QStringLiteral("frmCombinedReceipt"));
        if (!window)
            return;
        if (auto *header = window->findChild<QLabel *>(QStringLiteral("lblHeader")))
            header->setText(QStringLiteral("RECEIPT"));
        ui::showWindow(window);
    });
}

void MdiMain::mnuLedger_Click()
{
    runGuarded([this] { showSingle(QStringLiteral("frmLedger")); });
}

void MdiMain::mnuAmountReceivable_Click()
{
    runGuarded([this] { showSingle(QStringLiteral("frmOutstandingRecievable")); });
}

void MdiMain::mnuCalendar_Click()
{
    runGuarded([this] { showSingle(QStringLiteral("frmCalendar")); });
}

void MdiMain::mnuConversion_Click()
{
    runGuarded([this] { showSingle(QStringLiteral("frmConversions")); });
}

void MdiMain::mnuRemoveNull_Click()
{
    openGuarded(QStringLiteral("frmRemoveNull"));
}

void MdiMain::mnuSendFeedback_Click()
{
    const QString mail = supportMail();
    if (!mail.isEmpty())
        QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + mail));
}

void MdiMain::startReportsProgramLater()
{
    QTimer::singleShot(ReportsProgramDelay, this,
                       [] { shell::startProgram(reportsProgramPath()); });
}

} // namespace shell
