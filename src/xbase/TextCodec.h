#pragma once

#include <QByteArray>
#include <QString>

namespace xbase {

// Text of a payroll table in its code page, to and from Unicode (iconv: Qt has no DOS code pages).
class TextCodec {
public:
    // The code page a table's language-driver byte stands for; CP852 when unmarked or unknown,
    // as the payroll system writes Polish text in it.
    static int codePageOfMark(int mark);
    // The language-driver byte that marks a code page (0x64 for 852, 0xC8 for 1250).
    static int markOfCodePage(int codePage);

    explicit TextCodec(int codePage);
    ~TextCodec();
    TextCodec(const TextCodec&) = delete;
    TextCodec& operator=(const TextCodec&) = delete;

    int codePage() const { return m_codePage; }
    // Bytes the code page does not define become U+FFFD.
    QString decode(const char* bytes, qsizetype size) const;
    // Characters the code page lacks become '?'.
    QByteArray encode(const QString& text) const;

private:
    int m_codePage;
    void* m_toUnicode;
    void* m_fromUnicode;
};

} // namespace xbase
