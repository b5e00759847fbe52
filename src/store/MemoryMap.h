#pragma once

#include <QByteArray>
#include <QString>

namespace store {

// How much of a database file SQLite may read through a memory map: address space only, the
// system shares the pages with its file cache.
inline constexpr qint64 MappedBytes = qint64(1) << 30;

// Whether a file system type, as the system names it (QStorageInfo), is that of a network share.
bool isNetworkFileSystem(const QByteArray& type);

// Whether database files in the folder may be read through a memory map: only on a disk of this
// machine. A mapped page that cannot be read, from a share that drops, stops the program with a bus
// error where a read call would give a storage error to tell the clerk.
bool mayMapFilesIn(const QString& folder);

} // namespace store
