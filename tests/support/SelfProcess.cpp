/*
 * Runs this same executable as a child limited to one test case and talks with it in lines over
 * its standard input and output. The parent's side sends lines, waits for words and checks how the
 * child ended; the static functions say() and listen() are the child's side of the same talk.
 * Output passes through two buffers: m_output holds what is still to be searched and is used up,
 * while m_seen keeps everything for failure messages. A company is handed over in two environment
 * variables.
 */
#include "support/SelfProcess.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "platform/core/AppFolder.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace test {

SelfProcess::SelfProcess(const QString &testCase, const QMap<QString, QString> &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child inherits this program's environment; an entry given here replaces an inherited one
    // of the same name.
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=") + testCase});
    EXPECT_TRUE(m_process.waitForStarted(60000)) << testCase.toStdString();
}

SelfProcess::~SelfProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QString SelfProcess::waitFor(const QString &word)
{
    const QByteArray prefix = word.toUtf8() + ' ';
    for (;;) {
        // Takes complete lines off the front of m_output, and an unfinished one stays until its
        // rest arrives. Lines that don't match are dropped here, so words must be waited for in
        // the order the role prints them.
        for (qsizetype end; (end = m_output.indexOf('\n')) >= 0;) {
            const QByteArray line = m_output.left(end).trimmed();
            m_output.remove(0, end + 1);
            // The added space lets a bare word match: "ready" becomes "ready " and yields an empty
            // text, while "readying" does not match "ready".
            if ((line + ' ').startsWith(prefix))
                return QString::fromUtf8(line.mid(prefix.size()));
        }
        // What came while this program's own event loops ran is read first: only then is there
        // anything to wait for.
        if (m_process.bytesAvailable() == 0 && m_process.state() != QProcess::NotRunning)
            m_process.waitForReadyRead(60000);
        const QByteArray read = m_process.readAll();
        // Nothing read means that the role has ended with its output used up, or that the wait ran
        // out.
        if (read.isEmpty()) {
            ADD_FAILURE() << "the other program never said \"" << word.toStdString() << "\":\n"
                          << m_seen.toStdString();
            return QString();
        }
        m_output += read;
        m_seen += read;
    }
}

bool SelfProcess::endedByItself(int waitMs, const QString &word, QStringList &said)
{
    const bool ended = m_process.waitForFinished(waitMs);
    const QByteArray read = m_process.readAll();
    m_output += read;
    m_seen += read;
    const QByteArray prefix = word.toUtf8() + ' ';
    // Unlike waitFor(), this also takes a last line without a newline, since a role that dies may
    // leave one.
    for (const QByteArray &line : m_output.split('\n'))
        if ((line.trimmed() + ' ').startsWith(prefix))
            said << QString::fromUtf8(line.trimmed().mid(prefix.size()));
    m_output.clear();
    return ended && m_process.exitStatus() == QProcess::CrashExit;
}

void SelfProcess::kill()
{
    m_process.kill();
    m_process.waitForFinished();
}

void SelfProcess::send(const QString &line)
{
    m_process.write(line.toUtf8() + '\n');
    m_process.waitForBytesWritten();
}

bool SelfProcess::finish(int exitCode)
{
    return finishWithin(60000, exitCode);
}

bool SelfProcess::finishWithin(int waitMs, int exitCode)
{
    // The role's standard input reaches its end, so a listen() still waiting there returns an
    // empty text instead of blocking.
    m_process.closeWriteChannel();
    const bool ended = m_process.waitForFinished(waitMs);
    m_seen += m_process.readAll();
    const bool ok =
        ended && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == exitCode;
    EXPECT_TRUE(ok) << "the other program failed:\n" << m_seen.toStdString();
    return ok;
}

void SelfProcess::say(const QString &word, const QString &text)
{
    // The leading newline puts the word at the start of a line even when other output left one
    // unfinished, as waitFor() matches line starts. The flush is needed because stdout into a pipe
    // is buffered in blocks.
    std::printf("\n%s %s\n", word.toUtf8().constData(), text.toUtf8().constData());
    std::fflush(stdout);
}

QString SelfProcess::listen()
{
    std::string line;
    std::getline(std::cin, line);
    return QString::fromStdString(line).trimmed();
}

namespace {
const QString AppVariable = QStringLiteral("LORVANE_ROLE_APP");
const QString CompanyVariable = QStringLiteral("LORVANE_ROLE_COMPANY");
} // namespace

QMap<QString, QString> SelfProcess::companyEnvironment(const QString &appFolder,
                                                       const QString &companyFolder)
{
    return {{AppVariable, appFolder}, {CompanyVariable, companyFolder}};
}

bool SelfProcess::openHandedCompany()
{
    // An unset variable reads as empty, which is how a run without a handed company is told apart.
    // Both folders are set before openCompany() is called.
    const QString company = qEnvironmentVariable(qPrintable(CompanyVariable));
    if (company.isEmpty())
        return false;
    platform::setAppFolder(qEnvironmentVariable(qPrintable(AppVariable)));
    data::DataPath = company;
    data::openCompany();
    return true;
}

} // namespace test
