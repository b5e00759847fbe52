#pragma once

#include "xbase/Error.h"
#include "xbase/Header.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace xbase {

// How a table file is opened under shapelib. shapelib reaches files only through the hooks it is
// given; ours open exactly the path asked for (shapelib would guess the letter case of the
// extension), take the exclusive lock when asked, check the header under that lock before shapelib
// reads a byte of it, record every failed read or write, and on closing make the file durable,
// or put it back as it was when the appends are abandoned.
struct OpenRequest {
    QString path;
    bool write = false;
    bool exclusive = false;
};

// What the hooks keep for one open table file.
struct HookFile;

class FileHooks {
public:
    // Opens the file with shapelib through the hooks. Throws Error (Missing, Busy, Unreadable,
    // Damaged) naming the file. The header parsed under the lock is returned in *header.
    static void* open(const OpenRequest& request, Header* header, HookFile** file);

    // Creates an empty table at exactly `path` (shapelib would put its own extension on the name)
    // and answers shapelib's handle, nullptr when the file cannot be made.
    static void* create(const QString& path, const QByteArray& codePage);

    // Whether a read or write of the file failed since it was opened, and the system's words.
    static bool failed(const HookFile* file, QString* reason);
    // Closing: the next close of the file truncates it back to its size at opening and rewrites its
    // original header, so that rows appended since leave no trace.
    static void restoreOnClose(HookFile* file);
    // Closing: the next close of the file cuts it to its first `records` records (header count,
    // end-of-file mark), whatever was appended before it was opened.
    static void truncateOnClose(HookFile* file, qint64 records);
    // After the close: true when the file was made durable (or restored) without an error.
    static bool closedCleanly(const HookFile* file);
    static void release(HookFile* file);

    // For tests that make the disk fail: called before every write, flush, sync and truncation of a
    // table file opened for writing (step "write", "flush", "sync", "truncate") and once after its
    // final sync ("synced"); an answer other than 0 makes that step fail with that errno ("synced"
    // cannot fail). Empty: nothing fails. For this thread only.
    using FaultInjector = std::function<int(const char* step)>;
    static void setFaultInjector(FaultInjector injector);
};

} // namespace xbase
