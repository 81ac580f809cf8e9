#pragma once

#include "shell/RibbonContent.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QStatusBar;

namespace widgets {
class Ribbon;
}

namespace shell {

// The main window: every other window of the program opens inside it as a child window,
// and its ribbon is where the user gives a command. Its six menus are never shown; a few
// of their commands run when the ribbon's dispatch calls them, and Ctrl+L shows the ledger.
// Ctrl+F4 closes the window in front; with none in front the keyboard is on the ribbon.
class MdiMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit MdiMain(QWidget *parent = nullptr);
    ~MdiMain() override;

    // The program's one main window, or nullptr before the splash hands over.
    static MdiMain *instance();

    // No company open: no ribbon, the menus' items for no company, the program's name as
    // the caption.
    void ShowCompanyClosedState();
    // A company open with a signed-in user: the ribbon shown, the items by the rights.
    void ShowCompanyOpenState();
    // Fills the ribbon by the signed-in user's rights.
    void MakeMenuOn();
    // The same two steps from plans read beforehand (the login reads them first, so a
    // failing lookup leaves the window untouched).
    void applyOpenState(const MenuStates &states);
    void applyRibbon(const RibbonPlan &plan);

    // The ribbon's click handler: the command dispatch.
    void ACPRibbon2_ButtonClick(const QString &id, const QString &caption);

    // Menu commands the dispatch runs.
    void mnuCreateCompany_Click();
    void mnuOpen_Click() {}
    void mnuCompanyInfo_Click();
    void mnuOptions_Click();
    void mnuBackup_Click();
    void mnuRestore_Click();
    void mnuRepair_Click();
    void mnuUser_Click();
    void mnuUserProfile_Click();
    void mnuChangeDatabasePath_Click();
    // Enabled while no company is open (the item of a disabled one does nothing).
    void mnuChangeFinancialYear_Click();
    void mnuDeleteCompany_Click() {}
    void mnuExit_Click();
    void mnuCategory_Click();
    void mnuDeliveryMode_Click();
    void mnuJob_Click();
    void mnuOrderForm_Click();
    void mnuOrderRegister_Click();
    // Commands of the hidden menus that nothing calls, but for the ledger, which Ctrl+L
    // shows while its item is enabled.
    void mnuClose_Click();
    void mnuCombinedReceipt_Click();
    void mnuLedger_Click();
    void mnuAmountReceivable_Click();
    void mnuCalendar_Click();
    void mnuConversion_Click();
    void mnuRemoveNull_Click();
    void mnuSendFeedback_Click();

    // Starts the GST returns program a few seconds after the hand-over row was written,
    // without blocking the window meanwhile.
    void startReportsProgramLater();

    // The status line's report of the day's backup; the tip, or else the text, on hover.
    void showBackupStatus(const QString &text, const QString &tip = QString());

    QAction *menuItem(const QString &name) const { return m_items.value(name); }
    // The enabled flag of a hidden menu item or of a top-level menu, by its name.
    bool isItemEnabled(const QString &name) const;
    // The windows open inside the main window, by the object's class name.
    QList<QWidget *> childWindows() const;

    QMdiArea *mdiArea;
    widgets::Ribbon *ACPRibbon2;
    QStatusBar *st1;
    QLabel *lblBackup;
    QList<QIcon> ImageList1;
    QMenu *mnuCompany, *mnuAdministration, *mnuTransaction, *mnuDisplay, *mnuUtilities, *mnuhelp;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildMenus();
    void buildStatusBar();
    QAction *addItem(QMenu *menu, const char *name, const QString &caption);
    void showChild(QWidget *window);
    // The ribbon takes the keyboard once no window is left, while the main window is active.
    void focusRibbonIfIdle();
    bool holdsWindows() const;
    // A window open keeps the keyboard when the main window is made active again; with none
    // left, the ribbon takes it if the last one closed while the main window was not active.
    void keepKeyboardInWindows();
    void closeWindowInFront();
    void setItemEnabled(const QString &name, bool enabled);
    // A window the hidden menus keep once: brought to the front while it is open.
    void showSingle(const QString &name);

    QHash<QString, QAction *> m_items;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QPointer<QWidget>> m_single;
    // Windows were open when the main window was last left (for a box, another program).
    bool m_windowsWhenLeft = false;
    // The last window went while the main window was not active: the ribbon takes the
    // keyboard when it is.
    bool m_ribbonOwed = false;
};

// Creates (once) and shows the main window maximised.
MdiMain *showMainWindow();

} // namespace shell
