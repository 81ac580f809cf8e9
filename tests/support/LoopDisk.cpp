#include "support/LoopDisk.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace test {

namespace {

const QString LoopDiskFolderPrefix = QStringLiteral("lorvane-loopdisk-");

QString loopDiskErrno(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(strerror(errno)));
}

// A test program that died with a disk mounted (a crash, an abort under the sanitisers) leaves
// the mount and its folder behind; the folder names the program's process, so a later disk
// takes them away once that process is gone. The loop device goes with the mount (it is attached
// to clear itself).
void loopDiskSweepLeftovers()
{
    QDir temp(QDir::tempPath());
    const QStringList folders = temp.entryList({LoopDiskFolderPrefix + QLatin1Char('*')},
                                               QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &folder : folders) {
        bool isNumber = false;
        const pid_t owner = folder.mid(LoopDiskFolderPrefix.size())
                                .section(QLatin1Char('-'), 0, 0)
                                .toInt(&isNumber);
        if (!isNumber || owner <= 0 || owner == getpid())
            continue;
        if (::kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        const QString mountPoint = temp.filePath(folder) + QStringLiteral("/mnt");
        umount2(mountPoint.toLocal8Bit().constData(), MNT_DETACH);
        QDir(temp.filePath(folder)).removeRecursively();
    }
}

QString loopDiskFindTool(const QString &name)
{
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(
            name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return found;
}

} // namespace

LoopDisk::LoopDisk(Kind kind, int sizeMb)
    : m_kind(kind), m_dir(QDir::tempPath() + QLatin1Char('/') + LoopDiskFolderPrefix +
                          QString::number(getpid()) + QStringLiteral("-XXXXXX"))
{
    if (geteuid() != 0) {
        m_error = QStringLiteral("a disk of the test's own needs root to attach a loop device");
        return;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder for the disk");
        return;
    }
    loopDiskSweepLeftovers();
    m_image = m_dir.filePath(QStringLiteral("disk.img"));
    m_mountPoint = m_dir.filePath(QStringLiteral("mnt"));
    QDir().mkpath(m_mountPoint);
    {
        QFile image(m_image);
        if (!image.open(QIODevice::WriteOnly) || !image.resize(qint64(sizeMb) * 1024 * 1024)) {
            m_error = QStringLiteral("the disk's image could not be made");
            return;
        }
    }

    QString tool;
    QStringList arguments;
    switch (kind) {
    case Kind::Ext2:
        // Inodes of 128 bytes hold no birth time, as older and removable file systems do not.
        tool = QStringLiteral("mkfs.ext2");
        arguments = {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-I"),
                     QStringLiteral("128")};
        break;
    case Kind::Ext4:
        tool = QStringLiteral("mkfs.ext4");
        arguments = {QStringLiteral("-q"), QStringLiteral("-F")};
        break;
    case Kind::Btrfs:
        tool = QStringLiteral("mkfs.btrfs");
        arguments = {QStringLiteral("-q"), QStringLiteral("-f")};
        break;
    }
    const QString program = loopDiskFindTool(tool);
    if (program.isEmpty()) {
        m_error = tool + QStringLiteral(" is not installed (scripts/setup.sh installs it)");
        return;
    }
    QProcess mkfs;
    mkfs.setProcessChannelMode(QProcess::MergedChannels);
    mkfs.start(program, arguments << m_image);
    if (!mkfs.waitForFinished(120000) || mkfs.exitStatus() != QProcess::NormalExit ||
        mkfs.exitCode() != 0) {
        m_error = tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(mkfs.readAll());
        return;
    }
    attachAndMount();
}

LoopDisk::~LoopDisk()
{
    if (m_mounted && !unmount()) {
        // Something still holds a file there: the disk leaves the tree now and goes when that
        // lets go (its loop device is attached to clear itself then).
        umount2(m_mountPoint.toLocal8Bit().constData(), MNT_DETACH);
        m_mounted = false;
    }
    detach();
}

QString LoopDisk::device() const
{
    return m_loopNumber < 0 ? QString() : QStringLiteral("/dev/loop%1").arg(m_loopNumber);
}

dev_t LoopDisk::deviceNumber() const
{
    struct stat st
    {
    };
    if (!m_mounted || ::stat(m_mountPoint.toLocal8Bit().constData(), &st) != 0)
        return 0;
    return st.st_dev;
}

bool LoopDisk::reattach()
{
    if (!ok())
        return false;
    if (m_mounted && !unmount())
        return false;
    // The device held so far stays attached until the new one is: the new number is another.
    const int oldFd = m_loopFd;
    const int oldNumber = m_loopNumber;
    m_loopFd = -1;
    m_loopNumber = -1;
    const bool attached = attachAndMount();
    if (oldFd >= 0) {
        ioctl(oldFd, LOOP_CLR_FD, 0);
        ::close(oldFd);
    }
    if (attached && m_loopNumber == oldNumber) {
        m_error = QStringLiteral("the disk came back under the same loop device");
        return false;
    }
    return attached;
}

bool LoopDisk::attachAndMount()
{
    const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    if (control < 0) {
        m_error = loopDiskErrno("loop devices cannot be attached here (/dev/loop-control)");
        return false;
    }
    const int imageFd = ::open(m_image.toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);
    if (imageFd < 0) {
        m_error = loopDiskErrno("the disk's image cannot be opened");
        ::close(control);
        return false;
    }
    // Another test may take the free device between the question and the attaching: ask again.
    for (int attempt = 0; attempt < 50 && m_loopFd < 0; ++attempt) {
        const int number = ioctl(control, LOOP_CTL_GET_FREE);
        if (number < 0) {
            m_error = loopDiskErrno("no free loop device");
            break;
        }
        const QByteArray path = QStringLiteral("/dev/loop%1").arg(number).toLocal8Bit();
        // Without a device manager nobody makes the node of a loop device the kernel just added.
        if (::access(path.constData(), F_OK) != 0 &&
            mknod(path.constData(), S_IFBLK | 0600, makedev(7, number)) != 0 && errno != EEXIST) {
            m_error = loopDiskErrno("the loop device's node cannot be made");
            break;
        }
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            m_error = loopDiskErrno("the loop device cannot be opened");
            break;
        }
        if (ioctl(fd, LOOP_SET_FD, imageFd) != 0) {
            const bool taken = errno == EBUSY;
            m_error = loopDiskErrno("the image cannot be attached to a loop device");
            ::close(fd);
            if (taken)
                continue;
            break;
        }
        loop_info64 info{};
        info.lo_flags = LO_FLAGS_AUTOCLEAR;
        std::strncpy(reinterpret_cast<char *>(info.lo_file_name), m_image.toLocal8Bit().constData(),
                     LO_NAME_SIZE - 1);
        ioctl(fd, LOOP_SET_STATUS64, &info);
        m_loopFd = fd;
        m_loopNumber = number;
        m_error.clear();
    }
    ::close(imageFd);
    ::close(control);
    if (m_loopFd < 0) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("every free loop device was taken meanwhile");
        return false;
    }

    const char *type = m_kind == Kind::Btrfs ? "btrfs" : m_kind == Kind::Ext2 ? "ext2" : "ext4";
    if (mount(device().toLocal8Bit().constData(), m_mountPoint.toLocal8Bit().constData(), type, 0,
              nullptr) != 0) {
        m_error = loopDiskErrno("the disk cannot be mounted here");
        detach();
        return false;
    }
    m_mounted = true;
    return true;
}

bool LoopDisk::unmount()
{
    const QByteArray path = m_mountPoint.toLocal8Bit();
    // A program killed a moment ago lets its files go a moment later.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (umount2(path.constData(), 0) == 0) {
            m_mounted = false;
            return true;
        }
        if (errno != EBUSY)
            break;
        QThread::msleep(100);
    }
    m_error = loopDiskErrno("the disk cannot be unmounted");
    return false;
}

void LoopDisk::detach()
{
    if (m_loopFd >= 0) {
        ioctl(m_loopFd, LOOP_CLR_FD, 0);
        ::close(m_loopFd);
    }
    m_loopFd = -1;
    m_loopNumber = -1;
}

} // namespace test
