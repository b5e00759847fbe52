/*
 * Decodes the 32-byte fixed part and the 32-byte field descriptors after it, and rejects any
 * header whose lengths, types or record count disagree with the file size. parse() is fed the
 * bytes that declaredLength() says it needs. On failure it writes one Polish reason and leaves
 * *header untouched.
 */
#include "xbase/Header.h"

namespace xbase {

namespace {

constexpr int FixedPart = 32;
constexpr int DescriptorSize = 32;
constexpr char Terminator = 0x0D;

// Builds the value little-endian, from the highest byte down: 0x61 0x00 at offset 8 give 97.
quint32 littleEndian(const QByteArray& b, int at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

bool fail(QString* problem, const QString& text)
{
    if (problem)
        *problem = text;
    return false;
}

} // namespace

int Header::declaredLength(const QByteArray& first32)
{
    // With too few bytes to read the length, asks for just the fixed part, which parse() then
    // rejects as short.
    if (first32.size() < FixedPart)
        return FixedPart;
    return int(littleEndian(first32, 8, 2));
}

bool Header::parse(const QByteArray& bytes, qint64 fileSize, Header* header, QString* problem)
{
    if (fileSize < FixedPart || bytes.size() < FixedPart)
        return fail(problem, QStringLiteral("plik jest krótszy niż nagłówek tabeli"));
    Header h;
    h.version = quint8(bytes[0]);
    h.recordCount = littleEndian(bytes, 4, 4);
    h.headerLength = int(littleEndian(bytes, 8, 2));
    h.recordLength = int(littleEndian(bytes, 10, 2));
    h.codePageMark = quint8(bytes[29]);
    if (h.version == 0)
        return fail(problem, QStringLiteral("to nie jest tabela w formacie dBase"));
    // The header needs at least 33 bytes: the fixed part plus the terminator byte.
    if (h.headerLength < FixedPart + 1 || h.headerLength > fileSize || bytes.size() < h.headerLength)
        return fail(problem, QStringLiteral("długość nagłówka (%1 B) nie zgadza się z plikiem").arg(h.headerLength));
    if (h.recordLength < 1)
        return fail(problem, QStringLiteral("długość rekordu wynosi 0"));

    // Each field's offset is the running sum: widths 10 and 8 give offsets 1 and 11 and a total of
    // 19, which must equal recordLength.
    int sum = 1; // the deletion flag
    int at = FixedPart;
    bool terminated = false;
    while (at < h.headerLength) {
        if (bytes[at] == Terminator) {
            terminated = true;
            break;
        }
        // A descriptor that would run past headerLength ends the scan without a terminator, which
        // is reported below.
        if (at + DescriptorSize > h.headerLength)
            break;
        FieldInfo f;
        const QByteArray rawName = bytes.mid(at, 11);
        // The name is the 11 bytes up to the first NUL, trimmed.
        f.name = QString::fromLatin1(rawName.left(rawName.indexOf('\0') < 0 ? 11 : rawName.indexOf('\0'))).trimmed();
        f.type = bytes[at + 11];
        f.width = quint8(bytes[at + 16]);
        f.decimals = quint8(bytes[at + 17]);
        if (f.name.isEmpty())
            return fail(problem, QStringLiteral("pole nr %1 nie ma nazwy").arg(h.fields.size() + 1));
        if (!QByteArrayLiteral("CNFDL").contains(f.type))
            return fail(problem, QStringLiteral("pole %1 ma nieobsługiwany typ „%2”").arg(f.name, QChar::fromLatin1(f.type)));
        if (f.width < 1)
            return fail(problem, QStringLiteral("pole %1 ma szerokość 0").arg(f.name));
        if (f.type == 'D' && f.width != 8)
            return fail(problem, QStringLiteral("pole daty %1 ma szerokość %2 zamiast 8").arg(f.name).arg(f.width));
        f.offset = sum;
        sum += f.width;
        h.fields << f;
        at += DescriptorSize;
    }
    if (!terminated)
        return fail(problem, QStringLiteral("brak znacznika końca opisu pól w nagłówku"));
    if (h.fields.isEmpty())
        return fail(problem, QStringLiteral("tabela nie ma żadnego pola"));
    if (sum != h.recordLength)
        return fail(problem, QStringLiteral("suma szerokości pól (%1 B) nie zgadza się z długością rekordu (%2 B)")
                                 .arg(sum)
                                 .arg(h.recordLength));
    // Computed in 64 bits so that a large record count cannot overflow; bytes past the records,
    // such as an end mark, are allowed.
    const qint64 needed = qint64(h.headerLength) + h.recordCount * qint64(h.recordLength);
    if (fileSize < needed)
        return fail(problem, QStringLiteral("plik ma %1 B, a nagłówek zapowiada %2 rekordów (%3 B); plik jest obcięty")
                                 .arg(fileSize)
                                 .arg(h.recordCount)
                                 .arg(needed));
    if (header)
        *header = h;
    return true;
}

} // namespace xbase
