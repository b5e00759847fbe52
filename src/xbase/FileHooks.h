#pragma once

#include "xbase/Error.h"
#include "xbase/Header.h"

#include <QByteArray>
#include <QString>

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

    // Whether a read or write of the file failed since it was opened, and the system's words.
    static bool failed(const HookFile* file, QString* reason);
    // Closing: the next close of the file truncates it back to its size at opening and rewrites its
    // original header, so that rows appended since leave no trace.
    static void restoreOnClose(HookFile* file);
    // After the close: true when the file was made durable (or restored) without an error.
    static bool closedCleanly(const HookFile* file);
    static void release(HookFile* file);
};

} // namespace xbase
