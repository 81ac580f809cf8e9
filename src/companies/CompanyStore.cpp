/*
 * Finds companies on disk, keeps the stored data path and makes numbered folders for new or
 * restored companies. ListFolders walks a tree and has readCompanyDatabase turn each company file
 * into a list entry, an unreadable one included. The stored path may be empty, relative or the
 * word "Data", and scanRoot, absolutePath and creationRoot each resolve it in their own way. The
 * two folder makers record what they create in NewCompanyFolder, so a failure, there or later in
 * the caller, can be undone with remove().
 */
#include "companies/CompanyStore.h"

#include "data/CompanyRecord.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "platform/core/AppFolder.h"
#include "platform/core/FileOps.h"
#include "platform/core/Settings.h"
#include "platform/db/LocalDisk.h"
#include "platform/db/Rows.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace companies {

double ListedCompanyCount = 0;

namespace {

const QString DataWord = QStringLiteral("Data");

QString folderName(int number)
{
    return QStringLiteral("Data %1").arg(number);
}

// Accepts a date or a text: "2024-04-01 00:00:00" is read by its first ten characters and gives
// "01-04-2024". Text that is no ISO date comes back unchanged, and Null gives an empty string.
QString displayDate(const QVariant &stored)
{
    if (stored.isNull())
        return QString();
    if (stored.typeId() == QMetaType::QDate)
        return stored.toDate().toString(QStringLiteral("dd-MM-yyyy"));
    const QString text = stored.toString();
    const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : text;
}

// "Data 2" before "Data 10": runs of digits compare by their value, the rest regardless of
// letter case.
bool naturalLess(const QString &a, const QString &b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // Compare by value without converting: strip leading zeros, then length, then text.
            QStringView da = QStringView(a).mid(i, ei - i), db = QStringView(b).mid(j, ej - j);
            // "007" shrinks to "7", while "000" stops at "0" because one digit has to remain. "2"
            // against "10" is then settled by length, 1 against 2.
            while (da.size() > 1 && da.front() == QLatin1Char('0'))
                da = da.mid(1);
            while (db.size() > 1 && db.front() == QLatin1Char('0'))
                db = db.mid(1);
            if (da.size() != db.size())
                return da.size() < db.size();
            if (const int c = da.compare(db); c != 0)
                return c < 0;
            // Equal numbers can have runs of different length, as in "07" and "7", so each name
            // moves on by its own index.
            i = ei;
            j = ej;
            continue;
        }
        const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
        if (ca != cb)
            return ca < cb;
        ++i;
        ++j;
    }
    // The shorter remainder comes first, which puts "Data" before "Data 2".
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    // Names that match so far, such as "Data 07" and "Data 7", fall back to plain order, so two
    // different names do not tie.
    return a < b;
}

// Makes one folder inside an existing one; throws "Path not found" when it cannot.
void makeFolder(const QString &folder, NewCompanyFolder &made)
{
    const QFileInfo info(folder);
    if (!QDir(info.absolutePath()).exists())
        throw db::DbError(platform::fileerr::PathNotFound,
                          QStringLiteral("Path not found: '%1'")
                              .arg(QDir::toNativeSeparators(info.absolutePath())));
    if (!QDir().mkdir(folder))
        throw db::DbError(
            platform::fileerr::PathFileAccess,
            QStringLiteral("Cannot create the folder '%1'.").arg(QDir::toNativeSeparators(folder)));
    // Recorded only after mkdir has succeeded, and mkdir fails for a folder that already exists,
    // so `created` holds no folder that was there before.
    made.created.append(folder);
}

// With "Data 3" and "Data 4" present, a start at 3 gives 5. A plain file of that name counts as
// taken too.
int firstFree(const QString &base, int from)
{
    int k = from;
    while (QFileInfo::exists(QDir(base).filePath(folderName(k))))
        ++k;
    return k;
}

} // namespace

// A missing Path row gives a Null variant, which scanRoot accepts; defaultPathText throws in that
// case.
QVariant storedDataPath()
{
    data::openCompanyList();
    const db::Recordset rs =
        data::OpenCompanyListRecordset(QStringLiteral("SELECT DefaultPath FROM Path LIMIT 1"));
    return rs.isEmpty() ? QVariant() : rs.value(0);
}

QString defaultPathText()
{
    const db::Recordset rs =
        data::CompanyListDb().query(QStringLiteral("SELECT DefaultPath FROM Path LIMIT 1"));
    if (rs.isEmpty())
        throw db::noCurrentRecord();
    return rs.text(QStringLiteral("DefaultPath"));
}

// Updates only: without a Path row none is added and the call throws.
void storeDataPath(const QString &path)
{
    if (!db::updateFirstRow(data::CompanyListDb(), QStringLiteral("Path"),
                            {{QStringLiteral("DefaultPath"), path}}))
        throw db::noCurrentRecord();
}

// "Data" yields the application folder itself, not its "Data" subfolder; a ListFolders walk from
// there reaches the subfolder on its way down.
QString scanRoot(const QVariant &stored)
{
    const QString text = stored.isNull() ? QString() : stored.toString();
    if (text.isEmpty() || text == DataWord)
        return platform::appFolder();
    return text;
}

QString absolutePath(const QString &path)
{
    if (path.isEmpty())
        return QDir::cleanPath(platform::appFolder());
    // absoluteFilePath leaves an absolute path as it is and places a relative one under the
    // application folder.
    return QDir::cleanPath(QDir(platform::appFolder()).absoluteFilePath(path));
}

// `outcome` closes the message and may be empty; trimmed() then takes off the blank left at the
// end.
void checkFolderOnOwnDisk(const QString &folder, const QString &outcome)
{
    if (db::localdisk::liesInSharedFolder(folder))
        throw db::DbError(
            db::err::InvalidPath,
            QStringLiteral("The folder %1 lies in a shared network folder. %2 %3")
                .arg(QDir::toNativeSeparators(folder), db::localdisk::sharedFolderReason(), outcome)
                .trimmed());
}

// Returns false only for a database that opens but has no company record, which keeps it out of
// the list. A file that cannot be read still returns true, with `readable` false and the reason in
// `name`, so it shows up in the list.
bool readCompanyDatabase(const QString &databaseFile, ListedCompany &entry)
{
    const QFileInfo info(databaseFile);
    entry.databaseFile = info.absoluteFilePath();
    entry.folder = info.absolutePath();
    entry.readable = true;
    try {
        auto database = data::openCompanyFile(databaseFile);
        const data::CompanyRecord company = data::loadCompanyRecord(*database);
        if (!company.Found)
            return false;
        entry.name = company.CompanyName;
        const db::Recordset year =
            database->query(QStringLiteral("SELECT * FROM FinancialYear LIMIT 1"));
        entry.startDate =
            year.isEmpty() ? QString() : displayDate(year.value(QStringLiteral("StartDate")));
    } catch (const data::CompanyFileDamaged &e) {
        // "Cannot be read" says what became of the listing.
        entry.readable = false;
        entry.name = QStringLiteral("Cannot be read: ") +
                     e.withOutcome(QString()).withLastSoundCopy().description();
        entry.startDate.clear();
    } catch (const db::DbError &e) {
        // The error may come from the year query, after `name` was filled in, so the name is
        // replaced as well.
        entry.readable = false;
        entry.name = QStringLiteral("Cannot be read: ") + e.description();
        entry.startDate.clear();
    }
    return true;
}

// Appends in walk order: the folder's own company first, then the subfolders in natural order,
// each with its subtree. A folder that holds a company is searched further down as well.
void ListFolders(const QString &folder, QList<ListedCompany> &out)
{
    const QDir dir(folder);
    // The name must match exactly, letter case included, also where the file system
    // ignores case.
    if (dir.entryList(QDir::Files | QDir::Hidden).contains(data::CompanyDatabaseName)) {
        ListedCompany entry;
        if (readCompanyDatabase(dir.filePath(data::CompanyDatabaseName), entry))
            out.append(entry);
    }
    // Symbolic links are not followed, so a link back up the tree cannot loop.
    QFileInfoList subfolders =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    std::sort(subfolders.begin(), subfolders.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return naturalLess(a.fileName(), b.fileName());
    });
    for (const QFileInfo &sub : std::as_const(subfolders))
        ListFolders(sub.absoluteFilePath(), out);
}

// One above the highest number, so gaps stay unused: 1, 2 and 5 give 6. An empty table gives 1.
int NextCompanyId()
{
    data::openCompanyList();
    const QVariant max =
        data::CompanyListDb().scalar(QStringLiteral("SELECT max(CompanyID) FROM Company"));
    return max.isNull() ? 1 : int(max.toLongLong()) + 1;
}

// Relies on folders being made from the outside in, which puts the outermost one first in
// `created`.
void NewCompanyFolder::remove() const
{
    // The outermost folder made takes everything inside it.
    if (!created.isEmpty())
        QDir(created.first()).removeRecursively();
}

namespace {

// The first free "Data N" folder under the application's "Data" folder, which is made
// when missing.
QString folderUnderDataWord(int companyNumber, NewCompanyFolder &made)
{
    const QString base = QDir(platform::appFolder()).filePath(DataWord);
    if (!QFileInfo(base).isDir())
        makeFolder(base, made);
    // The folder may get a higher number than the company: with "Data 3" taken, company 3 goes
    // into "Data 4" and made.companyNumber stays 3.
    return QDir(base).filePath(folderName(firstFree(base, companyNumber)));
}

} // namespace

// Names the parent folder that makeCreationFolder will use, without making it, so the two must
// resolve a path alike.
QString creationRoot(const QString &dataPath)
{
    if (dataPath == DataWord)
        return QDir::cleanPath(QDir(platform::appFolder()).filePath(DataWord));
    return absolutePath(dataPath);
}

NewCompanyFolder makeCreationFolder(const QString &dataPath, int companyNumber)
{
    NewCompanyFolder made;
    made.companyNumber = companyNumber;
    try {
        if (dataPath == DataWord) {
            made.folder = folderUnderDataWord(companyNumber, made);
        } else {
            const QString root = absolutePath(dataPath);
            // In an existing root the company number follows the folder: with "Data 3" taken, 3
            // becomes 4 for both. A root made just now is empty, so the number passed in holds.
            if (QFileInfo(root).isDir())
                made.companyNumber = firstFree(root, companyNumber);
            else
                makeFolder(root, made);
            made.folder = QDir(root).filePath(folderName(made.companyNumber));
        }
        makeFolder(made.folder, made);
    } catch (...) {
        // Takes away a root or "Data" folder already made when a later step fails.
        made.remove();
        throw;
    }
    made.folder = QDir::cleanPath(made.folder);
    return made;
}

// Under "Data" or an existing relative root the company number stays as passed in, even if the
// folder's number goes up; for other roots it follows the folder. Apart from "Data", a missing
// root is not made, and makeFolder then throws "Path not found".
NewCompanyFolder makeRestoreFolder(const QString &root, int companyNumber,
                                   const std::function<void(const QString &)> &naming)
{
    NewCompanyFolder made;
    made.companyNumber = companyNumber;
    try {
        if (root == DataWord) {
            made.folder = folderUnderDataWord(companyNumber, made);
        } else if (QDir::isRelativePath(root) && QFileInfo(absolutePath(root)).isDir()) {
            const QString base = absolutePath(root);
            made.folder = QDir(base).filePath(folderName(firstFree(base, companyNumber)));
        } else {
            const QString base = absolutePath(root);
            made.companyNumber = firstFree(base, companyNumber);
            made.folder = QDir(base).filePath(folderName(made.companyNumber));
        }
        made.folder = QDir::cleanPath(made.folder);
        // The callback gets the final path while the folder does not exist yet. If it throws, the
        // handler removes a "Data" folder made above; an empty function is skipped.
        if (naming)
            naming(made.folder);
        makeFolder(made.folder, made);
    } catch (...) {
        made.remove();
        throw;
    }
    return made;
}

} // namespace companies
