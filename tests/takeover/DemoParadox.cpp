/*
 * Copies every table of a working directory into Paradox files with legacy::ParadoxWriter. The
 * shared tables go at the top and each fund folder named Kas plus digits goes into a subfolder of
 * the same name. For each table it reads the structure, maps each field type, and converts every
 * row, in storing order, value by value according to its field's type. The result lists the
 * written tables (folder/name for fund tables). On the first failed write it is a single entry,
 * "!" followed by the writer's error.
 */
#include "DemoParadox.h"

#include "legacy/ParadoxWriter.h"
#include "store/Database.h"
#include "store/Tables.h"

#include <QDir>
#include <QRegularExpression>

namespace kzp::test {

namespace {

legacy::FieldType paradoxType(store::FieldType type)
{
    switch (type) {
    case store::FieldType::AutoInc: return legacy::FieldType::AutoInc;
    case store::FieldType::Integer: return legacy::FieldType::Integer;
    case store::FieldType::Smallint: return legacy::FieldType::Smallint;
    case store::FieldType::String: return legacy::FieldType::String;
    case store::FieldType::Money: return legacy::FieldType::Money;
    case store::FieldType::Float: return legacy::FieldType::Float;
    case store::FieldType::Date: return legacy::FieldType::Date;
    case store::FieldType::Boolean: return legacy::FieldType::Boolean;
    case store::FieldType::Memo: return legacy::FieldType::Memo;
    }
    // Reached only for a type value that no case above covers.
    return legacy::FieldType::Other;
}

legacy::Value paradoxValue(const QVariant& v, store::FieldType type)
{
    // A null value stays empty whatever the field's type.
    if (v.isNull())
        return std::monostate{};
    switch (type) {
    case store::FieldType::AutoInc:
    case store::FieldType::Integer:
    case store::FieldType::Smallint: return v.toLongLong();
    case store::FieldType::Money:
    case store::FieldType::Float: return v.toDouble();
    // Dates are read as yyyy-MM-dd text; any other text gives an invalid date.
    case store::FieldType::Date: return QDate::fromString(v.toString(), QStringLiteral("yyyy-MM-dd"));
    // Any nonzero number counts as true.
    case store::FieldType::Boolean: return v.toLongLong() != 0;
    case store::FieldType::String:
    case store::FieldType::Memo: return v.toString();
    }
    return std::monostate{};
}

} // namespace

QStringList writeAsParadox(const QString& workDir, const QString& paradoxFolder)
{
    store::Database db;
    db.open(workDir);
    const store::Tables tables(db);
    const legacy::ParadoxWriter writer({1250, QStringLiteral("Wirol")});
    static const QRegularExpression fund(QStringLiteral("^Kas\\d+$"));
    // The empty name stands for the working directory itself and comes first.
    QStringList folders{QString()};
    // Sorted by name; Kas1 and Kas12 match, Kasa does not.
    for (const QString& f : QDir(workDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (fund.match(f).hasMatch())
            folders << f;
    QStringList written;
    for (const QString& folder : folders) {
        const QString path = folder.isEmpty() ? workDir : QDir(workDir).filePath(folder);
        // For the empty name this makes the Paradox folder itself.
        QDir().mkpath(QDir(paradoxFolder).filePath(folder));
        for (const QString& name : tables.names(path)) {
            const store::TableStructure structure = tables.structure({path, name});
            QList<legacy::Field> fields;
            for (const store::FieldDef& f : structure.fields)
                fields.append({f.name, paradoxType(f.type), f.type == store::FieldType::String ? std::min(f.size, 255) : 0});
            QList<QList<legacy::Value>> rows;
            store::Statement q = db.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(tables.qualified({path, name})));
            while (q.step()) {
                QList<legacy::Value> row;
                // The values of `SELECT *` are taken by position and paired with field i of the
                // structure.
                for (int i = 0; i < structure.fields.size(); ++i)
                    row.append(paradoxValue(q.value(i), structure.fields[i].type));
                rows.append(row);
            }
            QString error;
            const QString file = QDir(QDir(paradoxFolder).filePath(folder)).filePath(name + QStringLiteral(".DB"));
            if (!writer.write(file, fields, rows, &error))
                return {QStringLiteral("!") + error};
            written << (folder.isEmpty() ? name : folder + QLatin1Char('/') + name);
        }
    }
    return written;
}

} // namespace kzp::test
