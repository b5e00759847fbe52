/*
 * Decides from a folder's file system type whether SQLite may memory-map database files there.
 */
#include "store/MemoryMap.h"

#include <QStorageInfo>

namespace store {

bool isNetworkFileSystem(const QByteArray& type)
{
    const QByteArray lower = type.toLower();
    // A prefix match, so types such as "nfs4" or "fuse.sshfs" also count as network shares.
    for (const char* network : {"nfs", "cifs", "smb", "fuse", "9p", "afs", "ceph", "gluster"})
        if (lower.startsWith(network))
            return true;
    return false;
}

bool mayMapFilesIn(const QString& folder)
{
    return !isNetworkFileSystem(QStorageInfo(folder).fileSystemType());
}

} // namespace store
