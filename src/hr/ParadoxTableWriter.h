#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace hr {

// Writes one Paradox table through pxlib, record by record as the caller composes them: the table
// in memory first and then in place of the file, its memo file (.MB, when a field is a memo) beside
// it, both protected with a password's checksum when one is given. Makes test fixtures and
// demonstration data; the program never writes another program's tables otherwise.
class ParadoxTableWriter
{
public:
    struct Field
    {
        QByteArray name;
        int type = 0;   // pxlib's pxf... code
        int length = 0; // bytes in the record
    };
    struct Options
    {
        int codePage = 1250;
        quint32 encryption = 0; // the password's checksum; 0: not protected
    };
    // Puts a memo's body into the memo file and the memo's leading part and pointer into the
    // record's field at `at` (length bytes); false when pxlib refuses.
    using PutMemo = std::function<bool(char* at, int length, const QByteArray& body)>;
    // Fills the record of a row (all zero bytes: every field blank); false refuses the row.
    using FillRecord = std::function<bool(qsizetype row, char* record, const PutMemo& putMemo)>;

    // Replaces the table at path. False when a row was refused (error left empty: the caller says
    // why) or when pxlib or the disk failed (error says so, naming the file).
    static bool write(const QString& path, const QList<Field>& fields, qsizetype rows, const FillRecord& fill,
                      const Options& options, QString* error);

    // The memo file's path of a table: its name with .MB.
    static QString memoPathOf(const QString& path);
};

} // namespace hr
