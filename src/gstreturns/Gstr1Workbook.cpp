#include "gstreturns/Gstr1Workbook.h"

#include "gstreturns/Gstr1MoreSections.h"
#include "gstreturns/Gstr3Sections.h"
#include "gstreturns/ReturnFiles.h"
#include "gstreturns/Sections.h"
#include "platform/core/AppFolder.h"
#include "platform/db/Database.h"
#include "platform/xlsx/Workbook.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace gstreturns {

namespace {

TemplateLayout layoutOf(const char *csvName)
{
    const TemplateLayout *layout = templateLayout(QString::fromLatin1(csvName));
    return layout ? *layout : TemplateLayout{};
}

// A connection that reads several sections reads the period's tax lines once for each. For
// the length of one workbook its page cache is made large enough to hold the company file
// (up to 512 MiB), so the lines are read from disk and decrypted once rather than once per
// section; the size is put back after.
class WholeFileCache
{
public:
    explicit WholeFileCache(db::Database &company) : m_company(company)
    {
        m_saved = company.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong();
        const qint64 fileKiB = QFileInfo(company.path()).size() / 1024;
        const qint64 wantedKiB = std::min<qint64>(fileKiB + 16 * 1024, 512 * 1024);
        const qint64 savedKiB = m_saved < 0 ? -m_saved : m_saved * 4; // pages of 4 KiB
        if (wantedKiB > savedKiB) {
            company.execute(QStringLiteral("PRAGMA cache_size = -%1").arg(wantedKiB));
            m_changed = true;
        }
    }
    ~WholeFileCache()
    {
        if (!m_changed)
            return;
        try {
            m_company.execute(QStringLiteral("PRAGMA cache_size = %1").arg(m_saved));
        } catch (const db::DbError &) {
            // The larger cache stays until the connection closes; nothing else is lost.
        }
    }

private:
    db::Database &m_company;
    qint64 m_saved = 0;
    bool m_changed = false;
};

// Writes the sheets of one workbook on a thread of its own, each as soon as it is handed
// over, in the order handed: the cells of a long sheet go to the file while the sections
// after it are read. Only that thread touches the workbook until save().
class SheetWriter
{
public:
    explicit SheetWriter(const QString &path)
        : m_book(path, xlsx::Workbook::Order::RowByRow), m_thread([this] { run(); })
    {}
    // Not saved (the sections failed): the thread stops and no file is written.
    ~SheetWriter()
    {
        if (m_thread.joinable()) {
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_abandoned = true;
            }
            m_ready.notify_one();
            m_thread.join();
        }
        letGo();
    }
    SheetWriter(const SheetWriter &) = delete;
    SheetWriter &operator=(const SheetWriter &) = delete;

    void add(WorkbookSheet &&sheet)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(std::move(sheet));
        }
        m_ready.notify_one();
    }

    // Waits until every sheet is written and writes the file; throws xlsx::Error.
    void save()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_allAdded = true;
        }
        m_ready.notify_one();
        m_thread.join();
        if (m_error)
            throw *m_error;
        m_book.save();
        letGo();
    }

private:
    void run()
    {
        for (;;) {
            WorkbookSheet sheet;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_ready.wait(lock,
                             [this] { return m_abandoned || m_allAdded || !m_queue.empty(); });
                if (m_abandoned || m_queue.empty())
                    return;
                sheet = std::move(m_queue.front());
                m_queue.pop_front();
            }
            if (m_error)
                continue; // the first failure is the one reported
            try {
                writeTemplateSheet(m_book.addSheet(sheet.name), sheet.layout, &sheet.rows);
            } catch (const xlsx::Error &e) {
                m_error = e;
            }
            // A long sheet's rows take a while to free: a thread of their own frees them while
            // the sheets after it are written.
            if (sheet.rows.size() >= LongSheet)
                m_freeing.emplace_back([rows = std::move(sheet.rows)]() mutable { rows = {}; });
        }
    }

    // Waits for the rows being freed.
    void letGo()
    {
        for (std::thread &t : m_freeing) {
            if (t.joinable())
                t.join();
        }
        m_freeing.clear();
    }

    static constexpr qsizetype LongSheet = 8192;

    xlsx::Workbook m_book;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<WorkbookSheet> m_queue;
    bool m_allAdded = false;
    bool m_abandoned = false;
    std::optional<xlsx::Error> m_error; // read by the caller only after the thread ends
    std::vector<std::thread> m_freeing; // touched by the caller only after the thread ends
    std::thread m_thread;               // last: starts once the members above exist
};

} // namespace

void completeGstr1Sheets(db::Database *company, const Period &period,
                         const std::function<void(WorkbookSheet &&)> &take, qint64 *withoutHsnCode,
                         QStringList *repeatedNumbers, qint64 *otherHsnLength)
{
    // The sheets in their order, with the template each is laid out by.
    enum { B2b, B2cl, B2cs, Cdnr, Cdnur, Exp, At, Atadj, Exemp, Hsn, Docs, SheetCount };
    static const char *const names[SheetCount][2] = {
        {"b2b", "b2b.csv"},     {"b2cl", "b2cl.csv"}, {"b2cs", "b2cs.csv"}, {"cdnr", "cdnr.csv"},
        {"cdnur", "cdnur.csv"}, {"exp", "exp.csv"},   {"at", "at.csv"},     {"atadj", "atadj.csv"},
        {"exemp", "nill.csv"},  {"hsn", "hsn.csv"},   {"docs", "docs.csv"}};
    auto sheet = [&take](int which, QVector<QStringList> rows) {
        take(WorkbookSheet{QString::fromLatin1(names[which][0]), layoutOf(names[which][1]),
                           std::move(rows)});
    };
    if (!company) {
        for (int i = 0; i < SheetCount; ++i)
            sheet(i, {});
        return;
    }
    db::Database &d = *company;
    // The notes, advances and documents (and the invoice numbers that repeat) are read on a
    // connection of their own while this one groups the sale lines (not inside a
    // transaction, whose lines only this connection sees). Without a second connection they
    // are read here.
    struct OtherSections
    {
        QVector<QStringList> rows[SheetCount];
        QStringList repeated;
    };
    const auto readOthers = [&period, repeatedNumbers](db::Database &from) {
        OtherSections o;
        // The notes sections as a freshly opened window lists them: debit and credit notes
        // and sale returns.
        const NoteTypes notes;
        o.rows[Cdnr] = notesToRegisteredCells(from, notesToRegistered(from, period, notes).rows);
        o.rows[Cdnur] =
            notesToUnregisteredCells(from, notesToUnregistered(from, period, notes).rows);
        o.rows[At] = advanceCells(from, period, AdvanceSection::Received);
        o.rows[Atadj] = advanceCells(from, period, AdvanceSection::TaxPaid);
        o.rows[Docs] = documentsIssuedCells(documentsIssued(from, period).rows);
        if (repeatedNumbers)
            o.repeated = repeatedInvoiceNumbers(from, period);
        return o;
    };
    std::future<std::optional<OtherSections>> pending;
    if (!d.inTransaction()) {
        pending =
            std::async(std::launch::async, [&d, &readOthers]() -> std::optional<OtherSections> {
                std::shared_ptr<db::Database> own;
                try {
                    own = d.openAnother();
                } catch (const db::DbError &) {
                    return std::nullopt;
                }
                const WholeFileCache cache(*own);
                return readOthers(*own);
            });
    }
    // The invoice sections, the HSN summary, the nil-rated supplies and the search for
    // exports share one pass over the period's sale lines.
    const SaleLineGroups sales =
        groupSaleLines(d, period,
                       SaleLineGroups::B2b | SaleLineGroups::B2cLarge | SaleLineGroups::B2cSmall |
                           SaleLineGroups::HsnRates | SaleLineGroups::NilRated);
    sheet(B2b, b2bCells(d, b2bInvoices(sales).grid.rows, TemplateKind::Xlsx));
    sheet(B2cl, b2cLargeCells(d, b2cLargeInvoices(sales).grid.rows));
    sheet(B2cs, b2cSmallCells(d, period, sales));
    std::optional<OtherSections> others = pending.valid() ? pending.get() : std::nullopt;
    if (!others)
        others = readOthers(d);
    others->rows[Exp] = exportInvoiceCells(exportInvoices(d, period, sales).rows);
    others->rows[Exemp] = nilRatedCells(nilRatedSupplies(sales).rows);
    for (const int which : {Cdnr, Cdnur, Exp, At, Atadj, Exemp})
        sheet(which, std::move(others->rows[which]));
    sheet(Hsn, hsnCells(d, period, sales, withoutHsnCode, otherHsnLength));
    sheet(Docs, std::move(others->rows[Docs]));
    if (repeatedNumbers)
        *repeatedNumbers = std::move(others->repeated);
}

QVector<WorkbookSheet> completeGstr1Sheets(db::Database *company, const Period &period)
{
    QVector<WorkbookSheet> sheets;
    completeGstr1Sheets(company, period,
                        [&sheets](WorkbookSheet &&s) { sheets.append(std::move(s)); });
    return sheets;
}

void writeCompleteTemplate(const QString &path)
{
    xlsx::Workbook book(path, xlsx::Workbook::Order::RowByRow);
    completeGstr1Sheets(nullptr, {}, [&book](WorkbookSheet &&s) {
        writeTemplateSheet(book.addSheet(s.name), s.layout, nullptr);
    });
    book.save();
}

ExportResult writeCompleteGstr1(db::Database &company, const Period &period)
{
    checkShopCanFile(company);
    ExportResult result;
    const QString name = QString::fromLatin1(CompleteWorkbookTemplate);
    if (!QFileInfo::exists(QDir(templatesFolder()).filePath(name))) {
        result.message = missingTemplateMessage(name);
        return result;
    }
    const QString temp = platform::appPath(QStringLiteral("Temp"));
    QDir().mkpath(temp);
    const QString target = freshCopyName(temp, name);
    qint64 withoutHsnCode = 0, otherHsnLength = 0;
    QStringList repeated;
    QStringList gstins; // of the b2b and cdnr rows, as written
    try {
        SheetWriter writer(target);
        {
            const WholeFileCache cache(company);
            completeGstr1Sheets(
                &company, period,
                [&writer, &gstins](WorkbookSheet &&s) {
                    if (s.name == QLatin1String("b2b") || s.name == QLatin1String("cdnr"))
                        for (const QStringList &row : std::as_const(s.rows))
                            gstins << row.value(0);
                    writer.add(std::move(s));
                },
                &withoutHsnCode, &repeated, &otherHsnLength);
        }
        writer.save();
    } catch (const xlsx::Error &e) {
        result.message = exportFailedMessage(target, e.reason());
        result.writeFailed = true;
        return result;
    }
    result.written = true;
    result.path = target;
    QStringList notes{linesWithoutHsnCodeNote(withoutHsnCode),
                      linesWithOtherHsnLengthNote(otherHsnLength),
                      repeatedInvoiceNumbersNote(repeated), refusedGstinsNote(gstins),
                      linesAtRefusedRatesNote(linesAtRefusedRates(company, period))};
    notes.removeAll(QString());
    result.note = notes.join(QStringLiteral("\n\n"));
    return result;
}

} // namespace gstreturns
