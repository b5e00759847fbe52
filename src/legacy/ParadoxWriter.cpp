#include "legacy/ParadoxWriter.h"

#include "hr/CodePage.h"
#include "hr/Paradox.h"
#include "legacy/FieldValues.h"
#include "legacy/PxCrypt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <cstring>

namespace legacy {

namespace {

constexpr int kMemoPointer = 10;
constexpr int kDefaultMemoLeader = 10;
constexpr qsizetype kMemoBlock = 4096;

struct Column
{
    int pxType = 0;
    int length = 0;
};

std::optional<Column> columnOf(const Field& f)
{
    switch (f.type) {
    case FieldType::AutoInc: return Column{pxfAutoInc, 4};
    case FieldType::Integer: return Column{pxfLong, 4};
    case FieldType::Smallint: return Column{pxfShort, 2};
    case FieldType::String:
        if (f.width < 1 || f.width > 255)
            return std::nullopt;
        return Column{pxfAlpha, f.width};
    case FieldType::Money: return Column{pxfCurrency, 8};
    case FieldType::Float: return Column{pxfNumber, 8};
    case FieldType::Date: return Column{pxfDate, 4};
    case FieldType::Boolean: return Column{pxfLogical, 1};
    case FieldType::Memo: {
        const int leader = f.width > 0 ? f.width : kDefaultMemoLeader;
        if (leader > 240)
            return std::nullopt;
        return Column{pxfMemoBLOb, leader + kMemoPointer};
    }
    case FieldType::Other: return std::nullopt;
    }
    return std::nullopt;
}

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

QString memoPathOf(const QString& path)
{
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + QLatin1String(".MB"));
}

} // namespace

ParadoxWriter::ParadoxWriter() = default;

ParadoxWriter::ParadoxWriter(Options options)
    : m_options(std::move(options))
{
}

bool ParadoxWriter::write(const QString& path, const QList<Field>& fields, const QList<QList<Value>>& rows,
                          QString* error) const
{
    const QString name = QDir::toNativeSeparators(path);
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };

    const hr::CodePage codePage(m_options.codePage);
    if (!codePage.isValid())
        return fail(QStringLiteral("Nieznana strona kodowa %1 dla tabeli %2 !!!").arg(m_options.codePage).arg(name));
    if (fields.isEmpty() || fields.size() > 255)
        return fail(QStringLiteral("Tabela %1 musi mieć od 1 do 255 pól !!!").arg(name));

    QList<Column> columns;
    int recordSize = 0;
    bool hasMemo = false;
    for (const Field& f : fields) {
        const std::optional<Column> c = columnOf(f);
        if (!c || f.name.isEmpty() || f.name.toLatin1().size() > 25)
            return fail(QStringLiteral("Pole %1 tabeli %2 ma typ lub długość, których tabela Paradox nie zna !!!")
                            .arg(f.name, name));
        columns.append(*c);
        recordSize += c->length;
        hasMemo = hasMemo || f.type == FieldType::Memo;
    }
    if (recordSize > 4000)
        return fail(QStringLiteral("Rekord tabeli %1 jest za długi (%2 B) !!!").arg(name).arg(recordSize));

    // Every text in the code page and checked against its field before pxlib sees it: pxlib writes
    // past the record when a value is longer than its field.
    QList<QList<QByteArray>> texts;
    texts.reserve(rows.size());
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (rows[row].size() != fields.size())
            return fail(QStringLiteral("Wiersz %1 tabeli %2 ma %3 wartości zamiast %4 !!!")
                            .arg(row + 1).arg(name).arg(rows[row].size()).arg(fields.size()));
        QList<QByteArray> encoded(fields.size());
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const QString* text = std::get_if<QString>(&rows[row][i]);
            if (!text)
                continue;
            const std::optional<QByteArray> b = codePage.encode(*text);
            if (!b)
                return fail(QStringLiteral("Pole %1 w wierszu %2 zawiera znak spoza strony kodowej %3 (%4) !!!")
                                .arg(fields[i].name).arg(row + 1).arg(m_options.codePage).arg(name));
            if (b->contains('\0'))
                return fail(QStringLiteral("Pole %1 w wierszu %2 zawiera znak NUL (%3) !!!")
                                .arg(fields[i].name).arg(row + 1).arg(name));
            if (fields[i].type == FieldType::String && b->size() > columns[i].length)
                return fail(QStringLiteral("Pole %1 w wierszu %2 jest dłuższe niż %3 znaków (%4) !!!")
                                .arg(fields[i].name).arg(row + 1).arg(columns[i].length).arg(name));
            encoded[i] = *b;
        }
        texts.append(std::move(encoded));
    }

    QString pxError;
    pxdoc_t* doc = PX_new3(recordPxError, nullptr, nullptr, nullptr, &pxError);
    if (!doc)
        return fail(QStringLiteral("Nie można utworzyć tabeli %1 !!!").arg(name));
    // pxlib re-reads the header of every data block on each append; over a memory stream that costs
    // little, over a file it is millions of system calls.
    const qsizetype capacity = 64 * 1024 + (rows.size() + 1) * qsizetype(recordSize) * 2;
    QByteArray image(capacity, '\0');
    FILE* stream = fmemopen(image.data(), size_t(image.size()), "w+b");
    if (!stream) {
        PX_delete(doc);
        return fail(QStringLiteral("Nie można utworzyć tabeli %1 (brak pamięci) !!!").arg(name));
    }

    // pxlib keeps the field array until the document is deleted and frees the names with its own
    // allocator, so both are made with it.
    auto* pxFields = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * size_t(fields.size()), "fields"));
    for (qsizetype i = 0; i < fields.size(); ++i) {
        pxFields[i].px_fname = PX_strdup(doc, fields[i].name.toLatin1().constData());
        pxFields[i].px_ftype = char(columns[i].pxType);
        pxFields[i].px_flen = columns[i].length;
        pxFields[i].px_fdc = 0;
    }

    const QString memoPath = memoPathOf(path);
    const QString memoTemporary = memoPath + QLatin1String(".tmp");
    const QByteArray tableName = QFileInfo(path).completeBaseName().toLatin1();
    bool ok = PX_create_fp(doc, pxFields, int(fields.size()), stream, pxfFileTypNonIndexDB) == 0
              && PX_set_parameter(doc, "tablename", tableName.constData()) == 0
              && PX_set_value(doc, "codepage", float(m_options.codePage)) == 0;
    if (ok && hasMemo) {
        QFile::remove(memoTemporary);
        ok = PX_set_blob_file(doc, QFile::encodeName(memoTemporary).constData()) == 0;
    }

    QString refused;
    QByteArray record(recordSize, '\0');
    for (qsizetype row = 0; ok && row < rows.size(); ++row) {
        record.fill('\0');
        int offset = 0;
        for (qsizetype i = 0; ok && i < fields.size(); ++i) {
            char* at = record.data() + offset;
            const Value& value = rows[row][i];
            if (fields[i].type == FieldType::Memo) {
                const QByteArray& body = texts[row][i];
                if (!std::holds_alternative<std::monostate>(value) && !std::holds_alternative<QString>(value))
                    ok = false;
                else if (!body.isEmpty())
                    ok = PX_put_data_blob(doc, at, columns[i].length, const_cast<char*>(body.constData()),
                                          int(body.size())) >= 0;
            } else {
                ok = encodeValue(value, columns[i].pxType, columns[i].length, texts[row][i], at);
            }
            if (!ok && refused.isEmpty())
                refused = QStringLiteral("Wartość pola %1 w wierszu %2 nie pasuje do jego typu (%3) !!!")
                              .arg(fields[i].name).arg(row + 1).arg(name);
            offset += columns[i].length;
        }
        ok = ok && PX_put_record(doc, record.data()) >= 0;
    }

    const pxhead_t* head = doc->px_head;
    const qsizetype length =
        ok ? qsizetype(head->px_headersize) + qsizetype(head->px_fileblocks) * head->px_maxtablesize * 1024 : 0;
    const int headerSize = ok ? head->px_headersize : 0;
    const int blockSize = ok ? head->px_maxtablesize * 1024 : 0;
    const int blocks = ok ? head->px_fileblocks : 0;
    PX_close(doc);
    PX_delete(doc);
    ok = std::fclose(stream) == 0 && ok && length <= image.size();
    if (!ok) {
        QFile::remove(memoTemporary);
        if (!refused.isEmpty())
            return fail(refused);
        return fail(QStringLiteral("Nie można zapisać tabeli %1%2 !!!")
                        .arg(name, pxError.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(pxError)));
    }

    // A protected table is written plain and scrambled here: pxlib's own writer of protected tables
    // puts the small memos of one block all in the same slot of the memo file, and leaves the memo
    // file plain where the previous program scrambles it like the table.
    const quint32 encryption = passwordChecksum(m_options.password);
    if (encryption != 0) {
        constexpr int kEncryption1 = 0x25;
        constexpr int kEncryption2 = 0x5C;
        if (le32At(image, kEncryption1) != 0xFF00FF00u || headerSize < kEncryption2 + 4) {
            QFile::remove(memoTemporary);
            return fail(QStringLiteral("Nie można zabezpieczyć tabeli %1 hasłem !!!").arg(name));
        }
        for (int i = 0; i < 4; ++i)
            image[kEncryption2 + i] = char((encryption >> (8 * i)) & 0xFF);
        auto* data = reinterpret_cast<unsigned char*>(image.data());
        for (int block = 0; block < blocks; ++block) {
            unsigned char* at = data + headerSize + qsizetype(block) * blockSize;
            px_encrypt_db_block(at, at, encryption, unsigned(blockSize), unsigned(block + 1));
        }
    }

    if (hasMemo) {
        QFile memo(memoTemporary);
        QByteArray bytes;
        if (memo.open(QIODevice::ReadOnly))
            bytes = memo.readAll();
        memo.close();
        QFile::remove(memoTemporary);
        if (bytes.isEmpty())
            return fail(QStringLiteral("Nie można zapisać pliku notatek tabeli %1 !!!").arg(name));
        // pxlib ends the file where the last memo ends; the format, and pxlib's own reader, want
        // whole blocks.
        if (bytes.size() % kMemoBlock != 0)
            bytes.append(QByteArray(kMemoBlock - bytes.size() % kMemoBlock, '\0'));
        if (encryption != 0) {
            auto* data = reinterpret_cast<unsigned char*>(bytes.data());
            for (qsizetype at = 0; at < bytes.size(); at += kMemoBlock)
                px_encrypt_mb_block(data + at, data + at, encryption, kMemoBlock);
        }
        QSaveFile out(memoPath);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            return fail(QStringLiteral("Nie można zapisać pliku %1 (%2) !!!")
                            .arg(QDir::toNativeSeparators(memoPath), out.errorString()));
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(image.constData(), length) != length || !file.commit())
        return fail(QStringLiteral("Nie można zapisać tabeli %1 (%2) !!!").arg(name, file.errorString()));
    return true;
}

} // namespace legacy
