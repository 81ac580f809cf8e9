/*
 * Brings up two child processes in a fixed order: Xvfb first, which reports the display number it
 * picked, then openbox, which is given that number in its environment. The constructor runs both
 * steps and stops at the first that fails, with the reason left in m_error. Both waits have a
 * deadline and also give up early when the process they wait for has died.
 */
#include "support/ScreenServer.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QThread>

namespace test {

namespace {

// Whether the window manager on `display` has announced itself on the root window.
bool windowManagerRuns(const QString &display)
{
    // xprop can exit with 0 although the property is not set, so the exit code proves just that
    // the display answered; "window id" in the output shows that a manager has set it.
    QProcess probe;
    probe.start(QStringLiteral("xprop"),
                {QStringLiteral("-display"), display, QStringLiteral("-root"),
                 QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
        return false;
    return probe.readAllStandardOutput().contains("window id");
}

} // namespace

ScreenServer::ScreenServer(QSize size)
{
    m_started = startServer(size) && startWindowManager();
}

ScreenServer::~ScreenServer()
{
    // The manager goes first, while its display still exists; ending the server first would cut
    // its connection.
    for (QProcess *p : {&m_manager, &m_server}) {
        if (p->state() == QProcess::NotRunning)
            continue;
        p->terminate();
        if (!p->waitForFinished(10000)) {
            p->kill();
            p->waitForFinished();
        }
    }
}

bool ScreenServer::startServer(QSize size)
{
    // The server picks a free display and writes its number on its output.
    m_server.start(
        QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
         QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
         QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!m_server.waitForStarted(10000)) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_server.errorString();
        return false;
    }
    QByteArray said;
    const QDeadlineTimer deadline(30000);
    // Output may arrive in pieces, and the newline marks the number as complete: a lone "1" could
    // be the first half of "12".
    while (!said.contains('\n') && !deadline.hasExpired() &&
           m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(1000);
        said += m_server.readAllStandardOutput();
    }
    bool ok = false;
    // For example "99\n" is trimmed to "99" and becomes display ":99"; no output at all fails the
    // conversion and ends up in the error.
    const int number = said.trimmed().toInt(&ok);
    if (!ok) {
        m_error = QStringLiteral("Xvfb named no display: ") + QString::fromLocal8Bit(said) +
                  QString::fromLocal8Bit(m_server.readAllStandardError());
        return false;
    }
    m_display = QLatin1Char(':') + QString::number(number);
    return true;
}

bool ScreenServer::startWindowManager()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    m_manager.setProcessEnvironment(env);
    m_manager.setProcessChannelMode(QProcess::MergedChannels);
    m_manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_manager.waitForStarted(10000)) {
        m_error = QStringLiteral("openbox did not start: ") + m_manager.errorString();
        return false;
    }
    const QDeadlineTimer deadline(30000);
    // A started process is not yet a managing one, so the root window is asked again every 50 ms
    // or so.
    while (!windowManagerRuns(m_display)) {
        if (deadline.hasExpired() || m_manager.state() != QProcess::Running) {
            m_error = QStringLiteral("openbox never ran on ") + m_display + QStringLiteral(": ") +
                      QString::fromLocal8Bit(m_manager.readAll());
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

} // namespace test
