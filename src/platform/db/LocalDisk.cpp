/*
 * Tells whether a path lies on a disk of this computer or on a network share, and refuses a
 * company file on a share by throwing. diskKindOf climbs to the nearest part of the path that
 * exists, asks the system about it and hands the answers to linuxDiskKind or windowsPathKind.
 * Those two judge by their arguments alone and make no system call. What the functions share is
 * constant tables, so no call has to come before another.
 */
#include "platform/db/LocalDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <array>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace db::localdisk {

namespace {

// The statfs type numbers of network file systems and of disks shared between computers.
constexpr std::array<std::uint64_t, 19> kNetworkMagics = {
    0x6969,     // NFS
    0x517B,     // SMB
    0xFF534D42, // CIFS
    0xFE534D42, // SMB2 and SMB3
    0x01021997, // 9P
    0x5346414F, // AFS
    0x6B414653, // kAFS
    0x00C36400, // Ceph
    0x0BD00BD0, // Lustre
    0x47504653, // GPFS
    0x19830326, // BeeGFS
    0x786F4256, // a virtual machine's host share (vboxsf)
    0xBACBACBC, // vmhgfs
    0x7461636F, // OCFS2
    0x01161970, // GFS2
    0x73757245, // Coda (WebDAV through davfs)
    0x564C,     // NCP
    0x20030528, // OrangeFS
    0xAAD7AAEA, // PanFS
};

// Mount types (FUSE subtypes included) of network file systems.
const QList<QByteArray> &localDiskNetworkTypes()
{
    // Names are matched whole and in lower case, so a new entry must be written in lower case, and
    // a variant such as "nfs4" needs its own entry beside "nfs".
    static const QList<QByteArray> types = {"nfs",       "nfs4",          "cifs",
                                            "smb3",      "smb2",          "smbfs",
                                            "9p",        "afs",           "openafs",
                                            "ceph",      "ceph-fuse",     "cephfs",
                                            "glusterfs", "lustre",        "gpfs",
                                            "beegfs",    "davfs",         "webdav",
                                            "vboxsf",    "vmhgfs",        "vmhgfs-fuse",
                                            "virtiofs",  "ocfs2",         "gfs2",
                                            "coda",      "ncpfs",         "orangefs",
                                            "pvfs2",     "sshfs",         "rclone",
                                            "s3fs",      "goofys",        "gcsfuse",
                                            "juicefs",   "blobfuse",      "blobfuse2",
                                            "mfs",       "lizardfs",      "seaweedfs",
                                            "curlftpfs", "smbnetfs",      "gvfsd-fuse",
                                            "afpfs",     "afpfs-ng",      "ftpfs",
                                            "s3backer",  "mountpoint-s3", "cvmfs",
                                            "dropbox",   "onedrive",      "google-drive-ocamlfuse",
                                            "wekafs",    "quobyte"};
    return types;
}

} // namespace

bool isNetworkMountType(const QByteArray &type)
{
    const QByteArray t = type.trimmed().toLower();
    // Only the first dot separates the subtype: "fuse.sshfs" is looked up as "sshfs".
    if (t.startsWith("fuse.") || t.startsWith("fuseblk."))
        return localDiskNetworkTypes().contains(t.mid(t.indexOf('.') + 1));
    return localDiskNetworkTypes().contains(t);
}

DiskKind linuxDiskKind(std::uint64_t magic, const QByteArray &mountInfo, unsigned major,
                       unsigned minor)
{
    // Without the mask a CIFS number arriving as 0xFFFFFFFFFF534D42 would miss the table's
    // 0xFF534D42, and the share would count as local.
    magic &= 0xFFFFFFFFu; // the type number is 32 bits, sign-extended on some systems
    for (const std::uint64_t m : kNetworkMagics)
        if (magic == m)
            return DiskKind::Network;
    if (magic != kFuseMagic)
        return DiskKind::Local;
    // "36 35 0:52 / /mnt/share rw,nosuid - fuse.sshfs host:/srv rw": the device is the third
    // field, the type the first after the lone "-".
    const QByteArray device = QByteArray::number(major) + ':' + QByteArray::number(minor);
    for (const QByteArray &line : mountInfo.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3 || fields[2] != device)
            continue;
        // A varying number of optional fields may stand before the dash, so it is searched for,
        // not taken at a fixed place. In the sample line it is at index 6 and the type at 7.
        const qsizetype dash = fields.indexOf("-", 3);
        if (dash < 0 || dash + 1 >= fields.size())
            continue;
        // The first complete line of the device decides, and later lines for the same device are
        // not read.
        return isNetworkMountType(fields[dash + 1]) ? DiskKind::Network : DiskKind::Local;
    }
    return DiskKind::Local;
}

DiskKind windowsPathKind(const QString &path, bool driveIsRemote)
{
    QString p = path;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // This must be tested before the shorter "\\?\" prefix: cutting four characters off
    // "\\?\UNC\server\share" leaves "UNC\server\share", which no longer looks like a network path.
    if (p.startsWith(QLatin1String("\\\\?\\UNC\\"), Qt::CaseInsensitive))
        return DiskKind::Network;
    // "\\?\C:\..." is a drive path; "\\.\" names a device of this computer.
    if (p.startsWith(QLatin1String("\\\\?\\")) || p.startsWith(QLatin1String("\\\\.\\")))
        p = p.mid(4);
    else if (p.startsWith(QLatin1String("\\\\")))
        return DiskKind::Network;
    return driveIsRemote ? DiskKind::Network : DiskKind::Local;
}

DiskKind diskKindOf(const QString &path)
{
    // The nearest part of the path that exists: a new file's folder.
    QFileInfo info(QFileInfo(path).absoluteFilePath());
    // With only "/data" there, "/data/new/company" takes two steps up. The climb ends at the root,
    // which is its own parent, or after 64 steps.
    for (int up = 0; !info.exists() && up < 64; ++up) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath())
            break;
        info = QFileInfo(parent);
    }
    const QString existing = info.absoluteFilePath();
#if defined(Q_OS_LINUX)
    const QByteArray name = QFile::encodeName(existing);
    struct statfs fs
    {
    };
    // A failed call counts as local, so an unreadable answer never blocks an opening.
    if (::statfs(name.constData(), &fs) != 0)
        return DiskKind::Local;
    const auto magic = static_cast<std::uint64_t>(static_cast<unsigned long>(fs.f_type));
    // Outside FUSE the type number settles the kind before linuxDiskKind reads the other
    // arguments, so empty ones are enough.
    if ((magic & 0xFFFFFFFFu) != kFuseMagic)
        return linuxDiskKind(magic, QByteArray(), 0, 0);
    struct stat st
    {
    };
    if (::stat(name.constData(), &st) != 0)
        return DiskKind::Local;
    // The mount list is the kernel's own text: reading it asks no server.
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly))
        return DiskKind::Local;
    // st_dev is the number the mount list prints as "major:minor"; it ties the path to its mount
    // line.
    return linuxDiskKind(magic, mounts.readAll(), major(st.st_dev), minor(st.st_dev));
#elif defined(Q_OS_WIN)
    const QString native = QDir::toNativeSeparators(existing);
    bool remote = false;
    // Asked first with the drive taken as local, so the system is asked for a drive type only when
    // the path's form has not already shown a share.
    if (windowsPathKind(native, false) == DiskKind::Local) {
        QString root = native;
        if (root.startsWith(QLatin1String("\\\\?\\")))
            root = root.mid(4);
        root = root.left(3); // "C:\"
        // The size is checked before root[1] is read. A root without a drive letter leaves remote
        // false.
        remote = root.size() == 3 && root[1] == QLatin1Char(':') &&
                 GetDriveTypeW(reinterpret_cast<const wchar_t *>(root.utf16())) == DRIVE_REMOTE;
    }
    return windowsPathKind(native, remote);
#else
    Q_UNUSED(existing);
    return DiskKind::Local;
#endif
}

QString sharedFolderReason()
{
    return QStringLiteral("The programs keep a company on a disk of the computer they run on: "
                          "two computers cannot work on one company file.");
}

// Both texts go in through one arg call, so a "%2" within the file's own name is not replaced.
CompanyInSharedFolder::CompanyInSharedFolder(const QString &file)
    : DbError(err::CannotOpenFile, QStringLiteral("The company in %1 lies in a shared network "
                                                  "folder. %2 Nothing was opened.")
                                       .arg(QDir::toNativeSeparators(file), sharedFolderReason()))
{}

// Call it before the file is opened, since the refusal tells the user that nothing was opened.
void refuseCompanyInSharedFolder(const QString &file)
{
    if (liesInSharedFolder(file))
        throw CompanyInSharedFolder(file);
}

} // namespace db::localdisk
