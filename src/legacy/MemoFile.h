#pragma once

#include <QByteArray>
#include <QString>

#include <variant>

namespace legacy {

// The memo file (.MB) that holds the memo fields of a table too long for their record. Its bytes
// are checked on every use: a memo that points outside the file or disagrees with its block is
// refused, never read past.
class MemoFile
{
public:
    // bytes: the whole file; encryption: the table's checksum (0 for an unprotected table). A
    // protected table's memo file is unscrambled here when its first block shows it is scrambled.
    MemoFile(QByteArray bytes, quint32 encryption);

    bool isEmpty() const { return m_bytes.isEmpty(); }

    // The body of the memo whose field (length bytes in the record: the leading part of the text,
    // then a 10-byte pointer) is at `field`, or the reason (Polish) why it cannot be read.
    std::variant<QByteArray, QString> body(const char* field, int length) const;

private:
    QByteArray m_bytes;
};

} // namespace legacy
