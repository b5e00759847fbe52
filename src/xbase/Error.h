#pragma once

#include <QString>

#include <exception>

namespace xbase {

// A payroll table that cannot be used as asked: the message is a Polish sentence for the clerk
// that names the file.
class Error : public std::exception {
public:
    enum class Kind {
        Missing,      // no such file
        Busy,         // another program holds the file
        Unreadable,   // the system refused to open or read it
        Damaged,      // the header or the records do not add up
        MissingField, // a field we need is absent or of a type we cannot use
        BadValue,     // a value that is not what its field promises
        WriteFailed,  // a value does not fit, or the system refused a write
    };

    Error(Kind kind, QString message) : m_kind(kind), m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

    Kind kind() const { return m_kind; }
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    Kind m_kind;
    QString m_message;
    QByteArray m_utf8;
};

} // namespace xbase
