// Files that are not sound tables of the previous program: each is refused with a message that
// names the table, and none crashes or stops the reader.
#include "LegacyFixture.h"

#include "hr/PxCrypt.h"
#include "legacy/Password.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

using legacy::Field;
using legacy::FieldType;
using legacy::Value;

namespace {

// Three fields, one of them a memo, so a damaged table also has a memo file that a case can cut
// short or leave out.
QList<Field> someFields()
{
    return {{QStringLiteral("Identyfikator"), FieldType::AutoInc, 0},
            {QStringLiteral("Nazwisko"), FieldType::String, 40},
            {QStringLiteral("Mem1"), FieldType::Memo, 0}};
}

// Rows are numbered from 1 and each text carries its row number, so every row differs from the
// others.
QList<QList<Value>> someRows(int n)
{
    QList<QList<Value>> rows;
    for (int i = 1; i <= n; ++i)
        rows.append({qint64(i), QStringLiteral("Łęcki %1").arg(i),
                     QStringLiteral("Notatka nr %1, dłuższa niż część w rekordzie").arg(i)});
    return rows;
}

// Stores v little-endian as 16 bits at byte at; for example v = 0x7FFF puts 0xFF at at and 0x7F at
// at + 1.
void put16(QByteArray& b, int at, int v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

} // namespace

TEST_F(LegacyFolder, HostileTablesAreRefusedWithTheirName)
{
    // A folder outside the working directory that the link cases point into; it holds one empty
    // OBCA.DB.
    QTemporaryDir outside;
    {
        QFile f(outside.filePath(QStringLiteral("OBCA.DB")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A sound plain table and a sound protected one, 300 rows each; every damaged copy below
    // starts from the bytes of one of them.
    write(QStringLiteral("wzor.db"), someFields(), someRows(300), QString());
    write(QStringLiteral("chroniona.db"), someFields(), someRows(300), legacy::sessionPasswordForTests());
    const QByteArray sound = bytes(QStringLiteral("wzor.db"));
    const QByteArray soundMemo = bytes(QStringLiteral("wzor.MB"));
    const QByteArray soundProtected = bytes(QStringLiteral("chroniona.db"));
    // The header size is the little-endian value in bytes 2 and 3, the same place put16 overwrites
    // for the header cases; the first block starts at this offset.
    const int headerSize = quint8(sound[2]) | quint8(sound[3]) << 8;

    struct Case
    {
        const char* name;
        QString table; // the path read
        std::function<void()> make;
    };
    // Returns a setup step that writes content under name and, when memo is not null, writes memo
    // as the .MB file of the same name; the default memo is null, so the "memo file missing" case
    // writes the table alone.
    auto withBytes = [this](const QString& name, QByteArray content, const QByteArray& memo = {}) {
        return [this, name, content, memo] {
            overwrite(name, content);
            if (!memo.isNull())
                overwrite(name.left(name.size() - 3) + QStringLiteral(".MB"), memo);
        };
    };
    QByteArray wrongHeaderSize = sound;
    put16(wrongHeaderSize, 2, 0x7FFF);
    QByteArray smallHeaderSize = sound;
    put16(smallHeaderSize, 2, 0x20);
    QByteArray wrongRecordSize = sound;
    put16(wrongRecordSize, 0, 7);
    QByteArray moreRecords = sound;
    // Byte 6 is raised by one, which the case list below uses as a record count higher than the
    // blocks hold.
    moreRecords[6] = char(quint8(moreRecords[6]) + 1);
    QByteArray loopingChain = sound;
    put16(loopingChain, headerSize, 1); // the first block's next block is itself
    QByteArray loopingProtected = soundProtected;
    for (int i = 0; i < 256; ++i) // the first block's first scrambled chunk, which holds its header
        loopingProtected[headerSize + i] = char(quint8(loopingProtected[headerSize + i]) ^ 0x5A);
    // A protected table whose second block leads back to the first: unscrambled, changed, scrambled
    // again as the previous program would have.
    QByteArray loopingProtectedChain = soundProtected;
    {
        // Header byte 5 times 1024 gives the block size; the second block begins one block after
        // the header.
        const int blockSize = quint8(soundProtected[5]) * 1024;
        auto* second = reinterpret_cast<unsigned char*>(loopingProtectedChain.data() + headerSize + blockSize);
        const quint32 key = legacy::passwordChecksum(legacy::sessionPasswordForTests());
        // The second block is unscrambled in place with the key from the password checksum, its
        // first two bytes set to 1, the link to the first block as in loopingChain, and scrambled
        // again, so only the chain is wrong.
        px_decrypt_db_block(second, second, key, unsigned(blockSize), 2);
        second[0] = 1;
        second[1] = 0;
        px_encrypt_db_block(second, second, key, unsigned(blockSize), 2);
    }
    QByteArray memoOutside = soundMemo.left(4096); // every memo points past the end of this file

    // Each case names the path to read and a step that builds it there; "missing" and "the parent
    // folder" build nothing, so the reader must refuse a path that does not exist or that leaves
    // the folder.
    const Case cases[] = {
        {"missing", QStringLiteral("brak.db"), [] {}},
        {"empty", QStringLiteral("pusta.db"), withBytes(QStringLiteral("pusta.db"), QByteArray())},
        {"text, not a table", QStringLiteral("tekst.db"),
         withBytes(QStringLiteral("tekst.db"), QByteArray("To nie jest tabela Paradox.\n").repeated(200))},
        {"truncated to its header", QStringLiteral("obcieta.db"),
         withBytes(QStringLiteral("obcieta.db"), sound.left(headerSize + 100))},
        {"truncated in the header", QStringLiteral("obcieta2.db"), withBytes(QStringLiteral("obcieta2.db"), sound.left(300))},
        {"header size past the file", QStringLiteral("naglowek.db"), withBytes(QStringLiteral("naglowek.db"), wrongHeaderSize)},
        {"header size too small", QStringLiteral("naglowek2.db"), withBytes(QStringLiteral("naglowek2.db"), smallHeaderSize)},
        {"record size unlike the fields", QStringLiteral("rekord.db"), withBytes(QStringLiteral("rekord.db"), wrongRecordSize)},
        {"more records than blocks hold", QStringLiteral("liczba.db"), withBytes(QStringLiteral("liczba.db"), moreRecords)},
        {"block chain in a loop", QStringLiteral("petla.db"), withBytes(QStringLiteral("petla.db"), loopingChain)},
        {"protected table with a damaged block", QStringLiteral("zepsuta.db"),
         withBytes(QStringLiteral("zepsuta.db"), loopingProtected)},
        {"protected table whose block chain loops", QStringLiteral("petla2.db"),
         withBytes(QStringLiteral("petla2.db"), loopingProtectedChain)},
        {"memo file missing", QStringLiteral("bezmemo.db"), withBytes(QStringLiteral("bezmemo.db"), sound)},
        {"memo pointing past its file", QStringLiteral("krotkiememo.db"),
         withBytes(QStringLiteral("krotkiememo.db"), sound, memoOutside)},
        {"link out of the folder", QStringLiteral("obca.db"),
         [&] { ASSERT_EQ(::symlink(QFile::encodeName(outside.filePath(QStringLiteral("OBCA.DB"))).constData(),
                                   QFile::encodeName(path(QStringLiteral("obca.db"))).constData()), 0); }},
        {"folder linked out of the folder", QStringLiteral("Kas9/OBCA.DB"),
         [&] { ASSERT_EQ(::symlink(QFile::encodeName(outside.path()).constData(),
                                   QFile::encodeName(path(QStringLiteral("Kas9"))).constData()), 0); }},
        {"a FIFO", QStringLiteral("fifo.db"),
         [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo.db"))).constData(), 0600), 0); }},
        {"a folder", QStringLiteral("folder.db"), [&] { ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.db"))); }},
        {"the parent folder", QStringLiteral("../x.db"), [] {}},
    };
    // For every case the error must be non-empty, name the last part of the path in any letter
    // case and end with "!!!"; cases with "loop" in their name must also mention the block chain.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        const Table t = read(c.table);
        EXPECT_FALSE(t.error.isEmpty());
        const QString name = c.table.section(QLatin1Char('/'), -1);
        EXPECT_TRUE(t.error.contains(name, Qt::CaseInsensitive)) << t.error.toStdString();
        EXPECT_TRUE(t.error.endsWith(QStringLiteral("!!!"))) << t.error.toStdString();
        if (QByteArray(c.name).contains("loop")) {
            EXPECT_TRUE(t.error.contains(QStringLiteral("łańcuch bloków"))) << t.error.toStdString();
        }
    }
    // Kas9, a link to a folder outside, must not be counted as a fund folder.
    EXPECT_FALSE(legacy::ParadoxDirectory(dir.path()).hasFolder(QStringLiteral("Kas9")));

    // A sound table through a link inside the folder reads as usual.
    write(QStringLiteral("bezmemo2.db"), someFields().mid(0, 2), [] {
        // The table has only the first two fields, so each row drops its memo value and no memo
        // file is needed.
        QList<QList<Value>> rows = someRows(300);
        for (QList<Value>& r : rows)
            r.removeLast();
        return rows;
    }());
    // The link's target is a relative name, so it resolves inside the folder, unlike the links to
    // the outside folder above.
    ASSERT_EQ(::symlink("bezmemo2.db", QFile::encodeName(path(QStringLiteral("link.db"))).constData()), 0);
    const Table linked = read(QStringLiteral("link.db"));
    EXPECT_TRUE(linked.error.isEmpty()) << linked.error.toStdString();
    EXPECT_EQ(linked.rows.size(), 300);
}
