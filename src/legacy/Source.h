#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <variant>

namespace legacy {

// Field types of the previous program's Paradox tables, as their headers name them.
enum class FieldType { AutoInc, Integer, Smallint, String, Money, Float, Date, Boolean, Memo, Other };

struct Field
{
    QString name; // as the table's header spells it
    FieldType type = FieldType::Other;
    int width = 0; // characters of a String field; 0 for the other types
};

// One value as the table holds it: blank, a whole number (AutoInc, Integer, Smallint), an 8-byte
// floating value (Money, Float: that is how the file keeps them; they go through the money rounding
// before they are stored), a flag, a date, or text (String and Memo, already converted from the
// table's code page; a memo's text comes from its .MB file). An empty String or Memo is blank too. A
// Date whose stored day number is no calendar date comes as an invalid QDate. Fields of type Other
// bring a Time or a Timestamp as its text (hh:mm:ss, yyyy-mm-dd hh:mm:ss) and nothing else (blank);
// a BCD number comes as Float.
using Value = std::variant<std::monostate, qint64, double, bool, QDate, QString>;

struct TableHeader
{
    QString fileName; // the name on disk, e.g. "CZLONKOWIE.DB"
    QList<Field> fields;
    qint64 recordCount = 0;
    int codePage = 0; // the code page the texts were converted from

    // The position of the field of that name (compared without regard to letter case), or -1.
    int column(const QString& name) const
    {
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

// The tables of one working directory of the previous program, only ever read. Paths are relative
// to that folder, joined with "/" ("kasy.db", "Kas3/RATY.DB"), and find a file whatever the letter
// case of its name on disk.
class Source
{
public:
    virtual ~Source() = default;

    // The Paradox tables (".DB" files) of a folder, "" being the working directory itself, as their
    // names are spelled on disk.
    virtual QStringList tables(const QString& folder) const = 0;

    // Whether the working directory has that subfolder (letter case ignored).
    virtual bool hasFolder(const QString& folder) const = 0;

    // Reads a whole table: onHeader once, then onRow for every record in the file's order, with the
    // values in the order of the header's fields. Returns an empty string on success, otherwise the
    // reason in Polish, naming the table; rows delivered before a failure are to be thrown away.
    virtual QString read(const QString& path, const std::function<void(const TableHeader&)>& onHeader,
                         const std::function<void(const QList<Value>&)>& onRow) const = 0;
};

} // namespace legacy
