#include "data/Upgrade.h"

#include "data/UpgradeParts.h"
#include "platform/db/Database.h"
#include "platform/db/RowView.h"
#include "platform/db/Transaction.h"

#include <QRegularExpression>
#include <QSet>

// The step of the upgrade that builds the schema's indexes a file lacks and drops those others
// now serve, and the one that rebuilds the indexes ordered by letter case.
namespace data {

using namespace upgrade;

namespace {

// Indexes of older files that another index of the schema now serves: they only cost a write
// on every save. Most are the beginning of a longer index; the booklet bills by key are in
// their index by date (a key is the row id, which every index holds); the open lines in the
// delivery list's order gave way to the open orders kept apart. Each goes once its replacement
// is there.
struct RetiredIndex
{
    const char *retired;
    const char *replacement;
};
constexpr RetiredIndex RetiredIndexes[] = {
    {"ix_Voucher_AccountID", "ix_Voucher_Account_Type_Date"},
    {"ix_Tran_AccountID", "ix_Tran_Account_Type_Date"},
    {"ix_Transaction_ItemID", "ix_Transaction_Item_Type_Date"},
    {"ix_VAT_VoucherID", "ix_VAT_Voucher_Classes"},
    {"ix_VAT_Type_EntryDate", "ix_VAT_Type_EntryDate_Rates"},
    {"ix_Voucher_Type_EntryDate", "ix_Voucher_Type_EntryDate_Numbers"},
    {"ix_Voucher_Booklet", "ix_Voucher_Booklet_EntryDate"},
    {"ix_Voucher_GstBillNo", "ix_Voucher_GstBillNo_Date"},
    {"ix_Tran_TranType_ON1", "ix_Tran_Type_Narration"},
    {"ix_Transaction_OpenOrders", "ix_OpenOrders_List"},
};

// The index statements of the schema with the name each creates (in lower case), read once
// per run.
struct SchemaIndex
{
    QString statement;
    QString name;
};

const QVector<SchemaIndex> &schemaIndexes()
{
    static const QVector<SchemaIndex> indexes = [] {
        static const QRegularExpression name(
            QStringLiteral("\\bCREATE\\s+INDEX\\s+IF\\s+NOT\\s+EXISTS\\s+(\\w+)"),
            QRegularExpression::CaseInsensitiveOption);
        QVector<SchemaIndex> list;
        for (const QString &statement : companyIndexStatements())
            list.append({statement, name.match(statement).captured(1).toLower()});
        return list;
    }();
    return indexes;
}

QSet<QString> indexNamesOf(db::Database &database)
{
    QSet<QString> names;
    const db::Recordset rs =
        database.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
    for (int r = 0; r < rs.recordCount(); ++r)
        names.insert(rs.at(r, QStringLiteral("name")).toString().toLower());
    return names;
}

// A statement of the schema's indexes that the file's tables refuse (a column it lacks).
bool indexLeftOut(const db::DbError &e)
{
    return e.number() == db::err::TooFewParameters || e.number() == db::err::TableNotFound;
}

} // namespace

namespace upgrade {

// The indexes the file lacks and its tables allow (the engine plans each statement without
// building anything), and the retired indexes whose replacement is there: one step each.
qint64 indexStepsDue(db::Database &database)
{
    const QSet<QString> have = indexNamesOf(database);
    qint64 due = 0;
    for (const SchemaIndex &index : schemaIndexes()) {
        if (have.contains(index.name))
            continue;
        try {
            database.query(QStringLiteral("EXPLAIN ") + index.statement);
            ++due;
        } catch (const db::DbError &e) {
            if (!indexLeftOut(e))
                ++due;
        }
    }
    for (const RetiredIndex &r : RetiredIndexes)
        if (have.contains(QString::fromLatin1(r.retired).toLower()) &&
            have.contains(QString::fromLatin1(r.replacement).toLower()))
            ++due;
    // and the commit of them all
    return due > 0 ? due + 1 : 0;
}

// Tells each index built, and before the one commit of them all, which takes long on a long
// history and cannot tell how far it has come.
void ensureIndexes(db::Database &database, const std::function<void()> &indexBuilt,
                   const std::function<void()> &committing)
{
    const QSet<QString> had = indexNamesOf(database);
    db::Transaction tx(database);
    for (const SchemaIndex &index : schemaIndexes()) {
        try {
            database.execute(index.statement);
        } catch (const db::DbError &e) {
            if (!indexLeftOut(e))
                throw;
            continue;
        }
        if (!had.contains(index.name))
            indexBuilt();
    }
    for (const RetiredIndex &r : RetiredIndexes) {
        const bool replaced =
            database
                .scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' "
                                       "AND name = ?"),
                        {QString::fromLatin1(r.replacement)})
                .toLongLong() > 0;
        if (replaced)
            database.execute(QStringLiteral("DROP INDEX IF EXISTS %1")
                                 .arg(db::quoteName(QString::fromLatin1(r.retired))));
    }
    committing();
    tx.commit();
}

} // namespace upgrade

void EnsureIndexes(db::Database &database)
{
    ensureIndexes(
        database, [] {}, [] {});
}

namespace {

// The version number of a file whose NOCASE indexes fold every letter.
constexpr int FoldedIndexes = 1;

} // namespace

namespace upgrade {

bool textIndexesFolded(db::Database &database)
{
    return database.scalar(QStringLiteral("PRAGMA user_version")).toInt() >= FoldedIndexes;
}

} // namespace upgrade

void FoldTextIndexes(db::Database &database)
{
    // Indexes ordered by NOCASE before it folded every letter are rebuilt once; the version
    // number of the file says it is done.
    if (textIndexesFolded(database))
        return;
    db::Transaction t(database);
    database.executeScript(
        QStringLiteral("REINDEX NOCASE; PRAGMA user_version = %1;").arg(FoldedIndexes));
    t.commit();
}

} // namespace data
