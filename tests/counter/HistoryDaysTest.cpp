// The benchmarks' companies with years of history copy one day booked through the counter's
// stores with SQL. Three days booked through the stores, and one day booked and the next two
// copied, must hold the same rows: per table and kind of document, the same columns filled, left
// Null or empty, and of the same kinds, and row for row the same values. Whatever the stores
// write and the copy leaves out, misplaces or misnumbers shows here. Some customers live in
// other states, registered there or not: their bills carry their state and GST number.

#include "support/HistoryDays.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "platform/core/Settings.h"
#include "support/AppFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <sqlite3.h>

namespace {

const history::Shape SmallDays{30, 3};
const QDate FirstDay(2024, 6, 10);

// Each value of a row as its kind and its text.
struct Cell
{
    QString kind, text;
    bool operator==(const Cell &) const = default;
};

// The kind of a stored value: null, empty text, text, integer, real or blob.
Cell cellOf(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return {QStringLiteral("null"), {}};
    case SQLITE_INTEGER:
        return {QStringLiteral("integer"), QString::number(sqlite3_column_int64(stmt, column))};
    case SQLITE_FLOAT:
        return {QStringLiteral("real"),
                QString::number(sqlite3_column_double(stmt, column), 'g', 17)};
    case SQLITE_BLOB:
        return {QStringLiteral("blob"), QString::number(sqlite3_column_bytes(stmt, column))};
    default: {
        const QString text =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                              sqlite3_column_bytes(stmt, column));
        return {text.isEmpty() ? QStringLiteral("empty") : QStringLiteral("text"), text};
    }
    }
}

// A table's rows in the order they were written, and per kind of document (its
// TransactionType, TranType or Method) the kinds each column holds.
struct TableRows
{
    QStringList columns;
    QVector<QVector<Cell>> rows;
    QMap<QString, QMap<QString, QSet<QString>>> shapes; // document kind -> column -> kinds
};

TableRows readTable(db::Database &d, const QString &table)
{
    TableRows t;
    t.columns = d.columns(table);
    int kindColumn = -1;
    for (const char *name : {"TransactionType", "TranType", "Method"})
        if (kindColumn < 0)
            kindColumn = int(t.columns.indexOf(QLatin1String(name)));
    sqlite3_stmt *stmt = nullptr;
    // The lists' count of comings and goings (Kind 2) tells how a day was written, not what
    // it holds: booked, a text may come and go again before the day ends.
    // So does the count of the receipts' remarks coming and going (the row of no book), and that
    // of their narrations.
    const QString rows =
        table == QLatin1String("LineTexts")        ? QStringLiteral(" WHERE Kind < 2")
        : table == QLatin1String("ReceiptRemarks") ? QStringLiteral(" WHERE TranType <> ''")
        : table == QLatin1String("ListChanges") ? QStringLiteral(" WHERE List <> 'LongNarration'")
                                                : QString();
    // The days and years of the GST bills, the marks of the keys deleted, the receipts'
    // remarks and narrations, the lists' counts of changes (and the customers each touched) and the
    // open orders' counts are tables by their keys, without row ids.
    const QString order =
        table == QLatin1String("GstBillDays")           ? QStringLiteral("Date")
        : table == QLatin1String("GstBillYears")        ? QStringLiteral("Year")
        : table == QLatin1String("KeyMarks")            ? QStringLiteral("KeyTable")
        : table == QLatin1String("ReceiptRemarks")      ? QStringLiteral("TranType, "
                                                                              "Remark")
        : table == QLatin1String("ReceiptNarrations")   ? QStringLiteral("TransactionType, "
                                                                           "Narration")
        : table == QLatin1String("ListChanges")         ? QStringLiteral("List")
        : table == QLatin1String("ListChangedAccounts") ? QStringLiteral("Changes, AccountID")
        : table == QLatin1String("OpenOrderCounts")     ? QStringLiteral("TransactionType")
                                                        : QStringLiteral("rowid");
    const QByteArray sql = QStringLiteral("SELECT * FROM %1%2 ORDER BY %3")
                               .arg(db::quoteName(table), rows, order)
                               .toUtf8();
    if (sqlite3_prepare_v2(d.handle(), sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot read " << table.toStdString();
        return t;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QVector<Cell> row;
        for (int c = 0; c < t.columns.size(); ++c)
            row << cellOf(stmt, c);
        const QString kind = kindColumn < 0 ? QString() : row[kindColumn].text;
        for (int c = 0; c < t.columns.size(); ++c)
            t.shapes[kind][t.columns[c]].insert(row[c].kind);
        t.rows << row;
    }
    sqlite3_finalize(stmt);
    return t;
}

QString kinds(const QSet<QString> &set)
{
    QStringList list(set.begin(), set.end());
    list.sort();
    return list.join(QLatin1Char('/'));
}

QStringList documentTables(db::Database &d)
{
    QStringList tables;
    const db::Recordset rs = d.query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
        "AND name <> 'FileToken' ORDER BY name"));
    for (int i = 0; i < rs.recordCount(); ++i)
        tables << rs.at(i, QStringLiteral("name")).toString();
    return tables;
}

class HistoryDays : public test::AppFixture
{
protected:
    HistoryDays() : AppFixture(false) {}

    // Opens the company in `folder` and adds days 1 and 2 to it, booked through the stores
    // or copied a day at a time; returns its file, closed again.
    QString addDays(const QString &folder, bool copied)
    {
        data::DataPath = folder;
        if (!data::OpenCompanyDatabase())
            ADD_FAILURE() << "cannot open " << folder.toStdString();
        db::Database &d = data::CompanyDb();
        db::Transaction tx(d);
        for (int day = 1; day <= 2; ++day) {
            if (copied)
                history::copyDays(d, SmallDays, FirstDay, day, day + 1);
            else
                history::bookDay(d, SmallDays, FirstDay.addDays(day), day);
        }
        tx.commit();
        const QString file = data::companyDatabaseFile();
        data::CloseCompanyDatabase();
        return file;
    }
};

TEST_F(HistoryDays, ADayCopiedHoldsWhatTheStoresWriteForIt)
{
    // The shop and day 0 through the stores, in two companies alike.
    const QString first = app.createCompany(1);
    history::setUpShop(SmallDays);
    {
        db::Database &d = data::CompanyDb();
        db::Transaction tx(d);
        history::bookDay(d, SmallDays, FirstDay, 0);
        tx.commit();
    }
    const QString file = data::companyDatabaseFile();
    data::CloseCompanyDatabase();
    const QString second = app.path(QStringLiteral("Data 2"));
    ASSERT_TRUE(QDir().mkpath(second));
    ASSERT_TRUE(QFile::copy(file, QDir(second).filePath(QFileInfo(file).fileName())));

    const QString booked = addDays(first, false);
    const QString copied = addDays(second, true);
    const QString password = platform::Settings::companyPassword();
    const std::shared_ptr<db::Database> b = db::Database::open(booked, password);
    const std::shared_ptr<db::Database> c = db::Database::open(copied, password);

    // The day holds every kind of document the copy moves on.
    EXPECT_GT(b->scalar(QStringLiteral("SELECT count(*) FROM Voucher WHERE TransactionType = "
                                       "'Receipt' AND BillSundryAmount > 0"))
                  .toInt(),
              0);
    EXPECT_GT(
        b->scalar(QStringLiteral("SELECT count(*) FROM BillPieces WHERE PiecesBefore > 0")).toInt(),
        0);
    EXPECT_GT(b->scalar(QStringLiteral("SELECT count(DISTINCT Remarks) FROM [Transaction] WHERE "
                                       "Remarks <> ''"))
                  .toInt(),
              2);
    EXPECT_EQ(b->scalar(QStringLiteral("SELECT count(DISTINCT BookletNo) FROM Voucher WHERE "
                                       "TransactionType = 'Sale' AND BookletNo <> ''"))
                  .toInt(),
              3);
    // Bills to customers of other states, registered there (a GST number of their state) and
    // not.
    for (const bool registered : {true, false})
        EXPECT_GT(b->scalar(QStringLiteral("SELECT count(DISTINCT VoucherID) FROM VAT WHERE "
                                           "StateCode <> '27' AND (GSTIN <> '') = ?"),
                            {registered})
                      .toInt(),
                  0)
            << (registered ? "registered" : "unregistered");
    EXPECT_EQ(b->scalar(QStringLiteral("SELECT count(*) FROM VAT WHERE GSTIN <> '' AND "
                                       "substr(GSTIN, 1, 2) <> StateCode"))
                  .toInt(),
              0);

    const QStringList tables = documentTables(*b);
    ASSERT_EQ(tables, documentTables(*c));
    for (const QString &table : tables) {
        SCOPED_TRACE(table.toStdString());
        const TableRows want = readTable(*b, table);
        const TableRows got = readTable(*c, table);
        ASSERT_EQ(want.columns, got.columns);
        // Column by column, per kind of document: filled, Null or empty, and of which kinds.
        EXPECT_EQ(want.shapes.keys(), got.shapes.keys());
        for (auto kind = want.shapes.cbegin(); kind != want.shapes.cend(); ++kind)
            for (const QString &column : want.columns)
                EXPECT_EQ(kinds(kind.value().value(column)),
                          kinds(got.shapes.value(kind.key()).value(column)))
                    << "[" << kind.key().toStdString() << "]." << column.toStdString();
        // Row for row, value for value.
        ASSERT_EQ(want.rows.size(), got.rows.size());
        int differing = 0;
        for (int r = 0; r < want.rows.size() && differing < 5; ++r)
            for (int col = 0; col < want.columns.size(); ++col)
                if (!(want.rows[r][col] == got.rows[r][col])) {
                    ++differing;
                    const Cell &w = want.rows[r][col], &g = got.rows[r][col];
                    ADD_FAILURE() << "row " << r << " " << want.columns[col].toStdString()
                                  << ": booked " << w.kind.toStdString() << " '"
                                  << w.text.toStdString() << "', copied " << g.kind.toStdString()
                                  << " '" << g.text.toStdString() << "'";
                }
    }
}

} // namespace
