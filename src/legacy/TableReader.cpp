#include "legacy/TableReader.h"

#include "hr/ChildProcess.h"
#include "hr/CodePage.h"
#include "hr/Paradox.h"
#include "hr/ParadoxLayout.h"
#include "legacy/FieldValues.h"
#include "legacy/MemoFile.h"
#include "legacy/Password.h"

#include <QSet>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <variant>

namespace legacy {

namespace {

// Tables that do not say which code page they use were written in the Windows code page of Poland.
constexpr int kDefaultCodePage = 1250;

// The answer of the reading side: frames of a tag byte and their content, ending in kEnd.
constexpr char kRecord = 'R'; // the record's bytes, then for each memo field a 4-byte length and its body
constexpr char kError = 'E';  // a 4-byte length and the reason, UTF-8
constexpr char kEnd = 'Z';    // a 4-byte count of the records sent

using Sink = std::function<bool(const char*, size_t)>;

void putLength(QByteArray& out, quint32 n) { out.append(reinterpret_cast<const char*>(&n), sizeof n); }
quint32 getLength(const char* p)
{
    quint32 n;
    std::memcpy(&n, p, sizeof n);
    return n;
}

void ignorePxError(pxdoc_t*, int, const char*, void*) {}

// pxlib's memory while it reads one table. pxlib frees parts of a document it failed to open and
// frees them again when the document is deleted: here a second free of a block is ignored, and
// whatever pxlib leaves allocated is freed when the table is done.
class PxMemory
{
public:
    PxMemory() { s_current = this; }
    ~PxMemory()
    {
        for (void* p : m_live)
            std::free(p);
        s_current = nullptr;
    }
    PxMemory(const PxMemory&) = delete;
    PxMemory& operator=(const PxMemory&) = delete;

    static void* allocate(pxdoc_t*, size_t size, const char*)
    {
        void* p = std::malloc(size ? size : 1);
        if (p)
            s_current->m_live.insert(p);
        return p;
    }
    static void* reallocate(pxdoc_t*, void* old, size_t size, const char*)
    {
        if (old && !s_current->m_live.remove(old))
            return nullptr;
        void* p = std::realloc(old, size ? size : 1);
        s_current->m_live.insert(p ? p : old); // a failed realloc leaves the old block allocated
        return p;
    }
    static void release(pxdoc_t*, void* p)
    {
        if (p && s_current->m_live.remove(p))
            std::free(p);
    }

private:
    static inline PxMemory* s_current = nullptr;
    QSet<void*> m_live;
};

QList<int> memoFields(const hr::ParadoxLayout& layout)
{
    QList<int> memos;
    for (int i = 0; i < layout.fields.size(); ++i)
        if (fieldType(layout.fields[i].type) == FieldType::Memo)
            memos.append(i);
    return memos;
}

// The reading side: pxlib opens the checked bytes (never the path, which could have changed since
// the check) and unscrambles the blocks of a protected table; the chain of blocks is walked here,
// one pass over the file, each block at most once.
bool sendTable(const Sink& sink, QByteArray& table, const MemoFile& memo, const hr::ParadoxLayout& layout)
{
    QByteArray out;
    auto flush = [&] {
        const bool ok = sink(out.constData(), size_t(out.size()));
        out.clear();
        return ok;
    };
    auto fail = [&](const QString& reason) {
        out.clear();
        out.append(kError);
        const QByteArray text = reason.toUtf8();
        putLength(out, quint32(text.size()));
        out.append(text);
        flush();
        return true; // the reason is the answer
    };

    FILE* stream = fmemopen(table.data(), size_t(table.size()), "rb");
    if (!stream)
        return false;
    const PxMemory memory;
    pxdoc_t* doc = PX_new2(ignorePxError, PxMemory::allocate, PxMemory::reallocate, PxMemory::release);
    if (!doc || PX_open_fp(doc, stream) < 0) {
        std::fclose(stream);
        return fail(QStringLiteral("biblioteka Paradox nie potrafi otworzyć tabeli"));
    }
    struct Closer
    {
        pxdoc_t* doc;
        FILE* stream;
        ~Closer()
        {
            PX_close(doc);
            PX_delete(doc);
            std::fclose(stream);
        }
    } closer{doc, stream};

    bool sameFields = PX_get_num_fields(doc) == layout.fields.size() && PX_get_recordsize(doc) == layout.recordSize;
    for (int i = 0; sameFields && i < layout.fields.size(); ++i) {
        const pxfield_t* f = PX_get_field(doc, i);
        sameFields = f && f->px_ftype == layout.fields[i].type && f->px_flen == layout.fields[i].length;
    }
    if (!sameFields)
        return fail(QStringLiteral("biblioteka Paradox widzi inne pola niż nagłówek"));

    const QList<int> memos = memoFields(layout);
    const int perBlock = (layout.blockSize - 6) / layout.recordSize;
    QByteArray block(layout.blockSize, '\0');
    QList<bool> visited(layout.fileBlocks + 1, false);
    qint64 sent = 0;
    for (int number = layout.firstBlock; number != 0;) {
        if (number < 0 || number > layout.fileBlocks || visited[number])
            return fail(QStringLiteral("łańcuch bloków danych jest uszkodzony"));
        visited[number] = true;
        const long at = long(layout.headerSize) + long(number - 1) * layout.blockSize;
        if (doc->seek(doc, doc->px_stream, at, SEEK_SET) < 0
            || doc->read(doc, doc->px_stream, size_t(layout.blockSize), block.data()) != size_t(layout.blockSize))
            return fail(QStringLiteral("nie można odczytać bloku danych nr %1").arg(number));
        const int next = quint8(block[0]) | quint8(block[1]) << 8;
        const int lastOffset = qint16(quint16(quint8(block[4]) | quint8(block[5]) << 8));
        if (lastOffset % layout.recordSize != 0 || lastOffset / layout.recordSize + 1 < 0
            || lastOffset / layout.recordSize + 1 > perBlock)
            return fail(QStringLiteral("blok danych nr %1 jest uszkodzony").arg(number));
        const int inBlock = lastOffset / layout.recordSize + 1;
        if (sent + inBlock > layout.recordCount)
            return fail(QStringLiteral("bloki danych zawierają więcej rekordów, niż podaje nagłówek (%1)")
                            .arg(layout.recordCount));
        for (int r = 0; r < inBlock; ++r) {
            const char* record = block.constData() + 6 + qsizetype(r) * layout.recordSize;
            out.append(kRecord);
            out.append(record, layout.recordSize);
            for (int m : memos) {
                const hr::ParadoxLayout::Field& f = layout.fields[m];
                auto body = memo.body(record + f.offset, f.length);
                if (auto* why = std::get_if<QString>(&body))
                    return fail(QStringLiteral("pole %1 w rekordzie %2: %3")
                                    .arg(QString::fromLatin1(f.name)).arg(sent + r + 1).arg(*why));
                const QByteArray& bytes = std::get<QByteArray>(body);
                putLength(out, quint32(bytes.size()));
                out.append(bytes);
            }
            if (out.size() >= 65536 && !flush())
                return false;
        }
        sent += inBlock;
        number = next;
    }
    if (sent != layout.recordCount)
        return fail(QStringLiteral("bloki danych zawierają %1 rekordów, a nagłówek podaje %2").arg(sent).arg(layout.recordCount));
    out.append(kEnd);
    putLength(out, quint32(sent));
    return flush();
}

// The receiving side: takes the answer as it arrives, checks every frame against the layout and
// hands each row on decoded.
class Receiver
{
public:
    Receiver(const hr::ParadoxLayout& layout, const hr::CodePage& codePage,
             const std::function<void(const QList<Value>&)>& onRow)
        : m_layout(layout), m_codePage(codePage), m_memos(memoFields(layout)), m_onRow(onRow)
    {
    }

    // False once the answer is malformed: nothing more is taken.
    bool take(const char* data, qsizetype size)
    {
        if (m_done || !m_failure.isEmpty())
            return false;
        m_pending.append(data, size);
        qsizetype at = 0;
        while (at < m_pending.size()) {
            const qsizetype used = frame(m_pending.constData() + at, m_pending.size() - at);
            if (used < 0)
                return false;
            if (used == 0)
                break;
            at += used;
        }
        m_pending.remove(0, at);
        return true;
    }

    // Empty when the whole table arrived.
    QString outcome() const
    {
        if (!m_failure.isEmpty())
            return m_failure;
        if (!m_done || !m_pending.isEmpty())
            return QStringLiteral("biblioteka Paradox nie potrafi odczytać tabeli");
        return {};
    }

private:
    // Bytes used by the frame at p, 0 when it is not complete yet, -1 when it is malformed.
    qsizetype frame(const char* p, qsizetype size)
    {
        const auto malformed = [this] {
            m_failure = QStringLiteral("biblioteka Paradox nie potrafi odczytać tabeli");
            return qsizetype(-1);
        };
        if (m_done)
            return malformed();
        switch (p[0]) {
        case kError: {
            if (size < 5)
                return 0;
            const quint32 n = getLength(p + 1);
            if (n > 4096)
                return malformed();
            if (size < 5 + qsizetype(n))
                return 0;
            m_failure = QString::fromUtf8(p + 5, n);
            return -1;
        }
        case kEnd: {
            if (size < 5)
                return 0;
            if (getLength(p + 1) != quint32(m_rows) || m_rows != m_layout.recordCount)
                return malformed();
            m_done = true;
            return 5;
        }
        case kRecord:
            break;
        default:
            return malformed();
        }
        if (m_rows >= m_layout.recordCount)
            return malformed();
        qsizetype at = 1 + m_layout.recordSize;
        if (size < at)
            return 0;
        QList<QByteArray> bodies;
        for (qsizetype i = 0; i < m_memos.size(); ++i) {
            if (size < at + 4)
                return 0;
            const quint32 n = getLength(p + at);
            if (n > quint32(1) << 30)
                return malformed();
            if (size < at + 4 + qsizetype(n))
                return 0;
            bodies.append(QByteArray(p + at + 4, qsizetype(n)));
            at += 4 + qsizetype(n);
        }
        const char* record = p + 1;
        QList<Value> row;
        row.reserve(m_layout.fields.size());
        qsizetype memo = 0;
        for (const hr::ParadoxLayout::Field& f : m_layout.fields) {
            if (fieldType(f.type) == FieldType::Memo)
                row.append(decodeMemo(bodies[memo++], m_codePage));
            else
                row.append(decodeValue(record + f.offset, f, m_codePage));
        }
        ++m_rows;
        m_onRow(row);
        return at;
    }

    const hr::ParadoxLayout& m_layout;
    const hr::CodePage& m_codePage;
    const QList<int> m_memos;
    const std::function<void(const QList<Value>&)>& m_onRow;
    QByteArray m_pending;
    qint64 m_rows = 0;
    bool m_done = false;
    QString m_failure;
};

} // namespace

TableReader::TableReader(Options options)
    : m_options(std::move(options))
{
}

std::chrono::milliseconds TableReader::timeLimitFor(qint64 bytes)
{
    // pxlib takes well under a second for 20 MB; the rest is room for a machine that is busy.
    return std::chrono::milliseconds(10'000 + bytes / 1024);
}

QString TableReader::read(const QString& shownName, QByteArray table, QByteArray memo,
                          const std::function<void(const TableHeader&)>& onHeader,
                          const std::function<void(const QList<Value>&)>& onRow) const
{
    const auto damaged = [&](const QString& reason) {
        return QStringLiteral("Tabela %1 jest uszkodzona: %2 !!!").arg(shownName, reason);
    };
    auto parsed = hr::ParadoxLayout::parse(table);
    if (auto* reason = std::get_if<QString>(&parsed))
        return damaged(*reason);
    const hr::ParadoxLayout& layout = std::get<hr::ParadoxLayout>(parsed);
    if (layout.encrypted && layout.encryption != passwordChecksum(m_options.password))
        return QStringLiteral("Tabela %1 jest chroniona innym hasłem niż hasło programu !!!").arg(shownName);

    const int codePageNumber = layout.codePage > 0 ? layout.codePage : kDefaultCodePage;
    const hr::CodePage codePage(codePageNumber);
    if (!codePage.isValid())
        return damaged(QStringLiteral("nieznana strona kodowa %1").arg(codePageNumber));

    TableHeader header;
    header.fileName = shownName.section(QLatin1Char('/'), -1);
    header.recordCount = layout.recordCount;
    header.codePage = codePageNumber;
    for (const hr::ParadoxLayout::Field& f : layout.fields)
        header.fields.append(describe(f));
    onHeader(header);

    const qint64 totalBytes = table.size() + memo.size();
    const MemoFile memoFile(std::move(memo), layout.encryption);
    Receiver receiver(layout, codePage, onRow);

    if (m_options.inProcess) {
        sendTable([&](const char* data, size_t size) { return receiver.take(data, qsizetype(size)); }, table,
                  memoFile, layout);
        const QString outcome = receiver.outcome();
        return outcome.isEmpty() ? QString() : damaged(outcome);
    }

    const std::chrono::milliseconds limit =
        m_options.timeLimit.count() > 0 ? m_options.timeLimit : timeLimitFor(totalBytes);
    // Every record once, with its memos; a memo file's blob is sent at most as often as records
    // point at it, which a sound table does once.
    const qsizetype outputLimit = 4096 + qsizetype(layout.recordCount) * (1 + 2 * layout.recordSize + 4 * memoFields(layout).size())
                                  + 2 * qsizetype(memoFile.isEmpty() ? 0 : totalBytes);
    const hr::ChildResult child = hr::streamFromChild(
        [&](int fd) {
            // pxlib prints some complaints straight to stderr; they would only clutter the output.
            if (!std::freopen("/dev/null", "w", stderr))
                return false;
            return sendTable([fd](const char* data, size_t size) { return hr::writeAll(fd, data, size); }, table,
                             memoFile, layout);
        },
        limit, outputLimit, [&](const char* data, qsizetype size) { return receiver.take(data, size); });
    switch (child.status) {
    case hr::ChildResult::Status::Finished:
    case hr::ChildResult::Status::Failed:
        break;
    case hr::ChildResult::Status::TimedOut:
        return QStringLiteral("Odczyt tabeli %1 przerwano po %2 s – tabela jest prawdopodobnie uszkodzona !!!")
            .arg(shownName)
            .arg(double(limit.count()) / 1000.0);
    case hr::ChildResult::Status::CouldNotStart:
        return QStringLiteral("Nie można odczytać tabeli %1 (brak zasobów systemu) !!!").arg(shownName);
    default:
        return damaged(QStringLiteral("biblioteka Paradox nie potrafi odczytać tabeli"));
    }
    const QString outcome = receiver.outcome();
    if (!outcome.isEmpty())
        return damaged(outcome);
    if (child.status != hr::ChildResult::Status::Finished)
        return damaged(QStringLiteral("biblioteka Paradox nie potrafi odczytać tabeli"));
    return {};
}

} // namespace legacy
