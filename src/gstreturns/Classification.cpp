#include "gstreturns/Classification.h"

#include "platform/core/Progress.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QStringList>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace gstreturns {

namespace {

// The class rules in their defining order: a later rule overwrites what an earlier one
// wrote. Each sets OT11, OT12 or both on the lines its condition matches.
struct Rule
{
    const char *ot11;
    const char *ot12;
    QString condition;
};

// The purchase type and the voucher of a line are looked up by their keys: a list of them
// would be built afresh by every statement, and the lines are written a batch at a time.
const QString LocalUrdType = QStringLiteral(
    "TransactionType IN ('Purchase') AND EXISTS (SELECT 1 FROM PurchaseType pt WHERE "
    "pt.PurchaseTypeID = VAT.PurchaseTypeID AND pt.Region = 'Local' AND pt.TaxationType = "
    "'Unregistered Dealer')");
const QString CentralUrdType = QStringLiteral(
    "TransactionType IN ('Purchase') AND EXISTS (SELECT 1 FROM PurchaseType pt WHERE "
    "pt.PurchaseTypeID = VAT.PurchaseTypeID AND pt.Region = 'Central' AND pt.TaxationType = "
    "'Unregistered Dealer')");

QVector<Rule> rules()
{
    // After the two unregistered-dealer rules, OT11 is "URDC" exactly where the central
    // rule matched, and "URD" where only the local one did.
    const QString urdc = QLatin1Char('(') + CentralUrdType + QLatin1Char(')');
    const QString urd = QStringLiteral("(%1) AND NOT (%2)").arg(LocalUrdType, CentralUrdType);
    const QString purchase =
        QStringLiteral("TaxSystem = 'GST' AND TransactionType IN ('Purchase') AND "
                       "TaxationType <> 'Unregistered Dealer' AND ");
    return {
        // Lines with input tax credit, of any document type.
        {"B2BL", nullptr,
         QStringLiteral("InputTaxCredit = 'Y' AND TaxSystem = 'GST' AND Region = 'Local'")},
        {"B2BC", nullptr,
         QStringLiteral("InputTaxCredit = 'Y' AND TaxSystem = 'GST' AND Region = 'Central'")},
        // Sales to consumers: large interstate bills, local ones, small interstate ones.
        {"B2CL", nullptr,
         QStringLiteral("TransactionType IN ('Sale') AND InputTaxCredit = 'N' AND Region = "
                        "'Central' AND TotalAmount > 250000 AND TaxSystem = 'GST'")},
        {"B2CSL", nullptr,
         QStringLiteral("TransactionType IN ('Sale') AND InputTaxCredit = 'N' AND Region = "
                        "'Local' AND TaxSystem = 'GST'")},
        {"B2CSC", nullptr,
         QStringLiteral("TransactionType IN ('Sale') AND InputTaxCredit = 'N' AND Region = "
                        "'Central' AND TotalAmount <= 250000 AND TaxSystem = 'GST'")},
        // Every line of a voucher that carries a booklet number.
        {nullptr, "Advance",
         QStringLiteral("EXISTS (SELECT 1 FROM Voucher bv WHERE bv.VoucherID = VAT.VoucherID "
                        "AND bv.BookletNo IS NOT NULL AND bv.BookletNo <> '')")},
        // Purchases from registered dealers, then from unregistered ones.
        {"PB2BL", "PB2BLITC",
         purchase + QStringLiteral("InputTaxCredit = 'Y' AND Region = 'Local'")},
        {"PB2BC", "PB2BCITC",
         purchase + QStringLiteral("InputTaxCredit = 'Y' AND Region = 'Central'")},
        {"B2C", "PB2CLNITC",
         purchase + QStringLiteral("InputTaxCredit = 'N' AND Region = 'Local'")},
        {"B2CC", "PB2CCNITC",
         purchase + QStringLiteral("InputTaxCredit = 'N' AND Region = 'Central'")},
        {"URD", nullptr, LocalUrdType},
        {"URDC", nullptr, CentralUrdType},
        {nullptr, "URDITC", urd + QStringLiteral(" AND InputTaxCredit = 'Y'")},
        {nullptr, "URDNITC", urd + QStringLiteral(" AND InputTaxCredit = 'N'")},
        {nullptr, "URDCITC", urdc + QStringLiteral(" AND InputTaxCredit = 'Y'")},
        {nullptr, "URDCNITC", urdc + QStringLiteral(" AND InputTaxCredit = 'N'")},
    };
}

// The value a column ends with: that of the last rule that matches, or Null when none
// does (so a line that no longer matches keeps no class of an earlier run).
QString finalValue(const QVector<Rule> &list, bool first)
{
    QString sql = QStringLiteral("CASE");
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        const char *value = first ? it->ot11 : it->ot12;
        if (value)
            sql += QStringLiteral(" WHEN %1 THEN '%2'").arg(it->condition, QLatin1String(value));
    }
    return sql + QStringLiteral(" ELSE NULL END");
}

// The two classes a line should carry, and the test that it carries something else.
struct ClassExpressions
{
    QString ot11, ot12, changed;
};

const ClassExpressions &classExpressions()
{
    static const ClassExpressions e = [] {
        const QVector<Rule> list = rules();
        ClassExpressions x;
        x.ot11 = finalValue(list, true);
        x.ot12 = finalValue(list, false);
        x.changed = QStringLiteral("(OT11 IS NOT %1 OR OT12 IS NOT %2)").arg(x.ot11, x.ot12);
        return x;
    }();
    return e;
}

// A counter saving a document waits while a batch is written, trying for the file every
// millisecond: the batches are short, and the pause after each lets a waiting save in.
constexpr auto ClassBatchBudget = std::chrono::milliseconds(10);
constexpr auto ClassBatchPause = std::chrono::milliseconds(10);
constexpr qsizetype ClassStatementLines = 200;

// The batches are committed without waiting for the disk: a batch lost to a power cut is
// written again by the next search, and the file stays sound. The connection's own setting
// comes back afterwards.
class UnsyncedCommits
{
public:
    explicit UnsyncedCommits(db::Database &company)
        : m_company(company), m_level(company.scalar(QStringLiteral("PRAGMA synchronous")).toInt())
    {
        m_company.executeScript(QStringLiteral("PRAGMA synchronous=NORMAL;"));
    }
    ~UnsyncedCommits()
    {
        try {
            m_company.executeScript(QStringLiteral("PRAGMA synchronous=%1;").arg(m_level));
        } catch (const db::DbError &) {
        }
    }
    UnsyncedCommits(const UnsyncedCommits &) = delete;
    UnsyncedCommits &operator=(const UnsyncedCommits &) = delete;

private:
    db::Database &m_company;
    int m_level;
};

// Writes `keys` a statement's worth at a time (`write` gets the keys and as many "?"),
// in short transactions with a pause after each. Inside a transaction of the caller's, the
// batches are its savepoints: the caller holds the file throughout and commits as it chooses.
void writeInBatches(db::Database &company, const QVector<qint64> &keys,
                    const std::function<void(const db::Params &, const QString &)> &write,
                    const std::function<void(qsizetype)> &keysWritten = {})
{
    if (keys.isEmpty())
        return;
    const bool own = !company.inTransaction();
    std::optional<UnsyncedCommits> unsynced;
    if (own)
        unsynced.emplace(company);
    qsizetype next = 0;
    while (next < keys.size()) {
        const auto start = std::chrono::steady_clock::now();
        db::Transaction t(company);
        do {
            const qsizetype count = std::min(ClassStatementLines, keys.size() - next);
            db::Params batch;
            batch.reserve(count);
            for (qsizetype i = next; i < next + count; ++i)
                batch << keys[i];
            write(batch, QStringList(count, QStringLiteral("?")).join(QLatin1Char(',')));
            next += count;
        } while (next < keys.size() && std::chrono::steady_clock::now() - start < ClassBatchBudget);
        t.commit();
        if (keysWritten)
            keysWritten(next);
        if (own && next < keys.size())
            std::this_thread::sleep_for(ClassBatchPause);
    }
}

} // namespace

void ClassifyVatRows(db::Database &company)
{
    // Which lines carry a wrong class is read without taking the file; each statement then
    // computes the classes afresh from the line as it stands, so a line changed since it
    // was read still gets its right class.
    const ClassExpressions &e = classExpressions();
    writeInBatches(
        company, company.queryIds(QStringLiteral("SELECT rowid FROM VAT WHERE %1").arg(e.changed)),
        [&](const db::Params &lines, const QString &marks) {
            company.execute(QStringLiteral("UPDATE VAT SET OT11 = %1, OT12 = %2 WHERE rowid IN "
                                           "(%3) AND %4")
                                .arg(e.ot11, e.ot12, marks, e.changed),
                            lines);
        });
}

bool manyVatClassesDue(db::Database &company)
{
    return company
               .scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM VatClassDue LIMIT ?)"),
                       {qint64(ManyDocumentsDue)})
               .toLongLong() >= ManyDocumentsDue;
}

void ClassifyDueVatRows(db::Database &company, platform::Progress *progress)
{
    // A document marked after this reading keeps its mark for the next search. A batch's
    // own writes mark its documents again; the marks go after them, in the same transaction.
    const ClassExpressions &e = classExpressions();
    const QVector<qint64> due =
        company.queryIds(QStringLiteral("SELECT VoucherID FROM VatClassDue"));
    if (due.size() < ManyDocumentsDue)
        progress = nullptr;
    if (progress)
        progress->start(QStringLiteral("Classifying the tax lines for the returns..."), due.size());
    writeInBatches(
        company, due,
        [&](const db::Params &vouchers, const QString &marks) {
            company.execute(QStringLiteral("UPDATE VAT SET OT11 = %1, OT12 = %2 WHERE VoucherID "
                                           "IN (%3) AND %4")
                                .arg(e.ot11, e.ot12, marks, e.changed),
                            vouchers);
            // Lines of no document are marked as document 0.
            if (vouchers.contains(QVariant(qint64(0))))
                company.execute(QStringLiteral("UPDATE VAT SET OT11 = %1, OT12 = %2 WHERE "
                                               "VoucherID IS NULL AND %3")
                                    .arg(e.ot11, e.ot12, e.changed));
            company.execute(
                QStringLiteral("DELETE FROM VatClassDue WHERE VoucherID IN (%1)").arg(marks),
                vouchers);
        },
        [progress](qsizetype written) {
            if (progress)
                progress->advance(written);
        });
}

double MrpValue(const QDate &, const QString &, const QString &)
{
    return 0;
}

} // namespace gstreturns
