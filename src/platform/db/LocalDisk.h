#pragma once

#include "platform/db/DbError.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// Where a file lies: on a disk of this computer, or in a folder shared over a network. The
// engine keeps a company's log index in memory of one computer, so a company is worked on only
// on a disk of the computer the program runs on. The look never waits on a server: statfs
// first, and the system's mount list only where statfs reports a file system in user space.
// Anything not known as a network kind, or an answer that cannot be read, counts as local.
namespace db::localdisk {

enum class DiskKind { Local, Network };

// The statfs type number of a file system in user space (FUSE).
constexpr std::uint64_t kFuseMagic = 0x65735546;

// Whether a mount type as the system's mount list names it ("nfs4", "cifs", "fuse.sshfs",
// "virtiofs") is a network kind. A FUSE type is read by its subtype; "fuse" and "fuseblk" alone
// are local.
bool isNetworkMountType(const QByteArray &type);

// The kind of the file system of statfs type `magic` on the device `major:minor`: network
// magics at once; for FUSE, the type `mountInfo` (the text of /proc/self/mountinfo) gives the
// mount of that device; anything else, or a mount list that names no such mount, local.
DiskKind linuxDiskKind(std::uint64_t magic, const QByteArray &mountInfo, unsigned major,
                       unsigned minor);

// The kind of a Windows path: a UNC path ("\\server\share", "//server/share", "\\?\UNC\...") is
// a network one; a drive path is one when its drive is remote (`driveIsRemote`: the system's
// drive type of its root, a mapped drive of a share included).
DiskKind windowsPathKind(const QString &path, bool driveIsRemote);

// The kind of the disk `path` lies on (a file, or the folder a new file goes into); a path
// that does not exist is looked at through the nearest folder above it that does.
DiskKind diskKindOf(const QString &path);
inline bool liesInSharedFolder(const QString &path)
{
    return diskKindOf(path) == DiskKind::Network;
}

// A company file not opened because it lies in a shared network folder: nothing opened it.
class CompanyInSharedFolder : public DbError
{
public:
    explicit CompanyInSharedFolder(const QString &file);
};
// The words that say why, shared by every refusal of a folder in a network share.
QString sharedFolderReason();
// Throws CompanyInSharedFolder when `file` lies in a shared network folder.
void refuseCompanyInSharedFolder(const QString &file);

} // namespace db::localdisk
