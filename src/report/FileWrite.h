#pragma once

#include <QByteArray>
#include <QString>

namespace report {

// Writes the whole file or nothing: the old file stays when writing fails.
bool writeWholeFile(const QString& path, const QByteArray& data, QString* error);

// The same for a writer that opens the file by its name itself (the spreadsheet and PDF writers):
// it writes to path(), a new file beside the target, and commit() puts that file in the target's
// place in one step. Until then, and whenever something fails, the old file stays as it was and
// the new one is removed.
class StagedFile {
public:
    explicit StagedFile(const QString& target);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // False when the new file could not be made beside the target; error() tells why.
    bool isReady() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    bool commit();
    QString error() const { return m_error; }

private:
    QString m_target;
    QString m_path;
    QString m_error;
};

} // namespace report
