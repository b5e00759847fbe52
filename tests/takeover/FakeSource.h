#pragma once

#include "legacy/Source.h"

#include <QMap>

namespace kzp::test {

// A working directory of the previous program held in memory: tables as lists of values, under
// paths such as "kasy.db" or "Kas3/RATY.DB". Each table is given by its fields' names and types.
class FakeSource : public legacy::Source {
public:
    struct Table {
        legacy::TableHeader header;
        QList<QList<legacy::Value>> rows;
        QString failure; // the reader's refusal of the table, when set
    };

    // Adds (or replaces) a table; `fields` are "Name:Type" with the type one of A I S T M F D B X
    // (AutoInc, Integer, Smallint, Text, Money, Float, Date, Boolean, memo).
    Table& add(const QString& path, const QStringList& fields, const QList<QList<legacy::Value>>& rows = {});
    Table* find(const QString& path);
    void remove(const QString& path);
    void addFolder(const QString& folder) { m_folders << folder; }
    QStringList paths() const { return m_tables.keys(); }

    QStringList tables(const QString& folder) const override;
    bool hasFolder(const QString& folder) const override;
    QString read(const QString& path, const std::function<void(const legacy::TableHeader&)>& onHeader,
                 const std::function<void(const QList<legacy::Value>&)>& onRow) const override;

    mutable int reads = 0;

private:
    QMap<QString, Table> m_tables;
    QStringList m_folders;
};

} // namespace kzp::test
