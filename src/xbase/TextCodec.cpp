/*
 * Converts table text between a DOS or Windows code page and Unicode through two iconv
 * descriptors, one for each direction, opened once per codec and closed by its destructor.
 * codePageOfMark and markOfCodePage search the same table of language-driver bytes, so when a code
 * page appears twice, marking uses its first byte (1252 gets 0x03). decode and encode both pass
 * through convert, which puts a replacement in place of each character it cannot convert and
 * carries on. When iconv could not open a descriptor, they fall back to Latin-1.
 */
#include "xbase/TextCodec.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace xbase {

namespace {

const iconv_t Closed = iconv_t(-1);

struct Mark {
    int mark;
    int codePage;
};
// Language-driver bytes of the code pages a Polish payroll may use.
constexpr Mark Marks[] = {{0x01, 437}, {0x02, 850}, {0x03, 1252}, {0x57, 1252}, {0x64, 852},
                          {0x65, 866}, {0x6A, 737}, {0x7D, 1255}, {0xC8, 1250}, {0xC9, 1251}};

// Converts as much as iconv can, replacing what it cannot with `replacement`, byte by byte.
QByteArray convert(iconv_t cd, const char* bytes, qsizetype size, const QByteArray& replacement)
{
    // Resets the descriptor's shift state, so that a conversion left unfinished by an earlier call
    // does not carry over into this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // One code-page byte becomes at most three UTF-8 bytes, U+FFFD included, and encoding from
    // UTF-8 never grows the text, so four bytes per input byte leave room.
    QByteArray out(size * 4 + 4, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes);
    size_t inLeft = size_t(size);
    char* dst = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        // A result other than -1 means the rest of the input was converted, so the loop ends.
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != size_t(-1))
            break;
        // Any other error, or no room left for the replacement, ends the loop, and the output
        // keeps only what was converted up to that point.
        if ((errno != EILSEQ && errno != EINVAL) || outLeft < size_t(replacement.size()))
            break;
        memcpy(dst, replacement.constData(), size_t(replacement.size()));
        dst += replacement.size();
        outLeft -= size_t(replacement.size());
        // Skip one whole character of the input (a UTF-8 sequence when encoding).
        do {
            // With '?' the input is UTF-8, so the continuation bytes (10xxxxxx) after the rejected
            // lead byte are skipped as well: a three-byte sequence the code page lacks becomes one
            // '?', not three.
            ++in;
            --inLeft;
        } while (inLeft > 0 && replacement == "?" && (quint8(*in) & 0xC0) == 0x80);
    }
    // Cuts the buffer down to the bytes actually written.
    out.truncate(dst - out.constData());
    return out;
}

} // namespace

int TextCodec::codePageOfMark(int mark)
{
    for (const Mark& m : Marks)
        if (m.mark == mark)
            return m.codePage;
    // A mark of 0 or any byte missing from the table reads as 852.
    return 852;
}

int TextCodec::markOfCodePage(int codePage)
{
    for (const Mark& m : Marks)
        if (m.codePage == codePage)
            return m.mark;
    // 0 means unmarked, and such a table reads back as 852 through codePageOfMark.
    return 0;
}

TextCodec::TextCodec(int codePage) : m_codePage(codePage)
{
    // iconv knows these code pages by names such as "CP852".
    const QByteArray name = "CP" + QByteArray::number(codePage);
    m_toUnicode = iconv_open("UTF-8", name.constData());
    m_fromUnicode = iconv_open(name.constData(), "UTF-8");
}

TextCodec::~TextCodec()
{
    if (static_cast<iconv_t>(m_toUnicode) != Closed)
        iconv_close(static_cast<iconv_t>(m_toUnicode));
    if (static_cast<iconv_t>(m_fromUnicode) != Closed)
        iconv_close(static_cast<iconv_t>(m_fromUnicode));
}

QString TextCodec::decode(const char* bytes, qsizetype size) const
{
    if (size <= 0)
        return {};
    if (static_cast<iconv_t>(m_toUnicode) == Closed)
        return QString::fromLatin1(bytes, size);
    // The replacement is U+FFFD written in UTF-8.
    const QByteArray utf8 = convert(static_cast<iconv_t>(m_toUnicode), bytes, size, "\xEF\xBF\xBD");
    return QString::fromUtf8(utf8);
}

QByteArray TextCodec::encode(const QString& text) const
{
    const QByteArray utf8 = text.toUtf8();
    if (static_cast<iconv_t>(m_fromUnicode) == Closed)
        return text.toLatin1();
    return convert(static_cast<iconv_t>(m_fromUnicode), utf8.constData(), utf8.size(), "?");
}

} // namespace xbase
