#pragma once

#include "legacy/Source.h"
#include "legacy/TableReader.h"

namespace legacy {

// A working directory of the previous program on disk. Names are found whatever their letter case;
// a table that is a special file (a FIFO, a device) or a link leading out of the folder is refused
// before anything opens it, and every table is read by TableReader, protected ones with the
// session password.
class ParadoxDirectory : public Source
{
public:
    explicit ParadoxDirectory(const QString& folder, TableReader::Options options = defaultOptions());

    static TableReader::Options defaultOptions();

    QStringList tables(const QString& folder) const override;
    bool hasFolder(const QString& folder) const override;
    QString read(const QString& path, const std::function<void(const TableHeader&)>& onHeader,
                 const std::function<void(const QList<Value>&)>& onRow) const override;

    // The path on disk of a relative path, each part found whatever its letter case; empty when a
    // part does not exist.
    QString locate(const QString& path) const;

private:
    QString m_root;
    TableReader m_reader;
};

} // namespace legacy
