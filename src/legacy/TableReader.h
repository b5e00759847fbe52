#pragma once

#include "legacy/Source.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>

namespace legacy {

// Reads one Paradox table of the previous program from its bytes (and those of its memo file). The
// header is checked first; pxlib then reads the blocks in a child process under a time limit, since
// a damaged table can make it loop or crash, and streams the records back in a compact binary
// form that is checked again as it arrives. Never throws.
class TableReader
{
public:
    struct Options
    {
        QString password;                      // the session password protected tables must carry
        std::chrono::milliseconds timeLimit{0}; // 0: scaled to the size of the files
        bool inProcess = false;                 // read without a child process (for the fuzzer)
    };

    explicit TableReader(Options options);

    // The time a table of that many bytes (table and memo file together) is given.
    static std::chrono::milliseconds timeLimitFor(qint64 bytes);

    // shownName names the table in messages ("Kas1/WPLATY.DB"). Returns an empty string on success,
    // otherwise the reason in Polish, naming the table.
    QString read(const QString& shownName, QByteArray table, QByteArray memo,
                 const std::function<void(const TableHeader&)>& onHeader,
                 const std::function<void(const QList<Value>&)>& onRow) const;

private:
    Options m_options;
};

} // namespace legacy
