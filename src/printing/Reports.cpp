/*
 * Finds report layouts, fits barcode pictures into them and sends them to the printer. A report
 * number leads to a design built into the program or to a layout file in the application folder.
 * For reports with a barcode, a handler on one section swaps in the picture named by the current
 * row each time that section is formatted. Printing formats the report and reduces the outcome to
 * true or false.
 */
#include "printing/Reports.h"

#include "platform/core/AppFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace printing {

namespace {

const QString PictureObject = QStringLiteral("picCake");

// A barcode file name from a staging row; only a plain file name of the folder "Bar".
QString barcodeFileOf(const QString &value)
{
    // Refusing separators and the dot names keeps the path inside "Bar", whatever the row holds;
    // the empty result means no picture.
    if (value.isEmpty() || value.contains(QLatin1Char('/')) || value.contains(QLatin1Char('\\')) ||
        value == QLatin1String("..") || value == QLatin1String("."))
        return {};
    return platform::appPath(QStringLiteral("Bar/") + value);
}

} // namespace

namespace {
struct BuiltInReport
{
    QString design;
    QString title;
};

// Keyed by report number. Two numbers may share a title, as 10 and 38 do, so the title does not
// identify a report.
const QHash<int, BuiltInReport> &builtInReports()
{
    static const QHash<int, BuiltInReport> reports{
        {10, {QStringLiteral("crtLedger"), QStringLiteral("Ledger")}},
        {13, {QStringLiteral("crtOutStainding"), QStringLiteral("Outstanding")}},
        {22, {QStringLiteral("crtMonthlySummary"), QStringLiteral("Monthly Summary")}},
        {38, {QStringLiteral("crtLedgerContinous"), QStringLiteral("Ledger")}},
        {600, {QStringLiteral("crtOrderList"), QStringLiteral("Order List")}},
        {601, {QStringLiteral("crtOrderRegister"), QStringLiteral("Order Register")}},
        {605, {QStringLiteral("crtGroupedPendencyReport"), QStringLiteral("Pendency Report")}},
        {608, {QStringLiteral("crtOrderDetails"), QStringLiteral("Order Details")}},
        {609, {QStringLiteral("crtReceiptRegister"), QStringLiteral("Receipt Register")}},
        {610, {QStringLiteral("crtCustomerStatement"), QStringLiteral("Customer Statement")}},
        {611, {QStringLiteral("crtTaxReport"), QStringLiteral("Tax Report")}},
        {612,
         {QStringLiteral("crtAccountsGroupDetails"), QStringLiteral("Accounts Group Details")}},
    };
    return reports;
}
} // namespace

QString DesignNameOf(int reportNumber)
{
    // A number that is not in the table yields a default entry, hence an empty name;
    // LayoutOfReport relies on this.
    return builtInReports().value(reportNumber).design;
}

QString ReportTitleOf(int reportNumber)
{
    return builtInReports().value(reportNumber).title;
}

report::Layout LoadDesign(const QString &designName)
{
    // The ":/" prefix reads the design from the resources built into the program, not from disk.
    QFile file(QStringLiteral(":/reports/designs/") + designName + QStringLiteral(".rpt"));
    if (designName.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw report::ReportError(
            report::err::FileNotFound,
            QStringLiteral("The report design %1 is not available.").arg(designName));
    return report::Layout::fromJson(file.readAll(), designName);
}

report::Layout LoadReportLayout(const QString &fileName)
{
    return report::Layout::fromFile(platform::appPath(fileName));
}

// An unknown number gives an empty layout and no error, whereas a known number whose design cannot
// be opened throws ReportError from LoadDesign.
report::Layout LayoutOfReport(int reportNumber, const QString &fileName)
{
    if (reportNumber == ReportFileNumber)
        return LoadReportLayout(fileName);
    const QString design = DesignNameOf(reportNumber);
    return design.isEmpty() ? report::Layout() : LoadDesign(design);
}

// Returns true only when the section exists and has a field item showing pictureField, compared
// without regard to case. With an empty or unknown section name the report is left untouched.
bool ServeBarcodePicture(report::Report &r, const QString &sectionName, const QString &pictureField)
{
    if (sectionName.isEmpty())
        return false;
    const report::Section *section = r.layout().section(sectionName);
    if (!section)
        return false;
    const QString alias = r.layout().tableAlias();
    bool watched = false;
    for (const report::Item &item : section->items)
        if (item.isField() &&
            item.formulaName(alias).compare(pictureField, Qt::CaseInsensitive) == 0)
            watched = true;
    // Removes any earlier handler even when the field is not in the section, so one set for
    // another field cannot linger.
    r.setFormatHandler(sectionName, {});
    if (!watched)
        return false;

    // Each formatting looks the picture up afresh; the same file serves every page.
    auto cache = std::make_shared<QHash<QString, QImage>>();
    // Everything is captured by value, so the handler does not depend on this call's arguments or
    // on the report staying at the same address. The shared cache lives as long as the handler
    // does.
    r.setFormatHandler(sectionName, [alias, pictureField, cache](report::SectionFormat &f) {
        for (const report::Item &item : f.objects()) {
            if (!item.isField() ||
                item.formulaName(alias).compare(pictureField, Qt::CaseInsensitive) != 0)
                continue;
            const QString path = barcodeFileOf(db::variantText(f.value(item)));
            // A row without a usable picture file is passed over, and the picture object is not
            // changed for it.
            if (path.isEmpty() || !QFileInfo::exists(path))
                continue;
            auto it = cache->find(path);
            // A file that cannot be decoded is cached as a null image, so it is not read again for
            // each row; the test below then skips it.
            if (it == cache->end())
                it = cache->insert(path, QImage(path));
            if (!it->isNull())
                f.setFormattedPicture(PictureObject, *it);
        }
    });
    return true;
}

// The rows are set before the handler is attached. Whether a barcode was found is not reported, so
// a layout without one opens normally.
report::Report OpenReportFile(const QString &fileName, const db::Recordset &rows,
                              const QString &sectionName, const QString &pictureField)
{
    report::Report r(LoadReportLayout(fileName));
    r.setDataSource(rows);
    ServeBarcodePicture(r, sectionName, pictureField);
    return r;
}

namespace {
// A print counts as printed once the printer's queue took it, a stopped printer's too.
bool printedOrWaiting(report::PrintOutcome outcome)
{
    // Any other outcome counts as not printed.
    return outcome == report::PrintOutcome::Printed || outcome == report::PrintOutcome::Waiting;
}
} // namespace

// The report is formatted anew on each call, so section handlers run again for every print.
bool PrintReport(const report::Report &r, const report::PrintNotice &notice, int copies)
{
    return printedOrWaiting(report::printDocument(r.format(), notice, copies));
}

// Differs from the version above only in printing to the given printer, with no number of copies
// passed along.
bool PrintReport(const report::Report &r, const report::PrintNotice &notice, QPrinter &printer)
{
    return printedOrWaiting(report::printDocument(r.format(), notice, printer));
}

} // namespace printing
