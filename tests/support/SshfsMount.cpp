/*
 * Exports a folder through an sshd of its own on the loopback address and mounts it back with
 * sshfs, so that file access under the mount point passes through FUSE and SFTP. The constructor
 * goes from tools to folders, keys, server and mount, and each step needs the ones before it; the
 * first failure leaves its reason in m_error and ends the sequence. The port chosen while the
 * server starts is the one the mount connects to. The destructor undoes this in reverse,
 * unmounting before it ends the server.
 */
#include "support/SshfsMount.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>

#include <pwd.h>
#include <unistd.h>

namespace test {

namespace {

// Searches these folders rather than PATH, because sshd usually lies in an sbin folder that an
// ordinary user's PATH may lack. The result is an absolute path, which sshd needs in order to
// start itself again, or empty when nothing is found.
QString sshfsTool(const QString &name)
{
    return QStandardPaths::findExecutable(name,
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                           QStringLiteral("/sbin"), QStringLiteral("/bin")});
}

// True just for a normal exit with code 0 within a minute. `output` is filled on failure too, with
// both channels merged, so that callers can quote it.
bool sshfsRun(const QString &program, const QStringList &args, QString *output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    const bool done = p.waitForFinished(60000);
    if (output)
        *output = QString::fromLocal8Bit(p.readAll()).trimmed();
    return done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

int sshfsFreePort()
{
    // Port 0 lets the system choose a free one. The probe closes on return, so another program may
    // take the port before sshd binds it; startServer() tries again for that case. 0 means that no
    // port was found.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

SshfsMount::SshfsMount()
{
    const QString sshd = sshfsTool(QStringLiteral("sshd"));
    const QString sshfs = sshfsTool(QStringLiteral("sshfs"));
    const QString keygen = sshfsTool(QStringLiteral("ssh-keygen"));
    const QString unshare = sshfsTool(QStringLiteral("unshare"));
    // A missing unshare is no failure yet: startServer() needs it just where /run/sshd does not
    // exist.
    if (sshd.isEmpty() || sshfs.isEmpty() || keygen.isEmpty()) {
        m_error = QStringLiteral("sshd, sshfs or ssh-keygen is not installed (packages "
                                 "openssh-server, sshfs, fuse3)");
        return;
    }
    if (!QFileInfo::exists(QStringLiteral("/dev/fuse"))) {
        m_error = QStringLiteral("there is no /dev/fuse here: FUSE cannot run");
        return;
    }
    if (!m_dir.isValid() || !QDir().mkpath(exportFolder()) || !QDir().mkpath(mountPoint())) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    QString out;
    // One key pair identifies the server, the other the client. The client's public half then
    // becomes the list of keys the server accepts.
    for (const char *key : {"host_key", "client_key"})
        if (!sshfsRun(keygen,
                      {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                       QStringLiteral("-N"), QString(), QStringLiteral("-f"),
                       m_dir.filePath(QLatin1String(key))},
                      &out)) {
            m_error = QStringLiteral("ssh-keygen failed: ") + out;
            return;
        }
    QFile::copy(m_dir.filePath(QStringLiteral("client_key.pub")),
                m_dir.filePath(QStringLiteral("authorized_keys")));
    if (!startServer(sshd, unshare))
        return;
    mount(sshfs);
}

bool SshfsMount::startServer(const QString &sshd, const QString &unshare)
{
    const QString config = m_dir.filePath(QStringLiteral("sshd_config"));
    // The server's privilege separation folder, when the system has none, is a private one: the
    // server runs in a mount namespace of its own with an empty /run.
    const bool ownRun = !QFileInfo::exists(QStringLiteral("/run/sshd"));
    if (ownRun && unshare.isEmpty()) {
        m_error = QStringLiteral("sshd needs /run/sshd, and unshare is not installed");
        return false;
    }
    QString why;
    // Another attempt is made just when the port was taken meanwhile; any other failure would
    // repeat itself and ends the loop. The configuration is rewritten each time because the port
    // changes.
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_port = sshfsFreePort();
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_error = QStringLiteral("cannot write the server's configuration");
            return false;
        }
        // With StrictModes on, sshd refuses a key file below a folder that others can write to, as
        // a shared temporary folder is. The port fills %1 first; the three paths then go in
        // together, so a percent sign in one path is not taken for a place marker.
        f.write(QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2\n"
                               "AuthorizedKeysFile %3\nPidFile %4\nStrictModes no\n"
                               "PermitRootLogin yes\nUsePAM no\nPasswordAuthentication no\n"
                               "KbdInteractiveAuthentication no\nSubsystem sftp internal-sftp\n")
                    .arg(m_port)
                    .arg(m_dir.filePath(QStringLiteral("host_key")),
                         m_dir.filePath(QStringLiteral("authorized_keys")),
                         m_dir.filePath(QStringLiteral("sshd.pid")))
                    .toUtf8());
        f.close();
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        // In the script $0 is the sshd path and $1 the configuration. Private propagation keeps
        // the empty /run out of the rest of the system, and exec puts sshd in the shell's place,
        // so signals to m_server reach sshd itself. -D keeps it in the foreground as this child,
        // and -e sends its log to the output read below.
        if (ownRun)
            m_server.start(unshare,
                           {QStringLiteral("--mount"), QStringLiteral("--propagation"),
                            QStringLiteral("private"), QStringLiteral("sh"), QStringLiteral("-c"),
                            QStringLiteral("mount -t tmpfs tmpfs /run && mkdir -m 755 "
                                           "/run/sshd && exec \"$0\" -D -e -f \"$1\""),
                            sshd, config});
        else
            m_server.start(
                sshd, {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), config});
        // Until it says it listens, or it has ended.
        QByteArray said;
        const QDeadlineTimer deadline(30000);
        while (!said.contains("Server listening") && m_server.state() != QProcess::NotRunning &&
               !deadline.hasExpired()) {
            // The remaining time can fall to 0 between the loop's test and this call, so the wait
            // is kept at 1 ms or more.
            m_server.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
            said += m_server.readAll();
        }
        if (said.contains("Server listening"))
            return true;
        m_server.kill();
        m_server.waitForFinished(10000);
        why = QString::fromLocal8Bit(said + m_server.readAll()).trimmed();
        if (!why.contains(QLatin1String("Address already in use")))
            break;
    }
    m_error = QStringLiteral("the test's own sshd did not start: ") + why;
    return false;
}

bool SshfsMount::mount(const QString &sshfs)
{
    // The login is the user this program runs as, because an sshd without root rights can log in
    // no other user.
    const passwd *user = getpwuid(geteuid());
    const QString who = user ? QString::fromLocal8Bit(user->pw_name) : QStringLiteral("root");
    QString out;
    // The host key is new for each mount, so it is accepted unasked and the user's known hosts
    // stay untouched. BatchMode makes a refused key fail at once instead of asking for a password
    // nobody types. sshfs goes into the background once mounted, so its exit code tells whether
    // the mount stands.
    if (!sshfsRun(sshfs,
                  {QStringLiteral("-p"), QString::number(m_port), QStringLiteral("-o"),
                   QStringLiteral("IdentityFile=") + m_dir.filePath(QStringLiteral("client_key")),
                   QStringLiteral("-o"), QStringLiteral("StrictHostKeyChecking=no"),
                   QStringLiteral("-o"), QStringLiteral("UserKnownHostsFile=/dev/null"),
                   QStringLiteral("-o"), QStringLiteral("BatchMode=yes"), QStringLiteral("-o"),
                   QStringLiteral("LogLevel=ERROR"),
                   who + QStringLiteral("@127.0.0.1:") + exportFolder(), mountPoint()},
                  &out)) {
        m_error = QStringLiteral("sshfs could not mount the folder (FUSE refused here?): ") + out;
        return false;
    }
    m_mounted = true;
    return true;
}

SshfsMount::~SshfsMount()
{
    // Done while the server still answers, as access to a mount whose server is gone can hang. The
    // lazy options (-z, -l) detach the folder even when a file in it is still open.
    if (m_mounted) {
        const QString fusermount = sshfsTool(QStringLiteral("fusermount3"));
        if (!fusermount.isEmpty())
            sshfsRun(fusermount, {QStringLiteral("-u"), QStringLiteral("-z"), mountPoint()});
        else
            sshfsRun(sshfsTool(QStringLiteral("umount")), {QStringLiteral("-l"), mountPoint()});
    }
    // The server runs whenever startServer() succeeded, even if the mount then failed, so it is
    // ended independently of m_mounted.
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(10000)) {
            m_server.kill();
            m_server.waitForFinished(10000);
        }
    }
}

} // namespace test
