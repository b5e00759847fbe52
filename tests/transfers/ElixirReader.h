#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <iconv.h>

namespace kzp::test {

// A reader of Elixir-O files written for the tests from the layout's description, sharing no code
// with the program: records end in CR LF, fields are separated by commas outside double quotes,
// texts are quoted, and the whole file is in code page 1250.
struct ElixirRecord {
    QStringList fields; // quoted ones without their quotes
    QList<bool> quoted;
};

inline QString fromCp1250(const QByteArray& bytes)
{
    iconv_t cd = iconv_open("UTF-8", "CP1250");
    if (cd == iconv_t(-1))
        return QString();
    QByteArray in = bytes;
    QByteArray out(in.size() * 4 + 4, '\0');
    char* inp = in.data();
    size_t inLeft = size_t(in.size());
    char* outp = out.data();
    size_t outLeft = size_t(out.size());
    const size_t done = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (done == size_t(-1))
        return QString();
    return QString::fromUtf8(out.constData(), out.size() - qsizetype(outLeft));
}

// Every record of the file; `ok` false when a line does not end in CR LF or a quote is left open.
inline QList<ElixirRecord> readElixir(const QByteArray& file, bool* ok)
{
    *ok = true;
    QList<ElixirRecord> records;
    if (!file.endsWith("\r\n")) {
        *ok = false;
        return records;
    }
    const QString text = fromCp1250(file);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast(); // after the last CR LF
    for (const QString& line : lines) {
        if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')))
            *ok = false;
        ElixirRecord r;
        QString field;
        bool inQuotes = false;
        bool wasQuoted = false;
        for (const QChar c : line) {
            if (c == QLatin1Char('"')) {
                inQuotes = !inQuotes;
                wasQuoted = true;
            } else if (c == QLatin1Char(',') && !inQuotes) {
                r.fields << field;
                r.quoted << wasQuoted;
                field.clear();
                wasQuoted = false;
            } else {
                field += c;
            }
        }
        if (inQuotes)
            *ok = false;
        r.fields << field;
        r.quoted << wasQuoted;
        records << r;
    }
    return records;
}

} // namespace kzp::test
