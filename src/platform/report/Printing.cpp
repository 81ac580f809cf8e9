#include "platform/report/Printing.h"

#include "platform/core/ApplicationEnd.h"
#include "platform/core/Settings.h"
#include "platform/report/PagesWork.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Dialogs.h"

#include <QBuffer>
#include <QDir>
#include <QMutex>
#include <QPointer>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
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

// The sentence, the prints waiting behind it that were not sent, then how to go on when there
// is a way.
QString withGoingOn(const QString &sentence, const PrintNotice &notice)
{
    QString text = sentence;
    if (!notice.behind.isEmpty())
        text += QStringLiteral(" The ") + notice.behind +
                (notice.behindPlural ? QStringLiteral(" waiting behind it were not printed.")
                                     : QStringLiteral(" waiting behind it was not printed."));
    return notice.goOn.isEmpty() ? text : text + QLatin1Char(' ') + notice.goOn;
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

namespace print = platform::print;

// The job options a dialog's own choices add ("number-up", "page-set"...), as Qt's print
// engine for this print system keeps them: pairs of name and value.
const auto DialogJobOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The options Qt's own print engine would send with the job: the page size by the printer's
// name for it, copies, collation, sides and the dialog's own choices. The orientation is the
// pages' own: a landscape layout's pages are written landscape. (Qt's engine also names
// "landscape", without a value, which the print system reads as false.) A print straight to the
// default printer, or on a printer the chooser chose, has no printer of Qt's made for it: its
// copies are collated, and its sides are the queue's own.
QList<print::JobOption> jobOptionsOf(const QString &media, int copies, QPrinter *printer,
                                     bool portrait)
{
    QList<print::JobOption> options;
    const auto add = [&options](const QByteArray &name, const QByteArray &value) {
        options.append(print::JobOption(name, value));
    };
    add("media", media.toUtf8());
    if (copies > 1) {
        add("copies", QByteArray::number(copies));
        if (!printer || printer->collateCopies())
            add("Collate", "True");
    }
    if (!printer)
        return options;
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

// How long one print waits for each of the print system's answers (each question, each piece of
// a document sent): a few seconds unless the settings say otherwise.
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
PrintOutcome notAnswered(std::chrono::milliseconds limit, const QString &name,
                         const PrintNotice &notice, QWidget *parent)
{
    return notPrinted(notice,
                      QStringLiteral("the print system did not answer ") + withinLimit(limit) +
                          (name.isEmpty() ? QString() : QStringLiteral(" for ") + thePrinter(name)),
                      parent);
}

// One print made ready on the GUI thread: the document as a PDF (in memory, or a print file
// read a piece at a time as it is sent), the job's title and options, and the printer (empty:
// the default).
struct PrintTalk
{
    QString printer;
    QByteArray pdf;
    std::shared_ptr<QIODevice> pdfFile;
    bool unready = false; // the PDF could not be written
    QString title;
    QList<print::JobOption> options;
    std::chrono::milliseconds limit{};
};

// What the print system said to it: the step the print stopped at, and what was heard there.
struct PrintHeard
{
    enum class Step { Silent, NoDefault, SilentFor, Gone, Refusing, Unready, Sent };
    Step step = Step::Silent;
    QString name;
    bool anyPrinter = false;
    print::PrinterState state;
    print::Submission job;
    bool answered = true;
};

// The talk itself, on a connection of its own within the print's limit: on any thread.
PrintHeard talkToPrintSystem(const PrintTalk &talk)
{
    using Step = PrintHeard::Step;
    // Every question of this print shares one limit; Qt's own print plugin is asked nothing.
    print::Session session(talk.limit);
    PrintHeard heard;
    heard.name = talk.printer;
    if (heard.name.isEmpty()) {
        heard.name = session.defaultPrinter();
        if (!session.answered()) {
            heard.name.clear();
            return heard;
        }
        if (heard.name.isEmpty()) {
            heard.anyPrinter = !session.printerNames().isEmpty();
            heard.step = session.answered() ? Step::NoDefault : Step::Silent;
            return heard;
        }
    }
    heard.state = session.printerState(heard.name);
    if (!session.answered())
        return heard;
    if (!heard.state.answered)
        heard.step = Step::SilentFor;
    else if (!heard.state.exists)
        heard.step = Step::Gone;
    else if (!heard.state.acceptingJobs)
        heard.step = Step::Refusing;
    else if (talk.unready)
        heard.step = Step::Unready;
    else if (!talk.pdfFile) {
        heard.step = Step::Sent;
        heard.job = session.submitPdf(heard.name, talk.pdf, talk.title, talk.options);
        heard.answered = session.answered();
    } else if (!talk.pdfFile->seek(0)) {
        heard.step = Step::Unready;
    } else {
        heard.step = Step::Sent;
        heard.job = session.submitPdf(heard.name, *talk.pdfFile, talk.title, talk.options);
        heard.answered = session.answered();
    }
    return heard;
}

// "The bill was" / "The tags were".
QString printSubjectWas(const PrintNotice &notice)
{
    return printedSubject(notice) +
           (notice.plural ? QStringLiteral(" were") : QStringLiteral(" was"));
}

// What was heard, told to the clerk on the GUI thread.
PrintOutcome tellHeard(const PrintHeard &heard, std::chrono::milliseconds limit,
                       const PrintNotice &notice, QWidget *parent)
{
    using Step = PrintHeard::Step;
    const QString &name = heard.name;
    switch (heard.step) {
    case Step::Silent:
        return notAnswered(limit, name, notice, parent);
    case Step::NoDefault:
        return noDefaultPrinter(heard.anyPrinter, notice, parent);
    case Step::SilentFor:
        return notPrinted(notice,
                          QStringLiteral("the print system did not answer for ") + thePrinter(name),
                          parent);
    case Step::Gone:
        return notPrinted(notice, thePrinter(name) + QStringLiteral(" is no longer installed"),
                          parent);
    case Step::Refusing:
        return notPrinted(notice, thePrinter(name) + QStringLiteral(" does not accept jobs"),
                          parent);
    case Step::Unready:
        return notPrinted(
            notice, QStringLiteral("it could not be made ready for ") + thePrinter(name), parent);
    case Step::Sent:
        break;
    }
    const print::Submission &job = heard.job;
    QString reason = job.refusal;
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    if (job.unanswered > 0) {
        tellNotPrinted(withGoingOn(printSubjectWas(notice) +
                                       QStringLiteral(" sent to %1 as job %2, but the print system "
                                                      "did not answer %3: the job may still print. "
                                                      "Look at the printer before printing again.")
                                           .arg(thePrinter(name))
                                           .arg(job.unanswered)
                                           .arg(withinLimit(limit)),
                                   notice),
                       parent);
        return PrintOutcome::NotKnown;
    }
    if (job.lost == print::Submission::Lost::NotKnown) {
        // The answer to the document was lost, and asked after again the print system did not
        // say what became of the job: it may print, or have printed.
        tellNotPrinted(withGoingOn(printedSubject(notice) +
                                       QStringLiteral(" may have printed: look at the printer "
                                                      "before printing again. %1 sent to %2 as "
                                                      "job %3, but its answer was lost (%4), and "
                                                      "asked after again the print system did not "
                                                      "say what became of the job %5.")
                                           .arg(notice.plural ? QStringLiteral("They were")
                                                              : QStringLiteral("It was"),
                                                thePrinter(name), QString::number(job.lostJob),
                                                reason, withinLimit(limit)),
                                   notice),
                       parent);
        return PrintOutcome::NotKnown;
    }
    if (job.lost == print::Submission::Lost::Ended)
        return notPrinted(notice,
                          QStringLiteral("job %1 on %2 was ended without printing, after its "
                                         "answer was lost (%3)")
                              .arg(QString::number(job.lostJob), thePrinter(name), reason),
                          parent);
    if (!job.taken() && !heard.answered)
        return notAnswered(limit, name, notice, parent);
    if (!job.taken())
        return notPrinted(
            notice, thePrinter(name) + QStringLiteral(" did not take the job (%1)").arg(reason),
            parent);
    if (heard.state.stopped) {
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

// The print on a printer a print dialog set up (its paper and orientation, copies and pages, as
// Qt would have printed on it), or straight to the default printer as the document has them,
// with no printer of Qt's made (its print plugin would ask the print system again, with no
// limit).
PrintTalk talkOfPrinter(const Document &document, QPrinter *chosen, const QString &chosenName,
                        int copies)
{
    PrintTalk talk;
    talk.limit = printSystemLimit();
    QPageLayout layout = document.pageLayout;
    int first = 1, last = document.pageCount();
    talk.title = document.title;
    if (chosen) {
        talk.printer = chosenName.isEmpty() ? chosen->printerName() : chosenName;
        chosen->setFullPage(true);
        chosen->setPageLayout(document.pageLayout);
        if (!document.title.isEmpty())
            chosen->setDocName(document.title);
        layout = chosen->pageLayout();
        copies = chosen->copyCount();
        talk.title = chosen->docName();
        std::tie(first, last) = document.pagesAsked(*chosen);
    }
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    talk.unready = !document.writePdf(pdf, first, last);
    talk.pdf = pdf.data();
    talk.options = jobOptionsOf(layout.pageSize().key(), copies, chosen,
                                layout.orientation() == QPageLayout::Portrait);
    return talk;
}

PrintOutcome sendToPrintSystem(const Document &document, const PrintNotice &notice,
                               QPrinter *chosen, const QString &chosenName, int copies,
                               QWidget *parent)
{
    const PrintTalk talk = talkOfPrinter(document, chosen, chosenName, copies);
    return tellHeard(talkToPrintSystem(talk), talk.limit, notice, parent);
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

namespace {

// The threads that talk to the print system for the windows: each ends within its limit, and
// the program waits for them before it leaves.
QMutex printThreadsMutex;
QList<QThread *> printThreads;

void endPrintThreads()
{
    waitForPrintThreads();
}

// Runs `work` on a thread of its own, then `finished` on `context`'s thread (not at all once
// `context` has gone).
void startPrintThread(QObject *context, std::function<void()> work, std::function<void()> finished)
{
    platform::atApplicationEnd(endPrintThreads);
    QThread *thread = QThread::create(std::move(work));
    {
        const QMutexLocker lock(&printThreadsMutex);
        printThreads.append(thread);
    }
    QObject::connect(thread, &QThread::finished, context, std::move(finished));
    QObject::connect(thread, &QThread::finished, thread, [thread] {
        {
            const QMutexLocker lock(&printThreadsMutex);
            printThreads.removeAll(thread);
        }
        thread->deleteLater();
    });
    thread->start();
}

} // namespace

void waitForPrintThreads()
{
    QList<QThread *> running;
    {
        const QMutexLocker lock(&printThreadsMutex);
        running = printThreads;
    }
    for (QThread *thread : std::as_const(running))
        thread->wait();
}

QString paperCaption(const QString &paper)
{
    // The print system's own self-describing names: class, name, size and unit.
    static const QRegularExpression pwg(
        QStringLiteral("^([a-z0-9-]+)_([a-z0-9.-]+)_([0-9.]+)x([0-9.]+)(mm|in)$"));
    const QRegularExpressionMatch m = pwg.match(paper);
    if (!m.hasMatch())
        return paper;
    QString name = m.captured(2);
    if (m.captured(1) == QLatin1String("iso") || m.captured(1) == QLatin1String("jis"))
        name = name.toUpper();
    else if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return QStringLiteral("%1 (%2 x %3 %4)").arg(name, m.captured(3), m.captured(4), m.captured(5));
}

void askPrinters(QObject *context, std::function<void(const PrintersOffered &)> then)
{
    // The answer is told once: by the thread when it answers within the limit, else by the
    // limit itself; whatever the thread says after that is dropped.
    auto tell = std::make_shared<std::function<void(const PrintersOffered &)>>(std::move(then));
    auto offered = std::make_shared<PrintersOffered>();
#ifdef LORVANE_PRINT_SYSTEM
    auto told = std::make_shared<bool>(false);
    const std::chrono::milliseconds limit = printSystemLimit();
    startPrintThread(
        context,
        [offered, limit] {
            print::Session session(limit);
            const QList<print::PrinterListing> listed = session.printers();
            const QString byDefault = session.schedulerDefault();
            if (!session.answered())
                return;
            offered->answered = true;
            offered->defaultPrinter = byDefault;
            for (const print::PrinterListing &p : listed)
                offered->printers.append({p.name, p.papers, p.defaultPaper});
        },
        [tell, told, offered] {
            if (*told)
                return;
            *told = true;
            (*tell)(*offered);
        });
    // The thread asks two questions, each within the limit, and gives up on its own past it.
    QTimer::singleShot(2 * limit, context, [tell, told] {
        if (*told)
            return;
        *told = true;
        (*tell)(PrintersOffered());
    });
#else
    // Qt alone asks its own plugin, which has no limit to keep.
    QTimer::singleShot(0, context, [tell, offered] {
        offered->answered = true;
        const QPrinterInfo byDefault = QPrinterInfo::defaultPrinter();
        offered->defaultPrinter = byDefault.printerName();
        for (const QPrinterInfo &info : QPrinterInfo::availablePrinters()) {
            PrinterOffer offer{info.printerName(), {}, info.defaultPageSize().key()};
            for (const QPageSize &size : info.supportedPageSizes())
                offer.papers << size.key();
            offered->printers.append(offer);
        }
        (*tell)(*offered);
    });
#endif
}

void printChosen(QObject *context, const Document &document, const PrintNotice &notice,
                 const PrintChoice &choice, QWidget *parent, std::function<void()> heard,
                 std::function<void(PrintOutcome)> done)
{
    ChosenPrint print(choice, document.pageLayout, document.title, document.pageCount());
    if (print.open())
        for (int p = print.firstPage(); p <= print.lastPage(); ++p)
            print.writePage(document.pages.at(p - 1));
    print.finish(context, notice, parent, std::move(heard), std::move(done));
}

ChosenPrint::ChosenPrint(const PrintChoice &choice, const QPageLayout &layout, const QString &title,
                         int pageCount)
    : m_choice(choice), m_layout(layout), m_title(title)
{
    m_first = std::clamp(choice.firstPage, 1, std::max(1, pageCount));
    m_last = choice.lastPage > 0
                 ? std::clamp(choice.lastPage, m_first, std::max(m_first, pageCount))
                 : pageCount;
    m_held.pageLayout = layout;
    m_held.title = title;
}

ChosenPrint::~ChosenPrint()
{
    cancel();
}

bool ChosenPrint::toFile() const
{
    return m_choice.printer.isEmpty();
}

bool ChosenPrint::open()
{
    m_pdf = std::make_unique<PdfPagesFile>();
    if (toFile()) {
        m_open = m_pdf->open(m_choice.file, m_layout, m_title);
        return m_open;
    }
#ifdef LORVANE_PRINT_SYSTEM
    // The print file lives only until it is sent.
    m_printFile = std::make_shared<QTemporaryFile>(
        QDir::temp().filePath(QStringLiteral("Lorvane-print-XXXXXX.pdf")));
    m_open = m_printFile->open() && m_pdf->open(m_printFile.get(), m_layout, m_title);
#else
    m_open = true;
#endif
    return m_open;
}

void ChosenPrint::writePage(const Page &page)
{
    if (!m_open)
        return;
#ifndef LORVANE_PRINT_SYSTEM
    if (!toFile()) {
        m_held.pages.append(page);
        return;
    }
#endif
    m_pdf->writePage(page);
}

void ChosenPrint::cancel()
{
    if (m_pdf)
        m_pdf->cancel();
    m_pdf.reset();
    m_printFile.reset(); // removed with it
    m_held.pages.clear();
    m_open = false;
}

void ChosenPrint::finish(QObject *context, const PrintNotice &notice, QWidget *parent,
                         std::function<void()> heard, std::function<void(PrintOutcome)> done)
{
    if (toFile()) {
        if (heard)
            heard();
        // Print to File: the file is the print.
        const bool written = m_open && m_pdf->finish();
        m_open = false;
        const PrintOutcome outcome =
            written ? PrintOutcome::Printed
                    : notPrinted(notice,
                                 QStringLiteral("the file %1 could not be written")
                                     .arg(QDir::toNativeSeparators(m_choice.file)),
                                 parent);
        if (done)
            done(outcome);
        return;
    }
#ifdef LORVANE_PRINT_SYSTEM
    PrintTalk talk;
    talk.limit = printSystemLimit();
    talk.printer = m_choice.printer;
    talk.title = m_title;
    talk.unready = !m_open || !m_pdf->finish();
    m_open = false;
    // The print file is read on the talk's thread through the handle it was written by: where
    // the system keeps such a file without a name, it never has one.
    if (!talk.unready)
        talk.pdfFile = m_printFile;
    talk.options =
        jobOptionsOf(m_choice.paper.isEmpty() ? m_layout.pageSize().key() : m_choice.paper,
                     std::max(1, m_choice.copies), nullptr, true);
    auto said = std::make_shared<PrintHeard>();
    const QPointer<QWidget> over(parent);
    // The print file goes once the talk is over and told (or with the callback, when `context`
    // has gone meanwhile).
    startPrintThread(
        context, [talk, said] { *said = talkToPrintSystem(talk); },
        [said, limit = talk.limit, notice, over, file = std::move(m_printFile),
         heard = std::move(heard), done = std::move(done)]() mutable {
            file.reset();
            if (heard)
                heard();
            const PrintOutcome outcome = tellHeard(*said, limit, notice, over);
            if (done)
                done(outcome);
        });
#else
    Document document = std::move(m_held);
    m_held = Document();
    m_open = false;
    QPrinter printer(QPrinterInfo::printerInfo(m_choice.printer), QPrinter::HighResolution);
    printer.setCopyCount(std::max(1, m_choice.copies));
    if (heard)
        heard();
    const PrintOutcome outcome = printDocument(document, notice, printer, m_choice.printer, parent);
    if (done)
        done(outcome);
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
