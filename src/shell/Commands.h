#pragma once

#include "data/ShopOptions.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QWidget;

// The command dispatch of the main window: one table from a ribbon button's id to what it
// does. Windows are opened by name through the window registry; the libraries that build
// them register them at start-up.
//
// What the windows that the dispatch sets up must accept (other libraries build them):
// - "frmOrderRegister": a QLabel child named "lblHeader" and a QComboBox child named
//   "cboStatus" (entries as the register lists them), and a slot or Q_INVOKABLE method
//   "DoSearch()" that fills the register from the current header, status and filters.
//   The dispatch sets the header and the status (and hides the status) before DoSearch.
// - The order forms, the address book, the items list and the delivery window read
//   data::ModifyMode (0: a new entry) while they are built.
namespace shell {

class MdiMain;

struct CommandInfo
{
    QString id;
    // The windows the command opens, any of which makes it available (the order form
    // command chooses one by the options); empty for commands that open no window.
    QStringList windows;
};

// Every id the dispatch knows, in the table's order.
QList<CommandInfo> commandTable();
bool isKnownCommand(const QString &id);
// Known, and either opens no window or at least one of its windows is registered.
bool commandAvailable(const QString &id);

// Runs the command of `id` for the signed-in user: an unknown id, or one the user's
// rights deny, does nothing. Errors are shown in the standard error box.
void runCommand(const QString &id, MdiMain &main);

// The order form the options choose: with GST, frmOrderFormGST1 when the discount comes
// before the tax, else frmOrderFormGST; without GST, frmOrderForm.
QString orderFormName(const data::ShopOptions &options);

// The order register variants of the ribbon's register buttons.
struct RegisterVariant
{
    QString header;
    int status = 0; // index in the register's status list
};
// Creates a new order register, sets it up as the variant says (an empty header keeps
// the register's own) and fills it; returns it shown, or nullptr when none is registered.
QWidget *openOrderRegister(const RegisterVariant &variant);

// The hand-over to the GST returns program: the one row of Printing4 in the company list
// database names the open company's data folder. Throws DbError.
void writeReportsHandOver(const QString &dataPath);
// The GST returns program in the application folder.
QString reportsProgramPath();
// Milliseconds between writing the hand-over and starting the program.
inline constexpr int ReportsProgramDelay = 3000;

// Runs a command; a failure ends it in the standard error box and the window stays as it was.
void runGuarded(const std::function<void()> &command);
// Opens a window by name, as a guarded command.
void openGuarded(const QString &name);

// Calls a slot or invokable method by name; false (with a warning) when the window lacks it.
bool invokeWindowMethod(QWidget *window, const char *method);

} // namespace shell
