/*
 * Runs a private CUPS scheduler in a temporary folder and drives it with the usual command-line
 * tools and the CUPS client library. The constructor writes the two configuration files, starts
 * cupsd, points this process's print client at its socket and waits for an answer; if that fails,
 * the reason is kept and the test is marked failed. Queue changes go through run, which starts a
 * tool against the same socket, while jobs are read back over IPP and their documents from the
 * spool folder. The destructor turns the client away from the socket before it ends the scheduler.
 */
#include "support/PrintScheduler.h"

#include "support/PdfText.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

#include <cups/cups.h>

#include <gtest/gtest.h>

#ifdef __linux__
#include <csignal>
#include <sys/prctl.h>
#endif

namespace test {

namespace {

// The sbin folders are tried first, as they are often missing from an ordinary user's path. The
// result is empty when cupsd is found nowhere.
QString schedulerProgram()
{
    for (const QString &folder : {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")})
        if (QFileInfo(folder + QStringLiteral("/cupsd")).isExecutable())
            return folder + QStringLiteral("/cupsd");
    return QStandardPaths::findExecutable(QStringLiteral("cupsd"));
}

// The administrator's commands live beside the scheduler on some systems, on the path on others.
QString adminProgram(const QString &name)
{
    for (const QString &folder : {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")})
        if (QFileInfo(folder + QLatin1Char('/') + name).isExecutable())
            return folder + QLatin1Char('/') + name;
    return QStandardPaths::findExecutable(name);
}

bool writeText(const QString &path, const QString &text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

// Gives the first value only, numbers and enums in decimal. An attribute that is missing or holds
// a collection gives an empty string, so a caller cannot tell these apart.
QString attributeText(ipp_t *response, const char *name)
{
    ipp_attribute_t *a = ippFindAttribute(response, name, IPP_TAG_ZERO);
    if (!a)
        return {};
    if (ippGetValueTag(a) == IPP_TAG_BEGIN_COLLECTION)
        return {};
    if (ippGetValueTag(a) == IPP_TAG_INTEGER || ippGetValueTag(a) == IPP_TAG_ENUM)
        return QString::number(ippGetInteger(a, 0));
    if (ippGetValueTag(a) == IPP_TAG_BOOLEAN)
        return ippGetBoolean(a, 0) ? QStringLiteral("true") : QStringLiteral("false");
    return QString::fromUtf8(ippGetString(a, 0, nullptr));
}

// The scheduler answers once a request reaches it; until then the client says it is not there.
bool schedulerAnswers()
{
    cups_dest_t *dests = nullptr;
    // The number of printers does not matter: a scheduler with no queues yet answers too. Only the
    // error left by the request decides.
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    cupsFreeDests(count, dests);
    const ipp_status_t status = cupsLastError();
    return status != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE && status != IPP_STATUS_ERROR_INTERNAL;
}

} // namespace

QString noPrintSchedulerSocket()
{
    // Only the path is built; nothing is created there. Pointing the client at it keeps later
    // calls from falling back to the machine's own scheduler.
    return QDir::temp().filePath(QStringLiteral("lorvane-tests-no-print-scheduler.sock"));
}

void pointPrintClientAt(const QString &socket)
{
    // The variable serves programs started later and threads that have not read it yet. Both it
    // and the call below are needed, since this thread may already hold another server.
    qputenv("CUPS_SERVER", QFile::encodeName(socket));
    // The client keeps the server it first read in each thread; this thread reads it again.
    cupsSetServer(QFile::encodeName(socket).constData());
    // A user's or the machine's default printer would name printers the scheduler does not have.
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
}

QString PrintScheduler::folderTemplate()
{
    // Under /tmp where there is one: a socket's path must stay short, and the scheduler's
    // confinement, where the system has one, lets it work in /tmp.
    const QString base =
        QFileInfo(QStringLiteral("/tmp")).isWritable() ? QStringLiteral("/tmp") : QDir::tempPath();
    return base + QStringLiteral("/lorvane-print-XXXXXX");
}

PrintScheduler::PrintScheduler(const QStringList &settings)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder for the print scheduler");
        ADD_FAILURE() << m_error.toStdString();
        return;
    }
    const QString root = m_dir.path();
    for (const char *folder : {"spool", "tmp", "cache", "state", "log"})
        QDir(root).mkpath(QLatin1String(folder));
    // The caller's settings are added after the socket path is filled in, so a percent sign in
    // them is left as it is. Each one becomes a line of its own at the end.
    const QString conf = root + QStringLiteral("/cupsd.conf");
    const QString files = root + QStringLiteral("/cups-files.conf");
    // Anyone on the private socket may do anything: only this test reaches it.
    writeText(conf, QStringLiteral("Listen %1\n"
                                   "LogLevel warn\n"
                                   "Browsing Off\n"
                                   "WebInterface No\n"
                                   "DefaultAuthType None\n"
                                   "PreserveJobFiles Yes\n"
                                   "PreserveJobHistory Yes\n"
                                   "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                   "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                   "  </Limit>\n</Policy>\n")
                            .arg(socketPath()) +
                        settings.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // One arg call fills every %1, so all the scheduler writes stays under the temporary folder.
    // FileDevice lets a queue have a file: device, as the one addPrinter gives.
    writeText(files, QStringLiteral("ServerRoot %1\n"
                                    "RequestRoot %1/spool\n"
                                    "TempDir %1/tmp\n"
                                    "CacheDir %1/cache\n"
                                    "StateDir %1/state\n"
                                    "ErrorLog %1/log/error_log\n"
                                    "AccessLog %1/log/access_log\n"
                                    "PageLog %1/log/page_log\n"
                                    "Printcap %1/printcap\n"
                                    "FileDevice Yes\n")
                         .arg(root));

    const QString program = schedulerProgram();
    if (program.isEmpty()) {
        m_error = QStringLiteral("the print scheduler (cupsd, package cups-daemon) is not "
                                 "installed: ./test.sh installs it");
        ADD_FAILURE() << m_error.toStdString();
        return;
    }
    m_process = std::make_unique<QProcess>();
    // Errors and output come in one stream, so the message for a failed start can show both with a
    // single read.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
#ifdef __linux__
    // A test that dies takes its scheduler with it.
    m_process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
#endif
    // With -f cupsd stays in the foreground, so this process is the scheduler itself. The state
    // checks and the signals sent by pause, resume and shutDown depend on that.
    m_process->start(
        program, {QStringLiteral("-f"), QStringLiteral("-c"), conf, QStringLiteral("-s"), files});
    pointPrintClientAt(socketPath());
    // A busy machine may take seconds to start it; it is ready once it answers.
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        // A scheduler that has ended, on a bad setting for instance, will not answer any more, so
        // the rest of the minute is not waited out.
        if (m_process->state() == QProcess::NotRunning)
            break;
        if (QFileInfo::exists(socketPath()) && schedulerAnswers()) {
            m_started = true;
            return;
        }
        // Serves as the pause between two tries and also lets QProcess notice an exit, since no
        // event loop runs here.
        m_process->waitForFinished(20);
    }
    m_process->waitForFinished(100);
    m_error = QStringLiteral("the print scheduler %1 did not start on %2: %3\n%4")
                  .arg(program, socketPath(), QString::fromLocal8Bit(m_process->readAll()), log());
    ADD_FAILURE() << m_error.toStdString();
}

PrintScheduler::~PrintScheduler()
{
    pointPrintClientAt(noPrintSchedulerSocket());
    shutDown();
}

// A stopped process keeps its socket, so clients can still reach it but get no answer until
// resume. Returns false when there is no running scheduler to stop.
bool PrintScheduler::pause()
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return false;
    m_paused = ::kill(pid_t(m_process->processId()), SIGSTOP) == 0;
    return m_paused;
}

bool PrintScheduler::resume()
{
    if (!m_paused)
        return true;
    // kill gives 0 on success, which clears the flag. On failure the scheduler still counts as
    // paused, and the call can be repeated.
    m_paused = ::kill(pid_t(m_process->processId()), SIGCONT) != 0;
    return !m_paused;
}

void PrintScheduler::shutDown()
{
    // A scheduler stopped is started again to hear its end.
    resume();
    if (m_process && m_process->state() != QProcess::NotRunning) {
        // Allows 10 seconds for an orderly end, then kills it and waits up to 5 more. Calling
        // shutDown again finds nothing running and does nothing.
        m_process->terminate();
        if (!m_process->waitForFinished(10000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
}

QString PrintScheduler::socketPath() const
{
    return m_dir.filePath(QStringLiteral("cups.sock"));
}

QString PrintScheduler::log() const
{
    QFile f(m_dir.filePath(QStringLiteral("log/error_log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

// Waits for the tool to end and marks the test failed, with the tool's own output, unless it exits
// with 0 within a minute. The return value lets a caller stop early as well.
bool PrintScheduler::run(const QString &program, const QStringList &arguments)
{
    const QString path = adminProgram(program);
    if (path.isEmpty()) {
        ADD_FAILURE() << program.toStdString()
                      << " (package cups-client) is not installed: ./test.sh installs it";
        return false;
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set for the tool alone, so it reaches this scheduler even while the test's own client is
    // pointed elsewhere, at a relay for example.
    env.insert(QStringLiteral("CUPS_SERVER"), socketPath());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(path, arguments);
    const bool ok =
        p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    EXPECT_TRUE(ok) << program.toStdString() << ' '
                    << arguments.join(QLatin1Char(' ')).toStdString() << ": "
                    << p.readAll().toStdString();
    return ok;
}

// The place of -E matters: after -p it enables the queue and lets it accept jobs, while before it
// lpadmin takes it as a request for encryption.
bool PrintScheduler::addPrinter(const QString &name)
{
    // A raw queue: the document reaches it as sent, and the scheduler keeps it.
    return run(QStringLiteral("lpadmin"),
               {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("file:///dev/null")});
}

bool PrintScheduler::setDefault(const QString &name)
{
    return run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name});
}

bool PrintScheduler::removePrinter(const QString &name)
{
    return run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name});
}

// New jobs are turned away at the queue, while those already in it may still print. stop does the
// reverse: jobs are taken and wait.
bool PrintScheduler::reject(const QString &name)
{
    return run(QStringLiteral("cupsreject"), {name});
}

bool PrintScheduler::accept(const QString &name)
{
    return run(QStringLiteral("cupsaccept"), {name});
}

bool PrintScheduler::stop(const QString &name)
{
    return run(QStringLiteral("cupsdisable"), {name});
}

bool PrintScheduler::start(const QString &name)
{
    return run(QStringLiteral("cupsenable"), {name});
}

int PrintScheduler::holdJob(const QString &name)
{
    const QString file = m_dir.filePath(QStringLiteral("held.txt"));
    writeText(file, QStringLiteral("held\n"));
    // jobs is sorted by id, so the last one is the newest. The id that lp prints is not parsed;
    // the new job is found by comparing the list before and after.
    const int before = jobs().isEmpty() ? 0 : jobs().last().id;
    if (!run(QStringLiteral("lp"),
             {QStringLiteral("-d"), name, QStringLiteral("-H"), QStringLiteral("hold"), file}))
        return 0;
    const QList<Job> now = jobs();
    // With 4 as the newest job before and 5 now, the result is 5. If the newest is still 4, or
    // there is no job, it is 0, the same as when lp fails.
    return now.isEmpty() || now.last().id == before ? 0 : now.last().id;
}

bool PrintScheduler::cancelJob(int id)
{
    return run(QStringLiteral("cancel"), {QString::number(id)});
}

QList<PrintScheduler::Job> PrintScheduler::jobs() const
{
    QList<Job> out;
    cups_job_t *list = nullptr;
    // No printer is named and the 0 asks for every user's jobs, finished ones included. Each job
    // then costs two more requests, for its media and its copies.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, nullptr, 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i) {
        Job job;
        job.id = list[i].id;
        job.printer = QString::fromUtf8(list[i].dest);
        job.title = QString::fromUtf8(list[i].title);
        job.state = int(list[i].state);
        // The scheduler names a job's first document by its id padded to five digits: job 12 is in
        // spool/d00012-001. The file outlives printing because PreserveJobFiles is set.
        job.document =
            m_dir.filePath(QStringLiteral("spool/d%1-001").arg(job.id, 5, 10, QLatin1Char('0')));
        // What the job was sent with.
        job.media = jobAttribute(job.id, "media");
        const QString copies = jobAttribute(job.id, "copies");
        job.copies = copies.isEmpty() ? 1 : copies.toInt();
        out << job;
    }
    // The strings were copied into out, so the client's list can be freed before the sort.
    cupsFreeJobs(count, list);
    std::sort(out.begin(), out.end(), [](const Job &a, const Job &b) { return a.id < b.id; });
    return out;
}

QString PrintScheduler::jobAttribute(int id, const char *name) const
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    // The address only names the job. The request itself travels over the client's current
    // connection, whatever host stands here.
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    // cupsDoRequest frees the request, so only the response is deleted below. Without a response
    // the value is empty, and jobs then counts one copy.
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    const QString value = response ? attributeText(response, name) : QString();
    ippDelete(response);
    return value;
}

// Looks at least once, even with ms at 0. The state must match exactly, so one that a job passes
// through between two looks can be missed; a final state is the surer one to wait for.
bool PrintScheduler::waitForJobState(int id, int state, int ms) const
{
    const QDeadlineTimer deadline(ms);
    do {
        for (const Job &job : jobs())
            if (job.id == id && job.state == state)
                return true;
        QThread::msleep(10);
    } while (!deadline.hasExpired());
    return false;
}

QString PrintScheduler::textOf(const Job &job)
{
    // Reads the scheduler's own copy in the spool folder, so the text is that of the document as
    // it arrived. It works for a job whose first document is a PDF, and only while the temporary
    // folder exists.
    return pdfText(job.document);
}

} // namespace test
