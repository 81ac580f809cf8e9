#pragma once

// What the parts of the company file's upgrade share: the groups of columns with their probes,
// the company schema's statements for a table and its triggers, the record of the steps taken
// once per file, and whether each step is still due. Only the upgrade's own files include it.

#include "platform/db/DbError.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Database;
}

namespace data::upgrade {

struct Column
{
    QString name;
    QString type;
};

struct Group
{
    QString table;
    QString probeColumn;
    QList<Column> columns;
};

Group companyGroup();
Group companyNumberGroup();
Group voucherPaymentGroup();
Group accountGroup();
Group vatGroup();
Group entryDateGroup();
Group orderTaxRateGroup();
Group lineNamesGroup();
Group billsAsBilledGroup();
Group barcodeGroup();
Group pathGroup();

enum class Probe { Present, Missing, Failed };

// Selecting a column the table lacks fails with 3061: that, and only that, means the
// group has not been applied yet.
Probe probe(db::Database &database, const Group &g, db::DbError *failure = nullptr);
// Adds the group's columns that the table lacks; returns the names added.
QStringList addMissing(db::Database &database, const QString &table, const QList<Column> &cols);
void applyGroup(db::Database &database, const Group &g);

// The company schema script without its comments: a comment may well mention the statement
// it explains.
QString companySchemaCode();
// The statement of the schema script that creates `table`, so old and new files hold the
// same table.
QString createTableStatement(const QString &code, const QString &table);
// The triggers of the schema script that keep `table` (those named tr_<table>_...).
void createTriggers(db::Database &database, const QString &code, const QString &table);
// Adds `table` and its triggers as the schema script makes them to a file made before it,
// then fills it with `fill`, all in one transaction.
void addTable(db::Database &database, const QString &code, const QString &table,
              const QStringList &fill);

// The steps taken once per file, each with its row in UpgradeSteps.
inline const QString ServiceTaxRatesStep = QStringLiteral("ServiceTaxRates");
inline const QString JobTaxableValuesStep = QStringLiteral("JobTaxableValues");
inline const QString JobTaxableAsChargedStep = QStringLiteral("JobTaxableAsCharged");
inline const QString JobTaxableAsBilledStep = QStringLiteral("JobTaxableAsBilled");
bool upgradeStepTaken(db::Database &database, const QString &step);

// A file whose open orders were kept before they carried their customers.
bool openOrderCustomersDue(db::Database &database);
// A file whose list of changes was kept before it counted the receipts' long narrations.
bool narrationChangesDue(db::Database &database);
// A file whose count of the customers' changes did not yet tell which customers each touched.
bool changedAccountsDue(db::Database &database);
// Whether the file's NOCASE indexes fold every letter.
bool textIndexesFolded(db::Database &database);

// The indexes the file lacks and its tables allow (the engine plans each statement without
// building anything), and the retired indexes whose replacement is there: one step each.
qint64 indexStepsDue(db::Database &database);
// Tells each index built, and before the one commit of them all, which takes long on a long
// history and cannot tell how far it has come.
void ensureIndexes(db::Database &database, const std::function<void()> &indexBuilt,
                   const std::function<void()> &committing);

} // namespace data::upgrade
