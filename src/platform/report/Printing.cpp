#include "platform/report/Printing.h"

#include "platform/core/Settings.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Dialogs.h"

#include <QBuffer>
#include <QDir>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <tuple>

#ifdef LORVANE_PRINT_SYSTEM
#include "platform/print/PrintSystem.h"
#endif

namespace report {

namespace {

QString printedSubject(const PrintNotice &notice)
{
    return QStringLiteral("The ") + notice.document;
}

// The sentence, then how to go on when there is a way.
QString withGoingOn(const QString &sentence, const PrintNotice &notice)
{
    return notice.goOn.isEmpty() ? sentence : sentence + QLatin1Char(' ') + notice.goOn;
}

// "The bill was not printed: the printer Counter does not accept jobs. The order is saved: ..."
QString notPrintedText(const PrintNotice &notice, const QString &why)
{
    return withGoingOn(printedSubject(notice) +
                           (notice.plural ? QStringLiteral(" were") : QStringLiteral(" was")) +
                           QStringLiteral(" not printed: ") + why + QLatin1Char('.'),
                       notice);
}

QString thePrinter(const QString &name)
{
    return QStringLiteral("the printer ") + name;
}

void tellNotPrinted(const QString &text, QWidget *parent)
{
    ui::errorBox(err::NoPrinter, text, false, parent);
}

PrintOutcome notPrinted(const PrintNotice &notice, const QString &why, QWidget *parent)
{
    tellNotPrinted(notPrintedText(notice, why), parent);
    return PrintOutcome::NotPrinted;
}

// No printer at all, or printers but none the default: nothing goes to any of them unasked.
PrintOutcome noDefaultPrinter(bool anyPrinter, const PrintNotice &notice, QWidget *parent)
{
    tellNotPrinted(anyPrinter ? withGoingOn(QStringLiteral("No default printer is set, so nothing "
                                                           "was printed. Set one in the "
                                                           "computer's printer settings."),
                                            notice)
                              : ui::noPrinterText(),
                   parent);
    return PrintOutcome::NotPrinted;
}

// A dialog's "Print to File (PDF)", or a PDF printer given for the default: the file is the
// print.
PrintOutcome printToFile(const Document &document, const PrintNotice &notice, QPrinter &printer,
                         QWidget *parent)
{
    if (document.print(printer))
        return PrintOutcome::Printed;
    return notPrinted(notice,
                      QStringLiteral("the file %1 could not be written")
                          .arg(QDir::toNativeSeparators(printer.outputFileName())),
                      parent);
}

#ifdef LORVANE_PRINT_SYSTEM

// The job options a dialog's own choices add ("number-up", "page-set"...), as Qt's print
// engine for this print system keeps them: pairs of name and value.
const auto DialogJobOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The options Qt's own print engine would send with the job: the page size by the printer's
// name for it, copies, collation, sides and the dialog's own choices. The orientation is the
// pages' own: a landscape layout's pages are written landscape. (Qt's engine also names
// "landscape", without a value, which the print system reads as false.) A print straight to the
// default printer has no printer of Qt's made for it: its copies are collated, and its sides are
// the queue's own.
QList<platform::print::JobOption> jobOptionsOf(const QPageLayout &layout, int copies,
                                               QPrinter *printer)
{
    QList<platform::print::JobOption> options;
    const auto add = [&options](const QByteArray &name, const QByteArray &value) {
        options.append(platform::print::JobOption(name, value));
    };
    add("media", layout.pageSize().key().toUtf8());
    if (copies > 1) {
        add("copies", QByteArray::number(copies));
        if (!printer || printer->collateCopies())
            add("Collate", "True");
    }
    if (!printer)
        return options;
    const bool portrait = layout.orientation() == QPageLayout::Portrait;
    switch (printer->duplex()) {
    case QPrinter::DuplexNone:
        add("sides", "one-sided");
        break;
    case QPrinter::DuplexAuto:
        add("sides", portrait ? "two-sided-long-edge" : "two-sided-short-edge");
        break;
    case QPrinter::DuplexLongSide:
        add("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        add("sides", "two-sided-short-edge");
        break;
    }
    if (QPrintEngine *engine = printer->printEngine()) {
        const QStringList chosen = engine->property(DialogJobOptions).toStringList();
        for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
            add(chosen.at(i).toUtf8(), chosen.at(i + 1).toUtf8());
    }
    return options;
}

// How long one print waits in all for the print system's answers: a few seconds unless the
// settings say otherwise.
std::chrono::milliseconds printSystemLimit()
{
    const int ms =
        platform::Settings::value(QStringLiteral("Printing/AnswerLimitMs"), 5000).toInt();
    return std::chrono::milliseconds(ms > 0 ? ms : 5000);
}

QString withinLimit(std::chrono::milliseconds limit)
{
    const double seconds = double(limit.count()) / 1000;
    return QStringLiteral("within %1 %2")
        .arg(QString::number(seconds, 'g', 3),
             seconds == 1 ? QStringLiteral("second") : QStringLiteral("seconds"));
}

// The print system did not answer within the limit: nothing was sent, or nothing came back.
PrintOutcome notAnswered(const platform::print::Session &session, const QString &name,
                         const PrintNotice &notice, QWidget *parent)
{
    return notPrinted(notice,
                      QStringLiteral("the print system did not answer ") +
                          withinLimit(session.limit()) +
                          (name.isEmpty() ? QString() : QStringLiteral(" for ") + thePrinter(name)),
                      parent);
}

PrintOutcome sendToPrintSystem(const Document &document, const PrintNotice &notice,
                               QPrinter *chosen, const QString &chosenName, int copies,
                               QWidget *parent)
{
    namespace print = platform::print;
    // Every question of this print shares one limit; Qt's own print plugin is asked nothing.
    print::Session session(printSystemLimit());
    QString name;
    if (chosen) {
        name = chosenName.isEmpty() ? chosen->printerName() : chosenName;
    } else {
        name = session.defaultPrinter();
        if (!session.answered())
            return notAnswered(session, QString(), notice, parent);
        if (name.isEmpty()) {
            const bool anyPrinter = !session.printerNames().isEmpty();
            if (!session.answered())
                return notAnswered(session, QString(), notice, parent);
            return noDefaultPrinter(anyPrinter, notice, parent);
        }
    }
    const print::PrinterState state = session.printerState(name);
    if (!session.answered())
        return notAnswered(session, name, notice, parent);
    if (!state.answered)
        return notPrinted(notice,
                          QStringLiteral("the print system did not answer for ") + thePrinter(name),
                          parent);
    if (!state.exists)
        return notPrinted(notice, thePrinter(name) + QStringLiteral(" is no longer installed"),
                          parent);
    if (!state.acceptingJobs)
        return notPrinted(notice, thePrinter(name) + QStringLiteral(" does not accept jobs"),
                          parent);

    // The document's paper and orientation, and the copies and pages asked: on the printer the
    // dialog set up, as Qt would have printed on it; straight to the default printer, as the
    // document has them, with no printer of Qt's made (its print plugin would ask the print
    // system again, with no limit).
    QPageLayout layout = document.pageLayout;
    int first = 1, last = document.pageCount();
    QString title = document.title;
    if (chosen) {
        chosen->setFullPage(true);
        chosen->setPageLayout(document.pageLayout);
        if (!document.title.isEmpty())
            chosen->setDocName(document.title);
        layout = chosen->pageLayout();
        copies = chosen->copyCount();
        title = chosen->docName();
        std::tie(first, last) = document.pagesAsked(*chosen);
    }
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    if (!document.writePdf(pdf, first, last))
        return notPrinted(
            notice, QStringLiteral("it could not be made ready for ") + thePrinter(name), parent);
    const print::Submission job =
        session.submitPdf(name, pdf.data(), title, jobOptionsOf(layout, copies, chosen));
    if (job.unanswered > 0) {
        tellNotPrinted(
            withGoingOn(printedSubject(notice) +
                            (notice.plural ? QStringLiteral(" were") : QStringLiteral(" was")) +
                            QStringLiteral(" sent to %1 as job %2, but the print system "
                                           "did not answer %3: the job may still print. "
                                           "Look at the printer before printing again.")
                                .arg(thePrinter(name))
                                .arg(job.unanswered)
                                .arg(withinLimit(session.limit())),
                        notice),
            parent);
        return PrintOutcome::NotPrinted;
    }
    if (!job.taken() && !session.answered())
        return notAnswered(session, name, notice, parent);
    if (!job.taken()) {
        QString reason = job.refusal;
        if (reason.endsWith(QLatin1Char('.')))
            reason.chop(1);
        return notPrinted(
            notice, thePrinter(name) + QStringLiteral(" did not take the job (%1)").arg(reason),
            parent);
    }
    if (state.stopped) {
        ui::message(
            printedSubject(notice) +
                (notice.plural ? QStringLiteral(" wait") : QStringLiteral(" waits")) +
                QStringLiteral(" in the queue of ") + thePrinter(name) +
                QStringLiteral(", which is stopped: ") +
                (notice.plural ? QStringLiteral("they print") : QStringLiteral("it prints")) +
                QStringLiteral(" once the printer is started again."),
            ui::Buttons::Ok, ui::Icon::Information, QString(), parent);
        return PrintOutcome::Waiting;
    }
    return PrintOutcome::Printed;
}

#else

// Without the print system's own library Qt prints alone, and a job counts as taken once
// its engine has ended it.
PrintOutcome sendThroughQt(const Document &document, const PrintNotice &notice, QPrinter *chosen,
                           int copies, QWidget *parent)
{
    std::unique_ptr<QPrinter> direct;
    if (!chosen) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return noDefaultPrinter(!QPrinterInfo::availablePrinterNames().isEmpty(), notice,
                                    parent);
        direct = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        direct->setCopyCount(copies);
    }
    QPrinter &printer = chosen ? *chosen : *direct;
    if (document.print(printer))
        return PrintOutcome::Printed;
    return notPrinted(notice,
                      thePrinter(printer.printerName()) + QStringLiteral(" could not be started"),
                      parent);
}

#endif

} // namespace

PrintOutcome printDocument(const Document &document, const PrintNotice &notice, int copies,
                           QWidget *parent)
{
#ifdef LORVANE_PRINT_SYSTEM
    return sendToPrintSystem(document, notice, nullptr, QString(), copies, parent);
#else
    return sendThroughQt(document, notice, nullptr, copies, parent);
#endif
}

PrintOutcome printDocument(const Document &document, const PrintNotice &notice, QPrinter &printer,
                           const QString &chosenName, QWidget *parent)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return printToFile(document, notice, printer, parent);
#ifdef LORVANE_PRINT_SYSTEM
    return sendToPrintSystem(document, notice, &printer, chosenName, 1, parent);
#else
    if (!chosenName.isEmpty() && chosenName != printer.printerName())
        return notPrinted(
            notice, thePrinter(chosenName) + QStringLiteral(" is no longer installed"), parent);
    return sendThroughQt(document, notice, &printer, 1, parent);
#endif
}

void askPrintSystem(QObject *context, std::function<void(bool answered)> then)
{
#ifdef LORVANE_PRINT_SYSTEM
    // The thread ends by itself once the limit is past; the answer is dropped when the window
    // that asked has gone meanwhile.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    QThread *asking = QThread::create([answered, limit = printSystemLimit()] {
        platform::print::Session session(limit);
        session.printerNames();
        answered->store(session.answered());
    });
    QObject::connect(asking, &QThread::finished, context,
                     [answered, then = std::move(then)] { then(answered->load()); });
    QObject::connect(asking, &QThread::finished, asking, &QObject::deleteLater);
    asking->start();
#else
    // Qt alone asks its own plugin, which has no limit to keep: it is asked by the dialog.
    QTimer::singleShot(0, context, [then = std::move(then)] { then(true); });
#endif
}

void tellPrintSystemSilent(const PrintNotice &notice, QWidget *parent)
{
#ifdef LORVANE_PRINT_SYSTEM
    notPrinted(notice,
               QStringLiteral("the print system did not answer ") + withinLimit(printSystemLimit()),
               parent);
#else
    notPrinted(notice, QStringLiteral("the print system did not answer"), parent);
#endif
}

} // namespace report
