/*
 * Moves the company's details between the first row of the Company table and a CompanyRecord. One
 * table pairs each text column with its field, and both the load and the save walk it, so the two
 * cannot drift apart. CountryIndex, an optional number, is handled on its own in each.
 */
#include "data/CompanyRecord.h"

#include "data/Databases.h"
#include "data/RecordValues.h"
#include "platform/db/Database.h"
#include "platform/db/Rows.h"

namespace data {

namespace {

// Each text field with its column, in the table's order.
struct CompanyText
{
    const char *column;
    QString CompanyRecord::*field;
};

// A new text field needs its entry only here to be both read and written. Column and field names
// may differ, as OT4 and ReturnHeadingNote do.
const CompanyText CompanyTexts[] = {
    {"CompanyName", &CompanyRecord::CompanyName},
    {"DealsIn", &CompanyRecord::DealsIn},
    {"Address", &CompanyRecord::Address},
    {"Address2", &CompanyRecord::Address2},
    {"City", &CompanyRecord::City},
    {"phone", &CompanyRecord::phone},
    {"Mobile", &CompanyRecord::Mobile},
    {"email", &CompanyRecord::email},
    {"WebSite", &CompanyRecord::WebSite},
    {"ITPAN", &CompanyRecord::ITPAN},
    {"TINNo", &CompanyRecord::TINNo},
    {"CSTNo", &CompanyRecord::CSTNo},
    {"DutyType", &CompanyRecord::DutyType},
    {"OT4", &CompanyRecord::ReturnHeadingNote},
    {"DLNo1", &CompanyRecord::DLNo1},
    {"DLNo2", &CompanyRecord::DLNo2},
    {"SubName", &CompanyRecord::SubName},
    {"Stockist", &CompanyRecord::Stockist},
    {"ContactPerson", &CompanyRecord::ContactPerson},
    {"State", &CompanyRecord::State},
    {"StateCode", &CompanyRecord::StateCode},
    {"GSTNo", &CompanyRecord::GSTNo},
    {"Pincode", &CompanyRecord::Pincode},
    {"Distt", &CompanyRecord::Distt},
    {"Area", &CompanyRecord::Area},
    {"InstalledBy", &CompanyRecord::InstalledBy},
    {"InstalledByMobile", &CompanyRecord::InstalledByMobile},
    {"ISDCode", &CompanyRecord::ISDCode},
    {"Country", &CompanyRecord::Country},
};

} // namespace

CompanyRecord loadCompanyRecord(db::Database &database)
{
    // Selecting * lets a file without some of the columns be read, where naming a missing one
    // would fail the statement.
    const db::Recordset rs =
        database.query(QStringLiteral("SELECT * FROM Company ORDER BY rowid LIMIT 1"));
    CompanyRecord c;
    if (rs.isEmpty())
        return c;
    c.Found = true;
    auto value = [&rs](const char *column) {
        const QString name = QString::fromLatin1(column);
        return rs.hasField(name) ? rs.value(name) : QVariant();
    };
    for (const CompanyText &t : CompanyTexts)
        c.*t.field = record::textOf(value(t.column));
    // CountryIndex stays unset on Null, so a stored 0 remains distinct from no country.
    const QVariant country = value("CountryIndex");
    if (!country.isNull())
        c.CountryIndex = int(db::variantNumber(country));
    return c;
}

CompanyRecord loadCompanyRecord()
{
    // CompanyDb throws when no company is open.
    return loadCompanyRecord(CompanyDb());
}

// Every column is overwritten, so a caller changing one detail loads the record first and alters
// that; a field left unset would replace the stored text with Null. Found is not written.
void saveCompanyRecord(db::Database &database, const CompanyRecord &c)
{
    db::NamedValues columns;
    for (const CompanyText &t : CompanyTexts)
        columns.append({QString::fromLatin1(t.column), record::textValue(c.*t.field)});
    // The test is for presence, not value: an index of 0 is saved as 0, an unset one as Null.
    columns.append(
        {QStringLiteral("CountryIndex"), c.CountryIndex ? QVariant(*c.CountryIndex) : QVariant()});
    if (!db::updateFirstRow(database, QStringLiteral("Company"), columns))
        db::insertRow(database, QStringLiteral("Company"), columns);
}

} // namespace data
