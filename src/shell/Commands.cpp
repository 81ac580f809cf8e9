/*
 * Turns a ribbon button's id into an action through one static table, which also tells which ids
 * exist and whether their windows are registered. A click goes from MdiMain to runCommand, which
 * looks the id up, checks the user's rights and runs the entry inside runGuarded, where database
 * errors and standard exceptions end in an error box. An entry opens a window by name, calls a
 * handler of the main window, or hands the data folder over and schedules the reports program. The
 * order register has its own path, because it is set up and filled before it is shown.
 */
#include "shell/Commands.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "data/ReportsHandOver.h"
#include "platform/core/AppFolder.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/MdiMain.h"
#include "shell/RibbonContent.h"

#include <QComboBox>
#include <QLabel>
#include <QMetaObject>
#include <QWidget>

#include <functional>

namespace shell {

namespace {

using CommandRun = std::function<void(MdiMain &)>;

struct Command
{
    const char *id;
    // Serves commandTable and commandAvailable; what really opens is decided by run, so a change
    // to one must be carried over to the other by hand.
    QStringList windows;
    CommandRun run;
};

QWidget *openNew(const QString &name)
{
    return ui::openWindow(name);
}

// The lambda keeps the pointer, not a copy of the text, so name must live as long as the table
// does; the string literals passed here do.
CommandRun open(const char *name)
{
    return [name](MdiMain &) { openNew(QLatin1String(name)); };
}

// The entry windows of these commands start a new entry.
CommandRun openNewEntry(const char *name)
{
    return [name](MdiMain &) {
        // Set before the window is created, because it reads the mode while it is built; a value
        // left over from other work would otherwise reach the new entry.
        data::ModifyMode = 0;
        openNew(QLatin1String(name));
    };
}

// status is a position in cboStatus, so reordering that list changes what these commands show: 103
// picks index 1 under DUE REGISTER, 106 picks index 4.
CommandRun registerVariant(const char *header, int status)
{
    return [header, status](MdiMain &) { openOrderRegister({QLatin1String(header), status}); };
}

QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *n : list)
        out << QLatin1String(n);
    return out;
}

const QList<Command> &table()
{
    // Built at the first call and constant from then on, which keeps the pointers returned by find
    // valid.
    static const QList<Command> t = {
        {"0", names({"frmCreateCompany"}), [](MdiMain &m) { m.mnuCreateCompany_Click(); }},
        {"1", {}, [](MdiMain &m) { m.mnuOpen_Click(); }},
        {"2", names({"frmCreateCompany"}), [](MdiMain &m) { m.mnuCompanyInfo_Click(); }},
        {"3", names({"frmOptions"}), [](MdiMain &m) { m.mnuOptions_Click(); }},
        {"4", names({"frmBackup"}), [](MdiMain &m) { m.mnuBackup_Click(); }},
        {"5", names({"frmRestore"}), [](MdiMain &m) { m.mnuRestore_Click(); }},
        {"13", names({"frmRepair"}), [](MdiMain &m) { m.mnuRepair_Click(); }},
        {"6", names({"frmUsers"}), [](MdiMain &m) { m.mnuUser_Click(); }},
        {"7", names({"frmPosition"}), [](MdiMain &m) { m.mnuUserProfile_Click(); }},
        {"8", names({"frmChangeDatabasePath"}),
         [](MdiMain &m) { m.mnuChangeDatabasePath_Click(); }},
        {"10", {}, [](MdiMain &m) { m.mnuDeleteCompany_Click(); }},
        {"11", {}, [](MdiMain &m) { m.mnuExit_Click(); }},
        {"21", names({"frmAddressBook"}), openNewEntry("frmAddressBook")},
        {"22", names({"frmCategory"}), [](MdiMain &m) { m.mnuCategory_Click(); }},
        {"24", names({"frmDeliveryMode"}), [](MdiMain &m) { m.mnuDeliveryMode_Click(); }},
        {"25", names({"frmItemsList"}), openNewEntry("frmItemsList")},
        {"26", names({"frmJob"}), [](MdiMain &m) { m.mnuJob_Click(); }},
        {"27", names({"frmSeries"}), open("frmSeries")},
        {"31", names({"frmOrderForm", "frmOrderFormGST", "frmOrderFormGST1"}),
         [](MdiMain &m) { m.mnuOrderForm_Click(); }},
        {"32", names({"frmDeliveryGST"}), openNewEntry("frmDeliveryGST")},
        {"34", names({"frmQuickPayment"}), open("frmQuickPayment")},
        {"41", names({"frmOrderList"}), open("frmOrderList")},
        {"42", names({"frmOrderRegister"}), [](MdiMain &m) { m.mnuOrderRegister_Click(); }},
        {"44", names({"frmReceiptRegister"}), open("frmReceiptRegister")},
        {"51", names({"frmSummary"}), open("frmSummary")},
        {"52", {}, [](MdiMain &) {}},
        {"53", names({"frmOrderDetails"}), open("frmOrderDetails")},
        {"54", names({"frmOutstandingRecievable"}), open("frmOutstandingRecievable")},
        {"55", names({"frmCustomerStatement"}), open("frmCustomerStatement")},
        {"56", names({"frmLedger"}), open("frmLedger")},
        {"101", names({"frmStore"}), open("frmStore")},
        {"102", names({"frmShop"}), open("frmShop")},
        {"103", names({"frmOrderRegister"}), registerVariant("DUE REGISTER", 1)},
        {"104", names({"frmOrderRegister"}), registerVariant("DELIVERY REGISTER", 2)},
        {"105", names({"frmOrderRegister"}), registerVariant("ORDERS MOVED TO STORE", 3)},
        {"106", names({"frmOrderRegister"}), registerVariant("ORDERS BRING TO SHOP", 4)},
        {"107", names({"frmStockChecking"}), open("frmStockChecking")},
        {"108", names({"frmSMSTemplate"}), open("frmSMSTemplate")},
        {"205", names({"frmOutstandingRecievableSummary"}),
         open("frmOutstandingRecievableSummary")},
        {"301", names({"frmTaxReport"}), open("frmTaxReport")},
        {"302",
         {},
         [](MdiMain &m) {
             // Without the company list database there is nowhere to write the hand-over, so the
             // reports program is not started either.
             if (!data::OpenCompanyListDatabase())
                 return;
             // Written before the start is scheduled: a DbError thrown here leaves through
             // runGuarded and the program is not launched on a failed hand-over.
             writeReportsHandOver(data::DataPath);
             m.startReportsProgramLater();
         }},
        {"303", names({"frmDeliveryList"}), open("frmDeliveryList")},
        {"304", names({"frmPending"}), open("frmPending")},
    };
    return t;
}

const Command *find(const QString &id)
{
    // Ids are compared as text, so "01" does not find "1". If two entries shared an id, the
    // earlier one would win and the later one could not be reached.
    for (const Command &c : table())
        if (QLatin1String(c.id) == id)
            return &c;
    return nullptr;
}

} // namespace

QList<CommandInfo> commandTable()
{
    QList<CommandInfo> out;
    for (const Command &c : table())
        out.append({QLatin1String(c.id), c.windows});
    return out;
}

bool isKnownCommand(const QString &id)
{
    return find(id) != nullptr;
}

bool commandAvailable(const QString &id)
{
    const Command *c = find(id);
    if (!c)
        return false;
    // Tested first because any_of over an empty list is false, which would make commands such as
    // 11 (exit) unavailable.
    if (c->windows.isEmpty())
        return true;
    // One registered window is enough: 31 is available with just frmOrderFormGST1 registered,
    // although the options choose the form when the command runs.
    return std::any_of(c->windows.cbegin(), c->windows.cend(),
                       [](const QString &w) { return ui::isWindowRegistered(w); });
}

void runCommand(const QString &id, MdiMain &main)
{
    const Command *c = find(id);
    if (!c)
        return;
    runGuarded([&] {
        // A command the user's rights deny is refused here too, not only left off the ribbon.
        if (commandAllowed(id, data::CurrentUserPosition))
            c->run(main);
    });
}

void runGuarded(const std::function<void()> &command)
{
    // Guards may nest: command 26 runs mnuJob_Click, which calls openGuarded. The inner guard
    // catches the error and shows the box, so the outer one sees a normal return.
    try {
        command();
    } catch (const db::DbError &e) {
        // This handler comes before the general one so that the database's error number reaches
        // the box; other exceptions have no number and pass 0.
        ui::errorBox(e.number(), e.description());
    } catch (const std::exception &e) {
        ui::errorBox(0, QString::fromLocal8Bit(e.what()));
    }
}

void openGuarded(const QString &name)
{
    runGuarded([&] { ui::openWindow(name); });
}

QString orderFormName(const data::ShopOptions &options)
{
    // Decided first, so DiscountBeforeTax has no effect without GST: GstEnabled false with
    // DiscountBeforeTax true still gives frmOrderForm.
    if (!options.GstEnabled)
        return QStringLiteral("frmOrderForm");
    return options.DiscountBeforeTax ? QStringLiteral("frmOrderFormGST1")
                                     : QStringLiteral("frmOrderFormGST");
}

QWidget *openOrderRegister(const RegisterVariant &variant)
{
    // Created without being shown, so that header, status and rows are in place before the user
    // sees the window.
    QWidget *w = ui::createWindow(QStringLiteral("frmOrderRegister"));
    if (!w)
        return nullptr;
    // An empty header skips the status as well: the plain register of command 42 keeps its own
    // header and a visible status list.
    if (!variant.header.isEmpty()) {
        if (auto *header = w->findChild<QLabel *>(QStringLiteral("lblHeader")))
            header->setText(variant.header);
        else
            qWarning("frmOrderRegister has no lblHeader");
        if (auto *status = w->findChild<QComboBox *>(QStringLiteral("cboStatus"))) {
            status->setCurrentIndex(variant.status);
            // Hidden so that the user cannot pick a status that contradicts the header.
            status->hide();
        } else {
            qWarning("frmOrderRegister has no cboStatus");
        }
    }
    // Must follow the header and status, which the search reads. If the method is missing, a
    // warning is logged and the register is still shown, unfilled.
    invokeWindowMethod(w, "DoSearch");
    ui::showWindow(w);
    return w;
}

void writeReportsHandOver(const QString &dataPath)
{
    data::writeReportsHandOver(dataPath);
}

QString reportsProgramPath()
{
#ifdef Q_OS_WIN
    return platform::appPath(QStringLiteral("Ombrel.exe"));
#else
    return platform::appPath(QStringLiteral("Ombrel"));
#endif
}

bool invokeWindowMethod(QWidget *window, const char *method)
{
    if (!window)
        return false;
    // The direct connection runs the method before this call returns, so openOrderRegister shows
    // the window after the search, not before it.
    if (QMetaObject::invokeMethod(window, method, Qt::DirectConnection))
        return true;
    qWarning("%s has no method %s", window->metaObject()->className(), method);
    return false;
}

} // namespace shell
