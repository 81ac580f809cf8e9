#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QProcess;

namespace test {

// A print scheduler of the test's own: the computer's print scheduler run as a child process
// on a private configuration, reached by its own local socket (the client is pointed at it for
// as long as it runs), its queues raw queues that keep each job's document as it was sent.
// Every test program otherwise points the client at a socket nobody listens on (TestMain), so
// no test reaches the machine's own printers.
class PrintScheduler
{
public:
    // Starts the scheduler and waits until it answers; `settings` are further lines of its
    // configuration ("MaxJobsPerPrinter 1"). A scheduler that cannot start is a failure of the
    // calling test, with the scheduler's own log: see error().
    explicit PrintScheduler(const QStringList &settings = {});
    ~PrintScheduler();
    PrintScheduler(const PrintScheduler &) = delete;
    PrintScheduler &operator=(const PrintScheduler &) = delete;

    bool started() const { return m_started; }
    // Why it did not start: what it said and what it logged.
    QString error() const { return m_error; }

    // The queues, set up as an administrator does, with the system's own commands. Each
    // returns whether the command succeeded; failures are test failures already.
    bool addPrinter(const QString &name);
    bool setDefault(const QString &name);
    bool removePrinter(const QString &name);
    bool reject(const QString &name); // the printer refuses jobs
    bool accept(const QString &name);
    bool stop(const QString &name); // jobs wait in its queue
    bool start(const QString &name);
    // A job of the test's own sent to the printer and held there, as if waiting for its hour;
    // its number, 0 when it was not taken.
    int holdJob(const QString &name);
    bool cancelJob(int id);
    // The scheduler ended, as when the print service stops: the client finds nobody there.
    void shutDown();
    // The scheduler hung: stopped by a signal, it answers nobody (the client's requests wait)
    // until it is resumed; ended, it is resumed first. Each returns whether the signal went.
    bool pause();
    bool resume();

    // A job's state as the print system counts them.
    enum JobState { Pending = 3, Held = 4, Processing = 5, Stopped = 6, Completed = 9 };
    // A job as the scheduler keeps it.
    struct Job
    {
        int id = 0;
        QString printer;
        QString title;
        int state = 0; // as the print system counts them: Pending ... Completed
        QString media;
        int copies = 1;
        QString document; // the file of its document as sent
    };
    // Every job of every queue, in the order taken.
    QList<Job> jobs() const;
    // A job's attribute as the scheduler keeps it ("orientation-requested" = "4"); empty when it
    // has none.
    QString jobAttribute(int id, const char *name) const;
    // Waits (without sleeping longer than the scheduler needs) until the job reaches `state`;
    // false after `ms`.
    bool waitForJobState(int id, int state, int ms = 30000) const;
    // The text of a job's document as a reader sees it (pdftotext -layout).
    static QString textOf(const Job &job);

    QString socketPath() const;

private:
    static QString folderTemplate();
    bool run(const QString &program, const QStringList &arguments);
    QString log() const;

    QTemporaryDir m_dir{folderTemplate()};
    std::unique_ptr<QProcess> m_process;
    bool m_started = false;
    bool m_paused = false;
    QString m_error;
};

// The socket every test program's client is pointed at when no scheduler of its own runs.
QString noPrintSchedulerSocket();
// Points the print system's client at a socket, in this process and its children.
void pointPrintClientAt(const QString &socket);

} // namespace test
