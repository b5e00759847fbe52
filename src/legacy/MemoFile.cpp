/*
 * Holds a table's .MB memo file and returns one memo body from the 10-byte pointer at the end of a
 * memo field. For a protected table, the constructor unscrambles the bytes unless the file already
 * starts like a plain header. body follows the pointer to one of three places: the record itself,
 * a block holding one memo, or a slot in a block shared by small memos. It checks every offset and
 * length against the file before copying.
 */
#include "legacy/MemoFile.h"

#include "hr/PxCrypt.h"

namespace legacy {

namespace {

constexpr qsizetype kBlock = 4096;
constexpr int kPointer = 10;
constexpr quint8 kHeaderBlock = 0;
constexpr quint8 kSingleBlob = 2;
constexpr quint8 kSubBlocks = 3;
constexpr int kSubTable = 12; // the table of small blobs starts here in a block of type 3
constexpr int kSubEntry = 5;

quint32 le32(const char* p)
{
    return quint8(p[0]) | quint32(quint8(p[1])) << 8 | quint32(quint8(p[2])) << 16 | quint32(quint8(p[3])) << 24;
}
quint32 le16(const char* p) { return quint8(p[0]) | quint32(quint8(p[1])) << 8; }

// A plain memo file starts with its header block: type 0, one block long.
bool looksPlain(const QByteArray& b)
{
    return b.size() >= 3 && quint8(b[0]) == kHeaderBlock && le16(b.constData() + 1) == 1;
}

} // namespace

MemoFile::MemoFile(QByteArray bytes, quint32 encryption)
    : m_bytes(std::move(bytes))
{
    if (encryption == 0 || looksPlain(m_bytes))
        return;
    // Only whole 4096-byte blocks are unscrambled; a trailing partial block stays as it was read.
    const qsizetype whole = m_bytes.size() - m_bytes.size() % kBlock;
    auto* data = reinterpret_cast<unsigned char*>(m_bytes.data());
    for (qsizetype at = 0; at < whole; at += kBlock)
        px_decrypt_mb_block(data + at, data + at, encryption, kBlock);
}

std::variant<QByteArray, QString> MemoFile::body(const char* field, int length) const
{
    const int leader = length - kPointer;
    if (leader < 0)
        return QStringLiteral("pole notatki jest za krótkie");
    const char* pointer = field + leader;
    // Both fields are little-endian.
    const quint32 offset = le32(pointer);
    const quint32 size = le32(pointer + 4);
    if (size == 0)
        return QByteArray();
    if (offset == 0) {
        // Short enough to live in the record itself.
        if (size > quint32(leader))
            return QStringLiteral("notatka nie mieści się w rekordzie, a nie wskazuje pliku .MB");
        return QByteArray(field, qsizetype(size));
    }
    if (m_bytes.isEmpty())
        return QStringLiteral("brak pliku notatek .MB");

    // The offset's low byte picks the slot and the rest gives the block's start. Offset 0x2003
    // means the block at 8192, slot 3. Slot 0xFF means a block that holds a single memo, and block
    // 0 is the header.
    const qsizetype block = qsizetype(offset & ~quint32(0xFF));
    const int index = int(offset & 0xFF);
    if (block % kBlock != 0 || block == 0 || block + kBlock > m_bytes.size())
        return QStringLiteral("notatka wskazuje poza plik .MB");
    const char* b = m_bytes.constData() + block;
    const auto fits = [&](qsizetype from, qsizetype n) { return from >= 0 && n >= 0 && from + n <= m_bytes.size(); };

    if (index == 0xFF) {
        if (quint8(b[0]) != kSingleBlob)
            return QStringLiteral("blok notatki w pliku .MB ma zły typ");
        const quint32 stored = le32(b + 3);
        const qsizetype blocks = qsizetype(le16(b + 1));
        // A single memo starts 9 bytes into its block and must fit within the block count stored
        // in bytes 1 and 2.
        if (stored != size || qsizetype(size) + 9 > blocks * kBlock || !fits(block + 9, qsizetype(size)))
            return QStringLiteral("długość notatki nie zgadza się z plikiem .MB");
        return QByteArray(b + 9, qsizetype(size));
    }
    if (quint8(b[0]) != kSubBlocks)
        return QStringLiteral("blok notatki w pliku .MB ma zły typ");
    const char* entry = b + kSubTable + index * kSubEntry;
    if (kSubTable + (index + 1) * kSubEntry > kBlock)
        return QStringLiteral("notatka wskazuje poza blok pliku .MB");
    // A slot holds the start in 16-byte units, the number of units used, and at byte 4 the length
    // used in the last unit. The slot bytes 5, 2, _, _, 7 give start 80 and length 16 + 7 = 23.
    const qsizetype start = qsizetype(quint8(entry[0])) * 16;
    const int sixteens = quint8(entry[1]);
    const qsizetype stored = qsizetype(sixteens - 1) * 16 + quint8(entry[4]);
    if (sixteens == 0 || stored != qsizetype(size) || start < kSubTable || start + stored > kBlock)
        return QStringLiteral("długość notatki nie zgadza się z plikiem .MB");
    return QByteArray(b + start, stored);
}

} // namespace legacy
