#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace kzp {

// A file written so that a kill or a failing disk leaves either no new file or the whole one: the
// bytes go to a staging file beside the target (stagingPath), are synced to the disk, the staging
// file takes the target's name in one step (an old file of that name is replaced only then) and
// the folder is synced, so the new name survives a power cut too.
class DurableFile {
public:
    // Stages the writing reports, in this order.
    enum Stage : char {
        Writing = 'w',  // the staging file is being written
        Synced = 's',   // its bytes are on the disk, not yet under the target's name
        Renamed = 'r',  // the target holds the new file
    };

    // Where the bytes wait before they get the target's name.
    static QString stagingPath(const QString& target);

    // False with the reason in `error` (a Polish sentence naming the file) when the file could not
    // be written; the staging file is then removed and an old target left as it was.
    static bool write(const QString& target, const QByteArray& data, QString* error,
                      const std::function<void(Stage)>& reached = {});
};

} // namespace kzp
