/*
 * Keeps tables in memory, keyed by their path, and serves them through the legacy::Source
 * interface. add turns "Name:Type" specs into a header, records the path's folder and replaces any
 * table already at that path. tables, hasFolder and read answer the reader, matching paths and
 * folders without regard to case. read counts every call in reads; for a table whose failure is
 * set it returns that text without calling either callback.
 */
#include "FakeSource.h"

namespace kzp::test {

namespace {

// Only the first character of the type is looked at; a letter outside the list gives Other.
legacy::FieldType typeOf(QChar c)
{
    switch (c.toLatin1()) {
    case 'A': return legacy::FieldType::AutoInc;
    case 'I': return legacy::FieldType::Integer;
    case 'S': return legacy::FieldType::Smallint;
    case 'T': return legacy::FieldType::String;
    case 'M': return legacy::FieldType::Money;
    case 'F': return legacy::FieldType::Float;
    case 'D': return legacy::FieldType::Date;
    case 'B': return legacy::FieldType::Boolean;
    case 'X': return legacy::FieldType::Memo;
    default: return legacy::FieldType::Other;
    }
}

// "Kas3/RATY.DB" gives "Kas3"; "kasy.db", with no slash, gives an empty folder, which is how
// tables of the working directory itself are told apart.
QString folderOf(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

} // namespace

FakeSource::Table& FakeSource::add(const QString& path, const QStringList& fields,
                                   const QList<QList<legacy::Value>>& rows)
{
    Table t;
    // With no slash lastIndexOf is -1, so the whole path becomes the file name.
    t.header.fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    for (const QString& f : fields) {
        const QStringList parts = f.split(QLatin1Char(':'));
        // A spec without ":Type" falls back to "T", so a bare "Name" is a String field; the width
        // is left at 0.
        t.header.fields.append({parts[0], typeOf(parts.value(1, "T").at(0)), 0});
    }
    t.header.codePage = 1250;
    t.rows = rows;
    t.header.recordCount = rows.size();
    // Each non-empty folder is recorded once; top-level tables add no folder.
    if (!folderOf(path).isEmpty() && !hasFolder(folderOf(path)))
        m_folders << folderOf(path);
    // The map's keys compare with case, so without this removal "KASY.DB" would sit beside
    // "kasy.db" instead of replacing it.
    remove(path);
    return m_tables[path] = t;
}

FakeSource::Table* FakeSource::find(const QString& path)
{
    // A linear scan, because lookups ignore case and the map's own find does not.
    for (auto it = m_tables.begin(); it != m_tables.end(); ++it)
        if (it.key().compare(path, Qt::CaseInsensitive) == 0)
            return &it.value();
    return nullptr;
}

void FakeSource::remove(const QString& path)
{
    for (auto it = m_tables.begin(); it != m_tables.end(); ++it)
        if (it.key().compare(path, Qt::CaseInsensitive) == 0) {
            m_tables.erase(it);
            return;
        }
}

QStringList FakeSource::tables(const QString& folder) const
{
    QStringList out;
    for (auto it = m_tables.begin(); it != m_tables.end(); ++it)
        if (folderOf(it.key()).compare(folder, Qt::CaseInsensitive) == 0)
            out << it.value().header.fileName;
    return out;
}

bool FakeSource::hasFolder(const QString& folder) const
{
    return m_folders.contains(folder, Qt::CaseInsensitive);
}

QString FakeSource::read(const QString& path, const std::function<void(const legacy::TableHeader&)>& onHeader,
                         const std::function<void(const QList<legacy::Value>&)>& onRow) const
{
    // reads is mutable so that this const method can still count calls.
    ++reads;
    for (auto it = m_tables.begin(); it != m_tables.end(); ++it)
        if (it.key().compare(path, Qt::CaseInsensitive) == 0) {
            if (!it->failure.isEmpty())
                return it->failure;
            onHeader(it->header);
            for (const auto& row : it->rows)
                onRow(row);
            return QString();
        }
    // An unknown path is refused with a message and neither callback runs.
    return QStringLiteral("Brak tabeli %1.").arg(path);
}

} // namespace kzp::test
