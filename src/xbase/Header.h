#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace xbase {

// One field as the header describes it.
struct FieldInfo {
    QString name;   // as written in the file, upper case by custom
    char type = 'C'; // C text, N and F numbers, D date, L logical
    int width = 0;
    int decimals = 0;
    int offset = 0; // from the start of the record, after the deletion flag
};

// The header of a dBase table, read and checked by us before any library trusts it: the declared
// records must fit in the file, the field widths must add up to the record length and every field
// must be of a type we know how to read.
struct Header {
    int version = 0;
    qint64 recordCount = 0;
    int headerLength = 0;
    int recordLength = 0;
    int codePageMark = 0; // the language driver byte; 0 when unmarked
    QList<FieldInfo> fields;

    // Checks the first bytes of a file (at least the whole header when the file has one) against
    // the file's size. On a fault answers false with the reason, in Polish, in *problem.
    static bool parse(const QByteArray& bytes, qint64 fileSize, Header* header, QString* problem);
    // How many bytes parse() needs: 32 for the fixed part, then the header length it declares.
    static int declaredLength(const QByteArray& first32);
};

} // namespace xbase
