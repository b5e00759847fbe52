#pragma once

#include "store/FieldDef.h"
#include "store/TableRef.h"

namespace store {

class Database;

// What the program does with whole table files: does one exist, make one with a structure or with
// another table's structure, delete, copy, read a structure back.
class Tables {
public:
    explicit Tables(Database& db) : m_db(db) {}

    bool exists(const TableRef& table) const;
    void create(const TableRef& table, const TableStructure& structure) const;
    void createLike(const TableRef& table, const TableRef& model) const;
    // Makes the indexes of the structure that an existing table lacks or holds in another definition
    // (made by an earlier version of the structure), and drops those of its numbered indexes that the
    // structure no longer has; true when any was made or dropped. Nothing is written when the
    // indexes are the structure's.
    bool addMissingIndexes(const TableRef& table, const TableStructure& structure) const;
    // Adds the fields of the structure that an existing table lacks, at its end and empty (NULL);
    // the rows it holds stay as they are. True when any was added; nothing is written when none
    // is missing. An AutoInc field cannot be added this way and is refused.
    bool addMissingColumns(const TableRef& table, const TableStructure& structure) const;
    // Whether the table is missing, or lacks a field or an index of the structure, or holds an index
    // the structure does not have; only reads.
    bool lacksAnyOf(const TableRef& table, const TableStructure& structure) const;
    void drop(const TableRef& table) const;
    // Makes target a copy of source: its structure and all its rows (an existing target is replaced).
    // A copy that is only kept, never searched, can leave the indexes out: it is made in less than
    // half the time and takes half the room.
    enum class Indexes { Copied, LeftOut };
    void copy(const TableRef& source, const TableRef& target, Indexes indexes = Indexes::Copied) const;
    TableStructure structure(const TableRef& table) const;
    QStringList names(const QString& folder) const;
    qint64 rowCount(const TableRef& table) const;

    // Schema-qualified, quoted name for SQL. Creates the folder's database file when missing.
    QString qualified(const TableRef& table) const;

private:
    Database& m_db;
};

} // namespace store
