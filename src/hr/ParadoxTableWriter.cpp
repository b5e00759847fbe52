#include "hr/ParadoxTableWriter.h"

#include "hr/Paradox.h"
#include "hr/PxCrypt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace hr {

namespace {

constexpr qsizetype kMemoBlock = 4096;
constexpr int kEncryption1 = 0x25;
constexpr int kEncryption2 = 0x5C;

void recordPxError(pxdoc_t*, int level, const char* message, void* data)
{
    if (level != PX_Warning && data && message)
        *static_cast<QString*>(data) = QString::fromLocal8Bit(message);
}

quint32 le32At(const QByteArray& b, int at)
{
    return quint8(b[at]) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16
           | quint32(quint8(b[at + 3])) << 24;
}

// A protected table is written plain and scrambled afterwards: pxlib's own writer of protected
// tables puts the small memos of one block all in the same slot of the memo file.
bool protect(QByteArray& image, int headerSize, int blockSize, int blocks, quint32 encryption)
{
    if (headerSize < kEncryption2 + 4 || le32At(image, kEncryption1) != 0xFF00FF00u)
        return false;
    for (int i = 0; i < 4; ++i)
        image[kEncryption2 + i] = char((encryption >> (8 * i)) & 0xFF);
    auto* data = reinterpret_cast<unsigned char*>(image.data());
    for (int block = 0; block < blocks; ++block) {
        unsigned char* at = data + headerSize + qsizetype(block) * blockSize;
        px_encrypt_db_block(at, at, encryption, unsigned(blockSize), unsigned(block + 1));
    }
    return true;
}

// pxlib ends the memo file where the last memo ends, and leaves it plain for a protected table;
// the format wants whole blocks, and the previous program scrambles them like the table's.
bool finishMemoFile(const QString& temporary, const QString& path, quint32 encryption, QString* error)
{
    QFile memo(temporary);
    QByteArray bytes;
    if (memo.open(QIODevice::ReadOnly))
        bytes = memo.readAll();
    memo.close();
    QFile::remove(temporary);
    const QString name = QDir::toNativeSeparators(path);
    if (bytes.isEmpty()) {
        *error = QStringLiteral("Nie można zapisać pliku %1 !!!").arg(name);
        return false;
    }
    if (bytes.size() % kMemoBlock != 0)
        bytes.append(QByteArray(kMemoBlock - bytes.size() % kMemoBlock, '\0'));
    if (encryption != 0) {
        auto* data = reinterpret_cast<unsigned char*>(bytes.data());
        for (qsizetype at = 0; at < bytes.size(); at += kMemoBlock)
            px_encrypt_mb_block(data + at, data + at, encryption, kMemoBlock);
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        *error = QStringLiteral("Nie można zapisać pliku %1 (%2) !!!").arg(name, out.errorString());
        return false;
    }
    return true;
}

} // namespace

QString ParadoxTableWriter::memoPathOf(const QString& path)
{
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + QLatin1String(".MB"));
}

bool ParadoxTableWriter::write(const QString& path, const QList<Field>& fields, qsizetype rows,
                               const FillRecord& fill, const Options& options, QString* error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    error->clear();
    const QString name = QDir::toNativeSeparators(path);
    int recordSize = 0;
    bool hasMemo = false;
    for (const Field& f : fields) {
        recordSize += f.length;
        hasMemo = hasMemo || f.type == pxfMemoBLOb || f.type == pxfFmtMemoBLOb;
    }

    QString pxError;
    pxdoc_t* doc = PX_new3(recordPxError, nullptr, nullptr, nullptr, &pxError);
    if (!doc) {
        *error = QStringLiteral("Nie można utworzyć pliku %1 !!!").arg(name);
        return false;
    }
    // pxlib re-reads the header of every data block on each append; over a memory stream that costs
    // little, over a file it is millions of system calls.
    const qsizetype capacity = 64 * 1024 + (rows + 1) * qsizetype(recordSize) * 2;
    QByteArray image(capacity, '\0');
    FILE* stream = fmemopen(image.data(), size_t(image.size()), "w+b");
    if (!stream) {
        PX_delete(doc);
        *error = QStringLiteral("Nie można utworzyć pliku %1 (brak pamięci) !!!").arg(name);
        return false;
    }

    // pxlib keeps the field array until the document is deleted and frees the names with its own
    // allocator, so both are made with it.
    auto* pxFields = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * size_t(fields.size()), "fields"));
    for (qsizetype i = 0; i < fields.size(); ++i) {
        pxFields[i].px_fname = PX_strdup(doc, fields[i].name.constData());
        pxFields[i].px_ftype = char(fields[i].type);
        pxFields[i].px_flen = fields[i].length;
        pxFields[i].px_fdc = 0;
    }

    const QString memoPath = memoPathOf(path);
    const QString memoTemporary = memoPath + QLatin1String(".tmp");
    const QByteArray tableName = QFileInfo(path).completeBaseName().toLatin1();
    // pxlib takes every numeric header value as a float; a code page number (1250) is exact there.
    // No amount is ever passed this way: money goes into the records as 8-byte doubles.
    bool ok = PX_create_fp(doc, pxFields, int(fields.size()), stream, pxfFileTypNonIndexDB) == 0
              && PX_set_parameter(doc, "tablename", tableName.constData()) == 0
              && PX_set_value(doc, "codepage", float(options.codePage)) == 0;
    if (ok && hasMemo) {
        QFile::remove(memoTemporary);
        ok = PX_set_blob_file(doc, QFile::encodeName(memoTemporary).constData()) == 0;
    }

    // Records are composed here and appended: PX_insert_record looks for a free slot from the start
    // of the table on every call.
    const PutMemo putMemo = [doc](char* at, int length, const QByteArray& body) {
        return PX_put_data_blob(doc, at, length, const_cast<char*>(body.constData()), int(body.size())) >= 0;
    };
    bool refused = false;
    QByteArray record(recordSize, '\0');
    for (qsizetype row = 0; ok && row < rows; ++row) {
        record.fill('\0');
        refused = !fill(row, record.data(), putMemo);
        ok = !refused && PX_put_record(doc, record.data()) >= 0;
    }

    const pxhead_t* head = doc->px_head;
    const int headerSize = ok ? head->px_headersize : 0;
    const int blockSize = ok ? head->px_maxtablesize * 1024 : 0;
    const int blocks = ok ? head->px_fileblocks : 0;
    const qsizetype length = qsizetype(headerSize) + qsizetype(blocks) * blockSize;
    PX_close(doc);
    PX_delete(doc);
    ok = std::fclose(stream) == 0 && ok && length <= image.size();
    if (ok && options.encryption != 0 && !protect(image, headerSize, blockSize, blocks, options.encryption)) {
        ok = false;
        pxError = QStringLiteral("nie można zabezpieczyć tabeli hasłem");
    }
    if (!ok) {
        QFile::remove(memoTemporary);
        if (!refused)
            *error = QStringLiteral("Nie można zapisać pliku %1%2 !!!")
                         .arg(name, pxError.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(pxError));
        return false;
    }
    if (hasMemo && !finishMemoFile(memoTemporary, memoPath, options.encryption, error))
        return false;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(image.constData(), length) != length || !file.commit()) {
        *error = QStringLiteral("Nie można zapisać pliku %1 (%2) !!!").arg(name, file.errorString());
        return false;
    }
    return true;
}

} // namespace hr
