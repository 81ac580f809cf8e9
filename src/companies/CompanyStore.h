#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// Where companies live: the stored data path, the company folders "Data N" under it, the
// scan that finds their databases and the company numbers of the company list.
namespace companies {

// The number of companies listed when one was opened; the login window's web forms send it.
extern double ListedCompanyCount;

// DefaultPath of the company list's Path row: null when the row is missing or the value is
// Null. Opens the company list database; throws DbError.
QVariant storedDataPath();
// The Path row's DefaultPath as text (Null as ""), and its change, on the open company
// list; a missing row throws the no-current-record error.
QString defaultPathText();
void storeDataPath(const QString &path);
// The folder whose tree the start screen lists: the application folder for no row, Null,
// "" or exactly "Data"; otherwise the stored text.
QString scanRoot(const QVariant &stored);
// A path as the program reads it: relative paths lie in the application folder.
QString absolutePath(const QString &path);
// Refuses a folder (the data folder, where a company is made or restored) that lies in a shared
// network folder: a DbError saying so with `outcome`, before anything is made or read in it.
void checkFolderOnOwnDisk(const QString &folder, const QString &outcome);

// One company database found by the scan.
struct ListedCompany
{
    QString name;         // CompanyName of its first Company row, or why it cannot be read
    QString databaseFile; // full path of "Revirorera12.mdb"
    QString folder;       // the folder that holds it
    QString startDate;    // StartDate of the first FinancialYear row, "dd-MM-yyyy", or ""
    bool readable = true;
};

// Reads one company database through a connection of its own. Returns false for a
// database whose Company table is empty (it is not listed); a database that cannot be
// opened or read gives an entry with readable = false.
bool readCompanyDatabase(const QString &databaseFile, ListedCompany &entry);
// Adds an entry per company database in `folder` and all its subfolders, depth first: a
// folder's own database before those of its subfolders. An unreadable database is listed
// as such and the scan goes on.
void ListFolders(const QString &folder, QList<ListedCompany> &out);

// The next company number of the company list: max(CompanyID) + 1, or 1. Throws DbError.
int NextCompanyId();

// A company folder made for a new or restored company, and the folders made on the way,
// so that a failure can take them away again.
struct NewCompanyFolder
{
    QString folder;
    int companyNumber = 0;
    QStringList created; // outermost first
    // Removes the folders this step made, with anything written into them since.
    void remove() const;
};

// Company creation: "Data" puts the folder into the folder Data of the application folder,
// the first free "Data k" from the company number up, the number staying as it is; any
// other path (empty: the application folder) raises the company number itself past the
// taken folders, and a missing data-path folder is made (one level only).
NewCompanyFolder makeCreationFolder(const QString &dataPath, int companyNumber);
// The folder in which creation makes a new company's folder for that data path.
QString creationRoot(const QString &dataPath);
// Restore: "Data" as for creation; a relative path naming an existing folder (empty: the
// application folder) takes the first free "Data k" with the number unchanged; any other
// path raises the company number past the taken folders and must exist.
// `naming`, when given, is told the folder's path once it is chosen and before it is made.
NewCompanyFolder makeRestoreFolder(const QString &root, int companyNumber,
                                   const std::function<void(const QString &)> &naming = {});

} // namespace companies
