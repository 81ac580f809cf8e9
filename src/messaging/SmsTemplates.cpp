/*
 * Reads and edits the SMS templates of table ByProducts in the company database and lists the
 * field names that can stand in them. Senders get one text through PickSmsTemplate, while lists of
 * templates go through templateRows, which turns the flag columns into booleans. The editing
 * functions share one pattern: open a transaction, check the right, write, commit. An exception on
 * the way leaves the transaction uncommitted.
 */
#include "messaging/SmsTemplates.h"

#include "data/Databases.h"
#include "data/Keys.h"
#include "data/Lookups.h"
#include "messaging/SmsGateway.h"
#include "platform/db/Database.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

namespace messaging {

namespace {

// A Null flag counts as off, and so does a number other than 1, which agrees with the ON2 = 1 test
// in PickSmsTemplate.
bool isOne(const QVariant &v)
{
    return !v.isNull() && db::variantNumber(v) == 1.0;
}

// Columns are fetched by name, so the SELECT * of both callers does not depend on their order in
// the table. The order of the rows is set by the caller's ORDER BY.
QList<SmsTemplateRow> templateRows(const QString &sql, const db::Params &params)
{
    const db::Recordset rs = data::CompanyDb().query(sql, params);
    QList<SmsTemplateRow> rows;
    for (int r = 0; r < rs.recordCount(); ++r)
        rows.append({rs.at(r, QStringLiteral("ProcessID")).toLongLong(),
                     db::variantText(rs.at(r, QStringLiteral("ProcessName"))),
                     db::variantText(rs.at(r, QStringLiteral("OM1"))),
                     isOne(rs.at(r, QStringLiteral("ON1"))),
                     isOne(rs.at(r, QStringLiteral("ON2")))});
    return rows;
}

// The list is built on the first call and shared afterwards. SmsText compares keys exactly, so a
// changed spelling here would offer a different key from the one that stored templates hold.
const QStringList &orderFieldNames()
{
    static const QStringList names = {
        "Date",          "Series",        "Order No.",    "Customer Name", "Mobile",
        "Remarks",       "Delivery Mode", "Total Qty",    "Total Amt",     "Discount %",
        "Discount Amt.", "Service Tax",   "Net Bill Amt", "Cash Received", "Balance Amt",
        "Delivery Dt.",  "Notes",         "No. of Tags",  "No. of Items"};
    return names;
}

const QStringList &customerFieldNames()
{
    static const QStringList names = {"Customer Name",
                                      "Opening Balance",
                                      "Dr. / Cr.",
                                      "Current Ledger Balance",
                                      "House No.",
                                      "Ward No.",
                                      "Road / Area",
                                      "City",
                                      "Phone",
                                      "Mobile 1",
                                      "Mobile 2",
                                      "Email",
                                      "Remarks",
                                      "Date of Birth",
                                      "Anniversary",
                                      "Category",
                                      "Preffered Delivery Mode",
                                      "Ref. By",
                                      "Occupation",
                                      "Name of Company",
                                      "User Name",
                                      "Current Date",
                                      "Current Time"};
    return names;
}

// mid(1) drops the customer list's leading "Customer Name", which the order list already has: 19 +
// 22 gives 41 names. This relies on that name staying first in customerFieldNames. "Remarks"
// stands in both lists and remains twice.
QStringList orderAndCustomerNames()
{
    return orderFieldNames() + customerFieldNames().mid(1);
}

} // namespace

QList<SmsTemplateRow> processTemplates(const QString &process)
{
    // Descending ON1 puts 1 before 0, and ProcessID settles ties so that the order is the same
    // each time.
    return templateRows(QStringLiteral("SELECT * FROM ByProducts WHERE ProcessName = ? "
                                       "ORDER BY ON1 DESC, ProcessID"),
                        {process});
}

QList<SmsTemplateRow> customerMasterTemplates()
{
    // ON2 is sorted before ON1, so an enabled template that is not the default comes ahead of a
    // default that is disabled.
    return templateRows(QStringLiteral("SELECT * FROM ByProducts WHERE ProcessName = ? "
                                       "ORDER BY ON2 DESC, ON1 DESC, ProcessID"),
                        {process::CustomerMaster});
}

QString PickSmsTemplate(const QString &process)
{
    // The enabled test comes first and the default decides among what is left. With templates 4
    // and 7 enabled and 7 the default, 7 is taken; once 7 is disabled, 4 is taken although it is
    // not the default.
    const db::Recordset rs = data::CompanyDb().query(
        QStringLiteral("SELECT OM1 FROM ByProducts WHERE ON2 = 1 AND ProcessName = ? "
                       "ORDER BY ON1 DESC, ProcessID LIMIT 1"),
        {process});
    return rs.isEmpty() ? QString() : rs.text(QStringLiteral("OM1"));
}

qint64 saveSmsTemplate(const QString &position, qint64 processId, const QString &process,
                       const QString &text, bool makeDefault)
{
    db::Database &db = data::CompanyDb();
    db::Transaction t(db);
    // Checked inside the transaction and before any write, so a refusal leaves the table as it was
    // and the right is judged as it stands at the time of writing.
    data::checkRight(db, position, data::rights::SmsTemplates, data::rights::View);
    qint64 id = processId;
    // Id 0 stands for a template not stored yet. Its number is taken in the same transaction as
    // the insert, so the two belong together.
    if (id == 0) {
        id = data::NextId(db, QStringLiteral("ByProducts"), QStringLiteral("ProcessID"));
        // ON1 and ON2 are not set here. A new template has to be enabled through
        // setSmsTemplateEnabled before PickSmsTemplate can find it.
        db::insertRow(db, QStringLiteral("ByProducts"),
                      {{QStringLiteral("ProcessID"), id},
                       {QStringLiteral("ProcessName"), process},
                       {QStringLiteral("OM1"), text}});
    } else if (db.execute(QStringLiteral("UPDATE ByProducts SET ProcessName = ?, OM1 = ? "
                                         "WHERE ProcessID = ?"),
                          {process, text, id}) == 0) {
        // An update that touches no row means the id is gone. The throw comes before the commit,
        // and the default flags below are not reached.
        throw db::noCurrentRecord(QStringLiteral("The SMS template was deleted meanwhile."));
    }
    // The flag is first taken from every template of the event and then given to this one; the
    // other way round the first statement would wipe it again. With `makeDefault` false the flags
    // stay as they are.
    if (makeDefault) {
        db.execute(QStringLiteral("UPDATE ByProducts SET ON1 = 0 WHERE ProcessName = ?"),
                   {process});
        db.execute(QStringLiteral("UPDATE ByProducts SET ON1 = 1 WHERE ProcessID = ?"), {id});
    }
    t.commit();
    return id;
}

void deleteSmsTemplate(const QString &position, qint64 processId)
{
    db::Database &db = data::CompanyDb();
    db::Transaction t(db);
    data::checkRight(db, position, data::rights::SmsTemplates, data::rights::View);
    // The number of deleted rows is not looked at, so an id that is already gone passes without an
    // error.
    db.execute(QStringLiteral("DELETE FROM ByProducts WHERE ProcessID = ?"), {processId});
    t.commit();
}

void setSmsTemplateEnabled(const QString &position, qint64 processId, bool enabled)
{
    db::Database &db = data::CompanyDb();
    db::Transaction t(db);
    data::checkRight(db, position, data::rights::SmsTemplates, data::rights::View);
    // Touches ON2 alone, so a disabled default keeps its ON1 and takes first place again once it
    // is enabled.
    db.execute(QStringLiteral("UPDATE ByProducts SET ON2 = ? WHERE ProcessID = ?"),
               {enabled ? 1 : 0, processId});
    t.commit();
}

QStringList smsFieldNames(const QString &process)
{
    // Events are matched by their exact names, and one that matches none falls through to the
    // empty list at the end.
    if (process == process::CustomerMaster)
        return customerFieldNames();
    if (process == process::OrderBooking || process == process::SendToStore ||
        process == process::BringToShop)
        return orderAndCustomerNames();
    // mid(1) leaves out the order's "Date", as "Order Date" is offered in its place: 7 + 40 gives
    // 47 names. "Delivery Dt." then appears twice and "Remarks" three times.
    if (process == process::Delivery)
        return QStringList{"Delivery Dt.",    "Delivered To",   "Remarks",   "Mobile No.",
                           "Amount Received", "Discount Given", "Order Date"} +
               orderAndCustomerNames().mid(1);
    if (process == process::CashReceipt)
        return {"Date",
                "Receipt No.",
                "Party Name",
                "Total Amount",
                "Discount",
                "Remarks",
                "Current Ledger Balance",
                "Name of Company",
                "User Name",
                "Current Date",
                "Current Time"};
    return {};
}

} // namespace messaging
