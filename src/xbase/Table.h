#pragma once

#include "xbase/Error.h"
#include "xbase/Header.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <initializer_list>
#include <memory>
#include <optional>

namespace xbase {

class TextCodec;
struct HookFile;

// What a field is needed for; each use accepts the field types that can carry it.
enum class Use {
    Text,    // C, N, F, D, L
    Number,  // N, F, or C holding a number
    Integer, // N, F, or C holding a whole number
    Date,    // D, or C of at least 8 characters holding YYYYMMDD
};

struct FieldNeed {
    QString name;
    Use use;
};

// A field of a table being made.
struct FieldSpec {
    QString name; // up to 10 characters
    char type;    // 'C', 'N', 'F', 'D', 'L'
    int width;
    int decimals = 0;
};

// A dBase table of the payroll system (.DBF), over shapelib.
//
// Opening checks the header before anything trusts it (the declared records must fit in the file,
// the field widths must add up to the record length, every field must be of a known type), and with
// `exclusive` takes an OS lock that no other process can take while it is held. Reading gives a
// row's fields as text, number, whole number or date, each parsed with end and range checks;
// text is converted from the file's code page (CP852 when unmarked). Rows are appended blank and
// filled with typed setters.
//
// Appended rows are a unit: close() makes them durable on disk, while abandon(), a failed write or
// a Table destroyed without close() puts the file back exactly as it was opened. Every failure is
// an Error with a Polish message naming the file.
class Table {
public:
    struct Options {
        bool write = false;
        bool exclusive = false;
    };

    // Read only, shared.
    explicit Table(const QString& path);
    Table(const QString& path, Options options);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Makes an empty table (overwriting any file of that name), marked with the code page.
    static void create(const QString& path, const QList<FieldSpec>& fields, int codePage = 852);

    const QString& path() const { return m_path; }
    bool isOpen() const { return m_handle != nullptr; }
    int codePage() const;
    qint64 recordCount() const;

    // --- fields ---
    const QList<FieldInfo>& fields() const { return m_header.fields; }
    // By name, ignoring letter case; -1 when the table has no such field.
    int fieldIndex(const QString& name) const;
    // Throws Error (MissingField) naming the file and every field that is absent or of a type its
    // use cannot take.
    void require(std::initializer_list<FieldNeed> needs) const;

    // --- reading (rows from 0) ---
    bool isDeleted(qint64 row) const;
    // The field's text in Unicode without trailing blanks.
    QString text(qint64 row, int field) const;
    // Blank reads as nullopt; anything but a number is an Error (BadValue).
    std::optional<double> numberOrBlank(qint64 row, int field) const;
    // Blank reads as 0.
    double number(qint64 row, int field) const;
    qint64 integer(qint64 row, int field) const;
    // Blank reads as an invalid date.
    QDate date(qint64 row, int field) const;

    QString text(qint64 row, const QString& field) const { return text(row, checkedIndex(field)); }
    double number(qint64 row, const QString& field) const { return number(row, checkedIndex(field)); }
    qint64 integer(qint64 row, const QString& field) const { return integer(row, checkedIndex(field)); }
    QDate date(qint64 row, const QString& field) const { return date(row, checkedIndex(field)); }

    // --- appending (needs Options::write) ---
    // A new blank row; its index.
    qint64 appendRow();
    void setInteger(qint64 row, int field, qint64 value);
    void setText(qint64 row, int field, const QString& value);
    void setDate(qint64 row, int field, const QDate& value);
    void setNumber(qint64 row, int field, double value);

    void setInteger(qint64 row, const QString& field, qint64 value) { setInteger(row, checkedIndex(field), value); }
    void setText(qint64 row, const QString& field, const QString& value) { setText(row, checkedIndex(field), value); }
    void setDate(qint64 row, const QString& field, const QDate& value) { setDate(row, checkedIndex(field), value); }
    void setNumber(qint64 row, const QString& field, double value) { setNumber(row, checkedIndex(field), value); }

    // Rows appended since opening.
    qint64 appendedRows() const { return m_appended; }

    // Closes the table, keeping what was appended, written through to the disk. A write that failed
    // on the way is an Error, and the file is then back as it was opened.
    void close();
    // Closes the table and puts the file back as it was opened.
    void abandon();
    // Closes the table cut to its first `records` records (at most as many as it holds), with the
    // header's count to match, written through to the disk. A failure is an Error.
    void truncateAndClose(qint64 records);

private:
    int checkedIndex(const QString& name) const;
    const FieldInfo& info(int field) const;
    QByteArray raw(qint64 row, int field) const;
    void writeRaw(qint64 row, int field, const QByteArray& bytes);
    void requireWritable() const;
    [[noreturn]] void badValue(qint64 row, int field, const QByteArray& bytes, const QString& expected) const;
    [[noreturn]] void doesNotFit(int field, const QString& value) const;
    void throwIfFailed() const;
    void finish(bool keep);

    QString m_path;
    Options m_options;
    Header m_header;
    void* m_handle = nullptr;
    HookFile* m_file = nullptr;
    std::unique_ptr<TextCodec> m_codec;
    QHash<QString, int> m_index; // upper-case name -> field
    qint64 m_appended = 0;
};

} // namespace xbase
