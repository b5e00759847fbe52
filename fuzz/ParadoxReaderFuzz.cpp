// libFuzzer target for the reader of the previous program's Paradox tables: whatever bytes a table
// and its memo file hold, reading them ends in rows or in a message, never in a crash, a hang or a
// bad access. The reading runs in this process here (not in a child) so that the sanitizers see it.
//
// An input is a table's bytes, or "PXMB", the table's length (4 bytes, little-endian), the table and
// its memo file.
#include "legacy/Password.h"
#include "legacy/TableReader.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    QByteArray table(bytes, qsizetype(size));
    QByteArray memo;
    if (size >= 8 && std::memcmp(bytes, "PXMB", 4) == 0) {
        quint32 length;
        std::memcpy(&length, bytes + 4, sizeof length);
        const size_t tableSize = std::min<size_t>(length, size - 8);
        table = QByteArray(bytes + 8, qsizetype(tableSize));
        memo = QByteArray(bytes + 8 + tableSize, qsizetype(size - 8 - tableSize));
    }
    legacy::TableReader::Options options;
    options.password = legacy::sessionPassword();
    options.inProcess = true;
    qint64 values = 0;
    (void)legacy::TableReader(options).read(
        QStringLiteral("FUZZ.DB"), table, memo, [](const legacy::TableHeader&) {},
        [&values](const QList<legacy::Value>& row) { values += row.size(); });
    return 0;
}
