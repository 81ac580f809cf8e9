#include "gstreturns/Gstr1Workbook.h"

#include "gstreturns/Gstr1MoreSections.h"
#include "gstreturns/Gstr3Sections.h"
#include "gstreturns/Sections.h"
#include "platform/core/AppFolder.h"
#include "platform/db/Database.h"
#include "platform/xlsx/Workbook.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace gstreturns {

namespace {

TemplateLayout layoutOf(const char *csvName)
{
    const TemplateLayout *layout = templateLayout(QString::fromLatin1(csvName));
    return layout ? *layout : TemplateLayout{};
}

// Every section reads the period's tax lines once. For the length of one workbook the page
// cache is made large enough to hold the company file (up to 512 MiB), so the lines are read
// from disk and decrypted once rather than once per section; the size is put back after.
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

void writeSheets(const QString &path, const QVector<WorkbookSheet> &sheets, bool withRows)
{
    // A template sheet is written top to bottom, so a year of rows streams to the file.
    xlsx::Workbook book(path, xlsx::Workbook::Order::RowByRow);
    for (const WorkbookSheet &s : sheets)
        writeTemplateSheet(book.addSheet(s.name), s.layout, withRows ? &s.rows : nullptr);
    book.save();
}

} // namespace

QVector<WorkbookSheet> completeGstr1Sheets(db::Database *company, const Period &period)
{
    QVector<WorkbookSheet> sheets = {
        {QStringLiteral("b2b"), layoutOf("b2b.csv"), {}},
        {QStringLiteral("b2cl"), layoutOf("b2cl.csv"), {}},
        {QStringLiteral("b2cs"), layoutOf("b2cs.csv"), {}},
        {QStringLiteral("cdnr"), layoutOf("cdnr.csv"), {}},
        {QStringLiteral("cdnur"), layoutOf("cdnur.csv"), {}},
        {QStringLiteral("exp"), layoutOf("exp.csv"), {}},
        {QStringLiteral("at"), layoutOf("at.csv"), {}},
        {QStringLiteral("atadj"), layoutOf("atadj.csv"), {}},
        {QStringLiteral("exemp"), layoutOf("nill.csv"), {}},
        {QStringLiteral("hsn"), layoutOf("hsn.csv"), {}},
        {QStringLiteral("docs"), layoutOf("docs.csv"), {}},
    };
    if (!company)
        return sheets;
    db::Database &d = *company;
    // The notes sections as a freshly opened window lists them: debit and credit notes and
    // sale returns.
    const NoteTypes notes;
    // The invoice sections and the HSN summary share one pass over the period's sale lines.
    const SaleLineGroups sales = groupSaleLines(d, period);
    sheets[0].rows = b2bCells(d, b2bInvoices(sales).grid.rows, TemplateKind::Xlsx);
    sheets[1].rows = b2cLargeCells(b2cLargeInvoices(sales).grid.rows);
    sheets[2].rows = b2cSmallCells(b2cSmallSupplies(sales).grid.rows);
    sheets[3].rows = notesToRegisteredCells(d, notesToRegistered(d, period, notes).rows);
    sheets[4].rows = notesToUnregisteredCells(d, notesToUnregistered(d, period, notes).rows);
    sheets[5].rows = exportInvoiceCells(exportInvoices(d, period).rows);
    sheets[6].rows = advanceCells(advanceReceiptsByState(d, period).grid.rows, false);
    sheets[7].rows = advanceCells(advanceTaxPaidByState(d, period).rows, false);
    sheets[8].rows = nilRatedCells(nilRatedSupplies(d, period).rows);
    sheets[9].rows = hsnCells(hsnSummary(d, sales).rows);
    sheets[10].rows = documentsIssuedCells(documentsIssued(d, period).rows);
    return sheets;
}

void writeCompleteTemplate(const QString &path)
{
    writeSheets(path, completeGstr1Sheets(nullptr, {}), false);
}

ExportResult writeCompleteGstr1(db::Database &company, const Period &period)
{
    ExportResult result;
    const QString name = QString::fromLatin1(CompleteWorkbookTemplate);
    if (!QFileInfo::exists(QDir(templatesFolder()).filePath(name))) {
        result.message = missingTemplateMessage(name);
        return result;
    }
    QVector<WorkbookSheet> sheets;
    {
        const WholeFileCache cache(company);
        sheets = completeGstr1Sheets(&company, period);
    }
    const QString temp = platform::appPath(QStringLiteral("Temp"));
    QDir().mkpath(temp);
    const QString target = freshCopyName(temp, name);
    try {
        writeSheets(target, sheets, true);
    } catch (const xlsx::Error &e) {
        result.message = e.message();
        return result;
    }
    result.written = true;
    result.path = target;
    return result;
}

} // namespace gstreturns
