/*
 * Helpers behind the LegacyFolder tests, all working on paths relative to the fixture's temporary
 * folder: write stores a table with ParadoxWriter, read passes it through ParadoxDirectory and
 * collects header, rows and error, and bytes and overwrite let a test read or replace a file's raw
 * content to damage it.
 */
#include "LegacyFixture.h"

#include <QFile>
#include <QFileInfo>

void LegacyFolder::write(const QString& relative, const QList<legacy::Field>& fields,
                         const QList<QList<legacy::Value>>& rows, const QString& password, int codePage)
{
    // Parent folders are made first, so paths such as Kas1/CZLONKOWIE.DB can be written.
    QDir().mkpath(QFileInfo(path(relative)).path());
    legacy::ParadoxWriter::Options o;
    o.password = password;
    o.codePage = codePage;
    QString error;
    ASSERT_TRUE(legacy::ParadoxWriter(o).write(path(relative), fields, rows, &error)) << error.toStdString();
}

LegacyFolder::Table LegacyFolder::read(const QString& relative) const
{
    Table t;
    const legacy::ParadoxDirectory source(dir.path());
    // The reader's returned text becomes the error, and the tests treat an empty one as success;
    // the callbacks keep the header and append each row.
    t.error = source.read(
        relative, [&](const legacy::TableHeader& h) { t.header = h; },
        [&](const QList<legacy::Value>& row) { t.rows.append(row); });
    return t;
}

QByteArray LegacyFolder::bytes(const QString& relative) const
{
    QFile f(path(relative));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void LegacyFolder::overwrite(const QString& relative, const QByteArray& content) const
{
    QFile f(path(relative));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}
