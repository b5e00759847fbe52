#pragma once

#include "legacy/Source.h"

#include <QList>
#include <QString>

namespace legacy {

// Writes one Paradox table as the previous program kept it, through pxlib: the given fields and
// rows, text in the code page, memo fields in a .MB file beside the table, protected with a
// password when one is given. Makes test fixtures and demonstration data; the program never writes
// the previous program's tables otherwise.
class ParadoxWriter
{
public:
    struct Options
    {
        int codePage = 1250;
        QString password; // empty: not protected
    };

    ParadoxWriter();
    explicit ParadoxWriter(Options options);

    // Replaces the table at path (and its memo file, named like it with .MB, when a field is a
    // Memo). A Memo field keeps the first `width` bytes in the record (10 when width is 0). Values
    // follow Source's Value: whole numbers for AutoInc/Integer/Smallint, doubles for Money/Float,
    // QDate (or the file's own whole day number, see encodeValue), bool, QString for String and
    // Memo, std::monostate for blank. On failure returns false
    // and, when error is given, a message in Polish naming the table: a value that does not suit
    // its field, a text too long or with a character the code page lacks is refused before
    // anything is written.
    bool write(const QString& path, const QList<Field>& fields, const QList<QList<Value>>& rows,
               QString* error = nullptr) const;

private:
    Options m_options;
};

} // namespace legacy
