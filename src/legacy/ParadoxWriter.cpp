#include "legacy/ParadoxWriter.h"

#include "hr/CodePage.h"
#include "hr/Paradox.h"
#include "hr/ParadoxTableWriter.h"
#include "legacy/FieldValues.h"
#include "legacy/Password.h"

#include <QDir>

namespace legacy {

namespace {

constexpr int kMemoPointer = 10;
constexpr int kDefaultMemoLeader = 10;

struct Column
{
    int pxType = 0;
    int length = 0;
};

std::optional<Column> columnOf(const Field& f)
{
    switch (f.type) {
    case FieldType::AutoInc: return Column{pxfAutoInc, 4};
    case FieldType::Integer: return Column{pxfLong, 4};
    case FieldType::Smallint: return Column{pxfShort, 2};
    case FieldType::String:
        if (f.width < 1 || f.width > 255)
            return std::nullopt;
        return Column{pxfAlpha, f.width};
    case FieldType::Money: return Column{pxfCurrency, 8};
    case FieldType::Float: return Column{pxfNumber, 8};
    case FieldType::Date: return Column{pxfDate, 4};
    case FieldType::Boolean: return Column{pxfLogical, 1};
    case FieldType::Memo: {
        const int leader = f.width > 0 ? f.width : kDefaultMemoLeader;
        if (leader > 240)
            return std::nullopt;
        return Column{pxfMemoBLOb, leader + kMemoPointer};
    }
    case FieldType::Other: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

ParadoxWriter::ParadoxWriter() = default;

ParadoxWriter::ParadoxWriter(Options options)
    : m_options(std::move(options))
{
}

bool ParadoxWriter::write(const QString& path, const QList<Field>& fields, const QList<QList<Value>>& rows,
                          QString* error) const
{
    const QString name = QDir::toNativeSeparators(path);
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };

    const hr::CodePage codePage(m_options.codePage);
    if (!codePage.isValid())
        return fail(QStringLiteral("Nieznana strona kodowa %1 dla tabeli %2 !!!").arg(m_options.codePage).arg(name));
    if (fields.isEmpty() || fields.size() > 255)
        return fail(QStringLiteral("Tabela %1 musi mieć od 1 do 255 pól !!!").arg(name));

    QList<Column> columns;
    int recordSize = 0;
    for (const Field& f : fields) {
        const std::optional<Column> c = columnOf(f);
        if (!c || f.name.isEmpty() || f.name.toLatin1().size() > 25)
            return fail(QStringLiteral("Pole %1 tabeli %2 ma typ lub długość, których tabela Paradox nie zna !!!")
                            .arg(f.name, name));
        columns.append(*c);
        recordSize += c->length;
    }
    if (recordSize > 4000)
        return fail(QStringLiteral("Rekord tabeli %1 jest za długi (%2 B) !!!").arg(name).arg(recordSize));

    // Every text in the code page and checked against its field before pxlib sees it: pxlib writes
    // past the record when a value is longer than its field.
    QList<QList<QByteArray>> texts;
    texts.reserve(rows.size());
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (rows[row].size() != fields.size())
            return fail(QStringLiteral("Wiersz %1 tabeli %2 ma %3 wartości zamiast %4 !!!")
                            .arg(row + 1).arg(name).arg(rows[row].size()).arg(fields.size()));
        QList<QByteArray> encoded(fields.size());
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const QString* text = std::get_if<QString>(&rows[row][i]);
            if (!text)
                continue;
            const std::optional<QByteArray> b = codePage.encode(*text);
            if (!b)
                return fail(QStringLiteral("Pole %1 w wierszu %2 zawiera znak spoza strony kodowej %3 (%4) !!!")
                                .arg(fields[i].name).arg(row + 1).arg(m_options.codePage).arg(name));
            if (b->contains('\0'))
                return fail(QStringLiteral("Pole %1 w wierszu %2 zawiera znak NUL (%3) !!!")
                                .arg(fields[i].name).arg(row + 1).arg(name));
            if (fields[i].type == FieldType::String && b->size() > columns[i].length)
                return fail(QStringLiteral("Pole %1 w wierszu %2 jest dłuższe niż %3 znaków (%4) !!!")
                                .arg(fields[i].name).arg(row + 1).arg(columns[i].length).arg(name));
            encoded[i] = *b;
        }
        texts.append(std::move(encoded));
    }

    QList<hr::ParadoxTableWriter::Field> pxFields;
    for (qsizetype i = 0; i < fields.size(); ++i)
        pxFields.append({fields[i].name.toLatin1(), columns[i].pxType, columns[i].length});
    QString refused;
    const auto fill = [&](qsizetype row, char* record, const hr::ParadoxTableWriter::PutMemo& putMemo) {
        int offset = 0;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            char* at = record + offset;
            offset += columns[i].length;
            const Value& value = rows[row][i];
            bool ok = true;
            if (fields[i].type == FieldType::Memo) {
                const QByteArray& body = texts[row][i];
                if (!std::holds_alternative<std::monostate>(value) && !std::holds_alternative<QString>(value))
                    ok = false;
                else if (!body.isEmpty())
                    ok = putMemo(at, columns[i].length, body);
            } else {
                ok = encodeValue(value, columns[i].pxType, columns[i].length, texts[row][i], at);
            }
            if (!ok) {
                refused = QStringLiteral("Wartość pola %1 w wierszu %2 nie pasuje do jego typu (%3) !!!")
                              .arg(fields[i].name).arg(row + 1).arg(name);
                return false;
            }
        }
        return true;
    };
    hr::ParadoxTableWriter::Options o;
    o.codePage = m_options.codePage;
    o.encryption = passwordChecksum(m_options.password);
    QString failure;
    if (!hr::ParadoxTableWriter::write(path, pxFields, rows.size(), fill, o, &failure))
        return fail(refused.isEmpty() ? failure : refused);
    return true;
}

} // namespace legacy
