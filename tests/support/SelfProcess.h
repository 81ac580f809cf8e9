#pragma once

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace test {

// This test program started again to run one of its test cases in another role, as a second
// program on the same company file: the case runs only where the environment it is given
// names its file (elsewhere it skips itself). The two talk in lines: the role prints
// "<word> <text>" lines on its output, and reads the lines sent to it.
class SelfProcess
{
public:
    SelfProcess(const QString &testCase, const QMap<QString, QString> &environment);
    ~SelfProcess();
    SelfProcess(const SelfProcess &) = delete;
    SelfProcess &operator=(const SelfProcess &) = delete;

    // The rest of the next line the role prints after `word`; empty (and the running test
    // failed) when the role ends first or says nothing for a minute.
    QString waitFor(const QString &word);
    void send(const QString &line);
    // Waits for the role to end; false (and the test failed, with the role's output) when it
    // failed (ended otherwise than by exit(`exitCode`)) or did not end within a minute.
    bool finish(int exitCode = 0);
    // Ends the role at once, as the task manager or a power cut would.
    void kill();
    // Waits up to `waitMs` for a role that kills itself (a test hook): true when it ended so;
    // `said` gets the rest of every line it printed after `word` and nobody waited for.
    bool endedByItself(int waitMs, const QString &word, QStringList &said);
    // The same for a role that may take longer, up to `waitMs`.
    bool finishWithin(int waitMs, int exitCode = 0);

    // In the role: prints one "<word> <text>" line at once; reads one line sent to it.
    static void say(const QString &word, const QString &text = QString());
    static QString listen();

    // The environment that hands the role an application folder and a company folder in it;
    // in the role, opens that company as the program does (false where none was handed over).
    static QMap<QString, QString> companyEnvironment(const QString &appFolder,
                                                     const QString &companyFolder);
    static bool openHandedCompany();

private:
    QProcess m_process;
    QByteArray m_output; // read and not yet taken
    QByteArray m_seen;   // all the role printed, for a failure's report
};

} // namespace test
