/*
 * Writes a list of Employee rows as a 12-field Paradox table through ParadoxTableWriter. write
 * first encodes and checks the ten text fields of every row in the chosen code page, so a bad
 * value is reported before anything is written. The fill callback then copies the prepared bytes
 * and the two numbers into each blank record. kFields fixes the record at 174 bytes, with the
 * texts starting at offset 8.
 */
#include "hr/RegisterWriter.h"

#include "hr/CodePage.h"
#include "hr/Paradox.h"
#include "hr/ParadoxTableWriter.h"

#include <QDir>

#include <array>
#include <cstring>
#include <vector>

namespace hr {

namespace {

struct FieldDef
{
    const char* name;
    char type;
    int length;
};

// Order matters. fill writes the two numbers at offsets 0 and 4 and the texts in this order, and
// texts() must list the same ten fields as entries 2 to 11.
constexpr std::array<FieldDef, 12> kFields{{
    {"Identyfikator", pxfAutoInc, 4},
    {"NumerPracownika", pxfLong, 4},
    {"Nazwisko", pxfAlpha, 30},
    {"Imie1", pxfAlpha, 15},
    {"Imie2", pxfAlpha, 15},
    {"PESEL", pxfAlpha, 13},
    {"KodPocztowy", pxfAlpha, 6},
    {"Miejscowosc", pxfAlpha, 20},
    {"Poczta", pxfAlpha, 20},
    {"Ulica", pxfAlpha, 20},
    {"NrDomuiMieszkania", pxfAlpha, 17},
    {"NumerDowoduOsobistego", pxfAlpha, 10},
}};

// A 4-byte Paradox integer: big-endian with the sign bit inverted; all zero bytes mean empty.
void putNumber(char* at, std::optional<int> value)
{
    if (!value)
        return;
    // For example, 5 becomes 0x80000005 and is stored as 80 00 00 05, while -1 becomes 0x7FFFFFFF.
    // An absent value leaves the four zero bytes of the blank record.
    const quint32 stored = quint32(*value) ^ 0x80000000u;
    at[0] = char(stored >> 24);
    at[1] = char(stored >> 16);
    at[2] = char(stored >> 8);
    at[3] = char(stored);
}

QList<QString> texts(const Employee& e)
{
    return {e.Nazwisko, e.Imie1, e.Imie2, e.PESEL, e.KodPocztowy, e.Miejscowosc,
            e.Poczta, e.Ulica, e.NrDomuiMieszkania, e.NumerDowoduOsobistego};
}

} // namespace

RegisterWriter::RegisterWriter(int codePage)
    : m_codePage(codePage)
{
}

bool RegisterWriter::write(const QString& path, const QList<Employee>& employees, QString* error) const
{
    const QString name = QDir::toNativeSeparators(path);
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };

    const CodePage codePage(m_codePage);
    if (!codePage.isValid())
        return fail(QStringLiteral("Nieznana strona kodowa %1 dla pliku %2 !!!").arg(m_codePage).arg(name));

    // Every text in the code page, checked against its field width before pxlib sees it: pxlib
    // writes past the record when a value is longer than its field.
    std::vector<std::array<QByteArray, 10>> encoded;
    encoded.reserve(size_t(employees.size()));
    for (qsizetype row = 0; row < employees.size(); ++row) {
        const QList<QString> values = texts(employees[row]);
        std::array<QByteArray, 10> bytes;
        for (int i = 0; i < 10; ++i) {
            const FieldDef& field = kFields[size_t(i + 2)];
            const std::optional<QByteArray> b = codePage.encode(values[i]);
            if (!b)
                return fail(QStringLiteral("Pole %1 w wierszu %2 zawiera znak spoza strony kodowej %3 (%4) !!!")
                                .arg(QLatin1String(field.name)).arg(row + 1).arg(m_codePage).arg(name));
            // It is the byte count, not the character count, that must fit the field.
            if (b->size() > field.length)
                return fail(QStringLiteral("Pole %1 w wierszu %2 jest dłuższe niż %3 znaków (%4) !!!")
                                .arg(QLatin1String(field.name)).arg(row + 1).arg(field.length).arg(name));
            // The record's unused bytes are zeros, so an embedded NUL could not be told apart from
            // the padding.
            if (b->contains('\0'))
                return fail(QStringLiteral("Pole %1 w wierszu %2 zawiera znak NUL (%3) !!!")
                                .arg(QLatin1String(field.name)).arg(row + 1).arg(name));
            bytes[size_t(i)] = *b;
        }
        encoded.push_back(std::move(bytes));
    }

    QList<ParadoxTableWriter::Field> fields;
    for (const FieldDef& f : kFields)
        fields.append({QByteArray(f.name), f.type, f.length});
    const auto fill = [&](qsizetype row, char* at, const ParadoxTableWriter::PutMemo&) {
        const Employee& e = employees[row];
        // A missing identifier takes the row's position: row 0 gets 1, row 1 gets 2.
        putNumber(at, e.Identyfikator.value_or(int(row) + 1));
        putNumber(at + 4, e.NumerPracownika);
        int offset = 8;
        for (int i = 0; i < 10; ++i) {
            const QByteArray& b = encoded[size_t(row)][size_t(i)];
            // Only the value's bytes are copied; the rest of the field stays zero from the blank
            // record. The length check above keeps the copy inside the field.
            std::memcpy(at + offset, b.constData(), size_t(b.size()));
            // Advances by the field width, not the value's length, so Nazwisko sits at 8 and Imie1
            // at 38.
            offset += kFields[size_t(i + 2)].length;
        }
        return true;
    };
    ParadoxTableWriter::Options options;
    options.codePage = m_codePage;
    QString failure;
    // fill never refuses a row, so a failure here comes from pxlib or the disk, and failure names
    // the file.
    if (!ParadoxTableWriter::write(path, fields, employees.size(), fill, options, &failure))
        return fail(failure);
    return true;
}

} // namespace hr
