/*
 * Gives typed, named access to one dBase table through a shapelib handle opened by FileHooks,
 * after checking that shapelib's field and record counts match the header parsed under the lock.
 * Reads go through raw(), which cuts a field out of the record shapelib returns. Every write goes
 * through writeRaw(), which pads or cuts the value to the field width and turns hook failures into
 * errors. A writable table ends in one of three ways: close() keeps the changes, abandon() or the
 * destructor undo appended rows, and truncateAndClose() cuts the table to a record count.
 */
#include "xbase/Table.h"

#include "xbase/FileHooks.h"
#include "xbase/TextCodec.h"
#include "xbase/Values.h"

#include <shapefil.h>

#include <QFile>

namespace xbase {

namespace {

DBFHandle dbf(void* handle)
{
    return static_cast<DBFHandle>(handle);
}

QString typeName(char type)
{
    switch (type) {
    case 'C': return QStringLiteral("tekstowy");
    case 'N':
    case 'F': return QStringLiteral("liczbowy");
    case 'D': return QStringLiteral("data");
    case 'L': return QStringLiteral("logiczny");
    }
    return QString(QChar::fromLatin1(type));
}

QString useName(Use use)
{
    switch (use) {
    case Use::Text: return QStringLiteral("tekst");
    case Use::Number: return QStringLiteral("liczbę");
    case Use::Integer: return QStringLiteral("liczbę całkowitą");
    case Use::Date: return QStringLiteral("datę");
    }
    return {};
}

bool accepts(const FieldInfo& f, Use use)
{
    switch (use) {
    case Use::Text: return true;
    case Use::Number: return f.type == 'N' || f.type == 'F' || f.type == 'C';
    case Use::Integer: return f.type == 'N' || f.type == 'F' || f.type == 'C';
    case Use::Date: return f.type == 'D' || (f.type == 'C' && f.width >= 8);
    }
    return false;
}

bool isNumeric(const FieldInfo& f)
{
    return f.type == 'N' || f.type == 'F';
}

} // namespace

Table::Table(const QString& path) : Table(path, Options{false, false}) {}

Table::Table(const QString& path, Options options) : m_path(path), m_options(options)
{
    const OpenRequest request{path, options.write, options.exclusive};
    m_handle = FileHooks::open(request, &m_header, &m_file);
    // shapelib must see the same table we checked.
    if (DBFGetFieldCount(dbf(m_handle)) != m_header.fields.size()
        || DBFGetRecordCount(dbf(m_handle)) != m_header.recordCount) {
        DBFClose(dbf(m_handle));
        m_handle = nullptr;
        FileHooks::release(m_file);
        m_file = nullptr;
        throw Error(Error::Kind::Damaged,
                    QStringLiteral("Plik %1 jest uszkodzony: opis pól w nagłówku jest niespójny").arg(path));
    }
    for (int i = 0; i < m_header.fields.size(); ++i)
        m_index.insert(m_header.fields[i].name.toUpper(), i);
    m_codec = std::make_unique<TextCodec>(TextCodec::codePageOfMark(m_header.codePageMark));
}

Table::~Table()
{
    // If the table is still open, it is closed without keeping, so rows appended to a writable
    // table are undone.
    if (m_handle)
        finish(false);
    FileHooks::release(m_file);
}

void Table::create(const QString& path, const QList<FieldSpec>& fields, int codePage)
{
    // shapelib takes the code page as the text LDID/ followed by the header mark for codePage.
    const QByteArray ldid = "LDID/" + QByteArray::number(TextCodec::markOfCodePage(codePage));
    // Any existing file at path is removed before shapelib creates the new one.
    QFile::remove(path);
    auto h = static_cast<DBFHandle>(FileHooks::create(path, ldid));
    if (!h)
        throw Error(Error::Kind::WriteFailed, QStringLiteral("Nie można utworzyć pliku %1").arg(path));
    for (const FieldSpec& f : fields) {
        if (DBFAddNativeFieldType(h, f.name.toLatin1().constData(), f.type, f.width, f.decimals) < 0) {
            DBFClose(h);
            // A field that shapelib rejects leaves no half-made file behind.
            QFile::remove(path);
            throw Error(Error::Kind::WriteFailed,
                        QStringLiteral("Nie można dodać pola %1 do pliku %2").arg(f.name, path));
        }
    }
    const QDate today = QDate::currentDate();
    // shapelib takes the year counted from 1900.
    DBFSetLastModifiedDate(h, today.year() - 1900, today.month(), today.day());
    DBFClose(h);
}

int Table::codePage() const
{
    return m_codec->codePage();
}

qint64 Table::recordCount() const
{
    // Answers 0 once the table is closed.
    return m_handle ? DBFGetRecordCount(dbf(m_handle)) : 0;
}

int Table::fieldIndex(const QString& name) const
{
    return m_index.value(name.trimmed().toUpper(), -1);
}

int Table::checkedIndex(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw Error(Error::Kind::MissingField, QStringLiteral("W pliku %1 brak pola %2").arg(m_path, name));
    return i;
}

const FieldInfo& Table::info(int field) const
{
    if (field < 0 || field >= m_header.fields.size())
        throw Error(Error::Kind::MissingField,
                    QStringLiteral("W pliku %1 brak pola nr %2").arg(m_path).arg(field + 1));
    return m_header.fields[field];
}

void Table::require(std::initializer_list<FieldNeed> needs) const
{
    // Every missing or unusable field is gathered, so one error names all of them rather than only
    // the first.
    QStringList missing;
    QStringList unusable;
    for (const FieldNeed& need : needs) {
        const int i = fieldIndex(need.name);
        if (i < 0)
            missing << need.name;
        else if (!accepts(m_header.fields[i], need.use))
            unusable << QStringLiteral("%1 (typ %2, potrzebna %3)")
                            .arg(need.name, typeName(m_header.fields[i].type), useName(need.use));
    }
    if (missing.isEmpty() && unusable.isEmpty())
        return;
    QString text = QStringLiteral("Plik %1 nie ma potrzebnych pól.").arg(m_path);
    if (!missing.isEmpty())
        text += QStringLiteral("\nBrak pól: %1").arg(missing.join(QStringLiteral(", ")));
    if (!unusable.isEmpty())
        text += QStringLiteral("\nPola nieodpowiedniego typu: %1").arg(unusable.join(QStringLiteral(", ")));
    throw Error(Error::Kind::MissingField, text);
}

QByteArray Table::raw(qint64 row, int field) const
{
    const FieldInfo& f = info(field);
    // A row outside 0..recordCount-1, or a closed table, is handled like a failed read; shapelib
    // returns the whole record, and the field is cut from it at its offset.
    const char* record = m_handle && row >= 0 && row < recordCount() ? DBFReadTuple(dbf(m_handle), int(row)) : nullptr;
    if (!record) {
        QString reason;
        if (m_file && FileHooks::failed(m_file, &reason))
            throw Error(Error::Kind::Unreadable,
                        QStringLiteral("Nie można odczytać rekordu %1 pliku %2: %3").arg(row + 1).arg(m_path, reason));
        throw Error(Error::Kind::Unreadable,
                    QStringLiteral("Nie można odczytać rekordu %1 pliku %2").arg(row + 1).arg(m_path));
    }
    return QByteArray(record + f.offset, f.width);
}

bool Table::isDeleted(qint64 row) const
{
    if (row < 0 || row >= recordCount())
        return false;
    return DBFIsRecordDeleted(dbf(m_handle), int(row)) != 0;
}

QString Table::text(qint64 row, int field) const
{
    QByteArray bytes = raw(row, field);
    // NUL bytes become spaces and trailing spaces are dropped; numeric fields also lose leading
    // spaces, so a right-aligned "   12.50" yields "12.50".
    bytes.replace('\0', ' ');
    while (!bytes.isEmpty() && bytes.back() == ' ')
        bytes.chop(1);
    if (isNumeric(info(field)))
        bytes = bytes.trimmed();
    return m_codec->decode(bytes.constData(), bytes.size());
}

void Table::badValue(qint64 row, int field, const QByteArray& bytes, const QString& expected) const
{
    throw Error(Error::Kind::BadValue, QStringLiteral("W pliku %1, rekord %2, pole %3: „%4” nie jest %5")
                                           .arg(m_path)
                                           .arg(row + 1)
                                           .arg(info(field).name, QString::fromLatin1(bytes.trimmed()), expected));
}

std::optional<double> Table::numberOrBlank(qint64 row, int field) const
{
    const QByteArray bytes = raw(row, field);
    double v = 0;
    switch (parseNumber(bytes, &v)) {
    case Parsed::Blank: return std::nullopt;
    case Parsed::Number: return v;
    case Parsed::Invalid: break;
    }
    // badValue always throws, so the Invalid case never returns from here.
    badValue(row, field, bytes, QStringLiteral("liczbą"));
}

double Table::number(qint64 row, int field) const
{
    // A blank field reads as 0.
    return numberOrBlank(row, field).value_or(0.0);
}

qint64 Table::integer(qint64 row, int field) const
{
    const QByteArray bytes = raw(row, field);
    qint64 v = 0;
    switch (parseInteger(bytes, &v)) {
    case Parsed::Blank: return 0;
    case Parsed::Number: return v;
    case Parsed::Invalid: break;
    }
    badValue(row, field, bytes, QStringLiteral("liczbą całkowitą"));
}

QDate Table::date(qint64 row, int field) const
{
    // Only the first 8 bytes count, since character fields of 8 or more bytes may hold dates.
    const QByteArray bytes = raw(row, field).left(8);
    const QByteArray t = bytes.trimmed();
    // Blank or all zeros gives the null QDate; anything else must be exactly 8 digits forming a
    // valid yyyyMMdd date.
    if (t.isEmpty() || t == "00000000")
        return {};
    const QDate d = QDate::fromString(QString::fromLatin1(t), QStringLiteral("yyyyMMdd"));
    if (t.size() != 8 || !d.isValid())
        badValue(row, field, bytes, QStringLiteral("datą"));
    return d;
}

void Table::requireWritable() const
{
    if (!m_handle || !m_options.write)
        throw Error(Error::Kind::WriteFailed, QStringLiteral("Plik %1 nie jest otwarty do zapisu").arg(m_path));
}

void Table::throwIfFailed() const
{
    QString reason;
    if (m_file && FileHooks::failed(m_file, &reason))
        throw Error(Error::Kind::WriteFailed, QStringLiteral("Błąd zapisu pliku %1: %2").arg(m_path, reason));
}

qint64 Table::appendRow()
{
    requireWritable();
    // The new row's index is the current count, which writeRaw accepts as one past the last row.
    const qint64 row = recordCount();
    // shapelib starts a new blank row when a field of the row after the last is written; writing
    // the first field blank does that without giving it a value.
    const FieldInfo& f = m_header.fields.first();
    writeRaw(row, 0, QByteArray(f.width, ' '));
    // Counted so that finish(true) stamps the modification date only when rows were added.
    ++m_appended;
    return row;
}

void Table::writeRaw(qint64 row, int field, const QByteArray& bytes)
{
    requireWritable();
    const FieldInfo& f = info(field);
    if (row < 0 || row > recordCount())
        throw Error(Error::Kind::WriteFailed,
                    QStringLiteral("Plik %1 nie ma rekordu %2 do zapisu").arg(m_path).arg(row + 1));
    // Longer values are cut to the width and shorter ones padded with spaces: "AB" in a 5-byte
    // field is written as "AB   ".
    QByteArray padded = bytes.left(f.width);
    padded.replace('\0', ' ');
    if (padded.size() < f.width)
        padded.append(QByteArray(f.width - padded.size(), ' '));
    // On a false return, the hook's reason is reported first when one was recorded; a true return
    // is still checked, since the hooks may have noted a failed write or seek meanwhile.
    if (!DBFWriteAttributeDirectly(dbf(m_handle), int(row), field, padded.data())) {
        throwIfFailed();
        throw Error(Error::Kind::WriteFailed,
                    QStringLiteral("Błąd zapisu pola %1 w pliku %2").arg(f.name, m_path));
    }
    throwIfFailed();
}

void Table::doesNotFit(int field, const QString& value) const
{
    const FieldInfo& f = info(field);
    throw Error(Error::Kind::WriteFailed, QStringLiteral("Wartość %1 nie mieści się w polu %2 (%3,%4) pliku %5")
                                              .arg(value, f.name)
                                              .arg(f.width)
                                              .arg(f.decimals)
                                              .arg(m_path));
}

void Table::setInteger(qint64 row, int field, qint64 value)
{
    const FieldInfo& f = info(field);
    if (isNumeric(f)) {
        // An empty answer from formatInteger is treated as not fitting.
        const auto text = formatInteger(value, f.width, f.decimals);
        if (!text)
            doesNotFit(field, QString::number(value));
        writeRaw(row, field, *text);
    } else if (f.type == 'C') {
        // Character fields get the plain decimal text, left-aligned by writeRaw's padding; 12345
        // in a 4-byte field is refused.
        const QByteArray text = QByteArray::number(value);
        if (text.size() > f.width)
            doesNotFit(field, QString::number(value));
        writeRaw(row, field, text);
    } else {
        throw Error(Error::Kind::WriteFailed, QStringLiteral("Pole %1 pliku %2 (typ %3) nie przyjmuje liczby")
                                                  .arg(f.name, m_path, typeName(f.type)));
    }
}

void Table::setNumber(qint64 row, int field, double value)
{
    const FieldInfo& f = info(field);
    if (f.type != 'C' && !isNumeric(f))
        throw Error(Error::Kind::WriteFailed, QStringLiteral("Pole %1 pliku %2 (typ %3) nie przyjmuje liczby")
                                                  .arg(f.name, m_path, typeName(f.type)));
    // Character fields are written with 2 decimals and with surrounding spaces trimmed.
    const int decimals = isNumeric(f) ? f.decimals : 2;
    const auto text = formatNumber(value, f.width, decimals);
    if (!text)
        doesNotFit(field, QString::number(value, 'f', decimals));
    writeRaw(row, field, f.type == 'C' ? text->trimmed() : *text);
}

void Table::setText(qint64 row, int field, const QString& value)
{
    const FieldInfo& f = info(field);
    if (f.type != 'C')
        throw Error(Error::Kind::WriteFailed, QStringLiteral("Pole %1 pliku %2 (typ %3) nie przyjmuje tekstu")
                                                  .arg(f.name, m_path, typeName(f.type)));
    // writeRaw cuts the encoded bytes to the field width.
    writeRaw(row, field, m_codec->encode(value));
}

void Table::setDate(qint64 row, int field, const QDate& value)
{
    const FieldInfo& f = info(field);
    if (!accepts(f, Use::Date))
        throw Error(Error::Kind::WriteFailed, QStringLiteral("Pole %1 pliku %2 (typ %3) nie przyjmuje daty")
                                                  .arg(f.name, m_path, typeName(f.type)));
    // An invalid date writes an empty value, which writeRaw pads to spaces, giving a blank date.
    writeRaw(row, field, value.isValid() ? value.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray());
}

void Table::finish(bool keep)
{
    if (!m_handle)
        return;
    if (m_options.write) {
        // Not keeping marks the file for restoring on close; keeping only stamps today's date, and
        // only when rows were appended.
        if (!keep)
            FileHooks::restoreOnClose(m_file);
        else if (m_appended > 0) {
            const QDate today = QDate::currentDate();
            DBFSetLastModifiedDate(dbf(m_handle), today.year() - 1900, today.month(), today.day());
        }
    }
    // The hooks carry out the restore or truncation and the sync inside this close.
    DBFClose(dbf(m_handle));
    m_handle = nullptr;
}

void Table::close()
{
    if (!m_handle)
        return;
    finish(true);
    // The hook's failure reason is reported first, and closedCleanly then catches a failure in the
    // close itself; a write failure during the session also makes hookClose restore the file, so
    // the rows are undone and the error is still thrown.
    throwIfFailed();
    if (m_options.write && !FileHooks::closedCleanly(m_file))
        throw Error(Error::Kind::WriteFailed, QStringLiteral("Błąd zapisu pliku %1").arg(m_path));
}

void Table::truncateAndClose(qint64 records)
{
    requireWritable();
    // Only records already in the table can be kept; 0 keeps none.
    if (records < 0 || records > recordCount())
        throw Error(Error::Kind::WriteFailed,
                    QStringLiteral("Plik %1 nie ma %2 rekordów do zachowania").arg(m_path).arg(records));
    FileHooks::truncateOnClose(m_file, records);
    DBFClose(dbf(m_handle));
    m_handle = nullptr;
    // Reset because the truncation replaces whatever appends the session made.
    m_appended = 0;
    if (!FileHooks::closedCleanly(m_file)) {
        QString reason;
        FileHooks::failed(m_file, &reason);
        throw Error(Error::Kind::WriteFailed, QStringLiteral("Błąd zapisu pliku %1: %2").arg(m_path, reason));
    }
}

void Table::abandon()
{
    // Undoes appended rows of a writable table and closes it; a read-only table is only closed.
    finish(false);
    m_appended = 0;
}

} // namespace xbase
