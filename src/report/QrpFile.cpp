/*
 * Turns a page set into the bytes of a saved report and back, and reads and writes such files.
 * encode streams the payload with QDataStream and puts the signature, version, payload length and
 * SHA-1 in front of it. decode checks that header and the hash before it parses anything, then
 * reads the payload through Reader, which bounds every count by the bytes still left. save and
 * load only add the file step; load also refuses oversized files and puts the path before the
 * reason.
 */
#include "report/QrpFile.h"

#include "report/FileWrite.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>

#include <cmath>

namespace report {

namespace {

const QByteArray Signature("KZPQRP\r\n", 8);
constexpr int HashSize = 20;
// 2^30 bytes, one gibibyte.
constexpr qint64 MaxFileSize = qint64(1) << 30;

void writeString(QDataStream& out, const QString& s)
{
    // The length written counts UTF-8 bytes, not characters: "zł" counts 3.
    const QByteArray utf8 = s.toUtf8();
    out << quint32(utf8.size());
    out.writeRawData(utf8.constData(), int(utf8.size()));
}

void writeFont(QDataStream& out, const Font& f)
{
    writeString(out, f.family);
    // Flag bits are bold 1, italic 2 and underline 4, so a bold underlined font writes 5.
    out << f.pointSize << quint8((f.bold ? 1 : 0) | (f.italic ? 2 : 0) | (f.underline ? 4 : 0));
}

// Reads the payload, checking every count against what is left so that a damaged file can never
// make it allocate or loop without end.
class Reader {
public:
    // Only a reference to the bytes is kept, so they must outlive the Reader.
    explicit Reader(const QByteArray& data) : m_data(data), m_in(data) { m_in.setVersion(QDataStream::Qt_6_0); }

    // A read past the end spoils the stream status, so ok() also catches a payload that runs out
    // early.
    bool ok() const { return m_ok && m_in.status() == QDataStream::Ok; }
    qint64 left() const { return m_data.size() - m_in.device()->pos(); }

    double real()
    {
        double v = 0;
        m_in >> v;
        // NaN, infinities and magnitudes over a million mark the payload damaged.
        if (!std::isfinite(v) || std::fabs(v) > 1e6)
            m_ok = false;
        return v;
    }
    qint32 int32() { qint32 v = 0; m_in >> v; return v; }
    quint8 byte() { quint8 v = 0; m_in >> v; return v; }
    quint32 count(int minItemSize)
    {
        quint32 n = 0;
        m_in >> n;
        // Each item needs at least minItemSize bytes, so 100 pages at 24 bytes need 2400 left. The
        // product is taken in 64 bits, and a failed count returns 0 so that no loop runs.
        if (qint64(n) * minItemSize > left())
            m_ok = false;
        return m_ok ? n : 0;
    }
    QString string()
    {
        quint32 n = 0;
        m_in >> n;
        // The length is checked against the bytes left before the buffer is allocated.
        if (n > left()) {
            m_ok = false;
            return {};
        }
        QByteArray bytes(int(n), Qt::Uninitialized);
        if (m_in.readRawData(bytes.data(), int(n)) != int(n))
            m_ok = false;
        return QString::fromUtf8(bytes);
    }
    Font font()
    {
        Font f;
        f.family = string();
        f.pointSize = real();
        quint8 flags = 0;
        m_in >> flags;
        f.bold = flags & 1;
        f.italic = flags & 2;
        f.underline = flags & 4;
        // A point size outside (0, 500] marks the payload damaged.
        if (f.pointSize <= 0 || f.pointSize > 500)
            m_ok = false;
        return f;
    }

private:
    const QByteArray& m_data;
    QDataStream m_in;
    bool m_ok = true;
};

bool failWith(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

QByteArray QrpFile::encode(const PageSet& pages)
{
    QByteArray payload;
    {
        // The stream lives only in this block, so it is finished before the payload's size and
        // hash are taken.
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        writeString(out, pages.title);
        out << qint32(pages.orientation) << quint32(pages.pages.size());
        for (const Page& page : pages.pages) {
            out << page.size.width() << page.size.height();
            out << quint32(page.texts.size());
            for (const TextItem& t : page.texts) {
                out << t.rect.x() << t.rect.y() << t.rect.width() << t.rect.height();
                writeString(out, t.text);
                writeFont(out, t.font);
                out << qint32(t.alignment) << quint8((t.pageHeading ? 1 : 0) | (t.plainText ? 2 : 0));
            }
            out << quint32(page.lines.size());
            for (const LineItem& l : page.lines)
                out << l.from.x() << l.from.y() << l.to.x() << l.to.y() << l.width << qint32(l.style);
        }
    }
    // Header: 8 signature bytes, the version and payload length as two 32-bit values, then the
    // 20-byte hash of the payload.
    QByteArray data = Signature;
    QDataStream head(&data, QIODevice::WriteOnly | QIODevice::Append);
    head.setVersion(QDataStream::Qt_6_0);
    head << Version << quint32(payload.size());
    data += QCryptographicHash::hash(payload, QCryptographicHash::Sha1);
    data += payload;
    return data;
}

bool QrpFile::decode(const QByteArray& data, PageSet& pages, QString* error)
{
    const QString notAReport = QStringLiteral("Plik nie jest zapisanym wydrukiem.");
    const QString damaged = QStringLiteral("Plik wydruku jest uszkodzony.");
    // 8 + 8 + 20 = 36 bytes come before the payload.
    const int headerSize = int(Signature.size()) + 8 + HashSize;
    if (data.size() < headerSize || !data.startsWith(Signature))
        return failWith(error, notAReport);
    quint32 version = 0;
    quint32 length = 0;
    {
        QDataStream head(data.mid(Signature.size(), 8));
        head.setVersion(QDataStream::Qt_6_0);
        head >> version >> length;
    }
    // Versions 1 and 2 are read; any other version is refused, and its number is given.
    if (version < OldestVersion || version > Version)
        return failWith(error, QStringLiteral("Wydruk zapisano w nieobsługiwanej wersji formatu (%1).").arg(version));
    const QByteArray payload = data.mid(headerSize);
    // A payload of the wrong length or with a mismatched hash is refused before any field is
    // parsed.
    if (quint32(payload.size()) != length
        || QCryptographicHash::hash(payload, QCryptographicHash::Sha1) != data.mid(headerSize - HashSize, HashSize))
        return failWith(error, damaged);

    Reader in(payload);
    PageSet result;
    result.title = in.string();
    const qint32 orientation = in.int32();
    if (orientation != 0 && orientation != 1)
        return failWith(error, damaged);
    result.orientation = Orientation(orientation);
    // No page takes fewer than 24 bytes: two sizes and two counts.
    const quint32 pageCount = in.count(24);
    for (quint32 p = 0; p < pageCount && in.ok(); ++p) {
        Page page;
        const double w = in.real();
        const double h = in.real();
        page.size = QSizeF(w, h);
        // A text takes at least 53 bytes (four doubles, two string lengths, a point size, font
        // flags and alignment), so 50 never overstates it.
        const quint32 texts = in.count(50);
        for (quint32 i = 0; i < texts && in.ok(); ++i) {
            TextItem t;
            const double x = in.real(), y = in.real(), tw = in.real(), th = in.real();
            t.rect = QRectF(x, y, tw, th);
            t.text = in.string();
            t.font = in.font();
            t.alignment = in.int32();
            // Version 1 texts have no flag byte, so both flags stay false.
            if (version >= 2) {
                const quint8 flags = in.byte();
                t.pageHeading = flags & 1;
                t.plainText = flags & 2;
            }
            page.texts.append(t);
        }
        // A line is five doubles and a style, exactly 44 bytes.
        const quint32 lines = in.count(44);
        for (quint32 i = 0; i < lines && in.ok(); ++i) {
            LineItem l;
            const double x1 = in.real(), y1 = in.real(), x2 = in.real(), y2 = in.real();
            l.from = QPointF(x1, y1);
            l.to = QPointF(x2, y2);
            l.width = in.real();
            const qint32 style = in.int32();
            if (style < 0 || style > 2)
                return failWith(error, damaged);
            l.style = LineStyle(style);
            page.lines.append(l);
        }
        // A zero or negative page size fails the whole decode, even though the page's items were
        // already read.
        if (w <= 0 || h <= 0)
            return failWith(error, damaged);
        result.pages.append(std::move(page));
    }
    // The payload must be consumed exactly to its end and must hold at least one page.
    if (!in.ok() || in.left() != 0 || result.pages.isEmpty())
        return failWith(error, damaged);
    // pages is assigned only here, so every failure leaves the caller's set unchanged.
    pages = std::move(result);
    return true;
}

bool QrpFile::save(const PageSet& pages, const QString& path, QString* error)
{
    return writeWholeFile(path, encode(pages), error);
}

bool QrpFile::load(const QString& path, PageSet& pages, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failWith(error, QStringLiteral("Nie można otworzyć pliku %1: %2").arg(path, file.errorString()));
    // An oversized file is refused before it is read, with the same reason as a foreign file.
    if (file.size() > MaxFileSize)
        return failWith(error, QStringLiteral("Plik nie jest zapisanym wydrukiem."));
    const QByteArray data = file.readAll();
    if (!decode(data, pages, error)) {
        // The reason from decode follows the path on its own line.
        if (error)
            *error = QStringLiteral("%1\n%2").arg(path, *error);
        return false;
    }
    return true;
}

} // namespace report
